/*
 * Turns typed invoice text into checked amounts, computes the charges, finds the highest used
 * number, stores invoices in the Fatura table and lays a stored one out as printer bytes. Both
 * saves delete the invoice being replaced, check the referenced row and the number, then insert,
 * in one transaction committed only after the insert. Printing runs the save, reads the row back
 * joined with its customer, and builds the whole output from that row and a FaturaDuzeni. The rate
 * check on entry and the printout share OranBaski, so both measure the same text.
 */
#include "invoices/FaturaKural.h"

#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Locale.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

// ---- typed values ----

namespace {
// The rate's room on the BSMV line at the form's positions: 43 - 21 - 15.
constexpr int kOranYeri = 7;
constexpr double kEnBuyukTutar = 999999999999.99;
}

std::optional<double> FaturaOrani(const QString& metin)
{
    double oran = 0;
    try {
        oran = SayiCevir(OranMetni(metin));
    } catch (const DonusumHatasi&) {
        return std::nullopt;
    }
    // The negated range refuses NaN too, and it is tested first, so only values from 0 to 100 are
    // formatted. 33.3333 takes 7 characters and passes; 33.33333 takes 8 and is refused, although
    // it is a valid percentage.
    if (!(oran >= 0 && oran <= 100) || OranBaski(oran).size() > kOranYeri)
        return std::nullopt;
    return oran;
}

bool TutarSinirda(double tutar) { return std::isfinite(tutar) && std::fabs(tutar) <= kEnBuyukTutar; }

std::optional<double> FaturaTutari(const QString& metin)
{
    try {
        const double v = SayiCevir(metin);
        if (TutarSinirda(v))
            return v;
    } catch (const DonusumHatasi&) {
    }
    return std::nullopt;
}

// ---- charges ----

FaturaHesabi FaturaHesapla(const QString& tutarMetni, const QString& oranMetni, const QString& masrafMetni,
                           const QString& pulMetni, int hane)
{
    auto tutarOku = [](const QString& m) {
        const std::optional<double> v = FaturaTutari(m);
        if (!v)
            throw DonusumHatasi{m};
        return *v;
    };
    const double tutar = tutarOku(tutarMetni);
    const std::optional<double> oran = FaturaOrani(oranMetni);
    if (!oran)
        throw DonusumHatasi{oranMetni};
    // With amount 1000, rate 5, expense 10 and stamp 2, the tax is 50, the charges 62 and the
    // total 1062. The sums use the unrounded tax, so the two-decimal texts can differ by a cent
    // from their own sum.
    const double vergi = *oran * tutar / 100;
    const double masraflar = vergi + tutarOku(masrafMetni) + tutarOku(pulMetni);
    const double genel = YuvarlaCift(masraflar + tutar, hane);
    // The words come from the rounded total that the total box shows, so the two agree. With hane
    // 0, 1062.5 becomes 1062 in both.
    return {SayiBicim(vergi, 2), SayiBicim(masraflar, 2), SayiBicim(genel, 2), YaziylaTutar(genel)};
}

// ---- next number ----

namespace {
// An aggregate MAX yields one row even when nothing matches, so the Null test is what catches an
// unused series.
std::optional<qint64> enBuyuk(const db::RecordsetPtr& rs)
{
    if (rs->eof() || rs->value(0).isNull())
        return std::nullopt;
    return rs->value(0).toLongLong();
}

// The stored series that equal the parameter without regard to Turkish letter case, as the
// table `ayni`. The key's index gives the distinct series one seek each, so that no statement
// has to read every invoice to compare their series.
const QString kAyniSeri = QStringLiteral(
    "WITH RECURSIVE seri(x) AS (SELECT MIN(FaturaSeri) FROM Fatura UNION ALL SELECT (SELECT MIN(FaturaSeri) "
    "FROM Fatura WHERE FaturaSeri > seri.x) FROM seri WHERE seri.x IS NOT NULL), "
    "ayni(x) AS (SELECT x FROM seri WHERE x = ? COLLATE TR_NOCASE) ");
}

// The date limit spans all series: if A ends at 120 on 1 March and B has 7 on 2 March, asking for
// A gives nullopt. ISO date text sorts like the dates, so the SQL comparison is chronological. The
// stored maximum is returned as it is, with nothing added.
std::optional<qint64> SozlesmeFaturaNoBul(db::Connection& c, const QString& seri, const QDate& bugun)
{
    // Only the invoices of the latest date count; the index on Tarih finds them.
    return enBuyuk(c.query(QStringLiteral("SELECT MAX(FaturaNo) FROM Fatura WHERE FaturaSeri = ? COLLATE TR_NOCASE "
                                          "AND Tarih >= COALESCE((SELECT MAX(Tarih) FROM Fatura), ?)"),
                           {seri, bugun.toString(Qt::ISODate)}));
}

// The recursion in kAyniSeri starts at the smallest series and steps to the next larger one until
// it gets Null. Its placeholder comes first in the statement, so the series must lead the
// parameter list of each query built on it.
std::optional<qint64> SerbestFaturaNoBul(db::Connection& c, const QString& seri)
{
    // Each series' highest number comes from the key's index.
    return enBuyuk(c.query(kAyniSeri + QStringLiteral("SELECT MAX((SELECT MAX(FaturaNo) FROM Fatura WHERE "
                                                      "FaturaSeri = ayni.x)) FROM ayni"),
                           {seri}));
}

// ---- saves ----

std::optional<qint64> TamSayi(const QString& metin)
{
    bool ok = false;
    const qint64 n = metin.trimmed().toLongLong(&ok);
    if (!ok || n < INT32_MIN || n > INT32_MAX)
        return std::nullopt;
    return n;
}

QString YaziylaMetni(const QString& yazi) { return QStringLiteral("Yalnız ") + yazi + QStringLiteral(" "); }

namespace {
QVariant tarihDegeri(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

void tarihGerekli(const FaturaKaydi& k)
{
    // The column lets Null through; an invoice without a date could never be printed right.
    if (!k.Tarih.isValid())
        throw db::Error(QStringLiteral("Fatura tarihi geçerli bir tarih değil"));
}
}

namespace {
// Who else holds the series and number, compared as the key should compare them: the
// stored key tells letter case apart, so a statement must not.
std::optional<QVariant> numaraSahibi(db::Connection& c, const FaturaKaydi& k)
{
    // The answer has two levels: nullopt means the number is free, a Null value means an invoice
    // without a contract holds it, and another value is the SozlesmeID of the contract that does.
    // The saves delete their own old row first; otherwise this would find it and refuse.
    auto rs = c.query(kAyniSeri + QStringLiteral("SELECT f.SozlesmeID FROM ayni JOIN Fatura f ON "
                                                 "f.FaturaSeri = ayni.x AND f.FaturaNo = ? LIMIT 1"),
                      {k.FaturaSeri, k.FaturaNo});
    if (rs->eof())
        return std::nullopt;
    return rs->value(0);
}

// The save's insert and commit; a key that another row holds after all is the duplicate number.
FaturaKayitSonucu ekle(db::Connection& c, db::Transaction& t, const QString& sql, const QVariantList& p)
{
    // The two constraint codes become an outcome, and returning there skips the commit, so the
    // caller's earlier delete is not kept. Other errors go on to the caller.
    try {
        c.exec(sql, p);
    } catch (const db::Error& e) {
        if (e.code() == SQLITE_CONSTRAINT_PRIMARYKEY || e.code() == SQLITE_CONSTRAINT_UNIQUE)
            return FaturaKayitSonucu::CiftNumara;
        throw;
    }
    t.commit();
    return FaturaKayitSonucu::Kaydedildi;
}
}

QString KayitNedeni(FaturaKayitSonucu s)
{
    // A new outcome needs its own case; without one it would reach the empty text at the end,
    // which otherwise stands for Kaydedildi.
    switch (s) {
    case FaturaKayitSonucu::Kaydedildi:
        return QString();
    case FaturaKayitSonucu::CiftNumara:
        return QStringLiteral("Bu seri ve numarada başka bir fatura var.");
    case FaturaKayitSonucu::SozlesmeFaturasi:
        return QStringLiteral("Bu seri ve numarada bir sözleşmenin faturası var.");
    case FaturaKayitSonucu::BaskaMusteri:
        return QStringLiteral("Bu seri ve numarada başka bir müşterinin faturası var.");
    case FaturaKayitSonucu::SozlesmeYok:
        return QStringLiteral("Sözleşme bulunamadı");
    case FaturaKayitSonucu::MusteriYok:
        return QStringLiteral("Müşteri bulunamadı");
    }
    return QString();
}

bool NumaraNedeni(FaturaKayitSonucu s)
{
    using S = FaturaKayitSonucu;
    return s == S::CiftNumara || s == S::SozlesmeFaturasi || s == S::BaskaMusteri;
}

FaturaKayitSonucu SozlesmeFaturasiKaydet(db::Connection& c, const FaturaKaydi& k)
{
    tarihGerekli(k);
    // The delete comes first so that the transaction writes from the start: another program
    // cannot remove the contract or take the number between the checks and the insert.
    db::Transaction t(c);
    // Removing the contract's own rows also frees their number, so saving the same invoice again
    // is not reported as CiftNumara. The early returns below leave without a commit, so this
    // delete is not kept either.
    c.exec(QStringLiteral("DELETE FROM Fatura WHERE SozlesmeID = ?"), {k.SozlesmeID});
    if (c.query(QStringLiteral("SELECT 1 FROM Sozlesme WHERE SozlesmeID = ?"), {k.SozlesmeID})->eof())
        return FaturaKayitSonucu::SozlesmeYok;
    if (numaraSahibi(c, k))
        return FaturaKayitSonucu::CiftNumara;
    // Values bind by position: a new column needs its name, its question mark and its value at the
    // same place in all three lists.
    return ekle(c, t,
                QStringLiteral("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, SozlesmeNo, "
                               "Tutar, BMVergisiYuzde, BMVergisi, TahsilMasrafi, ToplamMasraf, PulBedeli, SozlesmeID, "
                               "ToplamTutar, Yaziyla) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {k.FaturaSeri, k.FaturaNo, tarihDegeri(k.Tarih), k.MusteriNo, k.SozlesmeSeri, k.SozlesmeNo, k.Tutar,
                 k.BMVergisiYuzde, k.BMVergisi, k.TahsilMasrafi, k.ToplamMasraf, k.PulBedeli, k.SozlesmeID,
                 k.ToplamTutar, k.Yaziyla});
}

void SozlesmeFaturasiSil(db::Connection& c, qint64 sozlesmeID)
{
    c.exec(QStringLiteral("DELETE FROM Fatura WHERE SozlesmeID = ?"), {sozlesmeID});
}

FaturaKayitSonucu SerbestFaturaKaydet(db::Connection& c, const FaturaKaydi& k)
{
    tarihGerekli(k);
    // Written from the start, as the contract invoice's save.
    db::Transaction t(c);
    // Of the rows under this number, only the same customer's free invoice goes. If the series is
    // stored as ab and saved as AB, the old row is replaced and the new spelling stored.
    c.exec(kAyniSeri + QStringLiteral("DELETE FROM Fatura WHERE FaturaSeri IN (SELECT x FROM ayni) AND "
                                      "FaturaNo = ? AND SozlesmeID IS NULL AND MusteriNo = ?"),
           {k.FaturaSeri, k.FaturaNo, k.MusteriNo});
    if (c.query(QStringLiteral("SELECT 1 FROM Musteri WHERE MusteriNo = ?"), {k.MusteriNo})->eof())
        return FaturaKayitSonucu::MusteriYok;
    if (const std::optional<QVariant> sahip = numaraSahibi(c, k))
        return sahip->isNull() ? FaturaKayitSonucu::BaskaMusteri : FaturaKayitSonucu::SozlesmeFaturasi;
    return ekle(c, t,
                QStringLiteral("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, Aciklama, Tutar, "
                               "BMVergisiYuzde, BMVergisi, TahsilMasrafi, ToplamMasraf, PulBedeli, ToplamTutar, "
                               "Yaziyla) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {k.FaturaSeri, k.FaturaNo, tarihDegeri(k.Tarih), k.MusteriNo, k.Aciklama, k.Tutar, k.BMVergisiYuzde,
                 k.BMVergisi, k.TahsilMasrafi, k.ToplamMasraf, k.PulBedeli, k.ToplamTutar, k.Yaziyla});
}

// ---- printout ----

namespace {

// baskiOku copies the values by position into its alanlar pointers, so a column added or moved
// here must be added or moved there too.
const QString kBaskiSecimi = QStringLiteral(
    "SELECT m.Soyadi, m.Adi, m.HukukiDurum, m.Adres, m.Ilce, m.Il_Ad, m.VergiDairesi, m.VergiKimlikNo, F.Tarih, "
    "F.SozlesmeNo, F.Aciklama, F.Tutar, F.BMVergisiYuzde, F.BMVergisi, F.TahsilMasrafi, F.PulBedeli, "
    "F.ToplamMasraf, F.ToplamTutar, F.Yaziyla FROM Fatura F INNER JOIN Musteri m ON F.MusteriNo = m.MusteriNo ");

std::optional<FaturaBaskisi> baskiOku(db::Connection& c, const QString& kosul, const QVariantList& p)
{
    auto rs = c.query(kBaskiSecimi + kosul + QStringLiteral(" LIMIT 1"), p);
    if (rs->eof())
        return std::nullopt;
    FaturaBaskisi f;
    QVariant* alanlar[] = {&f.Soyadi, &f.Adi, &f.HukukiDurum, &f.Adres, &f.Ilce, &f.Il_Ad, &f.VergiDairesi,
                           &f.VergiKimlikNo, &f.Tarih, &f.SozlesmeNo, &f.Aciklama, &f.Tutar, &f.BMVergisiYuzde,
                           &f.BMVergisi, &f.TahsilMasrafi, &f.PulBedeli, &f.ToplamMasraf, &f.ToplamTutar,
                           &f.Yaziyla};
    for (int i = 0; i < int(std::size(alanlar)); ++i)
        *alanlar[i] = rs->value(i);
    return f;
}

} // namespace

std::optional<FaturaBaskisi> SozlesmeFaturasiOku(db::Connection& c, qint64 sozlesmeID)
{
    return baskiOku(c, QStringLiteral("WHERE F.SozlesmeID = ?"), {sozlesmeID});
}

std::optional<FaturaBaskisi> SerbestFaturaOku(db::Connection& c, const QString& seri, qint64 no)
{
    // The series is compared without TR_NOCASE here, unlike in the saves, so it must be passed in
    // the spelling that was stored.
    return baskiOku(c, QStringLiteral("WHERE F.SozlesmeID IS NULL AND F.FaturaSeri = ? AND F.FaturaNo = ?"),
                    {seri, no});
}

FaturaDuzeni GenelFaturaDuzeni(const ProgramAyarlariT& a, bool serbest, bool ytlModu)
{
    FaturaDuzeni d;
    d.serbest = serbest;
    d.BasBosluk = a.BasBosluk;
    d.IsimBas = a.IsimBas;
    d.TarihAtla = a.TarihAtla;
    d.VergiAtla = a.VergiAtla;
    d.TarihBas = a.TarihBas;
    d.VergiBas = a.VergiBas;
    d.TutarSatirAtla = a.TutarSatirAtla;
    d.TutarBas = a.TutarBas;
    d.DetaySatirAtla = a.DetaySatirAtla;
    d.SonBosluk = a.SonBosluk;
    d.YeniSayfaAtla = a.YeniSayfaAtla;
    d.Sayfabasi = a.Sayfabasi;
    d.PulBedeli = a.PulBedeli;
    // A free invoice prints two decimals in either mode; a contract invoice does so only with
    // ytlModu and otherwise prints whole lira. The stored amounts are not affected.
    d.hane = serbest || ytlModu ? 2 : 0;
    d.tutarSifirsiz = true;
    d.serbestGelirBosluk = 31;
    d.vergiNoKontrol = !serbest;
    d.uyariSimgeli = true;
    return d;
}

FaturaDuzeni SabitFaturaDuzeni(const ProgramAyarlariT& a, bool serbest)
{
    // The positions of the one pre-printed form; only the top, bottom and stamp settings count.
    FaturaDuzeni d;
    // Fields not assigned here, such as IsimBas, TarihBas and TutarBas, keep FaturaDuzeni's
    // defaults (24, 59 and 58), whatever the settings hold.
    d.serbest = serbest;
    d.BasBosluk = a.BasBosluk;
    d.SonBosluk = a.SonBosluk;
    d.YeniSayfaAtla = serbest ? 7 : a.YeniSayfaAtla;
    d.PulBedeli = a.PulBedeli;
    d.Sayfabasi = false;
    d.hane = 2;
    d.tutarSifirsiz = false;
    d.serbestGelirBosluk = 30;
    d.vergiNoKontrol = false;
    d.uyariSimgeli = false;
    return d;
}

QString OranBaski(double oran)
{
    if (!std::isfinite(oran))
        return QString();
    // This also catches negative zero, which would otherwise come out as -0.
    if (oran == 0)
        return QStringLiteral("0");
    // 15 significant digits as d.dddddddddddddde±x, which always fits; the point is then
    // moved by hand, so that no size of the exponent reaches a buffer.
    char buf[32];
    // Precision 14 gives one digit before the point and 14 after it: 2.5 arrives as
    // 2.50000000000000e+00.
    const auto r = std::to_chars(buf, buf + sizeof buf, oran, std::chars_format::scientific, 14);
    const std::string_view t(buf, size_t(r.ptr - buf));
    const size_t e = t.find('e');
    const bool eksi = t.front() == '-';
    std::string rakam;
    for (char ch : t.substr(0, e))
        if (ch >= '0' && ch <= '9')
            rakam += ch;
    while (rakam.size() > 1 && rakam.back() == '0')
        rakam.pop_back();
    int us = 0;
    // from_chars accepts a minus but no leading plus, so a plus is skipped before the exponent is
    // read.
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+'), t.data() + t.size(), us);
    std::string s;
    // The exponent decides where the point goes. 0.05 has rakam 5 and us -2, so one zero follows
    // the point: .05. 100 has rakam 1 and us 2, so two zeros are appended. 12.5 has rakam 125 and
    // us 1, so the point goes after the second digit.
    if (us < 0) {
        s = '.' + std::string(size_t(-us - 1), '0') + rakam;   // no zero before the point
    } else if (size_t(us) + 1 >= rakam.size()) {
        s = rakam + std::string(size_t(us) + 1 - rakam.size(), '0');
    } else {
        s = rakam.substr(0, size_t(us) + 1) + '.' + rakam.substr(size_t(us) + 1);
    }
    return QString::fromStdString(eksi ? '-' + s : s);
}

namespace {

// Collects the printout in c and holds the layout only by reference, so the FaturaDuzeni must
// outlive it. For a Null value gerekli stops the printout, while para leaves the amount blank.
class Yazici {
public:
    explicit Yazici(const FaturaDuzeni& d) : d_(d) {}
    prn::Cikti c;

    void bos(int n)
    {
        for (int i = 0; i < n; ++i)
            c.satir();
    }
    void tek(char b) { c.bayt(b).satir(); }
    // A converted text that must hold a value.
    QByteArray gerekli(const QVariant& v, const char* alan) const
    {
        if (v.isNull())
            throw prn::CiktiHatasi{QStringLiteral("Satır %1: %2 boş").arg(c.satirSayisi() + 1).arg(QLatin1String(alan))};
        return YaziciKarakter(v.toString());
    }
    QByteArray para(const QVariant& v, bool sifirsiz = false) const
    {
        if (v.isNull())
            return QByteArray();
        const double x = v.toDouble();
        QString s = SayiBicim(x, d_.hane);
        // The rounded value is tested, so with two decimals 0.5 prints as ,50 while 0.996, which
        // rounds to 1.00, keeps its first digit. The tests on the next character keep a lone 0
        // whole, as when no decimals are printed.
        if (sifirsiz && std::fabs(YuvarlaYukari(x, d_.hane)) < 1) {
            const QString sifir = ui::userLocale().zeroDigit();
            const int i = s.indexOf(sifir);
            if (i >= 0 && i + 1 < s.size() && !s.at(i + 1).isDigit())
                s.remove(i, 1);
        }
        return YaziciKarakter(s);
    }

private:
    const FaturaDuzeni& d_;
};

QString metinDegeri(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

prn::Cikti FaturaCiktisi(const FaturaBaskisi& f, const FaturaDuzeni& d)
{
    Yazici y(d);
    prn::Cikti& c = y.c;
    y.bos(d.BasBosluk);
    y.tek(15);

    // Compared as text, so a stored 1 matches whether it is a number or a string. Such a
    // customer's contract invoice prints Adi before Soyadi; otherwise Soyadi comes first.
    const bool gercekKisi = !d.serbest && !f.HukukiDurum.isNull() && f.HukukiDurum.toString() == u"1";
    const QByteArray ilk = gercekKisi ? y.gerekli(f.Adi, "Adi") : y.gerekli(f.Soyadi, "Soyadi");
    c.bosluk(d.IsimBas).ham(ilk).satir();
    const QByteArray ikinci = gercekKisi ? y.gerekli(f.Soyadi, "Soyadi") : y.gerekli(f.Adi, "Adi");
    c.bosluk(d.IsimBas).ham(ikinci).satir();
    c.bosluk(d.IsimBas).ham(y.gerekli(f.Adres, "Adres")).satir();
    c.bosluk(d.IsimBas + 10).ham(y.gerekli(f.Ilce, "Ilce")).satir();
    c.bosluk(d.IsimBas + 10).ham(y.gerekli(f.Il_Ad, "Il_Ad")).satir();

    const QString tarih = ui::shortDate(ui::isoDate(f.Tarih));
    const QByteArray vergi = YaziciKarakter(metinDegeri(f.VergiDairesi)) + "   " +
                             YaziciKarakter(metinDegeri(f.VergiKimlikNo));
    auto tarihSatiri = [&] { c.bayt(18).bosluk(d.TarihBas).metin(tarih).satir(); };
    auto vergiSatiri = [&] { c.bosluk(d.VergiBas).ham(vergi).satir(); };
    const int T = d.TarihAtla, V = d.VergiAtla;
    // Both skips count from the end of the address, so the second one must give up the lines
    // already used. With T 4 and V 5 there are four blank lines, the date, 5 - 4 - 1 = 0 blanks,
    // then the tax line.
    if (T < V) {
        y.bos(T);
        tarihSatiri();
        y.bos(V - T - 1);
        vergiSatiri();
    } else if (T > V) {
        y.bos(V);
        vergiSatiri();
        y.bos(T - V - 1);
        tarihSatiri();
    } else {
        y.bos(T);
        c.bayt(18).bosluk(d.VergiBas).ham(vergi).bosluk(d.TarihBas).metin(tarih).satir();
    }

    y.bos(d.TutarSatirAtla);
    c.bosluk(8).metin(f.SozlesmeNo.isNull() ? QString() : QString::number(f.SozlesmeNo.toLongLong()));
    if (d.serbest)
        c.bosluk(1).ham(YaziciKarakter(metinDegeri(f.Aciklama)));
    else
        c.ham(YaziciKarakter(QStringLiteral("  NOLU DORUVAL SÖZLEŞMESİ GEREĞİ")));
    c.sutunaKadar(d.TutarBas).sagaYasli(y.para(f.Tutar, d.tutarSifirsiz), 18).satir();
    if (d.serbest)
        c.bosluk(d.serbestGelirBosluk).satir();
    else
        c.bosluk(29).ham(YaziciKarakter(QStringLiteral(" DORUVAL GELİRİ"))).satir();

    y.bos(d.DetaySatirAtla);
    // Labels start at 21, or further left when the amount column moves left, and the inner amounts
    // take the 15 places before TutarBas. TutarBas 58 gives L 21 and ic 43; 45 gives L 14 and ic
    // 30, which leaves 16 places for the 15-character BSMV label and its rate.
    const int L = std::min(21, d.TutarBas - 31);
    const int ic = d.TutarBas - 15;
    QString oran;
    if (!f.BMVergisiYuzde.isNull()) {
        // A stored row may come from elsewhere: a rate that is no number stops the printout.
        const double x = f.BMVergisiYuzde.toDouble();
        if (!std::isfinite(x))
            throw prn::CiktiHatasi{QStringLiteral("Satır %1: BMVergisiYuzde sayı değil").arg(c.satirSayisi() + 1)};
        oran = OranBaski(x);
    }
    c.bosluk(L).ham(YaziciKarakter(QStringLiteral("BSMV Vergisi: %") + oran)).sutunaKadar(ic);
    c.sagaYasli(y.para(f.BMVergisi), 15).satir();
    c.bosluk(L).metin(QStringLiteral("Tahsil Masraf: ")).sutunaKadar(ic).sagaYasli(y.para(f.TahsilMasrafi), 15).satir();
    if (d.PulBedeli)
        c.bosluk(L).metin(QStringLiteral("Pul Bedeli:    ")).sutunaKadar(ic).sagaYasli(y.para(f.PulBedeli), 15).satir();
    c.bosluk(L).ham(YaziciKarakter(QStringLiteral("Toplam:"))).sutunaKadar(ic);
    // The charges total is written twice: in the inner column with the single charges, and in the
    // outer column under the amount, where the two add up to the grand total.
    c.sagaYasli(y.para(f.ToplamMasraf), 15).sagaYasli(y.para(f.ToplamMasraf), 18).satir();
    // Without the stamp line one more blank takes its place, so the lines below keep their height
    // on the form.
    y.bos(d.PulBedeli ? 3 : 4);
    // The word has five letters, so starting at TutarBas - 5 puts its amount in the same 18 places
    // as the amounts above.
    c.bosluk(d.TutarBas - 5).ham(YaziciKarakter(QStringLiteral("YEKÜN"))).sagaYasli(y.para(f.ToplamTutar), 18).satir();
    y.bos(d.SonBosluk);
    y.tek(15);
    c.bosluk(10).ham(y.gerekli(f.Yaziyla, "Yaziyla")).satir();
    y.tek(18);
    y.bos(d.YeniSayfaAtla);
    if (d.Sayfabasi)
        y.tek(12);
    return c;
}

void FaturaYazdirCalistir(const std::function<bool()>& kaydet,
                          const std::function<std::optional<FaturaBaskisi>()>& oku, const FaturaDuzeni& d,
                          const QString& yazici)
{
    auto hata = [](const QString& aciklama) {
        ui::MsgBox(QStringLiteral("Bir Hata Oluştu\n") + aciklama, ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("HATA"));
    };
    auto uyari = [](const QString& metin) {
        ui::MsgBox(metin, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("UYARI"));
    };
    const QString kayitYok = QStringLiteral("Lütfen Fatura Bilgisini Kaydettikten Sonra Yazıcıya Gönderin");
    auto satirYok = [&] {
        if (d.uyariSimgeli)
            uyari(kayitYok);
        else
            ui::MsgBox(kayitYok);
    };

    // A failed save would leave an older or another invoice stored under these keys.
    if (!kaydet()) {
        satirYok();
        return;
    }
    std::optional<FaturaBaskisi> f;
    try {
        // kaydet runs outside this try, so a db::Error it lets out passes to the caller; it has to
        // report a failed save by returning false.
        f = oku();
    } catch (const db::Error& e) {
        hata(e.description());
        return;
    }
    if (!f) {
        satirYok();
        return;
    }
    if (!d.serbest) {
        // The negated comparison refuses NaN as well as zero and negative amounts. Free invoices
        // skip this whole block, so neither their amount nor their tax number is checked here.
        if (f->Tutar.isNull() || !(f->Tutar.toDouble() > 0)) {
            uyari(QStringLiteral("Fatura Tutarında Uyuşmazlık Var. Lütfen Kontrol Ediniz!"));
            return;
        }
        if (d.vergiNoKontrol && metinDegeri(f->VergiKimlikNo).isEmpty()) {
            uyari(QStringLiteral("Vergi Kimlik No Boş. Lütfen Kontrol Ediniz!"));
            return;
        }
    }
    // Any answer but Ok ends the run without a message; the invoice saved above stays stored.
    if (ui::MsgBox(QStringLiteral("Lütfen Printer Seçiciyi FATURA için Ayarlayın"), ui::Buttons::OkCancel,
                   ui::Icon::None, QStringLiteral("Printer Seçimi"))
        != ui::Answer::Ok)
        return;
    // Built whole first: a line that does not fit sends nothing at all.
    try {
        const prn::Cikti cikti = FaturaCiktisi(*f, d);
        prn::Yazdir(yazici, cikti);
    } catch (const prn::CiktiHatasi& e) {
        hata(e.aciklama);
    }
}
