#include "reports/MusteriDurum.h"

#include "platform/Turkish.h"

#include <sqlite3.h>

#include <algorithm>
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
    Adim& bagla(int k, qint64 v)
    {
        sqlite3_bind_int64(st_, k, v);
        return *this;
    }
    void bastan() { sqlite3_reset(st_); }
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

private:
    [[noreturn]] void hata()
    {
        const int kod = sqlite3_extended_errcode(h_);
        throw db::Error(db::engineDescription(kod, QString::fromUtf8(sqlite3_errmsg(h_))), kod);
    }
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
    // Days from the civil date (proleptic Gregorian), as differences of them are all that count.
    const int yy = m <= 2 ? y - 1 : y;
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    gun = qint64(era) * 146097 + doe;
    return true;
}

struct Sozlesme {
    int musteri = -1;   // the slot of its customer's figures; -1 for no contract
    qint64 tarih = 0;
    bool tarihVar = false;
};

struct Toplam {
    qint64 belge = 0, tahsilAdet = 0, riskAdet = 0, batakAdet = 0, meblagAdet = 0, gunAdet = 0;
    double tutar = 0, tahsil = 0, risk = 0, batak = 0, gun = 0;
};

// The documents in one fixed order, that of an index the scan of them all reads without a
// sort: the sums of floating amounts depend on their order, and the first rows read a few
// customers' documents by another index, which must add them up exactly as the whole pass.
#define BELGE_SIRASI                                                                                      \
    " ORDER BY d.Vadesi, d.SozlesmeNo, d.Tip, d.Kesideci, d.Banka, d.Sube, d.HesapNo, d.CekNo, d.Meblag," \
    " d.Doviz, d.Odenmesi, d.Gun, d.SozlesmeID, d.GirisNo"

// One document of the statement's row (SozlesmeID, Meblag, Odenmesi, Vadesi) into its
// customer's figures; simdi is today as ISO text.
void belgeEkle(Toplam& t, const Sozlesme& s, const Adim& a, std::string_view simdi)
{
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
    if (s.tarihVar && !a.bos(3) && gunSayisi(a.metin(3), vade)) {
        t.gun += double(vade - s.tarih);
        ++t.gunAdet;
    }
}

// Every customer in key order: the order that equal names keep.
const char kMusteriler[] = "SELECT MusteriNo, HukukiDurum, Adi, Soyadi, BabaAdi FROM Musteri ORDER BY MusteriNo";

// The name shown of the customer of kMusteriler's row, as UTF-8 at the end of ad: a
// person's given name first.
void gorunenAd(const Adim& a, std::string& ad)
{
    const bool kisi = !a.bos(1) && a.tam(1) == 1;
    if (kisi) {
        ad += a.metin(2);
        ad += ' ';
        ad += a.metin(3);
    } else {
        ad += a.metin(3);
        ad += ' ';
        ad += a.metin(2);
        ad += ' ';
        ad += a.metin(4);
    }
}

QString metin(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QByteArray isoGun(const QDate& gun) { return gun.toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); }

// The rows straight into a result set.
class Satirlar {
public:
    Satirlar()
        : rs_({QStringLiteral("MusteriNo"), QStringLiteral("Musteri"), QStringLiteral("ToplamBelge"),
               QStringLiteral("ToplamTutar"), QStringLiteral("Tahsil"), QStringLiteral("TahsilAdet"),
               QStringLiteral("Risk"), QStringLiteral("RiskAdet"), QStringLiteral("Batak"),
               QStringLiteral("BatakAdet"), QStringLiteral("OrtalamaMeblag"), QStringLiteral("OrtalamaGun")})
    {
    }
    void ekle(qint64 no, const QString& ad, const Toplam& x)
    {
        rs_.addInteger(no);
        rs_.addText(ad);
        rs_.addInteger(x.belge);
        reel(x.meblagAdet != 0, x.tutar);
        rs_.addReal(x.tahsil);
        rs_.addInteger(x.tahsilAdet);
        rs_.addReal(x.risk);
        rs_.addInteger(x.riskAdet);
        rs_.addReal(x.batak);
        rs_.addInteger(x.batakAdet);
        reel(x.meblagAdet != 0, x.meblagAdet ? x.tutar / double(x.meblagAdet) : 0);
        reel(x.gunAdet != 0, x.gunAdet ? x.gun / double(x.gunAdet) : 0);
    }
    db::RecordsetPtr bitir() { return rs_.finish(); }

private:
    void reel(bool var, double v)
    {
        if (var)
            rs_.addReal(v);
        else
            rs_.addNull();
    }
    db::RecordsetBuilder rs_;
};

// Contracts by key: a plain array while the keys are dense (as numbered by the program),
// a hash otherwise.
class Sozlesmeler {
public:
    void ekle(qint64 id, const Sozlesme& s) { hepsi_.emplace_back(id, s); }
    void hazirla()
    {
        qint64 enBuyuk = -1;
        bool negatif = false;
        for (const auto& [id, s] : hepsi_) {
            enBuyuk = std::max(enBuyuk, id);
            negatif = negatif || id < 0;
        }
        sik_ = !negatif && enBuyuk < 8 * qint64(hepsi_.size()) + 1024;
        if (sik_) {
            dizi_.assign(size_t(enBuyuk + 1), Sozlesme{});
            for (const auto& [id, s] : hepsi_)
                dizi_[size_t(id)] = s;
        } else {
            for (const auto& [id, s] : hepsi_)
                harita_.emplace(id, s);
        }
        hepsi_.clear();
    }
    Sozlesme* bul(qint64 id)
    {
        if (sik_) {
            if (id < 0 || id >= qint64(dizi_.size()) || dizi_[size_t(id)].musteri < 0)
                return nullptr;
            return &dizi_[size_t(id)];
        }
        const auto it = harita_.find(id);
        return it == harita_.end() ? nullptr : &it->second;
    }

private:
    std::vector<std::pair<qint64, Sozlesme>> hepsi_;
    std::vector<Sozlesme> dizi_;
    std::unordered_map<qint64, Sozlesme> harita_;
    bool sik_ = false;
};

} // namespace

db::RecordsetPtr MusteriDurumOku(db::Connection& c, const QDate& bugun)
{
    if (!c.handle())
        throw db::Error(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    return MusteriDurumOku(c.handle(), bugun);
}

db::RecordsetPtr MusteriDurumOku(sqlite3* h, const QDate& bugun)
{
    // Each customer with contracts gets a slot of figures.
    std::unordered_map<qint64, int> yuva;
    std::vector<qint64> yuvaMusteri;
    Sozlesmeler sozlesmeler;
    {
        // Customer and date of every contract, each from its own index: the contract rows,
        // with their amounts in words, are many times larger.
        Adim a(h, "SELECT SozlesmeID, MusteriNo FROM Sozlesme WHERE MusteriNo IS NOT NULL AND SozlesmeID IS NOT NULL");
        while (a.satir()) {
            const auto [it, yeni] = yuva.emplace(a.tam(1), int(yuvaMusteri.size()));
            if (yeni)
                yuvaMusteri.push_back(a.tam(1));
            Sozlesme s;
            s.musteri = it->second;
            sozlesmeler.ekle(a.tam(0), s);
        }
        sozlesmeler.hazirla();
        Adim t(h, "SELECT SozlesmeID, Tarih FROM Sozlesme WHERE Tarih IS NOT NULL AND SozlesmeID IS NOT NULL");
        while (t.satir())
            if (Sozlesme* s = sozlesmeler.bul(t.tam(0)))
                s->tarihVar = gunSayisi(t.metin(1), s->tarih);
    }

    const QByteArray bugunMetni = isoGun(bugun);
    const std::string_view simdi(bugunMetni.constData(), size_t(bugunMetni.size()));
    std::vector<Toplam> toplamlar(yuvaMusteri.size());
    {
        Adim a(h, "SELECT d.SozlesmeID, d.Meblag, d.Odenmesi, d.Vadesi FROM SozlesmeDetay d"
                  " WHERE d.SozlesmeID IS NOT NULL" BELGE_SIRASI);
        while (a.satir())
            if (const Sozlesme* s = sozlesmeler.bul(a.tam(0)))
                belgeEkle(toplamlar[size_t(s->musteri)], *s, a, simdi);
    }

    // Names of the customers who have documents, and their order.
    std::vector<qint64> numaralar;
    std::vector<QString> adlar;
    {
        std::string ad;
        Adim a(h, kMusteriler);
        while (a.satir()) {
            const auto y = yuva.find(a.tam(0));
            if (y == yuva.end() || toplamlar[size_t(y->second)].belge == 0)
                continue;
            numaralar.push_back(a.tam(0));
            ad.clear();
            gorunenAd(a, ad);
            adlar.push_back(metin(ad));
        }
    }
    const std::vector<int> sira = tr::sortOrder(adlar);

    Satirlar rs;
    for (int i : sira)
        rs.ekle(numaralar[size_t(i)], adlar[size_t(i)], toplamlar[size_t(yuva[numaralar[size_t(i)]])]);
    return rs.bitir();
}

db::RecordsetPtr MusteriDurumIlkSatirlar(sqlite3* h, const QDate& bugun, int adet)
{
    // Every name (a few tens of thousands of short rows), and the first ones in order: there
    // is no index in the Turkish order to read them from. The names are kept as their bytes,
    // one after another: a text object each would cost more than the reading.
    std::vector<qint64> numaralar;
    std::string baytlar;
    std::vector<std::pair<size_t, size_t>> yerler;
    {
        Adim a(h, kMusteriler);
        while (a.satir()) {
            numaralar.push_back(a.tam(0));
            const size_t bas = baytlar.size();
            gorunenAd(a, baytlar);
            yerler.emplace_back(bas, baytlar.size() - bas);
        }
    }
    std::vector<std::string_view> adlar;
    adlar.reserve(yerler.size());
    for (const auto& [bas, boy] : yerler)
        adlar.emplace_back(baytlar.data() + bas, boy);
    const tr::SortKeys anahtar(adlar);
    std::vector<uint32_t> sira(adlar.size());
    for (size_t i = 0; i < sira.size(); ++i)
        sira[i] = uint32_t(i);
    // Equal names keep their key order, as the whole pass's stable sort keeps them.
    auto once = [&anahtar](uint32_t x, uint32_t y) {
        const int k = anahtar.compare(x, y);
        return k < 0 || (k == 0 && x < y);
    };

    const QByteArray bugunMetni = isoGun(bugun);
    const std::string_view simdi(bugunMetni.constData(), size_t(bugunMetni.size()));
    Adim sozlesme(h, "SELECT SozlesmeID, Tarih FROM Sozlesme WHERE MusteriNo = ?1");
    Adim belge(h, "SELECT d.SozlesmeID, d.Meblag, d.Odenmesi, d.Vadesi FROM SozlesmeDetay d"
                  " WHERE d.SozlesmeID IN (SELECT SozlesmeID FROM Sozlesme WHERE MusteriNo = ?1)" BELGE_SIRASI);
    std::vector<std::pair<qint64, Sozlesme>> sozlesmeleri;
    Satirlar rs;
    int yazilan = 0;
    size_t siradaki = 0;
    // The names in order a batch at a time: customers without documents are left out, so a
    // screen may need more names than rows.
    const size_t parti = size_t(std::max(adet, 16)) * 2;
    while (yazilan < adet && siradaki < sira.size()) {
        const size_t son = std::min(sira.size(), siradaki + parti);
        std::partial_sort(sira.begin() + ptrdiff_t(siradaki), sira.begin() + ptrdiff_t(son), sira.end(), once);
        for (; siradaki < son && yazilan < adet; ++siradaki) {
            const qint64 no = numaralar[sira[siradaki]];
            sozlesmeleri.clear();
            sozlesme.bastan();
            sozlesme.bagla(1, no);
            while (sozlesme.satir()) {
                Sozlesme s;
                if (!sozlesme.bos(1))
                    s.tarihVar = gunSayisi(sozlesme.metin(1), s.tarih);
                sozlesmeleri.emplace_back(sozlesme.tam(0), s);
            }
            if (sozlesmeleri.empty())
                continue;
            Toplam t;
            belge.bastan();
            belge.bagla(1, no);
            while (belge.satir())
                for (const auto& [id, s] : sozlesmeleri)
                    if (id == belge.tam(0)) {
                        belgeEkle(t, s, belge, simdi);
                        break;
                    }
            if (t.belge == 0)
                continue;
            rs.ekle(no, metin(adlar[sira[siradaki]]), t);
            ++yazilan;
        }
    }
    return rs.bitir();
}
