// The income report over every contract and a year's tax-authority transfer on the large book,
// as the operator meets them: the time to the first painted rows (the report), the longest the
// event loop stands still, the time to the complete totals or the closed file, and the same
// statements stepped with bare SQLite in the same run. Peak memory is the process's: run one
// benchmark a process (--benchmark_filter) to read it.
#include "DefterOrtak.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "reports/MaliyeAktarim.h"
#include "reports/frmMaliye.h"
#include "reports/frmRapor.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>
#include <sys/resource.h>

#include <functional>

namespace {

using bench::tepeBellekMB;

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Steps every row of each statement on a reader of its own and reads every column by its
// type, as the windows read; the parameters of the transfer's fill where it takes them.
double ciplak(const QStringList& sorgular, const QVariantList& p)
{
    QElapsedTimer t;
    t.start();
    sqlite3* h = db::Baglanti().openReader();
    for (const QString& q : sorgular)
        bench::ciplakAdim(h, q, p);
    sqlite3_close_v2(h);
    return ms(t);
}

// The longest gap between two turns of the event loop while it runs: a timer of its own
// notes each turn.
class Durgunluk {
public:
    Durgunluk()
    {
        zamanlayici_.setInterval(5);
        QObject::connect(&zamanlayici_, &QTimer::timeout, [this] {
            tur();
            if (her)
                her();
        });
    }
    std::function<void()> her;   // at each turn
    void basla()
    {
        en_ = 0;
        son_.start();
        zamanlayici_.start();
    }
    double bitir()
    {
        zamanlayici_.stop();
        tur();
        return en_;
    }

private:
    void tur()
    {
        en_ = std::max(en_, ms(son_));
        son_.restart();
    }
    QTimer zamanlayici_;
    QElapsedTimer son_;
    double en_ = 0;
};

void yaz(benchmark::State& st, double ilk, double durgun, double tamam, double ciplakMs, long satir, long mb)
{
    if (ilk >= 0)
        st.counters["ilk_ms"] = ilk;
    st.counters["durgun_ms"] = durgun;
    st.counters["tamam_ms"] = tamam;
    st.counters["ciplak_ms"] = ciplakMs;
    st.counters["tamam/ciplak"] = ciplakMs > 0 ? tamam / ciplakMs : 0;
    st.counters["satir"] = double(satir);
    st.counters["tepeMB"] = double(mb);
}

// The income report over every contract: from the button to the first painted rows and to
// the totals in their boxes, the event loop run as the window would.
void BM_GelirHepsi(benchmark::State& st)
{
    frmRapor w;
    w.show();
    QCoreApplication::processEvents();
    w.txtBastar->clear();
    w.txtSonTar->clear();
    // Each run followed by the statement stepped bare, so both meet the same load of the
    // shared machine: the first rows and the stall at their worst, the rest at their best.
    double ilk = 0, durgun = 0, tamam = 0, ciplakMs = 0;
    for (auto _ : st) {
        QElapsedTimer t, adim;
        t.start();
        adim.start();
        w.cmdBilgiGoster->click();
        durgun = std::max(durgun, ms(adim));
        bool boyandi = false;
        for (;;) {
            if (!boyandi && w.dGridDetay->rowCount() > 0) {
                adim.restart();
                w.dGridDetay->viewport()->repaint();
                durgun = std::max(durgun, ms(adim));
                ilk = std::max(ilk, ms(t));
                boyandi = true;
            }
            if (!w.txtAdet->text().isEmpty())
                break;
            adim.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            durgun = std::max(durgun, ms(adim));
            QThread::usleep(200);
        }
        tamam = tamam == 0 ? ms(t) : std::min(tamam, ms(t));
        st.PauseTiming();
        const double c = ciplak({w.rapor()->sql()}, w.rapor()->params());
        ciplakMs = ciplakMs == 0 ? c : std::min(ciplakMs, c);
        st.ResumeTiming();
    }
    yaz(st, ilk, durgun, tamam, ciplakMs, w.rapor()->recordCount(), tepeBellekMB());
}
BENCHMARK(BM_GelirHepsi)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every box answered at once; nothing started.
struct SessizSeam : ui::Seam {
    ui::Answer message(const ui::Shown& box) override
    {
        return box.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
    }
    void modal(QDialog*) override {}
    bool openFile(const QString&) override { return true; }
};

MaliyeIstek yil2010()
{
    MaliyeIstek i;
    i.ilkYil = i.sonYil = QStringLiteral("2010");
    i.limit = 0;
    i.bugun = QDate(2011, 1, 5);
    return i;
}

// A year's transfer from the button to the closed file (the button returns then), the event
// loop's longest stand meanwhile, and the time to the complete selection, against the
// selection's statement stepped bare.
void BM_MaliyeYil2010(benchmark::State& st)
{
    QTemporaryDir ev;
    ui::setHomeDir(ev.path());
    SessizSeam seam;
    ui::setSeam(&seam);
    frmMaliye w;
    w.show();
    QCoreApplication::processEvents();
    w.cmbYear[0]->setCurrentText(QStringLiteral("2010"));
    w.cmbYear[1]->setCurrentText(QStringLiteral("2010"));
    w.cmbAy[0]->setCurrentIndex(0);
    w.cmbAy[1]->setCurrentIndex(11);
    w.txtLimit->setText(QStringLiteral("0"));
    Durgunluk d;
    double durgun = 0, tamam = 0, secim = 0;
    QElapsedTimer t;
    // The selection is complete once the progress window turns to the writing.
    d.her = [&] {
        if (secim == 0 && ui::Ilerleme::acik() && ui::Ilerleme::acik()->metin().contains(QStringLiteral("yazılıyor")))
            secim = ms(t);
    };
    for (auto _ : st) {
        secim = 0;
        t.start();
        d.basla();
        w.cmdHazirla->click();
        durgun = d.bitir();
        tamam = ms(t);
    }
    const long mb = tepeBellekMB();
    const MaliyeIstek istek = yil2010();
    const double c = ciplak({MaliyeSecimSql()}, MaliyeSecimParametreleri(istek));
    yaz(st, -1, durgun, tamam, c, w.DataGrid1->dataSource() ? w.DataGrid1->dataSource()->recordCount() : 0, mb);
    st.counters["secim_ms"] = secim;
    st.counters["secim/ciplak"] = c > 0 ? secim / c : 0;
    ui::setSeam(nullptr);
    ui::setHomeDir(QString());
}
BENCHMARK(BM_MaliyeYil2010)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) { return bench::pencereliCalistir(argc, argv); }
