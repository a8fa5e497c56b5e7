/*
 * Checks Turkish case mapping, comparison and sort keys against small tables of words, with one
 * loop per table. Case is tried in both directions, and equality and order with the arguments
 * swapped too, so a lopsided answer fails. The last test ties two orderings together: for each
 * pair of its words the key bytes must rank as the direct comparison does.
 */
#include "platform/Turkish.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

// Found through the argument's type, so it has to stand in the global namespace with QString;
// inside the unnamed one gtest would miss it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Reduces a comparison to -1, 0 or 1, as memcmp fixes the sign of its result but not the size: 7
// gives 1 - 0 = 1, -3 gives 0 - 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(Turkish, CaseByTurkishRules)
{
    const struct {
        QString lower, upper;
    } cases[] = {
        {"istanbul", "İSTANBUL"},
        {"ılık", "ILIK"},
        {"şişli", "ŞİŞLİ"},
        {"çğöü", "ÇĞÖÜ"},
        {"ığdır iği", "IĞDIR İĞİ"},
        {"abc 123-.,", "ABC 123-.,"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tr::upper(c.lower), c.upper);
        EXPECT_EQ(tr::lower(c.upper), c.lower);
        EXPECT_EQ(tr::fold(c.lower), c.upper) << "fold is the Turkish upper case";
        EXPECT_EQ(tr::fold(c.upper), c.upper);
    }
    EXPECT_EQ(tr::fold(QStringLiteral("a😀b")), QStringLiteral("A😀B")) << "surrogate pairs pass";
}

TEST(Turkish, EqualNoCase)
{
    const struct {
        QString a, b;
        bool equal;
    } cases[] = {
        {"şişli", "ŞİŞLİ", true}, {"ılık", "ILIK", true},   {"İzmir", "izmir", true},
        {"ilik", "ILIK", false},  {"Cem", "Çem", false},    {"Ağrı", "AGRI", false},
        {"ab", "abc", false},     {"", "", true},           {"Öz Üstün", "öz üstün", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tr::equalNoCase(c.a, c.b), c.equal) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(tr::equalNoCase(c.b, c.a), c.equal) << c.b.toStdString() << " / " << c.a.toStdString();
        // Equality must agree with folding: "ilik" folds to "İLİK", so it differs from "ILIK".
        EXPECT_EQ(tr::fold(c.a) == tr::fold(c.b), c.equal) << c.a.toStdString();
    }
}

TEST(Turkish, CompareInTurkishOrder)
{
    const struct {
        QString a, b;
        int order;
    } cases[] = {
        {"Cem", "Çelik", -1},  // ç is a letter of its own after c
        {"Ilık", "İnce", -1},  // ı before i
        {"ılık", "ilik", -1},
        {"Hız", "Işık", -1},
        {"Gül", "Ğ", -1},
        {"Oz", "Öz", -1},
        {"Uz", "Üz", -1},
        {"Sarp", "Şahin", -1},
        {"Zeki", "Şahin", 1},
        {"cem", "Cem", -1},    // case only breaks a tie
        {"Cem", "cemal", -1},
        {"Cem", "Cem", 0},
        {"ab", "abc", -1},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(tr::compare(c.a, c.b)), c.order) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(sign(tr::compare(c.b, c.a)), -c.order) << c.b.toStdString() << " / " << c.a.toStdString();
    }
}

TEST(Turkish, SortKeyOrdersAsCompare)
{
    const QStringList words = {"Cem", "cem", "Çelik", "ılgın", "Ilık", "İnce", "ince", "Sarp", "Şahin",
                               "Zeki", "", "Ğ", "Gül", "9", "a b", "ab", "Öz", "Oz"};
    for (const QString& a : words)
        for (const QString& b : words) {
            const QByteArray ka = tr::sortKey(a), kb = tr::sortKey(b);
            // Bytes decide over the common length; if they tie, the shorter key comes first.
            int r = std::memcmp(ka.constData(), kb.constData(), size_t(std::min(ka.size(), kb.size())));
            if (r == 0)
                r = int(ka.size()) - int(kb.size());
            EXPECT_EQ(sign(r), sign(tr::compare(a, b))) << a.toStdString() << " / " << b.toStdString();
        }
}

} // namespace
