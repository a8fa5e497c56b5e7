// The single-byte code pages of the printer ports and of old settings files.
#include "platform/Codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(cp::toWindows1254(cp::fromWindows1254(all)), all);
    // Code page 857 leaves three bytes undefined whose values are letters it holds elsewhere.
    QByteArray defined857 = all;
    for (char b : {'\xD5', '\xE7', '\xF2'})
        defined857.replace(b, "");
    EXPECT_EQ(cp::toCp857(cp::fromCp857(defined857)), defined857);
    EXPECT_EQ(cp::fromCp857("\xE7"), QString(QChar(0xFFFD)));
}

TEST(Codepage, KnownCharacters)
{
    struct Case {
        const char* text;
        QByteArray w1254;
        QByteArray cp857;
    } cases[] = {
        {"ŞşİıĞğ", "\xDE\xFE\xDD\xFD\xD0\xF0", "\x9E\x9F\x98\x8D\xA6\xA7"},
        {"ÇçÖöÜü", "\xC7\xE7\xD6\xF6\xDC\xFC", "\x80\x87\x99\x94\x9A\x81"},
        {"€‰", "\x80\x89", "??"},
        {"A1 ;", "A1 ;", "A1 ;"},
        {"中😀", "??", "??"},                 // one fallback byte per character, also outside the BMP
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.text);
        EXPECT_EQ(cp::toWindows1254(s), c.w1254) << c.text;
        EXPECT_EQ(cp::toCp857(s), c.cp857) << c.text;
    }
    EXPECT_EQ(cp::toWindows1254(QString::fromUtf8("中"), '#'), QByteArray("#"));
    EXPECT_TRUE(cp::fitsWindows1254(QString::fromUtf8("Çağ €")));
    EXPECT_FALSE(cp::fitsWindows1254(QString::fromUtf8("Çağ 中")));
    EXPECT_EQ(cp::windows1254Char(0xDD), U'İ');
    EXPECT_EQ(cp::windows1254Char(0x81), U'\u0081');   // undefined in the page: kept as its value
    EXPECT_EQ(cp::windows1254Byte(U'ı'), 0xFD);
    EXPECT_EQ(cp::cp857Byte(U'ı'), 0x8D);
    EXPECT_EQ(cp::cp857Byte(U'€'), -1);
}

} // namespace
