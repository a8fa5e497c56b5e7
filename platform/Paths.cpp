#include "platform/Paths.h"

#include <QCoreApplication>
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
