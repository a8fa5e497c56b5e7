#pragma once
// Files written whole: the new content goes to a work file in the same folder and is
// renamed over the name once every byte is on disk, so a failed or interrupted write
// never leaves a half file nor loses the last good one. A name that is a link, a FIFO, a
// device, a folder or one of the program's other files is never written.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dosya {

// The program's own files. yazilanlar are replaced by their own writers (the settings file,
// the settings backup, the exports); yazilmayanlar are never written through this layer (the
// database and its journal, the dated backups, the compaction's work files). The last part
// of a path may hold wildcards ("*", "?") to name a family, such as the dated backups. The
// open database and its journal count whether listed or not. Set at start-up and by tests.
void setKorunanDosyalar(const QStringList& yazilanlar, const QStringList& yazilmayanlar = {});
QStringList korunanDosyalar();

// The program's file that yol leads to once links and folders are resolved (a hard link
// to one counts), or the empty text. With kendisiHaric, an entry of yazilanlar that names
// yol exactly does not count: a writer may replace its own file, never another one.
QString ProgramDosyasi(const QString& yol, bool kendisiHaric = false);

// Why yol cannot be written whole, in Turkish; the empty text when it can (missing, or a
// plain file that is none of the program's other files).
QString YazmaEngeli(const QString& yol);

// Writes bytes as the whole content of path (made when missing). False when anything
// fails; the file then holds what it held before, and reason (when given) says why.
bool Yaz(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

}
