#include "platform/Format.h"

#include "platform/Locale.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

const QLocale& turkish()
{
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
    out << cur;
    return out;
}

// The characters of a section that are not literal, for tests on its shape.
QString codeOf(const QString& sec)
{
    QString out;
    walkPattern(sec, [&](QChar c, Part part) {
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
    if (isNumberPattern(code)) return false;
    for (QChar c : code)
        if (QStringLiteral("dMyhHmsz").contains(c)) return true;
    return false;
}

// "#.##0,00" and "#.##0" are written with Turkish separators.
bool turkishConvention(const QString& code)
{
    const int dot = code.lastIndexOf(u'.');
    const int comma = code.lastIndexOf(u',');
    if (dot < 0) return false;
    if (comma > dot) return true;
    if (comma >= 0) return false;
    // Only '.': a US pattern puts 0s before #s after the point ("0.0#"); "#.##0" groups.
    const QString after = code.mid(dot + 1);
    const int hash = after.indexOf(u'#');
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

struct Token {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
    int ph = -1;  // an integer placeholder's place among the integer placeholders
};

// A number section read once: its tokens and what they ask of the value.
struct NumberSection {
    std::vector<Token> toks;
    int pointTok = 0;
    int intCount = 0;
    std::vector<bool> fracZero;  // per fraction placeholder: a 0 (shown even when zero)
    bool grouping = false;
    bool percent = false;
    int scale = 0;               // divisions by 1000
    int minDigits = 0;           // integer digits from the leftmost 0 placeholder
};

NumberSection compileSection(const QString& sec)
{
    NumberSection s;
    auto& toks = s.toks;
    bool afterPoint = false;
    std::vector<int> commaAt;  // index in toks where a comma stood (integer part only)
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (c == u'"') {
            const int end = sec.indexOf(u'"', i + 1);
            const QString lit = end < 0 ? sec.mid(i + 1) : sec.mid(i + 1, end - i - 1);
            toks.push_back({Token::Literal, lit});
            i = end < 0 ? int(sec.size()) : end;
        } else if (c == u'\\') {
            if (i + 1 < sec.size()) toks.push_back({Token::Literal, QString(sec[++i])});
        } else if (c == u'0') {
            toks.push_back({Token::Zero, {}});
        } else if (c == u'#') {
            toks.push_back({Token::Hash, {}});
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            toks.push_back({Token::Point, {}});
        } else if (c == u',' && !afterPoint) {
            commaAt.push_back(int(toks.size()));
        } else if (c == u'%') {
            s.percent = true;
            toks.push_back({Token::Literal, QStringLiteral("%")});
        } else {
            toks.push_back({Token::Literal, QString(c)});
        }
    }
    s.pointTok = int(toks.size());
    for (int i = 0; i < int(toks.size()); ++i)
        if (toks[i].kind == Token::Point) { s.pointTok = i; break; }
    int firstInt = -1, lastInt = -1;
    for (int i = 0; i < int(toks.size()); ++i) {
        if (toks[i].kind != Token::Zero && toks[i].kind != Token::Hash) continue;
        if (i < s.pointTok) {
            if (firstInt < 0) firstInt = i;
            lastInt = i;
            toks[i].ph = s.intCount++;
        } else {
            s.fracZero.push_back(toks[i].kind == Token::Zero);
        }
    }
    s.minDigits = 0;
    for (int i = 0; i < s.pointTok; ++i)
        if (toks[i].kind == Token::Zero) { s.minDigits = s.intCount - toks[i].ph; break; }
    for (int at : commaAt) {
        const bool before = firstInt >= 0 && firstInt < at;
        const bool after = lastInt >= 0 && lastInt >= at;
        if (after) s.grouping = true;
        else if (before) ++s.scale;
    }
    return s;
}

// The value's absolute amount rounded half away from zero to `decimals` places, worked on
// its 15-significant-digit decimal text. Integer digits without leading zeros ("" for 0)
// and exactly `decimals` fraction digits.
void roundDecimal(double v, int decimals, std::string& intDigits, std::string& fracDigits)
{
    v = std::fabs(v);
    intDigits.clear();
    fracDigits.clear();
    if (v == 0 || !std::isfinite(v)) {
        fracDigits.assign(size_t(decimals), '0');
        return;
    }
    std::string digits;
    int exp = 0;                                     // value = 0.digits * 10^(exp+1)
    // The shortest text that reads back as a normal v: with 15 digits or fewer it is v rounded
    // to 15 digits (v lies within half a unit of its last place, far inside half a 15-digit step).
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* ep = std::find(buf, res.ptr, 'e');
    for (const char* c = buf; c < ep; ++c)
        if (*c != '.') digits += *c;
    if (res.ec == std::errc() && ep < res.ptr && digits.size() <= 15 && v >= std::numeric_limits<double>::min()) {
        digits.resize(15, '0');
        const char* x = ep + 1;
        if (*x == '+') ++x;
        std::from_chars(x, res.ptr, exp);
    } else {
        const QString e = QString::number(v, 'e', 14);  // d.dddddddddddddde+XX
        const int ePos = int(e.indexOf(u'e'));
        digits.clear();
        for (int i = 0; i < ePos; ++i)
            if (e[i] != u'.') digits += char(e[i].unicode());
        exp = e.mid(ePos + 1).toInt();
    }
    int pointPos = exp + 1;                          // digits before the point
    const int keep = pointPos + decimals;
    if (keep < int(digits.size())) {
        if (keep < 0) {
            digits.clear();
        } else {
            const bool up = digits[size_t(keep)] >= '5';
            digits.resize(size_t(keep));
            if (up) {
                int i = int(digits.size()) - 1;
                while (i >= 0 && digits[size_t(i)] == '9') digits[size_t(i--)] = '0';
                if (i >= 0) ++digits[size_t(i)];
                else { digits.insert(digits.begin(), '1'); ++pointPos; }
            }
        }
    }
    // Place the point.
    if (pointPos <= 0) {
        digits.insert(0, size_t(-pointPos), '0');
        pointPos = 0;
    }
    if (int(digits.size()) < pointPos + decimals)
        digits.append(size_t(pointPos + decimals) - digits.size(), '0');
    size_t lead = 0;
    while (lead < size_t(pointPos) && digits[lead] == '0') ++lead;
    intDigits.assign(digits, lead, size_t(pointPos) - lead);
    fracDigits.assign(digits, size_t(pointPos), size_t(decimals));
}

QString formatNumberSection(double v, const NumberSection& s, bool withSign, const QString& group,
                            const QString& point)
{
    if (s.percent) v *= 100;
    for (int i = 0; i < s.scale; ++i) v /= 1000;

    const int fracCount = int(s.fracZero.size());
    std::string intDigits, frac;
    roundDecimal(v, fracCount, intDigits, frac);
    const bool negative = v < 0 && (!intDigits.empty() || frac.find_first_not_of('0') != std::string::npos);
    if (int(intDigits.size()) < s.minDigits) intDigits.insert(0, size_t(s.minDigits) - intDigits.size(), '0');

    // Fraction: trailing # placeholders drop trailing zeros.
    int lastFrac = -1;
    for (int k = 0; k < fracCount; ++k)
        if (s.fracZero[k] || frac[size_t(k)] != '0') lastFrac = k;

    const int n = int(intDigits.size());
    auto digitsWithGroups = [&](QString& out, int from, int to) {  // digits [from, to) of intDigits
        for (int i = from; i < to; ++i) {
            out += QLatin1Char(intDigits[size_t(i)]);
            const int right = n - 1 - i;
            if (s.grouping && right > 0 && right % 3 == 0) out += group;
        }
    };

    QString out;
    out.reserve(n + n / 3 + fracCount + 4);
    if (withSign && negative) out += u'-';
    const int phCount = s.intCount;
    // Digit i of intDigits goes to placeholder (phCount - n + i); extra digits to the first.
    int fracIdx = 0;
    for (int t = 0; t < int(s.toks.size()); ++t) {
        const Token& tk = s.toks[t];
        if (tk.kind == Token::Literal) { out += tk.text; continue; }
        if (tk.kind == Token::Point) {
            if (phCount == 0) digitsWithGroups(out, 0, n);  // ".00" still shows the whole part
            out += point;
            continue;
        }
        if (t < s.pointTok) {
            const int k = tk.ph;
            const int first = k == 0 ? 0 : n - (phCount - k);
            const int last = n - (phCount - k) + 1;
            if (last > 0 && last > first) digitsWithGroups(out, std::max(first, 0), last);
        } else {
            if (fracIdx <= lastFrac) out += QLatin1Char(frac[size_t(fracIdx)]);
            ++fracIdx;
        }
    }
    return out;
}

// A date pattern of day, month and year numbers and literals only, read once; anything else
// (names, times, quotes) is left to QLocale.
struct DatePattern {
    enum Field { Literal, Day, Day2, Month, Month2, Year2, Year4 };
    struct Part { Field field; QChar ch; };
    bool own = false;
    std::vector<Part> parts;
};

DatePattern compileDate(const QString& pattern)
{
    DatePattern p;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (c == u'd' && run <= 2) p.parts.push_back({run == 1 ? DatePattern::Day : DatePattern::Day2, c});
        else if (c == u'M' && run <= 2) p.parts.push_back({run == 1 ? DatePattern::Month : DatePattern::Month2, c});
        else if (c == u'y' && (run == 2 || run == 4))
            p.parts.push_back({run == 2 ? DatePattern::Year2 : DatePattern::Year4, c});
        else if (c.isLetter() || c == u'\'' || c.unicode() >= 0x80)
            return {};
        else
            for (int k = 0; k < run; ++k) p.parts.push_back({DatePattern::Literal, c});
        i += run;
    }
    p.own = true;
    return p;
}

void twoDigits(QString& out, int n)
{
    out += QChar(u'0' + n / 10);
    out += QChar(u'0' + n % 10);
}

// Four-digit years only; the rest as QLocale writes them.
bool ownYear(const QDate& d) { return d.year() >= 1000 && d.year() <= 9999; }

QString writeDate(const DatePattern& p, const QDate& d)
{
    QString out;
    out.reserve(int(p.parts.size()) + 2);
    for (const DatePattern::Part& part : p.parts) {
        switch (part.field) {
        case DatePattern::Literal: out += part.ch; break;
        case DatePattern::Day: out += QString::number(d.day()); break;
        case DatePattern::Day2: twoDigits(out, d.day()); break;
        case DatePattern::Month: out += QString::number(d.month()); break;
        case DatePattern::Month2: twoDigits(out, d.month()); break;
        case DatePattern::Year2: twoDigits(out, d.year() % 100); break;
        case DatePattern::Year4: twoDigits(out, d.year() / 100); twoDigits(out, d.year() % 100); break;
        }
    }
    return out;
}

// A whole pattern read once: what kind it is, its null text and its number sections.
struct Compiled {
    enum Kind { General, Date, Number } kind = General;
    enum Named { Custom, Short, Long } named = Custom;
    QString pattern;
    QString nullText;
    DatePattern date;
    NumberSection positive, negative, zero;
    bool hasNegative = false, hasZero = false;
};

NumberSection compileNumber(QString sec)
{
    if (turkishConvention(codeOf(sec))) sec = swapSeparators(sec);
    return compileSection(sec);
}

Compiled compile(const QString& pattern)
{
    Compiled c;
    c.pattern = pattern;
    const QStringList secs = sections(pattern);
    if (secs.size() >= 4) c.nullText = literalText(secs[3]);
    const QString code0 = codeOf(secs[0]);
    if (pattern.compare(QStringLiteral("Short Date"), Qt::CaseInsensitive) == 0) c.named = Compiled::Short;
    else if (pattern.compare(QStringLiteral("Long Date"), Qt::CaseInsensitive) == 0) c.named = Compiled::Long;
    if (c.named != Compiled::Custom || isDatePattern(code0)) {
        c.kind = Compiled::Date;
        if (c.named == Compiled::Custom) c.date = compileDate(pattern);
        return c;
    }
    if (!isNumberPattern(code0)) return c;
    c.kind = Compiled::Number;
    c.positive = compileNumber(secs[0]);
    c.hasNegative = secs.size() >= 2 && !secs[1].isEmpty();
    if (c.hasNegative) c.negative = compileNumber(secs[1]);
    c.hasZero = secs.size() >= 3 && !secs[2].isEmpty();
    if (c.hasZero) c.zero = compileNumber(secs[2]);
    return c;
}

// Patterns are few (those of the program's grids and reports, and of the print layouts), so
// each thread keeps every one it has read; a flood of distinct ones starts the cache afresh
// (nothing holds a kept pattern across a call that could read another).
const Compiled& compiled(const QString& pattern)
{
    thread_local std::unordered_map<QString, Compiled> cache;
    // A report or grid column asks with the same pattern for every value: one comparison
    // instead of a hash.
    thread_local QString lastText;
    thread_local const Compiled* last = nullptr;
    if (last && pattern == lastText) return *last;
    auto it = cache.find(pattern);
    if (it == cache.end()) {
        if (cache.size() >= 1024) cache.clear();
        it = cache.emplace(pattern, compile(pattern)).first;
    }
    lastText = it->first;
    last = &it->second;
    return *last;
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
        out = value.toBool() ? -1 : 0;
        return true;
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        bool ok = false;
        out = s.toDouble(&ok);
        if (!ok) out = ui::userLocale().toDouble(s, &ok);
        return ok;
    }
    default:
        return false;
    }
}

QString dateText(const QVariant& value, const Compiled& c)
{
    if (c.date.own && value.typeId() != QMetaType::QDateTime) {
        // The time of an ISO text does not show in a pattern of day, month and year.
        const QDate d = isoDate(value);
        if (!d.isValid()) return QString();
        if (ownYear(d)) return writeDate(c.date, d);
    }
    QDateTime dt;
    if (value.typeId() == QMetaType::QDateTime) dt = value.toDateTime();
    else {
        const QDate d = isoDate(value);
        if (!d.isValid()) return QString();
        QTime t(0, 0);
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString();
            if (s.size() >= 19) t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
            else if (s.size() >= 16) t = QTime::fromString(s.mid(11, 5), QStringLiteral("HH:mm"));
            if (!t.isValid()) t = QTime(0, 0);
        }
        dt = QDateTime(d, t);
    }
    if (c.named == Compiled::Short) return shortDate(dt.date());
    if (c.named == Compiled::Long) return longDate(dt.date());
    return turkish().toString(dt, c.pattern);
}

// The regular expression's reading of an ISO text, for ASCII texts: four digits, "-", two,
// "-", two, then optionally a blank or "T" with HH:MM, :SS and a fraction of digits; a single
// line end may follow, as "$" allows.
bool isoAscii(const QString& s, int& y, int& m, int& d)
{
    int n = int(s.size());
    if (n > 0 && s[n - 1] == u'\n') --n;
    auto digit = [&](int i) { return i < n && s[i] >= u'0' && s[i] <= u'9'; };
    auto num = [&](int i, int len) {
        int v = 0;
        for (int k = 0; k < len; ++k) v = v * 10 + (s[i + k].unicode() - '0');
        return v;
    };
    if (n < 10) return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digit(i)) return false;
    if (s[4] != u'-' || s[7] != u'-') return false;
    y = num(0, 4);
    m = num(5, 2);
    d = num(8, 2);
    if (n == 10) return true;
    if ((s[10] != u' ' && s[10] != u'T') || n < 16 || !digit(11) || !digit(12) || s[13] != u':' || !digit(14)
        || !digit(15))
        return false;
    if (n == 16) return true;
    if (n < 19 || s[16] != u':' || !digit(17) || !digit(18)) return false;
    if (n == 19) return true;
    if (n < 21 || s[19] != u'.') return false;
    for (int i = 20; i < n; ++i)
        if (!digit(i)) return false;
    return true;
}

} // namespace

QDate isoDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate) return value.toDate();
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
    if (value.typeId() != QMetaType::QString) return QDate();
    const QString s = value.toString();
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) { ascii = false; break; }
    if (ascii) {
        int y = 0, m = 0, d = 0;
        return isoAscii(s, y, m, d) ? QDate(y, m, d) : QDate();
    }
    // Other digits than ASCII ones are the expression's to judge.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString shortDate(const QDate& d)
{
    if (!d.isValid()) return QString();
    if (!ownYear(d)) return d.toString(QStringLiteral("dd.MM.yyyy"));
    QString out;
    out.reserve(10);
    twoDigits(out, d.day());
    out += u'.';
    twoDigits(out, d.month());
    out += u'.';
    twoDigits(out, d.year() / 100);
    twoDigits(out, d.year() % 100);
    return out;
}

QString longDate(const QDate& d)
{
    return d.isValid() ? turkish().toString(d, QStringLiteral("d MMMM yyyy dddd")) : QString();
}

QString formatPattern(const QVariant& value, const QString& pattern)
{
    return formatPattern(value, pattern, ui::userLocale());
}

QString formatPattern(const QVariant& value, const QString& pattern, const QLocale& locale)
{
    const Compiled& c = compiled(pattern);
    if (value.isNull()) return c.nullText;
    if (c.kind == Compiled::Date) {
        const QString d = dateText(value, c);
        return d.isNull() ? formatGeneral(value, locale) : d;
    }
    if (c.kind == Compiled::General) return formatGeneral(value, locale);
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) return QString();
    double v = 0;
    if (!toNumber(value, v)) return formatGeneral(value, locale);

    const NumberSection* sec = &c.positive;
    bool sign = true;
    if (v < 0 && c.hasNegative) {
        sec = &c.negative;
        sign = false;
        v = -v;
    } else if (v == 0 && c.hasZero) {
        sec = &c.zero;
    }
    return formatNumberSection(v, *sec, sign, locale.groupSeparator(), locale.decimalPoint());
}

QString formatGeneral(const QVariant& value)
{
    return formatGeneral(value, ui::userLocale());
}

QString formatGeneral(const QVariant& value, const QLocale& locale)
{
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        QString s = QString::number(v, 'g', 15).toUpper();
        s.replace(u'.', locale.decimalPoint());
        return s;
    }
    case QMetaType::QDate:
        return shortDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0)) return shortDate(dt.date());
        return shortDate(dt.date()) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QString: {
        const QString s = value.toString();
        if (s.size() < 10 || !s[0].isDigit()) return s;
        const QDate d = isoDate(value);
        if (!d.isValid()) return s;
        if (s.size() == 10) return shortDate(d);
        static const Compiled zaman = compile(QStringLiteral("HH:mm:ss"));
        const QString dt = dateText(value, zaman);
        if (dt == QStringLiteral("00:00:00")) return shortDate(d);
        return shortDate(d) + u' ' + dt;
    }
    default:
        return value.toString();
    }
}

QString formatValue(const QVariant& value, const QString& pattern)
{
    return pattern.isEmpty() ? formatGeneral(value) : formatPattern(value, pattern);
}

} // namespace ui
