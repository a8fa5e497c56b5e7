#pragma once
// Where the program's files live.
#include <QString>

namespace ui {
// The folder of the running executable (database, backups, layout export).
QString programDir();
// Tests and tools point the program at another folder.
void setProgramDir(const QString& dir);
}
