#pragma once
// Where the program's files live.
#include <QString>

namespace ui {
// The folder of the running executable (database, backups, layout export).
QString programDir();
// Tests and tools point the program at another folder.
void setProgramDir(const QString& dir);

// The same file as far as the file system can tell (links followed; false when either is missing).
bool ayniDosya(const QString& a, const QString& b);

// A system error number as a short Turkish text (the system's own text for the rare ones).
QString sistemHatasi(int hataNo);
}
