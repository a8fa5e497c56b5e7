// The contract print command: its guards in order, the amount in words and the day text
// written back before the printer prompt, and the printout reaching the port whole or not at all.
#include "contracts/SozlesmeBaski.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "baski_ortak.h"
#include "contracts/Pencereler.h"
#include "contracts/SozlesmeYazdir.h"
#include "contracts/frmSozles.h"
#include "core/Uygulama.h"
#include "platform/Windows.h"
#include "support/Frame.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "support/Seam.h"

namespace {

using baski::sp;

// A printout that cannot be opened reads as the text <yok>, so a comparison fails with a visible
// marker instead of taking it for an empty printout.
QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// Reads the first column of the first row. No row and a Null both come back as the text <null>, so
// callers compare plain strings. The statement passes through fromLatin1, so Turkish letters in it
// would be garbled.
QString deger(const char* sql)
{
    auto rs = db::Baglanti().query(QString::fromLatin1(sql));
    return rs->eof() || rs->value(0).isNull() ? QStringLiteral("<null>") : rs->value(0).toString();
}

// The eski member copies the global settings while the object is built, before SetUp changes them,
// and TearDown puts that copy back, so a test may alter ProgramAyarlari freely. The seam records
// the message boxes and gives scripted answers; beklemeler counts the calls of the pause callback
// that bas hands to the command.
struct Baski : baski::Sozlesme {
    test::ScriptedSeam seam;
    ProgramAyarlariT eski = ProgramAyarlari;
    int beklemeler = 0;

    void SetUp() override
    {
        baski::Sozlesme::SetUp();
        // The name is relative; the printout is expected under env.dir(), where dosya looks for
        // it.
        ProgramAyarlari.SozlesmeYazici = QStringLiteral("cikti.prn");
        ProgramAyarlari.MasrafGoster = true;
        ProgramAyarlari.DetayToplamYaz = true;
        ProgramAyarlari.DetayBasBosluk = 0;
    }
    void TearDown() override { ProgramAyarlari = eski; }

    QString dosya() const { return env.dir() + QStringLiteral("/cikti.prn"); }

    // Runs the command on the fixture's contract; sabit selects the fixed layout instead of the
    // layout table. The default net is 10.000,00 less 1.234,50 interest = 8.765,50, before any
    // invoice expenses. "Muhtelif" is the day text to be stored in place of the fixture's 30.
    bool bas(bool sabit, double odenecek = 8765.5)
    {
        return SozlesmeBas({baski::kSozlesme, odenecek, QStringLiteral("Muhtelif"), [this] { ++beklemeler; }}, sabit);
    }
};

// Each case breaks one thing through hazirla and lists the boxes expected, in order. Together they
// fix where a stop falls: without an invoice nothing is written back, the later stops come after
// Yaziyla and Gun were stored, and a faulty layout row is reported only after the printer prompt.
TEST_F(Baski, GuardsInOrderAndNothingPrintedWhenOneStops)
{
    const ui::Shown istem{QStringLiteral("Lütfen Yazıcı Seçiciyi SÖZLEŞME için Ayarlayınız !!"),
                          QStringLiteral("YAZICI SEÇİMİ"), ui::Icon::None, ui::Buttons::OkCancel};
    const struct {
        const char* ad;
        const char* hazirla;
        bool iptal;
        std::vector<ui::Shown> kutular;
        bool yeniden;   // Yaziyla and Gun written
    } durumlar[] = {
        {"no invoice", "DELETE FROM Fatura", false,
         {{"Önce Fatura Bilgilerini Girmelisiniz !", "Hata", ui::Icon::Critical, ui::Buttons::Ok}}, false},
        {"no printable row (the customer is gone)", "DELETE FROM Musteri", false,
         {{"Lütfen Sözleşme Bilgisini Kaydettikten Sonra Yazıcıya Gönderin", ui::applicationTitle(), ui::Icon::None,
           ui::Buttons::Ok}},
         true},
        {"amount 0", "UPDATE Sozlesme SET Tutar = 0", false,
         {{"Sözleşme tutarı hatalı, lütfen düzeltip tekrar deneyiniz!", "HATA", ui::Icon::Critical, ui::Buttons::Ok}},
         true},
        {"amount negative", "UPDATE Sozlesme SET Tutar = -5", false,
         {{"Sözleşme tutarı hatalı, lütfen düzeltip tekrar deneyiniz!", "HATA", ui::Icon::Critical, ui::Buttons::Ok}},
         true},
        {"amount empty", "UPDATE Sozlesme SET Tutar = NULL", false,
         {{"Sözleşme tutarı hatalı, lütfen düzeltip tekrar deneyiniz!", "HATA", ui::Icon::Critical, ui::Buttons::Ok}},
         true},
        {"printer prompt cancelled", "SELECT 1", true, {istem}, true},
        {"a layout row that cannot be printed",
         "INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN) VALUES (500, 99, 1, 'B', 'Seçin')", false,
         {istem, {"Sözleşme tanımında hatalı satır, ID: 500", "HATA", ui::Icon::Critical, ui::Buttons::Ok}}, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // It is left uncommitted, so the damage done by one case is rolled back at the end of the
        // pass and the next starts from the full fixture.
        db::Transaction geriAl(db::Baglanti());
        db::Baglanti().execScript(QString::fromUtf8(d.hazirla));
        seam.clear();
        // Only the cancelled case scripts an answer; the case with the faulty layout row gets past
        // the same prompt without one.
        if (d.iptal)
            seam.answer(ui::Answer::Cancel);
        EXPECT_FALSE(bas(false));
        // The size check has to be fatal, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(seam.shown().size(), d.kutular.size());
        for (size_t i = 0; i < d.kutular.size(); ++i) {
            EXPECT_EQ(seam.shown()[i].text, d.kutular[i].text);
            EXPECT_EQ(seam.shown()[i].title, d.kutular[i].title);
            EXPECT_EQ(seam.shown()[i].icon, d.kutular[i].icon);
            EXPECT_EQ(seam.shown()[i].buttons, d.kutular[i].buttons);
        }
        EXPECT_FALSE(QFile::exists(dosya()));
        EXPECT_EQ(deger("SELECT Gun FROM Sozlesme WHERE SozlesmeID = 7"), d.yeniden ? "Muhtelif" : "30");
        // Two booleans are compared: whether the text differs from the fixture's ESKİ must equal
        // yeniden. Which words are stored is checked in AmountInWordsDeductsTheInvoiceWhenShown.
        EXPECT_EQ(deger("SELECT Yaziyla FROM Sozlesme WHERE SozlesmeID = 7") != "ESKİ", d.yeniden);
    }
}

TEST_F(Baski, EveryRowThatCannotBePrintedStopsThePrintoutByItsID)
{
    // Builds K2 to K17, sixteen entries. The last comma is cut off because an empty entry is
    // refused on its own account, and this case must fail for the count alone.
    QString onAlti;
    for (int i = 0; i < 16; ++i)
        onAlti += QStringLiteral("K%1,").arg(2 + i);
    onAlti.chop(1);
    const struct {
        const char* ad;
        baski::Satir satir;
    } durumlar[] = {
        {"B on the editor's placeholder", {2, 1, "B", "Seçin"}},
        {"B without a field", {2, 1, "B", {}}},
        {"N on no field", {2, 1, "N", "Yok", {}, 2}},
        {"N on a field name with a blank", {2, 1, "N", " Tutar", {}, 2}},
        {"N with negative decimals", {2, 1, "N", "Tutar", {}, -1}},
        {"C above 255", {2, 1, "C", {}, 256}},
        {"C below 0", {2, 1, "C", {}, -1}},
        {"S with a negative count", {2, 1, "S", {}, -1}},
        {"A with a negative width", {2, 1, "A", {}, -3}},
        {"D without a list", {2, 1, "D", {}, 0, 0}},
        {"D with 16 entries", {2, 1, "D", onAlti, 0, 0}},
        {"D with an unknown letter", {2, 1, "D", "K10,X20", 0, 0}},
        {"D with a lower-case letter", {2, 1, "D", "k10", 0, 0}},
        {"D with a blank before a letter", {2, 1, "D", "K10, V20", 0, 0}},
        {"D with equal end columns", {2, 1, "D", "K30,V30", 0, 0}},
        {"D with a first end column of 1", {2, 1, "D", "K1", 0, 0}},
        {"D with an empty entry", {2, 1, "D", "K30,", 0, 0}},
        {"D with no number", {2, 1, "D", "Kx", 0, 0}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The faulty row stands after a P in its line: dropped lines are still read.
        baski::tanim({{1, 1, "T", "a"}, {2, 0, "P", {}, 1}, d.satir, {3, 1, "T", "b"}}, 40);
        seam.clear();
        EXPECT_FALSE(bas(false));
        // IDs count up from the 40 passed to tanim, so the faulty row, third in the list, has ID
        // 42. The last box is the one to read because the printer prompt was shown before it.
        EXPECT_EQ(seam.last().text, "Sözleşme tanımında hatalı satır, ID: 42");
        EXPECT_EQ(seam.last().title, "HATA");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_FALSE(QFile::exists(dosya()));
    }
}

// The deduction is checked, not the wording: the expected words come from YaziylaTutar itself.
// With both expenses shown, 8.765,50 - 61,73 - 10,00 = 8.693,77; a Null expense counts as 0, so
// without the tax 8.755,50 remains.
TEST_F(Baski, AmountInWordsDeductsTheInvoiceWhenShown)
{
    const struct {
        const char* ad;
        bool masraf;
        QVariant vergi, tahsil;
        double kalan;
    } durumlar[] = {
        {"expenses not shown: the net payout itself", false, 61.73, 10.0, 8765.5},
        {"an empty collection expense deducts nothing", true, 61.73, QVariant(), 8703.77},
        {"tax and collection expense deducted", true, 61.73, 10.0, 8693.77},
        {"an empty tax deducts nothing", true, QVariant(), 10.0, 8755.5},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ProgramAyarlari.MasrafGoster = d.masraf;
        // Both columns are set again in each pass, so no rollback is needed between the cases.
        db::Baglanti().exec("UPDATE Fatura SET BMVergisi = ?, TahsilMasrafi = ?", {d.vergi, d.tahsil});
        // The words are stored before the prompt, so cancelling there ends the command early and
        // still leaves them to be read.
        seam.answer(ui::Answer::Cancel);
        bas(false);
        EXPECT_EQ(deger("SELECT Yaziyla FROM Sozlesme WHERE SozlesmeID = 7"), YaziylaTutar(d.kalan));
    }
}

TEST_F(Baski, LayoutTablePrintoutReachesThePortWhole)
{
    baski::ucBelge();
    baski::tanim({{1, 1, "B", "Yaziyla", {}, {}, "TURKCE"},
                  {1, 2, "T", "|"},
                  {1, 3, "B", "Gun"},
                  {2, 1, "Y"},
                  {3, 1, "D", "K10", 0, 0}});
    // With totals off, the document block ends after the single rule, without the sum and the
    // double rule.
    ProgramAyarlari.DetayToplamYaz = false;
    // The amounts line up with the rule. K10 gives the drawer nine characters and a blank, and the
    // amount takes 18 more: "Ali Veli " is 9, 13 blanks and "250,50" make 28, the same as 10
    // blanks and 18 rule characters.
    EXPECT_TRUE(bas(false));
    ASSERT_EQ(seam.shown().size(), 1u);   // the printer prompt alone
    // 8.765,50 less the tax of 61,73.
    EXPECT_EQ(oku(dosya()), "SEK\x98" "ZB\x98NYED\x98Y\x9AZ\x9A\x80 Yeni Lira YETM\x98\x9EYED\x98 Yeni Kuru\x9F|Muhtelif\r\n"
                            "\x0C\r\n\x0F\r\nAli Veli " + sp(13) + "250,50\r\n\x9E" "ahin Ltd" + sp(11) + "1.500,00\r\n" +
                                sp(25) + ",75\r\n" + sp(10) + QByteArray(18, char(0xC4)) + "\r\n\x12\r\n");
    // The single Y row parts the printout in two, so the callback runs once.
    EXPECT_EQ(beklemeler, 1);
}

// The words of 8.703,77 in the printer's letters.
const QByteArray kNetYazi = "SEK\x98ZB\x98NYED\x98Y\x9AZ\x9A\x80 Yeni Lira YETM\x98\x9EYED\x98 Yeni Kuru\x9F";

// No layout is set up here, so the table case prints the rows the fixture already holds. Only
// selected lines are compared, with the total line count guarding against lines added or lost
// elsewhere.
TEST_F(Baski, DeliveredLayoutAndFixedLayoutBothPrint)
{
    baski::ucBelge();
    // Net of 10.000,00 less the interest of 1.234,50 and the tax of 61,73, in figures and in
    // words; the day text as just written back.
    struct Satir {
        int no;   // from 0
        QByteArray metin;
    };
    const struct {
        bool sabit;
        std::vector<Satir> satirlar;
        // For the fixed layout the sum is taken page by page and gives 202. The 21 lines of page 2
        // are 14 before the documents, 3 documents, and 4 for the rule, the total, the double rule
        // and the form feed.
        int satirSayisi;
    } durumlar[] = {
        {false,
         {{28, "Toplam Tutar          :" + sp(9) + "10.000,00"},
          {30, "Gun                   : Muhtelif"},
          {32, "BSMV                  :" + sp(13) + "61,73"},
          {33, "Odenecek Tutar        :" + sp(10) + "8.703,77"},
          {38, "\x0FYalniz : " + kNetYazi + "\x12"}},
         49},
        {true, {{36, sp(45) + "(8.703,77)"}, {38, sp(25) + kNetYazi}, {49, sp(23) + "Muhtelif"}}, 60 + 21 + 56 + 65},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.sabit);
        // The fixture's counter runs on through the whole test, so it starts again at 0 for each
        // layout.
        beklemeler = 0;
        EXPECT_TRUE(bas(d.sabit));
        EXPECT_EQ(beklemeler, 1);
        QList<QByteArray> satirlar = oku(dosya()).split('\n');
        ASSERT_EQ(satirlar.takeLast(), "");   // every line ends with CR LF
        EXPECT_EQ(satirlar.size(), d.satirSayisi);
        for (const Satir& s : d.satirlar) {
            ASSERT_LT(s.no, satirlar.size());
            EXPECT_EQ(satirlar[s.no], s.metin + "\r") << s.no;
        }
    }
}

TEST_F(Baski, PortFailureIsReportedNotSuccess)
{
    // The folder "yok" does not exist, so opening the port fails. The box must name the port as
    // set and give the reason on a second line.
    ProgramAyarlari.SozlesmeYazici = QStringLiteral("yok/cikti.prn");
    EXPECT_FALSE(bas(true));
    EXPECT_EQ(seam.last().text, "Yazıcıya yazılamadı: yok/cikti.prn\nKlasör bulunamadı");
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
}

// Runs the whole path from the window's button to the file, first with the layout table and then
// with the fixed layout. Unlike the tests above, the net comes from the window's own calculation,
// not from a number passed in.
TEST_F(Baski, ContractWindowPrintsEitherLayoutToTheFile)
{
    baski::ucBelge();
    baski::tanim({{1, 1, "T", "No:"}, {1, 2, "B", "SozlesmeNo"}, {1, 3, "S", {}, 1}, {1, 4, "B", "Gun"},
                  {2, 1, "D", "K10", 0, 0}});
    const bool eskiMod = MusteriModu, eskiYtl = YTLModu;
    MusteriModu = false;
    YTLModu = true;   // as the settings loader leaves it
    ProgramAyarlari.HaftaSonu = false;
    ProgramAyarlari.OrtalamaGun = false;
    frmSozles::BekleAdimiAyarla(0);
    test::Frame frame;
    SozlesmePencereleriniKaydet();
    auto* w = qobject_cast<frmSozles*>(ui::showChild(QStringLiteral("frmSozles")));
    QApplication::processEvents();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->AktifSozlesmeID, baski::kSozlesme);
    ASSERT_TRUE(w->cmdYazdir->isEnabled());
    // The window computes from the documents: 37 days for 250,50 and 53 for 1.500,75 from
    // 12.05.2005 with 3 extra days, at 4,5 a month: interest 133,21, net 1.618,04; less the
    // tax of 61,73 the words are of 1.556,31.
    EXPECT_EQ(w->txtOdenecek->text(), "1.618,04");
    // The literal is broken before ALTI because the A would otherwise be read as another hex digit
    // of the escape.
    const QByteArray yazi = "B\x98NBE\x9EY\x9AZELL\x98" "ALTI Yeni Lira OTUZB\x98R Yeni Kuru\x9F";

    ProgramAyarlari.SabitDuzen = false;
    w->cmdYazdir->click();
    EXPECT_EQ(seam.last().title, "YAZICI SEÇİMİ");
    const QByteArray cizgi(18, char(0xC4)), ciftCizgi(18, char(0xCD));
    EXPECT_EQ(oku(dosya()), "No:12 Muhtelif\r\n\x0F\r\nAli Veli " + sp(13) +
                                "250,50\r\n\x9E" "ahin Ltd" + sp(11) + "1.500,00\r\n" + sp(25) + ",75\r\n" + sp(10) +
                                cizgi + "\r\n" + sp(20) + "1.751,25\r\n" + sp(10) + ciftCizgi + "\r\n\x12\r\n");
    // The stored text is in Unicode, so it is converted to the printer's letters first; one
    // constant then serves both for the table and for the printed line.
    EXPECT_EQ(YaziciKarakter(deger("SELECT Yaziyla FROM Sozlesme WHERE SozlesmeID = 7")), yazi);
    EXPECT_EQ(deger("SELECT Gun FROM Sozlesme WHERE SozlesmeID = 7"), "Muhtelif");

    ProgramAyarlari.SabitDuzen = true;
    w->cmdYazdir->click();
    const QList<QByteArray> satirlar = oku(dosya()).split('\n');
    // The second printout replaces the first in the same file. Page 2 has 18 lines plus one for
    // each of the 3 documents, and the final 1 is the empty piece that split leaves after the last
    // line break.
    ASSERT_EQ(satirlar.size(), 60 + 18 + 3 + 56 + 65 + 1);
    EXPECT_EQ(satirlar[0], "\x1B%9\x05\r");
    EXPECT_EQ(satirlar[38], sp(25) + yazi + "\r");
    // Page 1 takes 60 lines and page 2 has 14 before its documents, so this is the first document.
    // The drawer's 23 characters and 5 blanks fill 28 columns; bank, branch, account and cheque
    // number are empty and leave 14, 14, 19 and 15 blanks.
    EXPECT_EQ(satirlar[60 + 14], "Ali Veli G\x8D" "da Pazarlama" + sp(5) + sp(14) + sp(14) + sp(19) + sp(15) + "15.06.2005  " +
                                     sp(12) + "250,50\r");
    EXPECT_TRUE(w->isEnabled());
    // The window registrations and the two mode flags outlive the test, so they are undone here
    // for the tests that run after it.
    frame.close();
    ui::unregisterWindow(QStringLiteral("frmSozles"));
    ui::unregisterWindow(QStringLiteral("frmSipYazTanim"));
    SozlesmeYaziciKaydet({});
    MusteriModu = eskiMod;
    YTLModu = eskiYtl;
}

} // namespace
