/*
 * Builds a test database through the plain SQLite API and closes that handle before the fixture
 * opens the same file through db::Connection, so script errors surface first.
 */
#include "support/SqliteFile.h"

#include "platform/Database.h"
#include "platform/Locale.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test {

QString makeDatabase(const QTemporaryDir& dir, const char* script, const QString& name)
{
    EXPECT_TRUE(dir.isValid());
    const QString path = dir.filePath(name);
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << (h ? sqlite3_errmsg(h) : "");
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that must be released; closing null does
        // nothing.
        sqlite3_close(h);
        return QString();
    }
    db::registerTurkish(h);
    char* err = nullptr;
    const bool ok = sqlite3_exec(h, script, nullptr, nullptr, &err) == SQLITE_OK;
    EXPECT_TRUE(ok) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(h);
    return ok && dir.isValid() ? path : QString();
}

void SmallDatabaseTest::openDatabase(const char* script)
{
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    path = makeDatabase(dir, script, QStringLiteral("t.mdb"));
    // A failure here returns from openDatabase only: conn stays unopened, yet the calling SetUp
    // carries on.
    ASSERT_FALSE(path.isEmpty());
    conn.open(path);
}

void SmallDatabaseTest::TearDown()
{
    conn.close();
    ui::resetUserLocale();
}

} // namespace test
