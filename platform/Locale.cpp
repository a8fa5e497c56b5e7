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

QLocale userLocale()
{
    if (pinned())
        return *pinned();
    return QLocale::system();
}

void setUserLocale(const QLocale& locale) { pinned() = locale; }

void resetUserLocale() { pinned().reset(); }
}
