#pragma once
// Files written whole: the new content replaces the old in one step once every byte is on
// disk, so a failed or interrupted write never leaves a half file nor loses the last good one.
#include <QByteArray>
#include <QString>

namespace dosya {

// Writes bytes as the whole content of path (made when missing). False when anything
// fails; the file then holds what it held before, and reason (when given) says why.
bool Yaz(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

}
