#include "platform/Paths.h"

#include <QCoreApplication>

namespace ui {
namespace {
QString& overrideDir()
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
}
