// The contract invoice window over a contract window, driven through its controls and the seam.
#include "contracts/frmSozles.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "customers/frmMusteri.h"
#include "invoices/Pencereler.h"
#include "invoices/frmFatura.h"
#include "platform/Database.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include "fatura_ortak.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using test::activate;
using test::click;

// Drives the contract invoice window through opening, saving, deleting, printing and tabbing, and
// checks the box texts, the stored rows and the messages caught by the seam. SetUp lays down one
// customer, contract 7 and a fixed date; ac() then builds a contract window, unless the test has
// already made and altered one, and opens the invoice window on a pointer to it. Whatever the
// opening is meant to read has to be in the database or in the contract window's boxes before ac()
// runs. Two parameterized suites run tables of stored invoices and of refused saves. The last
// tests start at the contract window and reach the invoice through its button.
class Fatura : public ::testing::Test {
public:
    test::Env env;
    test::ScriptedSeam seam;
    std::unique_ptr<test::Frame> cerceve;
    std::unique_ptr<frmSozles> s;
    std::unique_ptr<frmFatura> w;

    // The settings are read before anything else, and the mode flag and the date are set by hand
    // because both are global and could carry over from another test. The frame comes last, once
    // the rows exist.
    void SetUp() override
    {
        fat::ayarlariOku(env);
        MusteriModu = false;
        setBugun(QDate(2026, 3, 20));
        fat::musteriEkle({1});
        fat::sozlesmeEkle(7);
        cerceve = std::make_unique<test::Frame>(QSize(1000, 750));
    }
    // The invoice window holds a raw pointer to the contract window, so w has to go before s. The
    // null date takes back the global date set in SetUp, so that it does not reach later tests.
    void TearDown() override
    {
        w.reset();
        s.reset();
        setBugun(QDate());
    }
    // A contract window showing contract 7, its boxes filled as it fills them.
    void sozlesme()
    {
        s = std::make_unique<frmSozles>();
        s->AktifSozlesmeID = 7;
        s->txtTutar->setText("10.000,00");
        s->txtFaizTutar->setText("1.000,00");
        s->txtSozlesmeNo->setText("123");
        s->txtOldSeriNo->setText("S1");
        s->txtMusteriNo->setText("1");
        s->txtTarih->setText("05.03.2026");
    }
    // A contract window made earlier by the test is kept. That lets a test call sozlesme(), change
    // a box such as the customer number, and then have the invoice window open on the changed
    // text.
    void ac()
    {
        if (!s)
            sozlesme();
        w = std::make_unique<frmFatura>(s.get());
        activate(w.get());
    }
    // Stores B/12 for contract 7 with amounts that contradict the contract window: 999 against
    // 1.000,00, a tax of 1 and a grand total of 1. A test that sees 1.075,00 therefore knows the
    // totals were computed again and not read back. seri lands inside quotes, while oran goes into
    // the SQL bare, so "NULL" becomes a real null.
    void kayitliFatura(const char* seri = "B", const char* oran = "4.5")
    {
        db::Baglanti().exec(QString::fromLatin1(
                                "INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, SozlesmeNo, "
                                "SozlesmeID, Tutar, BMVergisiYuzde, BMVergisi, TahsilMasrafi, ToplamMasraf, PulBedeli, "
                                "ToplamTutar, Yaziyla) VALUES ('%1', 12, '2026-01-01', 1, 'S1', 123, 7, 999, %2, 1, 10, 1, "
                                "20, 1, 'Yalnız X ')")
                                .arg(QLatin1String(seri), QLatin1String(oran)));
    }
    // Selecting everything first makes the typed text replace the old content. The keys go in one
    // after another with the focus in the box, so the recalculation on typing and the check on
    // leaving both take part, which a plain setText from outside does not bring about.
    void gir(QLineEdit* kutu, const QString& metin)
    {
        kutu->setFocus(Qt::MouseFocusReason);
        kutu->selectAll();
        test::type(kutu, metin);
    }
};

// With no stored row the rate falls back to 5, the series to A, and the stamp duty is worked out
// from the contract. On the amount of 1.000,00 the tax is 50,00; with no expense and 75,00 of
// stamp duty the charges are 125,00 and the grand total 1.125,00. Printing stays disabled because
// nothing has been saved yet.
TEST_F(Fatura, LoadWithoutAnInvoice)
{
    ac();
    EXPECT_EQ(w->windowTitle(), "Fatura");
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->width(), ui::twipsToPixels(8175));
    EXPECT_EQ(w->height(), ui::twipsToPixels(7200));
    EXPECT_FALSE(w->FaturaKayitli);
    EXPECT_FALSE(w->cmdYazdir->isEnabled());
    EXPECT_EQ(w->SozlesmeID, 7);
    EXPECT_EQ(w->txtFaturaSeri->text(), "A");
    EXPECT_TRUE(w->txtFaturaNo->text().isEmpty());
    EXPECT_EQ(w->txtBMOran->text(), "5");
    EXPECT_EQ(w->txtMasraf->text(), "0.00");
    EXPECT_EQ(w->txtPul->text(), "75,00");   // 0.0075 of the contract total
    EXPECT_EQ(w->txtSozlesmeTutar->text(), "10.000,00");
    EXPECT_EQ(w->txtTutar->text(), "1.000,00");
    EXPECT_EQ(w->txtTarih->text(), "05.03.2026");
    EXPECT_EQ(w->txtSozlesmeNo->text(), "123");
    EXPECT_EQ(w->txtBMVergisi->text(), "50,00");
    EXPECT_EQ(w->txtToplamOdeme->text(), "125,00");
    EXPECT_EQ(w->txtGenelToplam->text(), "1.125,00");
    EXPECT_EQ(w->lblYazi->text(), "BİNYÜZYİRMİBEŞ Yeni Lira ");
    EXPECT_EQ(w->lblMusteri->text(), "ŞAHİN ÖMER ALİ");
    EXPECT_EQ(w->lblAdres->text(), "GÜL SOK. 5  KADIKÖY/İSTANBUL");
    EXPECT_EQ(QApplication::focusWidget(), w->txtFaturaNo);
    EXPECT_TRUE(seam.shown().empty());
    // the expense box shows money text once the operator has been in it
    click(w->txtMasraf);
    click(w->txtBMOran);
    EXPECT_EQ(w->txtMasraf->text(), "0,00");
    // read-only boxes
    for (QLineEdit* k : {w->txtTarih, w->txtTutar, w->txtSozlesmeTutar, w->txtBMVergisi, w->txtGenelToplam})
        EXPECT_TRUE(k->isReadOnly()) << k->objectName().toStdString();
}

// One stored state and the texts the window should show for it. hazirla receives the fixture and
// not the window, because it runs before the window exists.
struct YuklemeDurumu {
    const char* ad;
    std::function<void(Fatura*)> hazirla;
    QString oran, no, masraf, pul, seri, genel;
    // Kept apart from the expected total because visibility and calculation are independent: the
    // hidden stamp duty of 20,00 is still part of 1.075,00.
    bool pulGorunur;
};

class FaturaYukleme : public Fatura, public ::testing::WithParamInterface<YuklemeDurumu> {};

// The grand total shows which values were taken from where: 1.000,00 comes from the contract
// window, while the rate, expense and stamp duty come from the row. At 4,5 that gives 1.000 + 45 +
// 10 + 20 = 1.075,00. With a null rate the tax drops out and 1.030,00 is left, and the blank
// series is replaced by A.
TEST_P(FaturaYukleme, StoredInvoiceGivesItsOwnFields)
{
    GetParam().hazirla(this);
    ac();
    const YuklemeDurumu& d = GetParam();
    EXPECT_TRUE(w->FaturaKayitli);
    EXPECT_TRUE(w->cmdYazdir->isEnabled());
    EXPECT_EQ(w->txtBMOran->text(), d.oran);
    EXPECT_EQ(w->txtFaturaNo->text(), d.no);
    EXPECT_EQ(w->txtMasraf->text(), d.masraf);
    EXPECT_EQ(w->txtPul->text(), d.pul);
    EXPECT_EQ(w->txtFaturaSeri->text(), d.seri);
    EXPECT_EQ(w->txtGenelToplam->text(), d.genel);
    EXPECT_EQ(w->txtPul->isVisible(), d.pulGorunur);
    // date and amount always come from the contract window
    EXPECT_EQ(w->txtTarih->text(), "05.03.2026");
    EXPECT_EQ(w->txtTutar->text(), "1.000,00");
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, FaturaYukleme,
    ::testing::Values(
        YuklemeDurumu{"Kayitli", [](Fatura* f) { f->kayitliFatura(); }, "4,5", "12", "10,00", "20,00", "B",
                      "1.075,00", true},
        // a hidden stamp duty still counts
        YuklemeDurumu{"PulKapali",
                      [](Fatura* f) {
                          f->kayitliFatura();
                          fat::ayarYaz("PulBedeli", "0");
                      },
                      "4,5", "12", "10,00", "20,00", "B", "1.075,00", false},
        YuklemeDurumu{"BosAlanlar", [](Fatura* f) { f->kayitliFatura(" ", "NULL"); }, "", "12", "10,00",
                      "20,00", "A", "1.030,00", true}),
    [](const auto& i) { return std::string(i.param.ad); });

// Customer 99 is not in the table, so the three labels stay at their initial text. The number has
// to be changed between sozlesme() and ac(), since the labels are filled while the invoice window
// opens.
TEST_F(Fatura, MissingCustomerKeepsTheLabels)
{
    sozlesme();
    s->txtMusteriNo->setText("99");
    ac();
    EXPECT_EQ(w->lblMusteri->text(), "Müşteri No");
    EXPECT_EQ(w->lblAdres->text(), "Müşteri No");
    EXPECT_EQ(w->lblVergi->text(), "Müşteri No");
}

// Contract 7 keeps a single invoice: B/12 gives way to A/40 and the row count stays at 1. The
// stored figures are the recomputed ones, with a tax of 45 at 4,5 percent, charges of 45 + 10 + 20
// = 75 and a total of 1075, not the contradictory ones of kayitliFatura().
TEST_F(Fatura, SaveReplacesTheContractsInvoice)
{
    kayitliFatura();
    ac();
    w->txtFaturaNo->setText("40");
    // The focus must be in the series box before it is emptied. The click on the save button then
    // takes the focus away, and it is that leaving which puts A back in time for the save.
    w->txtFaturaSeri->setFocus(Qt::MouseFocusReason);
    w->txtFaturaSeri->clear();
    click(w->cmdSave);   // the blank series is refilled before the save
    EXPECT_TRUE(seam.shown().empty());
    ASSERT_EQ(fat::faturaSayisi(), 1);
    const QString k = "SozlesmeID = 7";
    EXPECT_EQ(fat::faturaAlani(k, "FaturaSeri").toString(), "A");
    EXPECT_EQ(fat::faturaAlani(k, "FaturaNo").toLongLong(), 40);
    EXPECT_EQ(fat::faturaAlani(k, "Tarih").toString(), "2026-03-05");
    EXPECT_EQ(fat::faturaAlani(k, "MusteriNo").toLongLong(), 1);
    EXPECT_EQ(fat::faturaAlani(k, "SozlesmeSeri").toString(), "S1");
    EXPECT_EQ(fat::faturaAlani(k, "SozlesmeNo").toLongLong(), 123);
    EXPECT_EQ(fat::faturaAlani(k, "Tutar").toDouble(), 1000);
    EXPECT_EQ(fat::faturaAlani(k, "BMVergisiYuzde").toDouble(), 4.5);
    EXPECT_EQ(fat::faturaAlani(k, "BMVergisi").toDouble(), 45);
    EXPECT_EQ(fat::faturaAlani(k, "TahsilMasrafi").toDouble(), 10);
    EXPECT_EQ(fat::faturaAlani(k, "PulBedeli").toDouble(), 20);
    EXPECT_EQ(fat::faturaAlani(k, "ToplamMasraf").toDouble(), 75);
    EXPECT_EQ(fat::faturaAlani(k, "ToplamTutar").toDouble(), 1075);
    EXPECT_EQ(fat::faturaAlani(k, "Yaziyla").toString(), "Yalnız BİNYETMİŞBEŞ Yeni Lira  ");
    EXPECT_TRUE(fat::faturaAlani(k, "Aciklama").isNull());
}

// One way to make a save fail, with the message and title it should produce. Here hazirla runs on
// the open window, after its load. The faturaek tests have a struct of the same name with other
// members; the unnamed namespace keeps the two apart.
struct RetDurumu {
    const char* ad;
    std::function<void(frmFatura*)> hazirla;
    QString mesaj, baslik;
};

class FaturaRet : public Fatura, public ::testing::WithParamInterface<RetDurumu> {};

// Two rows exist beforehand: B/12 of contract 7 and A/9 as the number to collide with. Afterwards
// the count is still 2 and contract 7 still has number 12, so a refused save must not leave the
// old invoice removed.
TEST_P(FaturaRet, RefusedSaveKeepsThePreviousInvoice)
{
    kayitliFatura();
    fat::faturaEkle({"A", 9, "2026-03-01"});
    ac();
    // Number 10 is whole and unused, so a save would go through as it stands. The refusal then
    // comes from what the case itself changes.
    w->txtFaturaNo->setText("10");
    GetParam().hazirla(w.get());
    click(w->cmdSave);
    ASSERT_EQ(seam.shown().size(), 1u);
    // Compared as std::string so that a failing test prints the Turkish text readably.
    EXPECT_EQ(seam.last().text.toStdString(), GetParam().mesaj.toStdString());
    EXPECT_EQ(seam.last().title, GetParam().baslik);
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "FaturaNo").toLongLong(), 12);
    EXPECT_EQ(fat::faturaSayisi(), 2);
    EXPECT_TRUE(w->FaturaKayitli);
}

const QString kRet = QStringLiteral("Kayıt Eklenemedi! Lütfen Bilgileri Kontol Edin!\n");

// The boxes are filled with setText while the focus is elsewhere, so no check on leaving has run
// and the save has to find the error itself. The lower-case case shows that a/9 counts as the same
// invoice as A/9. The expense of 1.000.000.000.000,00 has one digit more before the comma than the
// save takes.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, FaturaRet,
    ::testing::Values(
        RetDurumu{"CiftNumara",
                  [](frmFatura* w) {
                      w->txtFaturaSeri->setText("A");
                      w->txtFaturaNo->setText("9");
                  },
                  kRet + "Bu seri ve numarada başka bir fatura var.", "Çift Fatura Numarası"},
        RetDurumu{"KucukHarfleCiftNumara",
                  [](frmFatura* w) {
                      w->txtFaturaSeri->setText("a");
                      w->txtFaturaNo->setText("9");
                  },
                  kRet + "Bu seri ve numarada başka bir fatura var.", "Çift Fatura Numarası"},
        // another program removed the contract while the window was open
        RetDurumu{"SozlesmeSilinmis",
                  [](frmFatura*) { db::Baglanti().exec("DELETE FROM Sozlesme WHERE SozlesmeID = 7"); },
                  kRet + "Sözleşme bulunamadı", "Hata"},
        RetDurumu{"TamSayiDegil", [](frmFatura* w) { w->txtFaturaNo->setText("9,5"); },
                  kRet + "Fatura numarası tam sayı değil: 9,5", "Hata"},
        RetDurumu{"MasrafSiniriAsar", [](frmFatura* w) { w->txtMasraf->setText("1.000.000.000.000,00"); },
                  kRet + "Tahsil Masrafı geçerli bir tutar değil: 1.000.000.000.000,00", "Hata"}),
    [](const auto& i) { return std::string(i.param.ad); });

// Deleting does not return the window to its first state. The number box is emptied, but
// FaturaKayitli and the print button stay on although no row is left, so the flag cannot be read
// as "a row exists". The emptied number then stops the next save until a new one is entered.
TEST_F(Fatura, DeleteAnswersSilindiAndKeepsTheState)
{
    ac();
    seam.answer(ui::Answer::Yes);
    click(w->cmdSil);   // no invoice: still "Silindi"
    ASSERT_EQ(seam.texts(), (std::vector<QString>{"123 Numaralı Sözleşme için Kesilen Fatura Silinecektir.", "Silindi"}));
    EXPECT_EQ(seam.shown()[0].title, "ONAY");
    EXPECT_EQ(seam.shown()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(seam.shown()[0].icon, ui::Icon::None);
    EXPECT_EQ(seam.last().title, "Fatura Sil");

    w->txtFaturaNo->setText("3");
    click(w->cmdSave);
    ASSERT_EQ(fat::faturaSayisi(), 1);
    seam.clear();
    // Answering No has to leave the row in place; the same click answered with Yes removes it. The
    // answer is queued before the click because the question is asked inside it.
    seam.answer(ui::Answer::No);
    click(w->cmdSil);
    EXPECT_EQ(fat::faturaSayisi(), 1);
    seam.answer(ui::Answer::Yes);
    click(w->cmdSil);
    EXPECT_EQ(fat::faturaSayisi(), 0);
    EXPECT_TRUE(w->txtFaturaNo->text().isEmpty());
    EXPECT_TRUE(w->FaturaKayitli);
    EXPECT_TRUE(w->cmdYazdir->isEnabled());

    seam.clear();
    click(w->cmdSave);
    EXPECT_EQ(seam.last().text, "Fatura Numarası Girmelisiniz!");
    EXPECT_EQ(seam.last().title, "Hata");
    EXPECT_EQ(QApplication::focusWidget(), w->txtFaturaNo);
    w->txtFaturaNo->setText("4");
    click(w->cmdSave);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "FaturaNo").toLongLong(), 4);
}

// An invoice is stored so that the print button would otherwise be enabled; its being disabled can
// then be put down to the setting. The number button writes nothing and goes on working: the
// newest date holds A/7, so it offers 8 and passes over the older B/12.
TEST_F(Fatura, ViewOnlyDisablesTheWritesButNotTheNumberButton)
{
    fat::ayarYaz("SadeceGoster", "1", "Koruma");
    kayitliFatura();
    fat::faturaEkle({"A", 7, "2026-03-10"});
    ac();
    for (QPushButton* b : {w->cmdSave, w->cmdSil, w->cmdYazdir})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    click(w->cmdFatNo);
    EXPECT_EQ(w->txtFaturaSeri->text(), "A");
    EXPECT_EQ(w->txtFaturaNo->text(), "8");
}

// The date is looked for first and the number second. On 10 March the highest number is 12, so 13
// is offered, although A/30 exists on an older date.
TEST_F(Fatura, NumberButtonCountsOnlyTheLatestDate)
{
    fat::faturaEkle({"A", 7, "2026-03-10"});
    fat::faturaEkle({"A", 12, "2026-03-10"});
    fat::faturaEkle({"A", 30, "2026-02-01"});
    ac();
    w->txtFaturaSeri->setText("Q");
    click(w->cmdFatNo);
    EXPECT_EQ(w->txtFaturaSeri->text(), "A");
    EXPECT_EQ(w->txtFaturaNo->text(), "13");

    // B/1 now makes 11 March the newest date, and series A has no invoice on that day. The search
    // does not go back to 10 March: the message appears, the box keeps its text and the focus goes
    // there.
    fat::faturaEkle({"B", 1, "2026-03-11"});
    w->txtFaturaNo->setText("x");
    click(w->cmdFatNo);
    EXPECT_EQ(seam.last().text, "Hiç Fatura Kesmemissiniz");
    EXPECT_EQ(w->txtFaturaNo->text(), "x");
    EXPECT_EQ(QApplication::focusWidget(), w->txtFaturaNo);
}

// The contract window is built while the table still has its name, so it is the read of the
// invoice that fails. The table gets its name back at the end.
TEST_F(Fatura, AFailedReadOfTheInvoiceClosesTheWindow)
{
    sozlesme();
    db::Baglanti().exec("ALTER TABLE Fatura RENAME TO FaturaEski");
    ac();
    ASSERT_FALSE(seam.shown().empty());
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    // Lets events still waiting from the opening run before the window is checked for being
    // closed.
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    db::Baglanti().exec("ALTER TABLE FaturaEski RENAME TO Fatura");
}

// There are two stages. While the text is no number the totals are blank at once, without a
// message; the message and the return of the focus come on leaving. The count of 2 after the
// second attempt shows that each refusal speaks once. With 12,5 accepted the total is 1.000 + 50 +
// 12,50 + 75 = 1.137,50.
TEST_F(Fatura, ANonNumberIsRefusedOnLeaving)
{
    ac();
    gir(w->txtMasraf, "on");
    EXPECT_TRUE(w->txtGenelToplam->text().isEmpty());
    click(w->txtBMOran);
    EXPECT_EQ(seam.last().text, "Bir Miktar Girmelisiniz");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtMasraf);
    gir(w->txtMasraf, "1.000.000.000.000");
    click(w->txtBMOran);
    EXPECT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), w->txtMasraf);
    gir(w->txtMasraf, "12,5");
    click(w->txtBMOran);
    EXPECT_EQ(w->txtMasraf->text(), "12,50");
    EXPECT_EQ(w->txtGenelToplam->text(), "1.137,50");
}

// In amounts the point groups thousands, but in the rate box it marks decimals: 1.5 percent of
// 1.000,00 is 15,00. Read as grouping it would be 15 percent and 150,00. The stored rate is
// checked as well, so that screen and row agree.
TEST_F(Fatura, ARateWithAPointIsTheDecimalMark)
{
    ac();
    gir(w->txtBMOran, "1.5");
    EXPECT_EQ(w->txtBMVergisi->text(), "15,00");
    click(w->txtMasraf);
    EXPECT_TRUE(seam.shown().empty());
    w->txtFaturaNo->setText("3");
    click(w->cmdSave);
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_DOUBLE_EQ(fat::faturaAlani("SozlesmeID = 7", "BMVergisiYuzde").toDouble(), 1.5);
}

// The amount comes locked from the contract window: it empties the totals but never holds the focus.
TEST_F(Fatura, ALockedAmountThatIsNoNumberHoldsNothing)
{
    sozlesme();
    s->txtFaizTutar->setText("yok");
    ac();
    EXPECT_TRUE(w->txtGenelToplam->text().isEmpty());
    EXPECT_TRUE(w->lblYazi->text().isEmpty());
    click(w->txtTutar);
    click(w->txtMasraf);
    EXPECT_EQ(QApplication::focusWidget(), w->txtMasraf);
    EXPECT_TRUE(seam.shown().empty());
}

// Tab from the number box walks the Part's order; the series box and the locked boxes stay out.
TEST_F(Fatura, TabOrder)
{
    // The stored invoice is needed for its side effect on the print button, since Tab skips a
    // disabled button.
    kayitliFatura();
    ac();
    ASSERT_EQ(QApplication::focusWidget(), w->txtFaturaNo);
    w->txtMasraf->setText("1,00");
    // The list ends on the box it started from, which proves that the tab chain closes on itself.
    const std::vector<QString> sira = {"cmdFatNo", "txtBMOran", "txtMasraf", "txtPul", "cmdExit",
                                       "cmdSave",  "cmdYazdir", "cmdSil",    "txtFaturaNo"};
    EXPECT_EQ(fat::sekmeSirasi(int(sira.size())), sira);
    EXPECT_TRUE(seam.shown().empty());
}

// Esc does nothing; Enter presses the focused button only.
TEST_F(Fatura, EscDoesNothingAndEnterPressesTheFocusedButton)
{
    ac();
    // A valid number is entered so that a save could succeed. If Enter in the box pressed a
    // default button, as dialogs commonly do, a row would appear and the count of 0 would fail.
    w->txtFaturaNo->setText("5");
    w->txtFaturaNo->setFocus();
    test::enter(w->txtFaturaNo);
    test::key(w->txtFaturaNo, Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(fat::faturaSayisi(), 0);
    EXPECT_TRUE(seam.shown().empty());
    w->cmdSave->setFocus();
    test::enter(w->cmdSave);
    EXPECT_EQ(fat::faturaSayisi(), 1);
    w->cmdExit->setFocus();
    test::enter(w->cmdExit);
    EXPECT_FALSE(w->isVisible());
}

// Printing goes by way of a save, so what reaches the paper is what is stored. With the number
// emptied the save refuses, a second message follows and no file is written, even though B/12 is
// in the table.
TEST_F(Fatura, PrintSavesFirstAndWritesTheStoredInvoice)
{
    fat::ayarYaz("Printer", "fatura.txt");
    const QString yol = QDir(env.dir()).filePath("fatura.txt");
    kayitliFatura();
    ac();
    // the save refuses an empty number: nothing is printed, not even the older invoice
    w->txtFaturaNo->clear();
    click(w->cmdYazdir);
    EXPECT_EQ(seam.texts(), (std::vector<QString>{"Fatura Numarası Girmelisiniz!",
                                                  "Lütfen Fatura Bilgisini Kaydettikten Sonra Yazıcıya Gönderin"}));
    EXPECT_FALSE(QFile::exists(yol));

    seam.clear();
    w->txtFaturaNo->setText("12");
    seam.answer(ui::Answer::Ok);
    click(w->cmdYazdir);
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Lütfen Printer Seçiciyi FATURA için Ayarlayın"});
    QList<QByteArray> s = fat::satirlar(fat::dosya(yol));
    ASSERT_EQ(s.size(), 66);
    // Index 27 is the 28th line of the page. The expected bytes are single-byte characters, not
    // UTF-8, hence the escapes. A hexadecimal digit placed directly after such an escape would be
    // read as part of it, so mind that when changing the text.
    EXPECT_EQ(s[27], QByteArray(8, ' ') + "123  NOLU DORUVAL S\x99ZLE\x9eMES\x98 GERE\xa6\x98" + QByteArray(25, ' ') +
                         "1.000,00");
    EXPECT_TRUE(s[38].endsWith("45,00"));

    // the fixed layout skips the tax-number guard
    db::Baglanti().exec("UPDATE Musteri SET VergiKimlikNo = ''");
    seam.clear();
    click(w->cmdYazdir);
    EXPECT_EQ(seam.last().text, "Vergi Kimlik No Boş. Lütfen Kontrol Ediniz!");
    fat::ayarYaz("SabitDuzen", "1", "Sozlesme");
    // The earlier successful print left this file behind. Without removing it the last check could
    // pass on the old page.
    QFile::remove(yol);
    seam.clear();
    seam.answer(ui::Answer::Ok);
    click(w->cmdYazdir);
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Lütfen Printer Seçiciyi FATURA için Ayarlayın"});
    EXPECT_EQ(fat::satirlar(fat::dosya(yol)).size(), 66);
}

// ---- from the contract window ----

TEST_F(Fatura, AContractWithAnInvoiceIsNotChangedUntilSil)
{
    // Registers the functions that open the invoice windows, which the contract window's button
    // relies on. The registration is global, so both entries are emptied again at the end of the
    // test.
    FaturaPencereleriniKaydet();
    s = std::make_unique<frmSozles>();
    activate(s.get());
    ASSERT_EQ(s->AktifSozlesmeID, 7);
    ASSERT_TRUE(s->cmdFatura->isEnabled());

    QString tutar;
    // The handler has to be set before cmdFatura_Click(), because it runs while that call has the
    // dialog open. A failed ASSERT in it leaves just the handler, not the test.
    seam.onModal([&](QDialog* d) {
        auto* f = qobject_cast<frmFatura*>(d);
        ASSERT_NE(f, nullptr);
        tutar = f->txtTutar->text();
        f->txtFaturaNo->setText("21");
        f->cmdSave_Click();
    });
    s->cmdFatura_Click();
    EXPECT_EQ(tutar, s->txtFaizTutar->text());   // read from the contract window at the load
    ASSERT_EQ(fat::faturaAlani("SozlesmeID = 7", "FaturaNo").toLongLong(), 21);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "Tarih").toString(), "2026-03-05");
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "SozlesmeNo").toLongLong(), 123);

    // The lock quotes the stored number, here 21, and holds for both changing and deleting the
    // contract. It is lifted by deleting the invoice, which the second dialog does.
    const QString engel = "Bu Sözleşme için Kesilmiş 21 Nolu Fatura var, Değişiklik Yapmadan Önce Faturayı Silmelisiniz!";
    seam.clear();
    s->cmdEdit_Click();
    EXPECT_EQ(seam.last().text, engel);
    seam.clear();
    s->cmdSil_Click();
    EXPECT_EQ(seam.last().text, engel);

    seam.clear();
    seam.onModal([&](QDialog* d) {
        seam.answer(ui::Answer::Yes);
        qobject_cast<frmFatura*>(d)->cmdSil_Click();
    });
    s->cmdFatura_Click();
    EXPECT_EQ(fat::faturaSayisi(), 0);
    seam.clear();
    s->cmdEdit_Click();
    // Other messages may appear when editing starts; the loop rules out the lock message alone.
    for (const ui::Shown& m : seam.shown())
        EXPECT_NE(m.text, engel);
    FaturaPenceresiKaydet({});
    SerbestFaturaPenceresiKaydet({});
}

// Another program removed the contract while this one had it open for a change.
TEST_F(Fatura, ASaveOfAContractThatIsGoneIsNotShownAsSaved)
{
    s = std::make_unique<frmSozles>();
    activate(s.get());
    ASSERT_EQ(s->AktifSozlesmeID, 7);
    s->cmdEdit_Click();
    // The row disappears between the start of the change and the save. The save must report this
    // and must not create the contract anew, which the final count of 0 checks.
    db::Baglanti().exec("DELETE FROM Sozlesme WHERE SozlesmeID = 7");
    seam.clear();
    s->cmdSave_Click();
    ASSERT_FALSE(seam.shown().empty());
    EXPECT_EQ(seam.last().text, "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nSözleşme bulunamadı");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(db::Baglanti().query("SELECT COUNT(*) FROM Sozlesme")->value(0).toLongLong(), 0);
}

} // namespace
