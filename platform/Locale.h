#pragma once
// The user's number and date format: the system locale's (LC_ALL, LC_NUMERIC, LANG),
// as regional settings were. Tests pin it with setUserLocale.
#include <QLocale>

namespace ui {
QLocale userLocale();
void setUserLocale(const QLocale& locale);
void resetUserLocale();
}
