// The contract printouts as bytes: the layout table's items, the document block, the rows
// that cannot be printed and the four pages of the fixed layout.
#include "contracts/SozlesmeYazdir.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

#include "baski_ortak.h"
#include "platform/Locale.h"

namespace {

using baski::bos;
using baski::Satir;
using baski::sp;

const QVariant N;   // Null

// Makes printer bytes readable in a failure message: printable ASCII stays, other bytes become
// their decimal code, so a form feed shows as <12>. The loop runs over unsigned char so that a
// letter such as 0x9E gives 158 and not a negative number.
QString goster(const QByteArray& b)
{
    QString s;
    for (unsigned char c : b)
        s += (c >= 32 && c < 127) ? QString(QChar(c)) : QStringLiteral("<%1>").arg(int(c));
    return s;
}

// Most cases give only the name, the rows and the expected bytes; the defaults stand for no pause,
// no change of the data and the Turkish number format.
struct TanimDurumu {
    const char* ad;
    std::vector<Satir> satirlar;
    QByteArray beklenen;
    int duraklama = 0;
    const char* hazirla = nullptr;   // a statement run before the build
    bool ingilizce = false;          // an English-style number format
};

using LayoutItems = baski::Sozlesme;

// Each case turns one small layout table into bytes. A row gives its line, its place in the line,
// the item type, the field or text, then up to two numbers and a format. In the first case the
// amount has width 15 and 2 decimals, so "10.000,00" with its 9 characters gets 6 blanks before
// it.
TEST_F(LayoutItems, PrintByteForByte)
{
    const TanimDurumu durumlar[] = {
        {"a word, blanks, the name in printer letters; the amount right-aligned; no line for the gap",
         {{1, 1, "T", "Sayın"}, {1, 2, "S", N, 3}, {1, 3, "B", "AdSoyad", N, N, "TURKCE"}, {3, 1, "N", "Tutar", 15, 2, "NUMR"}},
         "Say\xFDn   \x9E\x81kr\x81 \x99zt\x81rk\r\n" + sp(6) + "10.000,00\r\n"},
        {"a last Y row prints the form feed alone after a pause",
         {{1, 1, "T", "a"}, {2, 1, "Y"}}, "a\r\n\x0C\r\n", 1},
        {"later items follow the form feed; what stood before it is lost",
         {{1, 1, "T", "a"}, {1, 2, "Y"}, {1, 3, "T", "b"}}, "\x0C" "b\r\n", 1},
        {"a lower-case or empty type does nothing but still ends the line before",
         {{1, 1, "T", "a"}, {2, 1, "t", "x"}, {3, 1, "", "y"}}, "a\r\n\r\n\r\n"},
        {"P prints its empty lines at once; the rest of its line is dropped",
         {{1, 1, "T", "x"}, {1, 2, "P", N, 2}, {1, 3, "T", "y"}, {2, 1, "T", "z"}}, "\r\n\r\nz\r\n"},
        {"A cuts a long line and pads a short one",
         {{1, 1, "T", "abcdefghijklmn"}, {1, 2, "A", N, 10}, {1, 3, "T", "|"},
          {2, 1, "T", "abcd"}, {2, 2, "A", N, 10}, {2, 3, "T", "|"}},
         "abcdefghij|\r\nabcd      |\r\n"},
        {"T loses its surrounding blanks and keeps its letters in the Windows page",
         {{1, 1, "T", "  Çek Şubesi  "}, {2, 1, "T", N}}, "\xC7" "ek \xDE" "ubesi\r\n\r\n"},
        {"C bytes and S blanks",
         {{1, 1, "C", N, 27}, {1, 2, "S", N, 2}, {1, 3, "C", N, 255}, {1, 4, "S", N}}, "\x1B  \xFF\r\n"},
        {"B: a date as dd.MM.yyyy, numbers plain, texts trimmed, field names in any case",
         {{1, 1, "B", "Tarih"}, {1, 2, "T", "|"}, {1, 3, "B", "Tutar"}, {1, 4, "T", "|"}, {1, 5, "B", "FaizOran"},
          {1, 6, "T", "|"}, {1, 7, "B", "Ilce"}, {1, 8, "T", "|"}, {1, 9, "B", "AdSoyad"}, {1, 10, "T", "|"},
          {1, 11, "B", "Odenecek"}, {1, 12, "T", "|"}, {1, 13, "B", "tarihgun"}, {1, 14, "T", "|"}, {1, 15, "B", "SozlesmeNo"}},
         "12.05.2005|10000|4,5|Kad\xFDk\xF6y|\xDE\xFCkr\xFC \xD6zt\xFCrk|8703,77|12|12\r\n"},
        {"B of an empty field and of a day from the 10th on (stored with a leading blank)",
         {{1, 1, "B", "TarihGun"}, {1, 2, "T", "|"}, {1, 3, "B", "BMVergisi"}, {1, 4, "T", "|"}},
         "15||\r\n", 0, "UPDATE Sozlesme SET Tarih = '2005-11-15'; UPDATE Fatura SET BMVergisi = NULL"},
        {"N: no digit before the separator, grouping, NUMR too narrow prints whole",
         {{1, 1, "N", "IskontoOran", N, 2}, {1, 2, "T", "|"}, {1, 3, "N", "FaizOran", N, 2}, {1, 4, "T", "|"},
          {1, 5, "N", "Tutar", N, 0}, {1, 6, "T", "|"}, {1, 7, "N", "FaizTutar", N, 1, "NUMR"}, {1, 8, "T", "|"},
          {1, 9, "N", "Odenecek", 4, 2, "NUMR"}, {1, 10, "T", "|"}, {1, 11, "N", "Tutar", 12, 2, "NBR"}},
         ",75|4,50|10.000|1.234,5|8.703,77|10.000,00\r\n"},
        {"N: an empty value prints nothing, even with NUMR; 0 without decimals is nothing; negatives",
         {{1, 1, "N", "BMVergisi", 5, 2, "NUMR"}, {1, 2, "T", "|"}, {1, 3, "N", "GecikmeOran", N, N}, {1, 4, "T", "|"},
          {1, 5, "N", "GecikmeOran", N, 2}, {1, 6, "T", "|"}, {1, 7, "N", "IskontoOran", 6, 2, "NUMR"}},
         "||,00|  -,50\r\n", 0,
         "UPDATE Fatura SET BMVergisi = NULL; UPDATE Sozlesme SET GecikmeOran = 0, IskontoOran = -0.5"},
        {"an English-style format: its own separators; dates stay dd.MM.yyyy",
         {{1, 1, "N", "Tutar", N, 2}, {1, 2, "T", "|"}, {1, 3, "B", "FaizOran"}, {1, 4, "T", "|"}, {1, 5, "B", "Tarih"}},
         "10,000.00|4.5|12.05.2005\r\n", 0, nullptr, true},
        {"an empty table prints nothing", {}, ""},
    };
    for (const TanimDurumu& d : durumlar) {
        SCOPED_TRACE(d.ad);
        db::Transaction geriAl(db::Baglanti());   // each case on the fixture as it was
        if (d.hazirla)
            db::Baglanti().execScript(QString::fromLatin1(d.hazirla));
        // The number format is global, so it is switched before the rows are read and the printout
        // is built, and set back right after for the cases that follow.
        if (d.ingilizce)
            ui::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        baski::tanim(d.satirlar);
        const prn::Cikti c = SozlesmeCiktisi(SozlesmeBaskiOku(db::Baglanti(), baski::kSozlesme), {});
        ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        EXPECT_EQ(goster(c.tumu()), goster(d.beklenen));
        // A pause parts the printout, so the number of pauses is one less than the number of
        // parts. An empty table still gives one part, hence 0 pauses.
        EXPECT_EQ(c.parcalar().size() - 1, d.duraklama);
    }
}

TEST_F(LayoutItems, PauseFallsAfterTheLinesBeforeTheFormFeed)
{
    baski::tanim({{1, 1, "T", "a"}, {2, 1, "Y"}, {2, 2, "T", "b"}, {3, 1, "T", "c"}});
    const prn::Cikti c = SozlesmeCiktisi(SozlesmeBaskiOku(db::Baglanti(), baski::kSozlesme), {});
    ASSERT_EQ(c.parcalar().size(), 2);
    EXPECT_EQ(c.parcalar()[0], "a\r\n");
    EXPECT_EQ(c.parcalar()[1], "\x0C" "b\r\nc\r\n");
}

// The margin and the total flag go to the builder as options; belgeler decides whether the three
// documents exist at all.
struct BlokDurumu {
    const char* ad;
    Satir satir;
    int basBosluk;
    bool toplamYaz;
    bool belgeler;
    QByteArray beklenen;
};

// Checks the D item, which prints the documents as a table. The letters in its list choose the
// columns and the numbers are their end columns: T7,K20,V32 gives 7 columns to the type, 13 to the
// drawer and 12 to the due date, and the amount takes 18 more up to column 50.
TEST_F(LayoutItems, DocumentBlock)
{
    // Both rules are 18 characters wide, the width of the amount column they stand under.
    const QByteArray cizgi(18, char(0xC4)), ciftCizgi(18, char(0xCD));
    // By due date: the note, then the two cheques of 1 July in the order they were entered.
    const QByteArray senet = "Senet  Ali Veli G\x8D" "da15.06.2005  " + sp(12) + "250,50";
    const QByteArray cek1 = "\x80" "ek    \x9E" "ahin Ltd    01.07.2005  " + sp(10) + "1.500,00";
    const QByteArray cek2 = "\x80" "ek    " + sp(13) + "01.07.2005  " + sp(15) + ",75";
    // The two numbers after the list are the empty lines before the block and the lines kept for
    // documents. With 2 and 10 and three documents, 2 lines come first and 10 - 3 = 7 stay free at
    // the end. With 2 lines kept for three documents the difference is negative and nothing is
    // added. The end column 2.5 becomes 2, leaving one character of the drawer and a blank.
    const BlokDurumu durumlar[] = {
        {"2 lines before, 3 documents, rule, total and double rule, 7 lines kept free",
         {1, 1, "D", "T7,K20,V32", 2, 10}, 0, true, true,
         bos(2) + "\x0F\r\n" + senet + "\r\n" + cek1 + "\r\n" + cek2 + "\r\n" + sp(32) + cizgi + "\r\n" + sp(32) +
             sp(10) + "1.751,25\r\n" + sp(32) + ciftCizgi + "\r\n" + bos(7) + "\x12\r\n"},
        {"a left margin; more documents than lines kept adds none; no total",
         {1, 1, "D", "T7,K20,V32", 0, 2}, 2, false, true,
         "\x0F\r\n  " + senet + "\r\n  " + cek1 + "\r\n  " + cek2 + "\r\n  " + sp(32) + cizgi + "\r\n\x12\r\n"},
        {"no documents: the rule, a total of ,00 and the lines kept free",
         {1, 1, "D", "K10", N, 3}, 0, true, false,
         "\x0F\r\n" + sp(10) + cizgi + "\r\n" + sp(10) + sp(15) + ",00\r\n" + sp(10) + ciftCizgi + "\r\n" + bos(3) +
             "\x12\r\n"},
        {"an M column holds the plain amount and no amount column follows",
         {1, 1, "D", "K10,M20", 0, 0}, 0, false, true,
         "\x0F\r\nAli Veli  250,5     \r\n\x9E" "ahin Ltd 1500      \r\n" + sp(10) + "0,75      \r\n" + sp(20) + cizgi +
             "\r\n\x12\r\n"},
        {"end columns rounded half to even; the first holds one character less than its end",
         {1, 1, "D", "K2.5,D5", 0, 0}, 0, false, true,
         "\x0F\r\nA TRL" + sp(12) + "250,50\r\n\x9E TRL" + sp(10) + "1.500,00\r\n  TRL" + sp(15) + ",75\r\n" +
             sp(5) + cizgi + "\r\n\x12\r\n"},
    };
    for (const BlokDurumu& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The cases share one database without a rollback, so the documents of the pass before are
        // removed first.
        db::Baglanti().exec("DELETE FROM SozlesmeDetay");
        if (d.belgeler)
            baski::ucBelge();
        baski::tanim({d.satir});
        const prn::Cikti c = SozlesmeCiktisi(SozlesmeBaskiOku(db::Baglanti(), baski::kSozlesme), {d.basBosluk, d.toplamYaz});
        EXPECT_EQ(goster(c.tumu()), goster(d.beklenen));
    }
}

// The four pages of the fixed layout.
struct FixedLayout : baski::Sozlesme {
    // The first document has a drawer, bank and branch longer than their columns, to show the
    // cuts. The second has no bank, branch or numbers, to show that empty columns keep their
    // width.
    void belgeler()
    {
        baski::belge("Çek", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "Türkiye İş Bankası", "Kadıköy Merkez1", "HN-1", "CN-1",
                     "2005-06-15", 1500);
        baski::belge("Senet", "Şahin", "", "", "", "", "2005-07-01", 0.75);
    }
};

TEST_F(FixedLayout, FourPagesByteForByte)
{
    belgeler();
    const QByteArray ad = "\x9E\x81kr\x81 \x99zt\x81rk";
    // The literal is broken after the escape because the following e would be read as another hex
    // digit.
    const QByteArray adres = "\x80i\x87" "ek Sok. 5";
    // Page 1 has 60 lines, form feed included. Other tests pick lines by their index in it, such
    // as 23 for the address and 38 for the amount in words, so a line added here moves those too.
    const QByteArray sayfa1 =
        "\x1B%9\x05\r\n\r\n\x1B%9\x18\r\n\x12\r\n" + bos(6) + sp(12) + ad + "\r\n" + bos(2) + sp(12) + ad + "\r\n" +
        bos(8) + sp(14) + ad + "\r\n" + sp(12) + adres + "\r\n" + sp(12) + "34710" + sp(5) + "Kad\x8Dk\x94y" + sp(11) +
        "\x98stanbul\r\n" + bos(7) + sp(40) + "10.000,00\r\n" + bos(1) + sp(55) + "1.234,50\r\n" + sp(55) + "61,73\r\n" +
        sp(45) + "(8.703,77)\r\n\x0F\r\n" + sp(25) + "ESK\x98\r\n\x12\r\n" + bos(9) + sp(23) + "30\r\n" + bos(3) +
        sp(36) + "4,5\r\n" + bos(1) + sp(61) + "6\r\n" + bos(2) + sp(39) + "0,75\r\n\x0C\r\n";
    // The columns before the amount are 28, 14, 14, 19 and 15 wide, followed by the date with two
    // blanks: 28 + 14 + 14 + 19 + 15 + 12 = 102, which is the indent of the rule and the total.
    const QByteArray sayfa2 =
        bos(13) + "\x0F\r\n" +
        // The drawer cut to 26 and two blanks; the branch cut to 14 touches the account number.
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ  T\x81rkiye \x98\x9F Ba Kad\x8Dk\x94y MerkezHN-1" + sp(15) + "CN-1" + sp(11) +
        "15.06.2005  " + sp(10) + "1.500,00\r\n" +
        "\x9E" "ahin" + sp(23) + sp(14) + sp(14) + sp(19) + sp(15) + "01.07.2005  " + sp(15) + ",75\r\n" + sp(102) +
        QByteArray(18, char(0xC4)) + "\r\n" + sp(102) + sp(10) + "1.500,75\r\n" + sp(102) + QByteArray(18, char(0xCD)) +
        "\r\n\x0C\r\n";
    const QByteArray sayfa3 = bos(55) + "\x0C\r\n";
    // The NUL that ends the underlined amount is added as a one-byte array, because inside a plain
    // literal it would end the string there.
    const QByteArray sayfa4 = "\x0F\r\n" + bos(33) + sp(88) + "\x98\x9F" "bu \x99" "d\x81n\x87 S\x94zle\x9Fmesi \x98le \x98lgili Matraha\r\n" +
                              sp(88) + "Tekab\x81l Eden \x1B-\x01" "75,00 TL\x1B-" + QByteArray(1, '\0') +
                              " Damga Vergisi Bedeli\r\n" + sp(88) + "Vergi Dairesine Taraf\x8Dmdan \x99" "denecektir.\r\n" +
                              sp(88) + "         RANTO DORUVAL - ORVIN RANTO\r\n" + bos(9) + sp(40) + ad + "\r\n" + sp(40) +
                              adres + "\r\n" + sp(40) + "34710" + sp(5) + "Kad\x8Dk\x94y" + sp(13) + "\x98stanbul\r\n" +
                              "\x12\r\n" + bos(14);

    const prn::Cikti c = SozlesmeSabitCiktisi(SozlesmeBaskiOku(db::Baglanti(), baski::kSozlesme, false));
    ASSERT_EQ(c.parcalar().size(), 2);   // the pause after page 2
    // The first part holds pages 1 and 2 up to the form feed of page 2; the second starts with the
    // empty lines of page 3.
    EXPECT_EQ(goster(c.parcalar()[0]), goster(sayfa1 + sayfa2));
    EXPECT_EQ(goster(c.parcalar()[1]), goster(sayfa3 + sayfa4));
}

// Lines of a printout without their CR LF.
QList<QByteArray> satirlar(const prn::Cikti& c)
{
    // The printout ends with CR LF, so the split leaves an empty last piece, removed below, and a
    // CR at the end of the other lines, cut off in the loop.
    QList<QByteArray> s = c.tumu().split('\n');
    s.removeLast();
    for (QByteArray& l : s)
        l.chop(1);
    return s;
}

TEST_F(FixedLayout, EveryDocumentPrintsAndAMissingAddressLeavesItsBlanks)
{
    for (int i = 0; i < 30; ++i)
        baski::belge("Çek", "K", "B", "S", "H", "C", "2005-06-15", 100);
    baski::set("UPDATE Musteri SET Adres = '', PostaKod = '', Ilce = '', Il_Ad = ''");
    const QList<QByteArray> s = satirlar(SozlesmeSabitCiktisi(SozlesmeBaskiOku(db::Baglanti(), baski::kSozlesme, false)));
    // Page 4 starts after the 60 lines of page 1, the 14 + 30 + 4 lines of page 2 and the 56 of
    // page 3, so the extra documents lengthen page 2 and push the later pages down.
    const int sayfa4 = 60 + 14 + 30 + 4 + 56;
    ASSERT_EQ(s.size(), sayfa4 + 65);
    EXPECT_EQ(s[23], sp(12));
    // The indent of 12, the postcode's 5 columns, 5 blanks and 18 columns for the district make 40
    // blanks, after which the empty province prints nothing. On page 4 the same line is 40 + 5 + 5
    // + 20 = 70.
    EXPECT_EQ(s[24], sp(40));
    EXPECT_EQ(s[60 + 14 + 29].right(8), "  100,00");
    // Index 30 after the heading lines is the rule and 31 the total: 30 documents of 100,00 make
    // 3.000,00.
    EXPECT_EQ(s[60 + 14 + 31].right(8), "3.000,00");
    EXPECT_EQ(s[sayfa4 + 48], sp(40));
    EXPECT_EQ(s[sayfa4 + 49], sp(70));
}

// A control character stored by an outside edit (or before the boxes dropped them) never
// reaches the printer as a command: either printout sends it as a blank.
TEST_F(FixedLayout, StoredControlCharactersPrintAsBlanks)
{
    baski::ucBelge();
    baski::set("UPDATE Musteri SET Soyadi = 'Öz' || char(27) || '[2J', Ilce = 'Kad' || char(12) || 'ıköy'");
    baski::set("UPDATE SozlesmeDetay SET Kesideci = 'Şahin' || char(27) || 'E' || char(0) || 'Ltd'");
    // The layout puts the name, the district and the drawer on paper, so the three altered columns
    // all pass through this printout as well.
    baski::tanim({{1, 1, "B", "AdSoyad", N, N, "TURKCE"}, {1, 2, "T", "|"}, {1, 3, "B", "Ilce"}, {2, 1, "D", "K10", 0, 0}});
    const struct {
        const char* ad;
        std::function<prn::Cikti()> cikti;
    } durumlar[] = {
        {"layout", [] { return SozlesmeCiktisi(SozlesmeBaskiOku(db::Baglanti(), baski::kSozlesme), {}); }},
        {"fixed", [] { return SozlesmeSabitCiktisi(SozlesmeBaskiOku(db::Baglanti(), baski::kSozlesme, false)); }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QByteArray b = d.cikti().tumu();
        EXPECT_TRUE(b.contains(" [2J")) << goster(b).toStdString();
        EXPECT_TRUE(b.contains("Kad ")) << goster(b).toStdString();
        // K10 prints nine characters of the drawer. With the escape and the NUL turned into
        // blanks, these are "Şahin E L".
        EXPECT_TRUE(b.contains(QByteArray("\x9E" "ahin E L"))) << goster(b).toStdString();
        // The fixed layout sends escape commands of its own, so the test looks for the stored
        // pairs and not for the escape byte alone. The NUL case needs the explicit length 4,
        // because otherwise the literal would end at its first byte.
        EXPECT_FALSE(b.contains("\x1b[") || b.contains("\x1b" "E") || b.contains(QByteArray("\0Ltd", 4)) ||
                     b.contains("Kad\x0c"));
    }
}

} // namespace
