// The shared routines: amounts in words, numbers, rounding, printer bytes, key filters, dates.
#include "core/Genel.h"

#include "core/Ayarlar.h"
#include "core/Yuvarlama.h"
#include "platform/Locale.h"
#include "platform/Windows.h"
#include "support/Seam.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QLocale turkce(QLocale::Turkish, QLocale::Turkey);
const QLocale ingilizce(QLocale::English, QLocale::UnitedStates);

// The user's format is Turkish ("." groups, "," is the decimal point) unless a test says otherwise.
class GenelTest : public ::testing::Test {
protected:
    // The initialiser runs when the fixture object is built, before SetUp changes the global, and
    // gtest builds a new object for each test. Moved behind useLocale it would save the test's own
    // separator.
    QString oldBinlik = BinlikAyirici;
    void SetUp() override { useLocale(turkce, "."); }
    void TearDown() override
    {
        ui::resetUserLocale();
        BinlikAyirici = oldBinlik;
        setBugun(QDate());
    }
    // The two must agree: SayiCevir takes out BinlikAyirici and reads the rest by the locale. With
    // a Turkish locale and "," as separator, "0,5" would lose its decimal mark.
    static void useLocale(const QLocale& l, const char* binlik)
    {
        ui::setUserLocale(l);
        BinlikAyirici = binlik;
    }
};

TEST(YaziylaTutar, WorkedExamples)
{
    // Amounts are read in groups of three digits. MİLYON and the larger groups end with a space,
    // while the thousands join the units: 21001 gives YİRMİBİRBİNBİR. A single thousand is BİN,
    // without BİR. An empty lira part still leaves the space before "Yeni Lira", hence two spaces
    // after BİRMİLYON for 1000000 and a leading one for 0.75.
    struct Case {
        double amount;
        const char* words;
    } cases[] = {
        {1234567.89, "BİRMİLYON İKİYÜZOTUZDÖRTBİNBEŞYÜZALTMIŞYEDİ Yeni Lira SEKSENDOKUZ Yeni Kuruş"},
        {1000, "BİN Yeni Lira "},
        {1100, "BİNYÜZ Yeni Lira "},
        {1500.50, "BİNBEŞYÜZ Yeni Lira ELLİ Yeni Kuruş"},
        {1001000, "BİRMİLYON BİN Yeni Lira "},
        {21001, "YİRMİBİRBİNBİR Yeni Lira "},
        {101000, "YÜZBİRBİN Yeni Lira "},
        {1000000, "BİRMİLYON  Yeni Lira "},
        {2000000000, "İKİMİLYAR  Yeni Lira "},
        {1000000000000, "BİRTRİLYON  Yeni Lira "},
        {1002003004005, "BİRTRİLYON İKİMİLYAR ÜÇMİLYON DÖRTBİNBEŞ Yeni Lira "},
        {0.75, " Yeni Lira YETMİŞBEŞ Yeni Kuruş"},
        {0, " Yeni Lira "},
        {-250, "Eksi İKİYÜZELLİ Yeni Lira "},
        {-0.50, "Eksi  Yeni Lira ELLİ Yeni Kuruş"},
        {0.125, " Yeni Lira ONİKİ Yeni Kuruş"},               // half to the even neighbour
        {0.135, " Yeni Lira ONDÖRT Yeni Kuruş"},
        {2.625, "İKİ Yeni Lira ALTMIŞİKİ Yeni Kuruş"},
        {2.675, "İKİ Yeni Lira ALTMIŞSEKİZ Yeni Kuruş"},      // 2.675 is below its decimal text in binary
        {1.005, "BİR Yeni Lira "},
        {0.995, "BİR Yeni Lira "},                            // carried into the lira, never YÜZ kuruş
        {-0.001, " Yeni Lira "},                              // nothing left to be minus
        {1001001, "BİRMİLYON BİNBİR Yeni Lira "},
        {2001000, "İKİMİLYON BİN Yeni Lira "},
        {1000001000, "BİRMİLYAR BİN Yeni Lira "},
        {11000, "ONBİRBİN Yeni Lira "},
        {999999999999.99, "DOKUZYÜZDOKSANDOKUZMİLYAR DOKUZYÜZDOKSANDOKUZMİLYON DOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ "
                          "Yeni Lira DOKSANDOKUZ Yeni Kuruş"},
        {0.01, " Yeni Lira BİR Yeni Kuruş"},
        {100.1, "YÜZ Yeni Lira ON Yeni Kuruş"},
    };
    // The literals are UTF-8 bytes and need fromUtf8. Spaces count in the comparison, including
    // the one left after "Lira" when there is no kuruş part.
    for (const Case& c : cases)
        EXPECT_EQ(YaziylaTutar(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST(YaziylaTutar, BeyondTheCallersRangeStillGivesWords)
{
    // 1e15 is 1000 times a trillion, so the count before TRİLYON is itself BİN. 2e18 is 2000000
    // trillions, and that count is written out as İKİMİLYON with its own space.
    EXPECT_EQ(YaziylaTutar(1e15), QString::fromUtf8("BİNTRİLYON  Yeni Lira "));
    EXPECT_EQ(YaziylaTutar(2e18), QString::fromUtf8("İKİMİLYON TRİLYON  Yeni Lira "));
    // For so large a value just some text is required, not particular words. NaN has no words and
    // gives an empty string.
    EXPECT_FALSE(YaziylaTutar(1e300).isEmpty());
    EXPECT_EQ(YaziylaTutar(std::nan("")), QString());
}

// Zero and negative numbers give an empty text, so an empty group adds nothing to an amount. One
// hundred is YÜZ without BİR, but 200 is İKİYÜZ. 1000 lies past three digits and is still answered
// with BİN.
TEST(UcHaneYazi, Groups)
{
    struct Case {
        int n;
        const char* words;
    } cases[] = {{0, ""}, {-5, ""}, {1, "BİR"}, {10, "ON"}, {100, "YÜZ"}, {111, "YÜZONBİR"},
                 {200, "İKİYÜZ"}, {205, "İKİYÜZBEŞ"}, {999, "DOKUZYÜZDOKSANDOKUZ"}, {60, "ALTMIŞ"},
                 {1000, "BİN"}};
    for (const Case& c : cases)
        EXPECT_EQ(UcHaneYazi(c.n), QString::fromUtf8(c.words)) << c.n;
}

TEST(Yuvarlama, TiesAreDecidedOnTheDecimalText)
{
    // "even" is the result expected of YuvarlaCift and "away" that of YuvarlaYukari; they part
    // only on ties. 0.125 lies midway between 0.12 and 0.13: the first keeps the even 2, the
    // second goes away from zero, which for -0.125 means -0.13. With -2 decimals the hundreds are
    // rounded, so 1250 gives 1200 and 1300.
    struct Case {
        double v;
        int decimals;
        double even, away;
    } cases[] = {
        {0.125, 2, 0.12, 0.13},
        {2.625, 2, 2.62, 2.63},
        {1.005, 2, 1.00, 1.01},
        {2.675, 2, 2.68, 2.68},
        {0.285, 2, 0.28, 0.29},
        {-0.125, 2, -0.12, -0.13},
        {-2.625, 2, -2.62, -2.63},
        {-1.005, 2, -1.00, -1.01},
        {2.5, 0, 2, 3},
        {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},
        {9.995, 2, 10.0, 10.0},
        {1234567.885, 2, 1234567.88, 1234567.89},
        {1.015 * 100, 0, 102, 102},          // 101.49999999999999 in binary, 101.5 to 15 digits
        {0.1 + 0.2, 1, 0.3, 0.3},
        {1.23456, 2, 1.23, 1.23},
        {1.2351, 2, 1.24, 1.24},
        {1.2349, 2, 1.23, 1.23},
        {12.5, 5, 12.5, 12.5},
        {0.00001, 2, 0, 0},
        {-0.004, 2, 0, 0},
        {1e20, 2, 1e20, 1e20},
        {123456789012345.67, 2, 123456789012345.67, 123456789012345.67},   // beyond 15 digits: kept
        {1234567890123.565, 2, 1234567890123.56, 1234567890123.57},
        {1250, -2, 1200, 1300},
    };
    for (const Case& c : cases) {
        // The doubles are compared exactly, so the result must be the double nearest to the
        // decimal literal. One computed with a small error in the last bit would fail.
        EXPECT_EQ(YuvarlaCift(c.v, c.decimals), c.even) << c.v << " " << c.decimals;
        EXPECT_EQ(YuvarlaYukari(c.v, c.decimals), c.away) << c.v << " " << c.decimals;
    }
    // The table cannot show this, since -0.0 and 0.0 compare equal; the sign bit has to be looked
    // at. NaN needs its own check too, as it is unequal even to itself.
    EXPECT_FALSE(std::signbit(YuvarlaYukari(-0.004, 2)));   // no negative zero to print as "-0,00"
    EXPECT_TRUE(std::isnan(YuvarlaCift(std::nan(""), 2)));
}

// Without a locale the user's format applies, Turkish here from SetUp; the third argument
// overrides it. Ties go away from zero, so 1.005 gives 1,01. Rounding comes before grouping:
// 999.995 becomes 1000,00 and needs a separator it did not have. 1e21 exceeds a 64-bit integer.
TEST_F(GenelTest, SayiBicimGroupsInTheUserFormat)
{
    struct Case {
        double v;
        int decimals;
        const char* tr;
        const char* en;
    } cases[] = {
        {1234.5, 2, "1.234,50", "1,234.50"},
        {-1234.567, 2, "-1.234,57", "-1,234.57"},
        {0.5, 2, "0,50", "0.50"},
        {-0.001, 2, "0,00", "0.00"},
        {2.675, 2, "2,68", "2.68"},
        {1.005, 2, "1,01", "1.01"},
        {1.2, 5, "1,20000", "1.20000"},
        {999.995, 2, "1.000,00", "1,000.00"},
        {1234567890123.45, 2, "1.234.567.890.123,45", "1,234,567,890,123.45"},
        {100000, 0, "100.000", "100,000"},
        {1e21, 0, "1.000.000.000.000.000.000.000", "1,000,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SayiBicim(c.v, c.decimals), c.tr) << c.v;
        EXPECT_EQ(SayiBicim(c.v, c.decimals, ingilizce), c.en) << c.v;
    }
    // Any count of decimals a table may hold is written in full, even past what a double carries.
    EXPECT_EQ(SayiBicim(0.5, 400), "0," + QString(1, u'5') + QString(399, u'0'));
    // The digits written are those of the double nearest to 1e300, so 052.504 follows the first
    // zeros. It has 301 digits before the point, and 300 / 3 = 100 separators, which makes 523
    // characters in all.
    const QString buyuk = SayiBicim(-1e300, 120);
    EXPECT_TRUE(buyuk.startsWith("-1.000.000.000.000.000.052.504")) << buyuk.left(40).toStdString();
    EXPECT_TRUE(buyuk.endsWith("," + QString(120, u'0'))) << buyuk.right(10).toStdString();
    EXPECT_EQ(buyuk.size(), 1 + 301 + 100 + 1 + 120);   // sign, digits, groups, point, decimals
}

// Values a binary double holds exactly need no rounding, so the locale's own writing of
// them is the reference: every separator, minus sign, grouping rule and digit set.
TEST_F(GenelTest, SayiBicimWritesAsTheLocaleWould)
{
    const QLocale yereller[] = {
        QLocale(QLocale::Turkish, QLocale::Turkey),  QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),  QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::Spanish, QLocale::Spain),   QLocale(QLocale::Hindi, QLocale::India),
        QLocale(QLocale::Arabic, QLocale::Egypt),    QLocale(QLocale::German, QLocale::Switzerland),
    };
    // The fractions are quarters and halves, exact in binary and complete in two decimals. The
    // loop below therefore starts at 2: with one decimal 0.25 would be a tie, and the two ways of
    // writing could differ by their rounding. The last value, 2^52 - 0.5, is near the limit where
    // a double can still hold a half.
    const double degerler[] = {0,         0.25,       -0.75,       1,          -7.5,          12.25,
                               999.75,    1000,       -1234.5,     12345.25,   123456.75,     -1234567.5,
                               98765432.25, 1e15 + 0.5, -123456789012.75, 4503599627370495.5};
    for (const QLocale& yerel : yereller) {
        QLocale gruplu = yerel;
        // A locale may have grouping switched off in its options. Clearing that one flag in a copy
        // makes the reference group its digits, and the other options stay as they are.
        gruplu.setNumberOptions(gruplu.numberOptions() & ~QLocale::OmitGroupSeparator);
        for (double v : degerler)
            for (int ondalik : {2, 3, 5}) {
                // The reference writes -0 for a negative value only when it is not zero.
                EXPECT_EQ(SayiBicim(v, ondalik, yerel), gruplu.toString(v, 'f', ondalik))
                    << yerel.name().toStdString() << " " << v << " " << ondalik;
            }
        // The locale changes between calls: each call uses its own.
        EXPECT_EQ(SayiBicim(-1234.5, 2, yerel), gruplu.toString(-1234.5, 'f', 2));
        EXPECT_EQ(SayiBicim(-1234.5, 2, ingilizce), "-1,234.50");
    }
}

TEST_F(GenelTest, SayiCevir)
{
    // Points are removed first and the comma is the decimal mark, so "12.5" reads as 125 and "..."
    // is left empty. An empty text and a lone comma count as 0.
    struct Case {
        const char* s;
        double v;
    } cases[] = {{"1.234,56", 1234.56}, {"", 0}, {",", 0}, {"12.5", 125}, {"0,5", 0.5}, {"-5", -5},
                 {"1.000.000", 1000000}, {"...", 0}, {"-1.234,5", -1234.5}, {"007", 7}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SayiCevir(c.s), c.v) << c.s;
    // A single blank is refused although an empty text is 0. "1e999" is too large for a double,
    // and "inf" and "nan" are not taken as numbers even though a C++ conversion would accept them.
    for (const char* bad : {"abc", "12abc", "1,2,3", "-", "inf", "nan", "1e999", " "})
        EXPECT_THROW(SayiCevir(bad), DonusumHatasi) << bad;
    try {
        SayiCevir("abc");
    } catch (const DonusumHatasi& e) {
        // The exception carries the text that could not be read. Should nothing be thrown, this
        // block would pass unnoticed; the loop above already proves the throw for "abc".
        EXPECT_EQ(e.metin, "abc");
    }
}

TEST_F(GenelTest, SayiCevirInAnEnglishFormat)
{
    // The roles of point and comma are exchanged: "12,5" now loses its comma and reads as 125,
    // while a lone "," becomes empty and so 0.
    useLocale(ingilizce, ",");
    struct Case {
        const char* s;
        double v;
    } cases[] = {{"1,234.56", 1234.56}, {",", 0}, {"12,5", 125}, {"1.5", 1.5}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SayiCevir(c.s), c.v) << c.s;
    EXPECT_THROW(SayiCevir("1.2.3"), DonusumHatasi);
    // With no separator found nothing is removed before the conversion.
    useLocale(turkce, "");
    EXPECT_DOUBLE_EQ(SayiCevir("12,5"), 12.5);
}

TEST_F(GenelTest, OranMetniReadsAPointAsTheDecimalMarkUnlessItGroupsThousands)
{
    // Points count as grouping when three digits follow each of them: "1.500" is 1500. With
    // another count the point is the decimal mark, so "1.5" gives 1.5 and "1.2345" stays a
    // fraction. Passed to SayiCevir directly, "1.5" would lose its point and become 15.
    struct Case {
        const char* s;
        double v;
    } cases[] = {{"1.5", 1.5},     {"2.25", 2.25},   {"1.500", 1500}, {"1.500.000", 1500000},
                 {"0.0001", 0.0001}, {"3.", 3},      {"1.2345", 1.2345}, {"2,5", 2.5},
                 {"1.500,5", 1500.5}, {"12", 12}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SayiCevir(OranMetni(c.s)), c.v) << c.s;
    // Here neither point is followed by three digits, and there cannot be two decimal marks, so
    // the text is refused and not guessed at.
    EXPECT_THROW(SayiCevir(OranMetni("1.5.5")), DonusumHatasi);
    // Where "." is the decimal mark already the text stands.
    useLocale(ingilizce, ",");
    EXPECT_EQ(OranMetni("1.5"), "1.5");
    EXPECT_EQ(OranMetni("1,500"), "1,500");
}

TEST_F(GenelTest, TutarVeKurBicim)
{
    // The same text goes through both: TutarBicim writes two decimals and KurBicim five, each
    // rounding for itself. So -0,001 is 0,00 as an amount, without its minus, but -0,00100 as a
    // rate. Blanks around the number are dropped, and an empty text becomes zero.
    struct Case {
        const char* s;
        const char* tutar;
        const char* kur;
    } cases[] = {
        {"", "0,00", "0,00000"},
        {"1234,5", "1.234,50", "1.234,50000"},
        {"-1234,567", "-1.234,57", "-1.234,56700"},
        {"0,5", "0,50", "0,50000"},
        {"1,2", "1,20", "1,20000"},
        {"  12  ", "12,00", "12,00000"},
        {"2,675", "2,68", "2,67500"},
        {"1.234.567,891", "1.234.567,89", "1.234.567,89100"},
        {"-0,001", "0,00", "-0,00100"},
        {"0,123456", "0,12", "0,12346"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TutarBicim(c.s), c.tutar) << c.s;
        EXPECT_EQ(KurBicim(c.s), c.kur) << c.s;
    }
    // Text that is no number is not replaced by zero: the error of the conversion reaches the
    // caller.
    EXPECT_THROW(TutarBicim("abc"), DonusumHatasi);
    EXPECT_THROW(KurBicim("1a"), DonusumHatasi);

    useLocale(ingilizce, ",");
    EXPECT_EQ(TutarBicim("1,234.5"), "1,234.50");
    EXPECT_EQ(KurBicim("1.2"), "1.20000");
}

TEST(AranacakOlustur, JoinsAndDropsBlanksAndPoints)
{
    // The three parts are joined with nothing between them, and blanks inside a part go as well:
    // "Ali Rıza" gives AliRıza. Two names that differ just in blanks or points therefore give the
    // same result.
    EXPECT_EQ(AranacakOlustur("Yılmaz", "Ali Rıza", "H."), "YılmazAliRızaH");
    EXPECT_EQ(AranacakOlustur(" A. B ", "", ""), "AB");
    EXPECT_EQ(AranacakOlustur("", "", ""), "");
    EXPECT_EQ(AranacakOlustur("öz", "Can", "x"), "özCanx");   // case kept
}

TEST(YaziciKarakter, TurkishLettersInCodePage857)
{
    // The codes are given as numbers because most of them are not readable characters; the cast
    // turns one such as 158 into a single byte, also where char is signed.
    auto bytes = [](std::initializer_list<int> list) {
        QByteArray b;
        for (int x : list)
            b.append(char(x));
        return b;
    };
    // Three rules meet here. Turkish letters get their code page 857 byte: ŞİŞLİ gives 158, 152,
    // 158, 76, 152, where 76 is plain L. Control characters pass through unchanged, so printer
    // commands may stand in the text. A character that neither code page has becomes "?".
    struct Case {
        const char* s;
        QByteArray expected;
    } cases[] = {
        {"ŞİŞLİ", bytes({158, 152, 158, 76, 152})},
        {"öÖüÜÇçŞşıİğĞ", bytes({148, 153, 129, 154, 128, 135, 158, 159, 141, 152, 167, 166})},
        {"Tutar: 1.234,50 TL\x0c\x0f\x12\x1b", "Tutar: 1.234,50 TL\x0c\x0f\x12\x1b"},
        {"âîû€", bytes({0xE2, 0xEE, 0xFB, 0x80})},   // other letters stay in Windows-1254
        {"a中b", "a?b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YaziciKarakter(QString::fromUtf8(c.s)), c.expected) << c.s;
}

// The result is filled up to two digits but not cut: 2005 keeps all four.
TEST(IkiHane, TwoDigits)
{
    EXPECT_EQ(IkiHane(5), "05");
    EXPECT_EQ(IkiHane(0), "00");
    EXPECT_EQ(IkiHane(9), "09");
    EXPECT_EQ(IkiHane(10), "10");
    EXPECT_EQ(IkiHane(12), "12");
    EXPECT_EQ(IkiHane(2005), "2005");
}

TEST(SabitUzunluk, CutOrPadByCharacters)
{
    // Length is counted in characters, not in UTF-8 bytes or UTF-16 units. The emoji takes two
    // units in a QString, so "a😀b" cut to 2 keeps three units; cutting by units would leave half
    // of it. A length of zero or below gives an empty text.
    struct Case {
        const char* s;
        int n;
        const char* expected;
    } cases[] = {{"ABCDEF", 4, "ABCD"}, {"AB", 4, "AB  "}, {"ABC", 0, ""}, {"", 3, "   "},
                 {"ŞİŞLİ", 3, "ŞİŞ"}, {"çğ", 4, "çğ  "}, {"ABCD", 4, "ABCD"}, {"AB", -1, ""},
                 {"a😀b", 2, "a😀"}};
    for (const Case& c : cases)
        EXPECT_EQ(SabitUzunluk(QString::fromUtf8(c.s), int16_t(c.n)), QString::fromUtf8(c.expected)) << c.s << c.n;
}

// The filter returns the key to let it through and 0 to swallow it. Enter (13), Tab (9) and the
// minus sign are swallowed, so a minus cannot be typed past this filter.
TEST(KeyFilters, SayiTusuKeepsDigitsSeparatorsAndEditingKeys)
{
    for (int k : {int('0'), int('5'), int('9'), int('.'), int(','), 8, 12, 27})
        EXPECT_EQ(SayiTusu(int16_t(k)), k) << k;
    for (int k : {13, int('a'), int('A'), int('-'), int('+'), int(' '), 0xFD, 9, 0, 255})
        EXPECT_EQ(SayiTusu(int16_t(k)), 0) << k;
}

TEST(KeyFilters, BuyukHarfByTurkishRules)
{
    // Key codes are Windows-1254 codes.
    struct Case {
        // Plain int holds codes above 127 without a sign problem. A letter whose capital is not
        // one character of the code page comes back unchanged, as ß and µ show.
        int key, expected;
    } cases[] = {
        {'i', 0xDD}, {0xFD, 'I'},       // i -> İ, ı -> I
        {0xFE, 0xDE}, {0xF0, 0xD0},     // ş -> Ş, ğ -> Ğ
        {0xFC, 0xDC}, {0xF6, 0xD6}, {0xE7, 0xC7},   // ü ö ç
        {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'I', 'I'}, {0xDD, 0xDD},
        {'5', '5'}, {8, 8}, {13, 13}, {' ', ' '},
        {0xDF, 0xDF},                   // ß has no single upper case
        {0xFF, 0x9F},                   // ÿ -> Ÿ
        {0xB5, 0xB5},                   // µ's upper case is not in the code page
        {0xE2, 0xC2},                   // â -> Â
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuyukHarf(int16_t(c.key)), c.expected) << c.key;
}

TEST_F(GenelTest, TarihKontrolCompletesAndChecks)
{
    // Dates typed without a year take it from this day, so the table would change with the
    // calendar if it were not set.
    setBugun(QDate(2005, 6, 15));
    test::ScriptedSeam seam;
    // A date that is accepted is rewritten as dd.MM.yyyy; a refused one stays as typed so that it
    // can be corrected. Two-digit years turn at 30: 29 gives 2029 and 30 gives 1930. An empty box
    // passes and stays empty.
    struct Case {
        const char* typed;
        bool ok;
        const char* after;
    } cases[] = {
        {"120505", true, "12.05.2005"},
        {"12052005", true, "12.05.2005"},
        {"1205", true, "12.05.2005"},
        {"12/05", true, "12.05.2005"},
        {"12.05.05", true, "12.05.2005"},
        {"12/05/2005", true, "12.05.2005"},
        {"1/5/05", true, "01.05.2005"},
        {"1.5", true, "01.05.2005"},
        {"12/5", true, "12.05.2005"},             // day and month alone: this year, not mangled by step 6
        {"12.5", true, "12.05.2005"},
        {"3.11", true, "03.11.2005"},
        {"31/4", false, "31/4"},                  // April has no 31st
        {"12.05.85", true, "12.05.1985"},
        {"12.05.29", true, "12.05.2029"},
        {"12.05.30", true, "12.05.1930"},
        {"29022004", true, "29.02.2004"},
        {"12-5-2005", true, "12.05.2005"},
        {"31022005", false, "31022005"},
        {"12-05-05", false, "12-05-05"},          // becomes 12/-0/5-05: refused
        {"2902", false, "2902"},                  // 2005 has no 29th of February
        {"abc", false, "abc"},
        {"32.01.2005", false, "32.01.2005"},
        {"12/13", false, "12/13"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        seam.clear();
        QLineEdit txt;
        txt.setText(c.typed);
        EXPECT_EQ(TarihKontrol(&txt), c.ok) << c.typed;
        EXPECT_EQ(txt.text(), c.after) << c.typed;
        if (c.ok) {
            EXPECT_TRUE(seam.shown().empty()) << c.typed;
        } else {
            // ASSERT stops here when no message came, because the lines below read the last one.
            // An accepted date must show none at all.
            ASSERT_EQ(seam.shown().size(), 1u) << c.typed;
            EXPECT_EQ(seam.last().text, "Hatalı Tarih Bilgisi.");
            EXPECT_EQ(seam.last().title, "Giriş Hatası");
            EXPECT_EQ(seam.last().icon, ui::Icon::Exclamation);
            EXPECT_EQ(seam.last().buttons, ui::Buttons::Ok);
        }
    }
}

TEST_F(GenelTest, TarihKontrolTakesTheCurrentYearAndTheUserSeparator)
{
    test::ScriptedSeam seam;
    // 2024 is a leap year, so "2902", refused with 2005 in the test above, is now valid.
    setBugun(QDate(2024, 1, 10));
    QLineEdit txt;
    txt.setText("2902");
    EXPECT_TRUE(TarihKontrol(&txt));
    EXPECT_EQ(txt.text(), "29.02.2024");

    // Day first still, with the separator of the user's short date.
    useLocale(QLocale(QLocale::English, QLocale::UnitedKingdom), ",");
    // The British short date is written with "/", so the same digits that gave 12.05.2005 now give
    // 12/05/2005. The digits are still read as day, month, year.
    txt.setText("120505");
    EXPECT_TRUE(TarihKontrol(&txt));
    EXPECT_EQ(txt.text(), "12/05/2005");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(GenelTest, MetinSecSelectsTheWholeText)
{
    // The controls belong to frm or to its child and are deleted with it. MetinSec finds them by
    // object name, so each gets one; the combo box must be editable to have a line edit at all.
    QWidget frm;
    auto* txt = new QLineEdit("abc def", &frm);
    txt->setObjectName("txtAdi");
    auto* cmb = new QComboBox(&frm);
    cmb->setObjectName("cmbAd");
    cmb->setEditable(true);
    cmb->setEditText("Yılmaz");
    auto* inner = new QWidget(&frm);
    auto* derin = new QLineEdit("derin", inner);
    derin->setObjectName("txtDerin");

    MetinSec(&frm, "txtAdi");
    EXPECT_EQ(txt->selectedText(), "abc def");
    MetinSec(&frm, "cmbAd");
    EXPECT_EQ(cmb->lineEdit()->selectedText(), "Yılmaz");
    // This box lies one level down inside another widget, so the search has to go past the direct
    // children.
    MetinSec(&frm, "txtDerin");
    EXPECT_EQ(derin->selectedText(), "derin");
    MetinSec(&frm, "yok");        // no such control: nothing happens
    MetinSec(nullptr, "txtAdi");
}

TEST(FormOrtala, SizesAndCentresTheChildInTheFrame)
{
    QMainWindow frame;
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    frame.resize(1200, 900);
    ui::setFrame(&frame, area);
    // The factor is taken from a long distance, as twipsToPixels gives whole pixels and a short
    // one would carry a larger rounding error.
    const double pxPerTwip = ui::twipsToPixels(14400) / 14400.0;
    const double frameW = ui::pixelsToTwips(frame.frameGeometry().width());
    const double frameH = ui::pixelsToTwips(frame.frameGeometry().height());

    struct Case {
        int height, width;
    } cases[] = {{3000, 4500}, {6000, 9000}, {20000, 30000}};   // the last is larger than the frame
    for (const Case& c : cases) {
        auto* child = new QWidget;
        QMdiSubWindow* sub = area->addSubWindow(child);
        // Height comes before width. Both are 16-bit numbers, so the 30000 of the last case is
        // near the upper limit of 32767.
        FormOrtala(child, int16_t(c.height), int16_t(c.width));
        EXPECT_NEAR(sub->width(), c.width * pxPerTwip, 1) << c.width;
        EXPECT_NEAR(sub->height(), c.height * pxPerTwip, 1) << c.height;
        // The child is centred and then moved 200 twips left and 400 up. At 15 twips to the pixel
        // a frame 1200 wide is 18000 twips, and a child of 4500 starts at 9000 - 2250 - 200 = 6550
        // twips, about pixel 437. The tolerance takes up the rounding of both conversions.
        const double left = frameW / 2 - ui::pixelsToTwips(sub->width()) / 2.0 - 200;
        const double top = frameH / 2 - ui::pixelsToTwips(sub->height()) / 2.0 - 400;
        EXPECT_NEAR(sub->x(), left * pxPerTwip, 1.5) << c.width;
        EXPECT_NEAR(sub->y(), top * pxPerTwip, 1.5) << c.height;
        // A child wider than the frame gets a negative left edge; the position is not held at 0.
        if (c.width > frameW) {
            EXPECT_LT(sub->x(), 0);
        }
        // Given the inner widget, removeSubWindow takes it out of the subwindow but leaves the
        // subwindow in the area. Both then have to be deleted here, or they would still be there
        // for the next size.
        area->removeSubWindow(child);
        delete sub;
        delete child;
    }
    // The frame is a local variable, so the pointers kept by setFrame must be cleared before it
    // goes out of scope, or later tests would reach a destroyed window.
    ui::setFrame(nullptr, nullptr);
}

} // namespace
