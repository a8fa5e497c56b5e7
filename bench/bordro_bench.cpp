// The contract window's statement ("Bordro") of a contract of 32,767 documents (the most a
// contract's numbering holds) on a private copy of the large book, as the operator meets it: from the button to the preview shown with its first
// page, the longest the event loop stands still meanwhile, the time until every page is laid
// out, and the same statement stepped with bare SQLite in the same run.
#include "DefterOrtak.h"
#include "contracts/Bordro.h"
#include "core/Ayarlar.h"
#include "platform/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

constexpr int kBelge = 32767;

// The contract of kBelge documents (series "ZB"), made once on the copy: the book's first
// contract's header and the book's first documents.
qlonglong enBuyukSozlesme()
{
    static const qlonglong id = [] {
        db::Connection& c = db::Baglanti();
        auto rs = c.query("SELECT SozlesmeID FROM Sozlesme WHERE SozlesmeSeri = 'ZB' AND SozlesmeNo = ?", {kBelge});
        if (!rs->eof())
            return rs->value(0).toLongLong();
        const qlonglong yeni = c.query("SELECT max(SozlesmeID) + 1 FROM Sozlesme")->value(0).toLongLong();
        c.begin();
        c.exec("INSERT INTO Sozlesme (SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar, FaizOran, GecikmeOran, "
               "IskontoOran, FaizTutar, Yaziyla, Gun, ilaveGun, SozlesmeID, Doviz, Hesapla, TutarTL, FaizTutarTL) "
               "SELECT 'ZB', ?, MusteriNo, Tarih, Tutar, FaizOran, GecikmeOran, IskontoOran, FaizTutar, Yaziyla, Gun, "
               "ilaveGun, ?, Doviz, Hesapla, TutarTL, FaizTutarTL FROM Sozlesme ORDER BY SozlesmeID LIMIT 1",
               {kBelge, yeni});
        c.exec("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, Banka, Sube, HesapNo, "
               "CekNo, Vadesi, Gun, Meblag, Doviz, Karsilik, Odenmesi, MeblagTL) "
               "SELECT ?, 'ZB', ?, Tip, Kesideci, Banka, Sube, HesapNo, CekNo, Vadesi, Gun, Meblag, Doviz, Karsilik, "
               "Odenmesi, MeblagTL FROM SozlesmeDetay ORDER BY GirisNo LIMIT ?",
               {yeni, kBelge, kBelge});
        c.commit();
        return yeni;
    }();
    return id;
}

const BordroEtiketleri kEtiketler{QStringLiteral("Ali Kaya"), QStringLiteral("5"), QStringLiteral("A  12"),
                                  QStringLiteral("01.03.2005"), {}};

rpt::ReportPreview* acikOnizleme()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<rpt::ReportPreview*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// The press: a timer ticking every millisecond tells how long the loop stood still; the first
// page counts once the preview shows it, the end once every page is laid out and the loop is idle.
void BM_SozlesmeBordrosu(benchmark::State& st)
{
    const qlonglong id = enBuyukSozlesme();
    double ilk = 0, durgun = 0, tamam = 0;
    long sayfa = 0;
    for (auto _ : st) {
        QElapsedTimer t, aralik;
        QTimer tik;
        tik.setInterval(1);
        QObject::connect(&tik, &QTimer::timeout, [&] {
            durgun = std::max(durgun, double(aralik.nsecsElapsed()) / 1e6);
            aralik.restart();
            if (ilk == 0)
                if (rpt::ReportPreview* p = acikOnizleme(); p && p->pageCount() >= 1)
                    ilk = double(t.nsecsElapsed()) / 1e6;
        });
        durgun = ilk = 0;
        tik.start();
        t.start();
        aralik.start();
        SozlesmeBordrosuGoster(id, kEtiketler);
        rpt::ReportPreview* p = acikOnizleme();
        QCoreApplication::processEvents();
        durgun = std::max(durgun, double(aralik.nsecsElapsed()) / 1e6);
        tamam = double(t.nsecsElapsed()) / 1e6;
        if (ilk == 0)
            ilk = tamam;
        sayfa = p ? p->pageCount() : 0;
        st.SetIterationTime(tamam / 1000);
        tik.stop();
        delete p;
    }
    const db::RecordsetPtr rs = SozlesmeBordroVerisi(db::Baglanti(), id, ProgramAyarlari.HaftaSonu);
    const double c = bench::ciplak(rs->sql(), rs->params());
    st.counters["ilk_ms"] = ilk;
    st.counters["durgun_ms"] = durgun;
    st.counters["tamam_ms"] = tamam;
    st.counters["ciplak_ms"] = c;
    st.counters["tamam/ciplak"] = tamam / c;
    st.counters["satir"] = double(rs->recordCount());
    st.counters["sayfa"] = double(sayfa);
    st.counters["tepeMB"] = double(bench::tepeBellekMB());
}
BENCHMARK(BM_SozlesmeBordrosu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Its parts apart: the rows read at once, and the pages laid out over them.
void BM_SozlesmeBordrosuVeri(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(
            SozlesmeBordroVerisi(db::Baglanti(), enBuyukSozlesme(), ProgramAyarlari.HaftaSonu)->recordCount());
}
BENCHMARK(BM_SozlesmeBordrosuVeri)->Unit(benchmark::kMillisecond);

void BM_SozlesmeBordrosuSayfalar(benchmark::State& st)
{
    const rpt::Report r =
        rptBordro(SozlesmeBordroVerisi(db::Baglanti(), enBuyukSozlesme(), ProgramAyarlari.HaftaSonu), kEtiketler);
    size_t sayfa = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(sayfa = r.layout().pages.size());
    st.counters["sayfa"] = double(sayfa);
}
BENCHMARK(BM_SozlesmeBordrosuSayfalar)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::pencereliCalistir(argc, argv, QStringLiteral("bordro"), [] { enBuyukSozlesme(); });
}
