// The contract printouts on the large book: reading a contract of 22 documents with its
// printable row and the layout, and building either printout whole. The contract is added
// inside a transaction that is rolled back at the end, so the shared book stays as it was.
#include "DefterOrtak.h"
#include "contracts/SozlesmeYazdir.h"

#include <memory>

namespace {

// Id of the contract under test. It stays 0 until sozlesmeEkle sets it, so main must call that
// before running the benchmarks, which all read it.
qlonglong g_sozlesme = 0;

// A contract of the book's first customer with its invoice and 22 documents.
void sozlesmeEkle()
{
    db::Connection& c = db::Baglanti();
    // One above the highest id in the book, so the insert cannot collide with a stored contract.
    // The invoice and the documents below carry the same id.
    g_sozlesme = c.query("SELECT MAX(SozlesmeID) + 1 FROM Sozlesme")->value(0).toLongLong();
    const qlonglong musteri = c.query("SELECT MIN(MusteriNo) FROM Musteri")->value(0).toLongLong();
    c.exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar, FaizOran, GecikmeOran,"
           " IskontoOran, FaizTutar, Yaziyla, Gun, ilaveGun, Doviz, Hesapla)"
           " VALUES (?, 'A', 999999, ?, '2005-05-12', 33000, 4.5, 6, 0.75, 2750.25, 'OTUZBİN Yeni Lira', 'Muhtelif', 3,"
           " 'TRL', 1)",
           {g_sozlesme, musteri});
    c.exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, SozlesmeNo, SozlesmeID, Tutar,"
           " BMVergisi, TahsilMasrafi) VALUES ('ZZ', 999999, '2005-05-12', ?, 'A', 999999, ?, 2750.25, 137.51, 10)",
           {musteri, g_sozlesme});
    // The due month is 6 + i % 6, padded to two digits: i = 0 gives 2005-06-15, i = 5 gives
    // 2005-11-15 and i = 6 is back at June. Vadesi and Odenmesi get the same text.
    for (int i = 0; i < 22; ++i)
        c.exec("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, Banka, Sube, HesapNo,"
               " CekNo, Vadesi, Gun, Meblag, Odenmesi) VALUES (?, 'A', 999999, 'Çek', 'Şahin Gıda Pazarlama Ltd. Şti.',"
               " 'Türkiye İş Bankası', 'Kadıköy Merkez', '1234567', ?, ?, 0, 1500, ?)",
               {g_sozlesme, QStringLiteral("C-%1").arg(i), QStringLiteral("2005-%1-15").arg(6 + i % 6, 2, 10, QChar(u'0')),
                QStringLiteral("2005-%1-15").arg(6 + i % 6, 2, 10, QChar(u'0'))});
}

void BM_Oku(benchmark::State& st)
{
    for (auto _ : st) {
        const SozlesmeBaskiVerisi v = SozlesmeBaskiOku(db::Baglanti(), g_sozlesme);
        benchmark::DoNotOptimize(v.belgeler.size());
    }
    st.counters["belge"] = double(SozlesmeBaskiOku(db::Baglanti(), g_sozlesme).belgeler.size());
}
BENCHMARK(BM_Oku)->Unit(benchmark::kMicrosecond);

// The delivered layout: read and built.
void BM_TanimCiktisi(benchmark::State& st)
{
    for (auto _ : st) {
        const prn::Cikti c = SozlesmeCiktisi(SozlesmeBaskiOku(db::Baglanti(), g_sozlesme), {2, true});
        benchmark::DoNotOptimize(c.satirSayisi());
    }
}
BENCHMARK(BM_TanimCiktisi)->Unit(benchmark::kMicrosecond);

void BM_SabitCikti(benchmark::State& st)
{
    for (auto _ : st) {
        // The read is part of each pass, so the time covers reading and building together. The
        // third argument is false here, while the other two benchmarks leave it at its default.
        const prn::Cikti c = SozlesmeSabitCiktisi(SozlesmeBaskiOku(db::Baglanti(), g_sozlesme, false));
        benchmark::DoNotOptimize(c.satirSayisi());
    }
}
BENCHMARK(BM_SabitCikti)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, since Qt picks its platform plugin there;
    // offscreen lets it run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    try {
        db::Baglanti().open(bench::defterHazirla());
        // Opened before sozlesmeEkle so that the inserts belong to it. No path commits: an early
        // return or an exception destroys the pointer too, which ends the transaction just as the
        // reset below does.
        std::unique_ptr<db::Transaction> geriAl = std::make_unique<db::Transaction>(db::Baglanti());
        sozlesmeEkle();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        geriAl.reset();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    db::Baglanti().close();
    return 0;
}
