// The customer address label on the large book (50,000 customers): its row read and the
// label laid out into its page. The book is made once and kept in $TMPDIR (or /tmp).
#include "DefterOrtak.h"
#include "customers/rptEtiket.h"

#include <vector>

namespace {

void BM_EtiketDuzeni(benchmark::State& st)
{
    // Customers spread over the whole book, persons and companies alike.
    std::vector<qlonglong> nolar;
    auto rs = db::Baglanti().query(QStringLiteral("SELECT MusteriNo FROM Musteri ORDER BY MusteriNo"));
    for (; !rs->eof(); rs->moveNext())
        nolar.push_back(rs->value(0).toLongLong());
    if (nolar.empty()) {
        st.SkipWithError("the book has no customers");
        return;
    }
    size_t i = 0;
    for (auto _ : st) {
        const rpt::Layout l = EtiketSayfasi(db::Baglanti(), nolar[i]);
        benchmark::DoNotOptimize(l.pages.front().texts.size());
        i = (i + 7919) % nolar.size();
    }
    st.counters["musteri"] = double(nolar.size());
}
BENCHMARK(BM_EtiketDuzeni)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::pencereliCalistir(argc, argv);
}
