/*
 * Lists the contracts of a date range from SozlesmePrint, adds up four of their amounts and prints
 * the list. BilgiGoster starts the query in the background and lets izle_ add each batch of rows
 * to toplam_; when the fill ends, toplamlariYaz writes the boxes or reports the failure. Sorting
 * and printing need the whole list, so both first pass through hepsiGeldi. The grid, the watch and
 * the report all work on the one result set in rs_.
 */
#include "reports/frmRapor.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/ReportPreview.h"
#include "platform/Windows.h"
#include "reports/RaporOrtak.h"
#include "reports/rptSozlesmeler.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

// Places and sizes are given in twips, 1440 to the inch; at 96 dots per inch 15 twips make a
// pixel, so a width of 1035 becomes 69.
void yerlestir(QWidget* w, int sol, int ust, int gen, int boy)
{
    w->setGeometry(ui::twipsToPixels(sol), ui::twipsToPixels(ust), ui::twipsToPixels(gen), ui::twipsToPixels(boy));
}

// A label before the box at kutuSol. Where its text is wider than the room up to the box
// (the font is not the one the window was drawn with, and some places reach under the
// box), it grows towards its left, so that the box covers no part of the text.
void etiketYerlestir(QLabel* l, int sol, int ust, int gen, int boy, int kutuSol)
{
    // Worked at 15 twips to the pixel for 1740, 1275 and a box at 3000: the label spans 116 to
    // 201, and its right edge is cut to 198, two pixels before the box. A text 95 wide moves the
    // left edge to 103; one 70 wide leaves it at 116. The left edge stops at 0.
    yerlestir(l, sol, ust, gen, boy);
    const int sag = std::min(l->x() + l->width(), ui::twipsToPixels(kutuSol) - 2);
    const int x = std::max(0, std::min(l->x(), sag - l->sizeHint().width()));
    l->setGeometry(x, l->y(), sag - x, l->height());
}

} // namespace

// The report layout is made once with the window and used again by each print; yazdir only gives
// it new data and a new caption.
frmRapor::frmRapor(QWidget* parent) : QWidget(parent), rapor_(::rptSozlesmeler())
{
    kur();
}

frmRapor::~frmRapor()
{
    // The grid is deleted by the base class, after rs_ is gone, so it must give up the result set
    // first.
    dGridDetay->setDataSource(nullptr);
}

void frmRapor::kur()
{
    setObjectName(QStringLiteral("frmRapor"));
    setWindowTitle(QStringLiteral("Gelir Raporu"));
    ArkaPlan(this, 192, 255, 255);

    Label1 = ui::named<QLabel>(this, "Label1", QStringLiteral("Gelir Durum Raporu"));
    QFont baslik = Label1->font();
    baslik.setBold(true);
    baslik.setPointSizeF(13.5);
    Label1->setFont(baslik);
    Label1->setAlignment(Qt::AlignCenter);
    yerlestir(Label1, 60, 60, 9255, 315);
    // The date check stops every button of the window, "&Çıkış" too.
    TarihKutulari(this, Label2, txtBastar, txtSonTar);
    etiketYerlestir(Label2[0], 1740, 510, 1275, 255, 3000);
    yerlestir(txtBastar, 3000, 480, 1035, 285);
    etiketYerlestir(Label2[1], 4260, 510, 915, 255, 5100);
    yerlestir(txtSonTar, 5100, 480, 1035, 285);
    cmdBilgiGoster = RaporDugmesi(this, "cmdBilgiGoster", QStringLiteral("Göster"));
    yerlestir(cmdBilgiGoster, 6420, 480, 855, 315);
    dGridDetay = ui::named<ui::DataGrid>(this, "dGridDetay");
    yerlestir(dGridDetay, 180, 840, 10215, 3135);

    // Ties a label to its box, because the two arrays are not numbered alike: Label3[4] stands
    // before txtToplam[3], and Label3[3] before txtToplam[2]. Label3[0] belongs to txtAdet and is
    // made after the loop.
    struct Toplam {
        int etiket;
        const char* metin;
        int kutu;
        int ust;
        int etiketUst;
    };
    const Toplam toplamlar[] = {{1, "Toplam Tutar:", 0, 4140, 4170},
                                {2, "Faiz Geliri:", 1, 4500, 4530},
                                {4, "BM Vergisi:", 3, 4860, 4920},
                                {3, "Ödenen:", 2, 5220, 5250}};
    for (const Toplam& t : toplamlar) {
        Label3[t.etiket] = ui::named<QLabel>(this, qPrintable(QStringLiteral("Label3_%1").arg(t.etiket)),
                                             QString::fromUtf8(t.metin));
        etiketYerlestir(Label3[t.etiket], 3480, t.etiketUst, 1035, 255, 4620);
        txtToplam[t.kutu] = ui::named<QLineEdit>(this, qPrintable(QStringLiteral("txtToplam_%1").arg(t.kutu)));
        yerlestir(txtToplam[t.kutu], 4620, t.ust, 1635, 285);
    }
    Label3[0] = ui::named<QLabel>(this, "Label3_0", QStringLiteral("Belge Adedi:"));
    etiketYerlestir(Label3[0], 600, 4620, 1035, 255, 1740);
    txtAdet = ui::named<QLineEdit>(this, "txtAdet");
    yerlestir(txtAdet, 1740, 4620, 975, 285);
    ui::setTypicalText({txtToplam[0], txtToplam[1], txtToplam[2], txtToplam[3]}, ui::typicalAmount());
    ui::setTypicalText(txtAdet, QStringLiteral("999.999"));
    for (QLineEdit* e : {txtToplam[0], txtToplam[1], txtToplam[2], txtToplam[3], txtAdet}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    cmdYazdir = RaporDugmesi(this, "cmdYazdir", QStringLiteral("Yazdır"));
    yerlestir(cmdYazdir, 6840, 4680, 975, 375);
    cmdYazdir->setEnabled(false);   // nothing to print before the first listing
    cmdExit = RaporDugmesi(this, "cmdExit", QStringLiteral("&Çıkış"));
    yerlestir(cmdExit, 8280, 4680, 975, 375);

    SekmeSirasi({txtBastar, txtSonTar, cmdBilgiGoster, dGridDetay, txtToplam[0], txtAdet, cmdExit, txtToplam[1],
                 txtToplam[2], cmdYazdir, txtToplam[3]});

    for (QLineEdit* t : {txtBastar, txtSonTar}) {
        const QString ad = t->objectName();
        ui::onFocusIn(t, [this, ad] { MetinSec(this, ad); });
    }
    connect(cmdBilgiGoster, &QPushButton::clicked, this, [this] { BilgiGoster(); });
    connect(dGridDetay, &ui::DataGrid::headerClicked, this, [this](int k) { sirala(k); });
    connect(cmdYazdir, &QPushButton::clicked, this, [this] { yazdir(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

void frmRapor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    yuklendi_ = true;
    FormOrtala(this, 6180, 10830);
    Gorunum(false);
    txtBastar->setFocus();
}

void frmRapor::BilgiGoster()
{
    QString kosul;
    QVariantList degerler;
    // The conditions come with a leading " AND", whose four characters mid(4) cuts off: " AND
    // Tarih >= ?" becomes " WHERE Tarih >= ?". With kosul empty there is no WHERE and the whole
    // table is listed.
    TarihAraligiEkle(QStringLiteral("Tarih"), txtBastar, txtSonTar, kosul, degerler);
    dGridDetay->setDataSource(nullptr);
    rs_.reset();
    // The first " AND" of the range becomes the WHERE.
    const QString sql = QStringLiteral("Select SozlesmeSeri, SozlesmeNo, Tarih, AdSoyad, Tutar, FaizTutar, BMVergisi,"
                                       " Odenecek2\r\n From SozlesmePrint \r\n%1 Order By Tarih, SozlesmeNo ")
                            .arg(kosul.isEmpty() ? QString() : QStringLiteral(" WHERE") + kosul.mid(4));
    try {
        rs_ = db::Baglanti().queryInBackground(sql, degerler);
    } catch (const db::Error& e) {
        RaporHatasi(e);
        Gorunum(false);
        cmdYazdir->setEnabled(false);
        return;
    }
    // The boxes fill once the last row has come; the sums are kept as the rows come, a
    // missing value adding nothing.
    for (QLineEdit* e : txtToplam)
        e->clear();
    txtAdet->clear();
    // Cleared before the watch starts, since its callback only ever adds.
    std::fill(std::begin(toplam_), std::end(toplam_), 0.0);
    const db::Recordset* r = rs_.get();
    izle_.follow(
        rs_,
        [this, r](long ilk, long son) {
            // Both ends of the range are included. The column numbers follow the SELECT (4 Tutar,
            // 5 FaizTutar, 6 BMVergisi, 7 Odenecek2), and the last two go to boxes 3 and 2, so a
            // change to the SELECT must be made here and in KolonDuzenle too.
            for (long i = ilk; i <= son; ++i) {
                toplam_[0] += r->numberAt(i, 4);
                toplam_[1] += r->numberAt(i, 5);
                toplam_[3] += r->numberAt(i, 6);
                toplam_[2] += r->numberAt(i, 7);
            }
        },
        [this] { toplamlariYaz(); });
    // By then toplamlariYaz has hidden the result area; going on would show it again and enable
    // printing.
    if (!rs_->fillError().isEmpty())
        return;   // the fill failed at once, its message shown
    dGridDetay->setDataSource(rs_);
    KolonDuzenle();
    Gorunum(true);
    cmdYazdir->setEnabled(true);
}

void frmRapor::toplamlariYaz()
{
    const QString& hata = rs_->fillError();
    if (!hata.isEmpty()) {
        // A stopped fill (another listing, the window closing) is no fault of the operator's.
        if (hata == QStringLiteral("İşlem kesildi"))
            return;
        RaporHatasi(db::Error(hata));
        dGridDetay->setDataSource(nullptr);
        Gorunum(false);
        cmdYazdir->setEnabled(false);
        return;
    }
    // Written only after a complete fill, so the boxes never show the sum of a part of the list.
    txtAdet->setText(AdetMetni(rs_->recordCount()));
    for (int i = 0; i < 4; ++i)
        txtToplam[i]->setText(SayiBicim(toplam_[i], 2));
}

// True only when there is a listing and all of its rows have come. It waits for a fill still under
// way, and its callers just return on false, because the failure has had its message.
bool frmRapor::hepsiGeldi()
{
    if (!rs_)
        return false;
    try {
        rs_->waitFilled();
    } catch (const db::Error&) {
        return false;   // shown as the fill ended
    }
    return true;
}

void frmRapor::KolonDuzenle()
{
    struct Kolon {
        int genislik;
        const char* baslik;
    };
    const Kolon kolonlar[] = {{400, "Seri"}, {700, "No"},    {1000, "Tarih"},     {2500, "Müşteri"},
                              {1200, "Tutar"}, {1200, "Faiz"}, {1200, "BMVergisi"}, {1200, "Ödenen"}};
    // Stops at the shorter of the table and the grid's columns. The captions go by position and so
    // must keep the order of the SELECT; from the fifth column on they are amounts.
    for (int k = 0; k < int(std::size(kolonlar)) && k < dGridDetay->columnCount(); ++k) {
        dGridDetay->setColumnWidthTwips(k, kolonlar[k].genislik);
        dGridDetay->setColumnCaption(k, QString::fromUtf8(kolonlar[k].baslik));
        if (k >= 4) {
            dGridDetay->setColumnFormat(k, QStringLiteral("###,###,###.00"));
            dGridDetay->setColumnAlignment(k, ui::GridAlign::Right);
        }
    }
}

void frmRapor::sirala(int kolon)
{
    // The wait stands last, so a click that cannot sort anything returns without waiting for the
    // rows.
    if (!rs_ || kolon < 0 || kolon >= dGridDetay->columnCount() || !hepsiGeldi())
        return;
    // Ascending on each click; a second click on the same header does not turn the order round.
    rs_->sort(dGridDetay->fieldName(kolon), true);
}

void frmRapor::yazdir()
{
    if (!hepsiGeldi())
        return;
    rapor_.setDataSource(rs_);
    rapor_.setCaption(QStringLiteral("Section4"), QStringLiteral("lblTarihler"),
                      QStringLiteral("Tarih Aralığı: ") + txtBastar->text() + QStringLiteral(" - ")
                          + txtSonTar->text());
    // One preview: a new print lays the report out afresh in the place of the last one.
    QRect yer;
    // The place is read before the old preview closes. On the first print yer stays an invalid
    // rectangle, and the new window keeps the place it was given.
    if (onizleme_) {
        yer = onizleme_->geometry();
        onizleme_->close();
    }
    onizleme_ = rpt::showPreview(rapor_);
    if (yer.isValid())
        onizleme_->setGeometry(yer);
}

// Covers the grid, the totals and their labels. cmdYazdir stays visible and is enabled or disabled
// by the callers, so the two must be kept in step.
void frmRapor::Gorunum(bool gorunur)
{
    dGridDetay->setVisible(gorunur);
    for (QLineEdit* e : txtToplam)
        e->setVisible(gorunur);
    for (QLabel* l : Label3)
        l->setVisible(gorunur);
    txtAdet->setVisible(gorunur);
}
