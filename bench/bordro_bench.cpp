// The contract window's statement ("Bordro") of a contract of 32,767 documents (the most a
// contract's numbering holds) on a private copy of the large book, as the operator meets it:
// from the button to the preview's first page painted, the longest the event loop stands
// still meanwhile, the time until every page is laid out, and the same statement stepped with
// bare SQLite in the same run. Each benchmark is best run in a process of its own
// (--benchmark_filter), since the peak memory is the process's.
#include "DefterOrtak.h"
#include "contracts/Bordro.h"
#include "core/Ayarlar.h"
#include "platform/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollArea>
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

// Notes the end of the first painting of a preview's page that is laid out.
class BoyaGozcu : public QObject {
public:
    bool boyandi = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !boyandi)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->parentWidget()
                                                      && qobject_cast<QScrollArea*>(w->parentWidget()->parentWidget()))
                if (auto* p = qobject_cast<rpt::ReportPreview*>(w->window()); p && p->pageCount() >= 1)
                    boyandi = true;
        return false;
    }
};

// The press: a timer ticking every millisecond tells how long the loop stood still; the first
// page counts once the preview has painted it (at the next tick), the end once every page is
// laid out. The bare stepping of the same statement follows in each round.
void BM_SozlesmeBordrosu(benchmark::State& st)
{
    const qlonglong id = enBuyukSozlesme();
    QString sql;
    QVariantList params;
    long satir = 0;
    {
        // The statement as the button runs it; its rows go before the press, so the peak is the press's.
        const db::RecordsetPtr rs = SozlesmeBordroVerisi(db::Baglanti(), id, ProgramAyarlari.HaftaSonu);
        sql = rs->sql();
        params = rs->params();
        satir = rs->recordCount();
    }
    double ilk = 0, durgun = 0, tamam = 0, ciplak = 0, ilkT = 0, durgunT = 0, tamamT = 0, ciplakT = 0;
    double enAz = 1e9, enCok = 0;   // the rounds' complete times: the first round meets cold caches
    long sayfa = 0;
    BoyaGozcu gozcu;
    qApp->installEventFilter(&gozcu);
    for (auto _ : st) {
        QElapsedTimer t, aralik;
        QTimer tik;
        QEventLoop dongu;
        tik.setInterval(1);
        rpt::ReportPreview* p = nullptr;
        QObject::connect(&tik, &QTimer::timeout, [&] {
            const double simdi = double(t.nsecsElapsed()) / 1e6;
            durgun = std::max(durgun, double(aralik.nsecsElapsed()) / 1e6);
            aralik.restart();
            if (ilk == 0 && gozcu.boyandi)
                ilk = simdi;
            if (p && p->complete() && tamam == 0) {
                tamam = simdi;
                sayfa = p->pageCount();
            }
            if (ilk > 0 && tamam > 0)
                dongu.quit();
        });
        durgun = ilk = tamam = 0;
        gozcu.boyandi = false;
        tik.start();
        t.start();
        aralik.start();
        SozlesmeBordrosuGoster(id, kEtiketler);
        durgun = std::max(durgun, double(aralik.nsecsElapsed()) / 1e6);
        aralik.restart();
        p = acikOnizleme();
        if (!p) {
            st.SkipWithError("no preview");
            break;
        }
        dongu.exec();
        st.SetIterationTime(tamam / 1000);
        tik.stop();
        delete p;
        ciplak = bench::ciplak(sql, params);
        ilkT += ilk;
        durgunT = std::max(durgunT, durgun);
        tamamT += tamam;
        ciplakT += ciplak;
        enAz = std::min(enAz, tamam);
        enCok = std::max(enCok, tamam);
    }
    qApp->removeEventFilter(&gozcu);
    const double n = double(st.iterations());
    st.counters["ilk_ms"] = ilkT / n;
    st.counters["durgun_ms"] = durgunT;
    st.counters["tamam_ms"] = tamamT / n;
    st.counters["tamam_enaz_ms"] = enAz;
    st.counters["tamam_encok_ms"] = enCok;
    st.counters["ciplak_ms"] = ciplakT / n;
    st.counters["tamam/ciplak"] = tamamT / ciplakT;
    st.counters["satir"] = double(satir);
    st.counters["sayfa"] = double(sayfa);
    st.counters["tepeMB"] = double(bench::tepeBellekMB());
}
BENCHMARK(BM_SozlesmeBordrosu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Its parts apart: the rows read at once, and the pages laid out over them.
void BM_SozlesmeBordrosuVeri(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(
            SozlesmeBordroVerisi(db::Baglanti(), enBuyukSozlesme(), ProgramAyarlari.HaftaSonu)->recordCount());
}
BENCHMARK(BM_SozlesmeBordrosuVeri)->Unit(benchmark::kMillisecond);

// The rows read in the background as the statement reads them, with the event loop turning:
// the floor of the press's complete time, since the pages are laid out as the rows come.
void BM_SozlesmeBordrosuDolum(benchmark::State& st)
{
    const db::RecordsetPtr ornek = SozlesmeBordroVerisi(db::Baglanti(), enBuyukSozlesme(), ProgramAyarlari.HaftaSonu);
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const db::RecordsetPtr rs = db::Baglanti().queryInBackground(ornek->sql(), ornek->params());
        QEventLoop dongu;
        db::FillWatch izle;
        izle.follow(rs, {}, [&] { dongu.quit(); });
        if (!rs->filled())
            dongu.exec();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SozlesmeBordrosuDolum)->UseManualTime()->Unit(benchmark::kMillisecond);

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
