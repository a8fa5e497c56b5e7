/*
 * Runs the db layer against real SQLite files: opening, binding, recordset navigation, find and
 * sort, transactions, Turkish LIKE and collations, error texts and background fills. Apart from
 * two plain tests, each test starts from a fixture that builds a three-row table in its own
 * temporary directory and opens a connection on it, so counts and keys in the expectations lean on
 * those rows. Background recordsets grow while the event loop runs or while a call waits for them,
 * which is why the later tests pump events or call waitFilled before comparing. The first-rows
 * wait is set outside any one connection, so a test that sets it to 0 puts it back to -1. Where
 * results are hard to list by hand, they are compared with an independent reading: plain SQLite,
 * folded strings, or an immediate query.
 */
#include "platform/Database.h"
#include "platform/Turkish.h"
#include "platform/Progress.h"
#include "support/SqliteFile.h"

#include <QScopeGuard>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <random>
#include <set>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Connection::open never creates a file, so the tests make their own.
using test::makeDatabase;

// Gives each test a fresh file with keys 1 to 3, a Null Tutar in row 2 and a Null Soyadi in row 3.
// Changing these rows breaks expectations throughout, such as the count of 3 after refused writes.
// Members are destroyed in reverse order, so conn goes before the directory that holds its file is
// removed.
class Db : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // directory to work in.
        ASSERT_TRUE(dir.isValid());
        path = makeDatabase(dir,
                            "CREATE TABLE Musteri (MusteriNo INTEGER PRIMARY KEY, Soyadi TEXT, Tutar REAL);"
                            "INSERT INTO Musteri VALUES (1, 'Cem', 10.5), (2, 'Çelik', NULL), (3, NULL, 3);");
        conn.open(path);
    }
    QTemporaryDir dir;
    QString path;
    db::Connection conn;
};

TEST(DbOpen, RefusesWhatIsNotAnExistingDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The inner scope closes the file, and so flushes it, before open looks at it. It must
        // have content: SQLite takes a zero-length file for a valid empty database, so an empty
        // one would not test the refusal.
        QFile f(dir.filePath("notes.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QDir(dir.path()).mkdir("folder");
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"missing file", dir.filePath("doruval.mdb")},
        {"missing folder", dir.filePath("yok/doruval.mdb")},
        {"empty path", QString()},
        {"in-memory name", QStringLiteral(":memory:")},
        {"a folder", dir.filePath("folder")},
        {"a text file", dir.filePath("notes.txt")},
    };
    // A new connection for each case, so that isOpen afterwards speaks of this open alone and not
    // of an earlier one.
    for (const auto& c : cases) {
        db::Connection conn;
        try {
            conn.open(c.path);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const db::Error& e) {
            EXPECT_FALSE(e.description().isEmpty()) << c.what;
        }
        EXPECT_FALSE(conn.isOpen()) << c.what;
    }
    // SQLite's default open mode creates a missing file; this proves that the refused path left
    // nothing behind on disk.
    EXPECT_FALSE(QFile::exists(dir.filePath("doruval.mdb")));
    QFile f(dir.filePath("notes.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x')) << "a refused file stays as it was";
}

TEST_F(Db, FailedReopenLeavesTheConnectionClosed)
{
    // SetUp has already opened conn, so this is an open over a live connection. The old one is
    // given up even though the new path fails: queries throw afterwards instead of quietly
    // reaching the earlier file, and the same object can be opened again.
    EXPECT_THROW(conn.open(dir.filePath("yok.db")), db::Error);
    EXPECT_FALSE(conn.isOpen());
    EXPECT_THROW(conn.query("SELECT 1"), db::Error);
    conn.open(path);
    EXPECT_EQ(conn.query("SELECT count(*) FROM Musteri")->value(0).toInt(), 3);
}

TEST_F(Db, StatementFailuresCarryADescription)
{
    // The codes are SQLite's extended ones: a duplicate key gives SQLITE_CONSTRAINT_PRIMARYKEY,
    // not the plain SQLITE_CONSTRAINT. Parameter counts must match exactly, so one too few and one
    // too many both give SQLITE_RANGE, and a second statement in the text is refused as misuse.
    const struct {
        const char* sql;
        QVariantList params;
        const char* inDescription;
        int code;
    } cases[] = {
        {"SELEC 1", {}, "syntax error", SQLITE_ERROR},
        {"SELECT * FROM Yok", {}, "no such table", SQLITE_ERROR},
        {"INSERT INTO Musteri (MusteriNo) VALUES (?)", {1}, "UNIQUE", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"INSERT INTO Musteri (MusteriNo) VALUES (?)", {}, "parametre", SQLITE_RANGE},
        {"SELECT ?", {1, 2}, "parametre", SQLITE_RANGE},
        {"SELECT 1; SELECT 2", {}, "Tek deyim", SQLITE_MISUSE},
    };
    for (const auto& c : cases) {
        try {
            conn.exec(c.sql, c.params);
            ADD_FAILURE() << c.sql << ": no error";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().contains(c.inDescription)) << c.sql << ": " << e.description().toStdString();
            EXPECT_EQ(e.code(), c.code) << c.sql;
        }
    }
    EXPECT_EQ(conn.query("SELECT count(*) FROM Musteri")->value(0).toInt(), 3) << "nothing was written";
    // The first CREATE succeeds and the second fails on the same name, so a script must report an
    // error from a later statement too.
    EXPECT_THROW(conn.execScript("CREATE TABLE A (x); CREATE TABLE A (x);"), db::Error);
}

TEST_F(Db, NullAndEmptyTextStayApart)
{
    // Three kinds of nothing: an invalid QVariant becomes Null, while an empty QString and a null
    // QString are both stored as empty text. Code that wants Null must therefore pass QVariant()
    // and not QString().
    conn.exec("INSERT INTO Musteri (MusteriNo, Soyadi) VALUES (10, ?), (11, ?), (12, ?)",
              {QVariant(), QString(""), QString()});
    // typeof is worked out by the engine, so it shows what was really stored, apart from how the
    // recordset turns the cell into a QVariant.
    auto rs = conn.query("SELECT MusteriNo, Soyadi, typeof(Soyadi) AS tur FROM Musteri WHERE MusteriNo >= 10 "
                         "ORDER BY MusteriNo");
    ASSERT_EQ(rs->recordCount(), 3);
    EXPECT_TRUE(rs->isNull("Soyadi"));
    EXPECT_EQ(rs->value("tur").toString(), "null");
    rs->moveNext();
    EXPECT_FALSE(rs->isNull("Soyadi"));
    EXPECT_EQ(rs->value("Soyadi").typeId(), QMetaType::QString);
    EXPECT_EQ(rs->value("tur").toString(), "text");
    rs->moveNext();
    EXPECT_EQ(rs->value("tur").toString(), "text") << "a null QString is the empty text, not Null";
}

TEST_F(Db, ParametersBindAsTheirKind)
{
    // Each case gives the value bound, the storage class SQLite must see, and the value read back.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it only survives if integers
    // never pass through one. Dates travel as ISO text, an invalid date becomes Null, and the blob
    // states its length 3 because it begins with a zero byte.
    const struct {
        QVariant in;
        const char* storage;
        QVariant out;
    } cases[] = {
        {QVariant(), "null", QVariant()},
        {QVariant(42), "integer", QVariant(qlonglong(42))},
        {QVariant(qlonglong(9007199254740993LL)), "integer", QVariant(qlonglong(9007199254740993LL))},
        {QVariant(true), "integer", QVariant(qlonglong(1))},
        {QVariant::fromValue(short(-32768)), "integer", QVariant(qlonglong(-32768))},
        {QVariant(2.625), "real", QVariant(2.625)},
        {QVariant(QStringLiteral("şişli İĞÜ")), "text", QVariant(QStringLiteral("şişli İĞÜ"))},
        {QVariant(QString("")), "text", QVariant(QString(""))},
        {QVariant(QDate(2005, 1, 2)), "text", QVariant(QStringLiteral("2005-01-02"))},
        {QVariant(QDate()), "null", QVariant()},
        {QVariant(QDateTime(QDate(2005, 11, 15), QTime(3, 4, 5))), "text", QVariant(QStringLiteral("2005-11-15 03:04:05"))},
        {QVariant(QByteArray("\0\1\2", 3)), "blob", QVariant(QByteArray("\0\1\2", 3))},
    };
    for (const auto& c : cases) {
        // ?1 stands twice for one parameter, so the storage class and the value both come from the
        // same binding.
        auto rs = conn.query("SELECT typeof(?1), ?1", {c.in});
        const std::string what = c.in.toString().toStdString() + " (" + (c.in.typeName() ? c.in.typeName() : "null") + ")";
        EXPECT_EQ(rs->value(0).toString().toStdString(), c.storage) << what;
        EXPECT_EQ(rs->value(1), c.out) << what;
        // QVariant compares numbers of different types by value, so the equality above would
        // accept an int where a qlonglong is due; the type id is checked separately.
        EXPECT_EQ(rs->value(1).typeId(), c.out.typeId()) << what;
    }
    // A list has no SQLite storage class to go to, so binding it is an error rather than a silent
    // Null or joined text.
    EXPECT_THROW(conn.query("SELECT ?", {QVariant::fromValue(QStringList{"a"})}), db::Error);
}

TEST_F(Db, ColumnsKeepTheirStorageType)
{
    auto rs = conn.query("SELECT MusteriNo, Soyadi, Tutar FROM Musteri ORDER BY MusteriNo");
    EXPECT_EQ(rs->value("MusteriNo").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs->value("Soyadi").typeId(), QMetaType::QString);
    EXPECT_EQ(rs->value("Tutar").typeId(), QMetaType::Double);
    rs->moveNext();
    EXPECT_TRUE(rs->value("Tutar").isNull());
    // Column names are matched without regard to case. Asking for the index of an unknown name
    // gives -1, while reading a value by that name throws.
    EXPECT_EQ(rs->fieldIndex("musterino"), 0);
    EXPECT_EQ(rs->fieldIndex("SOYADI"), 1);
    EXPECT_EQ(rs->fieldIndex("Yok"), -1);
    EXPECT_THROW(rs->value("Yok"), db::Error);
}

TEST_F(Db, NavigationOverEmptyOneAndManyRows)
{
    const struct {
        const char* where;
        long count;
    } cases[] = {{"MusteriNo > 99", 0}, {"MusteriNo = 2", 1}, {"1", 3}};
    for (const auto& c : cases) {
        auto rs = conn.query(QString("SELECT MusteriNo FROM Musteri WHERE %1 ORDER BY MusteriNo").arg(c.where));
        SCOPED_TRACE(c.where);
        // recordCount is already exact before any move, because query reads its rows at once.
        ASSERT_EQ(rs->recordCount(), c.count);
        int moves = 0;
        rs->onMove([&] { ++moves; });
        // With no rows bof and eof hold together and the position is 0. moveFirst and moveLast are
        // harmless there, but a relative move, a read or setting a position throws, so callers
        // must test for an empty result before stepping.
        if (c.count == 0) {
            EXPECT_TRUE(rs->bof());
            EXPECT_TRUE(rs->eof());
            EXPECT_EQ(rs->absolutePosition(), 0);
            rs->moveFirst();
            rs->moveLast();
            EXPECT_TRUE(rs->bof() && rs->eof());
            EXPECT_THROW(rs->moveNext(), db::Error);
            EXPECT_THROW(rs->movePrevious(), db::Error);
            EXPECT_THROW(rs->value(0), db::Error);
            EXPECT_THROW(rs->setAbsolutePosition(1), db::Error);
            continue;
        }
        // A fresh recordset is on its first row.
        EXPECT_FALSE(rs->bof() || rs->eof());
        // Two scales describe the same place: absolutePosition counts from 1 and is 0 when no row
        // is current, while currentRow counts from 0, with -1 before the first row and recordCount
        // past the last. With 3 rows, the last row is position 3 and currentRow 2, and EOF is
        // position 0 and currentRow 3.
        EXPECT_EQ(rs->absolutePosition(), 1);
        EXPECT_EQ(rs->currentRow(), 0);
        // Forward past the end.
        long seen = 0;
        while (!rs->eof()) {
            ++seen;
            rs->moveNext();
        }
        EXPECT_EQ(seen, c.count);
        EXPECT_EQ(rs->currentRow(), c.count);
        EXPECT_EQ(rs->absolutePosition(), 0);
        EXPECT_THROW(rs->value(0), db::Error);
        // One step past the last row is allowed and sets eof; a second step throws. A loop that
        // forgets to test eof therefore fails loudly instead of spinning.
        EXPECT_THROW(rs->moveNext(), db::Error);
        // Back from EOF lands on the last row, then past the start.
        rs->movePrevious();
        EXPECT_EQ(rs->absolutePosition(), c.count);
        rs->moveFirst();
        rs->movePrevious();
        EXPECT_TRUE(rs->bof());
        EXPECT_FALSE(rs->eof());
        EXPECT_EQ(rs->currentRow(), -1);
        EXPECT_THROW(rs->movePrevious(), db::Error);
        // From before the start, one step forward lands on the first row, so it must agree with
        // valueAt(0, 0), which reads by row without moving the recordset.
        rs->moveNext();
        EXPECT_EQ(rs->value(0).toLongLong(), rs->valueAt(0, 0).toLongLong());
        rs->moveLast();
        EXPECT_EQ(rs->value("MusteriNo"), rs->valueAt(c.count - 1, 0));
        rs->setAbsolutePosition(c.count);
        EXPECT_EQ(rs->currentRow(), c.count - 1);
        // Valid positions run from 1 to recordCount. Both neighbours, 0 and count + 1, throw
        // instead of being clamped, and valueAt likewise refuses row index count.
        EXPECT_THROW(rs->setAbsolutePosition(c.count + 1), db::Error);
        EXPECT_THROW(rs->setAbsolutePosition(0), db::Error);
        EXPECT_THROW(rs->valueAt(c.count, 0), db::Error);
        EXPECT_GT(moves, 0);
    }
}

TEST_F(Db, FindMatchesOnlyValuesOfTheSameKind)
{
    // V is declared without a type, so SQLite applies no affinity and keeps '2' as text, 2.5 as a
    // real and 2 as an integer. A typed column would convert some of them and blur the kinds that
    // find has to keep apart.
    conn.execScript("CREATE TABLE K (ID INTEGER, V);"
                    "INSERT INTO K VALUES (1, '2'), (2, 2.5), (3, 2), (4, NULL), (5, 'ŞİŞLİ'), (6, 2), (7, '2005-01-02');");
    const struct {
        QVariant value;
        long startRow;
        long foundId; // 0: not found
    } cases[] = {
        {QVariant(2), 0, 3},                // a number never equals the text '2'
        {QVariant(QString("2")), 0, 1},
        {QVariant(2.0), 0, 3},              // whole and real by value
        {QVariant(qlonglong(2)), 3, 6},     // from the current row on
        {QVariant(2), 2, 3},                // the current row included
        {QVariant(2.5), 0, 2},
        {QVariant(QString("2.5")), 0, 0},
        {QVariant(), 0, 4},
        {QVariant(QStringLiteral("şişli")), 0, 5},
        {QVariant(QDate(2005, 1, 2)), 0, 7},
        {QVariant(99), 0, 0},
        {QVariant(2.5), 3, 0},
    };
    auto rs = conn.query("SELECT ID, V FROM K ORDER BY ID");
    for (const auto& c : cases) {
        const std::string what = c.value.toString().toStdString() + " from row " + std::to_string(c.startRow);
        // startRow counts from 0 and absolutePosition from 1, hence the + 1. For a search of 2.5
        // from startRow 3, the recordset stands on ID 4, already past the match in ID 2; find does
        // not wrap around, so it ends at EOF.
        rs->setAbsolutePosition(c.startRow + 1);
        const bool found = rs->find("v", c.value);
        EXPECT_EQ(found, c.foundId != 0) << what;
        if (found)
            EXPECT_EQ(rs->value("ID").toLongLong(), c.foundId) << what;
        else
            EXPECT_TRUE(rs->eof()) << what;
    }
    // This relies on the last case above being a miss, which leaves the recordset at EOF. A case
    // added at the end that finds something would break this line.
    EXPECT_FALSE(rs->find("V", 2)) << "at EOF nothing is left to search";
    EXPECT_THROW(rs->find("Yok", 2), db::Error);
    auto empty = conn.query("SELECT ID FROM K WHERE 0");
    EXPECT_FALSE(empty->find("ID", 1));
}

TEST_F(Db, SortOrdersTextsTurkishNumbersByValueNullsFirst)
{
    conn.execScript("CREATE TABLE S (T TEXT, N);"
                    "INSERT INTO S VALUES ('İnce', 10), ('Cem', 9), (NULL, 2.5), ('Çelik', NULL), "
                    "('Ilık', -1), ('ılgın', 100), ('cem', 9.5), ('Zeki', 3), ('Şahin', 1e3), ('Sarp', 0);");
    auto rs = conn.query("SELECT T, N FROM S");
    int resets = 0;
    rs->onReset([&] { ++resets; });
    auto column = [&](int col) {
        QStringList out;
        for (long r = 0; r < rs->recordCount(); ++r)
            out << (rs->valueAt(r, col).isNull() ? QString("NULL") : rs->valueAt(r, col).toString());
        return out;
    };
    // Moved away from the first row on purpose, so that currentRow 0 after the sort shows that
    // sorting makes the first row current again.
    rs->moveLast();
    rs->sort("t");
    EXPECT_EQ(column(0), QStringList({"NULL", "cem", "Cem", "Çelik", "ılgın", "Ilık", "İnce", "Sarp", "Şahin", "Zeki"}));
    EXPECT_EQ(rs->currentRow(), 0);
    rs->sort("N");
    EXPECT_EQ(column(1), QStringList({"NULL", "-1", "0", "2.5", "3", "9", "9.5", "10", "100", "1000"}));
    // Descending reverses the whole order, Nulls included, so they come last here.
    rs->sort("N", false);
    EXPECT_EQ(column(1).first(), "1000");
    EXPECT_EQ(column(1).last(), "NULL");
    // One reset notice for each of the three sorts; anything that shows the recordset depends on
    // it to redraw.
    EXPECT_EQ(resets, 3);
    auto empty = conn.query("SELECT T FROM S WHERE 0");
    empty->sort("T");
    EXPECT_TRUE(empty->bof() && empty->eof());
}

TEST_F(Db, RequeryRunsTheSameStatementAgainAfterReopen)
{
    auto rs = conn.query("SELECT MusteriNo FROM Musteri WHERE MusteriNo >= ? ORDER BY MusteriNo", {2});
    ASSERT_EQ(rs->recordCount(), 2);
    // Starting from the last row lets the position check after the requery prove that the
    // recordset goes back to its first row.
    rs->moveLast();
    conn.exec("INSERT INTO Musteri (MusteriNo) VALUES (?)", {5});
    conn.close();
    // The recordset needs its connection open to run again, and a failure must leave the old rows
    // readable. After the reopen it works without being made anew, so it is not bound to the
    // SQLite handle that was closed.
    EXPECT_THROW(rs->requery(), db::Error);
    EXPECT_EQ(rs->recordCount(), 2) << "a failed requery keeps the rows";
    conn.open(path);
    int resets = 0;
    rs->onReset([&] { ++resets; });
    rs->requery();
    EXPECT_EQ(resets, 1);
    // The statement runs with its first parameter, 2, so keys 2 and 3 are joined by the inserted 5
    // and give three rows.
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->value(0).toLongLong(), 2);
    conn.exec("DELETE FROM Musteri");
    rs->requery();
    EXPECT_TRUE(rs->bof() && rs->eof());
}

TEST_F(Db, TransactionRollsBackUnlessCommitted)
{
    auto count = [&] { return conn.query("SELECT count(*) FROM Musteri")->value(0).toInt(); };
    try {
        db::Transaction t(conn);
        conn.exec("INSERT INTO Musteri (MusteriNo) VALUES (?)", {20});
        // The insert of key 20 has succeeded by now; the duplicate throws before commit. Unwinding
        // destroys t before the handler runs, and its destructor rolls back, so key 20 disappears
        // as well and the count is still 3.
        conn.exec("INSERT INTO Musteri (MusteriNo) VALUES (?)", {1}); // duplicate key
        t.commit();
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().contains("UNIQUE"));
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 3);
    {
        db::Transaction t(conn);
        conn.exec("INSERT INTO Musteri (MusteriNo) VALUES (?)", {21});
        EXPECT_TRUE(conn.inTransaction());
        EXPECT_EQ(conn.lastInsertId(), 21);
        t.commit();
    }
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(), 4);
    {
        db::Transaction t(conn);
        // Transactions do not nest. The inner constructor throws, so no inner destructor runs, and
        // the outer transaction stays open for the DELETE below.
        EXPECT_THROW(db::Transaction inner(conn), db::Error);
        conn.exec("DELETE FROM Musteri");
    }
    // The DELETE is undone when the block ends without commit, which leaves the 3 original rows
    // and the committed key 21.
    EXPECT_EQ(count(), 4);
}

TEST_F(Db, ExecReportsChangedRows)
{
    // Placeholders fill from left to right: Tutar becomes 1.0 wherever the key is not 1, which is
    // rows 2 and 3. Zero affected rows is an ordinary result, not an error.
    EXPECT_EQ(conn.exec("UPDATE Musteri SET Tutar = ? WHERE MusteriNo <> ?", {1.0, 1}), 2);
    EXPECT_EQ(conn.exec("UPDATE Musteri SET Tutar = 0 WHERE 0"), 0);
}

TEST_F(Db, TurkishRulesAreRegisteredOnEveryOpen)
{
    // The LIKE cases cover folding, the wildcards and the escape character. 'aab' LIKE '%ab%ab%'
    // fails because the text holds only one 'ab', and 'a' LIKE 'a%a' fails because one letter
    // cannot serve both ends. A Null text, pattern or escape gives Null rather than 0, and a
    // pattern that ends in a bare escape matches nothing.
    const struct {
        const char* sql;
        QVariantList params;
        QVariant expected;
    } cases[] = {
        {"SELECT ? LIKE ?", {"ŞİŞLİ MAH.", "%şişli%"}, 1},
        {"SELECT ? LIKE ?", {"şişli", "ŞİŞLİ"}, 1},
        {"SELECT ? LIKE ?", {"ILGAZ", "ılgaz"}, 1},
        {"SELECT ? LIKE ?", {"ILGAZ", "ilgaz"}, 0}, // I is the capital of ı, not of i
        {"SELECT ? LIKE ?", {"İzmir", "izmir"}, 1},
        {"SELECT ? LIKE ?", {"ÇĞÖÜ", "çğöü"}, 1},
        {"SELECT ? LIKE ?", {"Ahmet", "a_met"}, 1},
        {"SELECT ? LIKE ?", {"Ahmet", "a_t"}, 0},
        {"SELECT ? LIKE ?", {"", "%"}, 1},
        {"SELECT ? LIKE ?", {"x", ""}, 0},
        {"SELECT ? LIKE ?", {"abcabd", "%ab_"}, 1},
        {"SELECT ? LIKE ?", {"aXbXc", "%x%x%"}, 1},
        {"SELECT ? LIKE ?", {"xxabcxx", "%a_c%"}, 1},
        {"SELECT ? LIKE ?", {"acb", "a%b%c"}, 0},
        {"SELECT ? LIKE ?", {"a", "a%a"}, 0},
        {"SELECT ? LIKE ?", {"aab", "%ab%ab%"}, 0},
        {"SELECT ? LIKE ?", {"şş", "_%_"}, 1},
        {"SELECT ? LIKE ?", {QVariant(), "%"}, QVariant()},
        {"SELECT ? LIKE ?", {"a", QVariant()}, QVariant()},
        {"SELECT ? LIKE ? ESCAPE '\\'", {"%50", db::likeLiteral("%50")}, 1},
        {"SELECT ? LIKE ? ESCAPE '\\'", {"150", db::likeLiteral("%50")}, 0},
        {"SELECT ? LIKE ? ESCAPE '\\'", {"A_B", "%" + db::likeLiteral("a_b") + "%"}, 1},
        {"SELECT ? LIKE ? ESCAPE '\\'", {"AXB", "%" + db::likeLiteral("a_b") + "%"}, 0},
        {"SELECT ? LIKE ? ESCAPE '\\'", {"c:\\yol", db::likeLiteral("C:\\YOL")}, 1},
        {"SELECT ? LIKE ? ESCAPE '\\'", {"ab", "ab\\"}, 0},
        {"SELECT ? LIKE ? ESCAPE ?", {"a%", "a%", QVariant()}, QVariant()},
        {"SELECT ? LIKE ? ESCAPE 'ş'", {"x%", "xş%"}, 1},
        {"SELECT ? = ? COLLATE TR_NOCASE", {"şişli", "ŞİŞLİ"}, 1},
        {"SELECT ? = ? COLLATE TR_NOCASE", {"ılık", "ILIK"}, 1},
        {"SELECT ? = ? COLLATE TR_NOCASE", {"ilik", "ILIK"}, 0},
        {"SELECT ? = ? COLLATE TR_NOCASE", {"Cem", "Çem"}, 0},
        {"SELECT ? < ? COLLATE TURKCE", {"Cem", "Çelik"}, 1},
        {"SELECT ? < ? COLLATE TURKCE", {"Ilık", "İnce"}, 1},
        {"SELECT ? < ? COLLATE TURKCE", {"Zeki", "Şahin"}, 0},
        {"SELECT trfold(?)", {"şişli ılık"}, "ŞİŞLİ ILIK"},
        {"SELECT trfold(?)", {QVariant()}, QVariant()},
    };
    // SQLite keeps functions and collations per connection handle, so a reopened connection has
    // lost them unless open registers them again. Without this round trip only the open in SetUp
    // would be tested.
    conn.close();
    conn.open(path);
    for (const auto& c : cases) {
        QVariant got = conn.query(c.sql, c.params)->value(0);
        std::string what = std::string(c.sql) + " with";
        for (const auto& p : c.params)
            what += " [" + (p.isNull() ? std::string("NULL") : p.toString().toStdString()) + "]";
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << what;
        // Compared as text because the engine returns a qlonglong while the table holds plain ints
        // and strings; the line above has already settled Null against not Null.
        if (!c.expected.isNull()) {
            EXPECT_EQ(got.toString(), c.expected.toString()) << what;
        }
    }
    // The escape must be exactly one character, so two characters and an empty text are both
    // errors.
    EXPECT_THROW(conn.query("SELECT 'a' LIKE 'a' ESCAPE 'ab'"), db::Error);
    EXPECT_THROW(conn.query("SELECT 'a' LIKE 'a' ESCAPE ''"), db::Error);
    auto rs = conn.query("SELECT Soyadi FROM Musteri WHERE Soyadi IS NOT NULL ORDER BY Soyadi COLLATE TURKCE DESC");
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Çelik"));
}

// Where case plays no part, our LIKE must answer as SQLite's own does.
TEST_F(Db, LikeAgreesWithSqliteOnWildcards)
{
    // A bare connection made through the C interface has SQLite's built-in LIKE and serves as the
    // reference, whereas conn has its own LIKE in place.
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &plain, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(plain, "SELECT ?1 LIKE ?2 ESCAPE '!'", -1, &st, nullptr), SQLITE_OK);
    // The fixed seed gives the same sequence on every run, so a failing pair comes back when the
    // test is run again.
    std::mt19937 rng(7);
    auto randomText = [&](const char* alphabet, int maxLen) {
        QString t;
        const int len = int(rng() % (maxLen + 1));
        for (int i = 0; i < len; ++i)
            t += QChar(alphabet[rng() % std::strlen(alphabet)]);
        return t;
    };
    for (int i = 0; i < 3000; ++i) {
        // The alphabet is small so that wildcards, escapes and real matches meet often. It has a
        // and A, which both versions treat as equal, but no i or I, where Turkish rules and
        // SQLite's ASCII rules part.
        const QString subject = randomText("abA%_!", 7);
        const QString pattern = randomText("abA%_!", 5);
        const QByteArray s = subject.toUtf8(), p = pattern.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; the statement outlives s and p, which end
        // with each pass of the loop.
        sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int expected = sqlite3_column_int(st, 0);
        // The result must be read before the reset, and the reset must come before the next pass,
        // because SQLite refuses to bind to a statement that has been stepped and not reset.
        sqlite3_reset(st);
        const int got = conn.query("SELECT ? LIKE ? ESCAPE '!'", {subject, pattern})->value(0).toInt();
        ASSERT_EQ(got, expected) << "'" << subject.toStdString() << "' LIKE '" << pattern.toStdString() << "'";
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(st);
    sqlite3_close(plain);
}

// Long texts mixing ASCII (i and I among it) with Turkish and other letters, matched
// against patterns of every kind of letter: the answer is the folded texts' own.
TEST_F(Db, LikeFoldsLongMixedTexts)
{
    // There is no % or _ among these letters, so a random piece is always literal and can go into
    // a pattern without escaping. Adding either would make the plain string comparisons below
    // wrong.
    const QString harfler = QStringLiteral("aAiIıİsSşŞgGğĞuUüÜoOöÖcCçÇkKyYéÉ  -.1");
    std::mt19937 rng(11);
    auto metin = [&](int enUzun) {
        QString t;
        const int n = int(rng() % (enUzun + 1));
        for (int i = 0; i < n; ++i)
            t += harfler[qsizetype(rng() % harfler.size())];
        return t;
    };
    for (int i = 0; i < 4000; ++i) {
        const QString konu = metin(40);
        QString parca = metin(3);
        // Random pieces of up to three letters often miss, so every fourth pass, when the text is
        // longer than 12, takes the letters at indexes 9 to 11. That guarantees a match deep
        // inside the text.
        if (i % 4 == 0 && konu.size() > 12) // often a piece that is there, far in
            parca = konu.mid(9, 3);
        // Both sides are folded first, and then ordinary QString tests give the expected answer
        // for each pattern shape. An empty piece holds too: '%%' matches any text, while the bare
        // empty pattern matches only an empty one.
        const QString katli = tr::fold(konu), katliParca = tr::fold(parca);
        const struct {
            QString desen;
            bool beklenen;
        } durumlar[] = {
            {"%" + parca + "%", katli.contains(katliParca)},
            {parca + "%", katli.startsWith(katliParca)},
            {"%" + parca, katli.endsWith(katliParca)},
            {parca, katli == katliParca},
        };
        for (const auto& d : durumlar)
            ASSERT_EQ(conn.query("SELECT ? LIKE ?", {konu, d.desen})->value(0).toInt(), int(d.beklenen))
                << konu.toStdString() << " LIKE " << d.desen.toStdString();
    }
}

TEST_F(Db, TrNocaseKeysAndOrder)
{
    // The collation is declared on the column, so the UNIQUE index, the ORDER BY and the = further
    // down all use it without naming it.
    conn.execScript("CREATE TABLE A (Aranacak TEXT COLLATE TR_NOCASE UNIQUE);");
    conn.exec("INSERT INTO A VALUES (?), (?), (?), (?), (?), (?), (?), (?)",
              {"Zeki", "çelik", "Cem", "ılık", "İnce", "şahin", "Sarp", "ilik"});
    EXPECT_THROW(conn.exec("INSERT INTO A VALUES (?)", {"ŞAHİN"}), db::Error) << "the same key in other case";
    conn.exec("INSERT INTO A VALUES (?)", {"SAHIN"});
    auto rs = conn.query("SELECT Aranacak FROM A ORDER BY Aranacak");
    QStringList got;
    for (; !rs->eof(); rs->moveNext())
        got << rs->value(0).toString();
    EXPECT_EQ(got, QStringList({"Cem", "çelik", "ılık", "ilik", "İnce", "SAHIN", "Sarp", "şahin", "Zeki"}));
    // İLİK folds together with ilik but not with ılık, so exactly one row matches even though the
    // two stored words look alike.
    EXPECT_EQ(conn.query("SELECT count(*) FROM A WHERE Aranacak = ?", {"İLİK"})->value(0).toInt(), 1);
}

TEST_F(Db, LikeLiteralEscapesWildcardsAndTheEscape)
{
    // The backslash must be escaped as well as the two wildcards, or a typed one would swallow the
    // character after it. The result only means what was typed in a statement that says ESCAPE
    // '\'.
    const struct {
        QString typed, pattern;
    } cases[] = {
        {"", ""}, {"abc", "abc"}, {"%", "\\%"}, {"a_b", "a\\_b"}, {"\\", "\\\\"}, {"100%_\\x", "100\\%\\_\\\\x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::likeLiteral(c.typed), c.pattern) << c.typed.toStdString();
}

TEST(DbBaglanti, IsOneObject)
{
    // Repeated calls give the same address, so all callers share one connection object and its
    // state.
    EXPECT_EQ(&db::Baglanti(), &db::Baglanti());
}

} // namespace

namespace {

TEST_F(Db, EngineFailuresReachTheOperatorInTurkishWithTheEngineTextAfter)
{
    // Faults met for real: the Turkish text first, the engine's own in brackets after it.
    db::Connection diger;
    diger.open(path);
    // In exclusive locking mode SQLite keeps the file lock after COMMIT, so diger goes on holding
    // the file with no transaction open. That makes the write through conn fail every time instead
    // of by chance of timing.
    diger.execScript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
    // Waits only 10 ms for the lock, so the locked case fails quickly.
    sqlite3_busy_timeout(conn.handle(), 10);
    // After the locked case, the others go through diger, because conn cannot get at the file
    // while diger holds it. The pattern of 60000 letters is beyond SQLite's default limit of 50000
    // bytes.
    const struct {
        const char* ne;
        std::function<void()> yap;
        const char* turkce;
        const char* motor;
    } durumlar[] = {
        {"locked", [&] { conn.exec("INSERT INTO Musteri (MusteriNo) VALUES (9)"); },
         "Veri tabanı kilitli: başka bir program kullanıyor", "database is locked"},
        {"no table", [&] { diger.exec("SELECT * FROM Yok"); }, "Tablo ya da görünüm bulunamadı", "no such table: Yok"},
        {"no column", [&] { diger.exec("SELECT Yok FROM Musteri"); }, "Kolon bulunamadı", "no such column: Yok"},
        {"duplicate key", [&] { diger.exec("INSERT INTO Musteri (MusteriNo) VALUES (1)"); },
         "Aynı anahtarla bir kayıt zaten var", "UNIQUE constraint failed"},
        {"pattern too long",
         [&] { diger.query("SELECT count(*) FROM Musteri WHERE Soyadi LIKE ?", {QString(60000, QChar('a'))}); },
         "Arama metni çok uzun", "LIKE or GLOB pattern too complex"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        try {
            d.yap();
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.description().startsWith(QString::fromUtf8(d.turkce) + " (")) << e.description().toStdString();
            // Only part of the engine's text is looked for, since SQLite adds details such as the
            // table and column of the failed key.
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(d.motor) )) << e.description().toStdString();
        }
    }
    // Closing diger gives up the exclusive lock; the steps below need conn to work on the file
    // again.
    diger.close();

    // The file renamed under an open connection (as the compaction does): a write is refused.
    conn.close();
    conn.open(path);
    ASSERT_TRUE(QFile::rename(path, path + ".eski"));
    // A copy is put under the old name, so the path exists but is no longer the file conn has
    // open. SQLite notices this before it writes and reports SQLITE_READONLY_DBMOVED, which gets a
    // message of its own, apart from the one for plain SQLITE_READONLY below.
    QFile::copy(path + ".eski", path);
    try {
        conn.exec("INSERT INTO Musteri (MusteriNo) VALUES (9)");
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), SQLITE_READONLY_DBMOVED);
        EXPECT_TRUE(e.description().startsWith("Veri tabanı dosyası başka bir program tarafından yenilendi"))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().endsWith("(attempt to write a readonly database)")) << e.description().toStdString();
    }

    // The rest of the codes, as the one routine describes them.
    const struct {
        int kod;
        const char* turkce;
    } kodlar[] = {
        {SQLITE_READONLY, "Veri tabanına yazılamıyor: dosya salt okunur"},
        {SQLITE_FULL, "Diskte yer kalmadı"},
        {SQLITE_CORRUPT, "Veri tabanı dosyası bozuk"},
        {SQLITE_NOTADB, "Dosya bir veri tabanı değil"},
        {SQLITE_IOERR_WRITE, "Disk okuma ya da yazma hatası"},
        {SQLITE_CANTOPEN, "Veri tabanı dosyası açılamadı"},
        {SQLITE_CONSTRAINT_CHECK, "Değer kolonun türüne ya da sınırlarına uymuyor"},
        {SQLITE_NOMEM, "Bellek yetmedi"},
    };
    for (const auto& k : kodlar)
        EXPECT_EQ(db::engineDescription(k.kod, "x"), QString::fromUtf8(k.turkce) + " (x)") << k.kod;
    // A trigger's own message stands as the schema wrote it.
    EXPECT_EQ(db::engineDescription(SQLITE_CONSTRAINT_TRIGGER, "kilitli"), "kilitli");
}

// Every cell of a recordset as text with its kind, row after row.
QStringList cells(const db::Recordset& rs)
{
    // The type name goes in front of each value, so an integer 1 and a text '1' give different
    // entries and two recordsets compare equal only if their kinds agree as well.
    QStringList out;
    for (long r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.valueAt(r, c);
            out << QString::fromLatin1(v.typeName() ? v.typeName() : "null") + QLatin1Char(':') + v.toString();
        }
    return out;
}

// Runs the event loop until the background fill ends.
void untilFilled(db::Recordset& rs)
{
    // Rows and the end of the fill are taken in while events are processed, so a plain loop
    // without this call would never finish. There is no time limit; use it only on a fill that
    // ends by itself.
    while (!rs.filled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A recursive statement of many rows, texts, numbers, Nulls and blobs mixed.
const char* kMany =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)"
    " SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE 'Satır ' || i END AS Metin, i * 0.25 AS Tutar,"
    " CASE WHEN i % 5 = 0 THEN x'00ff' || zeroblob(i % 40) END AS Ikili, printf('%.*c', i % 300, 'ş') AS Uzun"
    " FROM n WHERE i <= ?1";

TEST_F(Db, BackgroundFillGivesTheRowsOfAnImmediateReadInTheirOrder)
{
    // Returning before the first rows, and after them (as the tests of windows do).
    for (const int wait : {0, -1})
        for (const int n : {0, 1, 63, 64, 65, 20000}) {
            db::setFirstRowsWait(wait);
            // The recursion in kMany yields its first row whatever the bound is; the outer WHERE i
            // <= ?1 is what makes n = 0 give no rows at all.
            const auto now = conn.query(kMany, {n});
            const auto later = conn.queryInBackground(kMany, {n});
            // Put back before any expectation can fail, so the setting does not leak into the next
            // pass or another test.
            db::setFirstRowsWait(-1);
            EXPECT_EQ(later->fieldCount(), 5);   // the columns before any row
            EXPECT_EQ(later->fieldName(1), "Metin");
            long grown = 0;
            bool orderly = true;
            int filledNotices = 0;
            db::FillWatch watch;
            watch.follow(
                later,
                [&](long first, long last) {
                    // Each notice must begin exactly where the last one ended and reach the newest
                    // row. If rows 0 to 63 have been announced, grown is 64 and the next notice
                    // must start at 64; a gap, an overlap or a late count turns orderly false for
                    // good. The first notice must start at row 0 even if rows had arrived before
                    // follow was called.
                    orderly = orderly && first == grown && last >= first && last == later->recordCount() - 1;
                    grown = last + 1;
                },
                [&] { ++filledNotices; });
            untilFilled(*later);
            EXPECT_TRUE(orderly) << n;
            EXPECT_EQ(grown, n);
            // The end is announced exactly once, also for an empty result, so a watcher may do its
            // finishing work there without a guard.
            EXPECT_EQ(filledNotices, 1) << n;
            EXPECT_TRUE(later->fillError().isEmpty());
            EXPECT_EQ(later->recordCount(), n);
            EXPECT_EQ(cells(*later), cells(*now)) << n;
            EXPECT_EQ(later->currentRow(), n ? 0 : -1) << "the first row comes current";
        }
}

TEST_F(Db, WhatNeedsEveryRowWaitsForTheFill)
{
    // The rows expected are indexes from 0: the value 29999 of i stands in row 29998, the last of
    // 30000 rows is 29999, and sorting or merely waiting leaves the first row current.
    const struct {
        const char* what;
        std::function<void(db::Recordset&)> act;
        long row; // where the recordset stands afterwards
    } cases[] = {
        {"find", [](db::Recordset& rs) { EXPECT_TRUE(rs.find("i", 29999)); }, 29998},
        {"sort", [](db::Recordset& rs) { rs.sort("i", false); }, 0},
        {"last", [](db::Recordset& rs) { rs.moveLast(); }, 29999},
        {"wait", [](db::Recordset& rs) { rs.waitFilled(); }, 0},
    };
    db::setFirstRowsWait(0);
    // The guard restores the setting on every way out of the test, including an exception from one
    // of the actions.
    const auto geri = qScopeGuard([] { db::setFirstRowsWait(-1); });
    for (const auto& c : cases) {
        const auto rs = conn.queryInBackground(kMany, {30000});
        c.act(*rs);
        EXPECT_TRUE(rs->filled()) << c.what;
        EXPECT_EQ(rs->recordCount(), 30000) << c.what;
        EXPECT_EQ(rs->currentRow(), c.row) << c.what;
    }
    const auto rs = conn.queryInBackground(kMany, {30000});
    // Descending order puts the last generated value first. Had the sort run over only the rows
    // that had arrived, a smaller number would stand here.
    rs->sort("i", false);
    EXPECT_EQ(rs->valueAt(0, 0).toLongLong(), 30000);
}

TEST_F(Db, StoppingOrDroppingAFillEndsItAtOnce)
{
    // Endless without the stop: an interrupt is the only way out.
    const char* endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n";
    db::setFirstRowsWait(0);
    const auto rs = conn.queryInBackground(endless);
    db::setFirstRowsWait(-1);
    // With a wait of 0 the recordset may come back empty, so events are pumped until at least one
    // row is in; otherwise the check that rows are kept after the stop would prove nothing.
    while (rs->recordCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The stop takes effect before the call returns: the fill counts as ended, carries an error
    // text, and keeps the rows it had. Code that needs the full result must look at fillError or
    // call waitFilled, because filled is true here as well.
    rs->stopFill();
    EXPECT_TRUE(rs->filled());
    EXPECT_EQ(rs->fillError(), "İşlem kesildi");
    const long kept = rs->recordCount();
    EXPECT_GT(kept, 0);
    // Gives any delivery already queued a chance to arrive; rows that come after the stop must be
    // dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(rs->recordCount(), kept) << "nothing comes after the stop";
    EXPECT_THROW(rs->waitFilled(), db::Error);

    // A requery starts again; dropping the recordset mid-fill leaves nothing running.
    db::setFirstRowsWait(0);
    auto again = conn.queryInBackground(endless);
    // The first endless fill is still running here, so requery has to end it before it starts the
    // second.
    again->requery();
    db::setFirstRowsWait(-1);
    again.reset();
    // Notices still queued for the recordset just dropped must find nothing to act on.
    QCoreApplication::processEvents();

    // A sort over a stopped fill is not quietly made over part of the rows.
    EXPECT_THROW(rs->sort("i"), db::Error);
}

TEST_F(Db, BackgroundFillFailuresAndTheWorkerConnection)
{
    // A fault the engine finds before the first row is the query's own error.
    EXPECT_THROW(conn.queryInBackground("SELECT Yok FROM Musteri"), db::Error);
    EXPECT_THROW(conn.queryInBackground("SELECT * FROM Musteri WHERE MusteriNo = ?", {}), db::Error);

    // One found on the way ends the fill with its description; the rows before it stay.
    const auto rs = conn.queryInBackground(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
        " SELECT i, CASE WHEN i < 5000 THEN '[]' ELSE json('{') END FROM n");
    // json('{') fails only at i = 5000, so the 4999 rows before it are delivered first and stay
    // readable after the error.
    untilFilled(*rs);
    EXPECT_TRUE(rs->fillError().contains("malformed JSON")) << rs->fillError().toStdString();
    EXPECT_EQ(rs->recordCount(), 4999);
    EXPECT_THROW(rs->waitFilled(), db::Error);

    // The worker's connection orders and folds by Turkish rules.
    conn.exec("CREATE TABLE Ad (Ad TEXT)");
    // No transaction is open, so each statement is committed at once and the worker's separate
    // connection can see the table and its rows.
    conn.exec("INSERT INTO Ad VALUES ('ılık'), ('İnci'), ('zeki'), ('Çelik'), ('ıspanak'), ('cem')");
    const auto ad = conn.queryInBackground("SELECT Ad FROM Ad WHERE Ad LIKE ? ORDER BY Ad COLLATE TURKCE", {"%I%"});
    ad->waitFilled();
    QStringList sira;
    for (long r = 0; r < ad->recordCount(); ++r)
        sira << ad->valueAt(r, 0).toString();
    EXPECT_EQ(sira, QStringList({"ılık", "ıspanak"}));
}

TEST_F(Db, RepeatedTextsReadBackAsTheEngineGaveThem)
{
    // Columns whose texts repeat from small and large pools, one that never repeats, texts
    // too long to be kept once, and reals whole, fractional, negative zero and beyond the
    // integers a double holds: every cell as SQLite steps it, both ways of filling.
    const char* sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150000)"
        " SELECT 'Banka ' || (i % 7), 'Keşideci ' || (i * 7919 % 70001), 'No ' || i,"
        " CASE WHEN i % 3 = 0 THEN NULL ELSE date('2000-01-01', '+' || (i % 9000) || ' days') END,"
        " printf('%.*c', 60 + i % 10, 'ç'), i % 300, CASE WHEN i % 11 = 0 THEN '' END,"
        " CASE i % 6 WHEN 0 THEN i * 100.0 WHEN 1 THEN -i * 0.5 WHEN 2 THEN -0.0 WHEN 3 THEN 9007199254740993.0"
        " WHEN 4 THEN -4503599627370497.0 ELSE 1e300 END FROM n";
    // One cell as the engine gives it: its storage class, its text and its real value, kept raw so
    // that no QVariant conversion plays a part in the reference.
    struct Deger {
        int type;
        QByteArray text;
        double real;
    };
    std::vector<Deger> engine;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(conn.handle(), sql, -1, &st, nullptr), SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // The type must be read before the text, since asking for text may convert the cell in
            // place and its type is then undefined. The byte count is taken after the text so that
            // it describes the converted form.
            const int type = sqlite3_column_type(st, c);
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            engine.push_back({type, type == SQLITE_NULL ? QByteArray() : QByteArray(t, sqlite3_column_bytes(st, c)),
                              sqlite3_column_double(st, c)});
        }
    sqlite3_finalize(st);
    // The same checks run over the immediate and the background recordset; waitFilled has nothing
    // to wait for on the first.
    for (const auto& rs : {conn.query(sql), conn.queryInBackground(sql)}) {
        rs->waitFilled();
        ASSERT_EQ(size_t(rs->recordCount()) * size_t(rs->fieldCount()), engine.size());
        size_t k = 0;
        int wrong = 0;
        for (long r = 0; r < rs->recordCount(); ++r)
            for (int c = 0; c < rs->fieldCount(); ++c, ++k) {
                const QVariant v = rs->valueAt(r, c);
                const Deger& e = engine[k];
                const double d = v.toDouble();
                // Reals are compared byte by byte because == holds 0.0 and -0.0 equal and would
                // hide a lost sign. Integers are compared through their decimal text, which keeps
                // all their digits.
                const bool same = e.type == SQLITE_NULL    ? v.isNull()
                                  : e.type == SQLITE_FLOAT ? v.typeId() == QMetaType::Double
                                                                 && std::memcmp(&d, &e.real, sizeof d) == 0
                                  : e.type == SQLITE_INTEGER
                                      ? v.typeId() == QMetaType::LongLong && v.toByteArray() == e.text
                                      : v.typeId() == QMetaType::QString && v.toString().toUtf8() == e.text;
                // Every mismatch is counted but only the first four are printed, so one systematic
                // fault among 1,200,000 cells does not flood the output.
                if (!same && ++wrong < 5)
                    ADD_FAILURE() << "row " << r << " column " << c << ": " << v.toString().toStdString();
            }
        EXPECT_EQ(wrong, 0);
        rs->sort(rs->fieldName(1));   // the kept texts sort as any others
        EXPECT_EQ(rs->valueAt(0, 1).toString(), "Keşideci 0");
        // The numbers in these names run from 0 to 70000 but sort as text, so 9999 comes last,
        // after 70000.
        EXPECT_EQ(rs->valueAt(rs->recordCount() - 1, 1).toString(), "Keşideci 9999");
    }
}

TEST_F(Db, CellsOfAnySizeComeWholeInTheBackground)
{
    // Texts and blobs larger than the buffers rows are carried in, beside small ones.
    const char* sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                      " SELECT i, CASE WHEN i % 1000 = 0 THEN x'07' || zeroblob(150000 * (i / 1000)) END,"
                      " printf('%.*c', CASE WHEN i % 999 = 0 THEN 100000 ELSE i % 5 END, 'ğ') FROM n";
    const auto now = conn.query(sql);
    const auto later = conn.queryInBackground(sql);
    later->waitFilled();
    EXPECT_EQ(later->recordCount(), 3000);
    EXPECT_EQ(cells(*later), cells(*now));
    // Index 2999 is the row with i = 3000: one byte plus 150000 * 3 zero bytes, 450001 in all.
    EXPECT_EQ(later->valueAt(2999, 1).toByteArray().size(), 450001);
}

TEST_F(Db, TypedReadsAgreeWithTheValues)
{
    // x'31' is the digit 1 as a byte. QVariant would turn it into the number 1, but the typed
    // reads must give 0 for a blob, as they do for Null.
    const auto rs = conn.query("SELECT 7, -2.5, '12,5', ' 3.75', 'abc', NULL, x'31', 9007199254740993, ''");
    for (int c = 0; c < rs->fieldCount(); ++c) {
        const QVariant v = rs->valueAt(0, c);
        EXPECT_EQ(rs->isNullAt(0, c), v.isNull()) << c;
        EXPECT_EQ(rs->integerAt(0, c), v.isNull() || v.typeId() == QMetaType::QByteArray ? 0 : v.toLongLong()) << c;
        EXPECT_EQ(rs->numberAt(0, c), v.typeId() == QMetaType::QByteArray ? 0 : v.toDouble()) << c;
    }
    // This value is 2^53 + 1, so an integer read that went through a double would return ...992.
    EXPECT_EQ(rs->integerAt(0, 7), 9007199254740993LL);
    // The result has one row and nine columns, so row 1 and column 9 are each the first index out
    // of range, and both throw instead of giving 0.
    EXPECT_THROW(rs->numberAt(1, 0), db::Error);
    EXPECT_THROW(rs->integerAt(0, 9), db::Error);
}

} // namespace

namespace {

// Sayi: the numbers 1 to 1500; across itself, a fill that takes a while.
void sayilar(db::Connection& conn)
{
    // Crossed with itself the table gives 1500 * 1500 = 2,250,000 rows, enough that a fill is
    // still running when the test acts, while the table itself is quick to build.
    conn.execScript("CREATE TABLE Sayi (n INTEGER);"
                    "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1500)"
                    " INSERT INTO Sayi SELECT i FROM s;");
}

// A write of the program while a listing still reads the file waits for the listing under a
// progress window, and then goes through; the listing keeps the rows it started with.
TEST_F(Db, AWriteWaitsForTheFillsThatReadTheFile)
{
    sayilar(conn);
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"exec", [&] { EXPECT_EQ(conn.exec("INSERT INTO Musteri (Soyadi) VALUES ('Ek')"), 1); }},
        {"transaction",
         [&] {
             db::Transaction t(conn);
             conn.exec("UPDATE Musteri SET Tutar = 1 WHERE MusteriNo = 1");
             t.commit();
         }},
    };
    for (const auto& c : cases) {
        // Clears the record of progress texts, so whatever is found in it later comes from this
        // case's write.
        ui::ilerlemeKaydiniSil();
        db::setFirstRowsWait(0);
        const auto rs = conn.queryInBackground("SELECT a.n, b.n FROM Sayi a, Sayi b");
        db::setFirstRowsWait(-1);
        // If the fill had already ended, the write would have nothing to wait for and the checks
        // below would mean nothing, so the test stops here.
        ASSERT_FALSE(rs->filled()) << c.what;
        c.write();
        EXPECT_FALSE(ui::ilerlemeKaydi().isEmpty()) << c.what;
        rs->waitFilled();
        // Every row of the listing is still there, so the write waited for the fill and did not
        // cut it short.
        EXPECT_EQ(rs->recordCount(), 1500L * 1500) << c.what;
    }
    // Three rows from the fixture plus the one inserted in the first case; the transaction only
    // updates.
    EXPECT_EQ(conn.query("SELECT COUNT(*) FROM Musteri")->value(0).toInt(), 4);
    // With nothing reading, a write shows no window.
    ui::ilerlemeKaydiniSil();
    conn.exec("DELETE FROM Musteri WHERE Soyadi = 'Ek'");
    EXPECT_TRUE(ui::ilerlemeKaydi().isEmpty());
}

// What needs every row, waiting on the window thread, keeps the program alive under a
// progress window: timers run and the rows come in meanwhile; a failed fill still throws.
TEST_F(Db, WaitingForEveryRowKeepsTheProgramAlive)
{
    sayilar(conn);
    const struct {
        const char* what;
        const char* sql;
        long rows;
        bool fails;
    } cases[] = {
        {"ends well", "SELECT a.n, b.n FROM Sayi a, Sayi b", 1500L * 1500, false},
        {"fails at the last row",
         "SELECT a.n, CASE WHEN a.n = 1500 AND b.n = 1500 THEN json('{') END FROM Sayi a, Sayi b", 1500L * 1500 - 1,
         true},
    };
    for (const auto& c : cases) {
        ui::ilerlemeKaydiniSil();
        db::setFirstRowsWait(0);
        const auto rs = conn.queryInBackground(c.sql);
        db::setFirstRowsWait(-1);
        ASSERT_FALSE(rs->filled()) << c.what;
        std::set<long> seen; // the rows in, as a timer found them during the wait
        QTimer timer;
        timer.setInterval(1);
        // The timer can only fire if waitFilled runs the event loop. Counts are noted only while
        // the fill is unfinished, so the final total cannot pass for progress; at least two
        // different counts show that rows came in during the wait.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!rs->filled())
                seen.insert(rs->recordCount());
        });
        timer.start();
        // The failing statement breaks only on the pair 1500, 1500, the last one generated, so
        // 2,249,999 rows are in when the error comes, and waitFilled must throw after a long wait
        // as it does after a short one.
        if (c.fails)
            EXPECT_THROW(rs->waitFilled(), db::Error) << c.what;
        else
            EXPECT_NO_THROW(rs->waitFilled()) << c.what;
        timer.stop();
        EXPECT_TRUE(rs->filled()) << c.what;
        EXPECT_EQ(rs->recordCount(), c.rows) << c.what;
        EXPECT_GE(seen.size(), 2u) << c.what << ": the rows come in while the program waits";
        EXPECT_TRUE(ui::ilerlemeKaydi().contains("Liste okunuyor; bitince devam edilecek")) << c.what;
    }
    // Nothing to wait for, nothing shown: a fill already ended, a recordset read at once.
    const auto later = conn.queryInBackground("SELECT n FROM Sayi");
    later->waitFilled();
    // The first waitFilled may rightly have shown a window; the record is cleared so that only the
    // calls after the end of the fill are judged.
    ui::ilerlemeKaydiniSil();
    later->waitFilled();
    later->moveLast();
    conn.query("SELECT n FROM Sayi")->moveLast();
    EXPECT_TRUE(ui::ilerlemeKaydi().isEmpty());
}

} // namespace
