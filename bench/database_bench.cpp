// The database layer on 50,000 customer names: reading them into a recordset,
// a Turkish case-insensitive LIKE over them, and sorting them in Turkish order.
#include "platform/Database.h"
#include "platform/Turkish.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>

namespace {

constexpr int kNames = 50000;

// A throwaway database and the connection the benchmarks query. dir is declared before conn, so on
// destruction conn goes first and the directory is removed after it.
struct Book {
    QTemporaryDir dir;
    db::Connection conn;

    Book()
    {
        const QString path = dir.filePath("bench.db");
        sqlite3* h = nullptr;
        // The rows are written through a plain SQLite handle, and conn opens the file only after
        // that handle is closed.
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(h, "CREATE TABLE Musteri (MusteriNo INTEGER PRIMARY KEY, Bulunacak TEXT)", nullptr, nullptr,
                     nullptr);
        // One transaction around all the inserts; without it SQLite would commit each of the
        // 50,000 rows on its own.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Musteri VALUES (?, ?)", -1, &s, nullptr);
        const char* first[] = {"Ahmet", "Ayşe", "Mehmet", "Fatma", "İsmail", "Işıl", "Çağrı", "Gülşen",
                               "Özgür", "Şükrü", "Ümit", "Ilgın", "Hüseyin", "Zeynep", "Emre", "Derya"};
        const char* last[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM", "ÖZTÜRK",
                              "AYDIN", "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA",
                              "KOÇ", "KURT", "ÖZKAN", "ŞİMŞEK", "POLAT", "ÖZCAN", "KORKMAZ", "ÇAKIR"};
        // The fixed seed gives a build the same names on every run, so its timings can be
        // compared. The 16 and 24 below must stay equal to the lengths of the two arrays.
        std::mt19937 rng(1);
        for (int i = 1; i <= kNames; ++i) {
            const QByteArray name = QByteArray(first[rng() % 16]) + ' ' + last[rng() % 24] + ' '
                                    + QByteArray::number(int(rng() % 1000));
            sqlite3_bind_int(s, 1, i);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, since name is gone at
            // the end of the pass.
            sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(s);
            // A stepped statement must be reset before it can be bound again for the next row.
            sqlite3_reset(s);
        }
        // Finalized before the close, because sqlite3_close refuses a handle that still has
        // statements.
        sqlite3_finalize(s);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        conn.open(path);
    }
};

// Built on the first call and then shared. The benchmarks call it ahead of their timed loop, so
// filling the table is never part of a measurement.
Book& book()
{
    static Book b;
    return b;
}

void BM_RecordsetRead(benchmark::State& state)
{
    auto& b = book();
    for (auto _ : state) {
        auto rs = b.conn.query("SELECT MusteriNo, Bulunacak FROM Musteri");
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK(BM_RecordsetRead)->Unit(benchmark::kMillisecond);

void BM_TurkishLike(benchmark::State& state)
{
    auto& b = book();
    // The pattern is in small letters while the names hold ŞİMŞEK, so rows are found only if LIKE
    // folds case the Turkish way, i with İ. One surname in 24 is ŞİMŞEK, so found should be near
    // 50,000 / 24, about 2,080; a count of 0 means the folding is not at work.
    const QString pattern = "%" + db::likeLiteral(QStringLiteral("şimşek")) + "%";
    long found = 0;
    for (auto _ : state) {
        auto rs = b.conn.query("SELECT MusteriNo, Bulunacak FROM Musteri WHERE Bulunacak LIKE ? ESCAPE '\\'",
                               {pattern});
        found = rs->recordCount();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_TurkishLike)->Unit(benchmark::kMillisecond);

// The floor under the LIKE: the same scan calling one of SQLite's own functions per row.
void BM_ScanWithBuiltinFunction(benchmark::State& state)
{
    auto& b = book();
    for (auto _ : state) {
        // instr compares exactly, so the text is written in capitals as stored. It picks the
        // ŞİMŞEK rows the LIKE is after, which keeps the cost of building the recordset alike in
        // both.
        auto rs = b.conn.query("SELECT MusteriNo, Bulunacak FROM Musteri WHERE instr(Bulunacak, ?) > 0",
                               {QStringLiteral("ŞİMŞEK")});
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK(BM_ScanWithBuiltinFunction)->Unit(benchmark::kMillisecond);

void BM_TrNocaseEquality(benchmark::State& state)
{
    auto& b = book();
    for (auto _ : state) {
        // Bulunacak has no index, so the collation is called for every row, and count(*) returns a
        // single row, leaving the comparisons as nearly the whole cost.
        auto rs = b.conn.query("SELECT count(*) FROM Musteri WHERE Bulunacak = ? COLLATE TR_NOCASE",
                               {QStringLiteral("ayşe şimşek 1")});
        benchmark::DoNotOptimize(rs->value(0));
    }
}
BENCHMARK(BM_TrNocaseEquality)->Unit(benchmark::kMillisecond);

void BM_OrderByTurkce(benchmark::State& state)
{
    auto& b = book();
    for (auto _ : state) {
        // With no index to give the order, SQLite sorts all the rows in each round; the time
        // covers both that sort and the reading.
        auto rs = b.conn.query("SELECT MusteriNo, Bulunacak FROM Musteri ORDER BY Bulunacak COLLATE TURKCE");
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK(BM_OrderByTurkce)->Unit(benchmark::kMillisecond);

void BM_RecordsetSort(benchmark::State& state)
{
    auto& b = book();
    // Queried once outside the loop, so only the recordset's own sort is timed, against the ORDER
    // BY above.
    auto rs = b.conn.query("SELECT MusteriNo, Bulunacak FROM Musteri");
    for (auto _ : state) {
        rs->sort("Bulunacak");
        benchmark::DoNotOptimize(rs->currentRow());
    }
}
BENCHMARK(BM_RecordsetSort)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
