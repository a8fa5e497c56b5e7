#include "reports/MaliyeKurallari.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Locale.h"

#include <QStringList>
#include <algorithm>

const QStringList& MaliyeAylari()
{
    static const QStringList aylar = {
        QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"), QStringLiteral("Nisan"),
        QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
        QStringLiteral("Eylül"), QStringLiteral("Ekim"), QStringLiteral("Kasım"), QStringLiteral("Aralık"),
    };
    return aylar;
}

QDate MaliyeDonemSonu(int yil, int ay)
{
    return QDate(yil, ay, QDate(yil, ay, 1).daysInMonth());
}

MaliyeBirim MaliyeBirimi(int sonYil)
{
    if (sonYil >= 2005)
        return {1, 2, QStringLiteral("doruvalciytl.xsd")};
    return {1000000, 0, QStringLiteral("doruvalci.xsd")};
}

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
    double r = YuvarlaYukari(x, ondalik);
    if (r == 0)
        r = 0;   // no "-0"
    QString s = QString::number(r, 'f', ondalik);
    if (ayirac != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), ayirac);
    return s;
}

bool tutarEtiketi(QStringView etiket)
{
    static const char16_t* const etiketler[] = {u"odvertoplamtutar", u"odtahtoplamtutar", u"otutartl", u"otutarabd",
                                                u"ftutartl", u"ftutarabd", u"tahtutartl", u"tahtutarabd"};
    for (const char16_t* e : etiketler)
        if (etiket == QStringView(e))
            return true;
    return false;
}

// The content cleaned, cut and escaped onto out; the characters kept are returned.
int icerikEkle(QString& out, QStringView v, int azami, bool tutar)
{
    int n = 0;
    const qsizetype boy = v.size();
    for (qsizetype i = 0; i < boy; ++i) {
        char16_t c = v[i].unicode();
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
        } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            continue;
        } else if (QChar::isSurrogate(c)) {
            // A pair is one character; a lone half is no character at all.
            if (QChar::isHighSurrogate(c) && i + 1 < boy && QChar::isLowSurrogate(v[i + 1].unicode())) {
                if (azami >= 0 && n >= azami)
                    break;
                out.append(v[i]);
                out.append(v[i + 1]);
                ++i;
                ++n;
            }
            continue;
        }
        if (azami >= 0 && n >= azami)
            break;
        ++n;
        switch (c) {
        case u'&': out.append(u"&amp;"); break;
        case u'<': out.append(u"&lt;"); break;
        case u'>': out.append(u"&gt;"); break;
        case u',': out.append(tutar ? QChar(u'.') : QChar(u',')); break;
        default: out.append(QChar(c)); break;
        }
    }
    return n;
}

QString bosluksuz(const QString& s)
{
    qsizetype bas = 0, son = s.size();
    while (bas < son && s[bas] == QLatin1Char(' '))
        ++bas;
    while (son > bas && s[son - 1] == QLatin1Char(' '))
        --son;
    return s.mid(bas, son - bas);
}

void satir(QString& out, QStringView s)
{
    out.append(s);
    out.append(u"\r\n");
}

} // namespace

QString MaliyeTutarMetni(double x, int ondalik)
{
    return tutarMetni(x, ondalik, ui::userLocale().decimalPoint().at(0));
}

void XmlAlanYaz(QString& out, QStringView deger, QStringView etiket, int azami, bool zorla)
{
    const qsizetype bas = out.size();
    out.append(u'<');
    out.append(etiket);
    out.append(u'>');
    if (icerikEkle(out, deger, azami, tutarEtiketi(etiket)) == 0 && !zorla) {
        out.truncate(bas);
        return;
    }
    out.append(u"</");
    out.append(etiket);
    out.append(u">\r\n");
}

QString XmlIcerik(QStringView deger, int azami)
{
    QString s;
    icerikEkle(s, deger, azami, false);
    return s;
}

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
        t = QString(boy - t.size(), QLatin1Char(' ')) + t;
        t.replace(QLatin1Char(' '), QLatin1Char('0'));
        if (uzunlukHatali)
            *uzunlukHatali = true;
    }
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
    if (uzunlukHatali)
        *uzunlukHatali = false;
    if (degerHatali)
        *degerHatali = false;
    return numaraDuzelt(no, 10, uzunlukHatali, degerHatali);
}

QString TCKimlikDuzelt(const QString& no) { return numaraDuzelt(no, 11, nullptr, nullptr); }

QString MaliyeSozNo(const QString& seri, const QString& no, bool* uzun)
{
    QString numara = no;
    numara.replace(QLatin1Char(' '), QLatin1Char('0'));
    const qsizetype eksik = 10 - seri.size() - numara.size();
    QString t = seri + QString(std::max<qsizetype>(eksik, 0), QLatin1Char('0')) + numara;
    const bool fazla = t.size() > 10;
    if (fazla)
        t.truncate(10);
    if (uzun)
        *uzun = fazla;
    return t;
}

QString KisiSatiri(const QVariant& uyruk, const QVariant& hukukiDurum)
{
    const bool yabanci = !uyruk.isNull() && uyruk.toLongLong() == 2;
    const QString hukuki = hukukiDurum.isNull() ? QStringLiteral("00") : IkiHane(int16_t(hukukiDurum.toInt()));
    return QStringLiteral("<kisi uyruk=\"") + (yabanci ? u'2' : u'1') + QStringLiteral("\" hukukiyapi=\"") + hukuki
           + (yabanci ? QStringLiteral("\" >") : QStringLiteral("\" > "));
}

QString VelivasiSatiri(qlonglong vekilDurum)
{
    return QStringLiteral("<velivasi hukukidurum=\"") + QString::number(vekilDurum) + QStringLiteral("\">");
}

QString MaliyeHataMetni(const QString& musteriNo, const QString& soyadi, const QString& adi, const char* sonu)
{
    return musteriNo + QStringLiteral(" Numaralı ") + soyadi + QLatin1Char(' ') + adi + QString::fromUtf8(sonu);
}

void MaliyeBaslikYaz(QString& out, const MaliyeBaslikBilgi& b)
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
    const QString unvan = bosluksuz(f.soyadi + QLatin1Char(' ') + f.adi + QLatin1Char(' ') + f.babaAdi);
    satir(out, QStringLiteral("<unvan>") + XmlIcerik(unvan, 52) + QStringLiteral("</unvan>"));
    satir(out, u"<adres>");
    XmlAlanYaz(out, f.adres, u"mahcadkapidaire", 50);
    XmlAlanYaz(out, f.ilce, u"ilceadi", 15);
    XmlAlanYaz(out, f.postaKod, u"pk", 5);
    XmlAlanYaz(out, f.il, u"iladi", 15, true);
    XmlAlanYaz(out, f.ilKod.isNull() ? QString() : IkiHane(int16_t(f.ilKod.toInt())), u"ilkodu", 2, true);
    XmlAlanYaz(out, u"052", u"ulkekodu", 4, true);
    satir(out, u"</adres>");
    satir(out, QStringLiteral("<bilgidonem>") + b.ilkYil + IkiHane(int16_t(b.ilkAy)) + QLatin1Char('-') + b.sonYil
                   + IkiHane(int16_t(b.sonAy)) + QStringLiteral("</bilgidonem>"));
    satir(out, QStringLiteral("<bilgitarih>") + b.bugun.toString(QStringLiteral("yyyyMMdd"))
                   + QStringLiteral("</bilgitarih>"));
    satir(out, QStringLiteral("<gonkayitsayisi>") + QString::number(b.satirSayisi)
                   + QStringLiteral("</gonkayitsayisi>"));
    satir(out, u"</genel>");
    satir(out, u"<ozel>");
    XmlAlanYaz(out, MaliyeTutarMetni(b.oduncToplam, b.ondalik), u"odvertoplamtutar", 18, true);
    XmlAlanYaz(out, MaliyeTutarMetni(b.tahsilToplam, b.ondalik), u"odtahtoplamtutar", 18, true);
    satir(out, u"</ozel>");
    satir(out, u"</protokol>");
}
