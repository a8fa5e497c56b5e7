#include "reports/MusteriDurum.h"

#include "platform/Turkish.h"

#include <sqlite3.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A prepared statement stepped by hand: the documents are read once, a column at a time,
// without a value object per cell.
class Adim {
public:
    Adim(sqlite3* h, const char* sql) : h_(h)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK)
            hata();
    }
    ~Adim() { sqlite3_finalize(st_); }
    Adim(const Adim&) = delete;
    Adim& operator=(const Adim&) = delete;
    bool satir()
    {
        const int r = sqlite3_step(st_);
        if (r == SQLITE_ROW)
            return true;
        if (r != SQLITE_DONE)
            hata();
        return false;
    }
    bool bos(int k) const { return sqlite3_column_type(st_, k) == SQLITE_NULL; }
    qint64 tam(int k) const { return sqlite3_column_int64(st_, k); }
    double reel(int k) const { return sqlite3_column_double(st_, k); }
    std::string_view metin(int k) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, k));
        return p ? std::string_view(p, size_t(sqlite3_column_bytes(st_, k))) : std::string_view();
    }
    QString qmetin(int k) const
    {
        const std::string_view m = metin(k);
        return QString::fromUtf8(m.data(), qsizetype(m.size()));
    }

private:
    [[noreturn]] void hata() { throw db::Error(QString::fromUtf8(sqlite3_errmsg(h_)), sqlite3_extended_errcode(h_)); }
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

// The day number of an ISO date "YYYY-MM-DD"; false for anything else.
bool gunSayisi(std::string_view t, qint64& gun)
{
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return false;
    auto sayi = [&](size_t bas, size_t boy) {
        int n = 0;
        for (size_t i = bas; i < bas + boy; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            n = n * 10 + (t[i] - '0');
        }
        return n;
    };
    const int y = sayi(0, 4), m = sayi(5, 2), d = sayi(8, 2);
    if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    gun = QDate(y, m, d).toJulianDay();
    return gun != 0 || QDate(y, m, d).isValid();
}

struct Sozlesme {
    qint64 musteri;
    qint64 tarih;
    bool tarihVar;
};

struct Toplam {
    qint64 belge = 0, tahsilAdet = 0, riskAdet = 0, batakAdet = 0, meblagAdet = 0, gunAdet = 0;
    double tutar = 0, tahsil = 0, risk = 0, batak = 0, gun = 0;
};

} // namespace

db::RecordsetPtr MusteriDurumOku(db::Connection& c, const QDate& bugun)
{
    sqlite3* h = c.handle();
    if (!h)
        throw db::Error(QStringLiteral("Veri tabanı bağlantısı açık değil."));

    std::unordered_map<qint64, Sozlesme> sozlesmeler;
    {
        Adim a(h, "SELECT SozlesmeID, MusteriNo, Tarih FROM Sozlesme WHERE MusteriNo IS NOT NULL");
        while (a.satir()) {
            Sozlesme s{a.tam(1), 0, false};
            s.tarihVar = !a.bos(2) && gunSayisi(a.metin(2), s.tarih);
            sozlesmeler.emplace(a.tam(0), s);
        }
    }

    const QByteArray bugunMetni = bugun.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    const std::string_view simdi(bugunMetni.constData(), size_t(bugunMetni.size()));
    std::unordered_map<qint64, Toplam> toplamlar;
    {
        Adim a(h, "SELECT SozlesmeID, Meblag, Odenmesi, Vadesi FROM SozlesmeDetay");
        while (a.satir()) {
            const auto s = sozlesmeler.find(a.tam(0));
            if (a.bos(0) || s == sozlesmeler.end())
                continue;
            Toplam& t = toplamlar[s->second.musteri];
            ++t.belge;
            const bool meblagVar = !a.bos(1);
            const double meblag = meblagVar ? a.reel(1) : 0;
            if (meblagVar) {
                t.tutar += meblag;
                ++t.meblagAdet;
            }
            if (a.bos(2)) {
                t.batak += meblag;
                ++t.batakAdet;
            } else if (a.metin(2) <= simdi) {
                t.tahsil += meblag;
                ++t.tahsilAdet;
            } else {
                t.risk += meblag;
                ++t.riskAdet;
            }
            qint64 vade;
            if (s->second.tarihVar && !a.bos(3) && gunSayisi(a.metin(3), vade)) {
                t.gun += double(vade - s->second.tarih);
                ++t.gunAdet;
            }
        }
    }

    // Names of the customers who have documents, and their order.
    std::vector<qint64> numaralar;
    std::vector<QString> adlar;
    {
        Adim a(h, "SELECT MusteriNo, HukukiDurum, Adi, Soyadi, BabaAdi FROM Musteri");
        while (a.satir()) {
            if (!toplamlar.count(a.tam(0)))
                continue;
            numaralar.push_back(a.tam(0));
            const bool kisi = !a.bos(1) && a.tam(1) == 1;
            adlar.push_back(kisi ? a.qmetin(2) + QLatin1Char(' ') + a.qmetin(3)
                                 : a.qmetin(3) + QLatin1Char(' ') + a.qmetin(2) + QLatin1Char(' ') + a.qmetin(4));
        }
    }
    const std::vector<int> sira = tr::sortOrder(adlar);

    // The rows go to a table of the connection's own temporary store, so that the window
    // holds them as any other result set; the table is dropped once they are read.
    c.exec(QStringLiteral("DROP TABLE IF EXISTS temp.MusteriDurum"));
    c.exec(QStringLiteral("CREATE TEMP TABLE MusteriDurum (Sira INTEGER PRIMARY KEY, MusteriNo, Musteri,"
                          " ToplamBelge, ToplamTutar, Tahsil, TahsilAdet, Risk, RiskAdet, Batak, BatakAdet,"
                          " OrtalamaMeblag, OrtalamaGun)"));
    db::RecordsetPtr rs;
    try {
        {
            db::Transaction t(c);
            const QString ekle = QStringLiteral("INSERT INTO temp.MusteriDurum VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            qint64 n = 0;
            for (int i : sira) {
                const Toplam& x = toplamlar[numaralar[size_t(i)]];
                const QVariant yok;
                c.exec(ekle, {++n, numaralar[size_t(i)], adlar[size_t(i)], x.belge,
                              x.meblagAdet ? QVariant(x.tutar) : yok, x.tahsil, x.tahsilAdet, x.risk, x.riskAdet,
                              x.batak, x.batakAdet, x.meblagAdet ? QVariant(x.tutar / double(x.meblagAdet)) : yok,
                              x.gunAdet ? QVariant(x.gun / double(x.gunAdet)) : yok});
            }
            t.commit();
        }
        rs = c.query(QStringLiteral("SELECT MusteriNo, Musteri, ToplamBelge, ToplamTutar, Tahsil, TahsilAdet, Risk,"
                                    " RiskAdet, Batak, BatakAdet, OrtalamaMeblag, OrtalamaGun"
                                    " FROM temp.MusteriDurum ORDER BY Sira"));
    } catch (...) {
        c.exec(QStringLiteral("DROP TABLE IF EXISTS temp.MusteriDurum"));
        throw;
    }
    c.exec(QStringLiteral("DROP TABLE IF EXISTS temp.MusteriDurum"));
    return rs;
}
