// The collection list, the contract search, the statement and the renumbering on the large
// book (1,500,000 documents), today pinned at 15.06.2014. Each listing is also measured as
// its own statement stepped with bare SQLite. The writing benchmarks run on a private copy
// of the book, so the shared file never changes.
#include "DefterOrtak.h"
#include "contracts/Bordro.h"
#include "contracts/Dialog.h"
#include "contracts/SozlesmeNo.h"
#include "contracts/Tahsilat.h"
#include "core/Yukselt.h"
#include "contracts/frmTahsilat.h"
#include "core/Genel.h"
#include "platform/Dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>
#include <sys/resource.h>

#include <memory>

namespace {

const QDate kBugun(2014, 6, 15);

// Every row of the statement stepped and every column read by its type, as a floor for the recordset.
long ciplakAdim(const QString& sql, const QVariantList& p)
{
    // Works on the native handle of the connection already open, so the bare statement reads the
    // same copy as the window.
    return long(bench::ciplakAdim(db::Baglanti().handle(), sql, p));
}

// Dates are passed as dd.mm.yyyy text. The name is decoded as UTF-8, so Turkish letters in it
// would survive, while the dates need only Latin-1.
TahsilatFiltresi filtre(const char* bas, const char* bit, const char* kesideci = "")
{
    TahsilatFiltresi f;
    f.bas = QString::fromLatin1(bas);
    f.bit = QString::fromLatin1(bit);
    f.kesideci = QString::fromUtf8(kesideci);
    return f;
}

using bench::tepeBellekMB;

void BM_TahsilatAcilis(benchmark::State& st)
{
    setBugun(kBugun);
    long satir = 0;
    for (auto _ : st) {
        auto w = std::make_unique<frmTahsilat>();
        w->Form_Load();
        // Waiting inside the timed part makes the figure cover the complete list and not just the
        // first rows. The count is taken before the window is destroyed, which happens with the
        // clock stopped.
        w->liste()->waitFilled();
        satir = w->liste()->recordCount();
        st.PauseTiming();
        w.reset();
        st.ResumeTiming();
    }
    st.counters["satir"] = double(satir);
}
BENCHMARK(BM_TahsilatAcilis)->Unit(benchmark::kMillisecond);

// A listing through the window's "Listele" (list, totals, grid), and bare: its statement stepped.
void liste(benchmark::State& st, const TahsilatFiltresi& f)
{
    setBugun(kBugun);
    frmTahsilat w;
    w.Form_Load();
    // The filter is written after Form_Load, so nothing the form sets up while loading can replace
    // it.
    w.txtTarih[0]->setText(f.bas);
    w.txtTarih[1]->setText(f.bit);
    w.txtKesideci->setText(f.kesideci);
    for (auto _ : st) {
        w.cmdListe_Click();
        w.liste()->waitFilled();   // the whole listing, as before it came in the background
    }
    st.counters["satir"] = double(w.liste()->recordCount());
    st.counters["tepeMB"] = double(tepeBellekMB());
}
void ciplak(benchmark::State& st, const TahsilatFiltresi& f)
{
    // The condition is built once, outside the timing, and its parameters go with the SQL made
    // from it. Each pass overwrites n, so the counter holds the rows of one pass and can be
    // compared with that of liste.
    const TahsilatKosulu k = TahsilatKosuluOlustur(f);
    long n = 0;
    for (auto _ : st) {
        n = ciplakAdim(TahsilatListeSql(k), k.parametreler);
    }
    st.counters["satir"] = double(n);
}
// With today at 15.06.2014 this range runs from 15 days before to 7 days after.
BENCHMARK_CAPTURE(liste, Varsayilan, filtre("31.05.2014", "22.06.2014"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ciplak, Varsayilan, filtre("31.05.2014", "22.06.2014"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(liste, Yil2014, filtre("01.01.2014", "31.12.2014"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ciplak, Yil2014, filtre("01.01.2014", "31.12.2014"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(liste, KesideciKAYA, filtre("", "", "KAYA"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ciplak, KesideciKAYA, filtre("", "", "KAYA"))->Unit(benchmark::kMillisecond);
// The pass count is fixed at two for the unfiltered pair instead of being left to the library.
BENCHMARK_CAPTURE(liste, Filtresiz, filtre("", ""))->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(ciplak, Filtresiz, filtre("", ""))->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Bankalar(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(TahsilatBankalari(db::Baglanti()).size());
}
BENCHMARK(BM_Bankalar)->Unit(benchmark::kMicrosecond);

// The dialog answered with a date, then "Tamam".
struct Cevap : ui::Seam {
    QString tarih;
    ui::Answer message(const ui::Shown&) override { return ui::Answer::Ok; }
    // The cast is unchecked, so while this seam is installed the only modal window opened may be a
    // Dialog. The click happens inside this call, so the answer is in place when it returns.
    void modal(QDialog* d) override
    {
        auto* dl = static_cast<Dialog*>(d);
        dl->txtTarih->setText(tarih);
        dl->OKButton->click();
    }
};

void BM_DurumDegistir(benchmark::State& st)
{
    setBugun(kBugun);
    frmTahsilat w;
    w.Form_Load();
    Cevap c;
    ui::setSeam(&c);
    int i = 0;
    for (auto _ : st) {
        // The date alternates, 16/06 on the first pass and 17/06 on the second, so no pass repeats
        // the date of the one before.
        c.tarih = (++i % 2) ? QStringLiteral("16/06/2014") : QStringLiteral("17/06/2014");
        w.liste()->moveFirst();
        w.DurumDegistir();
    }
    // The seam points at the local c, so it has to be removed before this function returns.
    ui::setSeam(nullptr);
}
BENCHMARK(BM_DurumDegistir)->Unit(benchmark::kMillisecond);

void BM_AramaSerili(benchmark::State& st)
{
    // Each pass looks up another number: 7920, 15839 and so on up to 205895, then 5895 + 7919 =
    // 13814. The values stay between 7919 and 207918.
    qint32 no = 1;
    for (auto _ : st)
        benchmark::DoNotOptimize(SozlesmeAra(db::Baglanti(), QStringLiteral("A"), (no = no % 200000 + 7919)).size());
}
BENCHMARK(BM_AramaSerili)->Unit(benchmark::kMicrosecond);

void BM_AramaSerisiz(benchmark::State& st)
{
    // Walks the same numbers as BM_AramaSerili, so the two differ only in the series passed.
    qint32 no = 1;
    for (auto _ : st)
        benchmark::DoNotOptimize(SozlesmeAra(db::Baglanti(), QString(), (no = no % 200000 + 7919)).size());
}
BENCHMARK(BM_AramaSerisiz)->Unit(benchmark::kMicrosecond);

void BM_Bordro11(benchmark::State& st)
{
    const auto rs = db::Baglanti().query(QStringLiteral(
        "SELECT SozlesmeID FROM SozlesmeDetay GROUP BY SozlesmeID HAVING count(*) = 11 LIMIT 1"));
    const qlonglong id = rs->value(0).toLongLong();
    const BordroEtiketleri e{"Ali Kaya", "4", "A  1", "01.03.2005", {}};
    size_t satir = 0;
    for (auto _ : st) {
        const rpt::Layout l = rptBordro(SozlesmeBordroVerisi(db::Baglanti(), id, true), e).layout();
        // Counts the amount fields on the first page only, so the counter tells how many of the 11
        // documents landed there.
        satir = l.pages[0].findAll(QStringLiteral("txtMeblag")).size();
    }
    st.counters["belge"] = double(satir);
}
BENCHMARK(BM_Bordro11)->Unit(benchmark::kMillisecond);

void BM_NoDegis(benchmark::State& st)
{
    // There and back, so the copy keeps its numbers.
    const auto rs = db::Baglanti().query(QStringLiteral("SELECT max(SozlesmeNo) FROM Sozlesme WHERE SozlesmeSeri = 'A'"));
    // Half the largest number in series A, rounded down: 9 would give 4.
    const qint32 no = qint32(rs->value(0).toLongLong()) / 2;
    bool ileri = true;
    for (auto _ : st) {
        SozlesmeNoDegistir(db::Baglanti(), ileri ? QStringLiteral("A") : QStringLiteral("Z"), no,
                           ileri ? QStringLiteral("Z") : QStringLiteral("A"), no);
        ileri = !ileri;
    }
    // After an odd number of passes the contract is still under Z: three passes go A to Z, Z to A,
    // A to Z and leave ileri false. This last move, outside the timing, brings it back.
    if (!ileri)
        SozlesmeNoDegistir(db::Baglanti(), QStringLiteral("Z"), no, QStringLiteral("A"), no);
}
BENCHMARK(BM_NoDegis)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    try {
        const QString defter = bench::defterHazirla();
        const QString kopya = defter + QStringLiteral(".tahsilat");
        // QFile::copy refuses to overwrite, so without the exists test a second run would end in
        // the error below. A copy left by an earlier run is used again.
        if (!QFile::exists(kopya) && !QFile::copy(defter, kopya))
            throw db::Error(QStringLiteral("Kopya yapılamadı: ") + kopya);
        db::Baglanti().open(kopya);
        IndeksleriTamamla();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return bench::calistir(argc, argv);
}
