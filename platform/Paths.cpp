/*
 * Answers where the program and the user's files are, and whether two paths reach one file. Both
 * folders can be overridden by a setter; with an empty override the real place is asked for again
 * on each call.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>
#include <QDir>

namespace ui {
namespace {
QString& overrideDir()
{
    static QString dir;
    return dir;
}
QString& overrideHome()
{
    static QString dir;
    return dir;
}
}

QString programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}

void setProgramDir(const QString& dir) { overrideDir() = dir; }

bool ayniDosya(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Inode numbers repeat between file systems, so the device has to match as well.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString homeDir()
{
    if (!overrideHome().isEmpty())
        return overrideHome();
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

void setHomeDir(const QString& dir) { overrideHome() = dir; }

QString homeFile(const char* name)
{
    return QDir(homeDir()).filePath(QString::fromLatin1(name));
}
}
