#pragma once
// Display formats shared by the grids and the reports, in the sense of the
// Windows Format() function, with the user's separators from ui::userLocale().
#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace ui {

// A number pattern: 0 digit or zero, # digit or nothing, '.' decimal point, ',' digit
// grouping (grouping between digit placeholders; directly before the point or at the end
// of the integer part it divides by 1000), % times 100, "text" and \c literals, up to four
// sections "positive;negative;zero;null". The output uses the locale's separators:
//   "###,###,###,###,###.00"  0.5 -> ",50"      "#,###"  0 -> ""
//   "###,###,###,###,##0.00"  0.5 -> "0,50"     "0"      2.5 -> "3"
// Patterns written in the Turkish convention ("#.##0,00", "#.##0": '.' groups, ',' is the
// decimal point) are recognised and mean the same as "#,##0.00" and "#,##0".
// Ties round half away from zero on the value's 15-significant-digit decimal text, so
// 2.675 gives 2,68 and 1.005 gives 1,01 although neither is exact in binary.
// A date pattern (d, M, y, h, m, s letters and no digit placeholders, such as "dd.MM.yyyy")
// formats a date: a QDate/QDateTime or an ISO text "YYYY-MM-DD[ HH:MM:SS]".
// Null and the empty text give "" (or the null section); a text that is not a number or
// a date comes back unchanged.
QString formatPattern(const QVariant& value, const QString& pattern);
QString formatPattern(const QVariant& value, const QString& pattern, const QLocale& locale);

// What a grid cell or report field shows without a pattern: an ISO date text or a date as
// the short date dd.MM.yyyy (with the time when it has one), a real number with up to 15
// significant digits and the locale's decimal separator (no grouping), anything else as text.
QString formatGeneral(const QVariant& value);
QString formatGeneral(const QVariant& value, const QLocale& locale);

// formatGeneral for an empty pattern, else formatPattern.
QString formatValue(const QVariant& value, const QString& pattern);

// An ISO text "YYYY-MM-DD" (optionally followed by " HH:MM:SS" or "THH:MM:SS"), a QDate or
// a QDateTime as a date; invalid for anything else.
QDate isoDate(const QVariant& value);

// The short date dd.MM.yyyy and the Turkish long date ("5 Mart 2026 Perşembe").
QString shortDate(const QDate& d);
QString longDate(const QDate& d);

} // namespace ui
