#include "platform/Database.h"
#include "platform/Turkish.h"
#include "platform/Progress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 5000;
int firstRowsWaitMs = 30;

// Fills whose statement still reads the file. Each holds a read lock, which a write of the
// program must wait out: it waits here, under a progress window, rather than in the
// engine's busy wait, which freezes the windows and gives up after a few seconds.
std::atomic<int> runningFills{0};

void waitForFills()
{
    if (runningFills.load() == 0)
        return;
    ui::Ilerleme ilerleme(QStringLiteral("Açık liste okunuyor; kayıt okuma bitince yapılacak"));
    while (runningFills.load() > 0) {
        ilerleme.canli();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QString sqliteMessage(sqlite3* h)
{
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
}

[[noreturn]] void fail(sqlite3* h)
{
    const int code = h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM;
    throw Error(engineDescription(code, sqliteMessage(h)), code);
}

// SQLITE_ERROR covers many faults; the common ones by the start of the engine's text.
QString errorKind(const QString& text)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"no such table", "Tablo ya da görünüm bulunamadı"},
        {"no such column", "Kolon bulunamadı"},
        {"no such collation sequence", "Sıralama tanımı bulunamadı"},
        {"no such function", "İşlev bulunamadı"},
        {"LIKE or GLOB pattern too complex", "Arama metni çok uzun"},
        {"table", "Tablo tanımı hatalı"},   // "table X already exists", "table X has no column ..."
        {"near", "Komut yazımı hatalı"},
    };
    for (const auto& [prefix, turkish] : kinds)
        if (text.startsWith(QLatin1String(prefix)))
            return QString::fromUtf8(turkish);
    return QStringLiteral("Veri tabanı komutu çalıştırılamadı");
}

sqlite3* requireOpen(sqlite3* h)
{
    if (!h)
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil."), SQLITE_MISUSE);
    return h;
}

bool onlyBlanksOrSemicolons(const char* p)
{
    for (; *p; ++p)
        if (!(*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            return false;
    return true;
}

sqlite3_stmt* prepare(sqlite3* h, const QString& sql)
{
    const QByteArray u = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* s = nullptr;
    // Persistent: the statement is kept for later runs, so not in the small lookaside memory.
    if (sqlite3_prepare_v3(h, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &s, &tail) != SQLITE_OK)
        fail(h);
    if (!s)
        throw Error(QStringLiteral("Boş SQL deyimi."), SQLITE_MISUSE);
    if (tail && !onlyBlanksOrSemicolons(tail)) {
        sqlite3_finalize(s);
        throw Error(QStringLiteral("Tek deyim bekleniyordu: %1").arg(sql), SQLITE_MISUSE);
    }
    return s;
}

constexpr size_t kKeptStatements = 32;

void bindText(sqlite3* h, sqlite3_stmt* s, int i, const QString& text)
{
    const QByteArray u = text.toUtf8();
    if (sqlite3_bind_text(s, i, u.isEmpty() ? "" : u.constData(), int(u.size()), SQLITE_TRANSIENT)
        != SQLITE_OK)
        fail(h);
}

void bind(sqlite3* h, sqlite3_stmt* s, const QVariantList& params)
{
    const int expected = sqlite3_bind_parameter_count(s);
    if (expected != params.size())
        throw Error(QStringLiteral("Deyim %1 parametre bekliyor, %2 verildi.")
                        .arg(expected)
                        .arg(params.size()),
                    SQLITE_RANGE);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(s, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(s, n, v.toLongLong());
                break;
            case QMetaType::ULongLong:
                if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                    throw Error(QStringLiteral("Sayı çok büyük: %1").arg(v.toULongLong()), SQLITE_RANGE);
                rc = sqlite3_bind_int64(s, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(s, n, v.toDouble());
                break;
            case QMetaType::QString:
            case QMetaType::QChar:
                bindText(h, s, n, v.toString());
                break;
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                if (d.isValid())
                    bindText(h, s, n, d.toString(QStringLiteral("yyyy-MM-dd")));
                else
                    rc = sqlite3_bind_null(s, n);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime d = v.toDateTime();
                if (d.isValid())
                    bindText(h, s, n, d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                else
                    rc = sqlite3_bind_null(s, n);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = b.isEmpty() ? sqlite3_bind_zeroblob(s, n, 0)
                                 : sqlite3_bind_blob(s, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Nullptr:
                rc = sqlite3_bind_null(s, n);
                break;
            default:
                throw Error(QStringLiteral("Desteklenmeyen parametre türü: %1").arg(QString::fromLatin1(v.typeName())),
                            SQLITE_MISMATCH);
            }
        }
        if (rc != SQLITE_OK)
            fail(h);
    }
}

QVariant column(sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, c));
    case SQLITE_TEXT: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(s, c)));
    }
    case SQLITE_BLOB: {
        const auto* b = static_cast<const char*>(sqlite3_column_blob(s, c));
        const int n = sqlite3_column_bytes(s, c);
        return QVariant(n ? QByteArray(b, n) : QByteArray(""));
    }
    default:
        return QVariant();
    }
}

// What a Find or Sort looks at in a value.
enum Kind { KNull, KNumber, KText, KBlob, KOther };

Kind kindOf(const QVariant& v)
{
    if (v.isNull())
        return KNull;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return KNumber;
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return KText;
    case QMetaType::QByteArray:
        return KBlob;
    default:
        return KOther;
    }
}

bool isIntegral(const QVariant& v)
{
    const int t = v.typeId();
    return t != QMetaType::Double && t != QMetaType::Float;
}

// Numbers by value, whole or real: -1, 0, 1.
int compareNumbers(const QVariant& a, const QVariant& b)
{
    if (isIntegral(a) && isIntegral(b)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return (x > y) - (x < y);
    }
    const long double x = isIntegral(a) ? (long double)a.toLongLong() : (long double)a.toDouble();
    const long double y = isIntegral(b) ? (long double)b.toLongLong() : (long double)b.toDouble();
    return (x > y) - (x < y);
}

QString asText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

// UTF-8 to QString; short texts of ASCII and two-byte letters (all of Turkish) decoded here,
// the rest by Qt. Both give the same text.
QString textOf(const char* p, uint32_t n)
{
    constexpr uint32_t kShort = 64;
    if (n == 0 || n > kShort)
        return QString::fromUtf8(p, qsizetype(n));
    char16_t buf[kShort];
    char16_t* o = buf;
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* end = s + n;
    while (s < end) {
        const unsigned char b = *s;
        if (b < 0x80) {
            *o++ = b;
            ++s;
        } else if (b >= 0xC2 && b <= 0xDF && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
            *o++ = char16_t(((b & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else {
            return QString::fromUtf8(p, qsizetype(n));
        }
    }
    return QString(reinterpret_cast<const QChar*>(buf), qsizetype(o - buf));
}

Error noCurrentRow()
{
    return Error(QStringLiteral("Geçerli kayıt yok (BOF veya EOF)."), SQLITE_RANGE);
}

} // namespace

QString engineDescription(int code, const QString& text)
{
    // A trigger's RAISE carries the schema's own words, not the engine's.
    if (code == SQLITE_CONSTRAINT_TRIGGER)
        return text;
    QString t;
    switch (code) {
    case SQLITE_READONLY_DBMOVED:
        t = QStringLiteral("Veri tabanı dosyası başka bir program tarafından yenilendi; programdan çıkıp tekrar giriniz");
        break;
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        t = QStringLiteral("Aynı anahtarla bir kayıt zaten var");
        break;
    case SQLITE_CONSTRAINT_CHECK:
        t = QStringLiteral("Değer kolonun türüne ya da sınırlarına uymuyor");
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        t = QStringLiteral("Boş bırakılamayan bir alan boş");
        break;
    case SQLITE_CONSTRAINT_DATATYPE:
        t = QStringLiteral("Değer kolonun türüne uymuyor");
        break;
    default:
        switch (code & 0xff) {
        case SQLITE_ERROR: t = errorKind(text); break;
        case SQLITE_INTERNAL: t = QStringLiteral("Veri tabanı motorunda iç hata"); break;
        case SQLITE_PERM: t = QStringLiteral("Veri tabanı dosyasına erişim izni yok"); break;
        case SQLITE_ABORT: t = QStringLiteral("İşlem yarıda kaldı"); break;
        case SQLITE_BUSY: t = QStringLiteral("Veri tabanı kilitli: başka bir program kullanıyor"); break;
        case SQLITE_LOCKED: t = QStringLiteral("Veri tabanındaki bir tablo kullanımda"); break;
        case SQLITE_NOMEM: t = QStringLiteral("Bellek yetmedi"); break;
        case SQLITE_READONLY: t = QStringLiteral("Veri tabanına yazılamıyor: dosya salt okunur"); break;
        case SQLITE_INTERRUPT: t = QStringLiteral("İşlem kesildi"); break;
        case SQLITE_IOERR: t = QStringLiteral("Disk okuma ya da yazma hatası"); break;
        case SQLITE_CORRUPT: t = QStringLiteral("Veri tabanı dosyası bozuk"); break;
        case SQLITE_FULL: t = QStringLiteral("Diskte yer kalmadı"); break;
        case SQLITE_CANTOPEN: t = QStringLiteral("Veri tabanı dosyası açılamadı"); break;
        case SQLITE_PROTOCOL: t = QStringLiteral("Veri tabanı kilitlenemedi"); break;
        case SQLITE_SCHEMA: t = QStringLiteral("Veri tabanının yapısı değişti"); break;
        case SQLITE_TOOBIG: t = QStringLiteral("Değer çok büyük"); break;
        case SQLITE_CONSTRAINT: t = QStringLiteral("Kayıt tablonun kurallarına uymuyor"); break;
        case SQLITE_MISMATCH: t = QStringLiteral("Değerin türü uymuyor"); break;
        case SQLITE_MISUSE: t = QStringLiteral("Veri tabanı yanlış kullanıldı"); break;
        case SQLITE_RANGE: t = QStringLiteral("Parametre sırası geçersiz"); break;
        case SQLITE_NOTADB: t = QStringLiteral("Dosya bir veri tabanı değil"); break;
        default: t = QStringLiteral("Veri tabanı hatası"); break;
        }
    }
    return text.isEmpty() ? t : t + QStringLiteral(" (") + text + QLatin1Char(')');
}

// A statement lent by the connection: given back for the next run when this one ended
// well, finalized on every other path out.
struct Connection::Lent {
    Connection& c;
    const QString& sql;
    sqlite3_stmt* s;
    bool done = false;
    Lent(Connection& conn, const QString& text) : c(conn), sql(text), s(conn.takeStatement(text)) {}
    ~Lent()
    {
        if (done)
            c.keepStatement(sql, s);
        else
            sqlite3_finalize(s);
    }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
};

// ---- Error ----

Error::Error(const QString& description, int code)
    : std::runtime_error(description.toStdString()), description_(description), code_(code)
{
}

// ---- Recordset ----

namespace {

// A packed cell: a tag byte (kind in the low three bits, a size in the high five), then
// its value: an integer in as few bytes as keep its sign, a real in eight, a text or blob
// as its length (in the tag up to kLongLength - 1, else four bytes) and its bytes. A text
// met before in the same column is a reference instead: its number among the recordset's
// kept texts, in as few bytes as hold it (a listing's banks, drawers and dates repeat).
enum PackedKind : unsigned char { PNull, PInteger, PFloat, PText, PBlob, PRef };
constexpr unsigned kLongLength = 31;

int integerBytes(qint64 v)
{
    if (v == 0)
        return 0;
    for (int n = 1; n < 8; ++n) {
        const int shift = 64 - 8 * n;
        if ((qint64(quint64(v) << shift) >> shift) == v)
            return n;
    }
    return 8;
}

int refBytes(uint32_t id) { return id < 0x100 ? 1 : id < 0x10000 ? 2 : id < 0x1000000 ? 3 : 4; }

size_t lengthBytes(uint32_t n) { return n < kLongLength ? 0 : 4; }

// A cell as the statement gave it, read before the next step moves on; a text or blob
// points at bytes that stay until the row is packed.
struct RawCell {
    int type;
    uint32_t n;
    union {
        qint64 i;
        double d;
        const void* p;
    };
};

// The statement's current cell; false when SQLite ran out of memory reading it. The
// connections run without mutexes, so a column's value is read as safely through
// sqlite3_value_* as through the sqlite3_column_* calls, without their per-call overhead.
bool readCell(sqlite3_stmt* s, int c, RawCell& t)
{
    sqlite3_value* v = sqlite3_column_value(s, c);
    t.type = sqlite3_value_type(v);
    t.n = 0;
    switch (t.type) {
    case SQLITE_INTEGER:
        t.i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        t.d = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        t.p = t.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
        const int n = sqlite3_value_bytes(v);
        if (n > 0 && !t.p)
            return false;
        t.n = uint32_t(std::max(n, 0));
        break;
    }
    default:
        t.type = SQLITE_NULL;
    }
    return true;
}

// Packs rows into byte blocks that never move; each block is shared with the recordset as
// soon as it is made, so rows can be handed over while the next ones are packed.
class Packer {
public:
    explicit Packer(int cols) : cols_(cols), row_(size_t(std::max(cols, 1))), dicts_(size_t(std::max(cols, 0))) {}

    // The statement's current row; nullptr when SQLite ran out of memory reading it.
    const unsigned char* add(sqlite3_stmt* s)
    {
        for (int c = 0; c < cols_; ++c)
            if (!readCell(s, c, row_[size_t(c)].v))
                return nullptr;
        return pack();
    }

    // A row read before (cols cells).
    const unsigned char* add(const RawCell* cells)
    {
        for (int c = 0; c < cols_; ++c)
            row_[size_t(c)].v = cells[c];
        return pack();
    }

    // A row given cell by cell (texts as UTF-8 owned by the caller until the row is packed).
    void setInteger(int c, qint64 v)
    {
        RawCell& t = row_[size_t(c)].v;
        t.type = SQLITE_INTEGER;
        t.i = v;
    }
    void setReal(int c, double v)
    {
        RawCell& t = row_[size_t(c)].v;
        t.type = SQLITE_FLOAT;
        t.d = v;
    }
    void setText(int c, const char* p, uint32_t n)
    {
        RawCell& t = row_[size_t(c)].v;
        t.type = SQLITE_TEXT;
        t.p = p;
        t.n = n;
    }
    void setNull(int c) { row_[size_t(c)].v.type = SQLITE_NULL; }

    // The row set cell by cell.
    const unsigned char* pack()
    {
        size_t need = size_t(cols_);
        for (int c = 0; c < cols_; ++c) {
            Taken& t = row_[size_t(c)];
            t.ref = -1;
            switch (t.v.type) {
            case SQLITE_INTEGER:
                t.whole = t.v.i;
                t.size = integerBytes(t.whole);
                need += size_t(t.size);
                break;
            case SQLITE_FLOAT:
                // A whole amount (most are) as the integer it is, in as few bytes.
                t.size = 0;
                if (std::isfinite(t.v.d) && std::fabs(t.v.d) < 9007199254740992.0 && t.v.d == std::trunc(t.v.d)
                    && !(t.v.d == 0 && std::signbit(t.v.d))) {
                    t.whole = qint64(t.v.d);
                    t.size = std::max(1, integerBytes(t.whole));
                }
                need += t.size ? size_t(t.size) : sizeof(double);
                break;
            case SQLITE_TEXT:
                if (t.v.n > 0 && t.v.n <= kShortText && dicts_[size_t(c)].on) {
                    const int64_t id = keep(dicts_[size_t(c)], static_cast<const char*>(t.v.p), t.v.n);
                    if (id >= 0) {
                        t.ref = id;
                        t.size = refBytes(uint32_t(id));
                        need += size_t(t.size);
                        break;
                    }
                }
                need += lengthBytes(t.v.n) + t.v.n;
                break;
            case SQLITE_BLOB:
                need += lengthBytes(t.v.n) + t.v.n;
                break;
            default:
                break;
            }
        }
        unsigned char* o = reserve(need);
        const unsigned char* start = o;
        for (int c = 0; c < cols_; ++c) {
            const Taken& t = row_[size_t(c)];
            switch (t.v.type) {
            case SQLITE_INTEGER: {
                *o++ = uint8_t(PInteger | (t.size << 3));
                const quint64 u = quint64(t.whole);
                for (int k = 0; k < t.size; ++k)
                    *o++ = uint8_t(u >> (8 * k));
                break;
            }
            case SQLITE_FLOAT:
                *o++ = uint8_t(PFloat | (t.size << 3));
                if (t.size) {
                    const quint64 u = quint64(t.whole);
                    for (int k = 0; k < t.size; ++k)
                        *o++ = uint8_t(u >> (8 * k));
                } else {
                    std::memcpy(o, &t.v.d, sizeof(double));
                    o += sizeof(double);
                }
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                if (t.ref >= 0) {
                    *o++ = uint8_t(PRef | (t.size << 3));
                    for (int k = 0; k < t.size; ++k)
                        *o++ = uint8_t(quint64(t.ref) >> (8 * k));
                    break;
                }
                if (t.v.n < kLongLength) {
                    *o++ = uint8_t((t.v.type == SQLITE_TEXT ? PText : PBlob) | (t.v.n << 3));
                } else {
                    *o++ = uint8_t((t.v.type == SQLITE_TEXT ? PText : PBlob) | (kLongLength << 3));
                    std::memcpy(o, &t.v.n, 4);
                    o += 4;
                }
                if (t.v.n)
                    std::memcpy(o, t.v.p, t.v.n);
                o += t.v.n;
                break;
            }
            default:
                *o++ = PNull;
            }
        }
        spare_ = o;
        freeBytes_ -= need;
        return start;
    }

    // The blocks made and the texts kept since the last call.
    std::vector<std::shared_ptr<const char[]>> takeBlocks() { return std::exchange(blocks_, {}); }
    std::vector<std::pair<const char*, uint32_t>> takeRefs() { return std::exchange(refs_, {}); }

private:
    static constexpr uint32_t kShortText = 64;
    static constexpr uint32_t kMostPerColumn = 1 << 16;
    // A column's texts met so far, in an open table of their numbers: a column whose texts
    // seldom repeat soon stops keeping them.
    // A column's kept texts, each with its number among the recordset's, side by side with
    // their bytes so the column's lookups stay in a small part of memory.
    struct Entry {
        const char* p;
        uint32_t n;
        uint32_t id;
    };
    struct Dict {
        std::vector<uint64_t> table; // the entry's index + 1 low, the hash's top half high; 0 free
        std::vector<Entry> entries;
        size_t texts = 0;
        bool on = true;
        int64_t last = -1;           // the entry of the column's last text
        char* spare = nullptr;       // the rest of the column's last text block
        size_t free = 0;
        size_t nextBlock = 1024;
    };
    static uint64_t hashOf(const char* p, uint32_t n)
    {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
        while (n >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
            p += 8;
            n -= 8;
        }
        uint64_t w = 0;
        for (uint32_t k = 0; k < n; ++k)
            w |= uint64_t(uint8_t(p[k])) << (8 * k);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }
    // Short texts compared here, without a call per text.
    static bool same(const Entry& e, const char* p, uint32_t n)
    {
        if (e.n != n)
            return false;
        const char* q = e.p;
        for (; n >= 8; n -= 8, p += 8, q += 8) {
            uint64_t x, y;
            std::memcpy(&x, p, 8);
            std::memcpy(&y, q, 8);
            if (x != y)
                return false;
        }
        for (; n; --n)
            if (*p++ != *q++)
                return false;
        return true;
    }
    // The text's number, kept anew when first met; -1 once the column keeps no more.
    int64_t keep(Dict& d, const char* p, uint32_t n)
    {
        if (d.last >= 0 && same(d.entries[size_t(d.last)], p, n))
            return d.entries[size_t(d.last)].id;
        ++d.texts;
        if (d.table.empty())
            d.table.assign(1024, 0);
        const uint64_t h = hashOf(p, n);
        const uint64_t mark = h & 0xFFFFFFFF00000000ull;
        size_t mask = d.table.size() - 1;
        size_t i = size_t(h) & mask;
        for (; d.table[i]; i = (i + 1) & mask)
            if ((d.table[i] & 0xFFFFFFFF00000000ull) == mark && same(d.entries[uint32_t(d.table[i]) - 1], p, n)) {
                d.last = uint32_t(d.table[i]) - 1;
                return d.entries[size_t(d.last)].id;
            }
        // Nearly every text new (numbers of accounts, cheques): nothing to gain.
        if (d.entries.size() >= kMostPerColumn || (d.texts >= 8192 && d.entries.size() * 4 > d.texts * 3)) {
            d.on = false;
            d.table = {};
            d.entries = {};
            return -1;
        }
        const uint32_t id = nextId_++;
        d.entries.push_back({store(d, p, n), n, id});
        refs_.emplace_back(d.entries.back().p, n);
        d.last = int64_t(d.entries.size() - 1);
        d.table[i] = mark | uint64_t(d.entries.size());
        if (d.entries.size() * 2 > d.table.size()) {
            std::vector<uint64_t> grown(d.table.size() * 2, 0);
            mask = grown.size() - 1;
            for (uint64_t v : d.table)
                if (v) {
                    const Entry& e = d.entries[uint32_t(v) - 1];
                    size_t j = size_t(hashOf(e.p, e.n)) & mask;
                    while (grown[j])
                        j = (j + 1) & mask;
                    grown[j] = v;
                }
            d.table = std::move(grown);
        }
        return id;
    }
    // The kept texts in blocks of their own, which the recordset owns too.
    char* store(Dict& d, const char* p, uint32_t n)
    {
        if (n > d.free) {
            constexpr size_t kLargestTextBlock = 65536;
            char* b = new char[d.nextBlock];
            blocks_.emplace_back(b);
            d.spare = b;
            d.free = d.nextBlock;
            d.nextBlock = std::min(d.nextBlock * 2, kLargestTextBlock);
        }
        char* o = d.spare;
        std::memcpy(o, p, n);
        d.spare += n;
        d.free -= n;
        return o;
    }

    unsigned char* reserve(size_t need)
    {
        constexpr size_t kLargestBlock = size_t(1) << 20;
        if (need > freeBytes_) {
            const size_t size = std::max(need, nextBlock_);
            nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
            char* b = new char[size];
            blocks_.emplace_back(b);
            spare_ = reinterpret_cast<unsigned char*>(b);
            freeBytes_ = size;
        }
        return spare_;
    }

    struct Taken {
        RawCell v;
        int size;    // integer or reference bytes
        qint64 whole; // an integer, or a real that is whole
        qint64 ref;   // the kept text's number, or -1
    };
    int cols_;
    std::vector<Taken> row_;
    std::vector<Dict> dicts_;
    std::vector<std::pair<const char*, uint32_t>> refs_; // kept texts not yet taken, by number
    uint32_t nextId_ = 0;
    std::vector<std::shared_ptr<const char[]>> blocks_;
    size_t nextBlock_ = 65536;
    unsigned char* spare_ = nullptr; // the rest of the last byte block
    size_t freeBytes_ = 0;
};

QStringList columnNames(sqlite3_stmt* s)
{
    const int cols = sqlite3_column_count(s);
    QStringList fields;
    fields.reserve(cols);
    for (int c = 0; c < cols; ++c)
        fields.append(QString::fromUtf8(sqlite3_column_name(s, c)));
    return fields;
}

// A large listing's rows are given back off the window thread: freeing a million of them
// takes the window a hundredth of a second or two that the next listing need not wait.
void releaseRows(long count, std::deque<const unsigned char*>& rows, std::vector<std::shared_ptr<const char[]>>& bytes,
                 std::vector<std::pair<const char*, uint32_t>>& refs)
{
    constexpr long kLarge = 100000;
    std::deque<const unsigned char*> r;
    std::vector<std::shared_ptr<const char[]>> b;
    std::vector<std::pair<const char*, uint32_t>> f;
    r.swap(rows);
    b.swap(bytes);
    f.swap(refs);
    if (count >= kLarge)
        std::thread([r = std::move(r), b = std::move(b), f = std::move(f)]() mutable {
            r = {};
            b = {};
            f = {};
            // What the allocator keeps of them goes back too: the next listing packs on
            // threads of its own, which would not reuse it.
            malloc_trim(0);
        }).detach();
}

} // namespace

Recordset::Recordset(Connection* conn, QString sql, QVariantList params, Fill fill)
    : conn_(conn), sql_(std::move(sql)), params_(std::move(params)), fill_(fill)
{
    // Without an event loop to take the rows in, they are read at once.
    if (fill_ == Fill::Background && !QCoreApplication::instance())
        fill_ = Fill::AtOnce;
    if (fill_ == Fill::Background)
        startFill();
    else
        load();
}

void Recordset::load()
{
    if (!conn_)
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil."), SQLITE_MISUSE);
    sqlite3* h = requireOpen(conn_->handle());
    Connection::Lent st(*conn_, sql_);
    bind(h, st.s, params_);
    // The columns after the first step: a kept statement is prepared anew there when the
    // schema changed since its last run.
    int rc = sqlite3_step(st.s);
    QStringList fields = columnNames(st.s);
    Packer packer(int(fields.size()));
    std::deque<const unsigned char*> rows;
    for (;; rc = sqlite3_step(st.s)) {
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(h);
        const unsigned char* r = packer.add(st.s);
        if (!r)
            fail(h); // out of memory inside SQLite
        rows.push_back(r);
    }
    st.done = true;
    releaseRows(count_, rows_, bytes_, refs_);
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    bytes_ = packer.takeBlocks();
    refs_ = packer.takeRefs();
    count_ = fields_.isEmpty() ? 0 : long(rows_.size());
    pos_ = count_ == 0 ? -1 : 0;
}

namespace {

// Rows copied off the statement before it steps on, for the packing thread: their cells one
// row after another, and the texts' and blobs' bytes in one buffer beside them (a cell
// holds its offset there until it is packed).
struct RawRows {
    std::vector<RawCell> cells;
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t used = 0;
    size_t rows = 0;

    bool copyRow(sqlite3_stmt* s, int cols)
    {
        const size_t at = cells.size();
        cells.resize(at + size_t(cols));
        RawCell* row = cells.data() + at;
        for (int c = 0; c < cols; ++c) {
            RawCell& t = row[c];
            if (!readCell(s, c, t))
                return false;
            if ((t.type == SQLITE_TEXT || t.type == SQLITE_BLOB) && t.n) {
                const void* from = t.p;
                t.i = qint64(store(from, t.n));
            }
        }
        ++rows;
        return true;
    }
    // Each copied text or blob pointing at its bytes, which stay until clear().
    RawCell* settle()
    {
        for (RawCell& t : cells)
            if ((t.type == SQLITE_TEXT || t.type == SQLITE_BLOB) && t.n)
                t.p = bytes.get() + size_t(t.i);
        return cells.data();
    }
    void clear()
    {
        cells.clear();
        used = 0;
        rows = 0;
    }

private:
    size_t store(const void* p, uint32_t n)
    {
        if (used + n > capacity) {
            const size_t grown = std::max({capacity * 2, used + n, size_t(65536)});
            std::unique_ptr<char[]> b(new char[grown]);
            if (used)
                std::memcpy(b.get(), bytes.get(), used);
            bytes = std::move(b);
            capacity = grown;
        }
        std::memcpy(bytes.get() + used, p, n);
        const size_t at = used;
        used += n;
        return at;
    }
};

} // namespace

// The fill's shared state. Two threads work on it: one steps the statement and only copies
// each row's cells, the other packs them and publishes the rows here, where the window
// thread takes them; so stepping never waits for packing.
struct Recordset::Worker {
    sqlite3* h = nullptr;
    sqlite3_stmt* s = nullptr;
    std::thread thread; // packs; starts and ends the stepping thread
    std::mutex m;
    std::condition_variable cv;
    std::vector<const unsigned char*> rows;           // come, not yet taken
    std::vector<std::shared_ptr<const char[]>> blocks;
    std::vector<std::pair<const char*, uint32_t>> refs;
    bool done = false;
    QString error;
    int code = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> posted{false};
    Recordset* owner = nullptr; // window thread only

    // Between the two threads: copied rows on their way, emptied buffers on their way back
    // (a few, so a slower packing holds the stepping back rather than growing memory).
    std::mutex pm;
    std::condition_variable pcv;
    std::deque<std::unique_ptr<RawRows>> full;
    std::vector<std::unique_ptr<RawRows>> spare;
    bool stepped = false;
    int stepRc = SQLITE_OK;
    int stepCode = 0;
    QString stepMessage;

    ~Worker()
    {
        halt();
        sqlite3_finalize(s);
        sqlite3_close_v2(h);
    }
    void halt()
    {
        if (!thread.joinable())
            return;
        stop = true;
        sqlite3_interrupt(h);
        {
            std::lock_guard<std::mutex> lock(pm);
        }
        pcv.notify_all();
        thread.join();
    }
    void run(const std::weak_ptr<Worker>& self, int cols);
    void step(int cols);
};

void Recordset::Worker::step(int cols)
{
    // The first screen of rows goes on at once, then larger hops; rows that come slowly
    // go on after a while all the same.
    constexpr size_t kHopRows = 2048;
    constexpr auto kHopWait = std::chrono::milliseconds(50);
    size_t hop = 64;
    auto handed = std::chrono::steady_clock::now();
    auto take = [&]() -> std::unique_ptr<RawRows> {
        std::unique_lock<std::mutex> lock(pm);
        pcv.wait(lock, [&] { return !spare.empty() || stop; });
        if (stop)
            return nullptr;
        std::unique_ptr<RawRows> b = std::move(spare.back());
        spare.pop_back();
        return b;
    };
    int rc = SQLITE_DONE;
    std::unique_ptr<RawRows> b = take();
    while (b) {
        rc = sqlite3_step(s);
        if (rc != SQLITE_ROW || stop)
            break;
        if (!b->copyRow(s, cols)) {
            rc = SQLITE_NOMEM;
            break;
        }
        if (b->rows >= hop || (b->rows % 16 == 0 && std::chrono::steady_clock::now() - handed >= kHopWait)) {
            {
                std::lock_guard<std::mutex> lock(pm);
                full.push_back(std::move(b));
            }
            pcv.notify_all();
            hop = kHopRows;
            b = take();
            handed = std::chrono::steady_clock::now();
        }
    }
    int code = 0;
    QString message;
    if (rc != SQLITE_DONE && rc != SQLITE_ROW && rc != SQLITE_NOMEM) {
        code = sqlite3_extended_errcode(h);
        message = sqliteMessage(h);
    }
    // The read lock goes with the reset, so a waiting write can go on while the last rows are packed.
    sqlite3_reset(s);
    --runningFills;
    {
        std::lock_guard<std::mutex> lock(pm);
        if (b && b->rows)
            full.push_back(std::move(b));
        stepped = true;
        stepRc = rc;
        stepCode = code;
        stepMessage = message;
    }
    pcv.notify_all();
}

void Recordset::Worker::run(const std::weak_ptr<Worker>& self, int cols)
{
    Packer packer(cols);
    std::vector<const unsigned char*> mine;
    // The first screen of rows goes at once, then what has come every tenth of a second:
    // each batch costs the window a little besides its rows, so not a batch a few
    // thousand rows, nor one too large to take in at a glance. In the first half second
    // rows go more often, so what follows them (a report's layout) keeps pace with a
    // short listing instead of starting at its end.
    constexpr size_t kMostRows = 65536;
    constexpr auto kPublishEarly = std::chrono::milliseconds(10);
    constexpr auto kPublishEvery = std::chrono::milliseconds(100);
    constexpr auto kEarly = std::chrono::milliseconds(500);
    bool first = true;
    const auto begun = std::chrono::steady_clock::now();
    auto published = begun;
    auto publish = [&](bool last) {
        {
            std::lock_guard<std::mutex> lock(m);
            rows.insert(rows.end(), mine.begin(), mine.end());
            for (auto& b : packer.takeBlocks())
                blocks.push_back(std::move(b));
            for (const auto& r : packer.takeRefs())
                refs.push_back(r);
            if (last) {
                done = true;
                if (stop)
                    error = QStringLiteral("İşlem kesildi");
                else if (stepRc == SQLITE_NOMEM) {
                    code = stepRc;
                    error = engineDescription(code, QString());
                } else if (stepRc != SQLITE_DONE) {
                    code = stepCode;
                    error = engineDescription(code, stepMessage);
                }
            }
        }
        mine.clear();
        cv.notify_all();
        if (!posted.exchange(true))
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self] {
                    if (auto w = self.lock())
                        if (w->owner)
                            w->owner->absorb();
                },
                Qt::QueuedConnection);
    };
    constexpr int kBuffers = 4;
    for (int k = 0; k < kBuffers; ++k)
        spare.push_back(std::make_unique<RawRows>());
    std::thread stepper([this, cols] { step(cols); });
    for (;;) {
        std::unique_ptr<RawRows> b;
        {
            std::unique_lock<std::mutex> lock(pm);
            pcv.wait(lock, [&] { return !full.empty() || stepped || stop; });
            if (stop || full.empty())
                break;
            b = std::move(full.front());
            full.pop_front();
        }
        const RawCell* cells = b->settle();
        for (size_t r = 0; r < b->rows; ++r)
            mine.push_back(packer.add(cells + r * size_t(cols)));
        b->clear();
        {
            std::lock_guard<std::mutex> lock(pm);
            spare.push_back(std::move(b));
        }
        pcv.notify_all();
        if (!mine.empty()
            && (first || mine.size() >= kMostRows
                || std::chrono::steady_clock::now() - published
                       >= (published - begun < kEarly ? kPublishEarly : kPublishEvery))) {
            publish(false);
            first = false;
            published = std::chrono::steady_clock::now();
        }
    }
    stepper.join();
    publish(true);
}

void Recordset::startFill()
{
    if (!conn_)
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil."), SQLITE_MISUSE);
    requireOpen(conn_->handle());
    auto w = std::make_shared<Worker>();
    w->h = conn_->openReader();
    w->s = prepare(w->h, sql_);
    bind(w->h, w->s, params_);
    fields_ = columnNames(w->s);
    releaseRows(count_, rows_, bytes_, refs_);
    count_ = 0;
    pos_ = -1;
    fillError_.clear();
    fillCode_ = 0;
    w->owner = this;
    worker_ = w;
    const int cols = int(fields_.size());
    Worker* raw = w.get();
    ++runningFills;
    w->thread = std::thread([raw, self = std::weak_ptr<Worker>(w), cols] { raw->run(self, cols); });
    {
        std::unique_lock<std::mutex> lock(w->m);
        auto came = [&] { return w->done || !w->rows.empty(); };
        // Without a limit the listing is read whole: rows handed over early under load
        // would otherwise leave it short.
        if (firstRowsWaitMs < 0)
            w->cv.wait(lock, [&] { return w->done; });
        else
            w->cv.wait_for(lock, std::chrono::milliseconds(firstRowsWaitMs), came);
    }
    absorb();
}

long Recordset::takeRows(std::vector<const unsigned char*>& rows, std::vector<std::shared_ptr<const char[]>>& blocks,
                         std::vector<std::pair<const char*, uint32_t>>& refs)
{
    const long before = count_;
    refs_.insert(refs_.end(), refs.begin(), refs.end());
    for (auto& b : blocks)
        bytes_.push_back(std::move(b));
    if (!fields_.isEmpty())
        rows_.insert(rows_.end(), rows.begin(), rows.end());
    count_ = long(rows_.size());
    return before;
}

void Recordset::absorb()
{
    const std::shared_ptr<Worker> w = worker_;
    if (!w)
        return;
    w->posted = false;
    std::vector<const unsigned char*> rows;
    std::vector<std::shared_ptr<const char[]>> blocks;
    std::vector<std::pair<const char*, uint32_t>> refs;
    bool done;
    {
        std::lock_guard<std::mutex> lock(w->m);
        rows.swap(w->rows);
        blocks.swap(w->blocks);
        refs.swap(w->refs);
        done = w->done;
        if (done) {
            fillError_ = w->error;
            fillCode_ = w->code;
        }
    }
    const long before = takeRows(rows, blocks, refs);
    if (done) {
        w->owner = nullptr;
        worker_.reset(); // joins the worker, which has ended
    }
    if (count_ > before) {
        const auto copy = growListeners_;
        for (const auto& [id, f] : copy)
            if (f)
                f(before, count_ - 1);
        if (pos_ < 0) {
            pos_ = 0;
            notifyMove();
        }
    }
    if (done)
        notifyFilled();
}

bool Recordset::filled() const { return !worker_; }

void Recordset::waitFilled()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (worker_ && app && QThread::currentThread() == app->thread()) {
        // The frame keeps painting and the rows come in (a window follows them) until the
        // last one; a requery meanwhile is waited for in turn.
        ui::Ilerleme ilerleme(QStringLiteral("Liste okunuyor; bitince devam edilecek"));
        while (const std::shared_ptr<Worker> w = worker_) {
            {
                std::unique_lock<std::mutex> lock(w->m);
                w->cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return w->done || !w->rows.empty(); });
            }
            absorb();
            if (worker_)
                ilerleme.canli();
        }
    } else if (worker_) {
        {
            std::unique_lock<std::mutex> lock(worker_->m);
            worker_->cv.wait(lock, [&] { return worker_->done; });
        }
        absorb();
    }
    if (!fillError_.isEmpty())
        throw Error(fillError_, fillCode_);
}

Recordset::~Recordset()
{
    // No notice from a recordset that is going away.
    if (worker_) {
        worker_->owner = nullptr;
        worker_->halt();
    }
    releaseRows(count_, rows_, bytes_, refs_);
}

void Recordset::stopFill()
{
    if (!worker_)
        return;
    worker_->halt();
    absorb();
}

Recordset::Cell Recordset::cell(long row, int col) const
{
    const unsigned char* p = rows_[size_t(row)];
    auto length = [&](unsigned char tag) -> uint32_t {
        uint32_t n = tag >> 3;
        if (n == kLongLength) {
            std::memcpy(&n, p, 4);
            p += 4;
        }
        return n;
    };
    for (int k = 0; k < col; ++k) {
        const unsigned char tag = *p++;
        switch (tag & 7) {
        case PInteger: p += tag >> 3; break;
        case PFloat: p += (tag >> 3) ? (tag >> 3) : sizeof(double); break;
        case PText:
        case PBlob: p += length(tag); break;
        case PRef: p += tag >> 3; break;
        default: break;
        }
    }
    Cell c;
    const unsigned char tag = *p++;
    c.length = 0;
    // An integer of n bytes, its sign extended.
    auto whole = [&](int n) {
        quint64 u = 0;
        for (int k = 0; k < n; ++k)
            u |= quint64(p[k]) << (8 * k);
        if (n > 0 && n < 8 && (p[n - 1] & 0x80))
            u |= ~quint64(0) << (8 * n);
        return qint64(u);
    };
    switch (tag & 7) {
    case PInteger:
        c.type = SQLITE_INTEGER;
        c.i = whole(tag >> 3);
        break;
    case PFloat:
        c.type = SQLITE_FLOAT;
        if (tag >> 3)
            c.d = double(whole(tag >> 3));
        else
            std::memcpy(&c.d, p, sizeof(double));
        break;
    case PText:
    case PBlob:
        c.type = (tag & 7) == PText ? SQLITE_TEXT : SQLITE_BLOB;
        c.length = length(tag);
        c.bytes = c.length ? reinterpret_cast<const char*>(p) : "";
        break;
    case PRef: {
        uint32_t id = 0;
        for (int k = 0; k < (tag >> 3); ++k)
            id |= uint32_t(p[k]) << (8 * k);
        c.type = SQLITE_TEXT;
        c.bytes = refs_[id].first;
        c.length = refs_[id].second;
        break;
    }
    default:
        c.type = SQLITE_NULL;
        c.i = 0;
    }
    return c;
}

QVariant Recordset::cellValue(const Cell& c) const
{
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(c.i));
    case SQLITE_FLOAT:
        return QVariant(c.d);
    case SQLITE_TEXT:
        return QVariant(textOf(c.bytes, c.length));
    case SQLITE_BLOB:
        return QVariant(c.length ? QByteArray(c.bytes, qsizetype(c.length)) : QByteArray(""));
    default:
        return QVariant();
    }
}

int Recordset::fieldCount() const { return int(fields_.size()); }

QString Recordset::fieldName(int col) const
{
    if (col < 0 || col >= fields_.size())
        throw Error(QStringLiteral("Alan numarası geçersiz: %1").arg(col), SQLITE_RANGE);
    return fields_[col];
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

long Recordset::recordCount() const { return count_; }

bool Recordset::bof() const { return count_ == 0 || pos_ < 0; }
bool Recordset::eof() const { return count_ == 0 || pos_ >= count_; }

void Recordset::moveFirst()
{
    if (count_ == 0)
        return;
    pos_ = 0;
    notifyMove();
}

void Recordset::moveLast()
{
    waitFilled();
    if (count_ == 0)
        return;
    pos_ = count_ - 1;
    notifyMove();
}

void Recordset::moveNext()
{
    if (eof())
        throw noCurrentRow();
    ++pos_;
    notifyMove();
}

void Recordset::movePrevious()
{
    if (bof())
        throw noCurrentRow();
    --pos_;
    notifyMove();
}

long Recordset::absolutePosition() const { return bof() || eof() ? 0 : pos_ + 1; }

void Recordset::setAbsolutePosition(long pos)
{
    if (pos < 1 || pos > recordCount())
        throw Error(QStringLiteral("Kayıt konumu geçersiz: %1").arg(pos), SQLITE_RANGE);
    pos_ = pos - 1;
    notifyMove();
}

long Recordset::currentRow() const { return pos_; }

QVariant Recordset::value(const QString& field) const
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw Error(QStringLiteral("Alan bulunamadı: %1").arg(field), SQLITE_RANGE);
    return value(c);
}

QVariant Recordset::value(int col) const
{
    if (bof() || eof())
        throw noCurrentRow();
    return valueAt(pos_, col);
}

QVariant Recordset::valueAt(long row, int col) const
{
    if (row < 0 || row >= recordCount())
        throw Error(QStringLiteral("Kayıt numarası geçersiz: %1").arg(row), SQLITE_RANGE);
    if (col < 0 || col >= fields_.size())
        throw Error(QStringLiteral("Alan numarası geçersiz: %1").arg(col), SQLITE_RANGE);
    return cellValue(cell(row, col));
}

bool Recordset::isNull(const QString& field) const { return value(field).isNull(); }

bool Recordset::find(const QString& field, const QVariant& value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw Error(QStringLiteral("Alan bulunamadı: %1").arg(field), SQLITE_RANGE);
    waitFilled();
    const long n = recordCount();
    if (n == 0)
        return false;
    const Kind kind = kindOf(value);
    const QString text = kind == KText ? asText(value) : QString();
    const QByteArray blob = kind == KBlob ? value.toByteArray() : QByteArray();
    for (long r = std::max(pos_, 0L); r < n; ++r) {
        const Cell& x = cell(r, c);
        bool hit = false;
        switch (kind) {
        case KNull:
            hit = x.type == SQLITE_NULL;
            break;
        case KNumber:
            hit = (x.type == SQLITE_INTEGER || x.type == SQLITE_FLOAT) && compareNumbers(cellValue(x), value) == 0;
            break;
        case KText:
            // Folding keeps the UTF-16 length, and each unit takes 1 to 3 bytes of UTF-8
            // (a malformed sequence up to 4).
            hit = x.type == SQLITE_TEXT && x.length >= size_t(text.size()) && x.length <= 4 * size_t(text.size())
                  && tr::equalNoCase(textOf(x.bytes, x.length), text);
            break;
        case KBlob:
            hit = x.type == SQLITE_BLOB && x.length == size_t(blob.size())
                  && std::memcmp(x.bytes, blob.constData(), x.length) == 0;
            break;
        default:
            break;
        }
        if (hit) {
            pos_ = r;
            notifyMove();
            return true;
        }
    }
    pos_ = n;
    notifyMove();
    return false;
}

void Recordset::sort(const QString& field, bool ascending)
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw Error(QStringLiteral("Alan bulunamadı: %1").arg(field), SQLITE_RANGE);
    waitFilled();
    const size_t n = size_t(count_);
    // Nulls, numbers, texts, blobs (the other way round descending), each kind sorted apart.
    std::vector<uint32_t> nulls, numbers, texts, blobs, textRows;
    std::vector<std::string_view> textBytes;
    for (size_t i = 0; i < n; ++i) {
        const Cell& x = cell(long(i), c);
        switch (x.type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            numbers.push_back(uint32_t(i));
            break;
        case SQLITE_TEXT:
            texts.push_back(uint32_t(textBytes.size()));
            textRows.push_back(uint32_t(i));
            textBytes.emplace_back(x.bytes, x.length);
            break;
        case SQLITE_BLOB:
            blobs.push_back(uint32_t(i));
            break;
        default:
            nulls.push_back(uint32_t(i));
        }
    }
    tr::SortKeys(textBytes).sort(texts, !ascending);
    for (uint32_t& t : texts)
        t = textRows[t];

    // Each number's key made once: a long double holds every 64-bit integer exactly, so
    // whole and real numbers compare by value as compareNumbers does.
    struct NumberKey {
        long double k;
        uint32_t row;
    };
    std::vector<NumberKey> keys;
    keys.reserve(numbers.size());
    for (uint32_t row : numbers) {
        const Cell x = cell(long(row), c);
        keys.push_back({x.type == SQLITE_INTEGER ? (long double)x.i : (long double)x.d, row});
    }
    if (ascending)
        std::stable_sort(keys.begin(), keys.end(), [](const NumberKey& a, const NumberKey& b) { return a.k < b.k; });
    else
        std::stable_sort(keys.begin(), keys.end(), [](const NumberKey& a, const NumberKey& b) { return a.k > b.k; });
    for (size_t i = 0; i < keys.size(); ++i)
        numbers[i] = keys[i].row;
    std::stable_sort(blobs.begin(), blobs.end(), [&](uint32_t a, uint32_t b) {
        const Cell& x = cell(long(a), c);
        const Cell& y = cell(long(b), c);
        int r = std::memcmp(x.bytes, y.bytes, std::min(x.length, y.length));
        if (r == 0)
            r = (x.length > y.length) - (x.length < y.length);
        return ascending ? r < 0 : r > 0;
    });
    std::vector<uint32_t> order;
    order.reserve(n);
    const std::vector<uint32_t>* groups[] = {&nulls, &numbers, &texts, &blobs};
    if (!ascending)
        std::reverse(std::begin(groups), std::end(groups));
    for (const auto* group : groups)
        order.insert(order.end(), group->begin(), group->end());

    std::deque<const unsigned char*> sorted;
    for (uint32_t i : order)
        sorted.push_back(rows_[i]);
    rows_ = std::move(sorted);
    pos_ = count_ == 0 ? -1 : 0;
    notifyReset();
    notifyMove();
}

void Recordset::requery()
{
    if (fill_ == Fill::Background) {
        if (worker_) {
            worker_->owner = nullptr;
            worker_->halt();
            worker_.reset();
        }
        startFill();
    } else {
        load();
    }
    notifyReset();
    notifyMove();
}

bool Recordset::isNullAt(long row, int col) const
{
    if (row < 0 || row >= count_ || col < 0 || col >= fields_.size())
        throw Error(QStringLiteral("Kayıt ya da alan numarası geçersiz: %1, %2").arg(row).arg(col), SQLITE_RANGE);
    return cell(row, col).type == SQLITE_NULL;
}

double Recordset::numberAt(long row, int col) const
{
    if (row < 0 || row >= count_ || col < 0 || col >= fields_.size())
        throw Error(QStringLiteral("Kayıt ya da alan numarası geçersiz: %1, %2").arg(row).arg(col), SQLITE_RANGE);
    const Cell c = cell(row, col);
    switch (c.type) {
    case SQLITE_INTEGER: return double(c.i);
    case SQLITE_FLOAT: return c.d;
    case SQLITE_TEXT: return cellValue(c).toDouble();
    default: return 0;
    }
}

std::string_view Recordset::textBytesAt(long row, int col) const
{
    if (row < 0 || row >= count_ || col < 0 || col >= fields_.size())
        throw Error(QStringLiteral("Kayıt ya da alan numarası geçersiz: %1, %2").arg(row).arg(col), SQLITE_RANGE);
    const Cell c = cell(row, col);
    return c.type == SQLITE_TEXT ? std::string_view(c.bytes, c.length) : std::string_view();
}

qint64 Recordset::integerAt(long row, int col) const
{
    if (row < 0 || row >= count_ || col < 0 || col >= fields_.size())
        throw Error(QStringLiteral("Kayıt ya da alan numarası geçersiz: %1, %2").arg(row).arg(col), SQLITE_RANGE);
    const Cell c = cell(row, col);
    switch (c.type) {
    case SQLITE_INTEGER: return c.i;
    case SQLITE_FLOAT:
    case SQLITE_TEXT: return cellValue(c).toLongLong();
    default: return 0;
    }
}

int Recordset::onReset(Listener f)
{
    const int id = nextListener_++;
    resetListeners_.emplace_back(id, std::move(f));
    return id;
}

int Recordset::onMove(Listener f)
{
    const int id = nextListener_++;
    moveListeners_.emplace_back(id, std::move(f));
    return id;
}

int Recordset::onGrow(GrowListener f)
{
    const int id = nextListener_++;
    growListeners_.emplace_back(id, std::move(f));
    return id;
}

int Recordset::onFilled(Listener f)
{
    const int id = nextListener_++;
    filledListeners_.emplace_back(id, std::move(f));
    return id;
}

void Recordset::removeListener(int id)
{
    auto drop = [id](auto& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id; }), v.end());
    };
    drop(resetListeners_);
    drop(moveListeners_);
    drop(growListeners_);
    drop(filledListeners_);
}

void Recordset::notifyFilled()
{
    const auto copy = filledListeners_;
    for (const auto& [id, f] : copy)
        if (f)
            f();
}

void Recordset::notifyReset()
{
    const auto copy = resetListeners_; // a listener may remove itself
    for (const auto& [id, f] : copy)
        if (f)
            f();
}

void Recordset::notifyMove()
{
    const auto copy = moveListeners_;
    for (const auto& [id, f] : copy)
        if (f)
            f();
}

void setFirstRowsWait(int milliseconds) { firstRowsWaitMs = milliseconds; }

// ---- RecordsetBuilder ----

struct RecordsetBuilder::Rows {
    explicit Rows(QStringList f) : fields(std::move(f)), packer(int(fields.size())) {}
    QStringList fields;
    Packer packer;
    std::deque<const unsigned char*> rows;
    std::vector<std::shared_ptr<const char[]>> blocks;
    int col = 0;
    std::vector<QByteArray> held; // the row's texts until it is packed
    void next()
    {
        if (++col < int(fields.size()))
            return;
        rows.push_back(packer.pack());
        held.clear();
        col = 0;
    }
};

RecordsetBuilder::RecordsetBuilder(QStringList fields) : rows_(std::make_unique<Rows>(std::move(fields))) {}
RecordsetBuilder::~RecordsetBuilder() = default;

void RecordsetBuilder::addNull()
{
    rows_->packer.setNull(rows_->col);
    rows_->next();
}

void RecordsetBuilder::addInteger(qint64 v)
{
    rows_->packer.setInteger(rows_->col, v);
    rows_->next();
}

void RecordsetBuilder::addReal(double v)
{
    rows_->packer.setReal(rows_->col, v);
    rows_->next();
}

void RecordsetBuilder::addText(const QString& v)
{
    rows_->held.push_back(v.toUtf8());
    const QByteArray& u = rows_->held.back();
    rows_->packer.setText(rows_->col, u.constData(), uint32_t(u.size()));
    rows_->next();
}

RecordsetPtr RecordsetBuilder::finish()
{
    std::shared_ptr<Recordset> rs(new Recordset);
    rs->fields_ = rows_->fields;
    rs->rows_ = std::move(rows_->rows);
    rs->bytes_ = rows_->packer.takeBlocks();
    rs->refs_ = rows_->packer.takeRefs();
    rs->count_ = rs->fields_.isEmpty() ? 0 : long(rs->rows_.size());
    rs->pos_ = rs->count_ == 0 ? -1 : 0;
    rows_ = std::make_unique<Rows>(rs->fields_);
    return rs;
}

// ---- BackgroundRead ----

struct BackgroundRead::State {
    sqlite3* h = nullptr;
    std::thread thread;
    std::atomic<bool> stopped{false};
    ~State()
    {
        if (thread.joinable()) {
            stopped = true;
            sqlite3_interrupt(h);
            thread.join();
        }
        sqlite3_close_v2(h);
    }
};

void BackgroundRead::start(const Connection& c, std::function<void(sqlite3*)> work,
                           std::function<void(const QString& error)> done)
{
    stop();
    auto st = std::make_shared<State>();
    st->h = c.openReader();
    state_ = st;
    State* raw = st.get();
    std::weak_ptr<State> weak = st;
    BackgroundRead* self = this;
    st->thread = std::thread([raw, weak, self, work = std::move(work), done = std::move(done)] {
        QString error;
        try {
            work(raw->h);
        } catch (const Error& e) {
            error = e.description();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        if (raw->stopped)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, self, done, error] {
                const auto s = weak.lock();
                if (!s || s->stopped)
                    return;
                s->stopped = true;
                self->state_.reset(); // s keeps it until the worker, which has ended, is joined
                if (done)
                    done(error);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundRead::stop() { state_.reset(); }

void FillWatch::follow(const RecordsetPtr& rs, Recordset::GrowListener each, Recordset::Listener done)
{
    clear();
    if (!rs)
        return;
    rs_ = rs;
    if (rs->recordCount() > 0 && each)
        each(0, rs->recordCount() - 1);
    if (rs->filled()) {
        if (done)
            done();
        return;
    }
    growId_ = rs->onGrow(std::move(each));
    filledId_ = rs->onFilled(std::move(done));
}

void FillWatch::clear()
{
    if (const RecordsetPtr rs = rs_.lock()) {
        rs->removeListener(growId_);
        rs->removeListener(filledId_);
    }
    rs_.reset();
    growId_ = filledId_ = 0;
}

// ---- Connection ----

Connection::~Connection() { close(); }

void Connection::open(const QString& path)
{
    close();
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        throw Error(QStringLiteral("Veri tabanı dosyası bulunamadı: %1").arg(path), SQLITE_CANTOPEN);
    if (!fi.isFile())
        throw Error(QStringLiteral("Veri tabanı bir dosya değil: %1").arg(path), SQLITE_CANTOPEN);
    // An absolute path is never read as a URI or as ":memory:".
    const QString absolute = fi.absoluteFilePath();

    // Before SQLite's first use: no memory statistics, whose lock every allocation takes.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); // refused harmlessly when SQLite already runs
        return true;
    }();
    (void)configured;

    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(absolute.toUtf8().constData(), &h,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const int code = h ? sqlite3_extended_errcode(h) : rc;
        const QString msg = engineDescription(code, sqliteMessage(h));
        sqlite3_close_v2(h);
        throw Error(QStringLiteral("%1: %2").arg(msg, path), code);
    }
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    registerTurkish(h); // before the schema is read: it may name the collations

    auto refuse = [&](const QString& msg, int code) {
        sqlite3_close_v2(h);
        throw Error(QStringLiteral("%1: %2").arg(msg, path), code);
    };
    // Opening reads nothing; reading the schema shows whether this is a database at all.
    {
        sqlite3_stmt* s = nullptr;
        int r = sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_schema", -1, &s, nullptr);
        if (r == SQLITE_OK)
            r = sqlite3_step(s);
        sqlite3_finalize(s);
        if (r != SQLITE_ROW)
            refuse(engineDescription(sqlite3_extended_errcode(h), sqliteMessage(h)), sqlite3_extended_errcode(h));
    }
    // SQLite falls back to read-only on a write-protected file; the program must write.
    if (sqlite3_db_readonly(h, "main") == 1)
        refuse(QStringLiteral("Veri tabanı dosyasına yazılamıyor"), SQLITE_READONLY);

    // The customers and the recent contracts stay in memory between statements.
    sqlite3_exec(h, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);

    db_ = h;
    path_ = path;
}

void Connection::close()
{
    if (!db_)
        return;
    dropStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::fetchCells(const QString& sql, const QVariantList& params, QStringList& fields,
                            std::vector<QVariant>& cells)
{
    sqlite3* h = requireOpen(db_);
    Lent st(*this, sql);
    bind(h, st.s, params);
    int rc = sqlite3_step(st.s); // the columns after it, as for a recordset
    const int cols = sqlite3_column_count(st.s);
    fields.clear();
    fields.reserve(cols);
    for (int c = 0; c < cols; ++c)
        fields.append(QString::fromUtf8(sqlite3_column_name(st.s, c)));
    cells.clear();
    for (;; rc = sqlite3_step(st.s)) {
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(h);
        for (int c = 0; c < cols; ++c)
            cells.push_back(column(st.s, c));
    }
    st.done = true;
}

void Connection::fetch(const QString& sql, const QVariantList& params, QStringList& fields,
                       std::vector<QVariantList>& rows)
{
    std::vector<QVariant> cells;
    fetchCells(sql, params, fields, cells);
    rows.clear();
    const qsizetype w = fields.size();
    if (w == 0)
        return;
    rows.reserve(cells.size() / size_t(w));
    for (size_t i = 0; i < cells.size(); i += size_t(w))
        rows.emplace_back(std::make_move_iterator(cells.begin() + qsizetype(i)),
                          std::make_move_iterator(cells.begin() + qsizetype(i) + w));
}

RecordsetPtr Connection::query(const QString& sql, const QVariantList& params)
{
    return std::make_shared<Recordset>(this, sql, params);
}

RecordsetPtr Connection::queryInBackground(const QString& sql, const QVariantList& params)
{
    return std::make_shared<Recordset>(this, sql, params, Recordset::Fill::Background);
}

sqlite3* Connection::openReader() const
{
    sqlite3* main = requireOpen(db_);
    const char* file = sqlite3_db_filename(main, "main");
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(file, &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const int code = h ? sqlite3_extended_errcode(h) : rc;
        const QString msg = engineDescription(code, sqliteMessage(h));
        sqlite3_close_v2(h);
        throw Error(msg, code);
    }
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    registerTurkish(h);
    // A listing reads its pages once, in order: a small cache keeps the memory low.
    sqlite3_exec(h, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr);
    return h;
}

long long Connection::exec(const QString& sql, const QVariantList& params)
{
    sqlite3* h = requireOpen(db_);
    Lent st(*this, sql);
    if (sqlite3_get_autocommit(h) && !sqlite3_stmt_readonly(st.s))
        waitForFills();
    bind(h, st.s, params);
    for (;;) {
        const int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(h);
    }
    st.done = true;
    return sqlite3_changes64(h);
}

sqlite3_stmt* Connection::takeStatement(const QString& sql)
{
    sqlite3* h = requireOpen(db_);
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
        if (it->sql == sql) {
            sqlite3_stmt* s = it->stmt;
            kept_.erase(std::next(it).base());
            return s;
        }
    return prepare(h, sql);
}

void Connection::keepStatement(const QString& sql, sqlite3_stmt* stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!db_ || sqlite3_db_handle(stmt) != db_) { // the connection was closed or reopened meanwhile
        sqlite3_finalize(stmt);
        return;
    }
    for (const Kept& k : kept_)
        if (k.sql == sql) { // a nested run of the same text prepared its own
            sqlite3_finalize(stmt);
            return;
        }
    if (kept_.size() >= kKeptStatements) {
        sqlite3_finalize(kept_.front().stmt);
        kept_.erase(kept_.begin());
    }
    kept_.push_back({sql, stmt});
}

void Connection::dropStatements()
{
    for (const Kept& k : kept_)
        sqlite3_finalize(k.stmt);
    kept_.clear();
}

void Connection::execScript(const QString& sql)
{
    sqlite3* h = requireOpen(db_);
    if (sqlite3_get_autocommit(h))
        waitForFills();
    char* err = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : sqliteMessage(h);
        sqlite3_free(err);
        throw Error(engineDescription(sqlite3_extended_errcode(h), msg), sqlite3_extended_errcode(h));
    }
}

long long Connection::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Connection::begin()
{
    // BEGIN itself only reads; the writes after it would meet the fills' locks at COMMIT.
    if (db_ && sqlite3_get_autocommit(db_))
        waitForFills();
    exec(QStringLiteral("BEGIN"));
}
void Connection::commit() { exec(QStringLiteral("COMMIT")); }
void Connection::rollback() { exec(QStringLiteral("ROLLBACK")); }
bool Connection::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

// ---- Transaction ----

Transaction::Transaction(Connection& c) : c_(c) { c_.begin(); }

Transaction::~Transaction()
{
    if (done_ || !c_.isOpen() || !c_.inTransaction())
        return; // some failures already rolled back inside SQLite
    try {
        c_.rollback();
    } catch (const Error&) {
    }
}

void Transaction::commit()
{
    c_.commit();
    done_ = true;
}

// ---- the one connection ----

Connection& Baglanti()
{
    static Connection c;
    return c;
}

QString likeLiteral(const QString& typed)
{
    QString r;
    r.reserve(typed.size() + 4);
    for (QChar ch : typed) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            r.append(u'\\');
        r.append(ch);
    }
    return r;
}

} // namespace db
