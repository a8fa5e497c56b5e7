// The company record window, driven through its controls inside the frame.
#include "customers/frmFirma.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Uygulama.h"
#include "customers/pencere_surucu.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

// Returns the first column of the first row. Without a row the QVariant is invalid, which reads as
// 0 or as an empty text.
QVariant tek(const QString& sql)
{
    auto rs = db::Baglanti().query(sql);
    return rs->eof() ? QVariant() : rs->value(0);
}

// Only labels 3 to 5 change with the kind of owner. The same three boxes hold surname, first name
// and father's name for a person, and the parts of the title for a company.
QStringList etiketler(const frmFirma* w)
{
    return {w->lblAlan[3]->text(), w->lblAlan[4]->text(), w->lblAlan[5]->text()};
}

const QStringList kisiEtiketleri{"Soyadı:", "Adı:", "Baba Adı:"};
const QStringList unvanEtiketleri{"Ünvan:", "Ünvan Devam 1:", "Ünvan Devam 2:"};

// The frame is declared last, so its windows are gone before the seam and the database are taken
// down.
struct FirmaTest : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    surucu::Cerceve cerceve;

    // These globals outlive a single test, so they are set afresh each time. The values differ
    // from what the tests save, which makes a changed or an untouched series visible.
    void SetUp() override
    {
        FirmaAdi = "Eski Firma";
        FirmaSozlesmeSeri = "AA";
        FirmaFaturaSeri = "AB";
    }
    frmFirma* ac() { return cerceve.ac<frmFirma>("frmFirma"); }
    bool acik() const { return ui::openWindow("frmFirma") != nullptr; }
};

TEST_F(FirmaTest, ControlsCarryTheirNamesCaptionsAndLimits)
{
    frmFirma* w = ac();
    ASSERT_NE(w, nullptr);
    struct Kutu {
        const char* name;
        int maxLength;
    };
    // QLineEdit cuts text set by code to the same limit, so values used in the tests must fit:
    // "1234567890" fills all ten places of txtVergiKimlikNo, and the series hold two letters.
    for (const Kutu& k : std::vector<Kutu>{{"txtKurulusKod", 2}, {"txtVergiKimlikNo", 10}, {"txtSoyadi", 20},
                                           {"txtAdi", 16}, {"txtBabaAdi", 16}, {"txtAdres", 50}, {"txtIlce", 15},
                                           {"txtPostaKod", 5}, {"txtFaturaSeri", 2}, {"txtSozlesmeSeri", 2}}) {
        auto* e = w->findChild<QLineEdit*>(k.name);
        ASSERT_NE(e, nullptr) << k.name;
        EXPECT_EQ(e->maxLength(), k.maxLength) << k.name;
    }
    struct Yazi {
        const char* name;
        QString text;
    };
    // Labels 3 to 5 are left out because their text depends on the chosen kind.
    const std::vector<Yazi> yazilar = {
        {"lblAlan(0)", "Kuruluş Kodu:"}, {"lblAlan(1)", "Vergi Kimlik No:"}, {"lblAlan(2)", "Tür:"},
        {"lblAlan(6)", "Adres:"}, {"lblAlan(7)", "İlçe:"}, {"lblAlan(8)", "Posta Kodu:"}, {"lblAlan(9)", "İl:"},
        {"lblAlan(10)", "Fatura Seri:"}, {"lblAlan(11)", "Sözleşme Seri:"},
        {"lblNot", "(Doruvalçılar için bu alan 11 olmalıdır.)"},
    };
    for (const Yazi& y : yazilar) {
        auto* l = w->findChild<QLabel*>(y.name);
        ASSERT_NE(l, nullptr) << y.name;
        EXPECT_EQ(l->text(), y.text) << y.name;
    }
    const std::vector<Yazi> butonlar = {{"cmdUpdate", "Kaydet"}, {"cmdCancel", "İptal"}, {"Command1", "Çıkış"}};
    for (const Yazi& b : butonlar) {
        auto* p = w->findChild<QPushButton*>(b.name);
        ASSERT_NE(p, nullptr) << b.name;
        EXPECT_EQ(p->text(), b.text) << b.name;
    }
    auto* tur = w->findChild<QComboBox*>("cmbTur");
    ASSERT_NE(tur, nullptr);
    ASSERT_EQ(tur->count(), 2);
    EXPECT_EQ(tur->itemText(0), "Kişi");
    // The item data is the value stored in Tur, one above the list position.
    EXPECT_EQ(tur->itemData(0).toInt(), 1);
    EXPECT_EQ(tur->itemText(1), "Kuruluş");
    EXPECT_EQ(tur->itemData(1).toInt(), 2);
    auto* il = w->findChild<QComboBox*>("cmbIl");
    ASSERT_NE(il, nullptr);
    // Province codes follow the same pattern: position 33 carries code 34.
    EXPECT_EQ(il->itemData(33).toInt(), 34);
}

TEST_F(FirmaTest, SavedRecordComesBackAndRefreshesTheSeries)
{
    frmFirma* w = ac();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Doruval Firma Bilgileri");
    // The delivered row: empty texts, "Kuruluş", the 34th province.
    EXPECT_EQ(w->cmbTur->currentText(), "Kuruluş");
    EXPECT_EQ(etiketler(w), unvanEtiketleri);
    EXPECT_EQ(w->cmbIl->currentIndex(), 33);
    EXPECT_EQ(w->cmbIl->count(), 81);
    EXPECT_EQ(w->cmbIl->itemText(5), "Ankara");

    w->txtKurulusKod->setText("11");
    w->txtVergiKimlikNo->setText("1234567890");
    // The change of kind must reach the labels at once, before anything is saved.
    ui::setListIndex(w->cmbTur, 0);
    EXPECT_EQ(etiketler(w), kisiEtiketleri);
    w->txtSoyadi->setText("O'Neil Finans");
    w->txtAdi->setText("Ali");
    w->txtBabaAdi->setText("");
    w->txtAdres->setText("Atatürk Bulvarı No:5");
    w->txtIlce->setText("Çankaya");
    w->txtPostaKod->setText("06100");
    // Position 5 is Ankara, stored below as IlKod 6.
    w->cmbIl->setCurrentIndex(5);
    w->txtFaturaSeri->setText("FB");
    w->txtSozlesmeSeri->setText("SB");
    surucu::tikla(w->cmdUpdate);

    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Bilgiler Kaydedildi.");
    EXPECT_EQ(seam.last().title, "Bilgi");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
    // The save renews both series in memory, so they apply without a restart.
    EXPECT_EQ(FirmaSozlesmeSeri, "SB");
    EXPECT_EQ(FirmaFaturaSeri, "FB");
    EXPECT_EQ(FirmaAdi, "Eski Firma");   // the title keeps its name until the next start
    // The window closes itself after the message; the events must run before it is gone from the
    // open windows.
    surucu::isle();
    EXPECT_FALSE(acik());

    // The table keeps its single row: the save updates it and does not add a second.
    EXPECT_EQ(tek("SELECT COUNT(*) FROM Firma").toInt(), 1);
    auto rs = db::Baglanti().query("SELECT * FROM Firma");
    EXPECT_EQ(rs->value("Kuruluskod").toString(), "11");
    EXPECT_EQ(rs->value("Tur").toInt(), 1);
    EXPECT_EQ(rs->value("Soyadi").toString(), "O'Neil Finans");
    // A box left empty is stored as an empty text, not as Null.
    EXPECT_FALSE(rs->isNull("BabaAdi"));
    EXPECT_EQ(rs->value("BabaAdi").toString(), "");
    EXPECT_EQ(rs->value("IlKod").toInt(), 6);
    EXPECT_EQ(rs->value("FaturaSeri").toString(), "FB");
    EXPECT_EQ(rs->value("SozlesmeSeri").toString(), "SB");

    // The window is opened anew, so these values come from the table and not from the old
    // controls.
    w = ac();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtSoyadi->text(), "O'Neil Finans");
    EXPECT_EQ(w->txtAdres->text(), "Atatürk Bulvarı No:5");
    EXPECT_EQ(w->cmbTur->currentText(), "Kişi");
    EXPECT_EQ(etiketler(w), kisiEtiketleri);
    EXPECT_EQ(w->cmbIl->currentText(), "Ankara");
    EXPECT_EQ(w->txtSozlesmeSeri->text(), "SB");
}

TEST_F(FirmaTest, EmptyTableGetsABlankRowAndASaveStoresEmptyTexts)
{
    db::Baglanti().exec("DELETE FROM Firma");
    frmFirma* w = ac();
    ASSERT_NE(w, nullptr);
    // Opening the window is enough to create the row; nothing has been saved yet.
    EXPECT_EQ(tek("SELECT COUNT(*) FROM Firma").toInt(), 1);
    // COALESCE is Null only when all the listed columns are Null, so the count of 1 shows that the
    // new row is blank throughout.
    EXPECT_EQ(tek("SELECT COUNT(*) FROM Firma WHERE COALESCE(Kuruluskod, VergiKimlikNo, Tur, Soyadi, Adi,"
                  " BabaAdi, Adres, Ilce, PostaKod, IlKod, FaturaSeri, SozlesmeSeri) IS NULL").toInt(), 1);
    EXPECT_EQ(w->txtSoyadi->text(), "");
    EXPECT_EQ(w->txtSozlesmeSeri->text(), "");
    // The Null kind and province are shown as the default entries, which the save below then
    // stores as 2 and 34.
    EXPECT_EQ(w->cmbTur->currentText(), "Kuruluş");
    EXPECT_EQ(etiketler(w), unvanEtiketleri);
    EXPECT_EQ(w->cmbIl->currentIndex(), 33);

    surucu::tikla(w->cmdUpdate);
    EXPECT_EQ(seam.last().text, "Bilgiler Kaydedildi.");
    // Start-up refuses a Null name or series; empty texts it accepts.
    auto rs = db::Baglanti().query("SELECT * FROM Firma");
    for (const char* kolon : {"Kuruluskod", "VergiKimlikNo", "Soyadi", "Adi", "BabaAdi", "Adres", "Ilce",
                              "PostaKod", "FaturaSeri", "SozlesmeSeri"}) {
        EXPECT_FALSE(rs->isNull(kolon)) << kolon;
        EXPECT_EQ(rs->value(kolon).toString(), "") << kolon;
    }
    EXPECT_EQ(rs->value("Tur").toInt(), 2);
    EXPECT_EQ(rs->value("IlKod").toInt(), 34);
    // The series in memory follows the saved row even when it is empty, replacing the "AA" from
    // SetUp.
    EXPECT_EQ(FirmaSozlesmeSeri, "");
}

TEST_F(FirmaTest, SaveStoresTheRecordWhenTheRowHasGone)
{
    frmFirma* w = ac();
    ASSERT_NE(w, nullptr);
    // The row disappears while the window is open. An update alone would then change nothing, so
    // the save has to insert the record.
    db::Baglanti().exec("DELETE FROM Firma");
    w->txtSoyadi->setText("Doruval");
    w->txtSozlesmeSeri->setText("SA");
    surucu::tikla(w->cmdUpdate);
    EXPECT_EQ(seam.last().text, "Bilgiler Kaydedildi.");
    EXPECT_EQ(tek("SELECT COUNT(*) FROM Firma").toInt(), 1);
    EXPECT_EQ(tek("SELECT Soyadi FROM Firma").toString(), "Doruval");
    EXPECT_EQ(tek("SELECT SozlesmeSeri FROM Firma").toString(), "SA");
}

TEST_F(FirmaTest, KindAndProvinceShowTheirListPositions)
{
    struct Case {
        QVariant tur, ilKod;
        QString turText;
        QStringList labels;
        int ilIndex;
    };
    // Stored values count from 1 and list positions from 0, so code 6 selects position 5 and 81
    // the last one, 80. Null and 0 fall back to the same defaults as values above the range.
    const std::vector<Case> cases = {
        {1, 6, "Kişi", kisiEtiketleri, 5},
        {2, 81, "Kuruluş", unvanEtiketleri, 80},
        {QVariant(), QVariant(), "Kuruluş", unvanEtiketleri, 33},
        {0, 0, "Kuruluş", unvanEtiketleri, 33},
        {3, 82, "Kuruluş", unvanEtiketleri, 33},   // outside the lists: the default entries
    };
    for (const Case& c : cases) {
        // The table has one row, so the update needs no condition.
        db::Baglanti().exec("UPDATE Firma SET Tur = ?, IlKod = ?", {c.tur, c.ilKod});
        frmFirma* w = ac();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->cmbTur->currentText(), c.turText) << c.tur.toString().toStdString();
        EXPECT_EQ(etiketler(w), c.labels) << c.tur.toString().toStdString();
        EXPECT_EQ(w->cmbIl->currentIndex(), c.ilIndex) << c.ilKod.toString().toStdString();
        // The window has to be closed in each round, because the row is read when it opens.
        surucu::tikla(w->Command1);
        surucu::isle();
        ASSERT_FALSE(acik());
    }
    // A value outside the lists is replaced by its default without a message.
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(FirmaTest, CancelRestoresAndExitLeavesWithoutWriting)
{
    // IlKod 7 is expected back as position 6. The series "SA" differs on purpose from the "AA"
    // held in memory.
    db::Baglanti().exec("UPDATE Firma SET Tur = 1, Soyadi = 'Kaya', Adi = 'Ali', SozlesmeSeri = 'SA', IlKod = 7");
    frmFirma* w = ac();
    ASSERT_NE(w, nullptr);
    w->txtSoyadi->setText("Başka");
    w->txtSozlesmeSeri->setText("ZZ");
    ui::setListIndex(w->cmbTur, 1);
    w->cmbIl->setCurrentIndex(0);
    // Cancel brings back the boxes, the kind with its labels and the province, and leaves the
    // window open.
    surucu::tikla(w->cmdCancel);
    EXPECT_EQ(w->txtSoyadi->text(), "Kaya");
    EXPECT_EQ(w->txtSozlesmeSeri->text(), "SA");
    EXPECT_EQ(w->cmbTur->currentText(), "Kişi");
    EXPECT_EQ(etiketler(w), kisiEtiketleri);
    EXPECT_EQ(w->cmbIl->currentIndex(), 6);
    EXPECT_TRUE(acik());

    w->txtSoyadi->setText("Başka");
    // Unlike cancel, this button closes the window; the changed name is dropped without a
    // question.
    surucu::tikla(w->Command1);
    surucu::isle();
    EXPECT_FALSE(acik());
    EXPECT_EQ(tek("SELECT Soyadi FROM Firma").toString(), "Kaya");
    // Memory still has "AA" although the row says "SA", so opening the window does not load the
    // series; only a save does.
    EXPECT_EQ(FirmaSozlesmeSeri, "AA");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(FirmaTest, FailedSaveIsReportedAndKeepsTheSeries)
{
    // The trigger makes each update of Firma fail. The row already exists, so the window can still
    // open and the failure comes only with the save.
    db::Baglanti().exec("CREATE TRIGGER firma_kilit BEFORE UPDATE ON Firma BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    frmFirma* w = ac();
    ASSERT_NE(w, nullptr);
    w->txtSozlesmeSeri->setText("SX");
    w->txtFaturaSeri->setText("FX");
    surucu::tikla(w->cmdUpdate);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    // The text comes with the database error, so the test only requires that it is not the success
    // message.
    EXPECT_NE(seam.last().text, "Bilgiler Kaydedildi.");
    // Both series change only after the row has been written. Otherwise the program would go on
    // with a series the table does not hold.
    EXPECT_EQ(FirmaSozlesmeSeri, "AA");
    EXPECT_EQ(FirmaFaturaSeri, "AB");
    // The window stays open after the failure, so what was typed is not lost.
    EXPECT_TRUE(acik());
}

} // namespace
