// The tax-authority transfer on the large book: a whole run from the button to the closed file
// (all of 2010 at minimum 0, and at the default 10.000), the file written from a selection per
// body row, and the selection's statement stepped with bare SQLite for comparison.
#include "DefterOrtak.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Paths.h"
#include "reports/MaliyeAktarim.h"
#include "reports/frmMaliye.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Every box answered at once; nothing started.
struct SessizSeam : ui::Seam {
    // Boxes shown since the seam was made. It is never set back to zero, so a caller divides it by
    // its iterations.
    long kutu = 0;
    ui::Answer message(const ui::Shown& box) override
    {
        ++kutu;
        // Yes lets a question go on to the work behind it. Any other set of buttons gets Ok, so no
        // box waits for an operator.
        return box.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
    }
    // Returns at once without running the dialog, which would otherwise hold the benchmark in its
    // own event loop. These calls are not counted in kutu.
    void modal(QDialog*) override {}
};

// The request for the whole of 2010, months 1 to 12. The day it is made on is fixed, so the result
// does not depend on the clock.
MaliyeIstek yil2010(double limit)
{
    MaliyeIstek i;
    i.ilkYil = i.sonYil = QStringLiteral("2010");
    i.ilkAy = 1;
    i.sonAy = 12;
    i.limit = limit;
    i.bugun = QDate(2011, 1, 5);
    return i;
}

void BM_MaliyeDugme(benchmark::State& st, const char* limit)
{
    // Declared before the window, so the directory outlives it; it is removed with its contents
    // when the function returns.
    QTemporaryDir ev;
    ui::setHomeDir(ev.path());
    SessizSeam seam;
    ui::setSeam(&seam);
    frmMaliye w;
    w.show();
    QApplication::processEvents();
    w.cmbYear[0]->setCurrentText(QStringLiteral("2010"));
    w.cmbYear[1]->setCurrentText(QStringLiteral("2010"));
    // The indexes count from 0, so 0 and 11 stand for the months 1 and 12 of yil2010.
    w.cmbAy[0]->setCurrentIndex(0);
    w.cmbAy[1]->setCurrentIndex(11);
    w.txtLimit->setText(QString::fromLatin1(limit));
    for (auto _ : st) {
        w.cmdHazirla->click();   // returns when the file is written and closed
        benchmark::DoNotOptimize(w.lblMesaj->text());
    }
    st.counters["satir"] = double(w.DataGrid1->dataSource() ? w.DataGrid1->dataSource()->recordCount() : 0);
    // The seam is set before the window is shown, so a box at the opening would be counted here as
    // well as those of the clicks.
    st.counters["kutu/run"] = double(seam.kutu) / double(st.iterations());
    // The seam lives on this function's stack, so the pointer is taken back before it goes.
    ui::setSeam(nullptr);
    ui::setHomeDir(QString());
}
BENCHMARK_CAPTURE(BM_MaliyeDugme, Yil2010Limit0, "0")->Unit(benchmark::kMillisecond);
// The limit is typed as the operator writes it, with a dot between the thousands; the selection
// benchmarks pass the same limit as the number 10000.0.
BENCHMARK_CAPTURE(BM_MaliyeDugme, Yil2010Limit10000, "10.000")->Unit(benchmark::kMillisecond);

// The selection through the connection's recordset (the run's first stage).
void BM_MaliyeSecim(benchmark::State& st, double limit)
{
    for (auto _ : st) {
        auto rs = MaliyeSecim(db::Baglanti(), yil2010(limit));
        benchmark::DoNotOptimize(rs->recordCount());
    }
}
BENCHMARK_CAPTURE(BM_MaliyeSecim, Yil2010Limit0, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MaliyeSecim, Yil2010Limit10000, 10000.0)->Unit(benchmark::kMillisecond);

// The statements stepped with bare SQLite, every column of the result read: the selection's
// own statements, and the single UNION ALL statement sorted whole for comparison.
const char kTekSorgu[] =
    "SELECT M.VergiKimlikNo, M.MusteriNo, M.Soyadi, M.Adi, M.BabaAdi, M.Adres, M.Ilce, M.PostaKod, M.Il_Ad, M.IlKod,"
    " M.TCKimlikNo, M.VekilDurum, M.VekilVergiKimlik, M.VekilSoyadi, M.VekilAdi, M.Uyruk, M.HukukiDurum, 1 AS TIP,"
    " S.Doviz, S.Tarih, S.Tutar * ?3 AS Tutar, S.FaizTutar * ?3 AS FaizTutar, S.SozlesmeSeri, S.SozlesmeNo"
    " FROM Musteri M INNER JOIN Sozlesme S ON M.MusteriNo = S.MusteriNo"
    " WHERE S.Tarih BETWEEN ?1 AND ?2 AND S.Tutar >= ?4 UNION ALL "
    "SELECT M.VergiKimlikNo, M.MusteriNo, M.Soyadi, M.Adi, M.BabaAdi, M.Adres, M.Ilce, M.PostaKod, M.Il_Ad, M.IlKod,"
    " M.TCKimlikNo, M.VekilDurum, M.VekilVergiKimlik, M.VekilSoyadi, M.VekilAdi, M.Uyruk, M.HukukiDurum, 2,"
    " SD.Doviz, SD.Odenmesi, SD.Meblag * ?3, 0, ' ', ' '"
    " FROM (Musteri M INNER JOIN Sozlesme S ON M.MusteriNo = S.MusteriNo)"
    " INNER JOIN SozlesmeDetay SD ON S.SozlesmeID = SD.SozlesmeID"
    " WHERE SD.Odenmesi BETWEEN ?1 AND ?2 AND SD.Meblag >= ?4 ORDER BY 2, 18, 20";

// tek chooses the single kTekSorgu in place of the list from MaliyeSecimSql. Preparing and
// finalizing are inside the timed loop, so they are part of the result.
void BM_MaliyeSecimSqlite(benchmark::State& st, double limit, bool tek)
{
    sqlite3* h = db::Baglanti().handle();
    QStringList sorgular{MaliyeSecimSql()};
    if (tek)
        sorgular = QStringList{QString::fromUtf8(kTekSorgu)};
    long satir = 0;
    for (auto _ : st) {
        size_t bayt = 0;
        for (const QString& q : sorgular) {
            const QByteArray sql = q.toUtf8();
            sqlite3_stmt* s = nullptr;
            // On an error SQLite leaves the statement null, so there is nothing to finalize before
            // returning.
            if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK) {
                st.SkipWithError(sqlite3_errmsg(h));
                return;
            }
            // SQLite gives the highest parameter number here, not the number of markers: kTekSorgu
            // has nine markers but yields 4, and one bind fills every use of a number. A statement
            // with fewer parameters is stepped unbound.
            if (sqlite3_bind_parameter_count(s) >= 4) {
                sqlite3_bind_text(s, 1, "2010-01-01", -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 2, "2010-12-31", -1, SQLITE_STATIC);
                // The factor on the amounts; 1 leaves them as stored.
                sqlite3_bind_int(s, 3, 1);
                sqlite3_bind_double(s, 4, limit);
            }
            const int kolon = sqlite3_column_count(s);
            long n = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++n;
                // Each column is fetched so that its reading is paid for. The sum of text lengths
                // and integer values has no meaning of its own; it only keeps the reads from being
                // dropped.
                for (int k = 0; k < kolon; ++k)
                    if (sqlite3_column_type(s, k) == SQLITE_TEXT)
                        bayt += size_t(sqlite3_column_bytes(s, k));
                    else
                        bayt += size_t(sqlite3_column_int64(s, k));
            }
            // A statement without result columns leaves the count alone, so satir ends as the rows
            // of the last statement that has them, not a total over the list.
            if (kolon > 0)
                satir = n;
            sqlite3_finalize(s);
        }
        benchmark::DoNotOptimize(bayt);
    }
    st.counters["satir"] = double(satir);
}
BENCHMARK_CAPTURE(BM_MaliyeSecimSqlite, Yil2010Limit0, 0.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MaliyeSecimSqlite, Yil2010Limit10000, 10000.0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MaliyeSecimSqlite, TekSorguYil2010Limit0, 0.0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MaliyeSecimSqlite, TekSorguYil2010Limit10000, 10000.0, true)->Unit(benchmark::kMillisecond);

// The file from a selection in memory: the header, the body and the UTF-8 bytes, per row.
void BM_MaliyeGovdeSatiri(benchmark::State& st)
{
    SessizSeam seam;
    ui::setSeam(&seam);
    const MaliyeIstek istek = yil2010(0);
    // Selected once, outside the loop, so only the writing is timed; every iteration writes from
    // this same recordset.
    auto rs = MaliyeSecim(db::Baglanti(), istek);
    qsizetype musteri = 0, bayt = 0;
    for (auto _ : st) {
        const MaliyeSonuc s = MaliyeDosyasiYaz(db::Baglanti(), rs, istek);
        benchmark::DoNotOptimize(s.xml.size());
        // Counting the marks scans the whole text, so it is kept out of the time.
        st.PauseTiming();
        musteri = s.xml.count("<kayit>");
        bayt = s.xml.size();
        st.ResumeTiming();
    }
    st.counters["musteri"] = double(musteri);
    st.counters["MB"] = double(bayt) / 1e6;
    st.SetItemsProcessed(st.iterations() * rs->recordCount());
    // The rate divides by the seconds and the inversion turns it over, giving microseconds per
    // row. With 200,000 rows, 10 iterations and 4 seconds: 2 million rows over 4 s is 0.5,
    // inverted 2 us a row.
    st.counters["us/satir"] = benchmark::Counter(double(rs->recordCount()) * double(st.iterations()) / 1e6,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ui::setSeam(nullptr);
}
BENCHMARK(BM_MaliyeGovdeSatiri)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::pencereliCalistir(argc, argv); }
