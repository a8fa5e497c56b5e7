// Every window of the program, opened through the main window at the program's font and
// filled with what its boxes typically hold, shows every box, list, label, button and grid
// column whole, with no control over another and all of them inside the window.
#include "contracts/Bordro.h"
#include "contracts/Pencereler.h"
#include "contracts/Tahsilat.h"
#include "core/Ayarlar.h"
#include "core/Uygulama.h"
#include "core/frmMain.h"
#include "customers/Pencereler.h"
#include "invoices/Pencereler.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Windows.h"
#include "platform/Report.h"
#include "reports/Pencereler.h"
#include "reports/rptSozlesmeler.h"
#include "support/Fixture.h"
#include "support/Seam.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Measures drawn text against the room that the style or the report layout leaves for it, and
// collects faults as strings so that one failed run lists them together. For a window, icerikler
// gives control names and texts, the Sigma fixture provides a shown frmMain over a small database,
// doldur writes the texts and denetle measures the result. The dialog test runs the same two steps
// from a modal handler, while the report test measures the text items of a layout. A window must
// be visible and its events processed before denetle runs, since hidden controls are skipped. The
// application font and MusteriModu are global, so the fixture puts them back.
const QString kTarih = QStringLiteral("28.08.2027");
const QString kTutar = QStringLiteral("999.999.999,99");
const QString kAdet = QStringLiteral("999.999");
// Gives n eights, so rakam(3) is "888": a number as long as its field allows.
QString rakam(int n) { return QString(n, u'8'); }

// What the boxes of each window typically hold: dates, amounts and numbers as long as
// their columns.
struct Icerik {
    // The object name that doldur searches for: a line edit in the kutular list, a label in the
    // etiketler list.
    const char* kutu;
    QString metin;
};
// The members from etiketler on have defaults, so an entry may stop after its boxes. An entry with
// no boxes still has its window opened and its labels, buttons, lists and positions checked.
struct PencereIcerigi {
    const char* pencere;
    std::vector<Icerik> kutular;
    // Label texts at their longest.
    std::vector<Icerik> etiketler = {};
    // The button that shows the window's result area, pressed before the boxes are filled.
    const char* goster = nullptr;
};

// The names must match the object names of the controls exactly, because doldur reports a name it
// cannot find as a fault. Renaming a control therefore means changing it here too.
std::vector<PencereIcerigi> icerikler()
{
    const std::vector<Icerik> sozlesme = {
        {"txtTarih", kTarih},      {"txtSozlesmeNo", rakam(10)}, {"txtValor", rakam(2)},   {"txtTutar", kTutar},
        {"txtFaizTutar", kTutar},  {"txtOdenecek", kTutar},      {"txtHesapNo", rakam(20)}, {"txtCekNo", rakam(20)},
        {"txtVade", kTarih},       {"txtGun", rakam(3)},         {"txtMeblag", kTutar},
    };
    const std::vector<Icerik> sozlesmeEtiket = {{"lblToplam", QStringLiteral("Kayıt:  250001 / 250001")},
                                                {"lblFaizGun", QStringLiteral("9999 Gün")}};
    const std::vector<Icerik> rapor = {{"txtBastar", kTarih}, {"txtSonTar", kTarih}};
    return {
        {"frmSozles", sozlesme, sozlesmeEtiket},
        {"frmHesap",
         {{"txtTarih", kTarih}, {"txtValor", rakam(2)}, {"txtMasraf", kTutar}, {"txtVade", kTarih},
          {"txtGun", rakam(3)}, {"txtMeblag", kTutar}, {"txtTutar", kTutar}, {"txtFaizTutar", kTutar},
          {"txtVergiProv", kTutar}, {"txtOdenecek", kTutar}},
         {{"lblFaizGun", QStringLiteral("9999 Gün")}}},
        {"frmTahsilat",
         {{"txtTarih_0", kTarih}, {"txtTarih_1", kTarih}, {"txtCekNo", rakam(20)}, {"txtTopAdet", kAdet},
          {"txtTopTutar", kTutar}, {"txtSizAdet", kAdet}, {"txtSizTutar", kTutar}}},
        {"frmNoDegis", {{"txtEski", rakam(10)}, {"txtYeni", rakam(10)}}},
        {"frmSipYazTanim", {{"txtSira", rakam(4)}, {"txtSutun", rakam(4)}, {"txtBoy", rakam(3)}, {"txtDecimal", rakam(1)}}},
        {"frmMusteri",
         {{"txtMusteriNo", rakam(10)}, {"txtVergiKimlikNo", rakam(10)}, {"txtPostaKod", rakam(5)},
          {"txtUlkeKod", rakam(3)}, {"txtTCKimlikNo", rakam(11)}, {"txtVekilVergiKimlikNo", rakam(10)}},
         {{"lblDurum", QStringLiteral("Kayıt: 250001/250001")}}},
        {"frmFirma", {{"txtKurulusKod", rakam(2)}, {"txtVergiKimlikNo", rakam(10)}, {"txtPostaKod", rakam(5)}}},
        {"frmDovizTanim", {{"txtTarih", kTarih}, {"txtKur", QStringLiteral("9.999.999,9999")},
                           {"txtCaprazKur", QStringLiteral("9.999,9999")}}},
        {"frmRapor",
         {{"txtBastar", kTarih}, {"txtSonTar", kTarih}, {"txtToplam_0", kTutar}, {"txtToplam_1", kTutar},
          {"txtToplam_2", kTutar}, {"txtToplam_3", kTutar}, {"txtAdet", kAdet}},
         {},
         "cmdBilgiGoster"},
        {"frmMusteriBilgi", {{"txtBastar", kTarih}, {"txtSonTar", kTarih}, {"txtAdet", kAdet}, {"txtToplam", kTutar}}},
        {"frmKesideciBilgi", {{"txtBastar", kTarih}, {"txtSonTar", kTarih}, {"txtAdet", kAdet}, {"txtToplam", kTutar}}},
        {"frmMusteriDurum", {}},
        {"frmMaliye", {{"txtLimit", kTutar}}, {{"lblMesaj", QStringLiteral("Aktarılan Kayıt: 250.001")}}},
        {"frmIni", {}},
        {"frmhakkinda", {}},
    };
}

// Turns a caption into the text that is drawn. A doubled ampersand is first parked as character 1,
// so that removing the mnemonic marks does not take it too: "&Kaydet" gives "Kaydet", and "A && B"
// gives "A & B".
QString goruneni(QString s)
{
    s.replace(QLatin1String("&&"), QString(QChar(1)));
    s.remove(u'&');
    s.replace(QChar(1), u'&');
    return s;
}

// Falls back to the class name, so that a fault on an unnamed control can still be traced.
QString adi(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Whether a text box shows its whole text: with the cursor at the end and then at the
// start, the text has not scrolled.
bool kutuGosterir(QLineEdit* e)
{
    const QString t = e->text();
    e->setCursorPosition(int(t.size()));
    // A line edit settles its horizontal scroll when it paints, so the grab is needed before the
    // cursor rectangle is read; without it the position could belong to the earlier scroll.
    e->grab();
    const int son = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    e->setCursorPosition(0);
    e->grab();
    const int bas = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // If a text 100 pixels wide fits, the cursor travels about 100 pixels between its two ends. If
    // the box has room for 70, scrolling keeps the cursor inside and the distance stays near 70,
    // so the test fails. One pixel is allowed for rounding.
    return son - bas >= e->fontMetrics().horizontalAdvance(t) - 1;
}

// Asks the style for the part of the combo box that holds the text, without the arrow and the
// frame, and leaves two pixels of it unused.
int listeAlani(const QComboBox* c)
{
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.frame = c->hasFrame();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width() - 2;
}

int dugmeAlani(const QPushButton* b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    // The style may keep room for the default button's frame, which narrows the contents, so the
    // option has to carry this feature as the real button does.
    if (b->autoDefault() || b->isDefault())
        o.features |= QStyleOptionButton::AutoDefaultButton;
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
}

// Gives the width left for the caption beside the indicator. Radio buttons have their own style
// element; other buttons passed in are measured as check boxes.
int isaretAlani(const QAbstractButton* b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    const auto e = qobject_cast<const QRadioButton*>(b) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    return b->style()->subElementRect(e, &o, b).width();
}

// A grid column's typical text: by its format a date or an amount, but counts and
// average days where the column holds them.
QString sutunIcerigi(const QString& pencere, const ui::GridColumn& c)
{
    struct Ozel { const char* pencere; const char* alan; const char* metin; };
    // Exceptions by window and field, looked up before the format because the format alone would
    // give these columns a longer text than they hold.
    static const Ozel ozeller[] = {
        {"frmMusteriDurum", "ToplamBelge", "99.999"}, {"frmMusteriDurum", "TahsilAdet", "99.999"},
        {"frmMusteriDurum", "RiskAdet", "99.999"},    {"frmMusteriDurum", "BatakAdet", "99.999"},
        {"frmMusteriDurum", "OrtalamaGun", "999,99"},
    };
    for (const Ozel& o : ozeller)
        if (pencere == QLatin1String(o.pencere) && c.field == QLatin1String(o.alan))
            return QString::fromUtf8(o.metin);
    // Dates have to be tested first: a format such as dd.mm.yyyy also contains dots and would
    // otherwise be taken for a number.
    if (c.format.contains(QLatin1String("yy")))
        return QStringLiteral("00.00.0000");
    // Two decimals mark an amount, so "#,##0.00" gives kTutar, while "#,##0" has a separator but
    // no decimals and gives the whole number.
    if (c.format.contains(u'.') || c.format.contains(u','))
        return c.format.contains(QLatin1String(".00")) || c.format.contains(QLatin1String(",00"))
                   ? kTutar
                   : QStringLiteral("1.000.000.000");
    // An empty text tells denetle to leave the column out, as its format says nothing about the
    // length of its contents.
    return QString();
}

// Decides which widgets take part in the overlap and containment checks. Plain containers are left
// out here, since they are meant to lie around other controls; denetle looks inside them instead.
bool kontrolMu(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)
           || qobject_cast<const QAbstractItemView*>(w);
}

// The faults of one window in its present state, one line each.
void denetle(QWidget* pencere, QStringList& hatalar)
{
    const QString p = adi(pencere);
    // Records a fault and lets the checks go on, in the form "window/control: reason".
    auto hata = [&](const QWidget* w, const QString& neden) { hatalar << p + "/" + adi(w) + ": " + neden; };

    for (QLineEdit* e : pencere->findChildren<QLineEdit*>()) {
        // The line edit inside an editable combo box is skipped, because the combo box is measured
        // with its whole list below.
        if (!e->isVisible() || e->text().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        if (!kutuGosterir(e))
            hata(e, QStringLiteral("'%1' kesik").arg(e->text()));
    }
    for (QComboBox* c : pencere->findChildren<QComboBox*>()) {
        // Lists of more than 200 entries are not measured.
        if (!c->isVisible() || c->count() > 200)
            continue;
        const int alan = listeAlani(c);
        for (int i = 0; i < c->count(); ++i)
            if (c->fontMetrics().horizontalAdvance(c->itemText(i)) > alan)
                hata(c, QStringLiteral("'%1' > %2").arg(c->itemText(i)).arg(alan));
    }
    for (QLabel* l : pencere->findChildren<QLabel*>()) {
        // A wrapped or multi-line label is skipped, since the width of its text set on one line
        // says nothing about whether it fits.
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->text().contains(u'\n'))
            continue;
        const int alan = l->contentsRect().width() - 2 * l->margin();
        const QString t = goruneni(l->text());
        if (l->fontMetrics().horizontalAdvance(t) > alan)
            hata(l, QStringLiteral("'%1' > %2").arg(t).arg(alan));
    }
    for (QPushButton* b : pencere->findChildren<QPushButton*>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        const QString t = goruneni(b->text());
        if (b->fontMetrics().horizontalAdvance(t) > dugmeAlani(b))
            hata(b, QStringLiteral("'%1' > %2").arg(t).arg(dugmeAlani(b)));
    }
    for (QAbstractButton* b : pencere->findChildren<QAbstractButton*>()) {
        // Push buttons were measured in the loop above with their own contents area; this one
        // takes the remaining buttons that have a caption.
        if (!b->isVisible() || b->text().isEmpty() || qobject_cast<QPushButton*>(b))
            continue;
        const QString t = goruneni(b->text());
        if (b->fontMetrics().horizontalAdvance(t) > isaretAlani(b))
            hata(b, QStringLiteral("'%1' > %2").arg(t).arg(isaretAlani(b)));
    }
    for (ui::DataGrid* g : pencere->findChildren<ui::DataGrid*>()) {
        if (!g->isVisible())
            continue;
        // Item views inset cell text on both sides by the focus margin plus one pixel, and one
        // more pixel goes to the grid line. With a margin of 2 this is 2 * (2 + 1) + 1 = 7, so a
        // column 80 pixels wide leaves 73 for its text.
        const int kenar = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 1;
        for (int k = 0; k < g->columnCount(); ++k) {
            // The exceptions in sutunIcerigi are found by p, so they rely on the window's object
            // name being the name it is registered under.
            const QString t = sutunIcerigi(p, g->column(k));
            if (g->isColumnHidden(k) || t.isEmpty())
                continue;
            if (g->fontMetrics().horizontalAdvance(t) > g->columnWidth(k) - kenar)
                hata(g, QStringLiteral("sütun %1 '%2' > %3").arg(g->captionText(k), t).arg(g->columnWidth(k) - kenar));
        }
    }
    // No control over another, each inside what holds it.
    std::vector<QWidget*> kaplar{pencere};
    // Plain widgets and frames are recognised by their exact class. A cast to QFrame would also
    // accept labels and item views, which derive from it, and treat them as containers.
    for (QWidget* w : pencere->findChildren<QWidget*>())
        if (qobject_cast<QGroupBox*>(w) || w->metaObject() == &QWidget::staticMetaObject
            || w->metaObject() == &QFrame::staticMetaObject)
            kaplar.push_back(w);
    for (QWidget* kap : kaplar) {
        if (!kap->isVisible())
            continue;
        std::vector<QWidget*> cocuk;
        // Direct children share one coordinate system, so their geometries can be compared with
        // one another and with the container's own rectangle. Deeper controls are handled when
        // their own container's turn comes.
        for (QWidget* w : kap->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->isWindow() && kontrolMu(w))
                cocuk.push_back(w);
        for (size_t i = 0; i < cocuk.size(); ++i) {
            if (!kap->rect().contains(cocuk[i]->geometry()))
                hata(cocuk[i], QStringLiteral("%1 dışında").arg(adi(kap)));
            // Starting at i + 1 compares a pair once. Controls that merely touch pass: one at x 0
            // with width 10 covers pixels 0 to 9, so a neighbour starting at 10 is clear and one
            // starting at 9 is a fault.
            for (size_t j = i + 1; j < cocuk.size(); ++j)
                if (cocuk[i]->geometry().intersects(cocuk[j]->geometry()))
                    hata(cocuk[i], QStringLiteral("%1 üstünde").arg(adi(cocuk[j])));
        }
    }
    // Applies to windows held in an MDI frame; a dialog has no such parent and passes over this
    // check.
    if (auto* alt = qobject_cast<QMdiSubWindow*>(pencere->parentWidget()))
        if (!alt->contentsRect().contains(pencere->geometry()))
            hatalar << p + ": çerçevesinden taşıyor";
}

// Writes the texts by object name. A missing control is noted as a fault and the others are still
// filled, so the checks that follow remain useful.
void doldur(QWidget* pencere, const std::vector<Icerik>& kutular, const std::vector<Icerik>& etiketler,
            QStringList& hatalar)
{
    for (const Icerik& i : kutular) {
        auto* e = pencere->findChild<QLineEdit*>(QString::fromLatin1(i.kutu));
        if (!e) {
            hatalar << adi(pencere) + "/" + i.kutu + ": yok";
            continue;
        }
        e->setText(i.metin);
    }
    for (const Icerik& i : etiketler) {
        auto* l = pencere->findChild<QLabel*>(QString::fromLatin1(i.kutu));
        if (!l) {
            hatalar << adi(pencere) + "/" + i.kutu + ": yok";
            continue;
        }
        l->setText(i.metin);
    }
    // Lets the form react to the new texts, by signals, layout or repaint, before it is measured;
    // the second pass picks up work that the first one left queued.
    QApplication::processEvents();
    QApplication::processEvents();
}

// Gives each test a database with one customer and one contract, the registered windows and a
// visible main window. The main window is released in TearDown, while env_ and seam_ still exist.
class Sigma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The font belongs to the whole application, so the old one is kept for TearDown. The form
        // font is set before any window is built, so that the sizes measured are those of the
        // program.
        eski_ = QApplication::font();
        ui::applyFormFont();
        MusteriPencereleriniKaydet();
        SozlesmePencereleriniKaydet();
        FaturaPencereleriniKaydet();
        RaporPencereleriniKaydet();
        // A customer with a contract whose documents are in a currency without its rate.
        db::Connection& c = db::Baglanti();
        c.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi) VALUES (1, 'Kaya', 'Ali')");
        c.exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Doviz)"
               " VALUES (1, 'A', 1, 1, '2027-01-15', 'TRL')");
        c.exec("INSERT INTO SozlesmeDetay (SozlesmeID, Tip, Vadesi, Gun, Meblag, Doviz, Odenmesi, CekNo, HesapNo)"
               " VALUES (1, 'Çek', '2027-02-15', 0, 12500, 'USD', '2027-02-15', 'A-778899', '12345678901234567890')");
        ana_ = std::make_unique<frmMain>();
        // A lender's screen.
        ana_->resize(1024, 768);
        // Child controls count as visible only when the windows around them are shown. Without
        // this call denetle would skip them and find no faults.
        ana_->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Children are closed before the main window that holds them is destroyed, and the pending
        // deletes are then delivered by hand, so that no window from this test survives into the
        // next.
        ui::closeAllChildren();
        ana_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setFont(eski_);
        // The flag is global and the tests switch it, so it has to be cleared for whatever runs
        // next.
        MusteriModu = false;
    }

    test::Env env_;
    test::ScriptedSeam seam_;
    std::unique_ptr<frmMain> ana_;
    QFont eski_;
};

TEST_F(Sigma, EveryWindowShowsItsTypicalContentsWhole)
{
    QStringList hatalar;
    // The first round opens the windows in normal mode. The second repeats frmSozles alone in
    // customer mode, where the contract is reached through the customer's name.
    for (const bool musteriModu : {false, true}) {
        for (const PencereIcerigi& p : icerikler()) {
            if (musteriModu && QLatin1String(p.pencere) != QLatin1String("frmSozles"))
                continue;
            MusteriModu = musteriModu;
            // The guarded pointer becomes null if the window is deleted while events are
            // processed, so the test below catches a window that closed itself as well as one that
            // did not open.
            QPointer<QWidget> w = ui::showChild(QString::fromLatin1(p.pencere));
            QApplication::processEvents();
            if (!w) {
                hatalar << QString::fromLatin1(p.pencere) + ": açılmadı";
                continue;
            }
            if (musteriModu) {
                // The customer's contracts listed: the header and the documents appear.
                auto* ad = w->findChild<QComboBox*>(QStringLiteral("cmbAd"));
                ASSERT_NE(ad, nullptr);
                // Picks the first name in the list, which needs the customer inserted in SetUp;
                // the button then loads the contract, and the date box becoming visible proves
                // that it did.
                ui::setListIndex(ad, 0);
                w->findChild<QPushButton*>(QStringLiteral("cmdBilgiGoster"))->click();
                QApplication::processEvents();
                if (!w->findChild<QLineEdit*>(QStringLiteral("txtTarih"))->isVisible())
                    hatalar << QStringLiteral("frmSozles: müşterinin sözleşmesi gösterilmedi");
            }
            // Pressed before filling, because controls in a result area that is still hidden would
            // be skipped by denetle, and because loading results afterwards could replace the
            // sample texts.
            if (p.goster) {
                if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(p.goster)))
                    b->click();
                QApplication::processEvents();
            }
            doldur(w, p.kutular, p.etiketler, hatalar);
            denetle(w, hatalar);
            // The window is closed before the next entry, so the second round opens frmSozles anew
            // under the changed mode instead of getting the existing one back.
            ui::closeAllChildren();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// The drawer report's check box is filled with the window's grey, not the button colour.
TEST_F(Sigma, DrawerReportCheckBoxTakesTheWindowGrey)
{
    QWidget* w = ui::showChild(QStringLiteral("frmKesideciBilgi"));
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    auto* chk = w->findChild<QCheckBox*>(QStringLiteral("chkBas"));
    ASSERT_NE(chk, nullptr);
    // The colour is read from the painted image rather than from the palette, so the test covers
    // what the style really fills.
    const QImage resim = chk->grab().toImage();
    // Right of the caption, where only the background is drawn.
    EXPECT_EQ(resim.pixelColor(resim.width() - 2, resim.height() / 2), QColor(192, 192, 192));
}

// The printed reports over a row of typical contents: every number and date prints whole
// in its box, and no text runs into another.
TEST_F(Sigma, EveryReportPrintsItsTypicalContentsWhole)
{
    // Dates, amounts, ten-digit account and cheque numbers, seven-digit contract numbers.
    const db::RecordsetPtr satir = db::Baglanti().query(QStringLiteral(
        "SELECT 1 AS SozlesmeID, 'Kaya Ali' AS Musteri, 'AB' AS SozlesmeSeri, 8888888 AS SozlesmeNo,"
        " '2027-12-28' AS Tarih, '8888888888' AS CekNo, '2027-12-28' AS Vadesi, 'Kaya Ali' AS Kesideci,"
        " 'Garanti' AS Banka, 'Merkez' AS Sube, '8888888888' AS HesapNo, 999999999.99 AS Meblag, 'Senet' AS Tip,"
        " 999 AS Gunu, 999999999.99 AS Faiz, 999999999.99 AS Odenecek, 999999999.99 AS BMVergisi,"
        " 999999999.99 AS TahsilMasrafi, 0.0 AS KomisyonTutar, 'Kaya Ali' AS AdSoyad, 999999999.99 AS FaizTutar,"
        " 999999999.99 AS Odenecek2, 999999999.99 AS Tutar"));
    const BordroEtiketleri e{QStringLiteral("Kaya Ali"), QStringLiteral("4,5"), QStringLiteral("AB 8888888"), kTarih,
                             kTutar};
    struct Rapor {
        const char* ad;
        rpt::Report r;
    };
    std::vector<Rapor> raporlar;
    // The four reports are laid out from the same single row, which is why the query joins columns
    // of contracts, documents and customers. A column added to one report has to be added to the
    // query as well.
    raporlar.push_back({"rptBordro", rptBordro(satir, e)});
    raporlar.push_back({"rptHesap", rptHesap(satir, e)});
    raporlar.push_back({"rptCekler", rptCekler(satir, kTarih, kTarih)});
    raporlar.push_back({"rptSozlesmeler", rptSozlesmeler()});
    // This report is built without data, so its recordset has to be attached before layout is
    // called.
    raporlar.back().r.setDataSource(satir);

    QStringList hatalar;
    for (Rapor& r : raporlar) {
        const rpt::Layout l = r.r.layout();
        ASSERT_FALSE(l.pages.empty());
        struct Yer { QString ad; QRectF alan; };
        std::vector<Yer> yerler;
        for (const rpt::TextItem& t : l.pages.front().texts) {
            if (t.text.isEmpty())
                continue;
            QFont f(rpt::fontFamily(t.font.family));
            // Twenty pixels to the point makes a font pixel one twentieth of a point, the unit of
            // the layout's positions and widths. A 9 point font is set to 180 pixels, and its text
            // widths can be compared with t.width directly.
            f.setPixelSize(int(std::lround(t.font.pointSize * 20)));
            f.setBold(t.font.bold);
            const QFontMetricsF fm(f);
            const double gen = fm.horizontalAdvance(t.text);
            // Text that is not clipped may run past its box; whether it does harm is decided by
            // the overlap check below.
            if (t.clip && gen > t.width)
                hatalar << QStringLiteral("%1/%2: '%3' %4 > %5").arg(r.ad, t.name, t.text).arg(gen).arg(t.width);
            // Where the text is drawn.
            double x = t.align == rpt::Align::Right ? t.x + t.width - gen
                       : t.align == rpt::Align::Center ? t.x + (t.width - gen) / 2
                                                       : t.x;
            double sag = x + gen;
            // Clipped text takes up no more than its box. A right-aligned text 900 wide in a box
            // at 1000 with width 800 would start at 1000 + 800 - 900 = 900; clipping brings it
            // back to the range 1000 to 1800.
            if (t.clip) {
                x = std::max<double>(x, t.x);
                sag = std::min<double>(sag, t.x + t.width);
            }
            // The height counts from the top of the item down by the ascent and leaves the descent
            // out, so closely set lines are not reported as overlapping.
            yerler.push_back({t.name, QRectF(QPointF(x, t.y), QPointF(sag, t.y + fm.ascent()))});
        }
        for (size_t i = 0; i < yerler.size(); ++i)
            for (size_t j = i + 1; j < yerler.size(); ++j)
                if (yerler[i].alan.intersects(yerler[j].alan))
                    hatalar << QStringLiteral("%1/%2: %3 üstünde").arg(r.ad, yerler[i].ad, yerler[j].ad);
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

// The modal windows, opened from their windows as the operator opens them.
TEST_F(Sigma, EveryDialogShowsItsTypicalContentsWhole)
{
    const std::vector<Icerik> fatura = {{"txtFaturaNo", rakam(10)}, {"txtTarih", kTarih}, {"txtTutar", kTutar},
                                        {"txtBMVergisi", kTutar},    {"txtMasraf", kTutar}, {"txtPul", kTutar},
                                        {"txtToplamOdeme", kTutar},  {"txtGenelToplam", kTutar}};
    // The invoice opened from a contract has the same boxes as the one opened from a customer,
    // plus the contract's amount and number.
    std::vector<Icerik> sozlesmeFaturasi = fatura;
    sozlesmeFaturasi.push_back({"txtSozlesmeTutar", kTutar});
    sozlesmeFaturasi.push_back({"txtSozlesmeNo", rakam(10)});
    struct Modal {
        const char* pencere;   // the window it is opened from
        std::function<void(QWidget*)> ac;
        const char* modal;
        std::vector<Icerik> kutular;
    };
    // Makes an opening step that clicks the named button. The name is captured as a pointer, so it
    // must outlive the step, as a string literal does. If the button is missing nothing opens, and
    // the loop below reports that.
    auto dugme = [](const char* ad) {
        return [ad](QWidget* w) {
            if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(ad)))
                b->click();
        };
    };
    const std::vector<Modal> modaller = {
        {"frmTahsilat",
         [](QWidget* w) {
             // The documents due in the fixture's year, and the operator picks the one listed.
             w->findChild<QLineEdit*>(QStringLiteral("txtTarih_0"))->setText(QStringLiteral("01.01.2027"));
             w->findChild<QLineEdit*>(QStringLiteral("txtTarih_1"))->setText(QStringLiteral("31.12.2027"));
             w->findChild<QPushButton*>(QStringLiteral("cmdListe"))->click();
             auto* g = w->findChild<ui::DataGrid*>(QStringLiteral("grdCek"));
             // The documents have to be listed before a row can be chosen, and the row chosen
             // before cmdCiftTik is clicked, since the dialog is for the current document.
             g->setCurrentIndex(g->model()->index(0, 1));
             w->findChild<QPushButton*>(QStringLiteral("cmdCiftTik"))->click();
         },
         "Dialog", {{"txtTarih", kTarih}}},
        {"frmSozles", dugme("cmdFind"), "frmSozBul", {{"txtSozlesmeNo", rakam(10)}}},
        {"frmSozles", dugme("cmdFatura"), "frmFatura", sozlesmeFaturasi},
        {"frmMusteri",
         [](QWidget* w) {
             if (auto* a = w->findChild<QAction*>(QStringLiteral("mnuFaturaEk")))
                 a->trigger();
         },
         "frmFaturaEk", fatura},
        {"frmMusteri", dugme("cmdAra"), "frmBul", {}},
    };
    QStringList hatalar;
    MusteriModu = false;
    for (const Modal& m : modaller) {
        QWidget* w = ui::showChild(QString::fromLatin1(m.pencere));
        ASSERT_NE(w, nullptr) << m.pencere;
        QApplication::processEvents();
        bool acildi = false;
        // Set before the opening step, because a modal dialog holds up its caller: the filling and
        // measuring have to happen inside this handler, while the dialog is open.
        seam_.onModal([&](QDialog* d) {
            acildi = true;
            doldur(d, m.kutular, {}, hatalar);
            denetle(d, hatalar);
        });
        m.ac(w);
        QApplication::processEvents();
        if (!acildi)
            hatalar << QStringLiteral("%1: %2 açılmadı").arg(m.pencere, m.modal);
        // The handler refers to acildi and m by reference, so it is removed before this turn of
        // the loop ends and they go out of scope.
        seam_.clear();
        ui::closeAllChildren();
        QApplication::processEvents();
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join(u'\n').toStdString();
}

} // namespace
