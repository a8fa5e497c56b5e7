/*
 * Fills a new SQLite database with invented but consistent business data, working on a hidden
 * temporary file that is renamed to the target only after commit and close. The stages run in a
 * fixed order because each feeds the next: customers give numbers to contracts, contracts give
 * interest and totals to invoices, and foreign-currency documents collect the days that need an
 * exchange rate. The data's random choices come from one seeded Zar, so adding, removing or moving
 * a draw changes what is generated after it. Rows are written through Komut, and any failure
 * becomes a db::Error after the temporary file has been cleaned up.
 */
#include "core/DefterUret.h"

#include "core/Genel.h"
#include "core/Sema.h"
#include "platform/Database.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <set>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// ---- a small fixed generator, so that the book is the same on every machine ----

class Zar {
public:
    // Seed 0 is replaced by 1, so both seeds give the same sequence.
    explicit Zar(uint64_t tohum) : s_(tohum ? tohum : 1) {}
    // The state itself only moves by adding the constant, with unsigned wrap-around; the mixing
    // works on the copy z and never flows back into s_.
    uint64_t sayi()
    {
        // splitmix64
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are included: aralik(1, 3) gives 1, 2 or 3. b must not be below a, since b = a - 1
    // would make the divisor zero.
    int aralik(int a, int b) { return a + int(sayi() % uint64_t(b - a + 1)); }  // a..b
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor is 2 to the
    // power -53. The result therefore never reaches 1, which callers rely on when they turn it
    // into an index.
    double kesir() { return double(sayi() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    // Takes one draw whatever p is; 0 never succeeds and 100 always does.
    bool yuzde(double p) { return kesir() * 100.0 < p; }
    template <typename T, size_t N> const T& sec(const T (&a)[N]) { return a[sayi() % N]; }

private:
    uint64_t s_;
};

// ---- names and places ----

const char* const kErkek[] = {
    "Ahmet", "Mehmet", "Mustafa", "Ali", "Hüseyin", "Hasan", "İbrahim", "İsmail", "Osman", "Yusuf",
    "Murat", "Ömer", "Ramazan", "Halil", "Süleyman", "Abdullah", "Mahmut", "Salih", "Kemal", "Recep",
    "Fatih", "Emre", "Burak", "Serkan", "Cem", "Kadir", "Erkan", "Gökhan", "Tuncay", "Şükrü",
    "Çetin", "Ünal", "Özgür", "Doğan", "Uğur", "İlker", "Volkan", "Orhan", "Selçuk", "Yaşar",
    "Necati", "Şevket", "Tahsin", "Rıza", "Cengiz", "Erdal", "Nihat", "Oğuz", "Sinan", "Levent",
};
// sec picks by remainder of the table's length, so adding or reordering entries in any of these
// tables changes the book that a given seed produces.
const char* const kKadin[] = {
    "Fatma", "Ayşe", "Emine", "Hatice", "Zeynep", "Elif", "Meryem", "Şerife", "Zehra", "Sultan",
    "Hanife", "Merve", "Özlem", "Gülsüm", "Esra", "Büşra", "Derya", "Sevgi", "Nurcan", "Çiğdem",
    "Gülşen", "Şule", "Yasemin", "İpek", "Ebru", "Aynur", "Filiz", "Nesrin", "Songül", "Dilek",
};
const char* const kSoyad[] = {
    "Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk", "Aydın", "Özdemir",
    "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara", "Koç", "Kurt", "Özkan", "Şimşek",
    "Polat", "Özcan", "Korkmaz", "Çakır", "Erdoğan", "Yavuz", "Can", "Acar", "Şen", "Aktaş",
    "Güler", "Yalçın", "Güneş", "Bozkurt", "Bulut", "Keskin", "Ünal", "Turan", "Gül", "Özer",
    "İşler", "Uçar", "Kaplan", "Tekin", "Avcı", "Sarı", "Taş", "Karataş", "Çiftçi", "Eren",
    "Ateş", "Ekinci", "Kocabaş", "Başaran", "Türkmen", "Gündoğdu", "Tuncer", "Aksoy", "Işık", "Ağca",
    "Akgül", "Duman", "Erdem", "Karakaya", "Oral", "Sönmez", "Tan", "Uysal", "Yücel", "Zengin",
};
const char* const kFirmaAd[] = {
    "Yıldız", "Anadolu", "Marmara", "Ege", "Karadeniz", "Akdeniz", "Başkent", "Doğuş", "Güven", "Birlik",
    "Özgür", "Umut", "Çağdaş", "Deniz", "Altın", "Kardelen", "Lale", "Toros", "Erciyes", "Uludağ",
    "Işık", "Şafak", "Öncü", "Gökçe", "Pınar", "Ufuk", "Asya", "Zirve", "Doruk", "Çınar",
};
const char* const kSektor[] = {
    "Tekstil", "İnşaat", "Gıda", "Otomotiv", "Mobilya", "Turizm", "Tarım", "Elektrik", "Plastik",
    "Kimya", "Nakliyat", "Ambalaj", "Metal", "Kuyumculuk", "Petrol", "Makina", "Yapı", "Ticaret",
};
const char* const kCadde[] = {
    "Atatürk", "Cumhuriyet", "İstiklal", "İnönü", "Fevzi Çakmak", "Gazi", "Menderes", "Kazım Karabekir",
    "Mimar Sinan", "Yavuz Selim", "Barbaros", "Hürriyet", "Bağdat", "Millet", "Mithatpaşa", "Necatibey",
    "Talatpaşa", "Çarşı", "Gül", "Lale", "Okul", "Değirmen", "Şehit Er", "Zafer", "Kıbrıs",
};
const char* const kMahalle[] = {
    "Yenimahalle", "Cumhuriyet", "Fatih", "Merkez", "Yeşiltepe", "Kocatepe", "Bahçelievler", "Esentepe",
    "Güzelyalı", "Çamlık", "Sanayi", "İstasyon", "Karşıyaka", "Pınarbaşı", "Hürriyet",
};
const char* const kBanka[] = {
    "Ziraat Bankası", "Halkbank", "Vakıfbank", "İş Bankası", "Garanti", "Yapı Kredi", "Akbank",
    "Denizbank", "Finansbank", "TEB", "HSBC", "ING Bank", "Şekerbank", "Anadolubank", "Kuveyt Türk",
    "Albaraka Türk", "Türkiye Finans", "Odeabank",
};

// il is used directly as an index by ilceSec, so it must stay between 0 and 81.
struct Ilce { int il; const char* ad; };
// Districts of the large provinces; elsewhere "Merkez".
const Ilce kIlceler[] = {
    {34, "Kadıköy"}, {34, "Beşiktaş"}, {34, "Şişli"}, {34, "Üsküdar"}, {34, "Bakırköy"}, {34, "Fatih"},
    {34, "Beyoğlu"}, {34, "Ümraniye"}, {34, "Bağcılar"}, {34, "Pendik"}, {34, "Esenyurt"}, {34, "Kartal"},
    {6, "Çankaya"}, {6, "Keçiören"}, {6, "Yenimahalle"}, {6, "Mamak"}, {6, "Etimesgut"}, {6, "Sincan"},
    {35, "Konak"}, {35, "Karşıyaka"}, {35, "Bornova"}, {35, "Buca"}, {35, "Çiğli"},
    {16, "Osmangazi"}, {16, "Nilüfer"}, {16, "Yıldırım"}, {7, "Muratpaşa"}, {7, "Kepez"},
    {1, "Seyhan"}, {1, "Çukurova"}, {42, "Selçuklu"}, {42, "Meram"}, {27, "Şahinbey"}, {27, "Şehitkamil"},
    {41, "İzmit"}, {41, "Gebze"}, {38, "Melikgazi"}, {38, "Kocasinan"},
};

// Provinces weighted by their share of business.
int ilSec(Zar& z)
{
    // One draw is read against cumulative limits, so each share is the gap to the limit before it.
    // A p of 50 passes 35 and 47 and stops below 56, giving 35, whose share is 9 percent.
    const double p = z.kesir() * 100;
    if (p < 35) return 34;
    if (p < 47) return 6;
    if (p < 56) return 35;
    if (p < 61) return 16;
    if (p < 65) return 7;
    if (p < 68) return 1;
    if (p < 71) return 42;
    if (p < 74) return 27;
    if (p < 77) return 41;
    if (p < 79) return 38;
    // The remaining 21 percent is spread evenly over all codes, so the provinces named above can
    // come up here too.
    return z.aralik(1, 81);
}

QString ilceSec(Zar& z, int il)
{
    // Built once, on the first call. The 82 slots let codes 1 to 81 index it without an offset;
    // slot 0 stays empty.
    static const std::vector<std::vector<QString>> ilceler = [] {
        std::vector<std::vector<QString>> v(82);
        for (const Ilce& i : kIlceler)
            v[size_t(i.il)].push_back(QString::fromUtf8(i.ad));
        return v;
    }();
    const auto& aday = ilceler[size_t(il)];
    // A province without listed districts returns before the second test and takes no draw.
    // Elsewhere one call in ten also answers Merkez, and the rest take a further draw for the
    // district.
    if (aday.empty() || z.yuzde(10))
        return QStringLiteral("Merkez");
    return aday[z.sayi() % aday.size()];
}

QString u(const char* s) { return QString::fromUtf8(s); }

// The number is built as text so that leading zeros survive; sifirsizBas keeps the first digit
// between 1 and 9.
QString rakamlar(Zar& z, int n, bool sifirsizBas)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + ((i == 0 && sifirsizBas) ? z.aralik(1, 9) : z.aralik(0, 9)));
    return s;
}

// A national identity number with its two check digits.
QString tcKimlik(Zar& z)
{
    int d[11];
    d[0] = z.aralik(1, 9);
    for (int i = 1; i < 9; ++i)
        d[i] = z.aralik(0, 9);
    const int tek = d[0] + d[2] + d[4] + d[6] + d[8], cift = d[1] + d[3] + d[5] + d[7];
    // The difference can be negative, and C++ then gives a negative remainder, so 10 is added
    // before the second one. For 123456789 the sums are 25 and 20: 175 - 20 = 155 gives 5. The ten
    // digits then add up to 50, so the last digit is 0 and the number is 12345678950.
    d[9] = ((tek * 7 - cift) % 10 + 10) % 10;
    int t = 0;
    for (int i = 0; i < 10; ++i)
        t += d[i];
    d[10] = t % 10;
    QString s;
    for (int i : d)
        s += QChar(u'0' + i);
    return s;
}

// A tax number with its check digit.
QString vergiNo(Zar& z)
{
    int d[10];
    int toplam = 0;
    for (int i = 0; i < 9; ++i) {
        d[i] = z.aralik(0, 9);
        // Each digit is shifted by its place, multiplied by a power of two and reduced modulo 9.
        // For 123456789 each shifted digit becomes 0, the sum is 0 and the check digit is 0,
        // giving 1234567890.
        const int t = (d[i] + 9 - i) % 10;
        int v = (t * (1 << (9 - i))) % 9;
        // Only t = 9 gets here, because a power of two shares no factor with 9; its remainder of 0
        // counts as 9.
        if (t != 0 && v == 0)
            v = 9;
        toplam += v;
    }
    // The outer remainder turns a 10 into 0 when the sum is a multiple of ten.
    d[9] = (10 - toplam % 10) % 10;
    QString s;
    for (int i : d)
        s += QChar(u'0' + i);
    return s;
}

// Counts characters, not UTF-8 bytes, and trims afterwards because the cut may fall just behind a
// space.
QString kisaltilmis(const QString& s, int n) { return s.left(n).trimmed(); }

double yuvarla2(double x) { return std::round(x * 100.0) / 100.0; }

// Takes a Julian day, the form in which dates are kept here so that adding days is plain integer
// arithmetic. The result is exactly ten bytes, which holds for four-digit years.
QByteArray iso(qint64 jd)
{
    int y, m, d;
    QDate::fromJulianDay(jd).getDate(&y, &m, &d);
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return QByteArray(b, 10);
}

// ---- statements ----

[[noreturn]] void hata(sqlite3* h, const char* ne)
{
    throw db::Error(QStringLiteral("%1: %2").arg(QString::fromUtf8(ne), QString::fromUtf8(sqlite3_errmsg(h))),
                    sqlite3_extended_errcode(h));
}

// sqlite3_exec runs all statements in the text, so several may be given at once, separated by
// semicolons.
void calistir(sqlite3* h, const QString& sql)
{
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        hata(h, "Defter yazılamadı");
}

// A prepared statement whose binders fill the placeholders from left to right, each call advancing
// i_, until yap runs the row and starts again at the first. SQLite keeps bindings across a reset,
// so a row must bind every placeholder or it inherits the previous row's value. Binding one too
// many fails and throws. The object must be gone before the connection is closed, which is why
// each one below lives in its own block.
class Komut {
public:
    Komut(sqlite3* h, const char* sql) : h_(h)
    {
        // When this throws, the destructor does not run, but nothing leaks: SQLite sets the
        // statement to null if preparing fails.
        if (sqlite3_prepare_v2(h, sql, -1, &s_, nullptr) != SQLITE_OK)
            hata(h, "Defter yazılamadı");
    }
    ~Komut() { sqlite3_finalize(s_); }
    // A copy would finalize the same statement twice.
    Komut(const Komut&) = delete;
    Komut& operator=(const Komut&) = delete;

    Komut& n() { return sonuc(sqlite3_bind_null(s_, ++i_)); }
    // An empty or null QString is stored as empty text, not as NULL; use n() for NULL.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b ends with this call.
    Komut& t(const QString& v)
    {
        const QByteArray b = v.toUtf8();
        return sonuc(sqlite3_bind_text(s_, ++i_, b.constData(), int(b.size()), SQLITE_TRANSIENT));
    }
    Komut& t(const QByteArray& b) { return sonuc(sqlite3_bind_text(s_, ++i_, b.constData(), int(b.size()), SQLITE_TRANSIENT)); }
    Komut& t(const char* v) { return sonuc(sqlite3_bind_text(s_, ++i_, v, -1, SQLITE_TRANSIENT)); }
    Komut& i(qint64 v) { return sonuc(sqlite3_bind_int64(s_, ++i_, v)); }
    Komut& d(double v) { return sonuc(sqlite3_bind_double(s_, ++i_, v)); }
    // Binds NULL when var is false but still uses up the placeholder, so the values after it keep
    // their places.
    Komut& dn(double v, bool var) { return var ? d(v) : n(); }
    void yap()
    {
        // An insert or update returns no rows, so anything but SQLITE_DONE is an error, such as a
        // broken constraint.
        if (sqlite3_step(s_) != SQLITE_DONE)
            hata(h_, "Defter yazılamadı");
        sqlite3_reset(s_);
        i_ = 0;
    }

private:
    Komut& sonuc(int r)
    {
        if (r != SQLITE_OK)
            hata(h_, "Defter yazılamadı");
        return *this;
    }
    sqlite3* h_;
    sqlite3_stmt* s_ = nullptr;
    int i_ = 0;
};

// ---- exchange rates ----

// The dollar's rate in lira over the years (new lira), with small daily moves.
double dolarKuru(qint64 jd, Zar& z)
{
    // The points must stay in date order, because the search below stops at the first one that is
    // not before jd.
    static const std::pair<qint64, double> noktalar[] = {
        {QDate(2004, 1, 1).toJulianDay(), 1.40}, {QDate(2006, 1, 1).toJulianDay(), 1.35},
        {QDate(2008, 6, 1).toJulianDay(), 1.20}, {QDate(2009, 3, 1).toJulianDay(), 1.70},
        {QDate(2012, 1, 1).toJulianDay(), 1.85}, {QDate(2015, 1, 1).toJulianDay(), 2.30},
        {QDate(2018, 1, 1).toJulianDay(), 3.80}, {QDate(2021, 1, 1).toJulianDay(), 7.40},
        {QDate(2022, 1, 1).toJulianDay(), 13.50}, {QDate(2024, 1, 1).toJulianDay(), 29.50},
        {QDate(2025, 1, 1).toJulianDay(), 35.30},
    };
    double k = noktalar[0].second;
    for (size_t i = 1; i < std::size(noktalar); ++i)
        if (jd <= noktalar[i].first) {
            const auto& [j0, k0] = noktalar[i - 1];
            const auto& [j1, k1] = noktalar[i];
            // Straight line between two points: 2023-01-01 lies 365 of 730 days between 13.50 and
            // 29.50, giving 21.50. The max holds days before the first point at its rate.
            k = k0 + (k1 - k0) * double(std::max<qint64>(jd - j0, 0)) / double(j1 - j0);
            break;
        } else {
            // Runs for each point already passed, so a day after the last point keeps that point's
            // rate.
            k = noktalar[i].second;
        }
    // Moves the rate by at most half a percent either way.
    return k * (1.0 + (z.kesir() - 0.5) * 0.01);
}

// Units of US dollar per unit of the currency, roughly.
double caprazKur(const QByteArray& doviz, Zar& z)
{
    double c = 1.0;
    if (doviz == "EUR") c = 1.20;
    else if (doviz == "GBP") c = 1.45;
    else if (doviz == "CHF") c = 1.02;
    // The dollar is exactly 1 and takes no draw; the others move by up to two percent, so EUR
    // stays between 1.176 and 1.224.
    return doviz == "USD" ? 1.0 : c * (1.0 + (z.kesir() - 0.5) * 0.04);
}

// musteri holds the customer's number as stored in Musteri, not a position in the list, and is 0
// when there are no customers.
struct Sozlesme {
    qint64 jd;
    int musteri;
    int belge;
};

struct FaturaOlay {
    qint64 jd;
    int sozlesme;   // index into contracts, -1 for an invoice without a contract
    int musteri;
};

} // namespace

void DefterUret(const QString& path, const DefterOlcu& olcu, const std::function<void(const QString&)>& ilerleme)
{
    // Calling an empty std::function would throw, so a caller that gave none is simply not told.
    auto haber = [&](const QString& s) {
        if (ilerleme)
            ilerleme(s);
    };
    const QFileInfo hedef(path);
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // tested as well.
    if (hedef.exists() || hedef.isSymLink())
        throw db::Error(QStringLiteral("Dosya zaten var: %1").arg(path));
    // Placed in the target's own folder so that the final rename stays on one file system; the
    // random part keeps simultaneous runs apart.
    const QString is = hedef.absolutePath() + QStringLiteral("/.") + hedef.fileName() + QStringLiteral(".")
                       + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp");
    VeritabaniOlustur(is);

    sqlite3* h = nullptr;
    // Closes before removing, since some systems refuse to delete an open file. Closing a null
    // handle does nothing, so this also works after h has been cleared.
    auto temizle = [&] {
        sqlite3_close(h);
        h = nullptr;
        QFile::remove(is);
    };
    try {
        // Without the create flag a missing work file is an error rather than a new empty
        // database. NOMUTEX means that only one thread at a time may use the connection.
        if (sqlite3_open_v2(QFile::encodeName(is).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            hata(h, "Defter açılamadı");
        db::registerTurkish(h);
        // The work file is thrown away on any failure, so it needs no journal.
        calistir(h, QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                                   " PRAGMA cache_size = -262144; PRAGMA temp_store = MEMORY"));
        calistir(h, QStringLiteral("BEGIN"));
        // Indexes are built once at the end: much faster than keeping them up row by row.
        for (const QString& ix : IndexSql())
            calistir(h, QStringLiteral("DROP INDEX ") + ix.section(QLatin1Char(' '), 2, 2));

        Zar z(olcu.tohum);
        std::vector<QString> iller(82);
        {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(h, "SELECT IlKod, Il FROM Il_Trafik_Kodu", -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                const int k = sqlite3_column_int(s, 0);
                // Codes index iller directly, so those outside 1 to 81 are passed over.
                if (k > 0 && k < 82)
                    iller[size_t(k)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            }
            sqlite3_finalize(s);
        }
        {
            // An UPDATE, so the Firma row must already exist. Only the six question marks are
            // bound; the literals between them take no call.
            Komut f(h, "UPDATE Firma SET Kuruluskod = '11', VergiKimlikNo = ?, Tur = 2, Soyadi = ?, Adi = ?,"
                       " BabaAdi = '', Adres = ?, Ilce = ?, PostaKod = ?, IlKod = 34, FaturaSeri = 'FB',"
                       " SozlesmeSeri = 'B'");
            f.t(vergiNo(z)).t(u("ÖRNEK FİNANSMAN")).t(u("A.Ş.")).t(u("Büyükdere Cad. No:120"))
                .t(u("Şişli")).t(QStringLiteral("34394")).yap();
        }

        // ---- customers ----
        haber(QStringLiteral("Müşteriler"));
        std::vector<int> numaralar;
        numaralar.reserve(size_t(olcu.musteri));
        {
            Komut m(h, "INSERT INTO Musteri (MusteriNo, VergiKimlikNo, Soyadi, Adi, BabaAdi, Adres, Ilce, PostaKod,"
                       " IlKod, Il_Ad, UlkeKod, TCKimlikNo, Uyruk, VekilDurum, VekilVergiKimlik, VekilSoyadi,"
                       " VekilAdi, VergiDairesi, HukukiDurum, Aranacak)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'TR', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            int no = 0;
            for (int k = 0; k < olcu.musteri; ++k) {
                // The step is at least 1, so the numbers rise strictly and never repeat.
                no += z.yuzde(8) ? z.aralik(2, 4) : 1;  // numbers typed by hand leave a few gaps
                numaralar.push_back(no);
                const bool kisi = z.yuzde(70);
                QString soyadi, adi, baba;
                int hukuki = 1;
                // Marks the last 3 percent of firms, whose legal form is stored as NULL; persons
                // keep the value 1.
                bool hukukiNull = false;
                if (kisi) {
                    soyadi = u(z.sec(kSoyad));
                    adi = u(z.yuzde(55) ? z.sec(kErkek) : z.sec(kKadin));
                    // Two eight-letter names and the space make 17 characters, so the longest
                    // pairs lose their last letter.
                    if (z.yuzde(15))  // two first names
                        adi = kisaltilmis(adi + QLatin1Char(' ') + u(z.sec(kErkek)), 16);
                    baba = z.yuzde(90) ? u(z.sec(kErkek)) : QString();
                } else {
                    soyadi = kisaltilmis(u(z.sec(kFirmaAd)) + QLatin1Char(' ') + u(z.sec(kSektor)), 20);
                    const double p = z.kesir() * 100;
                    // One draw again read against cumulative limits: 55, 30, 8, 4 and 3 percent of
                    // firms.
                    if (p < 55) { hukuki = 6; adi = u("San. ve Tic."); baba = u("Ltd. Şti."); }
                    else if (p < 85) { hukuki = 5; adi = u("San. Tic."); baba = u("A.Ş."); }
                    else if (p < 93) { hukuki = 3; adi = u("Ticaret"); baba = u("Koll. Şti."); }
                    else if (p < 97) { hukuki = 8; adi = u("Kooperatifi"); baba = QString(); }
                    else { hukukiNull = true; adi = u("Ticaret"); baba = QString(); }
                }
                const int il = ilSec(z);
                const QString ilce = ilceSec(z, il);
                QString adres;
                if (z.yuzde(50))
                    adres = u(z.sec(kCadde)) + QStringLiteral(" Cad. No:%1").arg(z.aralik(1, 250));
                else
                    adres = u(z.sec(kMahalle)) + QStringLiteral(" Mah. ") + u(z.sec(kCadde))
                            + QStringLiteral(" Sok. No:%1/%2").arg(z.aralik(1, 90)).arg(z.aralik(1, 20));
                // The tax office is named after the district, or after the province when the
                // district is only Merkez.
                const QString vd = ilce == QLatin1String("Merkez") ? kisaltilmis(iller[size_t(il)], 20) : ilce;
                // Firms always get a tax number and never an identity number; persons always get
                // an identity number and in four cases out of ten a tax number too. The postal
                // code is the province code followed by three digits, padded to five: province 6
                // with 42 gives 6042, stored as 06042.
                m.i(no).t(kisi && z.yuzde(60) ? QString() : vergiNo(z)).t(soyadi).t(adi).t(baba)
                    .t(kisaltilmis(adres, 50)).t(ilce).t(QStringLiteral("%1").arg(il * 1000 + z.aralik(0, 999), 5, 10, QLatin1Char('0')))
                    .i(il).t(iller[size_t(il)]).t(kisi ? tcKimlik(z) : QString())
                    .i(z.yuzde(1) ? 2 : 1).i(0).t(QString()).t(QString()).t(QString()).t(vd);
                if (hukukiNull)
                    m.n();
                else
                    m.i(hukuki);
                m.t(AranacakOlustur(soyadi, adi, baba)).yap();
            }
        }

        // ---- contracts: dates first, then numbered in date order as they were entered ----
        haber(QStringLiteral("Sözleşmeler"));
        const qint64 bas = QDate(2004, 1, 2).toJulianDay(), son = QDate(2024, 12, 31).toJulianDay();
        std::vector<Sozlesme> soz(size_t(olcu.sozlesme));
        // Holds positions in numaralar, shuffled below so that the busiest customers are not
        // simply those with the lowest numbers.
        std::vector<int> agirlik(numaralar.size());
        for (size_t k = 0; k < agirlik.size(); ++k)
            agirlik[k] = int(k);
        for (size_t k = agirlik.size(); k > 1; --k)
            std::swap(agirlik[k - 1], agirlik[z.sayi() % k]);
        // Running total of documents over all contracts, compared with the target further down.
        long fazla = 0;
        for (Sozlesme& s : soz) {
            qint64 jd;
            // Draws again until the day is a weekday; Qt counts Monday as 1, so 6 and 7 are the
            // weekend.
            do
                jd = bas + qint64(z.sayi() % uint64_t(son - bas + 1));
            while (QDate::fromJulianDay(jd).dayOfWeek() > 5);
            s.jd = jd;
            // A few customers bring most of the business.
            const double r = std::pow(z.kesir(), 1.5);
            // The power pulls r towards 0 and so favours the front of the shuffled list. A draw of
            // 0.25 becomes 0.125, slot 6250 of 50000, so a quarter of the contracts go to an
            // eighth of the customers.
            s.musteri = numaralar.empty() ? 0 : numaralar[size_t(agirlik[size_t(r * double(agirlik.size()))])];
            // Gives 1 to 11 documents, 6 on average; the default 250000 contracts thus start out
            // near the default 1500000 documents.
            s.belge = 1 + z.aralik(0, 10);
            fazla += s.belge;
        }
        // Make the document count exact.
        const long hedefBelge = std::max<long>(olcu.belge, olcu.sozlesme);
        // Corrects the total one document at a time on randomly picked contracts, never taking a
        // contract's last one. The target is at least one document per contract, and the empty
        // test avoids a remainder by zero.
        while (fazla != hedefBelge && !soz.empty()) {
            Sozlesme& s = soz[z.sayi() % soz.size()];
            if (fazla < hedefBelge && s.belge < 15) { ++s.belge; ++fazla; }
            else if (fazla > hedefBelge && s.belge > 1) { --s.belge; --fazla; }
        }
        // The order is final from here on: position k gives SozlesmeID k + 1 and indexes faizler,
        // tutarlar and sozNo. The stable sort leaves contracts of the same day as they were drawn.
        std::stable_sort(soz.begin(), soz.end(), [](const Sozlesme& a, const Sozlesme& b) { return a.jd < b.jd; });

        // On this day the new lira replaced a million old ones. Contracts and invoices dated
        // earlier also get their amounts in old lira, times 1e6; later ones have NULL in those
        // columns.
        const qint64 ytlGunu = QDate(2005, 1, 1).toJulianDay();
        // A set, so a currency used several times on one day still gets a single Kur row.
        std::set<std::pair<qint64, QByteArray>> kurGunleri;
        std::vector<double> faizler(soz.size()), tutarlar(soz.size());
        std::vector<int> sozNo(soz.size());
        {
            Komut sk(h, "INSERT INTO Sozlesme (SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar, FaizOran, GecikmeOran,"
                        " IskontoOran, FaizTutar, Yaziyla, Gun, ilaveGun, SozlesmeID, Doviz, Hesapla, TutarTL, FaizTutarTL)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)");
            Komut bk(h, "INSERT INTO SozlesmeDetay (GirisNo, SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, Banka,"
                        " Sube, HesapNo, CekNo, Vadesi, Gun, Meblag, Doviz, Karsilik, Odenmesi, MeblagTL)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Var', ?, ?)");
            qint64 girisNo = 0;
            // Each series counts from 1, so the first contract of 2015 or later is number 1 of B.
            int noA = 0, noB = 0;
            for (size_t k = 0; k < soz.size(); ++k) {
                const Sozlesme& s = soz[k];
                const qint64 id = qint64(k) + 1;
                const int yil = QDate::fromJulianDay(s.jd).year();
                const char* seri = yil < 2015 ? "A" : "B";
                const int no = yil < 2015 ? ++noA : ++noB;
                sozNo[k] = no;
                const double p = z.kesir() * 100;
                const QByteArray doviz = p < 4 ? "USD" : p < 6 ? "EUR" : p < 6.3 ? "GBP" : p < 6.5 ? "CHF" : "TRL";
                const bool yabanci = doviz != "TRL";
                if (yabanci)
                    kurGunleri.insert({s.jd, doviz});
                const bool eski = s.jd < ytlGunu;
                const double oran = double(z.aralik(150, 600)) / 100.0;  // monthly percent
                const int ilave = z.yuzde(80) ? 0 : z.aralik(1, 3);
                double toplam = 0, faiz = 0;
                // -1 means no document seen yet; real day counts are never negative.
                int ortakGun = -1;
                bool muhtelif = false;
                for (int b = 0; b < s.belge; ++b) {
                    const qint64 vade = s.jd + z.aralik(7, 240);
                    const int sabitGun = z.yuzde(3) ? z.aralik(30, 90) : 0;
                    // A fixed term replaces the counted days entirely, and the contract's extra
                    // days are not added to it.
                    const int gun = sabitGun ? sabitGun : int(vade - s.jd) + ilave;
                    if (ortakGun < 0) ortakGun = gun;
                    else if (ortakGun != gun) muhtelif = true;
                    double meblag = yabanci ? double(z.aralik(2, 200)) * 50.0
                                            : (z.yuzde(10) ? double(z.aralik(20, 200)) * 500.0 : double(z.aralik(2, 200)) * 50.0);
                    if (z.yuzde(15))
                        meblag += double(z.aralik(1, 99));
                    if (z.yuzde(5))
                        meblag += double(z.aralik(1, 99)) / 100.0;
                    toplam += meblag;
                    // The monthly percentage times 12 is spread over a 360-day year: 10000 for 90
                    // days at 3 percent gives 900. The sum is rounded only once, after the last
                    // document.
                    faiz += meblag * gun * oran * 12.0 / 36000.0;
                    const bool cek = z.yuzde(80);
                    QString kesideci;
                    if (z.yuzde(60))
                        kesideci = u(z.yuzde(55) ? z.sec(kErkek) : z.sec(kKadin)) + QLatin1Char(' ') + u(z.sec(kSoyad));
                    else
                        kesideci = u(z.sec(kFirmaAd)) + QLatin1Char(' ') + u(z.sec(kSektor))
                                   + (z.yuzde(60) ? u(" San. ve Tic. Ltd. Şti.") : u(" San. Tic. A.Ş."));
                    const int il = ilSec(z);
                    const QString sube = cek ? ilceSec(z, il) + u(" Şubesi") : QString();
                    qint64 odeme = vade;
                    bool odendi = true;
                    const double q = z.kesir() * 100;
                    if (q < 4) odendi = false;                      // bounced or not yet paid
                    else if (q < 6) odeme = vade + z.aralik(1, 20); // paid late
                    // A paid foreign document needs a rate for its payment day as well as for the
                    // contract's day; an unpaid one has no such day.
                    if (yabanci && odendi)
                        kurGunleri.insert({odeme, doviz});
                    bk.i(++girisNo).i(id).t(seri).i(no).t(cek ? u("Çek") : u("Senet")).t(kesideci)
                        .t(cek ? QString::fromUtf8(z.sec(kBanka)) : QString()).t(sube)
                        .t(cek ? rakamlar(z, 8, true) : QString()).t(cek ? rakamlar(z, 7, true) : QString())
                        .t(iso(vade)).i(sabitGun).d(meblag).t(doviz);
                    if (odendi)
                        bk.t(iso(odeme));
                    else
                        bk.n();
                    // The contract's date decides about the old-lira amount, not the due date: 100
                    // becomes 100000000.
                    bk.dn(meblag * 1e6, eski).yap();
                }
                // Rounded before being kept, so the invoice starts from the same figures that the
                // contract row stores.
                faiz = yuvarla2(faiz);
                toplam = yuvarla2(toplam);
                faizler[k] = faiz;
                tutarlar[k] = toplam;
                const QString gunYazi = muhtelif ? u("Muhtelif") : QString::number(ortakGun);
                // The contract row comes after its documents because its totals and common day
                // count are known only now. The amount in words is what remains after interest is
                // taken off the total.
                sk.t(seri).i(no).i(s.musteri).t(iso(s.jd)).d(toplam).d(oran)
                    .d(double(z.aralik(0, 10)) / 2.0).d(double(z.aralik(0, 6)) / 2.0).d(faiz)
                    .t(YaziylaTutar(yuvarla2(toplam - faiz))).t(gunYazi).i(ilave).i(id).t(doviz)
                    .dn(toplam * 1e6, eski).dn(faiz * 1e6, eski).yap();
            }
        }

        // ---- invoices, numbered in date order within their series ----
        haber(QStringLiteral("Faturalar"));
        {
            std::vector<FaturaOlay> olaylar;
            for (size_t k = 0; k < soz.size(); ++k)
                if (z.yuzde(olcu.faturaYuzde))
                    olaylar.push_back({soz[k].jd, int(k), soz[k].musteri});
            for (int k = 0; k < olcu.serbestFatura && !numaralar.empty(); ++k)
                olaylar.push_back({bas + qint64(z.sayi() % uint64_t(son - bas + 1)), -1,
                                   numaralar[z.sayi() % numaralar.size()]});
            // Contract invoices were added first, so the stable sort puts them before free ones of
            // the same day; the numbers follow this order.
            std::stable_sort(olaylar.begin(), olaylar.end(),
                             [](const FaturaOlay& a, const FaturaOlay& b) { return a.jd < b.jd; });
            Komut fk(h, "INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, SozlesmeNo, SozlesmeID,"
                        " Aciklama, Tutar, BMVergisiYuzde, BMVergisi, TahsilMasrafi, ToplamMasraf, PulBedeli, ToplamTutar,"
                        " Yaziyla, TutarTL, BMVergisiTL, TahsilMasrafiTL, ToplamMasrafTL, ToplamTutarTL)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 5, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const char* const aciklamalar[] = {"Danışmanlık hizmet bedeli", "Gecikme faizi", "Vade farkı",
                                               "Tahsilat komisyonu", "Protesto masrafı"};
            const qint64 pulGunu = QDate(2006, 1, 1).toJulianDay();
            int noA = 0, noB = 0;
            for (const FaturaOlay& o : olaylar) {
                const int yil = QDate::fromJulianDay(o.jd).year();
                const char* seri = yil < 2015 ? "FA" : "FB";
                const int no = yil < 2015 ? ++noA : ++noB;
                const bool sozlu = o.sozlesme >= 0;
                // A contract's invoice charges its interest; a free one gets a multiple of 5
                // between 50 and 10000.
                const double tutar = sozlu ? faizler[size_t(o.sozlesme)] : double(z.aralik(10, 2000)) * 5.0;
                const double bmv = yuvarla2(tutar * 5.0 / 100.0);
                const double tahsil = z.yuzde(60) ? 0.0 : double(z.aralik(1, 10)) * 5.0;
                // Charged only on contract invoices from 2006 on, and on the contract's whole
                // total rather than its interest. With total 10000, interest 900 and no collection
                // cost: 45 tax and 75 stamp make 120 in charges and 1020 in all.
                const double pul = sozlu && o.jd >= pulGunu ? yuvarla2(tutarlar[size_t(o.sozlesme)] * 0.0075) : 0.0;
                const double masraf = yuvarla2(bmv + tahsil + pul);
                const double genel = yuvarla2(tutar + masraf);
                const bool eski = o.jd < ytlGunu;
                fk.t(seri).i(no).t(iso(o.jd)).i(o.musteri);
                if (sozlu) {
                    const size_t k = size_t(o.sozlesme);
                    const int syil = QDate::fromJulianDay(soz[k].jd).year();
                    // Both branches bind the same four placeholders: a contract invoice has its
                    // contract's keys and no description, a free one the reverse.
                    fk.t(syil < 2015 ? "A" : "B").i(sozNo[k]).i(qint64(k) + 1).n();
                } else {
                    fk.n().n().n().t(u(z.sec(aciklamalar)));
                }
                // The order follows the column list, where the sum of charges stands before the
                // stamp amount.
                fk.d(tutar).d(bmv).d(tahsil).d(masraf).d(pul).d(genel)
                    .t(u("Yalnız ") + YaziylaTutar(genel) + QLatin1Char(' '))
                    .dn(tutar * 1e6, eski).dn(bmv * 1e6, eski).dn(tahsil * 1e6, eski)
                    .dn(masraf * 1e6, eski).dn(genel * 1e6, eski).yap();
            }
        }

        // ---- exchange rates for every foreign-currency date ----
        haber(QStringLiteral("Kurlar"));
        {
            Komut kk(h, "INSERT INTO Kur (Tarih, Doviz, Kur, CaprazKur) VALUES (?, ?, ?, ?)");
            for (const auto& [jd, doviz] : kurGunleri) {
                const double dolar = dolarKuru(jd, z);
                const double capraz = caprazKur(doviz, z);
                // The lira rate is the dollar's rate times the cross rate, stored to four decimals
                // and the cross rate to five: 21.50 and 1.20 give 25.80.
                kk.t(iso(jd)).t(doviz).d(std::round(dolar * capraz * 10000.0) / 10000.0)
                    .d(std::round(capraz * 100000.0) / 100000.0).yap();
            }
        }

        haber(QStringLiteral("İndeksler"));
        // Rebuilds the same list that was dropped before the inserts. The drop takes the index
        // name from the third word, so each statement must read CREATE INDEX and then the name.
        for (const QString& ix : IndexSql())
            calistir(h, ix);
        calistir(h, QStringLiteral("COMMIT"));
        // Closing fails while a statement is still open, so the blocks above must have ended. On
        // success h is cleared, so the cleanup cannot close it a second time.
        if (sqlite3_close(h) != SQLITE_OK)
            hata(h, "Defter kapatılamadı");
        h = nullptr;
    } catch (...) {
        // Leaving the try block has already finalized the open Komut objects, so the connection
        // can close and the file be removed before the original error goes on to the caller.
        temizle();
        throw;
    }
    QFile dosya(is);
    // QFile does not overwrite an existing file, so one that appeared at path in the meantime is
    // kept and this run fails.
    if (!dosya.rename(path)) {
        const QString neden = dosya.errorString();
        temizle();
        throw db::Error(QStringLiteral("Defter yazılamadı: %1: %2").arg(path, neden));
    }
}
