#include "reports/MaliyeAktarim.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Locale.h"
#include "platform/Progress.h"
#include "reports/MaliyeKurallari.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The selection's columns, by position.
enum Kolon {
    kVergiKimlikNo, kMusteriNo, kSoyadi, kAdi, kBabaAdi, kAdres, kIlce, kPostaKod, kIlAd, kIlKod,
    kTCKimlikNo, kVekilDurum, kVekilVergiKimlik, kVekilSoyadi, kVekilAdi, kUyruk, kHukukiDurum,
    kTip, kDoviz, kTarih, kTutar, kFaizTutar, kSozlesmeSeri, kSozlesmeNo, kKolonSayisi
};

struct Kur {
    double kur, capraz;
};

// The rates by day and currency: the first row of a day and currency is its rate, missing
// when its Kur is empty. The period's days are read at once, any other day when it is asked for.
class Kurlar {
public:
    explicit Kurlar(db::Connection& c) : c_(c) {}

    void donem(const QString& bas, const QString& son)
    {
        bas_ = bas;
        son_ = son;
        oku(c_.query(QStringLiteral("SELECT substr(Tarih, 1, 10), Doviz, Kur, CaprazKur FROM Kur"
                                    " WHERE Tarih >= ?1 AND Tarih < ?2 || '~' ORDER BY rowid"),
                     {bas, son}));
    }

    // The rate of a day ("YYYY-MM-DD") and currency, or nullptr when it is missing.
    const Kur* bul(const QString& gun, const QString& doviz)
    {
        if ((gun < bas_ || gun > son_) && !okunanGunler_.contains(gun)) {
            okunanGunler_.insert(gun);
            oku(c_.query(QStringLiteral("SELECT substr(Tarih, 1, 10), Doviz, Kur, CaprazKur FROM Kur"
                                        " WHERE Tarih >= ?1 AND Tarih < ?1 || '~' ORDER BY rowid"),
                         {gun}));
        }
        const int yer = sira_.value(gun + QLatin1Char('|') + doviz, -1);
        return yer < 0 ? nullptr : &kurlar_[size_t(yer)];
    }

private:
    void oku(const db::RecordsetPtr& k)
    {
        for (long i = 0; i < k->recordCount(); ++i) {
            const QString anahtar = k->valueAt(i, 0).toString() + QLatin1Char('|') + k->valueAt(i, 1).toString();
            if (sira_.contains(anahtar))
                continue;
            const QVariant oran = k->valueAt(i, 2);
            int yer = -1;
            if (!oran.isNull()) {
                yer = int(kurlar_.size());
                kurlar_.push_back({oran.toDouble(), k->valueAt(i, 3).toDouble()});
            }
            sira_.insert(anahtar, yer);
        }
    }

    db::Connection& c_;
    QString bas_, son_;
    QSet<QString> okunanGunler_;
    QHash<QString, int> sira_;   // day + "|" + currency -> index in kurlar_, -1 when missing
    std::vector<Kur> kurlar_;
};

// What the amount elements of a row hold.
struct Tutarlar {
    enum Durum : uint8_t { Yaz, KurYok, Sigmaz };
    Durum durum = Yaz;
    bool lira = true;   // the dollar elements are the text "0"
    double tl = 0, abd = 0, faizTl = 0, faizAbd = 0;
};

bool sigar(double x, int ondalik, int azami)
{
    // Far enough below the longest it fits without being written out (room for a sign).
    static constexpr double kOnlar[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    const int tamHane = azami - 1 - (ondalik > 0 ? ondalik + 1 : 0);
    if (tamHane >= 0 && tamHane < int(std::size(kOnlar)) && std::fabs(x) < 0.9 * kOnlar[tamHane])
        return true;
    char buf[kMaliyeTutarTamponu];
    const int n = MaliyeTutarKarakterleri(buf, x, ondalik);
    return n >= 0 && n <= azami;
}

// A collection row's key: its customer, currency, collection date and amount, which with its
// type make up every column of the row.
QString tahsilatAnahtari(const QVariant& musteriNo, const QVariant& doviz, const QVariant& tarih, const QVariant& tutar)
{
    return QString::number(musteriNo.toLongLong()) + QLatin1Char('|') + doviz.toString() + QLatin1Char('|')
           + tarih.toString() + QLatin1Char('|') + QString::number(tutar.toDouble(), 'g', 17);
}

// "<tag>content</tag>" and CR LF for a content of plain bytes, in one stretch of out.
void eleman(QByteArray& out, const char* etiket, const char* icerik, qsizetype n)
{
    const qsizetype t = qsizetype(std::strlen(etiket));
    const qsizetype bas = out.size();
    out.resize(bas + 2 * t + 7 + n);
    char* p = out.data() + bas;
    *p++ = '<';
    std::memcpy(p, etiket, size_t(t));
    p += t;
    *p++ = '>';
    std::memcpy(p, icerik, size_t(n));
    p += n;
    *p++ = '<';
    *p++ = '/';
    std::memcpy(p, etiket, size_t(t));
    p += t;
    std::memcpy(p, ">\r\n", 3);
}

// The element of a stored date as YYYYMMDD; empty, and false, for a date that breaks the rule.
bool tarihYaz(QByteArray& out, const char* etiket, const QVariant& v)
{
    char g[8];
    const bool iyi = MaliyeTarihi(v, g);
    eleman(out, etiket, g, iyi ? 8 : 0);
    return iyi;
}

// An amount element with every digit (whether it fits is settled before).
void tutarYaz(QByteArray& out, const char* etiket, double x, int ondalik)
{
    char buf[kMaliyeTutarTamponu];
    eleman(out, etiket, buf, std::max(MaliyeTutarKarakterleri(buf, x, ondalik), 0));
}

// A lira amount and its dollar amount; a lira row's dollars are the text "0".
void ciftYaz(QByteArray& out, const char* tlEtiket, const char* abdEtiket, double tl, double abd, bool lira, int ondalik)
{
    tutarYaz(out, tlEtiket, tl, ondalik);
    if (lira)
        eleman(out, abdEtiket, "0", 1);
    else
        tutarYaz(out, abdEtiket, abd, ondalik);
}

bool lira(const QString& doviz) { return doviz.isEmpty() || doviz == u"TRL"; }

// A line as it stands.
template <size_t N>
void satir(QByteArray& out, const char (&s)[N])
{
    const qsizetype bas = out.size();
    out.resize(bas + qsizetype(N + 1));
    char* p = out.data() + bas;
    std::memcpy(p, s, N - 1);
    std::memcpy(p + N - 1, "\r\n", 2);
}
void satir(QByteArray& out, const QString& s)
{
    out.append(s.toUtf8()).append("\r\n", 2);
}

} // namespace

QDate MaliyeDonemBasi(const MaliyeIstek& istek) { return QDate(istek.ilkYil.toInt(), istek.ilkAy, 1); }

QDate MaliyeDonemSonu(const MaliyeIstek& istek) { return MaliyeDonemSonu(istek.sonYil.toInt(), istek.sonAy); }

QString MaliyeSecimSql()
{
    // Every loan and every collection is a row of its own: two equal collections are two rows.
    // The narrow rows are sorted first and the customers' columns joined to them in that order,
    // so the wide rows are never sorted (that sort cost more than all the rest). The LIMIT keeps
    // the inner order, which the engine would drop from a subquery that is part of a join;
    // CROSS JOIN keeps the sorted rows the outer loop.
    return QStringLiteral(
        "SELECT M.VergiKimlikNo, M.MusteriNo, M.Soyadi, M.Adi, M.BabaAdi, M.Adres, M.Ilce, M.PostaKod,"
        " M.Il_Ad, M.IlKod, M.TCKimlikNo, M.VekilDurum, M.VekilVergiKimlik, M.VekilSoyadi, M.VekilAdi,"
        " M.Uyruk, M.HukukiDurum, X.TIP AS TIP, X.Doviz AS Doviz, X.Tarih AS Tarih, X.Tutar AS Tutar,"
        " X.FaizTutar AS FaizTutar, X.SozlesmeSeri AS SozlesmeSeri, X.SozlesmeNo AS SozlesmeNo"
        " FROM ("
        "SELECT S.MusteriNo AS MusteriNo, 1 AS TIP, S.Doviz AS Doviz, S.Tarih AS Tarih, S.Tutar * ?3 AS Tutar,"
        " S.FaizTutar * ?3 AS FaizTutar, S.SozlesmeSeri AS SozlesmeSeri, S.SozlesmeNo AS SozlesmeNo"
        " FROM Sozlesme S WHERE S.Tarih BETWEEN ?1 AND ?2 AND S.Tutar >= ?4"
        " UNION ALL "
        "SELECT S.MusteriNo, 2, SD.Doviz, SD.Odenmesi, SD.Meblag * ?3, 0, ' ', ' '"
        " FROM Sozlesme S INNER JOIN SozlesmeDetay SD ON S.SozlesmeID = SD.SozlesmeID"
        " WHERE SD.Odenmesi BETWEEN ?1 AND ?2 AND SD.Meblag >= ?4"
        // Customer, loans before collections, date; the rest only makes equal keys come out the same way each run.
        " ORDER BY 1, 2, 4, 7, 8, 5 LIMIT -1) X CROSS JOIN Musteri M ON M.MusteriNo = X.MusteriNo");
}

QVariantList MaliyeSecimParametreleri(const MaliyeIstek& istek)
{
    const QDate son = MaliyeDonemSonu(istek);
    return {MaliyeDonemBasi(istek).toString(Qt::ISODate), son.toString(Qt::ISODate), MaliyeBirimi(son.year()).carpan,
            istek.limit};
}

MaliyeSonuc MaliyeAktar(db::Connection& c, const MaliyeIstek& istek, const std::function<void(long)>& ilerleme,
                        const std::function<void()>& kurEksik)
{
    return MaliyeDosyasiYaz(c, MaliyeSecim(c, istek), istek, ilerleme, kurEksik);
}

db::RecordsetPtr MaliyeSecim(db::Connection& c, const MaliyeIstek& istek)
{
    return c.query(MaliyeSecimSql(), MaliyeSecimParametreleri(istek));
}

MaliyeSonuc MaliyeDosyasiYaz(db::Connection& c, const db::RecordsetPtr& secim, const MaliyeIstek& istek,
                             const std::function<void(long)>& ilerleme, const std::function<void()>& kurEksik)
{
    MaliyeSonuc s;
    const MaliyeBirim birim = MaliyeBirimi(MaliyeDonemSonu(istek).year());
    s.ondalik = birim.ondalik;
    s.secim = secim;
    const db::Recordset& rs = *s.secim;
    const long n = rs.recordCount();
    s.satirSayisi = n;

    auto firmaRs = c.query(QStringLiteral("SELECT VergiKimlikNo, Soyadi, Adi, BabaAdi, Adres, Ilce, PostaKod, IlKod"
                                          " FROM Firma LIMIT 1"));
    if (firmaRs->eof())
        throw MaliyeHatasi{QStringLiteral("Firma bilgileri girilmemiş; dosya hazırlanamadı.")};
    MaliyeBaslikBilgi b;
    MaliyeFirma& f = b.firma;
    f.vergiKimlikNo = firmaRs->value(0).toString();
    f.soyadi = firmaRs->value(1).toString();
    f.adi = firmaRs->value(2).toString();
    f.babaAdi = firmaRs->value(3).toString();
    f.adres = firmaRs->value(4).toString();
    f.ilce = firmaRs->value(5).toString();
    f.postaKod = firmaRs->value(6).toString();
    f.ilKod = firmaRs->value(7);
    if (!f.ilKod.isNull()) {
        auto il = c.query(QStringLiteral("SELECT Il FROM Il_Trafik_Kodu WHERE IlKod = ?"), {f.ilKod.toLongLong()});
        if (!il->eof())
            f.il = il->value(0).toString();
    }

    // A foreign amount goes into lira at the rate of its contract's day: a loan's own date, a
    // collection's contract date, read here for the period's foreign collections. Rows equal in
    // every column take their contracts' dates in one fixed order.
    const QString donemBasi = MaliyeDonemBasi(istek).toString(Qt::ISODate);
    const QString donemSonu = MaliyeDonemSonu(istek).toString(Qt::ISODate);
    // The window keeps answering through every stage: it hears the rows written so far at
    // least every hundredth of a second.
    QElapsedTimer saat;
    saat.start();
    auto nabiz = [&](long r, long yazilan) {
        if (ilerleme && (r & 63) == 0 && saat.elapsed() >= 10) {
            ilerleme(yazilan);
            saat.restart();
        }
    };
    Kurlar kurlar(c);
    QHash<QString, QVariantList> sozlesmeGunu;
    if (n > 0) {
        kurlar.donem(donemBasi, donemSonu);
        bool yabanciTahsilat = false;
        for (long r = 0; r < n && !yabanciTahsilat; ++r)
            yabanciTahsilat = rs.valueAt(r, kTip).toInt() != 1 && !lira(rs.valueAt(r, kDoviz).toString());
        if (yabanciTahsilat) {
            // Tens of milliseconds over a year's collections: the open progress window
            // keeps the frame painting meanwhile.
            const ui::CanliSorgu canli(c);
            auto t = c.query(QStringLiteral("SELECT S.MusteriNo, SD.Doviz, SD.Odenmesi, SD.Meblag * ?3, S.Tarih"
                                            " FROM Sozlesme S INNER JOIN SozlesmeDetay SD ON S.SozlesmeID = SD.SozlesmeID"
                                            " WHERE SD.Odenmesi BETWEEN ?1 AND ?2 AND SD.Meblag >= ?4"
                                            " AND SD.Doviz <> 'TRL' AND SD.Doviz <> '' ORDER BY S.Tarih, SD.GirisNo"),
                             {donemBasi, donemSonu, birim.carpan, istek.limit});
            for (long i = 0; i < t->recordCount(); ++i) {
                nabiz(i, 0);
                sozlesmeGunu[tahsilatAnahtari(t->valueAt(i, 0), t->valueAt(i, 1), t->valueAt(i, 2), t->valueAt(i, 3))]
                    << t->valueAt(i, 4);
            }
        }
    }
    const int ondalik = birim.ondalik;
    const double carpan = birim.carpan;
    // The dollar amounts are of the stored amount: the old-lira factor is for lira only.
    auto tutarlariBul = [&](long r) {
        Tutarlar t;
        const bool odunc = rs.valueAt(r, kTip).toInt() == 1;
        const double tutar = rs.valueAt(r, kTutar).toDouble();
        const double faiz = odunc ? rs.valueAt(r, kFaizTutar).toDouble() : 0;
        const QString doviz = rs.valueAt(r, kDoviz).toString();
        if (lira(doviz)) {
            t.tl = tutar;
            t.faizTl = faiz;
        } else {
            QVariant tarih;
            if (odunc) {
                tarih = rs.valueAt(r, kTarih);
            } else {
                QVariantList& gunler = sozlesmeGunu[tahsilatAnahtari(rs.valueAt(r, kMusteriNo), rs.valueAt(r, kDoviz),
                                                                     rs.valueAt(r, kTarih), rs.valueAt(r, kTutar))];
                if (!gunler.isEmpty())
                    tarih = gunler.takeFirst();
            }
            char gun[8];
            const Kur* k = MaliyeTarihi(tarih, gun) ? kurlar.bul(tarih.toString().left(10), doviz) : nullptr;
            if (!k) {
                t.durum = Tutarlar::KurYok;
                return t;
            }
            t.lira = false;
            t.tl = tutar * k->kur;
            t.abd = tutar / carpan * k->capraz;
            t.faizTl = faiz * k->kur;
            t.faizAbd = faiz / carpan * k->capraz;
        }
        const bool sigiyor = sigar(t.tl, ondalik, kMaliyeTlAzami) && (!odunc || sigar(t.faizTl, ondalik, kMaliyeTlAzami))
                             && (t.lira || (sigar(t.abd, ondalik, kMaliyeAbdAzami)
                                            && (!odunc || sigar(t.faizAbd, ondalik, kMaliyeAbdAzami))));
        if (!sigiyor)
            t.durum = Tutarlar::Sigmaz;
        return t;
    };
    // The totals are the sums of the amounts as the rows show them, so the header agrees with
    // the records it heads; a row without its amounts counts nothing.
    std::vector<Tutarlar> tutarlar(static_cast<size_t>(n));
    for (long r = 0; r < n; ++r) {
        nabiz(r, 0);   // nothing is written yet
        const Tutarlar& t = tutarlar[size_t(r)] = tutarlariBul(r);
        if (t.durum != Tutarlar::Yaz)
            continue;
        (rs.valueAt(r, kTip).toInt() == 1 ? s.oduncToplam : s.tahsilToplam) += MaliyeYuvarla(t.tl, ondalik);
    }
    QStringList toplamHatalari;
    if (!sigar(s.oduncToplam, ondalik, kMaliyeToplamAzami))
        toplamHatalari << QString::fromUtf8("Dönemin ödünç toplamı dosyaya sığmıyor.");
    if (!sigar(s.tahsilToplam, ondalik, kMaliyeToplamAzami))
        toplamHatalari << QString::fromUtf8("Dönemin tahsilat toplamı dosyaya sığmıyor.");

    b.sema = birim.sema;
    b.ilkYil = istek.ilkYil;
    b.sonYil = istek.sonYil;
    b.ilkAy = istek.ilkAy;
    b.sonAy = istek.sonAy;
    b.bugun = istek.bugun;
    b.satirSayisi = n;
    b.oduncToplam = s.oduncToplam;
    b.tahsilToplam = s.tahsilToplam;
    b.ondalik = birim.ondalik;

    QByteArray out;
    out.reserve(qsizetype(4000) + qsizetype(n) * 330);
    MaliyeBaslikYaz(out, b);

    if (n == 0) {
        satir(out, "</vimveritransferi>");
    } else {
        satir(out, "<kayitlar>");
        satir(out, "<subebilgi>");
        satir(out, "<subekodu>0000000001</subekodu>");
        satir(out, "<subeadi>Merkez</subeadi>");
        satir(out, "<kayit>");
    }

    qlonglong onceki = 0;
    long musteriSayisi = 0;
    QString musteriNo, soyadi, adi;
    for (long r = 0; r < n; ++r) {
        const qlonglong mno = rs.valueAt(r, kMusteriNo).toLongLong();
        if (musteriSayisi == 0 || mno != onceki) {
            if (musteriSayisi > 0) {
                satir(out, "</kayit>");
                satir(out, "<kayit>");
            }
            ++musteriSayisi;
            musteriNo = QString::number(mno);
            soyadi = rs.valueAt(r, kSoyadi).toString();
            adi = rs.valueAt(r, kAdi).toString();
            auto vergiNo = [&](int kolon, const char* uzunlukSonu, const char* degerSonu) {
                bool uzunluk = false, deger = false;
                const QString no = VergiNoDuzelt(rs.valueAt(r, kolon).toString(), &uzunluk, &deger);
                if (uzunluk)
                    s.hatalar << MaliyeHataMetni(musteriNo, soyadi, adi, uzunlukSonu);
                if (deger)
                    s.hatalar << MaliyeHataMetni(musteriNo, soyadi, adi, degerSonu);
                return no;
            };
            satir(out, KisiSatiri(rs.valueAt(r, kUyruk), rs.valueAt(r, kHukukiDurum)));
            XmlAlanYaz(out, vergiNo(kVergiKimlikNo, kVergiUzunluk, kVergiDeger), "vkn", 10, true);
            XmlAlanYaz(out, soyadi, "soyad", 20, true);
            XmlAlanYaz(out, adi, "ad", 16, true);
            XmlAlanYaz(out, rs.valueAt(r, kBabaAdi).toString(), "babaadi", 16, true);
            satir(out, "<adres>");
            XmlAlanYaz(out, rs.valueAt(r, kAdres).toString(), "mahcadkapidaire", 50);
            XmlAlanYaz(out, rs.valueAt(r, kIlce).toString(), "ilceadi", 15);
            XmlAlanYaz(out, rs.valueAt(r, kPostaKod).toString(), "pk", 5);
            XmlAlanYaz(out, rs.valueAt(r, kIlAd).toString(), "iladi", 15);
            const QVariant ilKod = rs.valueAt(r, kIlKod);
            if (!ilKod.isNull())
                XmlAlanYaz(out, IkiHane(int16_t(ilKod.toInt())), "ilkodu", 2);
            XmlAlanYaz(out, u"052", "ulkekodu", 4, true);
            satir(out, "</adres>");
            XmlAlanYaz(out, TCKimlikDuzelt(rs.valueAt(r, kTCKimlikNo).toString()), "tckn", 11, true);
            const qlonglong vekil = rs.valueAt(r, kVekilDurum).toLongLong();
            if (vekil > 0) {
                satir(out, VelivasiSatiri(vekil));
                XmlAlanYaz(out, vergiNo(kVekilVergiKimlik, kVekilUzunluk, kVekilDeger), "vkn", 10, true);
                XmlAlanYaz(out, rs.valueAt(r, kVekilSoyadi).toString(), "soyad", 20, true);
                XmlAlanYaz(out, rs.valueAt(r, kVekilAdi).toString(), "ad", 16, true);
                satir(out, "</velivasi>");
            }
            satir(out, "</kisi>");
            onceki = mno;
        }

        satir(out, "<islem>");
        const Tutarlar& t = tutarlar[size_t(r)];
        const QVariant tarih = rs.valueAt(r, kTarih);
        auto hata = [&](const QString& sonu) { s.hatalar << MaliyeHataMetni(musteriNo, soyadi, adi, sonu); };
        // The amounts, or what keeps them out: a missing rate, or an amount too long for its element
        // (neyin names the row in the error text).
        auto tutarlariYaz = [&](auto neyin, auto yaz) {
            if (t.durum == Tutarlar::Yaz) {
                yaz();
            } else if (t.durum == Tutarlar::KurYok) {
                ++s.eksikKur;
                if (kurEksik)
                    kurEksik();
            } else {
                hata(QString::fromUtf8(" Müşterisinin ") + neyin() + QString::fromUtf8(" tutarı dosyaya sığmıyor."));
            }
        };
        if (rs.valueAt(r, kTip).toInt() == 1) {
            satir(out, "<odver>");
            const bool tarihIyi = tarihYaz(out, "soztar", tarih);
            bool uzun = false;
            const QString sozNo =
                MaliyeSozNo(rs.valueAt(r, kSozlesmeSeri).toString(), rs.valueAt(r, kSozlesmeNo).toString(), &uzun);
            XmlAlanYaz(out, sozNo, "sozno", 10, true);
            auto sozlesmesi = [&] { return sozNo + QString::fromUtf8(" numaralı sözleşmesinin"); };
            if (!tarihIyi)
                hata(QString::fromUtf8(" Müşterisinin ") + sozlesmesi() + QString::fromUtf8(" tarihi hatalı: ") + tarih.toString());
            if (uzun)
                s.hatalar << MaliyeHataMetni(musteriNo, soyadi, adi, kSozNoUzunluk);
            tutarlariYaz(sozlesmesi, [&] {
                ciftYaz(out, "otutartl", "otutarabd", t.tl, t.abd, t.lira, ondalik);
                ciftYaz(out, "ftutartl", "ftutarabd", t.faizTl, t.faizAbd, t.lira, ondalik);
            });
            satir(out, "</odver>");
        } else {
            satir(out, "<odtah>");
            const bool tarihIyi = tarihYaz(out, "odtar", tarih);
            if (!tarihIyi)
                hata(QString::fromUtf8(" Müşterisinin ") + SayiBicim(rs.valueAt(r, kTutar).toDouble(), ondalik)
                     + QString::fromUtf8(" tutarlı tahsilatının tarihi hatalı: ") + tarih.toString());
            tutarlariYaz(
                [&] {
                    return (tarihIyi ? ui::shortDate(ui::isoDate(tarih)) : tarih.toString())
                           + QString::fromUtf8(" tarihli tahsilatının");
                },
                [&] { ciftYaz(out, "tahtutartl", "tahtutarabd", t.tl, t.abd, t.lira, ondalik); });
            satir(out, "</odtah>");
        }
        satir(out, "</islem>");
        nabiz(r, r + 1);
    }
    if (n > 0) {
        satir(out, "</kayit> ");
        satir(out, "</subebilgi>");
        satir(out, "</kayitlar>");
        satir(out, "</vimveritransferi>");
    }
    if (ilerleme)
        ilerleme(n);
    s.hatalar << toplamHatalari;
    s.xml = std::move(out);

    s.mesaj = QStringLiteral("Ödünç Tutar : ") + SayiBicim(s.oduncToplam, ondalik) + QStringLiteral("\r\n")
              + QStringLiteral("Tahsil Tutar:  ") + SayiBicim(s.tahsilToplam, ondalik);
    if (n > 0)
        s.mesaj += QStringLiteral("\r\n Aktarılan Kayıt: ") + SayiBicim(double(n), 0);
    return s;
}

QByteArray MaliyeKontrolDosyasi(const db::Recordset& rs)
{
    auto alan = [](QString t) {
        for (QChar& ch : t)
            if (ch == u'\t' || ch == u'\r' || ch == u'\n')
                ch = u' ';
        return t;
    };
    QString out;
    const int kolonlar = rs.fieldCount();
    if (rs.recordCount() > 0) {
        for (int k = 0; k < kolonlar; ++k)
            out += rs.fieldName(k) + QLatin1Char('\t');
        out += QStringLiteral("\r\n");
    }
    for (long r = 0; r < rs.recordCount(); ++r) {
        for (int k = 0; k < kolonlar; ++k) {
            const QVariant v = rs.valueAt(r, k);
            // Dates in the short date form, amounts as plain numbers, texts as stored.
            if (k == kTarih || v.typeId() == QMetaType::Double)
                out += ui::formatGeneral(v);
            else
                out += alan(v.toString());
            out += QLatin1Char('\t');
        }
        out += QStringLiteral("\r\n");
    }
    return cp::toWindows1254(out);
}

QByteArray MaliyeHataDosyasi(const QStringList& hatalar)
{
    QString t;
    for (const QString& h : hatalar)
        t += h + QStringLiteral("\r\n");
    t += QStringLiteral("\r\n");
    return cp::toWindows1254(t);
}
