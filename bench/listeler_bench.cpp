// The heavy listings on the large book as the operator meets them: from the button to the
// first painted rows, the longest the event loop stands still while the rest comes, the time
// until the totals are complete, and the same statement stepped with bare SQLite in the same
// run. Peak memory is the process's: run one listing a process (--benchmark_filter) to read it.
#include "DefterOrtak.h"
#include "contracts/frmTahsilat.h"
#include "core/Genel.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "platform/Windows.h"
#include "reports/frmKesideciBilgi.h"
#include "reports/frmMusteriBilgi.h"
#include "reports/frmMusteriDurum.h"
#include "reports/frmRapor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>

#include <functional>

namespace {

const QDate kBugun(2014, 6, 15);

struct Olcum {
    double ilk = 0, durgun = 0, tamam = 0;
};

// Presses the button (basla), then runs the event loop as the window would until bitti():
// the first rows are counted once the view has them and has painted them.
Olcum olc(const std::function<void()>& basla, QAbstractItemView* gorunum, const std::function<bool()>& bitti)
{
    Olcum o;
    QElapsedTimer t, adim;
    t.start();
    adim.start();
    basla();
    o.durgun = double(adim.nsecsElapsed()) / 1e6;
    auto satirVar = [&] { return gorunum->model() && gorunum->model()->rowCount() > 0; };
    bool boyandi = false;
    for (;;) {
        if (!boyandi && satirVar()) {
            adim.restart();
            gorunum->viewport()->repaint();
            o.durgun = std::max(o.durgun, double(adim.nsecsElapsed()) / 1e6);
            o.ilk = double(t.nsecsElapsed()) / 1e6;
            boyandi = true;
        }
        if (bitti())
            break;
        adim.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        o.durgun = std::max(o.durgun, double(adim.nsecsElapsed()) / 1e6);
        // A window's event loop sleeps when it has nothing to do; spinning here would
        // take a core from the fill it measures.
        if (!bitti())
            QThread::usleep(200);
    }
    o.tamam = double(t.nsecsElapsed()) / 1e6;
    if (!boyandi)
        o.ilk = o.tamam;
    return o;
}

void yaz(benchmark::State& st, const Olcum& o, double ciplakMs, long satir, long mb)
{
    st.counters["ilk_ms"] = o.ilk;
    st.counters["durgun_ms"] = o.durgun;
    st.counters["tamam_ms"] = o.tamam;
    st.counters["ciplak_ms"] = ciplakMs;
    st.counters["tamam/ciplak"] = ciplakMs > 0 ? o.tamam / ciplakMs : 0;
    st.counters["satir"] = double(satir);
    st.counters["tepeMB"] = double(mb);
}

// Runs of a listing (basla, then until bitti), each followed by its statement (rs) stepped
// bare, so both meet the same load of the shared machine: the first rows and the stall at
// their worst, the complete time and the bare stepping at their best.
void turlar(benchmark::State& st, const std::function<void()>& basla, QAbstractItemView* gorunum,
            const std::function<bool()>& bitti, const std::function<const db::Recordset*()>& rs)
{
    Olcum en;
    double ciplak = 0;
    for (auto _ : st) {
        const Olcum o = olc(basla, gorunum, bitti);
        st.PauseTiming();
        const double c = bench::ciplak(rs()->sql(), rs()->params());
        st.ResumeTiming();
        const bool ilk = ciplak == 0;
        en.ilk = std::max(en.ilk, o.ilk);
        en.durgun = std::max(en.durgun, o.durgun);
        en.tamam = ilk ? o.tamam : std::min(en.tamam, o.tamam);
        ciplak = ilk ? c : std::min(ciplak, c);
    }
    yaz(st, en, ciplak, rs()->recordCount(), bench::tepeBellekMB());
}

void BM_TahsilatTarihsiz(benchmark::State& st)
{
    setBugun(kBugun);
    frmTahsilat w;
    w.show();
    w.Form_Load();
    w.liste()->waitFilled();
    QCoreApplication::processEvents();
    w.txtTarih[0]->clear();
    w.txtTarih[1]->clear();
    turlar(st, [&] { w.cmdListe_Click(); }, w.grdCek, [&] { return !w.txtTopAdet->text().isEmpty(); },
           [&] { return w.liste(); });
}
BENCHMARK(BM_TahsilatTarihsiz)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MusteriBilgiHepsi0(benchmark::State& st)
{
    setBugun(kBugun);
    frmMusteriBilgi w;
    w.show();
    QCoreApplication::processEvents();
    turlar(st, [&] { w.Goster(0); }, w.dGridDetay, [&] { return !w.txtAdet->text().isEmpty(); },
           [&] { return w.rapor().get(); });
}
BENCHMARK(BM_MusteriBilgiHepsi0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The drawers matching "a": the list, and then the report over every one of them.
void kesideciAra(frmKesideciBilgi& w)
{
    w.txtAranacak->setText(QStringLiteral("a"));
    w.cmdDoldur->click();
}

void BM_KesideciAra_a(benchmark::State& st)
{
    frmKesideciBilgi w;
    w.show();
    QCoreApplication::processEvents();
    Olcum o;
    for (auto _ : st)
        o = olc([&] { kesideciAra(w); }, w.lstKesideci,
                [&] { return w.lstKesideci->listModel()->source() && w.lstKesideci->listModel()->source()->filled(); });
    const long mb = bench::tepeBellekMB();
    const auto& rs = w.lstKesideci->listModel()->source();
    yaz(st, o, bench::ciplak(rs->sql(), rs->params()), w.lstKesideci->count(), mb);
    // The drawer of every document stepped one by one, as a list of a row an entry reads it.
    st.counters["ciplak_belge_ms"] =
        bench::ciplak(QStringLiteral("SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci LIKE ?"), {QStringLiteral("%a%")});
}
BENCHMARK(BM_KesideciAra_a)->Unit(benchmark::kMillisecond)->Iterations(2);

// A digest over every cell of a listing (kind and value, row after row, and the totals'
// texts), to hold the listings equal before and after a change; printed with its name.
// Written against what every version of the windows offers, so the same file measures both.
void ekle(QCryptographicHash& h, const QVariant& v)
{
    h.addData(QByteArray(v.typeName() ? v.typeName() : "null"));
    h.addData(v.toString().toUtf8());
    h.addData(QByteArrayView("\x1f"));
}

template <class R>
QString ozet(R& rs, const QStringList& ekler = {})
{
    if constexpr (requires { rs.waitFilled(); })
        rs.waitFilled();
    QCoreApplication::processEvents();
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (long r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            ekle(h, rs.valueAt(r, c));
    for (const QString& e : ekler)
        h.addData(e.toUtf8() + '\x1e');
    return QString::fromLatin1(h.result().toHex().left(16));
}

template <class L>
QString listeOzeti(L& liste)
{
    if constexpr (requires { liste.listModel()->source()->waitFilled(); })
        liste.listModel()->source()->waitFilled();
    QCoreApplication::processEvents();
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int i = 0; i < liste.count(); ++i)
        ekle(h, liste.text(i));
    return QString::fromLatin1(h.result().toHex().left(16));
}

// The customer status list from the window's opening in a frame of 1024 x 768 pixels: its
// first screen of rows, then the whole list swapped in (complete); the digest of the whole
// list, and the first rows shown checked cell for cell against its head.
void BM_MusteriDurum(benchmark::State& st)
{
    setBugun(kBugun);
    QMainWindow cerceve;
    auto* alan = new QMdiArea;
    cerceve.setCentralWidget(alan);
    cerceve.resize(1024, 768);
    cerceve.show();
    ui::setFrame(&cerceve, alan);
    Olcum o;
    long satir = 0, ilkSatir = 0, farkli = 0;
    QString butun;
    for (auto _ : st) {
        auto* w = new frmMusteriDurum;
        std::unique_ptr<QMdiSubWindow> alt(alan->addSubWindow(w));
        db::RecordsetPtr ilk;
        o = olc([&] { alt->show(); }, w->DataGrid1, [&] {
            if (!ilk && w->DataGrid1->dataSource() && w->DataGrid1->rowCount() > 0)
                ilk = w->DataGrid1->dataSource();
            return w->durum() != nullptr;
        });
        st.PauseTiming();
        const db::RecordsetPtr rs = w->durum();
        satir = rs->recordCount();
        ilkSatir = ilk ? ilk->recordCount() : 0;
        farkli = 0;
        for (long r = 0; r < ilkSatir; ++r)
            for (int c = 0; c < rs->fieldCount(); ++c) {
                const QVariant a = ilk->valueAt(r, c), b = rs->valueAt(r, c);
                const bool reel = a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double;
                farkli += a.typeId() != b.typeId() || (reel ? a.toDouble() != b.toDouble() : a != b);
            }
        butun = ozet(*rs);
        alt.reset();
        st.ResumeTiming();
    }
    ui::setFrame(nullptr, nullptr);
    yaz(st, o, 0, satir, bench::tepeBellekMB());
    st.counters["ilk_satir"] = double(ilkSatir);
    st.counters["ilk_farkli"] = double(farkli);
    std::fprintf(stderr, "musteridurum %s\n", qPrintable(butun));
}
BENCHMARK(BM_MusteriDurum)->Unit(benchmark::kMillisecond)->Iterations(2);
// The report over the drawers of "a": all of them chosen, then secim changes the choice.
// dugme_ms is the button's own time on the window thread. The digest of every cell and the
// totals is printed with the name, to hold the rows equal before and after a change.
void kesideciRaporu(benchmark::State& st, const char* ad, const std::function<void(frmKesideciBilgi&)>& secim)
{
    frmKesideciBilgi w;
    w.show();
    kesideciAra(w);
    w.lstKesideci->listModel()->source()->waitFilled();
    QCoreApplication::processEvents();
    w.lstKesideci->selectAll();
    if (secim)
        secim(w);
    Olcum o;
    double dugme = 0;
    for (auto _ : st)
        o = olc(
            [&] {
                QElapsedTimer t;
                t.start();
                w.Goster(0);
                dugme = double(t.nsecsElapsed()) / 1e6;
            },
            w.dGridDetay, [&] { return !w.txtAdet->text().isEmpty(); });
    const long mb = bench::tepeBellekMB();
    yaz(st, o, bench::ciplak(w.rapor()->sql(), w.rapor()->params()), w.rapor()->recordCount(), mb);
    st.counters["dugme_ms"] = dugme;
    st.counters["secilen"] = w.lstKesideci->selectedCount();
    if (qEnvironmentVariableIsSet("DORUVAL_OZET"))
        std::fprintf(stderr, "%s %s\n", ad,
                     qPrintable(ozet(*w.rapor(), {w.txtAdet->text(), w.txtToplam->text()})));
}

void BM_KesideciRaporHepsi_a(benchmark::State& st) { kesideciRaporu(st, "hepsi_a", {}); }
BENCHMARK(BM_KesideciRaporHepsi_a)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every entry of every tenth name of the list left out (556 names, some 130,000 entries).
void onundaBiriDisarida(frmKesideciBilgi& w)
{
    QItemSelection disarida;
    const ui::MultiList& l = *w.lstKesideci;
    auto birak = [&](int ad, int ilk, int son) {
        if (ad % 10 == 0)
            disarida.select(l.model()->index(ilk, 0), l.model()->index(son, 0));
    };
    int ad = -1, ilk = 0;
    QString onceki;
    for (int i = 0; i < l.count(); ++i) {
        QString t = l.text(i);
        if (i > 0 && t == onceki)
            continue;
        if (ad >= 0)
            birak(ad, ilk, i - 1);
        ++ad;
        ilk = i;
        onceki = std::move(t);
    }
    if (ad >= 0)
        birak(ad, ilk, l.count() - 1);
    w.lstKesideci->selectionModel()->select(disarida, QItemSelectionModel::Deselect);
}

void BM_KesideciRaporKismi_a(benchmark::State& st) { kesideciRaporu(st, "kismi_a", onundaBiriDisarida); }
BENCHMARK(BM_KesideciRaporKismi_a)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same choice, collected in three years.
void BM_KesideciRaporKismiTarihli_a(benchmark::State& st)
{
    kesideciRaporu(st, "kismitarihli_a", [](frmKesideciBilgi& w) {
        onundaBiriDisarida(w);
        w.txtBastar->setText(QStringLiteral("01.01.2010"));
        w.txtSonTar->setText(QStringLiteral("31.12.2012"));
    });
}
BENCHMARK(BM_KesideciRaporKismiTarihli_a)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Ozetler(benchmark::State& st)
{
    setBugun(kBugun);
    QStringList satirlar;
    for (auto _ : st) {
        satirlar.clear();
        {
            frmTahsilat w;
            w.show();
            w.Form_Load();
            w.txtTarih[0]->clear();
            w.txtTarih[1]->clear();
            w.cmdListe_Click();
            const QString o = ozet(*w.liste());
            satirlar << "tahsilat " + ozet(*w.liste(), {w.txtTopAdet->text(), w.txtTopTutar->text(),
                                                        w.txtSizAdet->text(), w.txtSizTutar->text()});
        }
        {
            frmMusteriBilgi w;
            w.show();
            w.Goster(0);
            const QString o = ozet(*w.rapor());
            satirlar << "musteribilgi0 " + ozet(*w.rapor(), {w.txtAdet->text(), w.txtToplam->text(), w.lblDetayDurum->text()});
        }
        {
            frmRapor w;
            w.show();
            w.txtBastar->clear();
            w.txtSonTar->clear();
            w.cmdBilgiGoster->click();
            const QString o = ozet(*w.rapor());
            satirlar << "gelir " + ozet(*w.rapor(), {w.txtAdet->text(), w.txtToplam[0]->text(), w.txtToplam[1]->text(),
                                                     w.txtToplam[2]->text(), w.txtToplam[3]->text()});
        }
        {
            frmMusteriDurum w;
            w.show();
            while (!w.durum())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            satirlar << "musteridurum " + ozet(*w.durum());
        }
        {
            frmKesideciBilgi w;
            w.show();
            kesideciAra(w);
            satirlar << "kesideci_a " + listeOzeti(*w.lstKesideci);
            w.lstKesideci->selectAll();
            w.Goster(0);
            const QString o = ozet(*w.rapor());
            satirlar << "kesicerapor_a " + ozet(*w.rapor(), {w.txtAdet->text(), w.txtToplam->text()});
        }
    }
    for (const QString& s : satirlar)
        std::fprintf(stderr, "%s\n", qPrintable(s));
}
BENCHMARK(BM_Ozetler)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return bench::pencereliCalistir(argc, argv); }
