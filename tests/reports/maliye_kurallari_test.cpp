// The transfer file's rules on their own: the period, its currency unit, the minimum amount,
// the element writer, the amount text and the checks of tax, identity and contract numbers.
#include "reports/MaliyeKurallari.h"

#include "core/Genel.h"
#include "platform/Locale.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct TurkceBicim : ::testing::Test {
    // The decimal and grouping signs come from the user's locale, and the expected texts are
    // Turkish. TearDown puts the setting back even when a check failed, so other tests don't
    // inherit it.
    void SetUp() override { ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void TearDown() override { ui::resetUserLocale(); }
};

TEST(MaliyeDonem, LastDayOfTheLastMonth)
{
    // February is tried in a common year, a leap year and a year divisible by 400, and December
    // makes sure that the end of the year is no special case.
    struct { int yil, ay; QDate son; } tablo[] = {
        {2008, 2, QDate(2008, 2, 29)},   // leap year
        {2007, 2, QDate(2007, 2, 28)},
        {2000, 2, QDate(2000, 2, 29)},   // divisible by 400
        {2005, 4, QDate(2005, 4, 30)},
        {2005, 6, QDate(2005, 6, 30)},
        {2005, 9, QDate(2005, 9, 30)},
        {2005, 11, QDate(2005, 11, 30)},
        {2005, 1, QDate(2005, 1, 31)},
        {2010, 12, QDate(2010, 12, 31)},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(MaliyeDonemSonu(t.yil, t.ay), t.son) << t.yil << "/" << t.ay;
}

TEST(MaliyeDonem, UnitByTheEndYearAlone)
{
    // The change falls between 2004 and 2005: up to 2004 a factor of 1000000 with no decimals,
    // from 2005 a factor of 1 with two. Factor, decimals and schema name change together.
    struct { int sonYil; int carpan, ondalik; const char* sema; } tablo[] = {
        {2004, 1000000, 0, "doruvalci.xsd"},
        {2000, 1000000, 0, "doruvalci.xsd"},
        {2005, 1, 2, "doruvalciytl.xsd"},   // a period from 2004 into 2005 is new lira throughout
        {2010, 1, 2, "doruvalciytl.xsd"},
    };
    for (const auto& t : tablo) {
        const MaliyeBirim b = MaliyeBirimi(t.sonYil);
        EXPECT_EQ(b.carpan, t.carpan) << t.sonYil;
        EXPECT_EQ(b.ondalik, t.ondalik) << t.sonYil;
        EXPECT_EQ(b.sema, QString::fromLatin1(t.sema)) << t.sonYil;
    }
}

TEST_F(TurkceBicim, MinimumAmountBoxReadsOldLiraAboveTheLimit)
{
    // Points group digits and the comma starts the decimals. Above 250000 the value is divided by
    // 1000000 and then rounded: "2.500.000" gives 2.5 and so 2, and "250.001" gives 0.250001 and
    // so 0. At or below the limit it is only rounded, as "1234,6" becomes 1.235. An empty box
    // counts as 0.
    struct { const char* yazilan; const char* gosterilen; } tablo[] = {
        {"3.000.000", "3"},
        {"2.500.000", "2"},       // a half goes to the even neighbour
        {"3.500.000", "4"},
        {"250.000", "250.000"},   // the limit itself is new lira
        {"250.001", "0"},
        {"1234,6", "1.235"},
        {"10000", "10.000"},
        {"", "0"},
        {"-5", "-5"},
    };
    for (const auto& t : tablo) {
        const QString yazilan = QString::fromUtf8(t.yazilan);
        // Three steps as a chain: the text becomes a number, the number a limit in new lira, and
        // the limit the text shown.
        EXPECT_EQ(MaliyeLimitMetni(MaliyeLimit(SayiCevir(yazilan))), QString::fromUtf8(t.gosterilen)) << t.yazilan;
    }
}

TEST(MaliyeXml, ElementWriter)
{
    // A run of 50 characters, as long as the address element allows, for the case at the edge of
    // the cut.
    const QString elli(50, QLatin1Char('x'));
    // The order of the steps shows in the results. Control characters are handled first, then the
    // text is cut to azami characters, then escaped, so an escape is never cut in half: "&&&&"
    // with a limit of 3 gives three whole "&amp;". Amount elements swap the comma for a point and
    // ignore the limit. Half of a surrogate pair standing alone is dropped.
    struct {
        QString deger;
        const char* etiket;
        int azami;
        bool zorla;
        QString satir;
    } tablo[] = {
        {"", "pk", 5, false, ""},                                  // empty: left out
        {"", "iladi", 15, true, "<iladi></iladi>\r\n"},            // empty and forced
        {" ", "pk", 5, false, "<pk> </pk>\r\n"},                   // a blank is content
        {"A & B", "unvan", 52, true, "<unvan>A &amp; B</unvan>\r\n"},
        {"<a>&amp;", "ad", 16, false, "<ad>&lt;a&gt;&amp;amp;</ad>\r\n"},
        {QString(60, QLatin1Char('y')), "mahcadkapidaire", 50, false,
         "<mahcadkapidaire>" + QString(50, QLatin1Char('y')) + "</mahcadkapidaire>\r\n"},
        // cut before the escaping: 50 characters with one & come out as 54
        {"&" + elli.left(49), "mahcadkapidaire", 50, false, "<mahcadkapidaire>&amp;" + elli.left(49) + "</mahcadkapidaire>\r\n"},
        {"&&&&", "ad", 3, false, "<ad>&amp;&amp;&amp;</ad>\r\n"},
        {"12,50", "otutartl", 18, true, "<otutartl>12.50</otutartl>\r\n"},
        {"12,50", "odtahtoplamtutar", 18, true, "<odtahtoplamtutar>12.50</odtahtoplamtutar>\r\n"},
        {"1,5", "ad", 16, false, "<ad>1,5</ad>\r\n"},              // only the amount elements
        {"1000000000000000000,00", "odvertoplamtutar", 18, true,    // an amount is never cut
         "<odvertoplamtutar>1000000000000000000.00</odvertoplamtutar>\r\n"},
        {"a\tb\r\nc", "ad", 16, false, "<ad>a b  c</ad>\r\n"},     // tab, CR, LF become blanks
        {QString::fromUtf8("a\x01" "b\x1f"), "ad", 16, false, "<ad>ab</ad>\r\n"},
        {QString(QChar(0x07)), "pk", 5, false, ""},                 // nothing left to write
        {QString::fromUtf8("ŞĞÜİÖÇ şğüıöç"), "soyad", 6, true, QString::fromUtf8("<soyad>ŞĞÜİÖÇ</soyad>\r\n")},
        {QString::fromUtf8("a😀b€"), "ad", 3, false, QString::fromUtf8("<ad>a😀b</ad>\r\n")},   // a pair is one character
        {QString(QChar(0xD800)) + "x" + QChar(0xFFFE), "ad", 16, false, "<ad>x</ad>\r\n"},
    };
    for (const auto& t : tablo) {
        // Something already stands in the buffer, which shows that the writer adds to the end and
        // that an element left out changes nothing.
        QByteArray out = "onceki\r\n";
        XmlAlanYaz(out, t.deger, t.etiket, t.azami, t.zorla);
        EXPECT_EQ(out, "onceki\r\n" + t.satir.toUtf8()) << qPrintable(t.deger);
    }
}

TEST_F(TurkceBicim, AmountTextInElements)
{
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. Rounding the decimal text gives 2.68. A result that rounds to zero loses its minus
    // sign.
    struct { double x; int ondalik; const char* icerik; } tablo[] = {
        {12.5, 2, "12.50"},
        {12, 0, "12"},
        {0, 2, "0.00"},
        {0, 0, "0"},
        {0.5, 2, "0.50"},          // a leading zero
        {-3.456, 2, "-3.46"},
        {2.675, 2, "2.68"},        // half away from zero on the decimal text
        {-2.675, 2, "-2.68"},
        {-0.001, 2, "0.00"},       // no "-0.00"
        {0.5, 0, "1"},
        {1234567.891, 2, "1234567.89"},   // no grouping
        {1500000, 0, "1500000"},
        {1e18, 2, "1000000000000000000.00"},   // every digit, however long
        {-1e20, 0, "-100000000000000000000"},
    };
    for (const auto& t : tablo) {
        QByteArray out;
        XmlAlanYaz(out, MaliyeTutarMetni(t.x, t.ondalik), "otutartl", 18, true);
        EXPECT_EQ(out, "<otutartl>" + QByteArray(t.icerik) + "</otutartl>\r\n") << t.x;
        // Long enough for this table, whose longest text has 22 characters. The largest doubles
        // need the full buffer used further down.
        char buf[64];
        // The function returns the number of characters written, and the text is built from that
        // length without counting on a closing zero.
        EXPECT_EQ(QByteArray(buf, MaliyeTutarKarakterleri(buf, t.x, t.ondalik)), QByteArray(t.icerik)) << t.x;
    }
    // The text itself carries the user's decimal separator; the element writer makes it a point.
    EXPECT_EQ(MaliyeTutarMetni(1234.5, 2), QStringLiteral("1234,50"));

    // No exponent for the largest amounts, and no amount at all for a value that is not finite.
    char buf[kMaliyeTutarTamponu];
    // The double 1e300 is not exactly a one followed by zeros. The zeros show that the digits come
    // from its short decimal form.
    EXPECT_EQ(QByteArray(buf, MaliyeTutarKarakterleri(buf, 1e300, 2)), "1" + QByteArray(300, '0') + ".00");
    // One sign, 309 digits, the point and two decimals make 313 characters, the longest text a
    // double can give with two decimals.
    EXPECT_EQ(MaliyeTutarKarakterleri(buf, -1.7976931348623157e308, 2), 313);
    // A length of -1 stands for no amount, and the text function turns that into an empty string.
    for (double x : {INFINITY, -INFINITY, NAN}) {
        EXPECT_EQ(MaliyeTutarKarakterleri(buf, x, 2), -1) << x;
        EXPECT_EQ(MaliyeTutarMetni(x, 2), QString()) << x;
    }
}

TEST(MaliyeNumara, ValueReadFromTheStart)
{
    // Reading stops at the first character that can't belong to a number, so "00x1" is 0. Blanks
    // are passed over, also between digits: "0 1" reads as 01 and is not zero. The prefixes &H and
    // &O count only at the start, so "000000&H1A" ends at its zeros.
    struct { const char* metin; bool sifir; } tablo[] = {
        {"", true},    {"0", true},     {"0000000000", true}, {"abc", true},  {"00x1", true},
        {"-0.0", true}, {"  12", false}, {"0 1", false},       {"0.5", false}, {"1e5", false},
        {"&H0", true}, {"&H1F", false}, {"&O7", false},       {"000000&H1A", true},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(SifirDegerli(QString::fromLatin1(t.metin)), t.sifir) << t.metin;
}

TEST(MaliyeNumara, TaxNumberCheck)
{
    // The two flags are independent: uzunluk means fewer than 10 characters, deger means the value
    // reads as zero. "1234 6789" has 9 characters, gets a 0 in front and another for its blank,
    // and becomes 0123406789. With 10 characters or more the text comes back as it was, even with
    // a blank in it.
    struct { const char* no; const char* sonuc; bool uzunluk, deger; } tablo[] = {
        {"", "0000000000", true, true},                 // both texts, the length text first
        {"123456789", "0123456789", true, false},
        {"1234567890", "1234567890", false, false},
        {"123456789012", "123456789012", false, false}, // the writer keeps its first 10
        {"12345 7890", "12345 7890", false, false},     // 10 characters with a blank: unchanged
        {"1234 6789", "0123406789", true, false},       // 9 with a blank: every blank a 0
        {"0000000000", "0000000000", false, true},
        {"abc", "0000000000", true, true},
        {"   ", "0000000000", true, true},
        {"00000000001", "00000000001", false, false},
    };
    for (const auto& t : tablo) {
        // Both flags start as the opposite of what is expected, so a function that leaves one
        // unset fails.
        bool uzunluk = !t.uzunluk, deger = !t.deger;
        EXPECT_EQ(VergiNoDuzelt(QString::fromLatin1(t.no), &uzunluk, &deger), QString::fromLatin1(t.sonuc)) << t.no;
        EXPECT_EQ(uzunluk, t.uzunluk) << t.no;
        EXPECT_EQ(deger, t.deger) << t.no;
    }
    QByteArray out;
    // Null may be passed for either flag when the caller only wants the number. The 12 characters
    // that come back are cut to 10 by the element writer.
    XmlAlanYaz(out, VergiNoDuzelt(QStringLiteral("123456789012"), nullptr, nullptr), "vkn", 10, true);
    EXPECT_EQ(out, "<vkn>1234567890</vkn>\r\n");
}

TEST(MaliyeNumara, ErrorTexts)
{
    // The parts are joined with single blanks whether or not they are empty. A missing first name
    // thus leaves two blanks before "Müşterisinin", and with both names missing there are three.
    struct { const char* no; const char* soyadi; const char* adi; const char* sonu; const char* metin; } tablo[] = {
        {"125", "KAYA", "ALİ", kVergiUzunluk, "125 Numaralı KAYA ALİ Müşterisinin Vergi numarasının uzunluğu hatalı."},
        {"125", "KAYA", "ALİ", kVergiDeger, "125 Numaralı KAYA ALİ Müşterisinin Vergi numarası Hatalı"},
        {"7", "ÖZ TİC", "", kVekilUzunluk, "7 Numaralı ÖZ TİC  Müşterisinin Vekil Vergi numarasının uzunluğu hatalı."},
        {"7", "", "", kVekilDeger, "7 Numaralı   Müşterisinin Vekil Vergi numarası Hatalı"},
        {"9", "A", "B", kSozNoUzunluk, "9 Numaralı A B Müşterisinin Sözleşme numarasının uzunluğu hatalı."},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(MaliyeHataMetni(QString::fromUtf8(t.no), QString::fromUtf8(t.soyadi), QString::fromUtf8(t.adi), t.sonu),
                  QString::fromUtf8(t.metin));
}

TEST(MaliyeNumara, IdentityNumberRule)
{
    // Shorter numbers are filled with zeros from the left to 11 characters, and blanks inside
    // become zeros: "12 45" has five characters, takes six zeros, and gives 00000012045. Text
    // without a numeric value becomes eleven zeros, and longer text is returned whole.
    struct { const char* no; const char* sonuc; } tablo[] = {
        {"", "00000000000"},
        {"1234567890", "01234567890"},
        {"12345678901", "12345678901"},
        {"123456789012", "123456789012"},   // cut by the writer
        {"00000000000", "00000000000"},
        {"12 45", "00000012045"},
        {"x", "00000000000"},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(TCKimlikDuzelt(QString::fromLatin1(t.no)), QString::fromLatin1(t.sonuc)) << t.no;
}

TEST(MaliyeNumara, ContractNumberText)
{
    // Series and number share 10 characters, with the zeros between them: "A" leaves nine places
    // for 123, "AB" leaves eight for 5. Without a series the number takes all ten.
    struct { const char* seri; const char* no; const char* sonuc; bool uzun; } tablo[] = {
        {"A", "123", "A000000123", false},
        {"AB", "5", "AB00000005", false},
        {"", "123", "0000000123", false},
        {"A", "12 3", "A000001203", false},
        {"AB", "12345678", "AB12345678", false},
        {"AB", "123456789", "AB12345678", true},   // too long: the first 10 and an error text
    };
    for (const auto& t : tablo) {
        // Starts as the wrong answer, so the flag must be written in both cases, also when the
        // number fits.
        bool uzun = !t.uzun;
        EXPECT_EQ(MaliyeSozNo(QString::fromLatin1(t.seri), QString::fromLatin1(t.no), &uzun), QString::fromLatin1(t.sonuc));
        EXPECT_EQ(uzun, t.uzun) << t.seri << t.no;
    }
}

TEST(MaliyeKisi, PersonAndRepresentativeLines)
{
    // The legal form is written with two digits, so 5 gives "05" and a missing value "00". A
    // missing nationality counts as 1. The line for a citizen ends with a blank after the bracket
    // and the one for a foreigner doesn't, so the texts are compared exactly.
    struct { QVariant uyruk, hukuki; const char* satir; } tablo[] = {
        {2, 5, "<kisi uyruk=\"2\" hukukiyapi=\"05\" >"},
        {1, 5, "<kisi uyruk=\"1\" hukukiyapi=\"05\" > "},
        {QVariant(), QVariant(), "<kisi uyruk=\"1\" hukukiyapi=\"00\" > "},
        {3, 12, "<kisi uyruk=\"1\" hukukiyapi=\"12\" > "},   // any nationality but 2 is a citizen
        {2, 0, "<kisi uyruk=\"2\" hukukiyapi=\"00\" >"},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(KisiSatiri(t.uyruk, t.hukuki), QString::fromLatin1(t.satir));
    EXPECT_EQ(VelivasiSatiri(3), QStringLiteral("<velivasi hukukidurum=\"3\">"));
    EXPECT_EQ(VelivasiSatiri(4), QStringLiteral("<velivasi hukukidurum=\"4\">"));
}

TEST(MaliyeBaslik, FirmLinesAndTotals)
{
    // Elements left out for being empty shorten the expected list, so the two cases differ in
    // length as well as in content.
    struct Durum {
        const char* ad;
        MaliyeBaslikBilgi b;
        QStringList beklenen;   // lines 6 to 22 that differ by case, in order
    };
    MaliyeBaslikBilgi tam;
    // The values are given by position. The three parts of the title are joined with blanks, so
    // the empty middle one leaves two between "A & B" and "C". The address of 60 characters is cut
    // to 50, the empty postal code is left out, and province 6 is written as 06.
    tam.firma = {"1234567890", "A & B", "", "C", QString(60, QLatin1Char('s')), QString::fromUtf8("Çankaya"), "",
                 6, "Ankara"};
    tam.sema = "doruvalciytl.xsd";
    tam.ilkYil = "2005";
    tam.sonYil = "2005";
    // Months get two digits after the year, so January to December 2005 reads 200501-200512.
    tam.ilkAy = 1;
    tam.sonAy = 12;
    tam.bugun = QDate(2005, 12, 31);
    tam.satirSayisi = 0;
    tam.oduncToplam = 12.5;
    tam.tahsilToplam = 0;
    tam.ondalik = 2;
    // A copy, so what isn't changed below, such as the day and the zero collection total, is the
    // same in both cases.
    MaliyeBaslikBilgi eski = tam;
    // With all three title parts empty the title is empty too, without the joining blanks. A
    // single blank as postal code is content and gets its element, and a missing province gives an
    // empty element and not "00".
    eski.firma = {"", "", "", "", "", "", " ", QVariant(), ""};
    eski.sema = "doruvalci.xsd";
    eski.ilkYil = eski.sonYil = "2004";
    eski.ilkAy = 3;
    eski.sonAy = 3;
    eski.oduncToplam = 12;
    // The number of decimals decides the form of both totals: 12 and 0 here, where the other case
    // has 12.50 and 0.00.
    eski.ondalik = 0;
    eski.satirSayisi = 16767;
    Durum tablo[] = {
        {"tam", tam,
         {"<vkn>1234567890</vkn>", "<unvan>A &amp; B  C</unvan>", "<adres>",
          "<mahcadkapidaire>" + QString(50, QLatin1Char('s')) + "</mahcadkapidaire>", QString::fromUtf8("<ilceadi>Çankaya</ilceadi>"),
          "<iladi>Ankara</iladi>", "<ilkodu>06</ilkodu>", "<ulkekodu>052</ulkekodu>", "</adres>",
          "<bilgidonem>200501-200512</bilgidonem>", "<bilgitarih>20051231</bilgitarih>",
          "<gonkayitsayisi>0</gonkayitsayisi>", "</genel>", "<ozel>", "<odvertoplamtutar>12.50</odvertoplamtutar>",
          "<odtahtoplamtutar>0.00</odtahtoplamtutar>"}},
        {"bos firma", eski,
         {"<vkn></vkn>", "<unvan></unvan>", "<adres>", "<pk> </pk>", "<iladi></iladi>", "<ilkodu></ilkodu>",
          "<ulkekodu>052</ulkekodu>", "</adres>", "<bilgidonem>200403-200403</bilgidonem>",
          "<bilgitarih>20051231</bilgitarih>", "<gonkayitsayisi>16767</gonkayitsayisi>", "</genel>", "<ozel>",
          "<odvertoplamtutar>12</odvertoplamtutar>", "<odtahtoplamtutar>0</odtahtoplamtutar>"}},
    };
    for (const Durum& d : tablo) {
        QByteArray bayt;
        MaliyeBaslikYaz(bayt, d.b);
        const QString out = QString::fromUtf8(bayt);
        // These two closing lines are checked here because the slice below leaves them out. The
        // outer element opened in the third line is still open at this point.
        ASSERT_TRUE(out.endsWith(QStringLiteral("</ozel>\r\n</protokol>\r\n"))) << d.ad;
        QStringList satirlar = out.split(QStringLiteral("\r\n"));
        // The text ends with a line break, so the split gives one empty piece after the last line.
        satirlar.removeLast();
        // value() returns an empty string for a line that isn't there, so a short header fails the
        // check without an index out of range.
        EXPECT_EQ(satirlar.value(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
        EXPECT_EQ(satirlar.value(1), QString::fromUtf8("<!-- Pelgin Bilişim Doruval Takip Programı ile oluşturulmuştur.  -->"));
        EXPECT_EQ(satirlar.value(2), QStringLiteral(" <vimveritransferi xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                                                    " xsi:noNamespaceSchemaLocation=\"")
                                         + d.b.sema + QStringLiteral("\">"));
        EXPECT_EQ(satirlar.value(3), QStringLiteral("<protokol>"));
        EXPECT_EQ(satirlar.value(4), QStringLiteral("<genel kuruluskodu=\"11\">"));
        // Five lines at the start and two at the end are already checked, which makes seven. In
        // the full case 23 lines leave 16 to compare, in the empty one 22 leave 15.
        EXPECT_EQ(satirlar.mid(5, satirlar.size() - 7), d.beklenen) << d.ad;
    }
}

} // namespace
