// The recordset's compact rows and the connection's reuse of prepared statements.
#include "platform/Database.h"
#include "platform/Turkish.h"
#include "support/SqliteFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

class VeriOkuma : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = test::makeDatabase(dir, "CREATE TABLE T (id INTEGER PRIMARY KEY, x);");
        ASSERT_FALSE(path.isEmpty());
        conn.open(path);
    }
    QTemporaryDir dir;
    QString path;
    db::Connection conn;
};

// Enough rows to fill many blocks of cells and of bytes, every kind of value among them,
// one text longer than a block; read back, sorted and re-read unchanged.
TEST_F(VeriOkuma, LargeResultKeepsEveryValue)
{
    const QString longText(70000, QChar(u'ş'));
    auto expected = [&](int i) -> QVariant {
        switch (i % 7) {
        case 0: return QVariant();
        case 1: return QVariant(qlonglong(i) * 1000003);
        case 2: return QVariant(i / 8.0);
        case 3: return QVariant(QStringLiteral("Müşteri %1 İĞÜŞÇÖ").arg(i));
        case 4: return QVariant(QString(""));
        case 5: return QVariant(i == 5 ? longText : QStringLiteral("a\u0000b%1").arg(i));
        default: return QVariant(QByteArray("\x00\x01", 2) + QByteArray::number(i));
        }
    };
    const int n = 9000;
    {
        db::Transaction t(conn);
        for (int i = 0; i < n; ++i)
            conn.exec("INSERT INTO T VALUES (?, ?)", {i, expected(i)});
        t.commit();
    }
    auto rs = conn.query("SELECT id, x, typeof(x) FROM T ORDER BY id");
    ASSERT_EQ(rs->recordCount(), n);
    auto check = [&](const char* when) {
        for (long r = 0; r < rs->recordCount(); ++r) {
            const int id = rs->valueAt(r, 0).toInt();
            const QVariant got = rs->valueAt(r, 1), want = expected(id);
            ASSERT_EQ(got.isNull(), want.isNull()) << when << " row " << id;
            if (want.isNull())
                continue;
            const int wantType = want.typeId() == QMetaType::Int ? QMetaType::LongLong : want.typeId();
            ASSERT_EQ(got.typeId(), wantType) << when << " row " << id;
            ASSERT_EQ(got, want) << when << " row " << id;
        }
    };
    check("read");
    rs->sort("x");
    check("sorted");
    // Nulls, then numbers by value, then texts in Turkish order, then blobs; descending the
    // other way round.
    auto rank = [](const QString& storage) {
        return storage == "null" ? 0 : storage == "integer" || storage == "real" ? 1 : storage == "text" ? 2 : 3;
    };
    auto checkOrder = [&](int dir) {
        for (long r = 1; r < rs->recordCount(); ++r) {
            const int was = rank(rs->valueAt(r - 1, 2).toString()), is = rank(rs->valueAt(r, 2).toString());
            ASSERT_LE(dir * was, dir * is) << "row " << r;
            if (was != is)
                continue;
            const QVariant a = rs->valueAt(r - 1, 1), b = rs->valueAt(r, 1);
            if (is == 1) {
                ASSERT_LE(dir * a.toDouble(), dir * b.toDouble()) << "row " << r;
            } else if (is == 2) {
                ASSERT_LE(dir * tr::compare(a.toString(), b.toString()), 0) << "row " << r;
            }
        }
    };
    checkOrder(1);
    rs->sort("x", false);
    check("sorted down");
    checkOrder(-1);
    EXPECT_TRUE(rs->find("x", longText)) << "a text longer than a block is found";
    EXPECT_EQ(rs->value("id").toInt(), 5);
    rs->requery();
    check("requeried");
    EXPECT_EQ(rs->valueAt(0, 0).toInt(), 0);
}

// Stored bytes that are not UTF-8 read as Qt decodes them, short or long.
TEST_F(VeriOkuma, MalformedTextReadsAsQtDecodesIt)
{
    const QByteArray cases[] = {"\xc3", "a\xc3(b", "\xc0\x80", "\xed\xa0\x80", "\xef\xbb\xbf" "BOM", "\xf4\x90\x80\x80",
                                "\xc5\x9f\xc4\xb1", QByteArray(100, 'x') + "\xff", "\xe2\x82\xac"};
    for (const QByteArray& b : cases) {
        auto rs = conn.query("SELECT CAST(? AS TEXT)", {b});
        EXPECT_EQ(rs->value(0).toString(), QString::fromUtf8(b)) << b.toHex().toStdString();
    }
}

// A kept statement runs again with its new parameters only, follows schema changes, and
// holds no lock between runs.
TEST_F(VeriOkuma, KeptStatementsRunAsNew)
{
    const QString echo = QStringLiteral("SELECT ?1, typeof(?1)");
    EXPECT_EQ(conn.query(echo, {42})->value(1).toString(), "integer");
    EXPECT_EQ(conn.query(echo, {"metin"})->value(0).toString(), "metin");
    EXPECT_TRUE(conn.query(echo, {QVariant()})->value(0).isNull());

    const QString all = QStringLiteral("SELECT * FROM T");
    EXPECT_EQ(conn.query(all)->fieldCount(), 2);
    conn.execScript("ALTER TABLE T ADD COLUMN y TEXT DEFAULT 'v'; INSERT INTO T (id, x) VALUES (1, 'a');");
    auto rs = conn.query(all);
    ASSERT_EQ(rs->fieldCount(), 3);
    EXPECT_EQ(rs->value("y").toString(), "v");
    conn.execScript("DROP TABLE T;");
    EXPECT_THROW(conn.query(all), db::Error);
    conn.execScript("CREATE TABLE T (z); INSERT INTO T VALUES (7);");
    EXPECT_EQ(conn.query(all)->value("z").toInt(), 7);

    // A failed run is not kept half done: the same statement then works with good values.
    conn.execScript("CREATE TABLE U (k INTEGER PRIMARY KEY)");
    const QString add = QStringLiteral("INSERT INTO U VALUES (?)");
    conn.exec(add, {1});
    EXPECT_THROW(conn.exec(add, {1}), db::Error);
    EXPECT_EQ(conn.exec(add, {2}), 1);

    // Another connection writes while this one keeps its statements.
    conn.query("SELECT * FROM U");
    db::Connection other;
    other.open(path);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(other.exec("INSERT INTO U VALUES (3)"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "no wait for a lock";
    EXPECT_EQ(conn.query("SELECT count(*) FROM U")->value(0).toInt(), 3);
}

// Statements of a closed connection never run on the file opened next.
TEST_F(VeriOkuma, ReopenStartsWithoutKeptStatements)
{
    conn.exec("INSERT INTO T VALUES (1, 'first')");
    const QString q = QStringLiteral("SELECT x FROM T");
    EXPECT_EQ(conn.query(q)->value(0).toString(), "first");
    const QString second = test::makeDatabase(dir, "CREATE TABLE T (id, x); INSERT INTO T VALUES (1, 'second');",
                                              QStringLiteral("b.db"));
    conn.open(second);
    EXPECT_EQ(conn.query(q)->value(0).toString(), "second");
    conn.close();
    EXPECT_THROW(conn.query(q), db::Error);
    conn.open(path);
    EXPECT_EQ(conn.query(q)->value(0).toString(), "first");
}

} // namespace
