/*
 * Builds the controls that report windows have in common, turns their date boxes into query
 * conditions and shows the totals of the rows that come back. A window gets its boxes from
 * TarihKutulari, lays them out with TarihSatiri and has TarihAraligiEkle read them into SQL text
 * and bound values. ToplamlariIzle then follows the recordset and fills the boxes made by
 * ToplamKutusu. Nothing is kept here between calls: a running total lives only in the callbacks
 * that share it.
 */
#include "reports/RaporOrtak.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QPalette>

#include "platform/Windows.h"

bool RaporTarihKontrol(QLineEdit* kutu)
{
    // The report windows leave the box as typed.
    return TarihKontrol(kutu, {QStringLiteral("Lütfen Geçerli Bir Tarih Girin"), QStringLiteral("UYARI"),
                               ui::Icon::Critical, 0, false});
}

void RaporTarihKutusu(QLineEdit* kutu)
{
    // The check keeps the bare pointer, so it must not run once the box is gone.
    ui::setValidator(kutu, [kutu] { return RaporTarihKontrol(kutu); });
}

void TarihAraligiEkle(const QString& kolon, const QLineEdit* bas, const QLineEdit* son, QString& kosul,
                      QVariantList& degerler)
{
    // A box holding no date (one typed while its check was bypassed) sets no bound.
    const QDate b = KutuTarihi(bas->text());
    const QDate s = KutuTarihi(son->text());
    if (!bas->text().isEmpty() && b.isValid()) {
        // Placeholders are matched by position, so each condition and its date are appended
        // together. Two filled boxes on Vadesi add " AND Vadesi >= ? AND Vadesi <= ?" and two
        // dates, first bound first.
        kosul += QStringLiteral(" AND %1 >= ?").arg(kolon);
        degerler << b;
    }
    if (!son->text().isEmpty() && s.isValid()) {
        kosul += QStringLiteral(" AND %1 <= ?").arg(kolon);
        degerler << s;
    }
}

QString ToplamMetni(double toplam)
{
    return ui::formatPattern(toplam, QStringLiteral("###,###,###,###,###.00"));
}

QString AdetMetni(long long adet) { return SayiBicim(double(adet), 0); }

void RaporHatasi(const db::Error& e)
{
    ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
}

void PencereOrtala(QWidget* pencere, int yukseklik, int genislik)
{
    QWidget* w = pencere;
    // Inside an MDI area the subwindow carries the title bar and border, so it is the one to size
    // and move.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(pencere->parentWidget()))
        w = sub;
    // The parameters come height first, while resize takes the width first.
    w->resize(ui::twipsToPixels(genislik), ui::twipsToPixels(yukseklik));
    if (!ui::frame())
        return;
    // Measured after the resize, so the new size counts. A frame 12000 twips wide and a window of
    // 6000 give 6000 - 3000 = 3000 from the left.
    const int sol = ui::frameWidthTwips() / 2 - ui::pixelsToTwips(w->frameGeometry().width()) / 2;
    const int ust = ui::frameHeightTwips() / 2 - ui::pixelsToTwips(w->frameGeometry().height()) / 2;
    w->move(ui::twipsToPixels(sol), ui::twipsToPixels(ust));
}

void ArkaPlan(QWidget* w, int kirmizi, int yesil, int mavi)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(kirmizi, yesil, mavi));
    w->setPalette(p);
    // A child widget does not paint its own background by default; without this the colour would
    // not show on frames.
    w->setAutoFillBackground(true);
}

ui::GridColumn Kolon(const char* alan, const char* baslik, int genislik, const char* bicim, ui::GridAlign hiza,
                     bool gorunur)
{
    ui::GridColumn k;
    k.field = QString::fromUtf8(alan);
    k.caption = QString::fromUtf8(baslik);
    k.widthTwips = genislik;
    k.format = QString::fromUtf8(bicim);
    k.alignment = hiza;
    k.visible = gorunur;
    return k;
}

QPushButton* RaporDugmesi(QWidget* ebeveyn, const char* ad, const QString& yazi)
{
    auto* b = ui::named<QPushButton>(ebeveyn, ad, yazi);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* ToplamKutusu(QWidget* ebeveyn, const char* ad)
{
    auto* e = ui::named<QLineEdit>(ebeveyn, ad);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    ui::setTypicalText(e, ui::typicalAmount());
    return e;
}

void TarihKutulari(QWidget* ebeveyn, QLabel* etiketler[2], QLineEdit*& bas, QLineEdit*& son)
{
    etiketler[0] = ui::named<QLabel>(ebeveyn, "Label2_0", QStringLiteral("Başlangıç Tarihi:"));
    bas = ui::textBox(ebeveyn, "txtBastar", 10);
    etiketler[1] = ui::named<QLabel>(ebeveyn, "Label2_1", QStringLiteral("Bitiş Tarihi:"));
    son = ui::textBox(ebeveyn, "txtSonTar", 10);
    RaporTarihKutusu(bas);
    RaporTarihKutusu(son);
    ui::setTypicalText({bas, son}, ui::typicalDate());
}

QHBoxLayout* TarihSatiri(QLabel* etiketler[2], QLineEdit* bas, QLineEdit* son)
{
    // The sample has 11 characters, one more than a box accepts, so a full date fits in the box's
    // own font.
    for (QLineEdit* t : {bas, son})
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    // The layout has no parent yet; the caller has to put it into a window or another layout.
    auto* satir = new QHBoxLayout;
    satir->addWidget(etiketler[0]);
    satir->addWidget(bas);
    satir->addSpacing(20);
    satir->addWidget(etiketler[1]);
    satir->addWidget(son);
    satir->addStretch(1);
    return satir;
}

void SekmeSirasi(std::initializer_list<QWidget*> sira)
{
    QWidget* onceki = nullptr;
    for (QWidget* w : sira) {
        // The first control has no predecessor; a, b, c become the pairs a-b and b-c.
        if (onceki)
            QWidget::setTabOrder(onceki, w);
        onceki = w;
    }
}

void ToplamlariIzle(db::FillWatch& izle, const db::RecordsetPtr& rs, const QString& alan, QLineEdit* toplam,
                    QLineEdit* adet, std::function<void(long ilk, long son)> her,
                    std::function<void(double toplam)> bitti)
{
    toplam->clear();
    adet->clear();
    const int k = rs->fieldIndex(alan);
    // Both callbacks run after this function may have returned, so they share the sum on the heap.
    auto t = std::make_shared<double>(0);
    // The callbacks do not keep the recordset alive through this pointer.
    const db::Recordset* r = rs.get();
    izle.follow(
        rs,
        [r, k, t, her](long ilk, long son) {
            // son is included: a batch from 0 to 99 adds 100 rows. Each row must come in one batch
            // only, or it is summed twice.
            for (long i = ilk; i <= son; ++i)
                *t += r->numberAt(i, k);
            if (her)
                her(ilk, son);
        },
        [r, t, toplam, adet, bitti] {
            if (!r->fillError().isEmpty()) {
                // A stop is told from a failure by this exact text; either way the boxes stay
                // empty and bitti is not called.
                if (r->fillError() != QStringLiteral("İşlem kesildi"))
                    RaporHatasi(db::Error(r->fillError()));
                return;
            }
            toplam->setText(ToplamMetni(*t));
            adet->setText(AdetMetni(r->recordCount()));
            if (bitti)
                bitti(*t);
        });
}

void BelgeKolonlari(std::vector<ui::GridColumn>& kolonlar, bool hesapGorunur)
{
    kolonlar.push_back(Kolon("Tip", "Tip", 495));
    kolonlar.push_back(Kolon("Kesideci", "Keşideci", 1005));
    kolonlar.push_back(Kolon("Banka", "Banka", 795));
    kolonlar.push_back(Kolon("Sube", "Şube", 1005));
    // Hidden columns are still added, so the positions of the columns do not depend on
    // hesapGorunur.
    kolonlar.push_back(Kolon("HesapNo", "Hesap No", 1200, "", ui::GridAlign::General, hesapGorunur));
    kolonlar.push_back(Kolon("CekNo", "Çek No", 1005, "", ui::GridAlign::General, hesapGorunur));
}
