// The free invoice window, driven through its controls and the message-box seam.
#include "core/Ayarlar.h"
#include "contracts/frmSozles.h"
#include "core/Uygulama.h"
#include "customers/MusteriKayit.h"
#include "customers/frmMusteri.h"
#include "invoices/Pencereler.h"
#include "invoices/frmFaturaEk.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include "fatura_ortak.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using test::activate;
using test::click;

// Exercises the window for invoices that belong to a customer but to no contract, from opening
// through checks on leaving a box to saving, numbering and printing. SetUp stores customers 1 and
// 2; ac() opens the window for a customer number, and doldur() brings it to a state that can be
// saved, which tests then spoil in one place or save as it is. Three parameterized suites cover
// dates, box limits and refused saves. Checks happen twice, on leaving a box and again on saving,
// and the tests choose between them by moving the focus or by setting text from outside. The last
// two tests start from the customer register.
class FaturaEk : public ::testing::Test {
public:
    test::Env env;
    test::ScriptedSeam seam;
    std::unique_ptr<test::Frame> cerceve;
    std::unique_ptr<frmFaturaEk> w;

    void SetUp() override
    {
        fat::ayarlariOku(env);
        fat::musteriEkle({1});
        fat::musteriEkle({2, QStringLiteral("KAYA")});
        cerceve = std::make_unique<test::Frame>(QSize(1000, 750));
    }
    void TearDown() override { w.reset(); }
    void ac(const QString& musteri = QStringLiteral("1"))
    {
        w = std::make_unique<frmFaturaEk>(musteri);
        activate(w.get());
    }
    // Typed into a box as the operator does, leaving it for the description box.
    void gir(QLineEdit* kutu, const QString& metin)
    {
        kutu->setFocus(Qt::MouseFocusReason);
        kutu->selectAll();
        test::type(kutu, metin.isEmpty() ? QString() : metin);
        // Typing nothing does not remove the selected text, so an empty value needs an explicit
        // clear.
        if (metin.isEmpty())
            kutu->clear();
    }
    // Fills a complete invoice: 1.000,00 at the default 5 percent gives a tax of 50, the expense
    // adds 10, and with no stamp duty the total is 1.060,00. Amount and expense are typed and
    // left, so they go through the same checks as the operator's input. The focus ends in the
    // description box, and text set afterwards in another box escapes the check on leaving.
    void doldur(const QString& no = QStringLiteral("5"), const QString& tarih = QStringLiteral("05.03.2026"))
    {
        w->txtFaturaNo->setText(no);
        w->txtTarih->setText(tarih);
        w->txtAciklama->setText(QStringLiteral("DANIŞMANLIK"));
        gir(w->txtTutar, QStringLiteral("1000"));
        click(w->txtBMOran);
        gir(w->txtMasraf, QStringLiteral("10"));
        click(w->txtAciklama);
    }
};

// Without a contract there is nothing to take a date or amount from, so those boxes and the totals
// start empty. Series, rate and stamp duty do have starting values. Nothing has been saved, so
// printing is disabled.
TEST_F(FaturaEk, LoadShowsTheCustomerAndAnEmptyInvoice)
{
    ac();
    EXPECT_EQ(w->windowTitle(), "Ek Fatura");
    EXPECT_EQ(w->lblMusteri->text(), "ŞAHİN ÖMER ALİ");   // surname first, natural person too
    EXPECT_EQ(w->lblAdres->text(), "GÜL SOK. 5  KADIKÖY/İSTANBUL");
    EXPECT_EQ(w->lblVergi->text(), "GÖZTEPE-1234567890");
    EXPECT_EQ(w->txtFaturaSeri->text(), "A");
    EXPECT_EQ(w->txtBMOran->text(), "5");
    EXPECT_EQ(w->txtPul->text(), "0,00");
    for (QLineEdit* k : {w->txtFaturaNo, w->txtTarih, w->txtTutar, w->txtMasraf, w->txtBMVergisi, w->txtGenelToplam})
        EXPECT_TRUE(k->text().isEmpty()) << k->objectName().toStdString();
    EXPECT_TRUE(w->lblYazi->text().isEmpty());
    EXPECT_FALSE(w->cmdYazdir->isEnabled());
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->txtFaturaNo);
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(w->width(), ui::twipsToPixels(8175));
    EXPECT_EQ(w->height(), ui::twipsToPixels(7080));
    EXPECT_TRUE(w->txtPul->isVisible());
    EXPECT_TRUE(seam.shown().empty());
}

// The window opens for an unknown customer without complaint and keeps the labels' initial text;
// the refusal comes at the save. doldur() makes the rest of the invoice valid, so the missing
// customer is what stops it.
TEST_F(FaturaEk, UnknownCustomerAndStampOff)
{
    fat::ayarYaz("PulBedeli", "0");
    ac("77");
    EXPECT_EQ(w->lblMusteri->text(), "Müşteri No");
    EXPECT_EQ(w->lblVergi->text(), "Müşteri No");
    EXPECT_FALSE(w->txtPul->isVisible());
    EXPECT_FALSE(w->lblPul->isVisible());
    // an invoice naming no customer is not stored
    doldur();
    click(w->cmdSave);
    EXPECT_EQ(seam.last().text, "Müşteri Bulunamadı! Fatura Kaydedilemez.");
    EXPECT_EQ(seam.last().title, "Hata");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(fat::faturaSayisi(), 0);
}

// girilen is the text put into the box and sonra the text found there after leaving it. They can
// differ even for a refused date, because rewriting and accepting are separate steps.
struct TarihDurumu {
    const char* ad;
    QString girilen, sonra;
    bool kabul;
};

class FaturaEkTarih : public FaturaEk, public ::testing::WithParamInterface<TarihDurumu> {};

// The focus is set before the text, so that the click on the description box really leaves the
// date box and sets off the check. A refusal brings the focus back with the text selected, ready
// to be overwritten.
TEST_P(FaturaEkTarih, CheckOnLeaving)
{
    ac();
    const TarihDurumu& d = GetParam();
    w->txtTarih->setFocus(Qt::MouseFocusReason);
    w->txtTarih->setText(d.girilen);
    click(w->txtAciklama);
    EXPECT_EQ(w->txtTarih->text(), d.sonra);
    if (d.kabul) {
        EXPECT_TRUE(seam.shown().empty());
        EXPECT_EQ(QApplication::focusWidget(), w->txtAciklama);
    } else {
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, "Hatalı Tarih");
        EXPECT_EQ(seam.last().title, "Dikkat");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(QApplication::focusWidget(), w->txtTarih);
        EXPECT_EQ(w->txtTarih->selectedText(), d.sonra.left(15));
    }
}

// Short forms are rewritten: 5/3/2026 becomes 05.03.2026 and the year 05 becomes 2005. The year 95
// is read as 1995, written out in full and then refused, while 01.01.2000 passes. A day that does
// not exist stays as typed. An empty date may be left; it is the save that insists on one.
INSTANTIATE_TEST_SUITE_P(Durumlar, FaturaEkTarih,
                         ::testing::Values(TarihDurumu{"Bos", "", "", true},
                                           TarihDurumu{"KisaYazilmis", "5/3/2026", "05.03.2026", true},
                                           TarihDurumu{"IkiHaneYil", "1.1.05", "01.01.2005", true},
                                           TarihDurumu{"DoksanlarReddedilir", "05.03.95", "05.03.1995", false},
                                           TarihDurumu{"YokGun", "31/02/2026", "31/02/2026", false},
                                           TarihDurumu{"Yazi", "dün", "dün", false},
                                           TarihDurumu{"IkiBin", "1.1.2000", "01.01.2000", true}),
                         [](const auto& i) { return std::string(i.param.ad); });

// Esc has a meaning in the date box, which it empties. Pressed in another box it must not close
// the window, as a dialog would normally do.
TEST_F(FaturaEk, EscEmptiesTheDateAndClosesNothing)
{
    ac();
    w->txtTarih->setFocus();
    w->txtTarih->setText("05.03.2026");
    test::key(w->txtTarih, Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_TRUE(w->txtTarih->text().isEmpty());
    test::key(w->txtFaturaNo, Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FaturaEk, EmptiedSeriesIsRefilled)
{
    ac();
    w->txtFaturaSeri->setFocus(Qt::MouseFocusReason);
    // Two blanks count as empty, so the refill does not depend on the length of the text alone.
    w->txtFaturaSeri->setText("  ");
    click(w->txtAciklama);
    EXPECT_EQ(w->txtFaturaSeri->text(), "A");
    EXPECT_EQ(QApplication::focusWidget(), w->txtAciklama);
}

// Formatting and calculating happen at different moments. The typed 1000 turns into 1.000,00 on
// leaving the box, whereas the 25 in the stamp box counts while the focus is still there: 50 + 0 +
// 25 = 75,00 of charges and 1.075,00 in all.
TEST_F(FaturaEk, TypingUpdatesTheTotalsAtOnce)
{
    ac();
    gir(w->txtTutar, "1000");
    click(w->txtBMOran);
    EXPECT_EQ(w->txtTutar->text(), "1.000,00");
    EXPECT_EQ(w->txtMasraf->text(), "0.00");   // Hesapla fills the empty expense box
    EXPECT_EQ(w->txtGenelToplam->text(), "1.050,00");
    gir(w->txtPul, "25");
    EXPECT_EQ(w->txtToplamOdeme->text(), "75,00");
    EXPECT_EQ(w->txtGenelToplam->text(), "1.075,00");
    EXPECT_EQ(w->lblYazi->text(), "BİNYETMİŞBEŞ Yeni Lira ");
    // the rate box selects its first three characters
    w->txtBMOran->setText("18,25");
    click(w->txtTutar);
    click(w->txtBMOran);
    EXPECT_EQ(w->txtBMOran->selectedText(), "18,");
}

// The bad rate blanks the totals during typing and keeps the operator in the box on leaving. The
// exit button is exempt: it closes the window without a second message, as the count of 1 shows.
TEST_F(FaturaEk, ANonNumberHoldsTheFocusAndEmptiesTheTotals)
{
    ac();
    gir(w->txtTutar, "1000");
    click(w->txtBMOran);
    gir(w->txtBMOran, "x");
    EXPECT_TRUE(w->txtGenelToplam->text().isEmpty());
    EXPECT_TRUE(w->lblYazi->text().isEmpty());
    click(w->txtMasraf);
    EXPECT_EQ(seam.last().text, "Bir Miktar Girmelisiniz");
    EXPECT_EQ(seam.last().title, "UYARI");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtBMOran);
    // Çıkış still closes
    click(w->cmdExit);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(seam.shown().size(), 1u);
}

// Series and number identify the invoice. Saving A/5 again with 2000 replaces the row, while
// changing the number to 6 adds a second one and leaves A/5 alone. Printing becomes available with
// the first save and is not withdrawn by a later refusal.
TEST_F(FaturaEk, SavesReplaceTheSameInvoiceAndEnablePrinting)
{
    ac();
    doldur();
    EXPECT_FALSE(w->cmdYazdir->isEnabled());
    click(w->cmdSave);
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_TRUE(w->cmdYazdir->isEnabled());
    ASSERT_EQ(fat::faturaSayisi(), 1);
    const QString k = "FaturaSeri = 'A' AND FaturaNo = 5";
    EXPECT_EQ(fat::faturaAlani(k, "Tarih").toString(), "2026-03-05");
    EXPECT_EQ(fat::faturaAlani(k, "MusteriNo").toLongLong(), 1);
    EXPECT_EQ(fat::faturaAlani(k, "Aciklama").toString(), "DANIŞMANLIK");
    EXPECT_EQ(fat::faturaAlani(k, "Tutar").toDouble(), 1000);
    EXPECT_EQ(fat::faturaAlani(k, "BMVergisi").toDouble(), 50);
    EXPECT_EQ(fat::faturaAlani(k, "TahsilMasrafi").toDouble(), 10);
    EXPECT_EQ(fat::faturaAlani(k, "ToplamMasraf").toDouble(), 60);
    EXPECT_EQ(fat::faturaAlani(k, "PulBedeli").toDouble(), 0);
    EXPECT_EQ(fat::faturaAlani(k, "ToplamTutar").toDouble(), 1060);
    EXPECT_EQ(fat::faturaAlani(k, "Yaziyla").toString(), "Yalnız BİNALTMIŞ Yeni Lira  ");
    // A free invoice carries no contract. These nulls set it apart from a contract's invoice,
    // which a save from this window refuses to overwrite.
    EXPECT_TRUE(fat::faturaAlani(k, "SozlesmeID").isNull());
    EXPECT_TRUE(fat::faturaAlani(k, "SozlesmeSeri").isNull());

    gir(w->txtTutar, "2000");
    click(w->txtAciklama);
    click(w->cmdSave);
    EXPECT_EQ(fat::faturaSayisi(), 1);
    EXPECT_EQ(fat::faturaAlani(k, "Tutar").toDouble(), 2000);

    w->txtFaturaNo->setText("6");
    click(w->cmdSave);
    EXPECT_EQ(fat::faturaSayisi(), 2);

    // a failed save keeps the print button as it was
    w->txtTarih->clear();
    click(w->cmdSave);
    EXPECT_TRUE(seam.last().text.startsWith("Kayıt Eklenemedi! Lütfen Bilgileri Kontol Edin!\n"));
    EXPECT_TRUE(w->cmdYazdir->isEnabled());
}

// The setting that disables saving, deleting and printing in the contract invoice window has no
// effect in this one. The test pins that difference down, so sharing the enabling code between the
// two windows would break it.
TEST_F(FaturaEk, ViewOnlyDoesNotApplyHere)
{
    fat::ayarYaz("SadeceGoster", "1", "Koruma");
    ac();
    doldur();
    click(w->cmdSave);
    EXPECT_EQ(fat::faturaSayisi(), 1);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_TRUE(w->cmdYazdir->isEnabled());
}

TEST_F(FaturaEk, StampOffStoresZero)
{
    fat::ayarYaz("PulBedeli", "0");
    ac();
    doldur();
    click(w->cmdSave);
    EXPECT_EQ(fat::faturaAlani("FaturaNo = 5", "PulBedeli").toDouble(), 0);
    EXPECT_EQ(fat::faturaAlani("FaturaNo = 5", "ToplamTutar").toDouble(), 1060);
}

// The parts are stored as shown, the grand total as rounded half to even: 2,50 + 0,13 is 2,62.
TEST_F(FaturaEk, StoredGrandTotalMayDifferFromItsPartsByAKurus)
{
    ac();
    w->txtFaturaNo->setText("5");
    w->txtTarih->setText("05.03.2026");
    // Five percent of 2,50 is 0,125, shown and stored as 0,13. The grand total is rounded from the
    // exact 2,625 and the half goes to the even digit, giving 2,62, although the rounded parts add
    // up to 2,63. The amount in words follows the 2,62.
    gir(w->txtTutar, "2,50");
    click(w->txtBMOran);
    gir(w->txtMasraf, "0");
    click(w->txtAciklama);
    EXPECT_EQ(w->txtBMVergisi->text(), "0,13");
    EXPECT_EQ(w->txtGenelToplam->text(), "2,62");
    click(w->cmdSave);
    const QString k = "FaturaNo = 5";
    EXPECT_DOUBLE_EQ(fat::faturaAlani(k, "BMVergisi").toDouble(), 0.13);
    EXPECT_DOUBLE_EQ(fat::faturaAlani(k, "ToplamMasraf").toDouble(), 0.13);
    EXPECT_DOUBLE_EQ(fat::faturaAlani(k, "ToplamTutar").toDouble(), 2.62);
    EXPECT_EQ(fat::faturaAlani(k, "Yaziyla").toString(), "Yalnız İKİ Yeni Lira ALTMIŞİKİ Yeni Kuruş ");
}

// hazirla spoils an otherwise valid invoice in the open window; mesaj and baslik are what the seam
// should then have caught.
struct RetDurumu {
    const char* ad;
    std::function<void(frmFaturaEk*)> hazirla;
    QString mesaj, baslik;
};

class FaturaEkRet : public FaturaEk, public ::testing::WithParamInterface<RetDurumu> {};

// A/5 belongs to contract 7 and A/8 to customer 2, while doldur("9") picks a free number. After
// each refusal both rows must still be there with their owners, so a save cannot take over a
// number that is not this customer's free invoice. Printing stays disabled, as this window has not
// saved anything.
TEST_P(FaturaEkRet, RefusedSaveStoresNothing)
{
    fat::faturaEkle({"A", 5, "2026-03-01", 1, 7});              // a contract invoice
    fat::faturaEkle({"A", 8, "2026-03-01", 2, {}, 300});        // another customer's free invoice
    ac();
    doldur("9");
    GetParam().hazirla(w.get());
    click(w->cmdSave);
    ASSERT_FALSE(seam.shown().empty());
    EXPECT_EQ(seam.last().text.toStdString(), GetParam().mesaj.toStdString());
    EXPECT_EQ(seam.last().title, GetParam().baslik);
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(fat::faturaSayisi(), 2);
    EXPECT_EQ(fat::faturaAlani("FaturaNo = 5", "SozlesmeID").toLongLong(), 7);
    EXPECT_EQ(fat::faturaAlani("FaturaNo = 8", "MusteriNo").toLongLong(), 2);
    EXPECT_FALSE(w->cmdYazdir->isEnabled());
}

const QString kRet = QStringLiteral("Kayıt Eklenemedi! Lütfen Bilgileri Kontol Edin!\n");
const QString kCift = QStringLiteral("Çift Fatura Numarası");
// This is 10 to the power of -310: below the smallest normal double, about 2.2e-308, yet not zero.
// A test for zero or for a negative rate would let it through.
const QString kCokKucukOran = "0," + QString(309, u'0') + "1";

// The table separates cases that look alike. An empty amount and an unreadable one have different
// messages, and a number taken by a contract is reported differently from one taken by another
// customer. Lower-case a collides with A in both of those. Most values are set without leaving a
// box, so it is the save's own checks that answer.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, FaturaEkRet,
    ::testing::Values(
        RetDurumu{"NumaraYok", [](frmFaturaEk* w) { w->txtFaturaNo->clear(); }, "Fatura Numarası Girmelisiniz!",
                  "Hata"},
        RetDurumu{"TarihYok", [](frmFaturaEk* w) { w->txtTarih->clear(); },
                  kRet + "Fatura tarihi geçerli bir tarih değil", "Hata"},
        RetDurumu{"SozlesmeFaturasininNumarasi", [](frmFaturaEk* w) { w->txtFaturaNo->setText("5"); },
                  kRet + "Bu seri ve numarada bir sözleşmenin faturası var.", kCift},
        RetDurumu{"KucukHarfleSozlesmeFaturasi",
                  [](frmFaturaEk* w) {
                      w->txtFaturaSeri->setText("a");
                      w->txtFaturaNo->setText("5");
                  },
                  kRet + "Bu seri ve numarada bir sözleşmenin faturası var.", kCift},
        RetDurumu{"BaskaMusterininFaturasi", [](frmFaturaEk* w) { w->txtFaturaNo->setText("8"); },
                  kRet + "Bu seri ve numarada başka bir müşterinin faturası var.", kCift},
        RetDurumu{"KucukHarfleBaskaMusteri",
                  [](frmFaturaEk* w) {
                      w->txtFaturaSeri->setText("a");
                      w->txtFaturaNo->setText("8");
                  },
                  kRet + "Bu seri ve numarada başka bir müşterinin faturası var.", kCift},
        RetDurumu{"TamSayiDegil", [](frmFaturaEk* w) { w->txtFaturaNo->setText("9,5"); },
                  kRet + "Fatura numarası tam sayı değil: 9,5", "Hata"},
        RetDurumu{"TutarSayiDegil", [](frmFaturaEk* w) { w->txtTutar->setText("12a"); },
                  kRet + "Tutar geçerli bir tutar değil: 12a", "Hata"},
        RetDurumu{"TutarBos", [](frmFaturaEk* w) { w->txtTutar->clear(); }, kRet + "Tutar girilmemiş.", "Hata"},
        // passing through the box fills in nothing
        RetDurumu{"TutarGirilmedenGecildi",
                  [](frmFaturaEk* w) {
                      w->txtTutar->clear();
                      w->txtTutar->setFocus(Qt::MouseFocusReason);
                      click(w->txtAciklama);
                  },
                  kRet + "Tutar girilmemiş.", "Hata"},
        RetDurumu{"TutarSiniriAsar", [](frmFaturaEk* w) { w->txtTutar->setText("1.000.000.000.000,00"); },
                  kRet + "Tutar geçerli bir tutar değil: 1.000.000.000.000,00", "Hata"},
        // put in without leaving the box (a paste, then the mouse on "Kaydet")
        RetDurumu{"OranYaziciyaSigmaz", [](frmFaturaEk* w) { w->txtBMOran->setText(kCokKucukOran); },
                  kRet + "B.M. Vergi Oranı geçerli bir oran değil: " + kCokKucukOran, "Hata"}),
    [](const auto& i) { return std::string(i.param.ad); });

// Each box refuses, when left, what it cannot hold, and keeps the focus.
struct KutuDurumu {
    const char* ad;
    // A pointer to member, because the table is built before any window exists; the test applies
    // it to the window it opens.
    QLineEdit* frmFaturaEk::*kutu;
    QString metin;
    bool kabul;
};

class FaturaEkKutu : public FaturaEk, public ::testing::WithParamInterface<KutuDurumu> {};

TEST_P(FaturaEkKutu, CheckOnLeaving)
{
    ac();
    // The raw pointer is needed here, since unique_ptr offers no ->* operator.
    QLineEdit* kutu = w.get()->*GetParam().kutu;
    kutu->setFocus(Qt::MouseFocusReason);
    kutu->setText(GetParam().metin);
    click(w->txtAciklama);
    if (GetParam().kabul) {
        EXPECT_TRUE(seam.shown().empty());
        EXPECT_EQ(QApplication::focusWidget(), w->txtAciklama);
    } else {
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, "Bir Miktar Girmelisiniz");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(QApplication::focusWidget(), kutu);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, FaturaEkKutu,
    ::testing::Values(KutuDurumu{"TutarEnBuyuk", &frmFaturaEk::txtTutar, "999.999.999.999,99", true},
                      KutuDurumu{"TutarBuyuk", &frmFaturaEk::txtTutar, "1.000.000.000.000", false},
                      KutuDurumu{"TutarEksiBuyuk", &frmFaturaEk::txtTutar, "-1.000.000.000.000", false},
                      KutuDurumu{"MasrafBuyuk", &frmFaturaEk::txtMasraf, "1.000.000.000.000", false},
                      KutuDurumu{"PulBuyuk", &frmFaturaEk::txtPul, "1.000.000.000.000", false},
                      KutuDurumu{"OranNoktali", &frmFaturaEk::txtBMOran, "1.5", true},
                      KutuDurumu{"OranBinlik", &frmFaturaEk::txtBMOran, "1.500", false},
                      KutuDurumu{"OranCokKucuk", &frmFaturaEk::txtBMOran, kCokKucukOran, false},
                      KutuDurumu{"OranYuzuAsar", &frmFaturaEk::txtBMOran, "150", false}),
    [](const auto& i) { return std::string(i.param.ad); });

// A rate typed with a point is a rate and a half, not fifteen.
TEST_F(FaturaEk, ARateWithAPointIsTheDecimalMark)
{
    ac();
    doldur();
    // The rate is changed after doldur() has set the expense to 10, so the expected total is 1.000
    // + 15 + 10 = 1.025,00.
    gir(w->txtBMOran, "1.5");
    click(w->txtAciklama);
    EXPECT_EQ(w->txtBMVergisi->text(), "15,00");
    EXPECT_EQ(w->txtGenelToplam->text(), "1.025,00");
    click(w->cmdSave);
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_DOUBLE_EQ(fat::faturaAlani("FaturaNo = 5", "BMVergisiYuzde").toDouble(), 1.5);
}

// What once ended the program at "Yazdır": a rate far below what the printout can write.
TEST_F(FaturaEk, ARateThePrintoutCannotWriteEndsNothing)
{
    fat::ayarYaz("Printer", "ek.txt");
    const QString yol = QDir(env.dir()).filePath("ek.txt");
    ac();
    doldur();
    w->txtBMOran->setText(kCokKucukOran);
    w->cmdYazdir->setEnabled(true);   // as after an earlier save of this opening
    seam.answer(ui::Answer::Ok);
    click(w->cmdYazdir);
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_TRUE(seam.shown()[0].text.startsWith(kRet + "B.M. Vergi Oranı"));
    EXPECT_EQ(seam.last().text, "Lütfen Fatura Bilgisini Kaydettikten Sonra Yazıcıya Gönderin");
    EXPECT_EQ(fat::faturaSayisi(), 0);
    EXPECT_FALSE(QFile::exists(yol));
    EXPECT_TRUE(w->isVisible());
}

// With no invoices at all the button reports that and puts the focus in the number box. Otherwise
// it works unlike its counterpart in the contract invoice window: it takes the highest number
// whatever the date. A/30 is older than A/7 and still leads to 31, where the other window would
// offer 8.
TEST_F(FaturaEk, NumberButton)
{
    ac();
    click(w->cmdFatNo);
    EXPECT_EQ(seam.last().text, "Hiç Fatura Kesmemissiniz");
    EXPECT_EQ(seam.last().title, "Doruval");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtFaturaNo);

    fat::faturaEkle({"A", 7, "2026-03-10"});
    fat::faturaEkle({"A", 30, "2026-02-01"});
    w->txtFaturaSeri->setText("Z");
    click(w->cmdFatNo);
    EXPECT_EQ(w->txtFaturaSeri->text(), "A");
    EXPECT_EQ(w->txtFaturaNo->text(), "31");
}

TEST_F(FaturaEk, TabOrder)
{
    ac();
    doldur();
    // The save enables the print button, which Tab would otherwise pass over. Note that the number
    // button comes near the end here, while in the contract invoice window it directly follows the
    // number box.
    click(w->cmdSave);
    ASSERT_TRUE(w->cmdYazdir->isEnabled());
    w->txtFaturaNo->setFocus();
    const std::vector<QString> sira = {"txtTarih", "txtAciklama", "txtTutar",  "txtBMOran", "txtMasraf", "txtPul",
                                       "cmdExit",  "cmdSave",     "cmdYazdir", "cmdFatNo",  "txtFaturaNo"};
    EXPECT_EQ(fat::sekmeSirasi(int(sira.size())), sira);
    EXPECT_TRUE(seam.shown().empty());
}

// A larger or smaller window moves no control.
TEST_F(FaturaEk, ControlsKeepTheirPlacesWhenResized)
{
    ac();
    const QList<QWidget*> kutular = {w->txtFaturaNo, w->txtAciklama, w->txtTutar, w->txtGenelToplam, w->lblYazi,
                                     w->cmdYazdir,   w->cmdSave,     w->cmdExit};
    // laid out at the opening size: "Çıkış" stands at its right edge
    EXPECT_GT(w->cmdExit->geometry().right(), w->width() - 30);
    EXPECT_LE(w->cmdExit->geometry().right(), w->width());
    std::vector<QRect> once;
    for (QWidget* k : kutular)
        once.push_back(k->geometry());
    // Both sizes are worked out from the opening size before the loop starts, so the second is 20
    // pixels smaller than the original and not than the enlarged window. Every position is
    // compared with the one taken at the opening.
    for (const QSize boy : {w->size() + QSize(200, 150), w->size() - QSize(20, 20)}) {
        w->resize(boy);
        QApplication::processEvents();
        for (int i = 0; i < kutular.size(); ++i)
            EXPECT_EQ(kutular[i]->geometry(), once[i]) << kutular[i]->objectName().toStdString();
    }
}

// Enter on a focused button presses it, as on the system the operators come from.
TEST_F(FaturaEk, EnterPressesTheFocusedButton)
{
    // The invoice has to be complete, since otherwise the save would be refused and Enter on the
    // button could not be told from Enter doing nothing.
    ac();
    doldur();
    w->cmdSave->setFocus();
    test::enter(w->cmdSave);
    EXPECT_EQ(fat::faturaSayisi(), 1);
    w->cmdExit->setFocus();
    test::enter(w->cmdExit);
    EXPECT_FALSE(w->isVisible());
}

// The two layouts are told apart by the line at index 28, which has 31 blanks in the usual one and
// 30 in the fixed one. The setting is read at printing, so it can change while the window stays
// open. Again 66 lines after the second print means the file was written anew and not appended to.
TEST_F(FaturaEk, PrintsTheSavedInvoiceInTheChosenLayout)
{
    fat::ayarYaz("Printer", "ek.txt");
    const QString yol = QDir(env.dir()).filePath("ek.txt");
    ac();
    doldur();
    seam.answer(ui::Answer::Ok);
    click(w->cmdYazdir);   // disabled: nothing happens
    EXPECT_TRUE(seam.shown().empty());
    click(w->cmdSave);
    seam.answer(ui::Answer::Ok);
    click(w->cmdYazdir);
    EXPECT_EQ(seam.last().text, "Lütfen Printer Seçiciyi FATURA için Ayarlayın");
    QList<QByteArray> s = fat::satirlar(fat::dosya(yol));
    ASSERT_EQ(s.size(), 66);
    EXPECT_EQ(s[28], QByteArray(31, ' '));
    EXPECT_TRUE(s[27].endsWith("1.000,00"));

    fat::ayarYaz("SabitDuzen", "1", "Sozlesme");
    seam.answer(ui::Answer::Ok);
    click(w->cmdYazdir);
    s = fat::satirlar(fat::dosya(yol));
    ASSERT_EQ(s.size(), 66);
    EXPECT_EQ(s[28], QByteArray(30, ' '));

    // a save refused after an earlier one prints nothing of the older invoice
    QFile::remove(yol);
    w->txtTarih->clear();
    click(w->cmdYazdir);
    EXPECT_EQ(seam.texts().back(), "Lütfen Fatura Bilgisini Kaydettikten Sonra Yazıcıya Gönderin");
    EXPECT_FALSE(QFile::exists(yol));
}

// ---- opened from the customer register ----

class KayittanAcilan : public FaturaEk {};

// The number box of the register is editable, so it can hold 2 while the record on screen is still
// customer 1. The invoice has to go to the customer shown, otherwise it would be made out to
// someone the operator has not looked up.
TEST_F(KayittanAcilan, TakesTheShownCustomerNotTheTypedNumber)
{
    FaturaPencereleriniKaydet();
    frmMusteri m;
    activate(&m);
    ASSERT_EQ(m.txtMusteriNo->text(), "1");
    EXPECT_TRUE(m.mnuFaturaEk->isEnabled());
    m.cmbNo->setEditText("2");
    QString gosterilen, numara;
    // The values are copied out while the dialog is open and compared after the menu action
    // returns. The count of modals guards against the handler never having run.
    seam.onModal([&](QDialog* d) {
        auto* f = qobject_cast<frmFaturaEk*>(d);
        ASSERT_NE(f, nullptr);
        gosterilen = f->lblMusteri->text();
        numara = f->txtMusteriNo->text();
    });
    m.mnuFaturaEk->trigger();
    EXPECT_EQ(seam.modalsShown(), 1);
    EXPECT_EQ(numara, "1");
    EXPECT_EQ(gosterilen, "ŞAHİN ÖMER ALİ");
    SerbestFaturaPenceresiKaydet({});
    FaturaPenceresiKaydet({});
}

// Customer 2 has a free invoice and no contract invoice, so the refusal shows that free invoices
// alone are enough to block the deletion. The customer's row is counted afterwards, because the
// message by itself does not prove that nothing was deleted.
TEST_F(KayittanAcilan, ACustomerWithInvoicesIsNotDeleted)
{
    fat::faturaEkle({"A", 4, "2026-03-01", 2});   // a free invoice of customer 2
    EXPECT_EQ(FaturaSayisi(db::Baglanti(), 2), 1);
    frmMusteri m;
    activate(&m);
    m.cmbNo->setFocus();
    m.cmbNo->setEditText("2");
    // Enter loads the typed customer. The assertion after it makes sure the delete button is aimed
    // at customer 2 and not at the one the window opened with.
    test::enter(m.cmbNo->lineEdit());
    ASSERT_EQ(m.txtMusteriNo->text(), "2");
    click(m.cmdSil);
    EXPECT_EQ(seam.last().text, "Müşterinin Fatura Kaydı Var, Silinemez");
    EXPECT_EQ(seam.last().title, "Uyarı");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(db::Baglanti().query("SELECT COUNT(*) FROM Musteri WHERE MusteriNo = 2")->value(0).toLongLong(), 1);
}

} // namespace
