// The exchange-rate window: rate rows made for the foreign-currency business, and
// their rates typed, checked and written through the edit line.
#include "customers/frmDovizTanim.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

#include "customers/pencere_surucu.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

using Satir = std::tuple<QString, QString, double, double>;   // Tarih, Doviz, Kur, CaprazKur

// The whole table is read into a set, so tests compare complete contents without depending on row
// order. Dates stay in their stored form, such as 2005-05-12.
std::set<Satir> kurlar()
{
    std::set<Satir> s;
    auto rs = db::Baglanti().query("SELECT Tarih, Doviz, Kur, CaprazKur FROM Kur");
    for (; !rs->eof(); rs->moveNext())
        s.insert({rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toDouble(), rs->value(3).toDouble()});
    return s;
}

// The id also serves as the contract number, which keeps the contracts apart within the one
// series. A contract's own date and currency can call for a rate row too.
void sozlesme(qlonglong id, const char* tarih, const char* doviz)
{
    db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Doviz)"
                        " VALUES (?, 'A', ?, 1, ?, ?)", {id, id, tarih, doviz});
}

// Only the collection date, odenmesi, may be Null; the due date is always given. The tests use
// this to show that a document without a collection date asks for no rate.
void belge(qlonglong sozlesmeId, const char* vade, const QVariant& odenmesi, const char* doviz)
{
    db::Baglanti().exec("INSERT INTO SozlesmeDetay (SozlesmeID, Tip, Vadesi, Gun, Meblag, Doviz, Odenmesi)"
                        " VALUES (?, 'Çek', ?, 0, 100, ?, ?)", {sozlesmeId, vade, doviz, odenmesi});
}

TEST(KurSatirlari, OneZeroRowPerForeignDateAndCurrency)
{
    test::Env env;
    sozlesme(1, "2005-05-12", "TRL");
    belge(1, "2005-05-12", "2005-05-12", "USD");
    belge(1, "2005-05-12", "2005-05-12", "USD");   // same day and currency: one row
    belge(1, "2005-05-12", "2005-05-12", "EUR");   // same day, other currency: its own row
    belge(1, "2005-06-01", "2005-06-01", "TRL");   // lira: none
    belge(1, "2005-07-01", QVariant(), "USD");     // no collection date: none
    belge(1, "2005-03-03", "2005-03-03", "CHF");   // a row exists already: kept as it is
    db::Baglanti().exec("INSERT INTO Kur (Tarih, Doviz, Kur, CaprazKur) VALUES ('2005-03-03', 'CHF', 1.5, 0.75)");
    sozlesme(2, "2005-05-12", "usd");              // the documents' day and currency, in small letters
    sozlesme(3, "2005-04-01", "GBP");
    sozlesme(4, "2005-04-02", "trl");

    // The three new rows are USD and EUR for 12 May and GBP for 1 April. Contract 2 adds none,
    // since "usd" counts as the USD already needed for that day, and the CHF row keeps its 1.5 and
    // 0.75.
    EXPECT_EQ(EksikKurlariEkle(db::Baglanti()), 3);
    const std::set<Satir> beklenen = {
        {"2005-03-03", "CHF", 1.5, 0.75},
        {"2005-04-01", "GBP", 0, 0},
        {"2005-05-12", "EUR", 0, 0},
        {"2005-05-12", "USD", 0, 0},
    };
    EXPECT_EQ(kurlar(), beklenen);
    // Opening the window again adds nothing.
    EXPECT_EQ(EksikKurlariEkle(db::Baglanti()), 0);
    EXPECT_EQ(kurlar(), beklenen);
}

// The frame is declared last and so destroyed first, while the database and the message seam its
// windows may use still exist.
struct DovizTest : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    surucu::Cerceve cerceve;

    // The name given here is the one acik() looks for among the open windows, so the two must stay
    // the same.
    frmDovizTanim* ac() { return cerceve.ac<frmDovizTanim>("frmDovizTanim"); }
    bool acik() const { return ui::openWindow("frmDovizTanim") != nullptr; }

    // The grid row of that date and currency.
    int satir(frmDovizTanim* w, const QString& tarih, const QString& doviz)
    {
        // The search reads the recordset behind the grid, so the date is compared as stored, not
        // as the edit line shows it. The record position serves directly as the grid row.
        db::Recordset* rs = w->kurlar();
        for (long r = 0; r < rs->recordCount(); ++r)
            if (rs->valueAt(r, 0).toString() == tarih && rs->valueAt(r, 1).toString() == doviz)
                return int(r);
        // The callers use the result as a row number, so -1 means that the expected rate row was
        // not made.
        return -1;
    }
    // The lira contract needs no rate, so exactly two rows come out of this, EUR and USD for one
    // day. They are made when the window opens, so call this before ac().
    void ikiKur()
    {
        sozlesme(1, "2005-05-12", "TRL");
        belge(1, "2005-05-12", "2005-05-12", "USD");
        belge(1, "2005-05-12", "2005-05-12", "EUR");
    }
};

TEST_F(DovizTest, WithoutForeignBusinessTheWindowSaysSoAndCloses)
{
    sozlesme(1, "2005-05-12", "TRL");
    belge(1, "2005-05-12", "2005-05-12", "TRL");
    ac();
    // The window is still being opened when it finds nothing to do. The events must run before the
    // test can see that it has closed.
    surucu::isle();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Girilmesi Gereken Kur Bilgisi Yoktur!");
    EXPECT_EQ(seam.last().title, "UYARI");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
    EXPECT_FALSE(acik());
}

TEST_F(DovizTest, ChosenRowIsUpdatedAndTheOtherCurrencyKept)
{
    ikiKur();
    frmDovizTanim* w = ac();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Döviz Kur Bilgisi Giriş Ekranı");
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_TRUE(w->cmdSave->isVisible());
    // Lira is in the currency list although it never gets a rate row.
    EXPECT_EQ(w->cmbDoviz->itemText(0), "TRL");
    ASSERT_EQ(w->DataGrid1->rowCount(), 2);
    EXPECT_EQ(w->DataGrid1->captionText(0), "Tarih");
    EXPECT_EQ(w->DataGrid1->captionText(3), "CaprazKur");

    struct Yazi {
        const char* name;
        QString text;
    };
    for (const Yazi& y : std::vector<Yazi>{{"lblTarih", "Tarih"}, {"lblDoviz", "Döviz"}, {"lblKur", "Kur"},
                                           {"lblCaprazKur", "Çapraz Kur"}}) {
        auto* l = w->findChild<QLabel*>(y.name);
        ASSERT_NE(l, nullptr) << y.name;
        EXPECT_EQ(l->text(), y.text) << y.name;
    }
    EXPECT_EQ(w->findChild<QPushButton*>("cmdSave")->text(), "Güncelle");
    EXPECT_EQ(w->findChild<QPushButton*>("cmdExit")->text(), "Çıkış");
    for (const char* ad : {"txtTarih", "txtKur", "txtCaprazKur"})
        EXPECT_NE(w->findChild<QLineEdit*>(ad), nullptr) << ad;
    EXPECT_NE(w->findChild<ui::DataGrid*>("DataGrid1"), nullptr);
    // Date and currency tell which rate row is meant, so both are locked and only a double click
    // in the grid fills them. The rates are the only values to type.
    EXPECT_TRUE(ui::isLocked(w->txtTarih));
    EXPECT_TRUE(ui::isLocked(w->findChild<QComboBox*>("cmbDoviz")));
    EXPECT_EQ(w->cmbDoviz->currentIndex(), -1);

    // The row is looked up by its content, so the test does not depend on how the grid is sorted.
    const int usd = satir(w, "2005-05-12", "USD");
    ASSERT_GE(usd, 0);
    surucu::ciftTikla(w->DataGrid1, usd);
    // The stored 2005-05-12 is shown day first. The rates appear as a plain "0" and take their
    // five decimals only when the box is left.
    EXPECT_EQ(w->txtTarih->text(), "12/05/2005");
    EXPECT_EQ(w->cmbDoviz->currentText(), "USD");
    EXPECT_EQ(w->txtKur->text(), "0");
    EXPECT_EQ(w->txtCaprazKur->text(), "0");

    // Leaving a rate box shows the rate with five decimals.
    w->txtKur->setFocus(Qt::MouseFocusReason);
    // Moving the focus to the other box is what makes txtKur format itself.
    w->txtCaprazKur->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->txtKur->text(), "0,00000");
    surucu::ustuneYaz(w->txtKur, "1234,5");
    // Typing here takes the focus from txtKur, so "1234,5" has become "1.234,50000" by the time it
    // is checked. The dot separates thousands and the comma decimals.
    surucu::ustuneYaz(w->txtCaprazKur, "0,7");
    EXPECT_EQ(w->txtKur->text(), "1.234,50000");
    EXPECT_EQ(w->txtKur->cursorPosition(), 0);   // the leading digits stay in sight
    surucu::tikla(w->cmdSave);

    EXPECT_TRUE(seam.shown().empty());
    // Both rows share the date, so the update has to go by currency as well; by date alone EUR
    // would receive 1234.5 too.
    const std::set<Satir> beklenen = {{"2005-05-12", "EUR", 0, 0}, {"2005-05-12", "USD", 1234.5, 0.7}};
    EXPECT_EQ(kurlar(), beklenen);
    // Back to idle, and the grid shows the new rates.
    EXPECT_EQ(w->txtTarih->text(), "");
    EXPECT_EQ(w->txtKur->text(), "");
    EXPECT_EQ(w->txtCaprazKur->text(), "");
    EXPECT_EQ(w->cmbDoviz->currentIndex(), -1);
    EXPECT_FALSE(w->cmdSave->isVisible());
    // The row is looked up again because the grid was refreshed by the save. The grid shows the
    // bare number, without the five decimals of the edit line.
    EXPECT_EQ(w->DataGrid1->cellText(satir(w, "2005-05-12", "USD"), 2), "1234,5");
}

TEST_F(DovizTest, EmptyRateIsAskedForAndNothingWritten)
{
    ikiKur();
    frmDovizTanim* w = ac();
    ASSERT_NE(w, nullptr);
    surucu::ciftTikla(w->DataGrid1, satir(w, "2005-05-12", "EUR"));
    // An empty box is different from the "0" a new row brings: zero is accepted as a rate, empty
    // is not.
    w->txtKur->clear();
    w->txtCaprazKur->setText("1,1");
    surucu::tikla(w->cmdSave);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Lütfen Kur Bilgisini Girin");
    EXPECT_EQ(seam.last().title, "UYARI");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
    // The chosen row and the other rate stay in place, so the missing value can be typed and saved
    // without choosing again.
    EXPECT_EQ(w->txtTarih->text(), "12/05/2005");
    EXPECT_EQ(w->cmbDoviz->currentText(), "EUR");
    EXPECT_EQ(w->txtCaprazKur->text(), "1,1");
    EXPECT_TRUE(w->cmdSave->isVisible());
    const std::set<Satir> beklenen = {{"2005-05-12", "EUR", 0, 0}, {"2005-05-12", "USD", 0, 0}};
    EXPECT_EQ(kurlar(), beklenen);
}

TEST_F(DovizTest, RateBoxRefusesWhatIsNotANumber)
{
    ikiKur();
    frmDovizTanim* w = ac();
    ASSERT_NE(w, nullptr);
    for (QLineEdit* kutu : {w->txtKur, w->txtCaprazKur}) {
        seam.clear();
        // A successful save clears the edit line, so the second round has to choose the row again.
        surucu::ciftTikla(w->DataGrid1, satir(w, "2005-05-12", "USD"));
        surucu::ustuneYaz(kutu, "1,2abc");
        // Leaving the box is refused, and so is the button pressed over it.
        QLineEdit* diger = kutu == w->txtKur ? w->txtCaprazKur : w->txtKur;
        // The refused box takes the focus back, and the refusal gives one message.
        diger->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(kutu->hasFocus()) << kutu->objectName().toStdString();
        ASSERT_EQ(seam.shown().size(), 1u) << kutu->objectName().toStdString();
        // Clearing here lets the next count show that the button press brings exactly one message
        // of its own.
        seam.clear();
        surucu::tikla(w->cmdSave);
        ASSERT_EQ(seam.shown().size(), 1u) << kutu->objectName().toStdString();
        EXPECT_EQ(seam.last().text, "Bir Miktar Girmelisiniz");
        EXPECT_EQ(seam.last().title, "UYARI");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_TRUE(kutu->hasFocus()) << kutu->objectName().toStdString();
        EXPECT_EQ(kutu->text(), "1,2abc");
        EXPECT_TRUE(w->cmdSave->isVisible());
        // Nothing reached the table: the row still holds the zeros it was made with.
        EXPECT_EQ(kurlar().count({"2005-05-12", "USD", 0, 0}), 1u);

        // Put right, the box takes its five decimals and the rates are written.
        surucu::ustuneYaz(kutu, "1,2");
        surucu::tikla(w->cmdSave);
        // The one message is still that of the refused press; the corrected value adds none.
        EXPECT_EQ(seam.shown().size(), 1u);
        EXPECT_FALSE(w->cmdSave->isVisible()) << kutu->objectName().toStdString();
        // The zeros are put back for the second round, which checks for them. The update goes past
        // the window, so its recordset must be read again to match the table.
        db::Baglanti().exec("UPDATE Kur SET Kur = 0, CaprazKur = 0");
        w->kurlar()->requery();
    }
    // The exempt "Çıkış" still closes over a wrong box.
    surucu::ciftTikla(w->DataGrid1, 0);
    surucu::ustuneYaz(w->txtKur, "abc");
    surucu::tikla(w->cmdExit);
    surucu::isle();
    EXPECT_FALSE(acik());
}

TEST_F(DovizTest, UpdateWithoutAChosenRowChangesNothing)
{
    ikiKur();
    frmDovizTanim* w = ac();
    ASSERT_NE(w, nullptr);
    // No row was double-clicked, so the date is empty and no currency is chosen. Saving then only
    // returns the window to idle, without a message and without touching either row.
    surucu::yaz(w->txtKur, "5");
    surucu::tikla(w->cmdSave);
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_FALSE(w->cmdSave->isVisible());
    EXPECT_EQ(w->txtKur->text(), "");
    const std::set<Satir> beklenen = {{"2005-05-12", "EUR", 0, 0}, {"2005-05-12", "USD", 0, 0}};
    EXPECT_EQ(kurlar(), beklenen);
}

TEST_F(DovizTest, CodeStoredInSmallLettersIsChosenAndUpdated)
{
    sozlesme(1, "2005-05-12", "TRL");
    // The rate row takes over the document's spelling, "usd", while the currency list holds "USD".
    belge(1, "2005-05-12", "2005-05-12", "usd");
    frmDovizTanim* w = ac();
    ASSERT_NE(w, nullptr);
    surucu::ciftTikla(w->DataGrid1, 0);
    EXPECT_EQ(w->cmbDoviz->currentText(), "USD");
    surucu::ustuneYaz(w->txtKur, "1,5");
    surucu::tikla(w->cmdSave);
    EXPECT_TRUE(seam.shown().empty());
    // Case is ignored both when the list entry is chosen and when the row is updated, and the
    // stored code keeps its small letters.
    EXPECT_EQ(kurlar(), (std::set<Satir>{{"2005-05-12", "usd", 1.5, 0}}));
}

} // namespace
