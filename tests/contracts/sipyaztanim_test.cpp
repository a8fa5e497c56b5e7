// The layout editor: inputs by item type, adding, picking, saving and deleting layout rows.
#include "contracts/frmSipYazTanim.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "contracts/Pencereler.h"
#include "core/Ayarlar.h"
#include "core/frmIni.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

namespace {

void isle()
{
    // Handling one event can post further ones, which a single pass may leave in the queue. Three
    // passes give such follow-ups, and what they post in turn, a chance to run before a test reads
    // the window.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A row as "SIRA|SUTUN|TIP|ALAN|BOY|DECIMAL|FORMAT", Null as "~"; "yok" when there is none.
std::string satir(qlonglong id)
{
    // DECIMAL stands before FORMAT here although the window handles the format as well, so an
    // expected string ends in width, decimals, format: "3|1|N|Tutar|~|2|NUMR" is a row with no
    // width and 2 decimals.
    auto rs = db::Baglanti().query("SELECT SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT FROM SozlesmeTanim WHERE ID = ?",
                                   {id});
    if (rs->eof())
        return "yok";
    QStringList s;
    // Null and empty text must stay apart, because adding and saving differ in just that: a format
    // left empty reads "~" at the end after adding and nothing at all after saving.
    for (int i = 0; i < rs->fieldCount(); ++i)
        s << (rs->value(i).isNull() ? QStringLiteral("~") : rs->value(i).toString());
    return s.join(u'|').toStdString();
}

// Counts the whole table, so a test can show that a refused entry inserted nothing, whatever key
// it would have got.
long satirSayisi() { return db::Baglanti().query("SELECT ID FROM SozlesmeTanim")->recordCount(); }

// The members are destroyed in reverse order, so the frame goes before the seam and the
// environment. The window pointer is not owned here, and tablo replaces it: a widget pointer taken
// before tablo must not be used after it.
struct Editor : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    test::Frame frame;
    frmSipYazTanim* w = nullptr;

    void SetUp() override
    {
        // The window is opened by name, so its name has to be registered before ac asks for it.
        // TearDown takes the name out again for the next test.
        SozlesmePencereleriniKaydet();
        ac();
    }
    void TearDown() override { ui::unregisterWindow(QStringLiteral("frmSipYazTanim")); }

    void ac()
    {
        w = qobject_cast<frmSipYazTanim*>(ui::showChild(QStringLiteral("frmSipYazTanim")));
        isle();
        // Called from SetUp, a failure here keeps the test body from running on a null window.
        ASSERT_NE(w, nullptr);
    }
    // Rows put in under the window, then the window opened again on them.
    void tablo(const char* sql)
    {
        // The window is closed before the table changes and opened afterwards, so grid and inputs
        // start from the new rows and not from what an earlier load left.
        w->close();
        isle();
        // The delete goes first, so the table holds the given rows and none of the delivered
        // layout. An empty script simply leaves an empty table.
        db::Baglanti().execScript(QStringLiteral("DELETE FROM SozlesmeTanim;") + QString::fromUtf8(sql));
        ac();
    }
    // A type missing from the list stops here instead of letting the test go on with the type
    // chosen before.
    void tip(const char* t) { ASSERT_TRUE(ui::setListText(w->cmbTip, QString::fromUtf8(t))); }
    // Sets the three inputs without which adding does nothing. The other inputs keep what they
    // hold, so a caller sets those afterwards, when the type has decided which of them are shown.
    void gir(const char* sira, const char* sutun, const char* t)
    {
        w->txtSira->setText(QString::fromLatin1(sira));
        w->txtSutun->setText(QString::fromLatin1(sutun));
        tip(t);
    }
    // Picks the grid row (rows in SIRA, SUTUN order).
    void sec(int row)
    {
        // The pick comes from a real double click on the cell, not from a call to the handler. The
        // index holds as long as no row's SIRA or SUTUN changes.
        test::doubleClickCell(w->DataGrid1, row, 1);
        isle();
    }
    // Asks whether the widget would show if the window did, so the answer depends on the type
    // rules and not on whether the window is really on screen.
    bool gorunur(QWidget* c) const { return c->isVisibleTo(w); }
};

TEST_F(Editor, InputsFollowTheType)
{
    // One row per type with the inputs it shows. The last number is how many typed characters the
    // decimals box takes, and it is read just for types that show that box.
    const struct {
        const char* tip;
        bool alan, detay, format, boy, decimal;
        int decimalSiniri;
    } durumlar[] = {
        {"Seçin", true, false, true, true, true, 1},
        {"A", false, false, false, true, false, 1},
        {"C", false, false, false, true, false, 1},
        {"P", false, false, false, true, false, 1},
        {"S", false, false, false, true, false, 1},
        {"B", true, false, true, false, false, 1},
        {"D", false, true, false, true, true, 2},
        {"N", true, false, true, false, true, 1},
        {"Y", false, false, false, false, false, 1},
        {"T", false, true, false, false, false, 1},
    };
    // The types run through one window, so each choice must undo the one before. N follows D: the
    // text box has to go away again and the decimals limit has to fall from 2 back to 1.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.tip);
        tip(d.tip);
        EXPECT_EQ(gorunur(w->cmbAlan), d.alan);
        EXPECT_EQ(gorunur(w->lblAlan), d.alan);
        EXPECT_EQ(gorunur(w->txtDetay), d.detay);
        EXPECT_EQ(gorunur(w->cmbFormat), d.format);
        EXPECT_EQ(gorunur(w->lblFormat), d.format);
        EXPECT_EQ(gorunur(w->txtBoy), d.boy);
        EXPECT_EQ(gorunur(w->lblBoy), d.boy);
        EXPECT_EQ(gorunur(w->txtDecimal), d.decimal);
        EXPECT_EQ(gorunur(w->lblDecimal), d.decimal);
        // A hidden box cannot take the focus, so typing is tried where the box is shown. It is
        // cleared first, because a digit already in it would use up the limit.
        if (d.decimal) {
            w->txtDecimal->clear();
            w->txtDecimal->setFocus();
            // The keys have to be typed: the limit does not cut text set by code, as the 99999
            // that stays in txtSira in NumberBoxesTakeWholeNumbersOnly shows. Of "123", D keeps
            // "12" and the others keep "1".
            test::type(w->txtDecimal, QStringLiteral("123"));
            EXPECT_EQ(w->txtDecimal->text().size(), d.decimalSiniri);
        }
    }
}

TEST_F(Editor, ListsAndLimitsAsLoaded)
{
    // An empty entry still adds its comma, so ",NBR,NUMR,TURKCE" means four entries with an empty
    // one first.
    auto girdiler = [](QComboBox* c) {
        QStringList s;
        for (int i = 0; i < c->count(); ++i)
            s << c->itemText(i);
        return s.join(u',');
    };
    EXPECT_EQ(w->windowTitle(), "Sipariş Yazıcı Tanımlama Ekranı");
    EXPECT_EQ(girdiler(w->cmbTip), "Seçin,A,B,C,D,N,P,S,Y,T");
    EXPECT_EQ(girdiler(w->cmbAlan), "Seçin,Adres,AdSoyad,BMVergisi,FaizOran,FaizTutar,GecikmeOran,Gun,Il_Ad,Ilce,"
                                    "IskontoOran,Odenecek,Odenecek2,PostaKod,SozlesmeNo,SozlesmeSeri,Tarih,TarihAy,"
                                    "TarihGun,TarihYil,Tutar,VergiDairesi,VergiKimlikNo,Yaziyla,DamgaVergi");
    EXPECT_EQ(girdiler(w->cmbFormat), ",NBR,NUMR,TURKCE");
    EXPECT_EQ(w->cmdEkle->text(), "Ekle");
    // Nothing is picked yet, so there is no row to delete.
    EXPECT_FALSE(w->cmdsil->isEnabled());
    EXPECT_EQ(w->txtBoy->text(), "0");
    EXPECT_EQ(w->txtDecimal->text(), "0");
    // The first pair fixes the type of the list and the braces after it are built to match. Six
    // digits are typed, more than any of these boxes takes, so the length left is the limit
    // itself.
    for (auto [kutu, sinir] : {std::pair{w->txtSira, 4}, {w->txtSutun, 4}, {w->txtBoy, 3}}) {
        kutu->clear();
        kutu->setFocus();
        test::type(kutu, QStringLiteral("123456"));
        EXPECT_EQ(kutu->text().size(), sinir) << kutu->objectName().toStdString();
    }
    // The grid: every row of the delivered layout, the key hidden, the widths given.
    EXPECT_EQ(w->DataGrid1->rowCount(), satirSayisi());
    EXPECT_FALSE(w->DataGrid1->isColumnHidden(w->DataGrid1->columnIndex("SIRA")));
    EXPECT_TRUE(w->DataGrid1->isColumnHidden(w->DataGrid1->columnIndex("ID")));
    // Widths are given in twips and compared in pixels through the same conversion, which keeps
    // the check independent of the screen's resolution.
    for (auto [alan, twips] : {std::pair{"SIRA", 500}, {"SUTUN", 800}, {"TIP", 500}, {"ALAN", 2000}, {"BOY", 1200},
                               {"FORMAT", 1100}})
        EXPECT_EQ(w->DataGrid1->columnWidth(w->DataGrid1->columnIndex(alan)), ui::twipsToPixels(twips)) << alan;
    // 500 twips cannot show the caption "DECIMAL": that width gives way.
    EXPECT_GT(w->DataGrid1->columnWidth(w->DataGrid1->columnIndex("DECIMAL")), ui::twipsToPixels(500));
}

TEST_F(Editor, AddingWritesOnlyTheShownInputsUnderTheNextKey)
{
    // Starting from an empty table makes the keys predictable: the rows below get 1 to 6 in turn.
    tablo("");
    // A null pointer leaves that input alone, while an empty string sets it empty. Some values are
    // meant for hidden inputs, such as the width 18 for N, and must not turn up in the stored row.
    const struct {
        const char* ad;
        const char* sira;
        const char* tip;
        const char* alan;     // field list entry, or the text box for D and T
        const char* format;
        const char* boy;
        const char* decimal;
        qlonglong id;
        const char* beklenen;
    } durumlar[] = {
        {"the first row of an empty table gets key 1; hidden inputs stay Null", "1", "A", nullptr, nullptr, "10", "5",
         1, "1|1|A|~|10|~|~"},
        {"B with the field list at Seçin and the empty format: neither written", "2", "B", "Seçin", "", "7", "7", 2,
         "2|1|B|~|~|~|~"},
        {"N has no width", "3", "N", "Tutar", "NUMR", "18", "2", 3, "3|1|N|Tutar|~|2|NUMR"},
        {"an apostrophe stays", "4", "T", "O'nun", nullptr, nullptr, nullptr, 4, "4|1|T|O'nun|~|~|~"},
        {"an empty width is Null", "5", "P", nullptr, nullptr, "", nullptr, 5, "5|1|P|~|~|~|~"},
        {"D: the column list and two-digit reserved lines", "6", "D", "K30,V42", nullptr, "1", "12", 6,
         "6|1|D|K30,V42|1|12|~"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The type is chosen before the rest, because the two checks below ask which box is shown
        // for it.
        gir(d.sira, "1", d.tip);
        if (d.alan && gorunur(w->cmbAlan)) {
            ASSERT_TRUE(ui::setListText(w->cmbAlan, QString::fromUtf8(d.alan)));
        }
        // No type shows the field list and the text box together, so the value goes into one of
        // them at most. D and T take free text, which the list could not hold.
        if (d.alan && gorunur(w->txtDetay))
            w->txtDetay->setText(QString::fromUtf8(d.alan));
        // Looking up the empty string finds the list's empty entry, so that case picks an entry
        // and does not clear the selection.
        if (d.format)
            w->cmbFormat->setCurrentIndex(w->cmbFormat->findText(QString::fromLatin1(d.format)));
        if (d.boy)
            w->txtBoy->setText(QString::fromLatin1(d.boy));
        if (d.decimal)
            w->txtDecimal->setText(QString::fromLatin1(d.decimal));
        w->cmdEkle->click();
        EXPECT_EQ(satir(d.id), d.beklenen);
        // The key of the new row stays in seciliID although the button reads Ekle again. The next
        // pass still inserts a row, so the key alone does not mean that a row is being corrected.
        EXPECT_EQ(w->seciliID(), d.id);
        // Cleared for the next row, the text box kept.
        EXPECT_EQ(w->txtSira->text(), "");
        EXPECT_EQ(w->txtSutun->text(), "");
        EXPECT_EQ(w->txtBoy->text(), "0");
        EXPECT_EQ(w->txtDecimal->text(), "0");
        EXPECT_EQ(w->cmbTip->currentText(), "Seçin");
        EXPECT_TRUE(gorunur(w->cmbAlan));
        EXPECT_EQ(w->cmdEkle->text(), "Ekle");
    }
    // The text of the last row, D, is still there after the inputs were cleared.
    EXPECT_EQ(w->txtDetay->text(), "K30,V42");
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(w->DataGrid1->rowCount(), 6);

    // The largest key deleted is given again.
    sec(5);
    // The answer has to be waiting before the click, since the question is asked while the click
    // is being handled.
    seam.answer(ui::Answer::Yes);
    w->cmdsil->click();
    EXPECT_EQ(satir(6), "yok");
    // The keys left are 1 to 5, so the next one is 5 + 1 = 6, the key just freed.
    gir("7", "1", "Y");
    w->cmdEkle->click();
    EXPECT_EQ(satir(6), "7|1|Y|~|~|~|~");
}

TEST_F(Editor, AddingWithoutRowColumnOrTypeDoesNothing)
{
    const long once = satirSayisi();
    // Each entry lacks one of row, column and type, with the other two filled, so each is shown to
    // be required by itself.
    for (auto [sira, sutun, t] : {std::tuple{"", "1", "A"}, {"1", "", "A"}, {"1", "1", "Seçin"}}) {
        gir(sira, sutun, t);
        w->cmdEkle->click();
        EXPECT_EQ(satirSayisi(), once);
        // The input staying as typed tells this quiet refusal from a successful add, which would
        // have cleared it.
        EXPECT_EQ(w->txtSira->text(), QString::fromLatin1(sira));
    }
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Editor, SavingAPickedRowWritesEveryShownInputAndKeepsTheHiddenOnes)
{
    // Grid rows in SIRA order: 0 B on Seçin, 1 N with a width, 2 B, 3 A, 4 D.
    tablo("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT) VALUES"
          " (11, 1, 1, 'B', NULL, NULL, NULL, NULL),"
          " (12, 2, 1, 'N', 'Tutar', 15, 2, 'NUMR'),"
          " (13, 3, 1, 'B', 'AdSoyad', NULL, NULL, 'TURKCE'),"
          " (14, 4, 1, 'A', NULL, 30, NULL, NULL),"
          " (15, 5, 1, 'D', 'K30,V42', 2, 12, NULL)");
    // The change runs after the pick, which would otherwise overwrite it with the stored values.
    // The expected rows show stored values of hidden inputs surviving, such as the width 15 of N.
    const struct {
        const char* ad;
        int row;
        qlonglong id;
        std::function<void(Editor&)> degistir;
        const char* beklenen;
    } durumlar[] = {
        {"Seçin and the empty format are written on saving", 0, 11, [](Editor&) {}, "1|1|B|Seçin|~|~|"},
        {"the hidden width of N is kept", 1, 12, [](Editor& e) { e.w->txtDecimal->setText("3"); },
         "2|1|N|Tutar|15|3|NUMR"},
        {"B changed to A keeps its field and format", 2, 13,
         [](Editor& e) {
             e.tip("A");
             e.w->txtBoy->setText("20");
         },
         "3|1|A|AdSoyad|20|~|TURKCE"},
        {"A changed to T takes the text box", 3, 14,
         [](Editor& e) {
             e.tip("T");
             e.w->txtDetay->setText("Merhaba");
         },
         "4|1|T|Merhaba|30|~|~"},
        {"an emptied width is Null", 4, 15, [](Editor& e) { e.w->txtBoy->clear(); }, "5|1|D|K30,V42|~|12|~"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // None of the changes touches SIRA or SUTUN, so the grid keeps its order after each save
        // and the row numbers in the table stay right.
        sec(d.row);
        EXPECT_EQ(w->seciliID(), d.id);
        EXPECT_EQ(w->cmdEkle->text(), "Kaydet");
        EXPECT_TRUE(w->cmdsil->isEnabled());
        d.degistir(*this);
        w->cmdEkle->click();
        // Saving writes the shown lists as they stand: row 11 gets the text "Seçin" and an empty
        // format where it had Null. Adding the same choices leaves both Null.
        EXPECT_EQ(satir(d.id), d.beklenen);
        EXPECT_EQ(w->cmdEkle->text(), "Ekle");
        EXPECT_FALSE(w->cmdsil->isEnabled());
    }
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Editor, PickingFillsTheInputs)
{
    // The three picks build on each other: what the second and third leave in a list depends on
    // the pick before, so their order matters.
    tablo("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT) VALUES"
          " (1, 1, 1, 'N', 'FaizOran', NULL, 2, 'NUMR'),"
          " (2, 2, 1, 'D', 'K30,V42', 3, 12, NULL),"
          " (3, 3, 1, 'x', NULL, NULL, NULL, '')");
    sec(0);
    EXPECT_EQ(w->txtSira->text(), "1");
    // A stored Null shows as an empty box, not as the 0 that a cleared form starts with.
    EXPECT_EQ(w->txtBoy->text(), "");
    EXPECT_EQ(w->txtDecimal->text(), "2");
    EXPECT_EQ(w->cmbAlan->currentText(), "FaizOran");
    EXPECT_EQ(w->cmbFormat->currentText(), "NUMR");
    // The text box is filled from the field even while it is hidden, so a later change to D or T
    // starts with that text.
    EXPECT_EQ(w->txtDetay->text(), "FaizOran");
    EXPECT_TRUE(gorunur(w->cmbAlan));
    EXPECT_FALSE(gorunur(w->txtBoy));

    // A list that does not hold the value stays where it stood.
    sec(1);
    EXPECT_EQ(w->seciliID(), 2);
    EXPECT_EQ(w->cmbTip->currentText(), "D");
    EXPECT_EQ(w->cmbAlan->currentText(), "FaizOran");
    // A Null format does move its list, to the empty entry, unlike the field list, which has no
    // entry for "K30,V42".
    EXPECT_EQ(w->cmbFormat->currentText(), "");
    EXPECT_EQ(w->txtDetay->text(), "K30,V42");
    EXPECT_EQ(w->txtDecimal->text(), "12");
    EXPECT_TRUE(gorunur(w->txtDetay));
    EXPECT_FALSE(gorunur(w->cmbAlan));

    sec(2);
    // The stored type is 'x', which the list lacks, so the D of the pick before remains. The Null
    // field, by contrast, puts its list on Seçin.
    EXPECT_EQ(w->cmbTip->currentText(), "D");
    EXPECT_EQ(w->cmbAlan->currentText(), "Seçin");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Editor, NumberBoxesTakeWholeNumbersOnly)
{
    tablo("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, BOY) VALUES (1, 1, 1, 'A', 30)");
    // The box is given as a function so that it is looked up in the window at hand. The flag
    // chooses between correcting the stored row and adding a new one.
    const struct {
        const char* ad;
        bool kaydet;
        const char* tip;
        std::function<QLineEdit*(frmSipYazTanim*)> kutu;
        const char* metin;
        const char* mesaj;
    } durumlar[] = {
        {"letters in the row", false, "A", [](frmSipYazTanim* f) { return f->txtSira; }, "1a",
         "Sıra bir tam sayı olmalı"},
        {"a fraction in the column", false, "A", [](frmSipYazTanim* f) { return f->txtSutun; }, "1,5",
         "Sütun bir tam sayı olmalı"},
        {"beyond the column's range", false, "A", [](frmSipYazTanim* f) { return f->txtSira; }, "99999",
         "Sıra bir tam sayı olmalı"},
        {"letters in the width", false, "C", [](frmSipYazTanim* f) { return f->txtBoy; }, "x",
         "Boy bir tam sayı olmalı"},
        {"a sign alone in the decimals", false, "N", [](frmSipYazTanim* f) { return f->txtDecimal; }, "-",
         "Decimal bir tam sayı olmalı"},
        {"an emptied row on saving", true, "A", [](frmSipYazTanim* f) { return f->txtSira; }, "",
         "Sıra bir tam sayı olmalı"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        seam.clear();
        // Cancelling drops the refused input of the case before and returns to adding. Without it
        // a left-over bad value could raise the message meant for another box.
        w->cmdVazgec->click();
        if (d.kaydet)
            sec(0);
        else
            gir("9", "1", d.tip);
        // Text set by code passes the typing limit, so five digits reach txtSira and the check on
        // adding has to refuse them.
        d.kutu(w)->setText(QString::fromLatin1(d.metin));
        w->cmdEkle->click();
        ASSERT_EQ(seam.shown().size(), 1u);
        // An empty row number counts as an error when a picked row is saved, whereas adding with
        // it does nothing and says nothing.
        EXPECT_EQ(seam.last().text, QString::fromUtf8(d.mesaj));
        EXPECT_EQ(seam.last().title, "Hatalı Giriş");
        EXPECT_EQ(d.kutu(w)->text(), QString::fromLatin1(d.metin));
        EXPECT_EQ(w->cmbTip->currentText(), QString::fromLatin1(d.tip));
        // Row 9 was not added and row 1 still has its old values, so a refusal writes nothing in
        // either mode.
        EXPECT_EQ(satirSayisi(), 1);
        EXPECT_EQ(satir(1), "1|1|A|~|30|~|~");
    }
}

TEST_F(Editor, DeleteAsksThenDropsThePick)
{
    tablo("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN) VALUES (1, 1, 1, 'T', 'a'), (2, 2, 1, 'T', 'b')");
    sec(1);
    // A refused question leaves both the row and the pick, so the button still reads Kaydet and a
    // second press can delete without picking again.
    seam.answer(ui::Answer::No);
    w->cmdsil->click();
    EXPECT_EQ(seam.last().text, "Silmek istediğinizden Emin misiniz?");
    EXPECT_EQ(seam.last().title, "SİLME ONAYI");
    EXPECT_EQ(seam.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(seam.last().icon, ui::Icon::None);
    EXPECT_EQ(satir(2), "2|1|T|b|~|~|~");
    EXPECT_EQ(w->cmdEkle->text(), "Kaydet");

    seam.answer(ui::Answer::Yes);
    w->cmdsil->click();
    EXPECT_EQ(satir(2), "yok");
    EXPECT_EQ(w->DataGrid1->rowCount(), 1);
    // Deleting resets the key to 0, while adding leaves the new row's key in it.
    EXPECT_EQ(w->seciliID(), 0);
    EXPECT_EQ(w->cmdEkle->text(), "Ekle");
    EXPECT_FALSE(w->cmdsil->isEnabled());
    EXPECT_EQ(w->txtDetay->text(), "b");
}

TEST_F(Editor, CancelDropsTheChangeAndKeepsTheTextBox)
{
    tablo("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN) VALUES (1, 1, 1, 'T', 'metin')");
    sec(0);
    // The change is made in the box and not saved, so the stored 1 must survive the cancel.
    w->txtSira->setText("5");
    w->cmdVazgec->click();
    EXPECT_EQ(satir(1), "1|1|T|metin|~|~|~");
    EXPECT_EQ(w->seciliID(), 0);
    EXPECT_EQ(w->cmdEkle->text(), "Ekle");
    EXPECT_FALSE(w->cmdsil->isEnabled());
    EXPECT_EQ(w->txtSira->text(), "");
    EXPECT_EQ(w->cmbTip->currentText(), "Seçin");
    EXPECT_EQ(w->txtDetay->text(), "metin");
}

TEST_F(Editor, AFailingStatementIsShownAndTheInputsStay)
{
    const long once = satirSayisi();
    gir("1", "1", "T");
    // The database is expected to refuse 300 characters for the field, so the failure comes from
    // the statement itself and not from one of the window's own checks.
    w->txtDetay->setText(QString(300, u'x'));
    w->cmdEkle->click();
    ASSERT_EQ(seam.shown().size(), 1u);
    // Just the start is compared, because what follows the line break is the database's own
    // wording.
    EXPECT_TRUE(seam.last().text.startsWith("Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\n")) << seam.last().text.toStdString();
    EXPECT_EQ(seam.last().title, "Hata");
    EXPECT_EQ(satirSayisi(), once);
    // Inputs are cleared after a write that worked, so here the row and type remain for another
    // try.
    EXPECT_EQ(w->txtSira->text(), "1");
    EXPECT_EQ(w->cmbTip->currentText(), "T");
}

TEST(EditorOpening, TheSettingsButtonOpensIt)
{
    test::Env env;
    test::ScriptedSeam seam;
    test::Frame frame;
    // IniDosya is global. It points to the environment's file before the settings window is
    // created and gets its old value back at the end, so later tests do not see this path.
    const QString eskiIni = IniDosya;
    IniDosya = env.iniPath();
    ui::registerWindow(QStringLiteral("frmIni"), [] { return new frmIni; });
    SozlesmePencereleriniKaydet();
    auto* f = qobject_cast<frmIni*>(ui::showChild(QStringLiteral("frmIni")));
    isle();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmdSipTanim->isEnabled());
    f->cmdSipTanim->click();
    isle();
    EXPECT_NE(qobject_cast<frmSipYazTanim*>(ui::openWindow(QStringLiteral("frmSipYazTanim"))), nullptr);
    // Opening the editor leaves the settings window open, and it is still the same one.
    EXPECT_EQ(ui::openWindow(QStringLiteral("frmIni")), f);
    // The frame closes its windows before their names are unregistered.
    frame.close();
    ui::unregisterWindow(QStringLiteral("frmIni"));
    ui::unregisterWindow(QStringLiteral("frmSipYazTanim"));
    IniDosya = eskiIni;
}

} // namespace
