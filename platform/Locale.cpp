/*
 * Picks the locale for numbers and dates: a pinned one first, then Turkish when the environment
 * leaves the format unsaid, else the system's.
 */
#include "platform/Locale.h"

#include <optional>

namespace ui {
namespace {
std::optional<QLocale>& pinned()
{
    static std::optional<QLocale> locale;
    return locale;
}
}

bool localeUnsaid(const QByteArray& lcAll, const QByteArray& lcNumeric, const QByteArray& lang)
{
    // LC_ALL empty, LC_NUMERIC "de_DE.UTF-8" and LANG "C" make "de_DE.UTF-8" count; LANG is not
    // looked at.
    const QByteArray& counts = !lcAll.isEmpty() ? lcAll : !lcNumeric.isEmpty() ? lcNumeric : lang;
    return counts.isEmpty() || counts == "C" || counts.startsWith("C.") || counts == "POSIX";
}

QLocale userLocale()
{
    if (pinned())
        return *pinned();
    if (localeUnsaid(qgetenv("LC_ALL"), qgetenv("LC_NUMERIC"), qgetenv("LANG")))
        return QLocale(QLocale::Turkish, QLocale::Turkey);
    return QLocale::system();
}

void setUserLocale(const QLocale& locale) { pinned() = locale; }

void resetUserLocale() { pinned().reset(); }
}
