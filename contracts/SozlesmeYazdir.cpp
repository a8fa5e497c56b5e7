#include "contracts/SozlesmeYazdir.h"

#include "core/Genel.h"
#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Format.h"

#include <cmath>

namespace {

constexpr char kFormFeed = 12;
constexpr char kSikistirAc = 15;
constexpr char kSikistirKapa = 18;
constexpr int kTutarGenislik = 18;
constexpr int kEnCokSutun = 15;

// Trim as the layout means it: blanks only, not tabs or line ends.
QString boslukSil(const QString& s)
{
    qsizetype bas = 0, son = s.size();
    while (bas < son && s.at(bas) == u' ')
        ++bas;
    while (son > bas && s.at(son - 1) == u' ')
        --son;
    return s.mid(bas, son - bas);
}

int sayi(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

QString metin(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A text right-aligned in genislik characters; a wider text stands whole.
QString sagaYasla(const QString& s, int genislik)
{
    return s.size() >= genislik ? s : QString(genislik - s.size(), u' ') + s;
}

// A field's value as text without a pattern: numbers in the user's format without grouping,
// dates as dd.MM.yyyy.
QString duzMetin(const QVariant& v) { return ui::formatGeneral(v); }

QByteArray bosluklar(int n) { return QByteArray(std::max(n, 0), ' '); }

// ---- the document block of a "D" item ----

struct Sutun {
    QChar harf;
    int bitis;
};

// "K30,V42,C56": letter and end column of each entry; empty on a list that cannot be printed.
std::vector<Sutun> sutunListesi(const QString& alan)
{
    static const QString harfler = QStringLiteral("KBSHCVDTM");
    std::vector<Sutun> liste;
    const QStringList girdiler = alan.split(u',');
    if (alan.isEmpty() || girdiler.size() > kEnCokSutun)
        return {};
    int onceki = 1;
    for (const QString& g : girdiler) {
        if (g.isEmpty() || !harfler.contains(g.at(0)))
            return {};
        bool ok = false;
        const double d = g.mid(1).trimmed().toDouble(&ok);
        // Rounded as a whole number is, half to even.
        if (!ok || !std::isfinite(d) || d > 32767)
            return {};
        const int bitis = int(std::nearbyint(d));
        if (bitis <= onceki)
            return {};
        liste.push_back({g.at(0), bitis});
        onceki = bitis;
    }
    return liste;
}

QString belgeAlani(const BaskiBelgesi& b, QChar harf)
{
    switch (harf.unicode()) {
    case u'K': return b.Kesideci;
    case u'B': return b.Banka;
    case u'S': return b.Sube;
    case u'H': return b.HesapNo;
    case u'C': return b.CekNo;
    case u'V': return ui::shortDate(ui::isoDate(b.Vadesi));
    case u'D': return b.Doviz;
    case u'T': return b.Tip;
    case u'M': return duzMetin(b.Meblag);
    }
    return QString();
}

void belgeBlogu(prn::Cikti& out, const SozlesmeBaskiVerisi& v, const SozlesmeBaskiAyari& ayar,
                const TanimSatiri& r)
{
    const std::vector<Sutun> sutunlar = sutunListesi(r.ALAN);
    if (sutunlar.empty())
        throw TanimHatasi{r.ID};
    int bos = sayi(r.DECIMAL);
    for (int i = 0; i < sayi(r.BOY); ++i)
        out.satir();
    out.bayt(kSikistirAc).satir();

    bool tutarSutunu = false;
    for (const Sutun& s : sutunlar)
        tutarSutunu = tutarSutunu || s.harf == u'M';
    const int genislik = sutunlar.back().bitis;
    const QByteArray girinti = bosluklar(ayar.DetayBasBosluk);

    double toplam = 0;
    for (const BaskiBelgesi& b : v.belgeler) {
        QString satir;
        int onceki = 1;
        for (const Sutun& s : sutunlar) {
            satir += belgeAlani(b, s.harf).left(s.bitis - onceki);
            satir = SabitUzunluk(satir, int16_t(s.bitis));
            onceki = s.bitis;
        }
        if (!tutarSutunu)
            satir += sagaYasla(BaskiSayisi(b.Meblag, 2), kTutarGenislik);
        out.ham(girinti).ham(YaziciKarakter(satir)).satir();
        toplam += b.Meblag.toDouble();
        --bos;
    }
    out.ham(girinti).bosluk(genislik).ham(QByteArray(kTutarGenislik, char(196))).satir();
    if (ayar.DetayToplamYaz) {
        out.ham(girinti).bosluk(genislik).metin(sagaYasla(BaskiSayisi(toplam, 2), kTutarGenislik)).satir();
        out.ham(girinti).bosluk(genislik).ham(QByteArray(kTutarGenislik, char(205))).satir();
    }
    for (; bos > 0; --bos)
        out.satir();
    out.bayt(kSikistirKapa).satir();
}

QVariant alanDegeri(const SozlesmeBaskiVerisi& v, const TanimSatiri& r)
{
    const int i = v.alanNo(r.ALAN);
    if (i < 0)
        throw TanimHatasi{r.ID};
    return v.satir.value(i);
}

} // namespace

int SozlesmeBaskiVerisi::alanNo(const QString& ad) const
{
    if (!bulundu())
        return -1;
    for (int i = 0; i < alanlar.size(); ++i)
        if (alanlar[i].compare(ad, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SozlesmeBaskiVerisi::alan(const QString& ad) const
{
    const int i = alanNo(ad);
    return i < 0 ? QVariant() : satir.value(i);
}

QString BaskiSayisi(const QVariant& deger, int ondalik)
{
    QString desen = QStringLiteral("###,###,###,###,###");
    if (ondalik > 0)
        desen += u'.' + QString(ondalik, u'0');
    return ui::formatPattern(deger, desen);
}

SozlesmeBaskiVerisi SozlesmeBaskiOku(db::Connection& c, qlonglong sozlesmeID, bool tanimIle)
{
    SozlesmeBaskiVerisi v;
    std::vector<QVariantList> satirlar;
    c.fetch(QStringLiteral("SELECT * FROM SozlesmePrint WHERE SozlesmeID = ?"), {sozlesmeID}, v.alanlar, satirlar);
    if (!satirlar.empty())
        v.satir = std::move(satirlar.front());

    QStringList alanlar;
    satirlar.clear();
    c.fetch(QStringLiteral("SELECT Kesideci, Banka, Sube, HesapNo, CekNo, Vadesi, Doviz, Tip, Meblag"
                           " FROM SozlesmeDetay WHERE SozlesmeID = ? ORDER BY Vadesi, GirisNo"),
            {sozlesmeID}, alanlar, satirlar);
    v.belgeler.reserve(satirlar.size());
    for (const QVariantList& s : satirlar)
        v.belgeler.push_back({metin(s[0]), metin(s[1]), metin(s[2]), metin(s[3]), metin(s[4]), s[5], metin(s[6]),
                              metin(s[7]), s[8]});

    if (tanimIle) {
        satirlar.clear();
        c.fetch(QStringLiteral("SELECT ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT"
                               " FROM SozlesmeTanim ORDER BY SIRA, SUTUN, ID"),
                {}, alanlar, satirlar);
        v.tanim.reserve(satirlar.size());
        for (const QVariantList& s : satirlar)
            v.tanim.push_back({s[0].toLongLong(), sayi(s[1]), sayi(s[2]), metin(s[3]), metin(s[4]), s[5], s[6],
                               metin(s[7])});
    }
    return v;
}

prn::Cikti SozlesmeCiktisi(const SozlesmeBaskiVerisi& v, const SozlesmeBaskiAyari& ayar)
{
    prn::Cikti out;
    if (v.tanim.empty())
        return out;
    QByteArray acik;      // the line being built
    bool basilacak = true;  // "P" and "D" drop it
    int sira = v.tanim.front().SIRA;

    for (const TanimSatiri& r : v.tanim) {
        if (r.SIRA != sira) {
            if (basilacak)
                out.ham(acik).satir();
            sira = r.SIRA;
            acik.clear();
            basilacak = true;
        }
        if (r.TIP.size() != 1)
            continue;
        switch (r.TIP.at(0).unicode()) {
        case u'C': {
            const int kod = sayi(r.BOY);
            if (kod < 0 || kod > 255)
                throw TanimHatasi{r.ID};
            acik.append(char(kod));
            break;
        }
        case u'S':
            if (sayi(r.BOY) < 0)
                throw TanimHatasi{r.ID};
            acik.append(bosluklar(sayi(r.BOY)));
            break;
        case u'A': {
            const int boy = sayi(r.BOY);
            if (boy < 0)
                throw TanimHatasi{r.ID};
            // One byte a character: cutting the bytes cuts the characters.
            if (acik.size() > boy)
                acik.truncate(boy);
            else
                acik.append(bosluklar(boy - int(acik.size())));
            break;
        }
        case u'T':
            acik.append(cp::toWindows1254(boslukSil(r.ALAN)));
            break;
        case u'Y':
            acik = QByteArray(1, kFormFeed);
            out.bekle();
            break;
        case u'N': {
            const QVariant deger = alanDegeri(v, r);
            const int ondalik = sayi(r.DECIMAL);
            if (ondalik < 0)
                throw TanimHatasi{r.ID};
            if (deger.isNull())
                break;   // an empty value prints nothing, not even its padding
            const QString s = BaskiSayisi(deger, ondalik);
            if (r.FORMAT == u"NUMR")
                acik.append(cp::toWindows1254(sagaYasla(s, sayi(r.BOY))));
            else
                acik.append(cp::toWindows1254(s));
            break;
        }
        case u'B': {
            const QString s = boslukSil(duzMetin(alanDegeri(v, r)));
            acik.append(r.FORMAT == u"TURKCE" ? YaziciKarakter(s) : cp::toWindows1254(s));
            break;
        }
        case u'P':
            basilacak = false;
            for (int i = 0; i < sayi(r.BOY); ++i)
                out.satir();
            break;
        case u'D':
            basilacak = false;
            belgeBlogu(out, v, ayar, r);
            break;
        default:
            break;
        }
    }
    if (basilacak)
        out.ham(acik).satir();
    return out;
}

prn::Cikti SozlesmeSabitCiktisi(const SozlesmeBaskiVerisi& v)
{
    prn::Cikti out;
    auto bos = [&](int n) {
        for (int i = 0; i < n; ++i)
            out.satir();
    };
    auto bayt = [&](std::initializer_list<int> baytlar) {
        for (int b : baytlar)
            out.bayt(char(b));
        out.satir();
    };
    auto yazi = [&](const char* alan) { return YaziciKarakter(metin(v.alan(QString::fromLatin1(alan)))); };
    auto tutar = [&](const char* alan) { return cp::toWindows1254(BaskiSayisi(v.alan(QString::fromLatin1(alan)), 2)); };
    auto duz = [&](const char* alan) { return cp::toWindows1254(duzMetin(v.alan(QString::fromLatin1(alan)))); };
    auto satir = [&](int girinti, const QByteArray& b) { out.bosluk(girinti).ham(b).satir(); };
    // Postal code, district and province on one line, each from a fixed column.
    auto adres = [&](int girinti, int ilce, int il) {
        QString s = SabitUzunluk(QString(girinti, u' ') + metin(v.alan(QStringLiteral("PostaKod"))), int16_t(ilce));
        s = SabitUzunluk(s + boslukSil(metin(v.alan(QStringLiteral("Ilce")))), int16_t(il));
        out.ham(YaziciKarakter(s + metin(v.alan(QStringLiteral("Il_Ad"))))).satir();
    };

    // Page 1: the contract.
    bayt({27, 37, 57, 5});
    bos(1);
    bayt({27, 37, 57, 24});
    bayt({kSikistirKapa});
    bos(6);
    satir(12, yazi("AdSoyad"));
    bos(2);
    satir(12, yazi("AdSoyad"));
    bos(8);
    satir(14, yazi("AdSoyad"));
    satir(12, yazi("Adres"));
    adres(12, 22, 40);
    bos(7);
    satir(40, tutar("Tutar"));
    bos(1);
    satir(55, tutar("FaizTutar"));
    satir(55, tutar("BMVergisi"));
    satir(45, "(" + tutar("Odenecek") + ")");
    bayt({kSikistirAc});
    satir(25, yazi("Yaziyla"));
    bayt({kSikistirKapa});
    bos(9);
    satir(23, duz("Gun"));
    bos(3);
    satir(36, duz("FaizOran"));
    bos(1);
    satir(61, duz("GecikmeOran"));
    bos(2);
    satir(39, duz("IskontoOran"));
    bayt({kFormFeed});

    // Page 2: the documents, every one of them.
    bos(13);
    bayt({kSikistirAc});
    double toplam = 0;
    for (const BaskiBelgesi& b : v.belgeler) {
        QString s = SabitUzunluk(b.Kesideci.left(26), 28);
        s = SabitUzunluk(s + b.Banka.left(13), 42);
        s = SabitUzunluk(s + b.Sube.left(15), 56);
        s = SabitUzunluk(s + b.HesapNo.left(15), 75);
        s = SabitUzunluk(s + b.CekNo.left(15), 90);
        s = SabitUzunluk(s + belgeAlani(b, u'V').left(11), 102);
        s += sagaYasla(BaskiSayisi(b.Meblag, 2), kTutarGenislik);
        out.ham(YaziciKarakter(s)).satir();
        toplam += b.Meblag.toDouble();
    }
    satir(102, QByteArray(kTutarGenislik, char(196)));
    satir(102, cp::toWindows1254(sagaYasla(BaskiSayisi(toplam, 2), kTutarGenislik)));
    satir(102, QByteArray(kTutarGenislik, char(205)));
    bayt({kFormFeed});
    out.bekle();

    // Page 3 is only fed through.
    bos(55);
    bayt({kFormFeed});

    // Page 4: the stamp-duty declaration and the address.
    bayt({kSikistirAc});
    bos(33);
    const QString damga =
        ui::formatPattern(v.alan(QStringLiteral("Tutar")).toDouble() * 0.0075, QStringLiteral("###,###,###,###,##0.00"));
    satir(88, YaziciKarakter(QStringLiteral("İşbu Ödünç Sözleşmesi İle İlgili Matraha")));
    satir(88, YaziciKarakter(QStringLiteral("Tekabül Eden \x1b-\x01") + damga + QStringLiteral(" TL\x1b-") + QChar(0)
                             + QStringLiteral(" Damga Vergisi Bedeli")));
    satir(88, YaziciKarakter(QStringLiteral("Vergi Dairesine Tarafımdan Ödenecektir.")));
    satir(88, YaziciKarakter(QStringLiteral("         RANTO DORUVAL - ORVIN RANTO")));
    bos(9);
    satir(40, yazi("AdSoyad"));
    satir(40, yazi("Adres"));
    adres(40, 50, 70);
    bayt({kSikistirKapa});
    bos(14);
    return out;
}
