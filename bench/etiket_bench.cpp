// The customer address label on the large book (50,000 customers): its row read and the
// label laid out into its page. The book is made once and kept in $TMPDIR (or /tmp).
#include "core/DefterUret.h"
#include "core/Sema.h"
#include "customers/rptEtiket.h"
#include "platform/Database.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// The same name as the other benchmarks give the book, so it is made only once.
QString defterHazirla()
{
    QString tmp = qEnvironmentVariable("TMPDIR");
    if (tmp.isEmpty() || !QFileInfo(tmp).isDir())
        tmp = QStringLiteral("/tmp");
    const DefterOlcu olcu;
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(SemaSql().toUtf8());
    h.addData(QByteArray::number(olcu.musteri) + '/' + QByteArray::number(olcu.sozlesme) + '/'
              + QByteArray::number(olcu.belge) + '/' + QByteArray::number(qulonglong(olcu.tohum)) + "/defter-2");
    const QString yol = tmp + QStringLiteral("/doruval_defter_") + QString::fromLatin1(h.result().toHex().left(10))
                        + QStringLiteral(".mdb");
    if (!QFile::exists(yol)) {
        std::fprintf(stderr, "Making the large book %s ...\n", qPrintable(yol));
        DefterUret(yol, olcu, [](const QString& ne) { std::fprintf(stderr, "  %s\n", qPrintable(ne)); });
    }
    return yol;
}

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    try {
        db::Baglanti().open(defterHazirla());
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::Baglanti().close();
    return 0;
}
