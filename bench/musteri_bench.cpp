// The customer register on the large book (50,000 customers): opening the window (its
// recordset and both lookup lists), a search of the search dialog with its grid, and a move
// to the next customer. The book is made once and kept in $TMPDIR (or /tmp).
#include "DefterOrtak.h"
#include "customers/MusteriKayit.h"
#include "customers/frmBul.h"
#include "customers/frmMusteri.h"
#include "platform/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

void BM_RegisterAcilis(benchmark::State& st)
{
    for (auto _ : st) {
        auto w = std::make_unique<frmMusteri>();
        benchmark::DoNotOptimize(w->cmbAd->count());
        st.PauseTiming();
        w.reset();
        st.ResumeTiming();
    }
    frmMusteri w;
    st.counters["musteri"] = double(w.cmbNo->count());
}
BENCHMARK(BM_RegisterAcilis)->Unit(benchmark::kMillisecond);

// The register's one pass over the customers, the database's part of the opening.
void BM_DefterOku(benchmark::State& st)
{
    for (auto _ : st) {
        const MusteriDefteri d = MusteriDefteriOku(db::Baglanti());
        benchmark::DoNotOptimize(d.size());
    }
}
BENCHMARK(BM_DefterOku)->Unit(benchmark::kMillisecond);

// criterion, text, anywhere
void BM_BulSorgusu(benchmark::State& st, int kriter, const char* metin, bool icinde)
{
    frmMusteri w;
    frmBul bul(&w);
    bul.show();
    QApplication::processEvents();
    bul.cmbKriter->setCurrentIndex(kriter);
    bul.txtAranacak->setText(QString::fromUtf8(metin));
    bul.chkAraTip->setChecked(icinde);
    for (auto _ : st) {
        bul.cmdAra->click();
        QApplication::processEvents();   // the grid laid out and painted
        benchmark::DoNotOptimize(bul.grdSonuc->rowCount());
    }
    st.counters["satir"] = double(bul.grdSonuc->rowCount());
}
BENCHMARK_CAPTURE(BM_BulSorgusu, AdSoyadIcinde, 0, "KAYA", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BulSorgusu, AdSoyadBasi, 0, "AHMET", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BulSorgusu, AdresIcinde, 1, "KADIKÖY", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BulSorgusu, AdSoyadHepsi, 0, "", true)->Unit(benchmark::kMillisecond);

void BM_SonrakiMusteri(benchmark::State& st)
{
    frmMusteri w;
    w.show();
    QApplication::processEvents();
    for (auto _ : st) {
        w.cmdNext->click();   // moves to the next row and runs Goster
        if (w.KayitSirasi() == w.KayitSayisi()) {
            st.PauseTiming();
            w.cmdFirst->click();
            st.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SonrakiMusteri)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::pencereliCalistir(argc, argv);
}
