// The four report windows on the large book (50,000 customers, 250,000 contracts,
// 1,500,000 documents): each listing through its window, and beside it the same statement
// stepped with bare SQLite on the same connection (every column of every row read).
#include "DefterOrtak.h"
#include "core/Genel.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "platform/ReportPreview.h"
#include "reports/MusteriDurum.h"
#include "reports/frmKesideciBilgi.h"
#include "reports/frmMusteriBilgi.h"
#include "reports/frmMusteriDurum.h"
#include "reports/frmRapor.h"
#include "reports/rptSozlesmeler.h"
#include "support/FormatEski.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <memory>
#include <sqlite3.h>

namespace {

// The busiest customer of the book (1,115 documents).
qlonglong enYogunMusteri()
{
    static const qlonglong no = [] {
        auto rs = db::Baglanti().query(
            "SELECT s.MusteriNo FROM SozlesmeDetay d JOIN Sozlesme s ON s.SozlesmeID = d.SozlesmeID"
            " GROUP BY s.MusteriNo ORDER BY count(*) DESC LIMIT 1");
        return rs->value(0).toLongLong();
    }();
    return no;
}

long long ciplakAdim(const QString& sql, const QVariantList& params)
{
    return bench::ciplakAdim(db::Baglanti().handle(), sql, params);
}

// ---- customer documents ----

void BM_MusteriBilgiAcilis(benchmark::State& st)
{
    for (auto _ : st) {
        auto w = std::make_unique<frmMusteriBilgi>();
        w->show();
        benchmark::DoNotOptimize(w->cmbAd->count());
        st.PauseTiming();
        w.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_MusteriBilgiAcilis)->Unit(benchmark::kMillisecond);

// mode; customer (0 everyone, -1 the busiest); today pinned (0: the clock)
void BM_MusteriBilgi(benchmark::State& st, int mod, bool enYogun, QDate bugun)
{
    setBugun(bugun);
    frmMusteriBilgi w;
    w.show();
    w.txtMusteriNo->setText(enYogun ? QString::number(enYogunMusteri()) : QStringLiteral("0"));
    for (auto _ : st) {
        w.Goster(mod);
        if (w.rapor())
            w.rapor()->waitFilled();   // the whole listing, as before it came in the background
        benchmark::DoNotOptimize(w.rapor()->recordCount());
    }
    st.counters["satir"] = double(w.rapor()->recordCount());
    setBugun(QDate());
}
BENCHMARK_CAPTURE(BM_MusteriBilgi, EnYogun0, 0, true, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgi, EnYogun1, 1, true, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgi, EnYogun2, 2, true, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgi, EnYogun3, 3, true, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgi, Hepsi1, 1, false, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgi, Hepsi2, 2, false, QDate())->Unit(benchmark::kMillisecond);
// Collected before a day early in the book; and before today (nearly every document).
BENCHMARK_CAPTURE(BM_MusteriBilgi, Hepsi3Erken, 3, false, QDate(2004, 7, 1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgi, Hepsi1Gec, 1, false, QDate(2024, 7, 1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgi, Hepsi3, 3, false, QDate())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_MusteriBilgi, Hepsi0, 0, false, QDate())->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MusteriBilgiCiplak(benchmark::State& st, int mod, bool enYogun, QDate bugun)
{
    setBugun(bugun);
    frmMusteriBilgi w;
    w.show();
    w.txtMusteriNo->setText(enYogun ? QString::number(enYogunMusteri()) : QStringLiteral("0"));
    w.Goster(mod);
    const QString sql = w.rapor()->sql();
    const QVariantList params = w.rapor()->params();
    long long n = 0;
    for (auto _ : st)
        n = ciplakAdim(sql, params);
    st.counters["satir"] = double(n);
    setBugun(QDate());
}
BENCHMARK_CAPTURE(BM_MusteriBilgiCiplak, EnYogun0, 0, true, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgiCiplak, Hepsi1, 1, false, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgiCiplak, Hepsi2, 2, false, QDate())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgiCiplak, Hepsi3Erken, 3, false, QDate(2004, 7, 1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgiCiplak, Hepsi1Gec, 1, false, QDate(2024, 7, 1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriBilgiCiplak, Hepsi0, 0, false, QDate())->Unit(benchmark::kMillisecond)->Iterations(1);

// Runs olculen, then yaninda, in every round of the benchmark; the round's time is olculen's.
// "<ad>_ms" is yaninda's mean time; "oran" is olculen's time over yaninda's (ters: the inverse).
template <class A, class B>
void yanYana(benchmark::State& st, A olculen, B yaninda, const char* ad, bool ters = false)
{
    using Saat = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> bu{}, o{};
    for (auto _ : st) {
        const auto a = Saat::now();
        olculen();
        const auto b = Saat::now();
        yaninda();
        const auto c = Saat::now();
        bu += b - a;
        o += c - b;
        st.SetIterationTime(std::chrono::duration<double>(b - a).count());
    }
    st.counters[std::string(ad) + "_ms"] = o.count() / double(st.iterations());
    st.counters["oran"] = ters ? o.count() / bu.count() : bu.count() / o.count();
}

// Everyone's documents (mode 0) stepped bare, with the contracts' days read through their
// named index and, in the same round, as the planner reads them on its own (the wide rows).
void BM_MusteriBilgiHepsi0Dizin(benchmark::State& st)
{
    frmMusteriBilgi w;
    w.show();
    w.txtMusteriNo->setText(QStringLiteral("0"));
    w.Goster(0);
    const QString sql = w.rapor()->sql();
    QString dizinsiz = sql;
    dizinsiz.replace(QLatin1String(" INDEXED BY Sozlesme_Gun"), QString());
    const QVariantList params = w.rapor()->params();
    long long n = 0;
    // oran: how many times faster through the named index.
    yanYana(st, [&] { n = ciplakAdim(sql, params); },
            [&] { benchmark::DoNotOptimize(ciplakAdim(dizinsiz, params)); }, "dizinsiz", true);
    st.counters["satir"] = double(n);
}
BENCHMARK(BM_MusteriBilgiHepsi0Dizin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- drawer documents ----

// An empty search lists every drawer of every document; "a" compares every drawer.
void BM_KesideciAra(benchmark::State& st, const char* metin)
{
    frmKesideciBilgi w;
    w.show();
    w.txtAranacak->setText(QString::fromUtf8(metin));
    for (auto _ : st) {
        w.cmdDoldur->click();
        w.lstKesideci->listModel()->source()->waitFilled();
        benchmark::DoNotOptimize(w.lstKesideci->count());
    }
    st.counters["satir"] = double(w.lstKesideci->count());
}
BENCHMARK_CAPTURE(BM_KesideciAra, Bos, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KesideciAra, Icinde_a, "a")->Unit(benchmark::kMillisecond);

// The window's own statement of that search stepped bare; and the drawer of every matching
// document stepped one by one, as a list of a row an entry reads them.
void BM_KesideciAraCiplak(benchmark::State& st, const char* metin, bool belgeBelge)
{
    frmKesideciBilgi w;
    w.txtAranacak->setText(QString::fromUtf8(metin));
    w.cmdDoldur->click();
    QString sql = w.lstKesideci->listModel()->source()->sql();
    const QVariantList p = w.lstKesideci->listModel()->source()->params();
    w.lstKesideci->listModel()->source()->stopFill();
    if (belgeBelge)
        sql = *metin ? QStringLiteral("SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci LIKE ?")
                     : QStringLiteral("SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci IS NOT NULL");
    long long n = 0;
    for (auto _ : st)
        n = ciplakAdim(sql, p);
    st.counters["satir"] = double(n);
}
BENCHMARK_CAPTURE(BM_KesideciAraCiplak, Bos, "", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KesideciAraCiplak, Icinde_a, "a", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KesideciAraCiplak, BelgeBelge_Bos, "", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KesideciAraCiplak, BelgeBelge_Icinde_a, "a", true)->Unit(benchmark::kMillisecond);

// The three drawers with the most documents, chosen from a search for them.
void ucKesideciSec(frmKesideciBilgi& w)
{
    auto rs = db::Baglanti().query("SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci IS NOT NULL"
                                   " GROUP BY Kesideci ORDER BY count(*) DESC LIMIT 3");
    QStringList adlar;
    for (; !rs->eof(); rs->moveNext())
        adlar << rs->value(0).toString();
    w.txtAranacak->setText("Ltd. Şti.");
    w.cmdDoldur->click();
    w.lstKesideci->listModel()->source()->waitFilled();
    QCoreApplication::processEvents();
    for (const QString& ad : adlar)
        for (int i = 0; i < w.lstKesideci->count(); ++i)
            if (w.lstKesideci->text(i) == ad) {
                w.lstKesideci->setSelected(i, true);
                break;
            }
}

void BM_KesideciRapor(benchmark::State& st)
{
    frmKesideciBilgi w;
    w.show();
    ucKesideciSec(w);
    for (auto _ : st) {
        w.Goster(0);
        w.rapor()->waitFilled();
        benchmark::DoNotOptimize(w.rapor()->recordCount());
    }
    st.counters["satir"] = double(w.rapor()->recordCount());
}
BENCHMARK(BM_KesideciRapor)->Unit(benchmark::kMillisecond);

void BM_KesideciRaporCiplak(benchmark::State& st)
{
    frmKesideciBilgi w;
    w.show();
    ucKesideciSec(w);
    w.Goster(0);
    long long n = 0;
    for (auto _ : st)
        n = ciplakAdim(w.rapor()->sql(), w.rapor()->params());
    st.counters["satir"] = double(n);
}
BENCHMARK(BM_KesideciRaporCiplak)->Unit(benchmark::kMillisecond);

// ---- income report ----

void yilListele(frmRapor& w, bool yil)
{
    w.txtBastar->setText(yil ? "01.01.2010" : "");
    w.txtSonTar->setText(yil ? "31.12.2010" : "");
    w.cmdBilgiGoster->click();
}

void BM_Rapor(benchmark::State& st, bool yil)
{
    frmRapor w;
    w.show();
    for (auto _ : st) {
        yilListele(w, yil);
        benchmark::DoNotOptimize(w.rapor()->recordCount());
    }
    st.counters["satir"] = double(w.rapor()->recordCount());
}
BENCHMARK_CAPTURE(BM_Rapor, Yil2010, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rapor, Hepsi, false)->Unit(benchmark::kMillisecond);

void BM_RaporCiplak(benchmark::State& st, bool yil)
{
    frmRapor w;
    w.show();
    yilListele(w, yil);
    long long n = 0;
    for (auto _ : st)
        n = ciplakAdim(w.rapor()->sql(), w.rapor()->params());
    st.counters["satir"] = double(n);
}
BENCHMARK_CAPTURE(BM_RaporCiplak, Yil2010, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RaporCiplak, Hepsi, false)->Unit(benchmark::kMillisecond);

void BM_RaporSayfalar(benchmark::State& st)
{
    frmRapor w;
    w.show();
    yilListele(w, true);
    rpt::Report r = rptSozlesmeler();
    r.setDataSource(w.rapor());
    size_t sayfa = 0;
    for (auto _ : st) {
        const rpt::Layout L = r.layout();
        sayfa = L.pages.size();
        benchmark::DoNotOptimize(sayfa);
    }
    st.counters["sayfa"] = double(sayfa);
}
BENCHMARK(BM_RaporSayfalar)->Unit(benchmark::kMillisecond);

// The income report window listed for the year or for every contract, the report bound to
// its rows, and its statement stepped bare.
struct Gelir {
    frmRapor w;
    rpt::Report r = rptSozlesmeler();
    QString sql;
    QVariantList params;
    explicit Gelir(bool yil)
    {
        w.show();
        yilListele(w, yil);
        r.setDataSource(w.rapor());
        sql = w.rapor()->sql();
        params = w.rapor()->params();
    }
    void ciplak() const { benchmark::DoNotOptimize(ciplakAdim(sql, params)); }
};

// The listing through the window, then its statement stepped bare, in each round: the time
// is the window's, with the bare time and the ratio beside it.
void BM_GelirYanYana(benchmark::State& st, bool yil)
{
    Gelir g(yil);
    yanYana(st, [&] { yilListele(g.w, yil); }, [&] { g.ciplak(); }, "ciplak");
    st.counters["satir"] = double(g.w.rapor()->recordCount());
}
BENCHMARK_CAPTURE(BM_GelirYanYana, Yil2010, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GelirYanYana, Hepsi, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A year's report (320 pages) or every contract's laid out, then the statement stepped bare,
// in each round.
void BM_GelirSayfalarYanYana(benchmark::State& st, bool yil)
{
    Gelir g(yil);
    size_t sayfa = 0;
    yanYana(st, [&] { sayfa = g.r.layout().pages.size(); }, [&] { g.ciplak(); }, "ciplak");
    st.counters["sayfa"] = double(sayfa);
}
BENCHMARK_CAPTURE(BM_GelirSayfalarYanYana, Yil2010, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GelirSayfalarYanYana, Hepsi, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The preview as the print button opens it: laid out under its progress window, then shown;
// beside it the layout alone, so the ratio is what the progress window and the window cost.
void BM_GelirOnizleme(benchmark::State& st, bool yil)
{
    Gelir g(yil);
    size_t sayfa = 0;
    yanYana(
        st,
        [&] {
            rpt::ReportPreview* p = rpt::showPreview(g.r);
            sayfa = p->layout().pages.size();
            delete p;
        },
        [&] { benchmark::DoNotOptimize(g.r.layout().pages.size()); }, "sayfalar");
    st.counters["sayfa"] = double(sayfa);
}
BENCHMARK_CAPTURE(BM_GelirOnizleme, Yil2010, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GelirOnizleme, Hepsi, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The fields of the report's detail band and the grid's columns, each with its pattern.
std::vector<std::pair<int, QString>> gelirAlanlari(const db::RecordsetPtr& rs)
{
    std::vector<std::pair<int, QString>> alanlar;
    const rpt::Report r = rptSozlesmeler();
    for (const rpt::Item& it : r.section(QStringLiteral("Section1")).items)
        if (it.kind == rpt::ItemKind::Field)
            alanlar.emplace_back(rs->fieldIndex(it.field), it.format);
    for (int k = 0; k < rs->fieldCount(); ++k)
        alanlar.emplace_back(k, k >= 4 ? QStringLiteral("###,###,###.00") : QString());
    return alanlar;
}

// Every text of a listing's report fields and grid cells by the kept patterns, and beside it
// by the former formatting (each pattern read afresh for every value).
void BM_GelirBicim(benchmark::State& st, bool yil)
{
    Gelir g(yil);
    const db::RecordsetPtr rs = g.w.rapor();
    const auto alanlar = gelirAlanlari(rs);
    auto hepsi = [&](QString (*bicim)(const QVariant&, const QString&)) {
        for (long r = 0; r < rs->recordCount(); ++r)
            for (const auto& [k, desen] : alanlar)
                benchmark::DoNotOptimize(bicim(rs->valueAt(r, k), desen).size());
    };
    // oran: how many times faster than the former formatting.
    yanYana(st, [&] { hepsi(&ui::formatValue); }, [&] { hepsi(&eski::formatValue); }, "eski", true);
    st.counters["metin"] = double(size_t(rs->recordCount()) * alanlar.size());
}
BENCHMARK_CAPTURE(BM_GelirBicim, Yil2010, true)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GelirBicim, Hepsi, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Over every contract of the book: every text of the report's fields and the grid's cells the
// same by both; a difference stops the run.
void BM_GelirBicimEsit(benchmark::State& st)
{
    Gelir g(false);
    const db::RecordsetPtr rs = g.w.rapor();
    const auto alanlar = gelirAlanlari(rs);
    size_t esit = 0;
    for (auto _ : st) {
        for (long r = 0; r < rs->recordCount(); ++r)
            for (const auto& [k, desen] : alanlar) {
                const QVariant v = rs->valueAt(r, k);
                if (ui::formatValue(v, desen) != eski::formatValue(v, desen)) {
                    st.SkipWithError(qPrintable(QStringLiteral("satır %1 kolon %2: %3 / %4")
                                                    .arg(r).arg(k)
                                                    .arg(ui::formatValue(v, desen), eski::formatValue(v, desen))));
                    return;
                }
                ++esit;
            }
    }
    st.counters["esit_metin"] = double(esit);
}
BENCHMARK(BM_GelirBicimEsit)->Unit(benchmark::kMillisecond)->Iterations(1);

// header column; the year or every contract
void BM_RaporSiralama(benchmark::State& st, int kolon, bool yil)
{
    frmRapor w;
    w.show();
    yilListele(w, yil);
    for (auto _ : st) {
        emit w.dGridDetay->headerClicked(kolon);
        benchmark::DoNotOptimize(w.rapor()->currentRow());
    }
}
BENCHMARK_CAPTURE(BM_RaporSiralama, YilMusteri, 3, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RaporSiralama, YilTutar, 4, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RaporSiralama, HepsiMusteri, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RaporSiralama, HepsiTutar, 4, false)->Unit(benchmark::kMillisecond);

// ---- customer status ----

void BM_MusteriDurumAcilis(benchmark::State& st)
{
    long n = 0;
    for (auto _ : st) {
        auto w = std::make_unique<frmMusteriDurum>();
        w->show();
        while (!w->durum())   // the pass runs off the window thread
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        n = w->DataGrid1->rowCount();
        st.PauseTiming();
        w.reset();
        st.ResumeTiming();
    }
    st.counters["satir"] = double(n);
}
BENCHMARK(BM_MusteriDurumAcilis)->Unit(benchmark::kMillisecond);

// Its own reads stepped bare: the contracts, the documents' four columns, the customers.
void BM_MusteriDurumCiplak(benchmark::State& st)
{
    long long n = 0;
    for (auto _ : st) {
        n = ciplakAdim("SELECT SozlesmeID, MusteriNo FROM Sozlesme WHERE MusteriNo IS NOT NULL AND SozlesmeID IS NOT NULL", {});
        n += ciplakAdim("SELECT SozlesmeID, Tarih FROM Sozlesme WHERE Tarih IS NOT NULL AND SozlesmeID IS NOT NULL", {});
        n += ciplakAdim("SELECT SozlesmeID, Meblag, Odenmesi, Vadesi FROM SozlesmeDetay WHERE SozlesmeID IS NOT NULL", {});
        n += ciplakAdim("SELECT MusteriNo, HukukiDurum, Adi, Soyadi, BabaAdi FROM Musteri", {});
    }
    st.counters["satir"] = double(n);
}
BENCHMARK(BM_MusteriDurumCiplak)->Unit(benchmark::kMillisecond);

void BM_MusteriDurumOku(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(MusteriDurumOku(db::Baglanti(), Bugun())->recordCount());
}
BENCHMARK(BM_MusteriDurumOku)->Unit(benchmark::kMillisecond);

// The first screen alone (rows), on a reader of its own as the window reads it.
void BM_MusteriDurumIlkSatirlar(benchmark::State& st)
{
    sqlite3* h = db::Baglanti().openReader();
    for (auto _ : st)
        benchmark::DoNotOptimize(MusteriDurumIlkSatirlar(h, Bugun(), int(st.range(0)))->recordCount());
    sqlite3_close_v2(h);
}
BENCHMARK(BM_MusteriDurumIlkSatirlar)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_MusteriDurumSiralama(benchmark::State& st, int kolon)
{
    frmMusteriDurum w;
    w.show();
    while (!w.durum())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (auto _ : st) {
        emit w.DataGrid1->headerClicked(kolon);
        benchmark::DoNotOptimize(w.durum()->currentRow());
    }
}
BENCHMARK_CAPTURE(BM_MusteriDurumSiralama, Musteri, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MusteriDurumSiralama, Tutar, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::pencereliCalistir(argc, argv); }

