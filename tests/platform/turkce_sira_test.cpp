// The short sort keys and the fast comparisons must order exactly as the ICU collator.
#include "platform/Database.h"
#include "platform/Turkish.h"
#include "support/SqliteFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// Comparisons may return any positive or negative number; reduced to -1, 0 or 1 they can be
// compared with each other.
int sign(int v) { return (v > 0) - (v < 0); }

// The collator's own order, through its own keys.
int icuOrder(const QByteArray& a, const QByteArray& b)
{
    // Sort keys are compared as raw unsigned bytes over their common length. If one is the
    // beginning of the other, the shorter comes first, and equal keys give 0.
    const int r = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    return r ? sign(r) : sign(int(a.size()) - int(b.size()));
}

// Builds a text from single UTF-16 units, so a combining mark or a surrogate pair stands in it
// exactly as written.
QString text(std::initializer_list<char16_t> cs) { return QString(reinterpret_cast<const QChar*>(cs.begin()), qsizetype(cs.size())); }

// Texts that share prefixes, differ in case, Turkish letters, blanks and signs, and now and
// then hold a character without a short key (circumflex, accents, a combining dot, a tab,
// a character outside the BMP).
std::vector<QString> mixedTexts(size_t n, unsigned seed)
{
    // The 95 printable ASCII characters and 12 Turkish letters.
    std::vector<char16_t> common;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        common.push_back(c);
    for (char16_t c : {u'Ç', u'ç', u'Ğ', u'ğ', u'İ', u'ı', u'Ö', u'ö', u'Ş', u'ş', u'Ü', u'ü'})
        common.push_back(c);
    // Drawn from more often than the full set, to get many near-equal texts; blanks stand in it
    // twice and so come up more.
    const std::u16string letters = u"aAbcCçÇgGğĞıIiİoOöÖsSşŞuUüÜz  .-'&09";
    const std::vector<QString> rare = {text({u'â'}), text({u'Â'}), text({u'é'}), text({u'i', 0x0307}),
                                       text({u'\t'}), text({0xD83D, 0xDE00}), text({u'ß'}), text({u'Ä'})};
    const std::vector<QString> bases = {"Ahmet", "AHMET", "ahmet", "Ali Kaya", "ALİ KAYA", "Çelik", "Şahin",
                                        "Işık", "ılık", "İnce", "Öz", "Oz", "Kaya Ticaret", "A.Ş.", ""};
    // A fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<QString> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        QString t = bases[rng() % bases.size()];
        const int edits = int(rng() % 4);
        for (int k = 0; k < edits; ++k) {
            // The position may equal the length, which inserts at the end.
            const int at = t.isEmpty() ? 0 : int(rng() % (t.size() + 1));
            // Of eight equal chances, one inserts a rare character, two a common one, one removes
            // a character and four insert from the short letter list.
            switch (rng() % 8) {
            case 0:
                t.insert(at, rare[rng() % rare.size()]);
                break;
            case 1:
            case 2:
                t.insert(at, QChar(common[rng() % common.size()]));
                break;
            case 3:
                // Removal needs an existing character, so a position at the end is moved back to
                // the last one.
                if (!t.isEmpty())
                    t.remove(std::min<int>(at, int(t.size()) - 1), 1);
                break;
            default:
                t.insert(at, QChar(letters[rng() % letters.size()]));
            }
        }
        out.push_back(QString::fromUtf8(t.toUtf8())); // an edit may have split a surrogate pair
    }
    return out;
}

TEST(TurkceSira, ShortKeysAndCompareOrderAsTheCollator)
{
    const std::vector<QString> texts = mixedTexts(3000, 7);
    // The collator's keys are computed once per text, because the loop below uses them again and
    // again.
    std::vector<QByteArray> icu;
    for (const QString& t : texts)
        icu.push_back(tr::sortKey(t));
    // These strings own the bytes that the views point into. They must be complete before the
    // views are made and live as long as k8 is used.
    std::vector<std::string> utf8;
    for (const QString& t : texts)
        utf8.push_back(t.toStdString());
    std::vector<std::string_view> views(utf8.begin(), utf8.end());
    // The same texts once as UTF-16 and once as UTF-8, so both ways of building the short keys are
    // checked against each other and the collator.
    const tr::SortKeys k16(texts), k8(views);

    std::mt19937 rng(11);
    int wrong = 0;
    // Tries random pairs, a text with itself included, and stops after ten wrong ones to keep the
    // output readable.
    for (int i = 0; i < 200000 && wrong < 10; ++i) {
        const size_t a = rng() % texts.size(), b = rng() % texts.size();
        const int want = icuOrder(icu[a], icu[b]);
        const int got[] = {sign(k16.compare(a, b)), sign(k8.compare(a, b)), sign(tr::compare(texts[a], texts[b]))};
        for (int g = 0; g < 3; ++g)
            if (got[g] != want) {
                ++wrong;
                ADD_FAILURE() << texts[a].toStdString() << " / " << texts[b].toStdString() << ": " << got[g]
                              << " instead of " << want << " (way " << g << ")";
                // One message per pair is enough; the number of the way tells which comparison
                // went wrong: 0 for UTF-16 keys, 1 for UTF-8 keys, 2 for compare.
                break;
            }
    }
}

// A combining mark or another character right after the deciding letter may change that
// letter's weight (c + cedilla is ç): the collator decides then, in the program and in SQL.
TEST(TurkceSira, MarksAfterTheDecidingLetterAreTheCollatorsToJudge)
{
    // In "cz" against c, cedilla, a, the first units are equal and the mark comes second. In "db"
    // against c and cedilla, the letters differ at once, but the mark still changes what the
    // second letter is.
    const struct {
        QString a, b;
    } cases[] = {
        {"db", text({u'c', 0x0327})},         {"ca", text({u'c', 0x0327})},
        {"cz", text({u'c', 0x0327, u'a'})},   {"Ia", text({u'I', 0x0307})},
        {"ia", text({0x0131, 0x0307})},       {"ha", text({u'g', 0x0306})},
        {"sa", text({u's', 0x0327, u'a'})},   {"b", text({u'a', 0x00E2})},
        {"ab", text({u'a', u'b', 0x0301})},   {"u", text({u'u', 0x0308})},
        {"Ua", text({u'U', 0x0308, u'a'})},   {"a", text({u'a', u'\t'})},
    };
    QTemporaryDir dir;
    const QString path = test::makeDatabase(dir, "CREATE TABLE P (a TEXT, b TEXT);");
    ASSERT_FALSE(path.isEmpty());
    db::Connection c;
    c.open(path);
    for (const auto& k : cases) {
        // Both directions are tried, since a shortcut could look at what follows one side and
        // forget the other.
        for (const auto& [x, y] : {std::pair{k.a, k.b}, std::pair{k.b, k.a}}) {
            const int want = icuOrder(tr::sortKey(x), tr::sortKey(y));
            EXPECT_EQ(sign(tr::compare(x, y)), want) << x.toStdString() << " / " << y.toStdString();
            // Leaves a single row in the table, so the query below compares just this pair.
            c.exec("DELETE FROM P");
            c.exec("INSERT INTO P VALUES (?, ?)", {x, y});
            // Turns the collation's answer into -1, 0 or 1, the same form as sign() gives.
            const int sql = c.query("SELECT CASE WHEN a < b COLLATE TURKCE THEN -1 WHEN a > b COLLATE TURKCE "
                                    "THEN 1 ELSE 0 END FROM P")->value(0).toInt();
            EXPECT_EQ(sql, want) << "SQL " << x.toStdString() << " / " << y.toStdString();
            std::vector<QString> pair = {x, y};
            const tr::SortKeys keys(pair);
            EXPECT_EQ(sign(keys.compare(0, 1)), want) << "keys " << x.toStdString() << " / " << y.toStdString();
        }
    }
}

// Every text of up to two common characters, in one sort: each neighbour pair as the collator has it.
TEST(TurkceSira, EveryShortTextSortsAsTheCollator)
{
    // The 107 characters give 1 + 107 + 107 * 107 = 11557 texts, the empty one included.
    std::vector<char16_t> common;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        common.push_back(c);
    for (char16_t c : {u'Ç', u'ç', u'Ğ', u'ğ', u'İ', u'ı', u'Ö', u'ö', u'Ş', u'ş', u'Ü', u'ü'})
        common.push_back(c);
    std::vector<QString> texts = {QString()};
    for (char16_t a : common) {
        texts.push_back(QString(QChar(a)));
        for (char16_t b : common)
            texts.push_back(QString(QChar(a)) + QChar(b));
    }
    // Shuffled with a fixed seed, so the sort does not start from texts already grouped by first
    // letter.
    std::shuffle(texts.begin(), texts.end(), std::mt19937(3));
    const std::vector<int> order = tr::sortOrder(texts);
    ASSERT_EQ(order.size(), texts.size());
    // Together with the equal sizes, every index being seen proves that none is missing or
    // doubled.
    std::vector<bool> seen(texts.size());
    for (size_t i = 0; i < order.size(); ++i) {
        seen[size_t(order[i])] = true;
        if (i == 0)
            continue;
        // Checking neighbours is enough, because the collator's order carries over from pair to
        // pair. A result of 0 is allowed for texts it holds equal.
        const int r = icuOrder(tr::sortKey(texts[size_t(order[i - 1])]), tr::sortKey(texts[size_t(order[i])]));
        ASSERT_LE(r, 0) << texts[size_t(order[i - 1])].toStdString() << " before " << texts[size_t(order[i])].toStdString();
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) << "a permutation";
}

TEST(TurkceSira, SortOrderKeepsEqualTextsInPlace)
{
    const std::vector<QString> texts = {"b", "a", "B", "a", QString(), "", "b"};
    // The result lists indexes into the input. The null and the empty text count as equal and keep
    // their order 4, 5; then come "a" at 1 and 3, "b" at 0 and 6, and "B" after them.
    EXPECT_EQ(tr::sortOrder(texts), (std::vector<int>{4, 5, 1, 3, 0, 6, 2}));
}

// Malformed bytes have no short key and order as the text they decode to.
TEST(TurkceSira, MalformedUtf8OrdersAsItsDecodedText)
{
    // A byte that is never valid, sequences cut off after one or two bytes, and a continuation
    // byte on its own, among well-formed neighbours.
    const std::vector<std::string> bytes = {"Ali", "Al\xff", "Al\xc3", "Ali\xe2\x82", "\x80", "Alz", ""};
    std::vector<std::string_view> views(bytes.begin(), bytes.end());
    const tr::SortKeys keys(views);
    for (size_t a = 0; a < bytes.size(); ++a)
        for (size_t b = 0; b < bytes.size(); ++b) {
            // The length is passed along, and Qt puts replacement characters where the bytes
            // cannot be decoded.
            const QString x = QString::fromUtf8(bytes[a].data(), qsizetype(bytes[a].size()));
            const QString y = QString::fromUtf8(bytes[b].data(), qsizetype(bytes[b].size()));
            EXPECT_EQ(sign(keys.compare(a, b)), sign(tr::compare(x, y))) << a << " / " << b;
        }
}

// The SQL collation orders as the collator, with and without its short path.
TEST(TurkceSira, SqlCollationOrdersAsTheCollator)
{
    QTemporaryDir dir;
    const QString path = test::makeDatabase(dir, "CREATE TABLE T (x TEXT);");
    ASSERT_FALSE(path.isEmpty());
    db::Connection c;
    c.open(path);
    // The mix has texts with and without short keys, so both paths of the collation are used in
    // one sort.
    const std::vector<QString> texts = mixedTexts(2000, 5);
    {
        // One transaction for all 2000 inserts spares a commit for each of them.
        db::Transaction t(c);
        for (const QString& s : texts)
            c.exec("INSERT INTO T VALUES (?)", {s});
        t.commit();
    }
    auto rs = c.query("SELECT x FROM T ORDER BY x COLLATE TURKCE");
    ASSERT_EQ(rs->recordCount(), long(texts.size()));
    QByteArray before = tr::sortKey(rs->valueAt(0, 0).toString());
    for (long r = 1; r < rs->recordCount(); ++r) {
        const QByteArray key = tr::sortKey(rs->valueAt(r, 0).toString());
        // Compares each row with the one before it. Equal neighbours are allowed, as the query
        // does not fix their order.
        ASSERT_LE(icuOrder(before, key), 0) << rs->valueAt(r - 1, 0).toString().toStdString() << " before "
                                            << rs->valueAt(r, 0).toString().toStdString();
        before = key;
    }
}

} // namespace
