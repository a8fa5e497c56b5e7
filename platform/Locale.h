#pragma once
// The user's number and date format: the system locale's (LC_ALL, LC_NUMERIC, LANG),
// as regional settings were. Where none of them is set, or the one that counts names
// "C" or "POSIX" (a fresh machine), the format is Turkish: the program is Turkish in every
// text, and reading a typed "1.234,56" the English way would turn amounts around.
// Tests pin it with setUserLocale.
#include <QByteArray>
#include <QLocale>

namespace ui {
QLocale userLocale();
void setUserLocale(const QLocale& locale);
void resetUserLocale();

// Whether the environment leaves the number format unsaid: the first of LC_ALL, LC_NUMERIC
// and LANG that is not empty decides; none, "C", "C.<codeset>" or "POSIX" say nothing.
bool localeUnsaid(const QByteArray& lcAll, const QByteArray& lcNumeric, const QByteArray& lang);
}
