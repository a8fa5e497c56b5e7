// The contract header: new, change with the invoice guard, the save's checks and writes,
// delete, and the input rules of the header boxes.
#include "sozles_surucu.h"

#include <QDialog>
#include <functional>
#include <vector>

using namespace sozles;

namespace {

// Every test starts from the same small database: customer 1 named Kaya Ali, one contract with ID
// 1 and number 42, and one document of it. Tests rely on these exact values, so a change here
// shifts expected counts, positions, day counts and interest further down.
class Kayit : public Pencere {
public:
    void SetUp() override
    {
        musteriEkle(1, "Kaya", "Ali");
        // The document falls due on 2005-03-31, 30 days after the contract date. The day count
        // test (30 + 3 = 33) and the interest test (30 + 1 = 31 days) both build on that distance.
        sozlesmeEkle({1, 1, "2005-03-01", 42, "A", 1000, 31.0});
        belgeEkle({1, "2005-03-31"});
    }
    // The table name is spliced into the text because SQL cannot bind an identifier as a
    // parameter. Pass only literal table names.
    long long sayi(const char* tablo) { return deger(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tablo)).toLongLong(); }
};

// ---- the save's checks, in order ----

struct KontrolVakasi {
    // Shown by SCOPED_TRACE, so a failure inside the loop tells which case it belongs to.
    const char* ad;
    // Spoils the open form just before the save. It gets the window as a pointer, because each
    // case runs on a freshly opened one.
    std::function<void(frmSozles*)> boz;
    const char* mesaj;
    const char* baslik;
    // Name of the box that must hold the focus after the refusal, looked up through c().
    const char* odak;
};

// The order of the checks is proven by spoiling two boxes at once: the first five cases run along
// number, date, interest, late and discount rate, and each but the last also breaks the box
// checked next. If two checks were swapped, the other message would appear.
TEST_F(Kayit, SaveChecksInOrderWriteNothing)
{
    // 31.02.2005 has the right shape but is no calendar day, so the date check must look at more
    // than the format. 2147483648 is one more than the largest signed 32-bit value, 2147483647.
    const std::vector<KontrolVakasi> vakalar = {
        {"empty number", [](frmSozles* f) { f->txtSozlesmeNo->setText("  "); f->txtTarih->clear(); },
         "Lütfen Sözleşme Numarası Girin!!", "Uyarı", "txtSozlesmeNo"},
        {"no date", [](frmSozles* f) { f->txtTarih->setText("31.02.2005"); f->txtFaizOran->setText("abc"); },
         "Lütfen Tarih Bilgisini Doldurun", "Hatalı Giriş", "txtTarih"},
        {"interest rate", [](frmSozles* f) { f->txtFaizOran->setText("abc"); f->txtGecikmeOran->clear(); },
         "Lütfen Faiz Oranı Bilgisini Girin", "Hatalı Giriş", "txtFaizOran"},
        {"late rate", [](frmSozles* f) { f->txtGecikmeOran->clear(); f->txtIskontoOran->setText("x"); },
         "Lütfen Gecikme Oranı Bilgisini Girin", "Hatalı Giriş", "txtGecikmeOran"},
        {"discount rate", [](frmSozles* f) { f->txtIskontoOran->setText("5a"); },
         "Lütfen İskonto Oranı Bilgisini Girin", "Hatalı Giriş", "txtIskontoOran"},
        // Texts the number column cannot hold never reach a statement.
        {"number with decimals", [](frmSozles* f) { f->txtSozlesmeNo->setText("12,5"); },
         "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nSözleşme No bir tam sayı olmalı", "Hata", "txtSozlesmeNo"},
        {"number over 32 bits", [](frmSozles* f) { f->txtSozlesmeNo->setText("2147483648"); },
         "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nSözleşme No bir tam sayı olmalı", "Hata", "txtSozlesmeNo"},
        {"number with letters", [](frmSozles* f) { f->txtSozlesmeNo->setText("12a"); },
         "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nSözleşme No bir tam sayı olmalı", "Hata", "txtSozlesmeNo"},
    };
    for (const KontrolVakasi& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // Reopening discards what the previous case left in the boxes. Without it, spoiled values
        // would pile up and an earlier check would answer for a later case.
        ac(false);
        w->cmdEdit_Click();
        v.boz(w.get());
        // Messages from opening the change must not count, since exactly one message is expected
        // from the save itself.
        seam.clear();
        EXPECT_FALSE(w->SozlesmeKaydet());
        // ASSERT rather than EXPECT, because the lines below read the last message. A failure here
        // ends the whole test, remaining cases included.
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, QString::fromUtf8(v.mesaj));
        EXPECT_EQ(seam.last().title, QString::fromUtf8(v.baslik));
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(QApplication::focusWidget(), c(v.odak));
        // Mode 1 is an open change, 2 a new contract and 0 neither. A refused save has to leave
        // the change open so the user can correct the box.
        EXPECT_EQ(w->SozlesmeModu, 1);
        // Neither query needs a WHERE clause, since the fixture's contract is the only row.
        EXPECT_EQ(deger("SELECT SozlesmeNo FROM Sozlesme").toInt(), 42);
        EXPECT_EQ(deger("SELECT Tarih FROM Sozlesme").toString(), "2005-03-01");
    }
}

// No name is picked after opening, so the new contract must be refused and the mode must stay 0.
TEST_F(Kayit, NewContractNeedsACustomerInCustomerMode)
{
    ac(true);
    w->cmdNew_Click();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Önce Bir Müşteri Seçmelisiniz");
    EXPECT_EQ(seam.last().title, "Giriş Hatası");
    EXPECT_EQ(w->SozlesmeModu, 0);
}

// Follows a new contract from the picked name to the stored row. The customer starts with no
// contracts, so the list has to be filled with the new one after the save.
TEST_F(Kayit, NewContractInCustomerModeIsListedAndShown)
{
    musteriEkle(2, "Deniz", "Can");
    ac(true);
    w->cmbAd->setFocus();
    adSec("Deniz Can");
    bas("cmdNew");   // leaving the list takes the customer
    EXPECT_EQ(w->txtMusteriNo->text(), "2");
    EXPECT_EQ(w->SozlesmeModu, 2);
    EXPECT_FALSE(w->cmbAd->isEnabled());
    EXPECT_TRUE(w->cmdSozNoBul->isEnabled());
    EXPECT_EQ(w->txtValor->text(), "0");
    w->txtTarih->setText("05.03.2005");
    w->txtSozlesmeNo->setText("7");
    // setText moves no focus, so the rules that run on leaving a box are bypassed and the save
    // reads these texts directly.
    for (QLineEdit* t : {w->txtFaizOran, w->txtGecikmeOran, w->txtIskontoOran})
        t->setText("2");
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(w->SozlesmeModu, 0);
    // The fixture holds ID 1, so the new row gets 2. The query below relies on this ID.
    EXPECT_EQ(w->AktifSozlesmeID, 2);
    // The table now has two contracts, yet the position reads 1 / 1: in customer mode the list
    // holds just the contracts of customer 2.
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  1 / 1");
    EXPECT_EQ(w->txtSozlesmeNo->text(), "7");
    EXPECT_TRUE(w->cmdEdit->isEnabled());
    auto rs = db::Baglanti().query("SELECT SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar, FaizTutar, Yaziyla,"
                                   " Gun, ilaveGun, Doviz, Hesapla FROM Sozlesme WHERE SozlesmeID = 2");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toString(), "A");
    EXPECT_EQ(rs->value(1).toInt(), 7);
    EXPECT_EQ(rs->value(2).toInt(), 2);
    EXPECT_EQ(rs->value(3).toString(), "2005-03-05");
    EXPECT_EQ(rs->value(4).toDouble(), 0);
    EXPECT_EQ(rs->value(5).toDouble(), 0);
    // With no documents nothing of another contract is stored.
    EXPECT_EQ(rs->value(6).toString(), "Sıfır");
    EXPECT_EQ(rs->value(7).toString(), "");
    // The extra days are the value date plus one: the box showed 0, so 1 is stored.
    // ValueDateSetsTheExtraDays covers 2 giving 3.
    EXPECT_EQ(rs->value(8).toInt(), 1);
    EXPECT_EQ(rs->value(9).toString(), "TRL");
    EXPECT_EQ(rs->value(10).toInt(), 1);
}

// With computing switched off, the total comes from the box, and its wording must be made from
// that typed amount.
TEST_F(Kayit, WordsOfTheTypedTotal)
{
    struct Vaka {
        const char* tutar;
        // nullptr means the expected text is taken from YaziylaTutar, so that case checks which
        // amount is put into words and not the wording itself.
        const char* yaziyla;
    };
    for (const Vaka& v : {Vaka{"0", "Sıfır"}, Vaka{"1.234,50", nullptr}}) {
        SCOPED_TRACE(v.tutar);
        // The save at the end of each round stores Hesapla = 0. It is set back to 1 here, before
        // the window reads it, so that the click below switches computing off and not on.
        db::Baglanti().exec("UPDATE Sozlesme SET Hesapla = 1");
        ac(false);
        w->cmdEdit_Click();
        ASSERT_TRUE(w->chkHesapla->isEnabled());
        ASSERT_TRUE(w->HesaplaBayragi);
        w->chkHesapla->click();
        ASSERT_FALSE(w->HesaplaBayragi);
        EXPECT_FALSE(ui::isLocked(w->txtTutar));
        // Only the amount becomes editable. The payable box stays locked even with computing off.
        EXPECT_TRUE(ui::isLocked(w->txtOdenecek));
        w->txtTutar->setText(v.tutar);
        ASSERT_TRUE(w->SozlesmeKaydet());
        const QString beklenen = v.yaziyla ? QString::fromUtf8(v.yaziyla) : YaziylaTutar(1234.5);
        EXPECT_EQ(deger("SELECT Yaziyla FROM Sozlesme").toString(), beklenen);
        EXPECT_EQ(deger("SELECT Hesapla FROM Sozlesme").toInt(), 0);
    }
}

// The number is copied into documents and invoices, and those copies must follow a change by
// contract ID. Contract 77 shares number 42 to catch an update that matches on the number instead.
TEST_F(Kayit, NumberChangeReachesDocumentsAndInvoice)
{
    // Another contract of the same number keeps its documents' number.
    sozlesmeEkle({77, 1, "2005-03-02", 42});
    // The series is stored here with a trailing blank, as the fixture's document has it too. The
    // renumbering must leave that series text as it is.
    db::Baglanti().exec("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Vadesi, Meblag)"
                        " VALUES (77, 'A ', 42, '2005-04-01', 5)");
    ac(false);
    // An invoice made while the change is open (the guard has been passed) gets the number too.
    w->cmdEdit_Click();
    // Inserted only after the change is open, because an invoice present earlier would make the
    // guard refuse cmdEdit.
    db::Baglanti().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID, SozlesmeSeri, SozlesmeNo)"
                        " VALUES ('F', 9, 1, 'A', 42)");
    w->txtSozlesmeNo->setText("43");
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(deger("SELECT SozlesmeNo FROM SozlesmeDetay WHERE SozlesmeID = 1").toInt(), 43);
    EXPECT_EQ(deger("SELECT SozlesmeSeri FROM SozlesmeDetay WHERE SozlesmeID = 1").toString(), "A ");
    EXPECT_EQ(deger("SELECT SozlesmeNo FROM Fatura WHERE SozlesmeID = 1").toInt(), 43);
    EXPECT_EQ(deger("SELECT SozlesmeNo FROM SozlesmeDetay WHERE SozlesmeID = 77").toInt(), 42);

    // The same number again leaves the copies alone.
    db::Baglanti().exec("UPDATE SozlesmeDetay SET SozlesmeNo = 5 WHERE SozlesmeID = 1");
    // Moves the invoice to another contract ID, otherwise the guard would block the second change.
    // The documents' 5 is a marker: a save that rewrote the copies would turn it into 43.
    db::Baglanti().exec("UPDATE Fatura SET SozlesmeID = 1000");
    w->cmdEdit_Click();
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(deger("SELECT SozlesmeNo FROM SozlesmeDetay WHERE SozlesmeID = 1").toInt(), 5);
}

// The header and the copies of its number form one transaction. The trigger makes the document
// update fail, and then nothing of the save may remain.
TEST_F(Kayit, SaveRollsBackWithItsCopies)
{
    // This invoice carries the same series and number but another contract ID. The change can
    // still be opened, so the guard goes by the ID.
    db::Baglanti().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID, SozlesmeSeri, SozlesmeNo)"
                        " VALUES ('F', 9, 1000, 'A', 42)");
    db::Baglanti().exec("CREATE TRIGGER bozuk BEFORE UPDATE OF SozlesmeNo ON SozlesmeDetay"
                        " BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    ac(false);
    w->cmdEdit_Click();
    w->txtSozlesmeNo->setText("43");
    // A second changed column, so that the check below covers the whole header row and not just
    // its number.
    w->txtTarih->setText("02.03.2005");
    EXPECT_FALSE(w->SozlesmeKaydet());
    EXPECT_EQ(seam.last().text, "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\ndisk dolu");
    EXPECT_EQ(seam.last().title, "Hata");
    // The form stays in change mode after the failure, with the typed values still there to be
    // saved again.
    EXPECT_EQ(w->SozlesmeModu, 1);
    EXPECT_EQ(deger("SELECT SozlesmeNo FROM Sozlesme").toInt(), 42);
    EXPECT_EQ(deger("SELECT Tarih FROM Sozlesme").toString(), "2005-03-01");
    // A transaction left open here would take in whatever the window writes next.
    EXPECT_FALSE(db::Baglanti().inTransaction());
}

// Change and delete share one guard. For delete it must act before the confirmation question,
// which is why exactly one message is expected although no answer has been prepared.
TEST_F(Kayit, InvoiceGuardOfChangeAndDelete)
{
    db::Baglanti().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID) VALUES ('F', 1234, 1)");
    ac(false);
    for (const char* d : {"cmdEdit", "cmdSil"}) {
        SCOPED_TRACE(d);
        seam.clear();
        bas(d);
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, "Bu Sözleşme için Kesilmiş 1234 Nolu Fatura var, Değişiklik Yapmadan Önce "
                                    "Faturayı Silmelisiniz!");
        EXPECT_EQ(seam.last().title, "FATURA KESİLMİŞ");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(w->SozlesmeModu, 0);
        // The buttons must be as before the refusal; the second round presses cmdSil in the same
        // window.
        EXPECT_TRUE(w->cmdEdit->isEnabled());
    }
    EXPECT_EQ(sayi("Sozlesme"), 1);
    EXPECT_EQ(sayi("SozlesmeDetay"), 1);
}

// Covers the refusal, a delete with another contract left to show, and the delete of the last one.
TEST_F(Kayit, Delete)
{
    // Dated a month before the fixture's contract, so it comes first in the list and cmdNext is
    // needed to reach contract 1.
    sozlesmeEkle({2, 1, "2005-02-01", 41});
    ac(false);
    bas("cmdNext");
    ASSERT_EQ(w->AktifSozlesmeID, 1);
    // The answer has to be set before the press, because the question is asked and answered while
    // the button's handler runs.
    seam.answer(ui::Answer::No);
    bas("cmdSil");
    EXPECT_EQ(seam.last().text, "Müşteriye Ait Sözleşme, Çek Senet Kayıtlarıyla Birlikte Silinecektir. ");
    EXPECT_EQ(seam.last().title, "Emin Misiniz?");
    EXPECT_EQ(seam.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(sayi("Sozlesme"), 2);
    EXPECT_EQ(sayi("SozlesmeDetay"), 1);

    seam.answer(ui::Answer::Yes);
    bas("cmdSil");
    EXPECT_EQ(sayi("Sozlesme"), 1);
    // The single document belonged to contract 1, so a zero here shows that the documents went
    // with their contract.
    EXPECT_EQ(sayi("SozlesmeDetay"), 0);
    EXPECT_EQ(w->AktifSozlesmeID, 2);
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  1 / 1");

    seam.answer(ui::Answer::Yes);
    bas("cmdSil");
    EXPECT_EQ(sayi("Sozlesme"), 0);
    // With an empty list there is nothing to change, but a new contract must remain possible.
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    EXPECT_TRUE(w->cmdNew->isEnabled());
}

// The trigger refuses the contract's own row. The document must still be there afterwards, in
// whichever order the two deletes run.
TEST_F(Kayit, DeleteStandsOrFallsWhole)
{
    db::Baglanti().exec("CREATE TRIGGER bozuk BEFORE DELETE ON Sozlesme BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    ac(false);
    seam.answer(ui::Answer::Yes);
    bas("cmdSil");
    EXPECT_EQ(seam.last().text, "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nkilitli");
    EXPECT_EQ(sayi("Sozlesme"), 1);
    EXPECT_EQ(sayi("SozlesmeDetay"), 1);
}

// ---- box rules ----

struct KutuVakasi {
    const char* kutu;
    const char* once;      // the box's text when it gets the focus
    const char* yazilan;   // typed over it; nullptr: only passed through
    const char* sonra;
    // Number of messages expected on leaving. Cases that omit it expect the box to be left
    // silently.
    size_t mesaj = 0;
};

// Amounts typed above 250.000 are taken as old lira and divided by a million: 250000 stays, while
// 250000,01 becomes 0,25 and 1.500.000 becomes 1,50. The conversion belongs to typing, so a stored
// 1.500.000,00 survives a visit.
TEST_F(Kayit, AmountRateAndValueDateBoxes)
{
    const std::vector<KutuVakasi> vakalar = {
        {"txtTutar", "", "1.500.000", "1,50"},
        {"txtTutar", "", "250000", "250.000,00"},
        {"txtTutar", "", "250000,01", "0,25"},
        {"txtTutar", "", "1234,5", "1.234,50"},
        {"txtFaizTutar", "", "abc", "abc", 1},
        {"txtFaizTutar", "", "", "", 1},
        // A stored amount only passed through keeps its value.
        {"txtTutar", "300.000,00", nullptr, "300.000,00"},
        {"txtFaizTutar", "1.500.000,00", nullptr, "1.500.000,00"},
        {"txtFaizOran", "", "0", "0"},
        {"txtFaizOran", "", "-2", "0"},
        {"txtFaizOran", "", "abc", "0"},
        {"txtFaizOran", "", "0,5", "0,5"},
        {"txtGecikmeOran", "", "2,50", "2,5"},
        {"txtIskontoOran", "", "1.250,75", "1250,75"},
        {"txtFaizOran", "", "1.5", "1,5"},
        {"txtGecikmeOran", "", "0.75", "0,75"},
        {"txtIskontoOran", "", "2.500", "2500"},
        // Nothing beyond 999.999.999.999,99: typed old lira is looked at as the box would show it.
        {"txtTutar", "", "999999999999990000", "999.999.999.999,99"},
        {"txtTutar", "", "1000000000000000000", "1000000000000000000", 1},
        {"txtFaizTutar", "1.000.000.000.000,00", nullptr, "1.000.000.000.000,00", 1},
        {"txtMeblag", "", "1e400", "1e400", 1},
        {"txtTarih", "", "120505", "12.05.2005"},
        {"txtTarih", "", "1205", "12.05.2005"},
    };
    ac(false);
    w->cmdEdit_Click();
    // Computing is on for the fixture's contract, which keeps the amount boxes locked. This click
    // frees them for typing.
    w->chkHesapla->click();
    for (const KutuVakasi& v : vakalar) {
        SCOPED_TRACE(std::string(v.kutu) + " " + (v.yazilan ? v.yazilan : "(passed)"));
        QLineEdit* t = kutu(v.kutu);
        t->setText(QString::fromUtf8(v.once));
        seam.clear();
        if (v.yazilan) {
            yaz(t, QString::fromUtf8(v.yazilan), w->txtSozlesmeNo);
        } else {
            // No key is pressed on this path, so gaining and losing the focus are the only things
            // the box can react to.
            t->setFocus(Qt::TabFocusReason);
            isle();
            w->txtSozlesmeNo->setFocus(Qt::TabFocusReason);
            isle();
        }
        EXPECT_EQ(t->text(), QString::fromUtf8(v.sonra));
        ASSERT_EQ(seam.shown().size(), v.mesaj);
        if (v.mesaj) {
            EXPECT_EQ(seam.last().text, "Bir Miktar Girmelisiniz");
            EXPECT_EQ(seam.last().title, "UYARI");
            EXPECT_TRUE(t->hasFocus());
            // A refused box keeps the focus and would refuse again. A valid amount lets it go, so
            // the next case starts with the focus elsewhere.
            t->setText("0");
            w->txtSozlesmeNo->setFocus();
            isle();
        }
    }
}

// The short form is day, month, two-digit year: 120505 must be stored as 12 May 2005, not as 5
// December.
TEST_F(Kayit, DateTypedShortIsStoredAsItReads)
{
    ac(false);
    w->cmdEdit_Click();
    yaz(w->txtTarih, "120505", w->txtSozlesmeNo);
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(deger("SELECT Tarih FROM Sozlesme").toString(), "2005-05-12");
    // Getting the focus selects the date; Esc empties the box.
    w->cmdEdit_Click();
    w->txtTarih->setFocus();
    isle();
    EXPECT_EQ(w->txtTarih->selectedText(), "12.05.2005");
    test::key(w->txtTarih, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(w->txtTarih->text(), "");
}

// The extra days are one more than the value date, so 2 gives 3.
TEST_F(Kayit, ValueDateSetsTheExtraDays)
{
    ac(false);
    w->cmdEdit_Click();
    yaz(w->txtValor, "2", w->txtSozlesmeNo);
    EXPECT_EQ(w->ilaveGun, 3);
    w->txtValor->setFocus();
    isle();
    // Leaving the box empty must not reset the extra days to 1; the last valid entry stands and is
    // what the save stores.
    w->txtValor->clear();
    w->txtSozlesmeNo->setFocus();
    isle();
    EXPECT_EQ(w->ilaveGun, 3);
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(deger("SELECT ilaveGun FROM Sozlesme").toInt(), 3);
    // The day count of the document follows: 30 days + 3.
    EXPECT_EQ(w->dGridDetay->cellText(0, 9), "33");
}

// The proposal continues the latest contract of the company's series, not the highest number:
// series A also holds 42 from March, yet 16 from October leads to 17.
TEST_F(Kayit, NextNumber)
{
    struct Vaka {
        const char* seri;
        const char* sonuc;   // nullptr: the message
    };
    sozlesmeEkle({10, 1, "2005-10-10", 15, "A"});
    sozlesmeEkle({11, 1, "2005-10-11", 16, "A"});
    // Dated like the last A contract, so series B gets 4 only if the other series is left out of
    // the search.
    sozlesmeEkle({12, 1, "2005-10-11", 3, "B"});
    ac(false);
    for (const Vaka& v : {Vaka{"A", "17"}, Vaka{"B", "4"}, Vaka{"C", nullptr}}) {
        SCOPED_TRACE(v.seri);
        // Set before cmdNew_Click, so that the new contract is begun under the series being
        // tested.
        FirmaSozlesmeSeri = QString::fromLatin1(v.seri);
        w->cmdNew_Click();
        adSec("Kaya Ali");
        // Emptied so that a number left in the box cannot pass for the one found.
        w->txtSozlesmeNo->clear();
        seam.clear();
        bas("cmdSozNoBul");
        if (v.sonuc) {
            EXPECT_EQ(w->txtSozlesmeNo->text(), v.sonuc);
            // A found number sends the focus on to the next entry. When none is found, it stays in
            // the number box for typing.
            EXPECT_TRUE(w->txtFaizOran->hasFocus());
            EXPECT_EQ(seam.shown().size(), 0u);
        } else {
            ASSERT_EQ(seam.shown().size(), 1u);
            EXPECT_EQ(seam.last().text, "Hiç Sözlesme Girmemissiniz");
            EXPECT_EQ(seam.last().title, ui::applicationTitle());
            EXPECT_TRUE(w->txtSozlesmeNo->hasFocus());
        }
        // Closes the unsaved contract, so the next round can begin a new one in the same window.
        bas("cmdCancel");
    }
}

// Series and number are no unique key. After the save the window must show ID 2, which it can only
// tell from ID 1 by the ID, as number and date are equal.
TEST_F(Kayit, EqualSeriesAndNumbersMayBeStored)
{
    ac(false);
    w->cmdNew_Click();
    w->cmbAd->setFocus();
    adSec("Kaya Ali");
    // The name is taken when the list loses the focus, so the focus has to move before the save.
    w->txtTarih->setFocus();
    isle();
    w->txtTarih->setText("01.03.2005");
    w->txtSozlesmeNo->setText("42");
    for (QLineEdit* t : {w->txtFaizOran, w->txtGecikmeOran, w->txtIskontoOran})
        t->setText("0");
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(deger("SELECT COUNT(*) FROM Sozlesme WHERE SozlesmeNo = 42").toInt(), 2);
    EXPECT_EQ(w->SozlesmeSayisi(), 2);
    EXPECT_EQ(w->AktifSozlesmeID, 2);
    EXPECT_FALSE(w->cmbAd->isEnabled());
}

} // namespace

namespace {

// The list is ordered by date. Moving contract 1 from 1 March to 5 March puts it behind 2 and 3,
// and the position must follow the contract, not stay at 1.
TEST_F(Kayit, ChangedDateMovesTheContractInTheList)
{
    sozlesmeEkle({2, 1, "2005-03-02", 43});
    sozlesmeEkle({3, 1, "2005-03-03", 44});
    ac(false);
    ASSERT_EQ(w->AktifSozlesmeID, 1);
    w->cmdEdit_Click();
    w->txtTarih->setText("05.03.2005");
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(w->AktifSozlesmeID, 1);
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  3 / 3");
    bas("cmdFirst");
    EXPECT_EQ(w->AktifSozlesmeID, 2);
    // A change that leaves the order alone keeps the position.
    bas("cmdNext");
    w->cmdEdit_Click();
    // A rate has no part in the order, so contract 3 must still be second after the save.
    w->txtFaizOran->setText("4");
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(w->AktifSozlesmeID, 3);
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  2 / 3");
    EXPECT_EQ(deger("SELECT FaizOran FROM Sozlesme WHERE SozlesmeID = 3").toDouble(), 4);
}

} // namespace

namespace {

// Customer 1's contract is listed when a new one is begun for customer 2. The save has to switch
// the list to the new customer.
TEST_F(Kayit, NewContractOfAnotherCustomerInCustomerModeIsShown)
{
    musteriEkle(2, "Deniz", "Can");
    ac(true);
    w->cmbAd->setFocus();
    adSec("Kaya Ali");
    bas("cmdBilgiGoster");
    ASSERT_EQ(w->SozlesmeSayisi(), 1);
    w->cmbAd->setFocus();
    adSec("Deniz Can");
    bas("cmdNew");
    ASSERT_EQ(w->SozlesmeModu, 2);
    w->txtTarih->setText("05.03.2005");
    w->txtSozlesmeNo->setText("8");
    for (QLineEdit* t : {w->txtFaizOran, w->txtGecikmeOran, w->txtIskontoOran})
        t->setText("0");
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(deger("SELECT MusteriNo FROM Sozlesme WHERE SozlesmeNo = 8").toInt(), 2);
    // Both customers have exactly one contract, so 1 / 1 alone would not tell the lists apart. The
    // number 8 does.
    EXPECT_EQ(w->txtSozlesmeNo->text(), "8");
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  1 / 1");
    EXPECT_TRUE(w->cmdEdit->isEnabled());
}

} // namespace

namespace {

// A name picked in customer mode while a contract is shown never moves that contract.
TEST_F(Kayit, StoredContractStaysWithItsCustomer)
{
    musteriEkle(2, "Deniz", "Can");
    // The invoice window takes the customer the contract window gives it.
    QString faturaMusterisi;
    // Stands in for the real invoice window and notes which customer the box holds at the moment
    // it is opened.
    FaturaPenceresiKaydet([&](frmSozles* s) {
        faturaMusterisi = s->txtMusteriNo->text();
        return new QDialog;
    });
    struct Yol {
        const char* ad;
        // Takes the fixture so that the path can press buttons and reach the window.
        std::function<void(Kayit&)> kaydet;
        bool kayit = true;   // a save, after which the contract is shown again
    };
    const std::vector<Yol> yollar = {
        {"Değiştir, then Kaydet",
         [](Kayit& t) {
             t.bas("cmdEdit");
             t.bas("cmdSave");
         }},
        {"> and DÜZELT, then the document's Kaydet",
         [](Kayit& t) {
             t.bas("cmdNext");
             t.bas("cmdCekDuzelt");
             // Inside a lambda a failed ASSERT leaves only the lambda; the checks after the call
             // still run.
             ASSERT_EQ(t.w->BelgeModu, 1);
             t.w->txtMeblag->setText("2.000,00");
             t.bas("cmdDetayEkle");
         }},
        {"Fatura",
         [&](Kayit& t) {
             // Emptied first, so that the 1 can only come from this press.
             faturaMusterisi.clear();
             t.bas("cmdFatura");
             EXPECT_EQ(faturaMusterisi, "1");
         },
         false},
    };
    for (const Yol& y : yollar) {
        SCOPED_TRACE(y.ad);
        ac(true);
        w->cmbAd->setFocus();
        adSec("Kaya Ali");
        bas("cmdBilgiGoster");
        ASSERT_EQ(w->AktifSozlesmeID, 1);
        w->cmbAd->setFocus();
        adSec("Deniz Can");
        w->cmdMusDetay->setFocus();   // leaving the list takes the name
        isle();
        // Confirms the awkward state: the box says 2 while the contract shown belongs to 1.
        ASSERT_EQ(w->txtMusteriNo->text(), "2");
        seam.clear();
        y.kaydet(*this);
        EXPECT_EQ(seam.shown().size(), 0u) << seam.last().text.toStdString();
        EXPECT_EQ(deger("SELECT MusteriNo FROM Sozlesme WHERE SozlesmeID = 1").toInt(), 1);
        // The middle path changes a document, so the count must stay at one and not grow.
        EXPECT_EQ(deger("SELECT COUNT(*) FROM SozlesmeDetay WHERE SozlesmeID = 1").toInt(), 1);
        // The window goes on showing the contract with its customer.
        EXPECT_EQ(w->AktifSozlesmeID, 1);
        EXPECT_EQ(w->lblToplam->text(), "Kayıt:  1 / 1");
        EXPECT_EQ(w->txtMusteriNo->text(), "1");
        EXPECT_EQ(w->cmbAd->currentText(), "Kaya Ali");
        if (y.kayit)
            EXPECT_TRUE(w->txtTarih->isVisible());
    }
    // The registered function refers to a local variable by reference, so it has to be removed
    // before that variable goes out of scope.
    FaturaPenceresiKaydet({});
}

// "&Yeni Sözleşme Gir" leaves the amount boxes as the compute setting wants them, whatever
// the contract shown before.
TEST_F(Kayit, NewContractAmountBoxesFollowTheComputeSetting)
{
    struct Vaka {
        bool ayar;           // [Sozlesme] Hesapla
        int gosterilen;      // Hesapla of the contract shown before
    };
    for (const Vaka& v : {Vaka{false, 1}, Vaka{true, 0}}) {
        SCOPED_TRACE(testing::Message() << "setting " << v.ayar << ", shown " << v.gosterilen);
        ProgramAyarlari.Hesapla = v.ayar;
        db::Baglanti().exec("UPDATE Sozlesme SET Hesapla = ?", {v.gosterilen});
        ac(false);
        // Checks the starting point: the locks follow the shown contract before cmdNew is pressed.
        ASSERT_EQ(ui::isLocked(w->txtTutar), v.gosterilen == 1);
        bas("cmdNew");
        EXPECT_EQ(w->HesaplaBayragi, v.ayar);
        EXPECT_EQ(w->chkHesapla->isChecked(), v.ayar);
        EXPECT_EQ(ui::isLocked(w->txtTutar), v.ayar);
        EXPECT_EQ(ui::isLocked(w->txtFaizTutar), v.ayar);
        EXPECT_TRUE(ui::isLocked(w->txtOdenecek));
        if (v.ayar)
            continue;
        // Typed amounts are stored as typed.
        adSec("Kaya Ali");
        // Each entry leaves its box for the next one, so the leaving rules run as they do for a
        // user. 1000 is too small to be taken as old lira.
        yaz(w->txtTarih, "05.03.2005", w->txtSozlesmeNo);
        yaz(w->txtSozlesmeNo, "50", w->txtTutar);
        yaz(w->txtTutar, "1000", w->txtFaizTutar);
        yaz(w->txtFaizTutar, "50", w->txtFaizOran);
        for (QLineEdit* t : {w->txtFaizOran, w->txtGecikmeOran, w->txtIskontoOran})
            t->setText("0");
        seam.clear();
        ASSERT_TRUE(w->SozlesmeKaydet()) << seam.last().text.toStdString();
        // SQLite writes a REAL with its decimal point when joining it to text, hence 1000.0 and
        // 50.0 beside the integer 0.
        EXPECT_EQ(deger("SELECT Tutar || '/' || FaizTutar || '/' || Hesapla FROM Sozlesme WHERE SozlesmeNo = 50")
                      .toString(),
                  "1000.0/50.0/0");
    }
}

// The header's currency is the stored one: shown, kept by a save and given to new documents.
TEST_F(Kayit, StoredCurrencyIsShownAndKept)
{
    sozlesmeEkle({2, 1, "2005-03-02", 43});
    db::Baglanti().exec("UPDATE Sozlesme SET Doviz = 'USD' WHERE SozlesmeID = 1");
    sozlesmeEkle({3, 1, "2005-03-03", 44});
    db::Baglanti().exec("UPDATE Sozlesme SET Doviz = 'EUR' WHERE SozlesmeID = 2");
    // A code the currency table no longer lists.
    db::Baglanti().exec("UPDATE Sozlesme SET Doviz = 'XYZ' WHERE SozlesmeID = 3");
    ac(false);
    struct Vaka {
        qint32 id;
        const char* doviz;
    };
    // Contract 1 comes again at the end: the unlisted XYZ must not stick in the box, and the steps
    // after the loop need contract 1 to be shown.
    for (const Vaka& v : {Vaka{1, "USD"}, Vaka{2, "EUR"}, Vaka{3, "XYZ"}, Vaka{1, "USD"}}) {
        SCOPED_TRACE(v.doviz);
        ASSERT_TRUE(w->SozlesmeIDBul(v.id));
        w->Goster();
        EXPECT_EQ(w->cmbDoviz->currentText(), v.doviz);
    }
    // Saved with nothing changed, then a document added in the same visit.
    bas("cmdEdit");
    ASSERT_TRUE(w->SozlesmeKaydet());
    EXPECT_EQ(deger("SELECT Doviz FROM Sozlesme WHERE SozlesmeID = 1").toString(), "USD");
    bas("cmdEdit");
    belgeYaz("15.04.2005", "500");
    EXPECT_EQ(seam.shown().size(), 0u) << seam.last().text.toStdString();
    // The amount 500 occurs only in the document just added, so it serves to find it.
    EXPECT_EQ(deger("SELECT Doviz FROM SozlesmeDetay WHERE Meblag = 500").toString(), "USD");
    EXPECT_EQ(deger("SELECT Doviz FROM Sozlesme WHERE SozlesmeID = 1").toString(), "USD");
    bas("cmdCancel");
    ASSERT_TRUE(w->SozlesmeIDBul(3));
    w->Goster();
    bas("cmdEdit");
    ASSERT_TRUE(w->SozlesmeKaydet()) << seam.last().text.toStdString();
    EXPECT_EQ(deger("SELECT Doviz FROM Sozlesme WHERE SozlesmeID = 3").toString(), "XYZ");
}

// Rates typed with a point are read as decimals, whether or not their box was left.
TEST_F(Kayit, RateTypedWithAPointIsADecimal)
{
    ac(false);
    bas("cmdEdit");
    w->txtFaizOran->setText("1.5");
    w->txtGecikmeOran->setText("2.25");
    w->txtIskontoOran->setText("1.500");   // three digits after the point: thousands
    ASSERT_TRUE(w->SozlesmeKaydet()) << seam.last().text.toStdString();
    EXPECT_EQ(deger("SELECT FaizOran || '/' || GecikmeOran || '/' || IskontoOran FROM Sozlesme").toString(),
              "1.5/2.25/1500.0");
    // 1000 × 31 days × 1,5 × 12 / 36000.
    EXPECT_DOUBLE_EQ(deger("SELECT FaizTutar FROM Sozlesme").toDouble(), 15.5);
    EXPECT_EQ(w->txtFaizTutar->text(), "15,50");
    // After the save the box shows the rate with a decimal comma, as it would have on being left.
    EXPECT_EQ(w->txtFaizOran->text(), "1,5");
}

} // namespace
