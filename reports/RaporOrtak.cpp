#include "reports/RaporOrtak.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>

#include "platform/Windows.h"

QDate RaporTarihi(const QString& metin)
{
    const QDate d = TarihCevir(metin);
    if (d.isValid())
        return d;
    // A day and a month alone take the current year.
    return TarihCevir(metin.trimmed() + QLatin1Char('/') + QString::number(Bugun().year()));
}

bool RaporTarihKontrol(QLineEdit* kutu)
{
    if (kutu->text().isEmpty() || RaporTarihi(kutu->text()).isValid())
        return true;
    ui::MsgBox(QStringLiteral("Lütfen Geçerli Bir Tarih Girin"), ui::Buttons::Ok, ui::Icon::Critical,
               QStringLiteral("UYARI"));
    return false;
}

void RaporTarihKutusu(QLineEdit* kutu)
{
    ui::setValidator(kutu, [kutu] { return RaporTarihKontrol(kutu); });
}

void TarihAraligiEkle(const QString& kolon, const QLineEdit* bas, const QLineEdit* son, QString& kosul,
                      QVariantList& degerler)
{
    // A box holding no date (one typed while its check was bypassed) sets no bound.
    const QDate b = RaporTarihi(bas->text());
    const QDate s = RaporTarihi(son->text());
    if (!bas->text().isEmpty() && b.isValid()) {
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
    if (auto* sub = qobject_cast<QMdiSubWindow*>(pencere->parentWidget()))
        w = sub;
    w->resize(ui::twipsToPixels(genislik), ui::twipsToPixels(yukseklik));
    if (!ui::frame())
        return;
    const int sol = ui::frameWidthTwips() / 2 - ui::pixelsToTwips(w->frameGeometry().width()) / 2;
    const int ust = ui::frameHeightTwips() / 2 - ui::pixelsToTwips(w->frameGeometry().height()) / 2;
    w->move(ui::twipsToPixels(sol), ui::twipsToPixels(ust));
}

void ArkaPlan(QWidget* w, int kirmizi, int yesil, int mavi)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(kirmizi, yesil, mavi));
    w->setPalette(p);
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
