#include "core/Yuvarlama.h"

#include "platform/Locale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// |v| = 0.DIGITS x 10^point, DIGITS without leading or trailing zeros.
struct Decimal {
    std::string digits;
    int point = 0;
};

// The shortest decimal text of v; cut to 15 significant digits when `cut` and it is longer,
// since digits beyond the 15th are the binary value's noise.
Decimal decimalOf(double v, bool cut)
{
    char buf[64];
    auto text = [&](int precision) {
        auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific)
                               : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision);
        return std::string(buf, r.ptr);
    };
    std::string s = text(-1);
    auto mantissa = [](const std::string& t) {
        std::string d;
        for (char c : t.substr(0, t.find('e')))
            if (c != '.')
                d += c;
        return d;
    };
    if (cut && mantissa(s).size() > 15)
        s = text(14);
    Decimal d;
    d.digits = mantissa(s);
    d.point = std::stoi(s.substr(s.find('e') + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

double fromDecimal(bool negative, const Decimal& d)
{
    if (d.digits.empty())
        return 0.0;
    std::string s = "0." + d.digits + "e" + std::to_string(d.point);
    double r = 0;
    std::from_chars(s.data(), s.data() + s.size(), r);
    return negative ? -r : r;
}

double roundDecimal(double v, int decimals, bool halfEven)
{
    if (!std::isfinite(v) || v == 0)
        return v == 0 ? 0.0 : v;
    Decimal d = decimalOf(v, false);
    // The noise is cut off unless the rounding place itself lies beyond the 15th digit
    // (amounts of 10^13 and more at 2 decimals keep every digit they have).
    if (d.digits.size() > 15 && d.point + decimals < 15)
        d = decimalOf(v, true);
    const int keep = d.point + decimals;   // digits that stay
    if (keep >= int(d.digits.size()))
        return fromDecimal(v < 0, d);   // nothing to round; the value of its decimal text
    if (keep < 0)
        return 0.0;
    const char next = d.digits[keep];
    const bool tie = next == '5' && keep + 1 == int(d.digits.size());
    bool up = next > '5' || (next == '5' && !tie);
    if (tie)
        up = halfEven ? (keep > 0 && (d.digits[keep - 1] - '0') % 2 == 1) : true;
    Decimal r;
    r.digits = d.digits.substr(0, keep);
    r.point = d.point;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.digits[i] == '9')
            r.digits[i--] = '0';
        if (i >= 0)
            ++r.digits[i];
        else {
            r.digits.insert(r.digits.begin(), '1');
            ++r.point;
        }
    }
    while (!r.digits.empty() && r.digits.back() == '0')
        r.digits.pop_back();
    return fromDecimal(v < 0, r);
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
    if (whole.size() <= 18) {
        out = loc.toString(whole.toLongLong());
    } else {
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                out += loc.groupSeparator();
            out += whole.at(i);
        }
    }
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
