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

// The folder that stands in for the root of drive C: the user's home ($HOME).
QString homeDir();
// Tests point it at a folder of their own; an empty text restores $HOME.
void setHomeDir(const QString& dir);

// The files kept there, each under its one exact name.
inline constexpr char kMaliyeDosyasi[] = "Doruval.xml";
inline constexpr char kHataliKayitDosyasi[] = "HataliKayit.txt";
inline constexpr char kMaliyeKontrolDosyasi[] = "MaliyeBilgiKontrol.csv";
// homeDir() + "/" + name.
QString homeFile(const char* name);
}
