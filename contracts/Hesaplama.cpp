/*
 * Turns a list of documents into day counts, interest, totals and the texts of the amount boxes.
 * BelgeleriTopla walks the list once, and both contract computations shape its totals into their
 * own results, leaving unset what the window must not touch. GunSayisi holds the day-count rule
 * and GunuIfadesi states it again in SQL, so a change to one needs the same change in the other.
 * No state is kept between calls. A text that is no number leaves the computations as
 * DonusumHatasi, while the box rules catch it.
 */
#include "contracts/Hesaplama.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Database.h"
#include "platform/Format.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

double BasSayi(const QVariant& metin)
{
    if (metin.isNull())
        return 0;
    // Only texts are read by the user's number format; other types convert directly, and a failed
    // or non-finite value counts as 0.
    if (metin.typeId() != QMetaType::QString) {
        bool ok = false;
        const double v = metin.toDouble(&ok);
        return ok && std::isfinite(v) ? v : 0;
    }
    const QString s = metin.toString();
    const QLocale yerel = ui::userLocale();
    const QString ondalik = yerel.decimalPoint();
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    bool eksi = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+' || QString(s.at(i)) == yerel.negativeSign())) {
        eksi = s.at(i) != u'+';
        ++i;
    }
    QString sayi;
    bool noktaVar = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= u'0' && c <= u'9')
            sayi += c;
        else if (!noktaVar && s.mid(i, ondalik.size()) == ondalik) {
            noktaVar = true;
            sayi += u'.';
            // The loop's own ++i passes the last character of the separator. A second separator
            // ends the number, so with a decimal comma "1,2,3" gives 1.2.
            i += ondalik.size() - 1;
        } else
            break;
    }
    bool ok = false;
    const double v = sayi.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return eksi ? -v : v;
}

namespace {
// Rounds to a whole number and holds it within int. The negated comparison also catches NaN, which
// would otherwise reach the cast.
int tamSayi(double v)
{
    const double r = YuvarlaCift(v, 0);
    if (!(r >= std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(r);
}
}

int GunSayisi(const QVariant& gun, const QDate& vadesi, const QDate& tarih, int ilaveGun, bool haftaSonu)
{
    // The count is rounded before it is tested: 0.4 becomes 0 and so the due date decides.
    const int sabit = tamSayi(BasSayi(gun));
    if (sabit != 0)
        return sabit;
    if (!vadesi.isValid())
        return 0;
    // Contract on the 1st, due on Saturday the 30th, ilaveGun 1, haftaSonu on: 29 + 1 + 2 = 32
    // days.
    qint64 d = tarih.daysTo(vadesi) + ilaveGun;
    if (haftaSonu) {
        const int gunu = vadesi.dayOfWeek();
        if (gunu == Qt::Saturday)
            d += 2;
        else if (gunu == Qt::Sunday)
            d += 1;
    }
    return int(d);
}

double BelgeFaizi(double meblag, int gun, double aylikOran)
{
    // 1000 for 30 days at 3 a month: 1000 × 30 × 3 × 12 / 36000 = 30. Starting with meblag keeps
    // the whole product in double, so the day count cannot overflow an int.
    return meblag * gun * aylikOran * 12 / 36000;
}

// The texts of gun and vadesi are put in at several places, so they must be column expressions; a
// "?" there would ask for more bound values than GunuParametreleri supplies. "%w" is left alone by
// arg(), as no digit follows the percent sign; SQLite gives '6' for Saturday and '0' for Sunday.
QString GunuIfadesi(const QString& gun, const QString& vadesi, const QString& tarih, const QString& ilaveGun,
                    const QString& haftaSonu)
{
    // Each argument appears once, so that the parameters keep their order.
    return QStringLiteral("(CASE WHEN ifnull(%1, 0) <> 0 THEN %1"
                          " WHEN %2 IS NULL THEN 0"
                          " ELSE CAST(round(julianday(%2) - julianday(%3)) AS INTEGER) + ifnull(%4, 0)"
                          " + CASE WHEN ifnull(%5, 0) <> 0"
                          " THEN CASE strftime('%w', %2) WHEN '6' THEN 2 WHEN '0' THEN 1 ELSE 0 END"
                          " ELSE 0 END END)")
        .arg(gun, vadesi, tarih, ilaveGun, haftaSonu);
}

QVariantList GunuParametreleri(const QDate& tarih, int ilaveGun, bool haftaSonu)
{
    return {tarih, ilaveGun, haftaSonu ? 1 : 0};
}

QString HesapTutari(double v) { return SayiBicim(v, 2); }

namespace {
// What both computations set alike, for an empty list and from the loop.
template <class Sonuc>
void bosListe(Sonuc& s)
{
    s.txtFaizTutar = s.txtTutar = s.txtOdenecek = QStringLiteral("0");
}
template <class Sonuc>
void toplamlar(Sonuc& s, const BelgeToplami& t)
{
    s.GunYazisi = t.gunYazisi;
    s.BelgeSayisi = t.belgeSayisi;
    s.SonOrtalamaGun = t.sonOrtalamaGun;
}
QString faizKutusu(double faiz) { return faiz == 0 ? QStringLiteral("0") : HesapTutari(faiz); }
}

BelgeToplami BelgeleriTopla(const TutarHesapGirdisi& g)
{
    BelgeToplami t;
    if (g.belgeler.empty())
        return t;
    const HesapBelgesi& ilk = g.belgeler.front();
    auto x = [](const QVariant& v) { return !v.isNull() && v.toString() == u"X"; };
    t.kutulariKoru = x(ilk.CekNo) && x(ilk.Kesideci);
    // The first document's count is the yardstick: one other count among the dated documents makes
    // the day text "Muhtelif".
    const int ilkGun = GunSayisi(ilk.Gun, ilk.Vadesi, g.tarih, g.ilaveGun, g.haftaSonu);
    t.gunYazisi = QString::number(ilkGun);
    bool muhtelif = false;
    std::optional<double> oran;   // read when a document first needs it
    for (const HesapBelgesi& b : g.belgeler) {
        t.toplam += b.Meblag;
        ++t.belgeSayisi;
        // A document without a due date adds to the total and the count but bears no interest and
        // no day weight, even with a fixed count in Gun. Its amount is still part of the divisor
        // of the average.
        if (!b.Vadesi.isValid())
            continue;
        const int d = GunSayisi(b.Gun, b.Vadesi, g.tarih, g.ilaveGun, g.haftaSonu);
        // Converted once, and only for a document with a due date, so a list without such dates
        // never fails on the rate text.
        if (!oran)
            oran = SayiCevir(OranMetni(g.faizOran));
        t.faiz += BelgeFaizi(b.Meblag, d, *oran);
        t.agirlikliGun += b.Meblag * d;
        if (d != ilkGun)
            muhtelif = true;
    }
    if (muhtelif)
        t.gunYazisi = QStringLiteral("Muhtelif");
    // A total of 0 leaves the average empty, which avoids the division. Otherwise 100 for 10 days
    // and 300 for 30 days give (1000 + 9000) / 400 = 25.
    if (t.toplam != 0) {
        t.sonOrtalamaGun = t.agirlikliGun / t.toplam;
        if (muhtelif && g.ortalamaGun)
            t.gunYazisi = HesapTutari(*t.sonOrtalamaGun);
    }
    return t;
}

TutarHesapSonucu TutarHesapla(const TutarHesapGirdisi& g)
{
    TutarHesapSonucu s;
    if (g.belgeler.empty()) {
        bosListe(s);
        // No other contract's day text and words may be stored with this one.
        s.lblFaizGun = QString();
        if (g.hesapla)
            s.OdenecekTutar = 0;
        return s;
    }
    const BelgeToplami t = BelgeleriTopla(g);
    toplamlar(s, t);
    // The day text, count and average are already set; the boxes and OdenecekTutar stay empty
    // optionals, so the window keeps what it shows.
    if (t.kutulariKoru)
        return s;
    s.txtTutar = HesapTutari(t.toplam);
    if (g.hesapla) {
        s.txtFaizTutar = faizKutusu(t.faiz);
        // Rounded before it is formatted, so the box and the stored payout are the same amount.
        s.OdenecekTutar = YuvarlaCift(t.toplam - t.faiz, g.ytlModu ? 2 : 0);
        s.txtOdenecek = HesapTutari(*s.OdenecekTutar);
    }
    s.lblFaizGun = s.GunYazisi + QStringLiteral(" Gün");
    return s;
}

HesapTutarSonucu HesapTutarHesapla(const TutarHesapGirdisi& g, const QString& provizyon)
{
    HesapTutarSonucu s;
    if (g.belgeler.empty()) {
        bosListe(s);
        return s;
    }
    const BelgeToplami t = BelgeleriTopla(g);
    toplamlar(s, t);
    s.txtTutar = HesapTutari(t.toplam);
    if (g.hesapla) {
        s.txtFaizTutar = faizKutusu(t.faiz);
        s.MasrafToplami = SayiCevir(provizyon) * t.belgeSayisi;
        s.VergiTutari = t.faiz * 0.05;
        const double vergiProv = *s.VergiTutari + *s.MasrafToplami;
        s.txtVergiProv = HesapTutari(vergiProv);
        // With a total of 1000, interest 30, provizyon 2 and three documents: tax 1.5, expense 6,
        // payout 1000 - 30 - 7.5 = 962.5.
        s.OdenecekTutar = YuvarlaCift(t.toplam - t.faiz - vergiProv, g.ytlModu ? 2 : 0);
        s.txtOdenecek = HesapTutari(*s.OdenecekTutar);
    }
    s.lblFaizGun = t.gunYazisi + QStringLiteral(" Gün");
    return s;
}

QString OdenecekYaziyla(double odenecek)
{
    return odenecek > 0 ? YaziylaTutar(odenecek) : QStringLiteral("Sıfır");
}

std::optional<QString> TutarKurali(const QString& metin, bool yazildi)
{
    if (metin.trimmed().isEmpty())
        return std::nullopt;
    double v = 0;
    try {
        v = SayiCevir(metin.trimmed());
    } catch (const DonusumHatasi&) {
        return std::nullopt;
    }
    // 1500000 typed becomes 1.5, while 250000 itself stays. The yazildi test keeps a second pass
    // from dividing again: 300000000000 becomes 300000, which is still above the limit.
    if (yazildi && v > 250000)
        v = YuvarlaCift(v / 1000000, 2);
    // Every amount column and printout holds 15 digits; a larger amount would be cut.
    if (!std::isfinite(v) || std::fabs(YuvarlaCift(v, 2)) > kEnBuyukTutar)
        return std::nullopt;
    return HesapTutari(v);
}

QString FaizOranKurali(const QString& metin)
{
    const QString oran = OranMetni(metin);
    // BasSayi is satisfied with a leading number, SayiCevir needs the whole text; "5a" passes this
    // test and ends in the catch below.
    if (!(BasSayi(oran) > 0))
        return QStringLiteral("0");
    try {
        return ui::formatGeneral(SayiCevir(oran.trimmed()));
    } catch (const DonusumHatasi&) {
        return metin;
    }
}

// With a decimal comma "2,5" rounds to 2 and gives 3, while "3,5" rounds to 4 and gives 5. A text
// without a leading number counts as 0 and gives 1.
std::optional<int> ValorIlaveGun(const QString& metin)
{
    if (metin.isEmpty())
        return std::nullopt;
    // The extra days are a 16-bit column; the sum is taken before the cut, so nothing overflows.
    const double gun = YuvarlaCift(BasSayi(metin), 0) + 1;
    return int(std::clamp(gun, double(std::numeric_limits<int16_t>::min()),
                          double(std::numeric_limits<int16_t>::max())));
}

std::optional<int> SozNoBulSorgu(db::Connection& c, const QString& seri)
{
    // The latest date comes from the date index, and only its few contracts are looked at;
    // "+" keeps the planner from walking the number index backwards for the maximum instead.
    auto rs = c.query(QStringLiteral("SELECT MAX(+SozlesmeNo) FROM Sozlesme"
                                     " WHERE Tarih >= coalesce((SELECT MAX(Tarih) FROM Sozlesme), ?)"
                                     " AND rtrim(SozlesmeSeri) = rtrim(?) COLLATE TR_NOCASE"),
                      {Bugun(), seri});
    // MAX over no rows still returns one row holding NULL, so it is the null test that finds a
    // series without contracts.
    if (rs->eof() || rs->value(0).isNull())
        return std::nullopt;
    return int(rs->value(0).toLongLong());
}

// The key is computed, not reserved: a second call before the insert returns the same number.
int YeniSozlesmeID(db::Connection& c)
{
    auto rs = c.query(QStringLiteral("SELECT MAX(SozlesmeID) FROM Sozlesme"));
    if (rs->eof() || rs->value(0).isNull())
        return 1;
    return int(rs->value(0).toLongLong() + 1);
}
