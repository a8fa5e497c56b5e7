/*
 * Turns a QVariant into display text, either by a pattern or in a general form. formatValue picks
 * the route: an empty pattern goes to formatGeneral, any other to formatPattern, which splits it
 * into sections and decides whether the first one describes a date or a number. Dates go through
 * dateText; numbers go through formatNumberSection, which expects US separators in the section and
 * writes those of the locale. Values that do not suit the pattern fall back to formatGeneral.
 */
#pragma once
// The display formats as they were before each pattern was compiled once: every pattern read
// afresh for every value. Kept unchanged as the reference the faster formatting must equal,
// text for text, in the tests and in the benchmarks.
#include "platform/Locale.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

namespace eski {

// Declared ahead because the helpers below call the date functions, and formatPattern calls
// formatGeneral, before their definitions.
inline QDate isoDate(const QVariant& value);
inline QString shortDate(const QDate& d);
inline QString longDate(const QDate& d);
inline QString formatGeneral(const QVariant& value, const QLocale& locale);
inline QString formatGeneral(const QVariant& value);
inline QString formatPattern(const QVariant& value, const QString& pattern, const QLocale& locale);


namespace {

const QLocale& turkish()
{
    // Month and day names come from this fixed locale, whatever locale is passed for numbers.
    static const QLocale loc(QLocale::Turkish, QLocale::Turkey);
    return loc;
}

// What a character of a pattern is: a quote mark, text inside quotes, a backslash and the
// character it escapes, or a plain character that may be a placeholder.
enum class Part { Quote, Quoted, Backslash, Escaped, Plain };

// Calls f(character, part) for each character of the pattern in order. A backslash at the
// very end escapes nothing.
template <class F>
void walkPattern(const QString& pattern, F f)
{
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
            f(c, Part::Quote);
        } else if (quoted) {
            // Tested before the backslash, so a backslash inside quotes is plain text. An unclosed
            // quote keeps the rest of the pattern quoted.
            f(c, Part::Quoted);
        } else if (c == u'\\') {
            f(c, Part::Backslash);
            if (i + 1 < pattern.size()) f(pattern[++i], Part::Escaped);
        } else {
            f(c, Part::Plain);
        }
    }
}

// Splits a pattern into its sections at ';' outside quotes and escapes.
QStringList sections(const QString& pattern)
{
    QStringList out;
    QString cur;
    walkPattern(pattern, [&](QChar c, Part part) {
        if (part == Part::Plain && c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    });
    // The last section is added even when empty, so the list has at least one entry and secs[0]
    // exists for an empty pattern. Quotes and backslashes stay in the sections, because each is
    // walked again later.
    out << cur;
    return out;
}

// The characters of a section that are not literal, for tests on its shape.
QString codeOf(const QString& sec)
{
    QString out;
    walkPattern(sec, [&](QChar c, Part part) {
        // Quoted text turns into blanks too, so its letters cannot pass for date letters: 0" d"
        // becomes a 0 and four blanks.
        if (part == Part::Plain) out += c;
        else if (part != Part::Escaped) out += u' ';  // an escape and its character: one blank
    });
    return out;
}

// A section's text without its placeholders (the null section is plain text).
QString literalText(const QString& sec)
{
    QString out;
    walkPattern(sec, [&](QChar c, Part part) {
        if (part == Part::Quoted || part == Part::Escaped
            || (part == Part::Plain && !QStringLiteral("0#.,").contains(c)))
            out += c;
    });
    return out;
}

bool isNumberPattern(const QString& code) { return code.contains(u'0') || code.contains(u'#'); }

bool isDatePattern(const QString& code)
{
    // A single 0 or # settles it as a number, even beside date letters.
    if (isNumberPattern(code)) return false;
    for (QChar c : code)
        if (QStringLiteral("dMyhHmsz").contains(c)) return true;
    return false;
}

// "#.##0,00" and "#.##0" are written with Turkish separators.
bool turkishConvention(const QString& code)
{
    // The later of the two separators is taken as the decimal one: "#.##0,00" is Turkish,
    // "#,##0.00" is not. Without a dot the section is left as it is, so the comma in "#,##0"
    // groups.
    const int dot = code.lastIndexOf(u'.');
    const int comma = code.lastIndexOf(u',');
    if (dot < 0) return false;
    if (comma > dot) return true;
    if (comma >= 0) return false;
    // Only '.': a US pattern puts 0s before #s after the point ("0.0#"); "#.##0" groups.
    const QString after = code.mid(dot + 1);
    const int hash = after.indexOf(u'#');
    // "#.##0" has a 0 after the # and counts as Turkish; "0.0#" has none after it, and "0.00" has
    // no # at all, so both keep the dot as decimal point.
    return hash >= 0 && after.indexOf(u'0', hash) > hash;
}

QString swapSeparators(const QString& sec)
{
    QString out;
    walkPattern(sec, [&](QChar c, Part part) {
        if (part == Part::Plain && c == u'.') c = u',';
        else if (part == Part::Plain && c == u',') c = u'.';
        out += c;
    });
    return out;
}

// Commas get no token; formatNumberSection notes their positions separately, since they affect the
// value or the grouping but print nothing themselves.
struct Token {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

// The value's absolute amount rounded half away from zero to `decimals` places, worked on
// its 15-significant-digit decimal text. Integer digits without leading zeros ("" for 0)
// and exactly `decimals` fraction digits.
void roundDecimal(double v, int decimals, QString& intDigits, QString& fracDigits)
{
    v = std::fabs(v);
    intDigits.clear();
    fracDigits.clear();
    // Zero, infinity and NaN all leave the integer digits empty and the fraction filled with
    // zeros.
    if (v == 0 || !std::isfinite(v)) {
        fracDigits.fill(u'0', decimals);
        return;
    }
    // Rounding on the decimal text avoids binary error: 1.005 to two places has the digits 1005
    // and zeros, the fourth digit 5 rounds up, and the result is 1.01 although the stored double
    // lies slightly below 1.005.
    const QString e = QString::number(v, 'e', 14);  // d.dddddddddddddde+XX
    const int ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    digits.remove(u'.');
    int exp = e.mid(ePos + 1).toInt();               // value = 0.digits * 10^(exp+1)
    int pointPos = exp + 1;                          // digits before the point
    // The count of leading digits to keep. It is 0 for 0.005 at two places, where the first digit
    // alone decides the rounding, and negative for 0.0005, which is too small to round up.
    const int keep = pointPos + decimals;
    if (keep < digits.size()) {
        if (keep < 0) {
            digits.clear();
        } else {
            const bool up = digits[keep] >= u'5';
            digits.truncate(keep);
            if (up) {
                // Carries through the nines. For 9.99 at one place "99" becomes "00", a 1 is put
                // in front and the point moves right, giving 10.0.
                int i = digits.size() - 1;
                while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
                if (i >= 0) digits[i] = QChar(digits[i].unicode() + 1);
                else { digits.prepend(u'1'); ++pointPos; }
            }
        }
    }
    // Place the point.
    if (pointPos <= 0) {
        // Fills the gap after the point: 0.05 has pointPos -1, so one zero goes before its 5.
        digits = QString(-pointPos, u'0') + digits;
        pointPos = 0;
    }
    // Large values have more places than the 15 digits kept, and short results need their fraction
    // filled, so zeros follow.
    if (digits.size() < pointPos + decimals)
        digits += QString(pointPos + decimals - digits.size(), u'0');
    intDigits = digits.left(pointPos);
    fracDigits = digits.mid(pointPos, decimals);
    int lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == u'0') ++lead;
    intDigits = intDigits.mid(lead);
}

QString formatNumberSection(double v, const QString& sec, bool withSign, const QLocale& loc)
{
    // First pass: cut the section into tokens in US notation, where '.' is the point and ','
    // groups or scales. The later passes work on token indexes, so the order of toks must not
    // change.
    std::vector<Token> toks;
    bool afterPoint = false, percent = false;
    int commaCount = 0;
    std::vector<int> commaAt;  // index in toks where a comma stood (integer part only)
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (c == u'"') {
            const int end = sec.indexOf(u'"', i + 1);
            const QString lit = end < 0 ? sec.mid(i + 1) : sec.mid(i + 1, end - i - 1);
            toks.push_back({Token::Literal, lit});
            // After an unclosed quote the rest of the section is literal, and this ends the loop.
            i = end < 0 ? int(sec.size()) : end;
        } else if (c == u'\\') {
            if (i + 1 < sec.size()) toks.push_back({Token::Literal, QString(sec[++i])});
        } else if (c == u'0') {
            toks.push_back({Token::Zero, {}});
        } else if (c == u'#') {
            toks.push_back({Token::Hash, {}});
        } else if (c == u'.' && !afterPoint) {
            // Only the first point counts; further points, and commas after it, are printed as
            // literals.
            afterPoint = true;
            toks.push_back({Token::Point, {}});
        } else if (c == u',' && !afterPoint) {
            // The index the next token will get, so a placeholder with this index or a higher one
            // stands to the right of the comma.
            commaAt.push_back(int(toks.size()));
            ++commaCount;
        } else if (c == u'%') {
            percent = true;
            toks.push_back({Token::Literal, QStringLiteral("%")});
        } else {
            toks.push_back({Token::Literal, QString(c)});
        }
    }
    // Integer placeholders, fraction placeholders.
    int pointTok = int(toks.size());
    // Without a point pointTok stays past the end, which makes all placeholders integer ones.
    for (int i = 0; i < int(toks.size()); ++i)
        if (toks[i].kind == Token::Point) { pointTok = i; break; }
    std::vector<int> intPh, fracPh;
    for (int i = 0; i < int(toks.size()); ++i) {
        if (toks[i].kind != Token::Zero && toks[i].kind != Token::Hash) continue;
        (i < pointTok ? intPh : fracPh).push_back(i);
    }
    // A comma with an integer placeholder to its right turns on grouping; one after the last
    // placeholder divides by 1000. With "#,##0," the first comma groups and the second scales, so
    // 1234567 becomes 1234.567 and prints as 1.235 with a Turkish locale.
    bool grouping = false;
    int scale = 0;
    for (int at : commaAt) {
        const bool before = !intPh.empty() && intPh.front() < at;
        const bool after = !intPh.empty() && intPh.back() >= at;
        if (after) grouping = true;
        else if (before) ++scale;
    }
    (void)commaCount;
    // Scaling has to come before rounding, so that the decimals asked for apply to the number
    // shown: 0.125 with "0.0%" rounds 12.5.
    if (percent) v *= 100;
    for (int i = 0; i < scale; ++i) v /= 1000;

    QString intDigits, frac;
    roundDecimal(v, int(fracPh.size()), intDigits, frac);
    // Decided from the rounded digits, before zeros are padded in, so -0.001 with "0.00" shows no
    // minus sign.
    const bool negative = v < 0 && (!intDigits.isEmpty() || frac.count(u'0') != frac.size());

    // Minimum integer digits: from the leftmost 0 placeholder.
    int minDigits = 0;
    // "#,#00" has its first 0 third among four placeholders, so at least two digits appear. With
    // only # placeholders a zero value shows no integer digit.
    for (int k = 0; k < int(intPh.size()); ++k)
        if (toks[intPh[k]].kind == Token::Zero) { minDigits = int(intPh.size()) - k; break; }
    if (intDigits.size() < minDigits) intDigits = QString(minDigits - intDigits.size(), u'0') + intDigits;

    // Fraction: trailing # placeholders drop trailing zeros.
    int lastFrac = -1;
    // "0.0##" shows 1.5 with one decimal and 1.25 with two. The point is written in either case,
    // so "0.##" shows 2 with a bare point after it.
    for (int k = 0; k < int(fracPh.size()); ++k)
        if (toks[fracPh[k]].kind == Token::Zero || frac[k] != u'0') lastFrac = k;

    const QString group = loc.groupSeparator();
    const QString point = loc.decimalPoint();
    auto digitsWithGroups = [&](int from, int to) {  // digits [from, to) of intDigits
        QString out;
        const int n = intDigits.size();
        for (int i = from; i < to; ++i) {
            out += intDigits[i];
            // Counted from the right end of the whole number, so separators fall correctly
            // although each placeholder emits its own slice.
            const int right = n - 1 - i;
            if (grouping && right > 0 && right % 3 == 0) out += group;
        }
        return out;
    };

    QString out;
    const int n = intDigits.size();
    const int phCount = int(intPh.size());
    // Digit i of intDigits goes to placeholder (phCount - n + i); extra digits to the first.
    int fracIdx = 0;
    for (int t = 0; t < int(toks.size()); ++t) {
        const Token& tk = toks[t];
        if (tk.kind == Token::Literal) { out += tk.text; continue; }
        if (tk.kind == Token::Point) {
            if (phCount == 0) out += digitsWithGroups(0, n);  // ".00" still shows the whole part
            out += point;
            continue;
        }
        if (t < pointTok) {
            const int k = int(std::find(intPh.begin(), intPh.end(), t) - intPh.begin());
            // With "#,##0" and 123456 there are six digits for four placeholders: the first takes
            // 123 and the others one digit each. With fewer digits than placeholders the leftmost
            // ones get an empty range and print nothing.
            const int first = k == 0 ? 0 : n - (phCount - k);
            const int last = n - (phCount - k) + 1;
            if (last > 0 && last > first) out += digitsWithGroups(std::max(first, 0), last);
        } else {
            if (fracIdx <= lastFrac) out += frac[fracIdx];
            ++fracIdx;
        }
    }
    // The sign goes before the whole section, ahead of any leading literal text.
    if (withSign && negative) out.prepend(u'-');
    return out;
}

bool toNumber(const QVariant& value, double& out)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        out = value.toDouble();
        return true;
    case QMetaType::Bool:
        // True counts as -1, so it takes the negative section when the pattern has one.
        out = value.toBool() ? -1 : 0;
        return true;
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        bool ok = false;
        // The C notation is tried first, so "1.234" is read as 1.234 and not as a grouped
        // thousand; the user's locale gets only what that rejects, such as "1,5".
        out = s.toDouble(&ok);
        if (!ok) out = ui::userLocale().toDouble(s, &ok);
        return ok;
    }
    default:
        return false;
    }
}

QString dateText(const QVariant& value, const QString& pattern)
{
    QDateTime dt;
    if (value.typeId() == QMetaType::QDateTime) dt = value.toDateTime();
    else {
        const QDate d = isoDate(value);
        // The null string tells formatPattern that the value is no date, and it then uses the
        // general form.
        if (!d.isValid()) return QString();
        QTime t(0, 0);
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString();
            // The time starts at index 11 of "2024-03-05 14:30:15"; 19 characters include seconds,
            // 16 stop at the minutes, and a fraction is ignored. A time out of range becomes
            // midnight below.
            if (s.size() >= 19) t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
            else if (s.size() >= 16) t = QTime::fromString(s.mid(11, 5), QStringLiteral("HH:mm"));
            if (!t.isValid()) t = QTime(0, 0);
        }
        dt = QDateTime(d, t);
    }
    if (pattern.compare(QStringLiteral("Short Date"), Qt::CaseInsensitive) == 0) return shortDate(dt.date());
    if (pattern.compare(QStringLiteral("Long Date"), Qt::CaseInsensitive) == 0) return longDate(dt.date());
    return turkish().toString(dt, pattern);
}

} // namespace

inline QDate isoDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    if (value.typeId() != QMetaType::QString) return QDate();
    const QString s = value.toString();
    // Anchored at both ends, so text that merely starts with a date is not taken for one.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return QDate();
    // A day that does not exist, such as 2023-02-30, gives an invalid QDate, which callers check
    // with isValid.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

inline QString shortDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

inline QString longDate(const QDate& d)
{
    return d.isValid() ? turkish().toString(d, QStringLiteral("d MMMM yyyy dddd")) : QString();
}

inline QString formatPattern(const QVariant& value, const QString& pattern)
{
    return formatPattern(value, pattern, ui::userLocale());
}

inline QString formatPattern(const QVariant& value, const QString& pattern, const QLocale& locale)
{
    // The sections are, in order, for positive, negative, zero and null values; the first also
    // serves where a later one is absent or empty, except for null.
    const QStringList secs = sections(pattern);
    if (value.isNull()) {
        return secs.size() >= 4 ? literalText(secs[3]) : QString();
    }
    const QString code0 = codeOf(secs[0]);
    // The names need their own test: "Long Date" contains none of the letters isDatePattern looks
    // for.
    const bool named = pattern.compare(QStringLiteral("Short Date"), Qt::CaseInsensitive) == 0
                       || pattern.compare(QStringLiteral("Long Date"), Qt::CaseInsensitive) == 0;
    if (named || isDatePattern(code0)) {
        const QString d = dateText(value, pattern);
        return d.isNull() ? formatGeneral(value, locale) : d;
    }
    if (!isNumberPattern(code0)) return formatGeneral(value, locale);
    // Blank text gives an empty result here; the fallback below would return its spaces unchanged.
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) return QString();
    double v = 0;
    if (!toNumber(value, v)) return formatGeneral(value, locale);

    QString sec = secs[0];
    bool sign = true;
    // A negative section supplies its own marking, so the value is made positive and the sign
    // suppressed: -5 with "0;(0)" gives (5). Without such a section the first one is used with a
    // minus.
    if (v < 0 && secs.size() >= 2 && !secs[1].isEmpty()) {
        sec = secs[1];
        sign = false;
        // The zero test that follows looks at the value before rounding, so 0.001 with "0;;-"
        // still uses the first section and prints 0.
        v = -v;
    } else if (v == 0 && secs.size() >= 3 && !secs[2].isEmpty()) {
        sec = secs[2];
    }
    // Decided for the chosen section alone, so sections of one pattern may differ in their
    // separators.
    if (turkishConvention(codeOf(sec))) sec = swapSeparators(sec);
    return formatNumberSection(v, sec, sign, locale);
}

inline QString formatGeneral(const QVariant& value)
{
    return formatGeneral(value, ui::userLocale());
}

inline QString formatGeneral(const QVariant& value, const QLocale& locale)
{
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Fifteen digits hide binary noise, so 0.1 + 0.2 shows as 0.3 with the locale's decimal
        // sign. toUpper affects the exponent, as in 1E+20.
        QString s = QString::number(v, 'g', 15).toUpper();
        s.replace(u'.', locale.decimalPoint());
        return s;
    }
    case QMetaType::QDate:
        return shortDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight is treated as no time of day, so only the date appears.
        if (dt.time() == QTime(0, 0)) return shortDate(dt.date());
        return shortDate(dt.date()) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QString: {
        const QString s = value.toString();
        // A quick way out for text that cannot be an ISO date, before the regular expression runs.
        if (s.size() < 10 || !s[0].isDigit()) return s;
        const QDate d = isoDate(value);
        if (!d.isValid()) return s;
        const QString dt = dateText(value, QStringLiteral("HH:mm:ss"));
        if (s.size() == 10 || dt == QStringLiteral("00:00:00")) return shortDate(d);
        return shortDate(d) + u' ' + dt;
    }
    default:
        return value.toString();
    }
}

inline QString formatValue(const QVariant& value, const QString& pattern)
{
    return pattern.isEmpty() ? formatGeneral(value) : formatPattern(value, pattern);
}

} // namespace eski
