// The four report windows on the large book (50,000 customers, 250,000 contracts,
// 1,500,000 documents): each listing through its window, and beside it the same statement
// stepped with bare SQLite on the same connection (every column of every row read).
#include "DefterOrtak.h"
#include "core/Genel.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "reports/MusteriDurum.h"
#include "reports/frmKesideciBilgi.h"
#include "reports/frmMusteriBilgi.h"
#include "reports/frmMusteriDurum.h"
#include "reports/frmRapor.h"
#include "reports/rptSozlesmeler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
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

// Steps a statement with the plain SQLite API, reading every column of every row; the rows.
long long ciplakAdim(const QString& sql, const QVariantList& params)
{
    sqlite3* h = db::Baglanti().handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK)
        return -1;
    std::vector<QByteArray> metinler;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else {
            metinler.push_back(v.typeId() == QMetaType::QDate ? v.toDate().toString("yyyy-MM-dd").toUtf8()
                                                               : v.toString().toUtf8());
            sqlite3_bind_text(st, i + 1, metinler.back().constData(), int(metinler.back().size()), SQLITE_STATIC);
        }
    }
    long long satir = 0, toplam = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++satir;
        for (int k = 0; k < n; ++k)
            toplam += sqlite3_column_type(st, k) == SQLITE_TEXT ? sqlite3_column_bytes(st, k)
                                                                 : sqlite3_column_int64(st, k);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(toplam);
    return satir;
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

void BM_KesideciAraCiplak(benchmark::State& st, const char* sql, const char* desen)
{
    long long n = 0;
    const QVariantList p = *desen ? QVariantList{QString::fromUtf8(desen)} : QVariantList{};
    for (auto _ : st)
        n = ciplakAdim(QString::fromUtf8(sql), p);
    st.counters["satir"] = double(n);
}
BENCHMARK_CAPTURE(BM_KesideciAraCiplak, Bos, "SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci IS NOT NULL", "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KesideciAraCiplak, Icinde_a, "SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci LIKE ?", "%a%")
    ->Unit(benchmark::kMillisecond);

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

