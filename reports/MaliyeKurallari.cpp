/*
 * Turns amounts, identity numbers, dates and free text into the form the tax transfer file wants,
 * and writes that file's opening part. Amounts go from double to plain digits with a fixed number
 * of decimals, then through the user's decimal sign, and the element writer turns a comma back
 * into a point for amount tags. Text is cleaned, cut and escaped by one shared routine that writes
 * straight into the output buffer. The functions keep no state between calls apart from constant
 * tables; results go to return values, the passed byte array or the caller's flags.
 */
#include "reports/MaliyeKurallari.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Format.h"
#include "platform/Locale.h"

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <charconv>
#include <cmath>
#include <string_view>

const QStringList& MaliyeAylari()
{
    // Calendar order matters: a month's name stands at its number less one, so "Mart" is at index
    // 2.
    static const QStringList aylar = {
        QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"), QStringLiteral("Nisan"),
        QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
        QStringLiteral("Eylül"), QStringLiteral("Ekim"), QStringLiteral("Kasım"), QStringLiteral("Aralık"),
    };
    return aylar;
}

// The day comes from the month's own length, so 2004 and 2 give 29 February 2004. A month outside
// 1 to 12 gives an invalid date.
QDate MaliyeDonemSonu(int yil, int ay)
{
    return QDate(yil, ay, QDate(yil, ay, 1).daysInMonth());
}

// Chooses by the last year of the period alone: a period from 2004 to 2005 gets the 2005 values.
// That is the year the lira dropped six zeros, hence 1 with two decimals from then on, and 1000000
// with none before.
MaliyeBirim MaliyeBirimi(int sonYil)
{
    if (sonYil >= 2005)
        return {1, 2, QStringLiteral("doruvalciytl.xsd")};
    return {1000000, 0, QStringLiteral("doruvalci.xsd")};
}

// A minimum above 250000 is taken as old lira and brought to the new unit: 5000000000 becomes
// 5000. Exactly 250000 is still returned as it is.
double MaliyeLimit(double v)
{
    if (v > 250000)
        return YuvarlaCift(v / 1000000, 0);
    return v;
}

QString MaliyeLimitMetni(double v) { return SayiBicim(v, 0); }

namespace {

QString tutarMetni(double x, int ondalik, QChar ayirac)
{
    char buf[kMaliyeTutarTamponu];
    const int n = MaliyeTutarKarakterleri(buf, x, ondalik);
    // A negative count means the amount is not finite; the text is then empty.
    if (n < 0)
        return QString();
    QString s = QString::fromLatin1(buf, n);
    if (ayirac != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), ayirac);
    return s;
}

bool tutarEtiketi(const char* etiket)
{
    // Every amount tag ends in "tl", "abd" or "tutar"; the others are settled by their ending.
    const std::string_view e(etiket);
    // The endings are only a quick filter before the exact, case-sensitive comparison below. A new
    // amount tag with another ending must be added here as well as to the list, or its comma would
    // stay and its length limit would apply.
    auto biter = [&](std::string_view son) { return e.size() >= son.size() && e.substr(e.size() - son.size()) == son; };
    if (!biter("tl") && !biter("abd") && !biter("tutar"))
        return false;
    static const char* const etiketler[] = {"odvertoplamtutar", "odtahtoplamtutar", "otutartl", "otutarabd",
                                            "ftutartl", "ftutarabd", "tahtutartl", "tahtutarabd"};
    for (const char* e : etiketler)
        if (std::strcmp(etiket, e) == 0)
            return true;
    return false;
}

// The content cleaned, cut and escaped as UTF-8 from p on (room for 6 bytes a character);
// returns the end of what was written, and the characters kept in n.
char* icerikYaz(char* p, QStringView v, int azami, bool tutar, int& n)
{
    // n counts characters as the reader will see them, not bytes: "A&B" cut at 2 gives "A&amp;"
    // with n = 2. A negative azami means no limit. Quotes are left alone, so the result suits
    // element content, not an attribute.
    n = 0;
    const qsizetype boy = v.size();
    for (qsizetype i = 0; i < boy; ++i) {
        char16_t c = v[i].unicode();
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
        } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            // XML 1.0 does not allow these characters. They are dropped without being counted, so
            // they use up none of the limit.
            continue;
        } else if (QChar::isSurrogate(c)) {
            // A pair is one character; a lone half is no character at all.
            if (QChar::isHighSurrogate(c) && i + 1 < boy && QChar::isLowSurrogate(v[i + 1].unicode())) {
                // Tested before the pair is written, so a cut never leaves half a character.
                if (azami >= 0 && n >= azami)
                    break;
                const char32_t u = QChar::surrogateToUcs4(c, v[i + 1].unicode());
                *p++ = char(0xF0 | (u >> 18));
                *p++ = char(0x80 | ((u >> 12) & 0x3F));
                *p++ = char(0x80 | ((u >> 6) & 0x3F));
                *p++ = char(0x80 | (u & 0x3F));
                // Steps over the low half, which has just been written as part of this character.
                ++i;
                ++n;
            }
            continue;
        }
        if (azami >= 0 && n >= azami)
            break;
        ++n;
        switch (c) {
        case u'&': std::memcpy(p, "&amp;", 5); p += 5; break;
        case u'<': std::memcpy(p, "&lt;", 4); p += 4; break;
        case u'>': std::memcpy(p, "&gt;", 4); p += 4; break;
        // Amount texts arrive with the locale's decimal sign: "1234,50" goes out as "1234.50".
        case u',': *p++ = tutar ? '.' : ','; break;
        default:
            if (c < 0x80) {
                *p++ = char(c);
            } else if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
            } else {
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            }
            break;
        }
    }
    return p;
}

// Room at the end of out for `extra` bytes; returns where they go. Shrink back with bitir.
char* yer(QByteArray& out, qsizetype extra)
{
    // The returned pointer holds only until out is next resized, so write through it and call
    // bitir before appending anything else.
    const qsizetype bas = out.size();
    out.resize(bas + extra);
    return out.data() + bas;
}
void bitir(QByteArray& out, const char* son) { out.truncate(son - out.constData()); }

// At most 6 bytes a character (an escape, or a UTF-8 sequence).
qsizetype enCok(QStringView v, int azami) { return 6 * (azami >= 0 ? std::min<qsizetype>(v.size(), 2 * azami) : v.size()); }

QString bosluksuz(const QString& s)
{
    // Trims blanks at both ends only; tabs and blanks between words stay.
    qsizetype bas = 0, son = s.size();
    while (bas < son && s[bas] == QLatin1Char(' '))
        ++bas;
    while (son > bas && s[son - 1] == QLatin1Char(' '))
        --son;
    return s.mid(bas, son - bas);
}

void satir(QByteArray& out, QStringView s)
{
    // No escaping happens here: whatever comes from the data must have passed through XmlIcerik
    // first.
    out.append(s.toUtf8());
    out.append("\r\n", 2);
}

} // namespace

namespace {
// The shortest text of x into buf; its decimals, or -1 when it has an exponent (or fails).
int kisaMetin(char* buf, double x, int& boy)
{
    // to_chars without a format picks the shorter of the plain and exponent forms, so even 100000
    // comes out as "1e+05" and yields -1. 12.5 yields 1 and 7 yields 0. The buffer needs at least
    // 40 characters.
    auto kisa = std::to_chars(buf, buf + 40, x);
    boy = int(kisa.ptr - buf);
    const std::string_view t(buf, size_t(boy));
    if (kisa.ec != std::errc() || t.find('e') != std::string_view::npos)
        return -1;
    const size_t nokta = t.find('.');
    return nokta == std::string_view::npos ? 0 : int(t.size() - nokta - 1);
}
}

// Leaves 12.5 untouched for two decimals but sends 12.345 to the rounding. A value whose shortest
// text has an exponent goes there too, since its decimals are not known.
double MaliyeYuvarla(double x, int ondalik)
{
    char buf[64];
    int boy = 0;
    const int hane = kisaMetin(buf, x, boy);
    // A value with no more decimals than wanted needs no rounding.
    if (hane >= 0 && hane <= ondalik)
        return x;
    return YuvarlaYukari(x, ondalik);
}

namespace {
// The shortest digits that read back as x, written out without an exponent, into buf.
char* tamMetin(char* buf, double x)
{
    // Works from the scientific form, which separates digits from magnitude. The value must be
    // finite; the caller has checked that.
    char bilim[40];
    const auto b = std::to_chars(bilim, bilim + sizeof bilim, x, std::chars_format::scientific);
    const char* p = bilim;
    char* o = buf;
    if (*p == '-')
        *o++ = *p++;
    char rakam[24];
    int k = 0;
    for (; p < b.ptr && *p != 'e'; ++p)
        if (*p != '.')
            rakam[k++] = *p;
    int us = 0;
    if (p < b.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), b.ptr, us);
    const int tam = us + 1;   // digits before the point
    if (tam <= 0) {
        *o++ = '0';
        *o++ = '.';
        // 1.2345e-05 has us = -5 and tam = -4: four zeros follow the point, giving 0.000012345.
        o = std::fill_n(o, -tam, '0');
        o = std::copy_n(rakam, k, o);
    } else if (tam >= k) {
        o = std::copy_n(rakam, k, o);
        // 1e+05 has one digit and tam = 6, so five zeros are added: 100000.
        o = std::fill_n(o, tam - k, '0');
    } else {
        o = std::copy_n(rakam, tam, o);
        *o++ = '.';
        o = std::copy_n(rakam + tam, k - tam, o);
    }
    return o;
}
}

// Writes the amount with a point and exactly ondalik decimals, and returns the length; no
// terminating zero is written. buf must hold kMaliyeTutarTamponu characters, since a large double
// is written out in full.
int MaliyeTutarKarakterleri(char* buf, double x, int ondalik)
{
    if (!std::isfinite(x))
        return -1;
    ondalik = std::clamp(ondalik, 0, 2);
    if (x == 0)
        x = 0;   // no "-0"
    // A value with no more decimals than wanted stays as it is; the others are rounded.
    int boy = 0;
    int hane = kisaMetin(buf, x, boy);
    if (hane < 0 || hane > ondalik) {
        x = YuvarlaYukari(x, ondalik);
        // Rounding a small negative amount can bring back a negative zero, so the sign is cleared
        // again.
        if (x == 0)
            x = 0;
        hane = kisaMetin(buf, x, boy);
    }
    char* p = buf + boy;
    if (hane < 0) {
        // Beyond the plain form: the same shortest digits written out, never an exponent.
        p = tamMetin(buf, x);
        const char* nokta = std::find(static_cast<const char*>(buf), static_cast<const char*>(p), '.');
        hane = nokta == p ? 0 : int(p - nokta - 1);
    }
    // The rounded double may still need more digits than wanted to read back exactly; fixed
    // notation then forces the count.
    if (hane > ondalik) {
        p = std::to_chars(buf, buf + kMaliyeTutarTamponu, x, std::chars_format::fixed, ondalik).ptr;
        hane = ondalik;
    }
    // Pads to the full width: 5 becomes "5.00" and 5.5 becomes "5.50". With ondalik 0 no point is
    // added.
    if (hane < ondalik) {
        if (hane == 0)
            *p++ = '.';
        p = std::fill_n(p, ondalik - hane, '0');
    }
    return int(p - buf);
}

QString MaliyeTutarMetni(double x, int ondalik)
{
    return tutarMetni(x, ondalik, ui::userLocale().decimalPoint().at(0));
}

void XmlAlanYaz(QByteArray& out, QStringView deger, const char* etiket, int azami, bool zorla)
{
    const size_t t = std::strlen(etiket);
    // The room is exact for the markup: both tags take 2t + 5 bytes and the line end 2. The
    // content gets its largest possible size, and bitir gives back the rest.
    char* p = yer(out, qsizetype(2 * t + 7) + enCok(deger, -1));
    char* const bas = p;
    *p++ = '<';
    std::memcpy(p, etiket, t);
    p += t;
    *p++ = '>';
    int n = 0;
    // An amount is never shortened: whether it fits is settled before it comes here.
    const bool tutar = tutarEtiketi(etiket);
    p = icerikYaz(p, deger, tutar ? -1 : azami, tutar, n);
    // Emptiness is judged after cleaning, so a value made only of dropped control characters
    // counts as empty. Without zorla the opening tag is taken back and out is as it was before the
    // call.
    if (n == 0 && !zorla) {
        bitir(out, bas);
        return;
    }
    *p++ = '<';
    *p++ = '/';
    std::memcpy(p, etiket, t);
    p += t;
    std::memcpy(p, ">\r\n", 3);
    bitir(out, p + 3);
}

QString XmlIcerik(QStringView deger, int azami)
{
    QByteArray b;
    int n = 0;
    // The limit applies before escaping, so an escape is never cut in two. Commas stay commas
    // here.
    bitir(b, icerikYaz(yer(b, enCok(deger, azami)), deger, azami, false, n));
    return QString::fromUtf8(b);
}

// Reads the number at the start of the text and tells whether it is zero. Reading stops at the
// first character that cannot belong to it, so "000A5", "ABC" and an empty text are all zero,
// while "0 0 5" is not, because blanks are skipped.
bool SifirDegerli(QStringView metin)
{
    auto bosluk = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype i = 0;
    const qsizetype n = metin.size();
    auto atla = [&] {
        while (i < n && bosluk(metin[i]))
            ++i;
    };
    atla();
    // &H and &O: hexadecimal and octal numbers.
    if (i + 1 < n && metin[i] == u'&') {
        const QChar k = metin[i + 1].toUpper();
        if (k == u'H' || k == u'O') {
            for (i += 2; i < n; ++i) {
                if (bosluk(metin[i]))
                    continue;
                const QChar c = metin[i].toUpper();
                const bool rakam = k == u'H' ? (c.isDigit() || (c >= u'A' && c <= u'F')) : (c >= u'0' && c <= u'7');
                // isDigit also accepts digits of other scripts; the ASCII test ends the number
                // there.
                if (!rakam || c.unicode() > 0x7F)
                    break;
                if (c != u'0')
                    return false;
            }
            return true;
        }
    }
    if (i < n && (metin[i] == u'+' || metin[i] == u'-'))
        ++i;
    bool nokta = false;
    for (; i < n; ++i) {
        const QChar c = metin[i];
        if (bosluk(c))
            continue;
        // Only the first point belongs to the number; a second one ends it, so "0.0.5" is zero.
        if (c == u'.' && !nokta) {
            nokta = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        if (c != u'0')
            return false;
    }
    return true;
}

namespace {
QString numaraDuzelt(const QString& no, int boy, bool* uzunlukHatali, bool* degerHatali)
{
    QString t = no;
    if (t.size() < boy) {
        // The blanks put in front and those already inside become zeros together: "12 456" at ten
        // digits gives "0000120456". A text of full length keeps its inner blanks, and a longer
        // one is not cut.
        t = QString(boy - t.size(), QLatin1Char(' ')) + t;
        t.replace(QLatin1Char(' '), QLatin1Char('0'));
        if (uzunlukHatali)
            *uzunlukHatali = true;
    }
    // A text that starts with no number, such as "ABCDEFGHIJ", also has the value zero and is
    // replaced by zeros. An empty number therefore raises both flags.
    if (SifirDegerli(t)) {
        t = QString(boy, QLatin1Char('0'));
        if (degerHatali)
            *degerHatali = true;
    }
    return t;
}
}

QString VergiNoDuzelt(const QString& no, bool* uzunlukHatali, bool* degerHatali)
{
    // numaraDuzelt only ever raises the flags, so they are cleared here for each number.
    if (uzunlukHatali)
        *uzunlukHatali = false;
    if (degerHatali)
        *degerHatali = false;
    return numaraDuzelt(no, 10, uzunlukHatali, degerHatali);
}

// Same repair at eleven digits, but the caller is not told what was wrong.
QString TCKimlikDuzelt(const QString& no) { return numaraDuzelt(no, 11, nullptr, nullptr); }

QString MaliyeSozNo(const QString& seri, const QString& no, bool* uzun)
{
    QString numara = no;
    numara.replace(QLatin1Char(' '), QLatin1Char('0'));
    // "A" and "123" leave six places: "A000000123". When series and number exceed ten together
    // this is negative, and no zeros are added.
    const qsizetype eksik = 10 - seri.size() - numara.size();
    QString t = seri + QString(std::max<qsizetype>(eksik, 0), QLatin1Char('0')) + numara;
    const bool fazla = t.size() > 10;
    // The cut takes the end of the number and keeps the series; uzun tells the caller that digits
    // were lost.
    if (fazla)
        t.truncate(10);
    if (uzun)
        *uzun = fazla;
    return t;
}

QString KisiSatiri(const QVariant& uyruk, const QVariant& hukukiDurum)
{
    // Only the code 2 counts as foreign; a null or any other value is written as 1.
    const bool yabanci = !uyruk.isNull() && uyruk.toLongLong() == 2;
    const QString hukuki = hukukiDurum.isNull() ? QStringLiteral("00") : IkiHane(int16_t(hukukiDurum.toInt()));
    return QStringLiteral("<kisi uyruk=\"") + (yabanci ? u'2' : u'1') + QStringLiteral("\" hukukiyapi=\"") + hukuki
           + (yabanci ? QStringLiteral("\" >") : QStringLiteral("\" > "));
}

QString VelivasiSatiri(qlonglong vekilDurum)
{
    return QStringLiteral("<velivasi hukukidurum=\"") + QString::number(vekilDurum) + QStringLiteral("\">");
}

QString MaliyeHataMetni(const QString& musteriNo, const QString& soyadi, const QString& adi, const QString& sonu)
{
    return musteriNo + QStringLiteral(" Numaralı ") + soyadi + QLatin1Char(' ') + adi + sonu;
}

QString MaliyeHataMetni(const QString& musteriNo, const QString& soyadi, const QString& adi, const char* sonu)
{
    return MaliyeHataMetni(musteriNo, soyadi, adi, QString::fromUtf8(sonu));
}

// Accepts text only, in the form yyyy-MM-dd, and writes eight digits without a terminating zero:
// "2004-03-15" gives 20040315. On false, gun has not been touched.
bool MaliyeTarihi(const QVariant& v, char* gun)
{
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString t = v.toString();
    // The length is tested first because the fixed positions below are read without further
    // checks.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return false;
    const QChar* c = t.constData();
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (c[i] < u'0' || c[i] > u'9')
            return false;
    auto sayi = [c](int bas, int boy) {
        int n = 0;
        for (int i = bas; i < bas + boy; ++i)
            n = n * 10 + (c[i].unicode() - u'0');
        return n;
    };
    // Refuses days that do not exist, such as 2003-02-29.
    if (!QDate::isValid(sayi(0, 4), sayi(5, 2), sayi(8, 2)))
        return false;
    // A time of day may follow; nothing else may.
    if (t.size() > 10 && !ui::isoDate(v).isValid())
        return false;
    for (int i = 0, j = 0; i < 10; ++i)
        if (i != 4 && i != 7)
            gun[j++] = char(c[i].unicode());
    return true;
}

// Writes the file from the XML declaration to the end of protokol. The row count and both totals
// stand here, so they must be final before the call. The root element is left open for the records
// that follow.
void MaliyeBaslikYaz(QByteArray& out, const MaliyeBaslikBilgi& b)
{
    const MaliyeFirma& f = b.firma;
    satir(out, u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
    satir(out, u"<!-- Pelgin Bilişim Doruval Takip Programı ile oluşturulmuştur.  -->");
    satir(out, QStringLiteral(" <vimveritransferi xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                              " xsi:noNamespaceSchemaLocation=\"")
                   + b.sema + QStringLiteral("\">"));
    satir(out, u"<protokol>");
    satir(out, u"<genel kuruluskodu=\"11\">");
    satir(out, QStringLiteral("<vkn>") + XmlIcerik(f.vergiKimlikNo) + QStringLiteral("</vkn>"));
    // Trimmed before the cut to 52, so a missing surname does not cost a character. A missing
    // middle part leaves two blanks.
    const QString unvan = bosluksuz(f.soyadi + QLatin1Char(' ') + f.adi + QLatin1Char(' ') + f.babaAdi);
    satir(out, QStringLiteral("<unvan>") + XmlIcerik(unvan, 52) + QStringLiteral("</unvan>"));
    satir(out, u"<adres>");
    // Address, district and postal code are left out when empty; the fields passed with true
    // appear even without content.
    XmlAlanYaz(out, f.adres, "mahcadkapidaire", 50);
    XmlAlanYaz(out, f.ilce, "ilceadi", 15);
    XmlAlanYaz(out, f.postaKod, "pk", 5);
    XmlAlanYaz(out, f.il, "iladi", 15, true);
    XmlAlanYaz(out, f.ilKod.isNull() ? QString() : IkiHane(int16_t(f.ilKod.toInt())), "ilkodu", 2, true);
    XmlAlanYaz(out, u"052", "ulkekodu", 4, true);
    satir(out, u"</adres>");
    satir(out, QStringLiteral("<bilgidonem>") + b.ilkYil + IkiHane(int16_t(b.ilkAy)) + QLatin1Char('-') + b.sonYil
                   + IkiHane(int16_t(b.sonAy)) + QStringLiteral("</bilgidonem>"));
    satir(out, QStringLiteral("<bilgitarih>") + b.bugun.toString(QStringLiteral("yyyyMMdd"))
                   + QStringLiteral("</bilgitarih>"));
    satir(out, QStringLiteral("<gonkayitsayisi>") + QString::number(b.satirSayisi)
                   + QStringLiteral("</gonkayitsayisi>"));
    satir(out, u"</genel>");
    satir(out, u"<ozel>");
    // The text carries the user's decimal sign; XmlAlanYaz knows both tags as amounts and restores
    // the point.
    XmlAlanYaz(out, MaliyeTutarMetni(b.oduncToplam, b.ondalik), "odvertoplamtutar", kMaliyeToplamAzami, true);
    XmlAlanYaz(out, MaliyeTutarMetni(b.tahsilToplam, b.ondalik), "odtahtoplamtutar", kMaliyeToplamAzami, true);
    satir(out, u"</ozel>");
    satir(out, u"</protokol>");
}
