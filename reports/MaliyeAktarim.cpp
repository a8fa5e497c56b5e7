#include "reports/MaliyeAktarim.h"

#include "core/Genel.h"
#include "core/Yuvarlama.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Locale.h"
#include "reports/MaliyeKurallari.h"

#include <QElapsedTimer>
#include <QHash>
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

// "YYYYMMDD" of a stored date.
QString gunMetni(const QVariant& v)
{
    const QString t = v.toString();
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-')
    {
        QString g;
        g.reserve(8);
        g.append(QStringView(t).left(4)).append(QStringView(t).mid(5, 2)).append(QStringView(t).mid(8, 2));
        return g;
    }
    return ui::isoDate(v).toString(QStringLiteral("yyyyMMdd"));
}

bool lira(const QString& doviz) { return doviz.isEmpty() || doviz == u"TRL"; }

void satir(QString& out, QStringView s)
{
    out.append(s);
    out.append(u"\r\n");
}

} // namespace

QDate MaliyeDonemBasi(const MaliyeIstek& istek) { return QDate(istek.ilkYil.toInt(), istek.ilkAy, 1); }

QDate MaliyeDonemSonu(const MaliyeIstek& istek) { return MaliyeDonemSonu(istek.sonYil.toInt(), istek.sonAy); }

QString MaliyeSecimSql()
{
    // Every loan and every collection is a row of its own: two equal collections are two rows.
    return QStringLiteral(
        "SELECT M.VergiKimlikNo, M.MusteriNo, M.Soyadi, M.Adi, M.BabaAdi, M.Adres, M.Ilce, M.PostaKod,"
        " M.Il_Ad, M.IlKod, M.TCKimlikNo, M.VekilDurum, M.VekilVergiKimlik, M.VekilSoyadi, M.VekilAdi,"
        " M.Uyruk, M.HukukiDurum, 1 AS TIP, S.Doviz AS Doviz, S.Tarih AS Tarih, S.Tutar * ?3 AS Tutar,"
        " S.FaizTutar * ?3 AS FaizTutar, S.SozlesmeSeri AS SozlesmeSeri, S.SozlesmeNo AS SozlesmeNo"
        " FROM Musteri M INNER JOIN Sozlesme S ON M.MusteriNo = S.MusteriNo"
        " WHERE S.Tarih BETWEEN ?1 AND ?2 AND S.Tutar >= ?4"
        " UNION ALL "
        "SELECT M.VergiKimlikNo, M.MusteriNo, M.Soyadi, M.Adi, M.BabaAdi, M.Adres, M.Ilce, M.PostaKod,"
        " M.Il_Ad, M.IlKod, M.TCKimlikNo, M.VekilDurum, M.VekilVergiKimlik, M.VekilSoyadi, M.VekilAdi,"
        " M.Uyruk, M.HukukiDurum, 2, SD.Doviz, SD.Odenmesi, SD.Meblag * ?3, 0, ' ', ' '"
        " FROM (Musteri M INNER JOIN Sozlesme S ON M.MusteriNo = S.MusteriNo)"
        " INNER JOIN SozlesmeDetay SD ON S.SozlesmeID = SD.SozlesmeID"
        " WHERE SD.Odenmesi BETWEEN ?1 AND ?2 AND SD.Meblag >= ?4"
        // Customer, loans before collections, date; the rest only makes equal keys come out the same way each run.
        " ORDER BY 2, 18, 20, 23, 24, 21");
}

MaliyeSonuc MaliyeAktar(db::Connection& c, const MaliyeIstek& istek, const std::function<void(long)>& ilerleme,
                        const std::function<void()>& kurEksik)
{
    MaliyeSonuc s;
    const QDate bas = MaliyeDonemBasi(istek);
    const QDate son = MaliyeDonemSonu(istek);
    const MaliyeBirim birim = MaliyeBirimi(son.year());
    s.ondalik = birim.ondalik;

    s.secim = c.query(MaliyeSecimSql(), {bas.toString(Qt::ISODate), son.toString(Qt::ISODate), birim.carpan, istek.limit});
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

    // The rates of the foreign-currency loans, one lookup per day and currency, and the totals
    // over the very rows the file holds.
    QHash<QString, int> kurSirasi;   // day + currency -> index in kurlar, -1 when missing
    std::vector<Kur> kurlar;
    std::vector<int> satirKuru(size_t(n), -1);
    const QString kurSql = QStringLiteral("SELECT Kur, CaprazKur FROM Kur"
                                          " WHERE Tarih >= ?1 AND Tarih < ?1 || '~' AND Doviz = ?2 LIMIT 1");
    for (long r = 0; r < n; ++r) {
        const double tutar = rs.valueAt(r, kTutar).toDouble();
        if (rs.valueAt(r, kTip).toInt() != 1) {
            s.tahsilToplam += tutar;
            continue;
        }
        const QString doviz = rs.valueAt(r, kDoviz).toString();
        if (doviz == u"TRL") {
            s.oduncToplam += tutar;
            continue;
        }
        if (lira(doviz))
            continue;   // no currency: written as lira, counted in neither part
        const QString gun = rs.valueAt(r, kTarih).toString().left(10);
        const QString anahtar = gun + QLatin1Char('|') + doviz;
        auto it = kurSirasi.constFind(anahtar);
        if (it == kurSirasi.cend()) {
            auto k = c.query(kurSql, {gun, doviz});
            int yer = -1;
            if (!k->eof() && !k->isNull(QStringLiteral("Kur"))) {
                yer = int(kurlar.size());
                kurlar.push_back({k->value(0).toDouble(), k->value(1).toDouble()});
            }
            it = kurSirasi.insert(anahtar, yer);
        }
        satirKuru[size_t(r)] = *it;
        if (*it >= 0)
            s.oduncToplam += kurlar[size_t(*it)].kur * tutar;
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

    QString out;
    out.reserve(qsizetype(2000) + qsizetype(n) * 260);
    MaliyeBaslikYaz(out, b);

    if (n == 0) {
        satir(out, u"</vimveritransferi>");
    } else {
        satir(out, u"<kayitlar>");
        satir(out, u"<subebilgi>");
        satir(out, u"<subekodu>0000000001</subekodu>");
        satir(out, u"<subeadi>Merkez</subeadi>");
        satir(out, u"<kayit>");
    }

    const int ondalik = birim.ondalik;
    const QChar ayirac = ui::userLocale().decimalPoint().at(0);
    auto tutarMetni = [&](double x) {
        // The same text as MaliyeTutarMetni, with the separator read once per run.
        double r = YuvarlaYukari(x, ondalik);
        if (r == 0)
            r = 0;
        QString t = QString::number(r, 'f', ondalik);
        if (ayirac != u'.')
            t.replace(u'.', ayirac);
        return t;
    };

    QElapsedTimer saat;
    saat.start();
    qlonglong onceki = 0;
    long musteriSayisi = 0;
    QString musteriNo, soyadi, adi;
    for (long r = 0; r < n; ++r) {
        const qlonglong mno = rs.valueAt(r, kMusteriNo).toLongLong();
        if (musteriSayisi == 0 || mno != onceki) {
            if (musteriSayisi > 0) {
                satir(out, u"</kayit>");
                satir(out, u"<kayit>");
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
            XmlAlanYaz(out, vergiNo(kVergiKimlikNo, kVergiUzunluk, kVergiDeger), u"vkn", 10, true);
            XmlAlanYaz(out, soyadi, u"soyad", 20, true);
            XmlAlanYaz(out, adi, u"ad", 16, true);
            XmlAlanYaz(out, rs.valueAt(r, kBabaAdi).toString(), u"babaadi", 16, true);
            satir(out, u"<adres>");
            XmlAlanYaz(out, rs.valueAt(r, kAdres).toString(), u"mahcadkapidaire", 50);
            XmlAlanYaz(out, rs.valueAt(r, kIlce).toString(), u"ilceadi", 15);
            XmlAlanYaz(out, rs.valueAt(r, kPostaKod).toString(), u"pk", 5);
            XmlAlanYaz(out, rs.valueAt(r, kIlAd).toString(), u"iladi", 15);
            const QVariant ilKod = rs.valueAt(r, kIlKod);
            if (!ilKod.isNull())
                XmlAlanYaz(out, IkiHane(int16_t(ilKod.toInt())), u"ilkodu", 2);
            XmlAlanYaz(out, u"052", u"ulkekodu", 4, true);
            satir(out, u"</adres>");
            XmlAlanYaz(out, TCKimlikDuzelt(rs.valueAt(r, kTCKimlikNo).toString()), u"tckn", 11, true);
            const qlonglong vekil = rs.valueAt(r, kVekilDurum).toLongLong();
            if (vekil > 0) {
                satir(out, VelivasiSatiri(vekil));
                XmlAlanYaz(out, vergiNo(kVekilVergiKimlik, kVekilUzunluk, kVekilDeger), u"vkn", 10, true);
                XmlAlanYaz(out, rs.valueAt(r, kVekilSoyadi).toString(), u"soyad", 20, true);
                XmlAlanYaz(out, rs.valueAt(r, kVekilAdi).toString(), u"ad", 16, true);
                satir(out, u"</velivasi>");
            }
            satir(out, u"</kisi>");
            onceki = mno;
        }

        satir(out, u"<islem>");
        const QString gun = gunMetni(rs.valueAt(r, kTarih));
        const double tutar = rs.valueAt(r, kTutar).toDouble();
        if (rs.valueAt(r, kTip).toInt() == 1) {
            satir(out, u"<odver>");
            XmlAlanYaz(out, gun, u"soztar", 8, true);
            bool uzun = false;
            XmlAlanYaz(out, MaliyeSozNo(rs.valueAt(r, kSozlesmeSeri).toString(), rs.valueAt(r, kSozlesmeNo).toString(), &uzun),
                       u"sozno", 10, true);
            if (uzun)
                s.hatalar << MaliyeHataMetni(musteriNo, soyadi, adi, kSozNoUzunluk);
            const double faiz = rs.valueAt(r, kFaizTutar).toDouble();
            if (lira(rs.valueAt(r, kDoviz).toString())) {
                XmlAlanYaz(out, tutarMetni(tutar), u"otutartl", 18, true);
                XmlAlanYaz(out, u"0", u"otutarabd", 14, true);
                XmlAlanYaz(out, tutarMetni(faiz), u"ftutartl", 18, true);
                XmlAlanYaz(out, u"0", u"ftutarabd", 14, true);
            } else if (const int k = satirKuru[size_t(r)]; k >= 0) {
                const Kur& kur = kurlar[size_t(k)];
                XmlAlanYaz(out, tutarMetni(tutar * kur.kur), u"otutartl", 18, true);
                XmlAlanYaz(out, tutarMetni(tutar * kur.capraz), u"otutarabd", 14, true);
                XmlAlanYaz(out, tutarMetni(faiz * kur.kur), u"ftutartl", 18, true);
                XmlAlanYaz(out, tutarMetni(faiz * kur.capraz), u"ftutarabd", 14, true);
            } else {
                ++s.eksikKur;
                if (kurEksik)
                    kurEksik();
            }
            satir(out, u"</odver>");
        } else {
            satir(out, u"<odtah>");
            XmlAlanYaz(out, gun, u"odtar", 8, true);
            XmlAlanYaz(out, tutarMetni(tutar), u"tahtutartl", 18, true);
            XmlAlanYaz(out, u"0", u"tahtutarabd", 14, true);
            satir(out, u"</odtah>");
        }
        satir(out, u"</islem>");
        if (ilerleme && (r & 63) == 0 && saat.elapsed() >= 100) {
            ilerleme(r + 1);
            saat.restart();
        }
    }
    if (n > 0) {
        satir(out, u"</kayit> ");
        satir(out, u"</subebilgi>");
        satir(out, u"</kayitlar>");
        satir(out, u"</vimveritransferi>");
    }
    if (ilerleme)
        ilerleme(n);
    s.xml = out.toUtf8();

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
