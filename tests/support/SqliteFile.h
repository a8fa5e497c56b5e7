#pragma once
// A small database file made for one test with the plain SQLite API.
#include "platform/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test {

// Makes the file name in dir and runs script in it, with the Turkish collations and LIKE
// registered so the script may use them (db::Connection::open never creates a file).
// The file's path, or "" (the test failed with SQLite's message) when SQLite refuses.
QString makeDatabase(const QTemporaryDir& dir, const char* script, const QString& name = QStringLiteral("t.db"));

// A fixture on such a file, "t.mdb": the derived SetUp calls openDatabase(script), which pins
// the Turkish number format and opens conn on the file (a fatal failure when SQLite refuses).
// TearDown closes conn and restores the number format.
class SmallDatabaseTest : public ::testing::Test {
protected:
    void openDatabase(const char* script);
    void TearDown() override;

    QTemporaryDir dir;
    QString path;
    db::Connection conn;
};

} // namespace test
