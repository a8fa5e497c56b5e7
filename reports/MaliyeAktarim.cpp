#include "reports/MaliyeAktarim.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Locale.h"
#include "reports/MaliyeKurallari.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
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

// The element of a stored date as YYYYMMDD.
void tarihYaz(QByteArray& out, const char* etiket, const QVariant& v)
{
    const QString t = v.toString();
    char g[8];
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
        const QChar* c = t.constData();
        for (int i = 0; i < 4; ++i)
            g[i] = char(c[i].unicode());
        g[4] = char(c[5].unicode());
        g[5] = char(c[6].unicode());
        g[6] = char(c[8].unicode());
        g[7] = char(c[9].unicode());
        eleman(out, etiket, g, 8);
    } else {
        const QByteArray d = ui::isoDate(v).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        eleman(out, etiket, d.constData(), d.size());
    }
}

// An amount element: the amount text, cut to its longest.
void tutarYaz(QByteArray& out, const char* etiket, double x, int ondalik, int azami)
{
    char buf[64];
    eleman(out, etiket, buf, std::min(MaliyeTutarKarakterleri(buf, x, ondalik), azami));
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

QStringList MaliyeSecimSql()
{
    // Every loan and every collection is a row of its own: two equal collections are two rows.
    // The narrow rows are sorted into a work table whose row numbers keep that order; the
    // customers' columns are joined to them afterwards, in row-number order, so the wide rows are
    // never sorted (that sort cost more than all the rest).
    return {
        QStringLiteral("DROP TABLE IF EXISTS temp.MaliyeSecim"),
        QStringLiteral("CREATE TEMP TABLE MaliyeSecim (Sira INTEGER PRIMARY KEY, MusteriNo, TIP, Doviz, Tarih, Tutar,"
                       " FaizTutar, SozlesmeSeri, SozlesmeNo)"),
        QStringLiteral(
            "INSERT INTO temp.MaliyeSecim (MusteriNo, TIP, Doviz, Tarih, Tutar, FaizTutar, SozlesmeSeri, SozlesmeNo)"
            " SELECT S.MusteriNo, 1, S.Doviz, S.Tarih, S.Tutar * ?3, S.FaizTutar * ?3, S.SozlesmeSeri, S.SozlesmeNo"
            " FROM Sozlesme S WHERE S.Tarih BETWEEN ?1 AND ?2 AND S.Tutar >= ?4"
            " UNION ALL "
            "SELECT S.MusteriNo, 2, SD.Doviz, SD.Odenmesi, SD.Meblag * ?3, 0, ' ', ' '"
            " FROM Sozlesme S INNER JOIN SozlesmeDetay SD ON S.SozlesmeID = SD.SozlesmeID"
            " WHERE SD.Odenmesi BETWEEN ?1 AND ?2 AND SD.Meblag >= ?4"
            // Customer, loans before collections, date; the rest only makes equal keys come out the same way each run.
            " ORDER BY 1, 2, 4, 7, 8, 5"),
        QStringLiteral(
            "SELECT M.VergiKimlikNo, M.MusteriNo, M.Soyadi, M.Adi, M.BabaAdi, M.Adres, M.Ilce, M.PostaKod,"
            " M.Il_Ad, M.IlKod, M.TCKimlikNo, M.VekilDurum, M.VekilVergiKimlik, M.VekilSoyadi, M.VekilAdi,"
            " M.Uyruk, M.HukukiDurum, X.TIP AS TIP, X.Doviz AS Doviz, X.Tarih AS Tarih, X.Tutar AS Tutar,"
            " X.FaizTutar AS FaizTutar, X.SozlesmeSeri AS SozlesmeSeri, X.SozlesmeNo AS SozlesmeNo"
            " FROM temp.MaliyeSecim X CROSS JOIN Musteri M ON M.MusteriNo = X.MusteriNo ORDER BY X.Sira"),
        QStringLiteral("DROP TABLE temp.MaliyeSecim"),
    };
}

MaliyeSonuc MaliyeAktar(db::Connection& c, const MaliyeIstek& istek, const std::function<void(long)>& ilerleme,
                        const std::function<void()>& kurEksik)
{
    return MaliyeDosyasiYaz(c, MaliyeSecim(c, istek), istek, ilerleme, kurEksik);
}

db::RecordsetPtr MaliyeSecim(db::Connection& c, const MaliyeIstek& istek)
{
    const QDate son = MaliyeDonemSonu(istek);
    const QVariantList p = {MaliyeDonemBasi(istek).toString(Qt::ISODate), son.toString(Qt::ISODate),
                            MaliyeBirimi(son.year()).carpan, istek.limit};
    const QStringList sql = MaliyeSecimSql();
    c.exec(sql[0]);
    c.exec(sql[1]);
    db::RecordsetPtr rs;
    try {
        c.exec(sql[2], p);
        rs = c.query(sql[3]);
    } catch (const db::Error&) {
        c.exec(sql[4]);
        throw;
    }
    c.exec(sql[4]);
    return rs;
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

    // The rates of the period's days, read once: the first row of a day and currency is its
    // rate (missing when its Kur is empty). The totals are the sums of the amounts as the rows
    // show them, so the header agrees with the records it heads.
    QHash<QString, int> kurSirasi;   // day + "|" + currency -> index in kurlar, -1 when missing
    std::vector<Kur> kurlar;
    std::vector<int> satirKuru(size_t(n), -1);
    if (n > 0) {
        const QDate son = MaliyeDonemSonu(istek);
        auto k = c.query(QStringLiteral("SELECT substr(Tarih, 1, 10), Doviz, Kur, CaprazKur FROM Kur"
                                        " WHERE Tarih >= ?1 AND Tarih < ?2 || '~' ORDER BY rowid"),
                         {MaliyeDonemBasi(istek).toString(Qt::ISODate), son.toString(Qt::ISODate)});
        for (long i = 0; i < k->recordCount(); ++i) {
            const QString anahtar = k->valueAt(i, 0).toString() + QLatin1Char('|') + k->valueAt(i, 1).toString();
            if (kurSirasi.contains(anahtar))
                continue;
            const QVariant oran = k->valueAt(i, 2);
            int yer = -1;
            if (!oran.isNull()) {
                yer = int(kurlar.size());
                kurlar.push_back({oran.toDouble(), k->valueAt(i, 3).toDouble()});
            }
            kurSirasi.insert(anahtar, yer);
        }
    }
    for (long r = 0; r < n; ++r) {
        const double tutar = rs.valueAt(r, kTutar).toDouble();
        if (rs.valueAt(r, kTip).toInt() != 1) {
            s.tahsilToplam += MaliyeYuvarla(tutar, birim.ondalik);
            continue;
        }
        // A loan without a currency is written as lira, and counted so.
        const QString doviz = rs.valueAt(r, kDoviz).toString();
        if (lira(doviz)) {
            s.oduncToplam += MaliyeYuvarla(tutar, birim.ondalik);
            continue;
        }
        const int yer = kurSirasi.value(rs.valueAt(r, kTarih).toString().left(10) + QLatin1Char('|') + doviz, -1);
        satirKuru[size_t(r)] = yer;
        if (yer >= 0)
            s.oduncToplam += MaliyeYuvarla(kurlar[size_t(yer)].kur * tutar, birim.ondalik);
    }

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

    const int ondalik = birim.ondalik;
    QElapsedTimer saat;
    saat.start();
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
        const double tutar = rs.valueAt(r, kTutar).toDouble();
        if (rs.valueAt(r, kTip).toInt() == 1) {
            satir(out, "<odver>");
            tarihYaz(out, "soztar", rs.valueAt(r, kTarih));
            bool uzun = false;
            XmlAlanYaz(out, MaliyeSozNo(rs.valueAt(r, kSozlesmeSeri).toString(), rs.valueAt(r, kSozlesmeNo).toString(), &uzun),
                       "sozno", 10, true);
            if (uzun)
                s.hatalar << MaliyeHataMetni(musteriNo, soyadi, adi, kSozNoUzunluk);
            const double faiz = rs.valueAt(r, kFaizTutar).toDouble();
            if (lira(rs.valueAt(r, kDoviz).toString())) {
                tutarYaz(out, "otutartl", tutar, ondalik, 18);
                eleman(out, "otutarabd", "0", 1);
                tutarYaz(out, "ftutartl", faiz, ondalik, 18);
                eleman(out, "ftutarabd", "0", 1);
            } else if (const int k = satirKuru[size_t(r)]; k >= 0) {
                const Kur& kur = kurlar[size_t(k)];
                tutarYaz(out, "otutartl", tutar * kur.kur, ondalik, 18);
                tutarYaz(out, "otutarabd", tutar * kur.capraz, ondalik, 14);
                tutarYaz(out, "ftutartl", faiz * kur.kur, ondalik, 18);
                tutarYaz(out, "ftutarabd", faiz * kur.capraz, ondalik, 14);
            } else {
                ++s.eksikKur;
                if (kurEksik)
                    kurEksik();
            }
            satir(out, "</odver>");
        } else {
            satir(out, "<odtah>");
            tarihYaz(out, "odtar", rs.valueAt(r, kTarih));
            tutarYaz(out, "tahtutartl", tutar, ondalik, 18);
            eleman(out, "tahtutarabd", "0", 1);
            satir(out, "</odtah>");
        }
        satir(out, "</islem>");
        if (ilerleme && (r & 63) == 0 && saat.elapsed() >= 100) {
            ilerleme(r + 1);
            saat.restart();
        }
    }
    if (n > 0) {
        satir(out, "</kayit> ");
        satir(out, "</subebilgi>");
        satir(out, "</kayitlar>");
        satir(out, "</vimveritransferi>");
    }
    if (ilerleme)
        ilerleme(n);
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
