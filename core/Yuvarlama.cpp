#include "core/Yuvarlama.h"

#include "platform/Locale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// |v| = 0.DIGITS x 10^point, DIGITS without leading or trailing zeros. A double's shortest
// text has at most 17 digits, one more after a carry: a fixed buffer, never an allocation.
struct Decimal {
    char digits[24];
    int size = 0;
    int point = 0;
};

// The shortest decimal text of v; cut to 15 significant digits when `cut` and it is longer,
// since digits beyond the 15th are the binary value's noise.
Decimal decimalOf(double v, bool cut)
{
    char buf[64];
    Decimal d;
    auto take = [&](int precision) {
        const auto r = precision < 0
                           ? std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific)
                           : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision);
        const char* e = std::find(buf, r.ptr, 'e');
        d.size = 0;
        for (const char* c = buf; c < e; ++c)
            if (*c != '.')
                d.digits[d.size++] = *c;
        int exp = 0;
        const char* x = e + 1;
        if (x < r.ptr && *x == '+')
            ++x;
        std::from_chars(x, r.ptr, exp);
        d.point = exp + 1;
    };
    take(-1);
    if (cut && d.size > 15)
        take(14);
    while (d.size > 0 && d.digits[d.size - 1] == '0')
        --d.size;
    return d;
}

double fromDecimal(bool negative, const Decimal& d)
{
    if (d.size == 0)
        return 0.0;
    char s[64];
    s[0] = '0';
    s[1] = '.';
    std::memcpy(s + 2, d.digits, size_t(d.size));
    char* e = s + 2 + d.size;
    *e++ = 'e';
    e = std::to_chars(e, s + sizeof s, d.point).ptr;
    double r = 0;
    std::from_chars(s, e, r);
    return negative ? -r : r;
}

double roundDecimal(double v, int decimals, bool halfEven)
{
    if (!std::isfinite(v) || v == 0)
        return v == 0 ? 0.0 : v;
    Decimal d = decimalOf(v, false);
    // The noise is cut off unless the rounding place itself lies beyond the 15th digit
    // (amounts of 10^13 and more at 2 decimals keep every digit they have).
    if (d.size > 15 && d.point + decimals < 15)
        d = decimalOf(v, true);
    const int keep = d.point + decimals;   // digits that stay
    if (keep >= d.size)
        return fromDecimal(v < 0, d);   // nothing to round; the value of its decimal text
    if (keep < 0)
        return 0.0;
    const char next = d.digits[keep];
    const bool tie = next == '5' && keep + 1 == d.size;
    bool up = next > '5' || (next == '5' && !tie);
    if (tie)
        up = halfEven ? (keep > 0 && (d.digits[keep - 1] - '0') % 2 == 1) : true;
    Decimal r;
    r.size = keep;
    std::memcpy(r.digits, d.digits, size_t(keep));
    r.point = d.point;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.digits[i] == '9')
            r.digits[i--] = '0';
        if (i >= 0)
            ++r.digits[i];
        else {
            std::memmove(r.digits + 1, r.digits, size_t(r.size));
            r.digits[0] = '1';
            ++r.size;
            ++r.point;
        }
    }
    while (r.size > 0 && r.digits[r.size - 1] == '0')
        --r.size;
    return fromDecimal(v < 0, r);
}

// What the number format of a locale needs, read once per locale: its separators and
// minus sign, and whether it groups every three digits with plain 0-9 digits, which is
// what lets a number be written here without asking the locale for each one.
struct Bicim {
    QLocale locale;
    bool ready = false;
    bool plain = false;
    QString group, point, minus;
};

QString grouped3(const QString& digits, const QString& group)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += group;
        out += digits.at(i);
    }
    return out;
}

const Bicim& bicimOf(const QLocale& locale)
{
    thread_local Bicim b;
    if (b.ready && b.locale == locale && b.locale.numberOptions() == locale.numberOptions())
        return b;
    b.locale = locale;
    b.ready = true;
    QLocale loc = locale;
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    b.group = loc.groupSeparator();
    b.point = loc.decimalPoint();
    b.minus = loc.negativeSign();
    b.plain = loc.zeroDigit() == u"0";
    for (qlonglong probe : {0LL, 7LL, 12LL, 123LL, 1234LL, 12345LL, 123456LL, 1234567LL, 123456789012345678LL})
        b.plain = b.plain && loc.toString(probe) == grouped3(QString::number(probe), b.group);
    return b;
}

} // namespace

double YuvarlaCift(double v, int decimals) { return roundDecimal(v, decimals, true); }
double YuvarlaYukari(double v, int decimals) { return roundDecimal(v, decimals, false); }

QString SayiBicim(double v, int decimals) { return SayiBicim(v, decimals, ui::userLocale()); }

QString SayiBicim(double v, int decimals, const QLocale& locale)
{
    if (!std::isfinite(v))
        return locale.toString(v);
    // Decimals come from callers' tables too (a layout row's 16-bit count): any such count is
    // written out in full, the buffer sized for it and the widest whole part (309 digits).
    decimals = std::clamp(decimals, 0, 32767);
    double r = YuvarlaYukari(v, decimals);
    const Bicim& b = bicimOf(locale);
    constexpr int kSmall = 40;
    if (b.plain && decimals <= kSmall) {
        // The usual case, written straight into one buffer.
        char fixed[kSmall + 320];
        const auto res = std::to_chars(fixed, fixed + sizeof fixed, std::fabs(r), std::chars_format::fixed, decimals);
        if (res.ec == std::errc()) {
            const char* dot = std::find(fixed, res.ptr, '.');
            const qsizetype whole = dot - fixed;
            char16_t text[1024];
            const qsizetype need = b.minus.size() + whole + (whole / 3 + 1) * b.group.size() + b.point.size() + decimals;
            if (need <= qsizetype(std::size(text))) {
                char16_t* o = text;
                auto put = [&o](const QString& t) {
                    std::memcpy(o, t.utf16(), size_t(t.size()) * sizeof(char16_t));
                    o += t.size();
                };
                if (r < 0)
                    put(b.minus);
                for (qsizetype i = 0; i < whole; ++i) {
                    if (i > 0 && (whole - i) % 3 == 0)
                        put(b.group);
                    *o++ = char16_t(fixed[i]);
                }
                if (dot < res.ptr) {
                    put(b.point);
                    for (const char* c = dot + 1; c < res.ptr; ++c)
                        *o++ = char16_t(*c);
                }
                return QString(reinterpret_cast<const QChar*>(text), o - text);
            }
        }
    }
    std::string buf(std::size_t(decimals) + 320, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(r), std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return locale.toString(v, 'f', decimals);
    const QString fixed = QString::fromLatin1(buf.data(), res.ptr - buf.data());
    const qsizetype dot = fixed.indexOf(u'.');
    const QString whole = dot < 0 ? fixed : fixed.left(dot);
    const QString frac = dot < 0 ? QString() : fixed.mid(dot + 1);

    QLocale loc = locale;
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString out;
    if (whole.size() <= 18)
        out = loc.toString(whole.toLongLong());
    else
        out = grouped3(whole, loc.groupSeparator());
    if (!frac.isEmpty()) {
        out += loc.decimalPoint();
        if (loc.zeroDigit() == u"0")
            out += frac;
        else
            for (QChar c : frac)
                out += loc.toString(c.digitValue());
    }
    if (r < 0)
        out.prepend(loc.negativeSign());
    return out;
}
