#pragma once
// A small database file made for one test with the plain SQLite API.
#include <QString>

class QTemporaryDir;

namespace test {

// Makes the file name in dir and runs script in it, with the Turkish collations and LIKE
// registered so the script may use them (db::Connection::open never creates a file).
// The file's path, or "" (the test failed with SQLite's message) when SQLite refuses.
QString makeDatabase(const QTemporaryDir& dir, const char* script, const QString& name = QStringLiteral("t.db"));

} // namespace test
