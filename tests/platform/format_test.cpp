// Display patterns as the grids and reports apply them.
#include "platform/Format.h"
#include "platform/Locale.h"
#include "support/FormatEski.h"

#include <QDate>
#include <QDateTime>
#include <limits>
#include <gtest/gtest.h>

namespace {

class FormatTest : public ::testing::Test {
protected:
    // The user locale is shared by the whole process. It is fixed before each test so that the
    // expected separators do not depend on the machine, and TearDown undoes this along with any
    // locale a test sets for itself.
    void SetUp() override { ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void TearDown() override { ui::resetUserLocale(); }
};

// The type inside the QVariant matters as much as the number: doubles, whole numbers, texts and
// nulls take different ways through the formatter. Pattern and expected text are UTF-8 bytes and
// go through QString::fromUtf8 before use.
struct Case {
    QVariant value;
    const char* pattern;
    const char* expected;
};

TEST_F(FormatTest, NumberPatternsWithTurkishSeparators)
{
    // Some rows worked through. 2.675 is stored as a double slightly below that value, so rounding
    // the binary number would give 2,67; rounding its decimal text gives 2,68. In "000-00" the
    // digits fill from the right: 12345 puts 45 behind the dash and 123 before it. The trailing
    // comma in "#,##0," divides by a thousand: 1234567 becomes 1234.567 and rounds to 1.235. With
    // "0;(0)" the value -5 takes the second section, whose brackets replace the minus sign.
    const std::vector<Case> cases = {
        // No digit before the point below 1; grouping with "."
        {0.5, "###,###,###,###,###.00", ",50"},
        {0.0, "###,###,###,###,###.00", ",00"},
        {1234567.891, "###,###,###,###,###.00", "1.234.567,89"},
        {-1234.5, "###,###,###,###,###.00", "-1.234,50"},
        {1234.5, "###,###,###.00", "1.234,50"},
        // "#,###": 0 shows nothing
        {0.0, "#,###", ""},
        {qlonglong(0), "#,###", ""},
        {qlonglong(1234), "#,###", "1.234"},
        {1234567.0, "#,###", "1.234.567"},
        {999.0, "#,###", "999"},
        // whole units, rounded
        {1234.5, "###,###,###,###,###", "1.235"},
        {1e15, "###,###,###,###,###", "1.000.000.000.000.000"},
        // a leading zero
        {0.5, "###,###,###,###,##0.00", "0,50"},
        {0.0, "###,###,###,###,##0.00", "0,00"},
        {-0.5, "###,###,###,###,##0.00", "-0,50"},
        // Turkish-convention patterns
        {1234.5, "#.##0,00", "1.234,50"},
        {0.5, "#.##0,00", "0,50"},
        {qlonglong(1234), "#.##0", "1.234"},
        {qlonglong(0), "#.##0", "0"},
        // ties away from zero on the decimal text, not the binary value
        {2.675, "0.00", "2,68"},
        {1.005, "0.00", "1,01"},
        {-2.675, "0.00", "-2,68"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {999.995, "#,##0.00", "1.000,00"},
        {0.005, "###,###,###,###,###.00", ",01"},
        {0.0049, "###,###,###,###,###.00", ",00"},
        {0.1 + 0.2, "0.00", "0,30"},
        // a negative that rounds to zero carries no sign
        {-0.004, "0.00", "0,00"},
        // whole part without placeholders, literals, percent, scaling
        {12.5, ".00", "12,50"},
        {qlonglong(12345), "000-00", "123-45"},
        {qlonglong(7), "000", "007"},
        {0.25, "0%", "25%"},
        {1234567.0, "#,##0,", "1.235"},
        {qlonglong(5), "0 \"TL\"", "5 TL"},
        {1.5, "0.0#", "1,5"},
        {1.25, "0.0#", "1,25"},
        // sections
        {-5.0, "0;(0)", "(5)"},
        {5.0, "0;(0)", "5"},
        {0.0, "0;-0;\"Sıfır\"", "Sıfır"},
        {QVariant(), "0;-0;0;\"Yok\"", "Yok"},
        // Null, empty, texts
        {QVariant(), "###,###,###,###,##0.00", ""},
        {QString(), "###,###,###,###,##0.00", ""},
        {QString("1234.5"), "###,###,###,###,##0.00", "1.234,50"},
        {QString("1234,5"), "###,###,###,###,##0.00", "1.234,50"},
        {QString("abc"), "0.00", "abc"},
        {qlonglong(42), "0.00", "42,00"},
        // dates
        {QString("2026-03-05"), "dd.MM.yyyy", "05.03.2026"},
        {QString("2026-03-05 14:30:00"), "dd.MM.yyyy", "05.03.2026"},
        {QDate(2026, 3, 5), "dd.MM.yyyy", "05.03.2026"},
        {QString("2026-03-05"), "Short Date", "05.03.2026"},
        {QString(""), "dd.MM.yyyy", ""},
        {QVariant(), "dd.MM.yyyy", ""},
    };
    // The value and the pattern are printed on failure, since many rows share the same pattern or
    // the same number.
    for (const Case& c : cases) {
        EXPECT_EQ(ui::formatPattern(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << "value " << c.value.toString().toStdString() << " pattern " << c.pattern;
    }
}

TEST_F(FormatTest, EnglishSeparatorsForTheSamePatterns)
{
    // Replaces the locale from SetUp. Output separators follow the user's locale, not the
    // pattern's spelling: "#.##0,00" is still understood as grouping with two decimals, and 1234.5
    // comes out as 1,234.50.
    ui::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<Case> cases = {
        {1234.5, "###,###,###,###,##0.00", "1,234.50"},
        {0.5, "###,###,###,###,###.00", ".50"},
        {1234.5, "#.##0,00", "1,234.50"},
        {qlonglong(1234), "#,###", "1,234"},
        {1.5, "#.###", "1.5"},  // a US pattern with up to three decimals, not grouping
    };
    // A shorter failure message than in the Turkish test will do, as the patterns here tell the
    // rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(ui::formatPattern(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.pattern;
}

TEST_F(FormatTest, GeneralDisplay)
{
    // What a value looks like without a pattern. Numbers drop binary noise: 0.1 + 0.2 is
    // 0.30000000000000004 as a double and shows as 0,3. A text is turned into a date only if it is
    // written with dashes and names a real day; otherwise it stays as it is. A time of midnight is
    // left off, 14:30:00 is kept.
    const std::vector<Case> cases = {
        {1234.5, "", "1234,5"},
        {0.1 + 0.2, "", "0,3"},
        {qlonglong(7), "", "7"},
        {QString("2026-03-05"), "", "05.03.2026"},
        {QString("2026-03-05 14:30:00"), "", "05.03.2026 14:30:00"},
        {QString("2026-03-05 00:00:00"), "", "05.03.2026"},
        {QString("2026-13-45"), "", "2026-13-45"},   // not a date: as stored
        {QString("20260305"), "", "20260305"},
        {QString("ŞİŞLİ"), "", "ŞİŞLİ"},
        {QVariant(), "", ""},
    };
    // formatValue gets a null pattern, which asks for the general display.
    for (const Case& c : cases)
        EXPECT_EQ(ui::formatValue(c.value, QString()), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString();
}

TEST_F(FormatTest, LongAndShortDate)
{
    EXPECT_EQ(ui::shortDate(QDate(2026, 3, 5)), "05.03.2026");
    EXPECT_EQ(ui::longDate(QDate(2026, 3, 5)), QString::fromUtf8("5 Mart 2026 Perşembe"));
    // February has no 30th, so the result is an invalid date and does not roll over into March.
    // 2024 is a leap year, so the 29th in the next line is accepted.
    EXPECT_FALSE(ui::isoDate(QString("2026-02-30")).isValid());
    EXPECT_EQ(ui::isoDate(QString("2024-02-29")), QDate(2024, 2, 29));
}

// Each pattern is read once and kept: every text must be the one the pattern gave when it was
// read afresh for every value, over values at the edges of every rule.
TEST_F(FormatTest, PatternsReadOnceGiveTheSameTexts)
{
    // Beside the everyday patterns there are broken and odd ones: a lone quote, a backslash at the
    // end, two decimal points, empty sections, a semicolon inside quotes or behind a backslash.
    // What matters for these is that both readings agree, whatever text comes out.
    const char* const desenler[] = {
        "###,###,###,###,###.00", "###,###,###,###,##0.00", "###,###,###.00", "###,###,###,###,###", "#,###",
        "#,##0", "#.##0,00", "#.##0", "#.###", "0", "0.00", "0.0#", ".00", "000-00", "000", "0%", "#,##0,",
        "#,##0,,", "0 \"TL\"", "\\$#,##0.00", "0;(0)", "0;-0;\"Sıfır\"", "0;-0;0;\"Yok\"", "#,##0.00;;\"sıfır\"",
        "0;;", ";;;", ";;;\"boş\"", "0\\", "\"", "0.0.0", "##,##.##", "0,000.00", "#,#", "%", "0.00%;-0.00%",
        "\"a;b\"0", "0\\;0", "0.000000000000000000000000000000", "0.###############", "#,##0.0000000", "dd.MM.yyyy", "d.M.yy", "dd/MM/yyyy", "yyyy-MM-dd", "d MMMM yyyy dddd",
        "dd.MM.yyyy HH:mm", "HH:mm:ss", "dd'.'MM", "yyy", "dd.MM.yyyy;0", "Short Date", "long date", "abc",
        "General", "",
    };
    // An invalid QVariant and a null one of type double are both here, as are both zeros, the
    // infinities and NaN. The doubles run from 5e-324, the smallest above zero, to the largest
    // finite one; 1e22 is the last power of ten a double holds exactly, 1e23 the first it does
    // not. The texts include near misses of a date: a line break at the end, a missing zero, an
    // impossible time, non-Latin digits.
    const QVariant degerler[] = {
        QVariant(), QVariant(QMetaType::fromType<double>()), 0.0, -0.0, 0.5, -0.5, 0.005, 0.0049, 0.045, 1.005,
        2.675, -2.675, 999.995, 1234.5, -1234.5, 1234567.891, 0.1 + 0.2, 1e15, 1e18, -1e18, 1e-10, 123456789012.345,
        1000000000000005.0, 1234567890123.125, 999999999999999.5, 0.30000000000000004, 4503599627370495.5,
        9.999999999999999e22, 1e22, 1e23, 4.35, 1.15, 8.345, 1.0000000000000002, 0.9999999999999999, 1e-300, 1.7976931348623157e308, 2.2250738585072014e-308, 5e-324,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), qlonglong(0), qlonglong(7), qlonglong(-7), qlonglong(1234),
        std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min(), 42, true, false,
        QString(), QString(""), QString(" "), QString("1234.5"), QString("1234,5"), QString("-0"), QString("abc"),
        QString("1e5"), QString("  12 "), QString("1.234,56"), QString("2026-03-05"), QString("2026-03-05 14:30:00"),
        QString("2026-03-05 00:00:00"), QString("2026-03-05T14:30"), QString("2026-03-05 14:30:00.123"),
        QString("2026-03-05\n"), QString("2026-03-05 14:30\n"), QString("2026-03-05\n\n"), QString("2026-02-30"),
        QString("2024-02-29"), QString("2026-13-45"), QString("0005-01-01"), QString("0999-12-31"),
        QString("1000-01-01"), QString("9999-12-31"), QString("0000-01-01"), QString("2026-3-5"),
        QString("2026-03-05 25:61:99"), QString("2026-03-05 14:30:00."), QString("2026-03-05x"),
        QString("20260305"), QString::fromUtf8("٢٠٢٦-٠٣-٠٥"), QString::fromUtf8("ŞİŞLİ"), QDate(2026, 3, 5),
        QDate(5, 1, 1), QDate(-44, 3, 15), QDate(12345, 6, 7), QDate(), QDateTime(QDate(2026, 3, 5), QTime(14, 30)),
        QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
    };
    const QLocale yerler[] = {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::English, QLocale::UnitedStates),
                              QLocale(QLocale::French, QLocale::France)};
    // The same patterns are asked for again under each locale, with no clearing in between except
    // what setUserLocale does itself. A reading kept from one locale and wrongly used under the
    // next would show as a difference.
    for (const QLocale& yer : yerler) {
        ui::setUserLocale(yer);
        // This loop stands outside the pattern loop, so a pattern comes round again after the
        // others have been read, and two patterns mixed up in the store would be noticed.
        for (int tur = 0; tur < 2; ++tur)   // the second time from the kept pattern
            for (const char* d : desenler)
                for (const QVariant& v : degerler) {
                    const QString desen = QString::fromUtf8(d);
                    // Names the failing combination: locale, pattern, type and value. typeName()
                    // is null for an invalid QVariant, and a null pointer must not be added to a
                    // std::string, hence the dash.
                    const std::string ne = yer.name().toStdString() + " [" + d + "] " + (v.typeName() ? v.typeName() : "-") + " "
                                           + v.toString().toStdString();
                    // The functions in eski are the yardstick, so no expected texts are written
                    // out. ASSERT stops at the first difference, since one wrong rule could
                    // otherwise fail for thousands of combinations.
                    ASSERT_EQ(ui::formatPattern(v, desen).toStdString(), eski::formatPattern(v, desen).toStdString()) << ne;
                    ASSERT_EQ(ui::formatValue(v, desen).toStdString(), eski::formatValue(v, desen).toStdString()) << ne;
                }
        // These functions take no pattern, so one pass for each locale is enough.
        for (const QVariant& v : degerler) {
            ASSERT_EQ(ui::formatGeneral(v).toStdString(), eski::formatGeneral(v).toStdString()) << v.toString().toStdString();
            ASSERT_EQ(ui::isoDate(v), eski::isoDate(v)) << v.toString().toStdString();
            // Each side feeds its own isoDate into its own shortDate, so the values that are no
            // dates also test what shortDate gives for an invalid one.
            ASSERT_EQ(ui::shortDate(ui::isoDate(v)).toStdString(), eski::shortDate(eski::isoDate(v)).toStdString());
        }
    }
    // More distinct patterns than are kept: each still gives its own text.
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The number in quotes makes each pattern different: for i = 2 the pattern is #,##0.00 "2" and
    // 1236.5 gives "1.236,50 2".
    for (int i = 0; i < 3000; ++i) {
        const QString desen = QStringLiteral("#,##0.00 \"%1\"").arg(i);
        ASSERT_EQ(ui::formatPattern(1234.5 + i, desen).toStdString(), eski::formatPattern(1234.5 + i, desen).toStdString());
        // One common pattern is asked for between the new ones, so it must still be right after
        // being pushed out of the store and read again.
        ASSERT_EQ(ui::formatPattern(0.5, QStringLiteral("0.00")).toStdString(), "0,50");
    }
    // Years on both sides of four digits, a year before the common era and an invalid date: the
    // places where padding the year or writing its sign could differ.
    for (const QDate& g : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(10000, 1, 1),
                           QDate(-1, 6, 30), QDate()})
        ASSERT_EQ(ui::shortDate(g).toStdString(), eski::shortDate(g).toStdString()) << g.toString().toStdString();
}

} // namespace

namespace {

TEST(UserLocale, AnEnvironmentThatSaysNothingGivesTheTurkishFormat)
{
    // The first variable that is set decides, in the order LC_ALL, LC_NUMERIC, LANG. It counts as
    // saying nothing if it names C or POSIX, with or without a character set as in C.UTF-8. So C
    // in LC_ALL gives true even though LC_NUMERIC asks for German.
    const struct {
        const char *lcAll, *lcNumeric, *lang;
        bool unsaid;
    } durumlar[] = {
        {"", "", "", true},
        {"C", "", "", true},
        {"POSIX", "", "", true},
        {"", "C.UTF-8", "", true},
        {"", "", "C", true},
        {"", "", "en_US.UTF-8", false},
        {"", "de_DE.UTF-8", "C", false},       // LC_NUMERIC before LANG
        {"C", "de_DE.UTF-8", "en_US", true},   // LC_ALL before everything
        {"tr_TR.UTF-8", "", "", false},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(ui::localeUnsaid(d.lcAll, d.lcNumeric, d.lang), d.unsaid)
            << d.lcAll << "|" << d.lcNumeric << "|" << d.lang;

    // Read as the rate window reads it, with nothing set: "1.234,56" is 1234.56, not 1.23456.
    const QByteArray eski[] = {qgetenv("LC_ALL"), qgetenv("LC_NUMERIC"), qgetenv("LANG")};
    // In the same order as the saved values in eski, because the loop at the end pairs the two by
    // index.
    const char* adlar[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (const char* ad : adlar)
        qunsetenv(ad);
    // Has to come after the variables are removed, so that the locale is worked out from the
    // emptied environment and not from what SetUp or an earlier test left.
    ui::resetUserLocale();
    bool ok = false;
    EXPECT_DOUBLE_EQ(ui::userLocale().toDouble(QStringLiteral("1.234,56"), &ok), 1234.56);
    EXPECT_TRUE(ok);
    qputenv("LANG", "C");
    EXPECT_EQ(ui::userLocale().decimalPoint(), QStringLiteral(","));
    // Puts the environment back for the tests that follow. A variable that was not set before is
    // removed again instead of being set to an empty value.
    for (int i = 0; i < 3; ++i)
        if (eski[i].isEmpty())
            qunsetenv(adlar[i]);
        else
            qputenv(adlar[i], eski[i]);
}

} // namespace
