// The invoices on the large book (about 227,000 invoices): opening both windows, each
// next-number proposal, a contract invoice's save, the printout's read, its bytes and the
// charges rule with the words. The book is made once and kept in $TMPDIR (or /tmp).
#include "DefterOrtak.h"
#include "contracts/frmSozles.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "invoices/FaturaKural.h"
#include "invoices/frmFatura.h"
#include "invoices/frmFaturaEk.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace {

// What the benchmarks need of one contract: its ID for the direct reads and the rest as text,
// ready to be put in the window's boxes.
struct Kurulum {
    qint32 sozlesmeID = 0;
    QString tutar, faiz, no, seri, musteri, tarih;
};

// The settings at their defaults and a contract of the newest series that has its invoice.
const Kurulum& kurulum()
{
    // Runs once, on the first call, and needs db::Baglanti() open by then. Besides filling the
    // struct it sets the program's global settings, so a benchmark that depends on those must call
    // kurulum() even if it ignores the result.
    static const Kurulum k = [] {
        // The path has to be set before AyarOku, which then finds no file of the user's that could
        // alter the results.
        IniDosya = QStringLiteral("/nonexistent/doruval.ini");
        AyarOku();
        BinlikAyiriciBul();
        // Assigned after AyarOku, so these values hold whatever it has set.
        YTLModu = true;
        FirmaFaturaSeri = QStringLiteral("FB");
        MusteriModu = false;
        Kurulum k;
        // The join leaves out contracts without an invoice, which BM_FaturaAcilis and
        // BM_FaturaBaytlari rely on. 'FB' is the same series as FirmaFaturaSeri above.
        auto rs = db::Baglanti().query(QStringLiteral(
            "SELECT s.SozlesmeID, s.Tutar, s.FaizTutar, s.SozlesmeNo, s.SozlesmeSeri, s.MusteriNo, s.Tarih FROM "
            "Sozlesme s JOIN Fatura f ON f.SozlesmeID = s.SozlesmeID WHERE f.FaturaSeri = 'FB' "
            "ORDER BY s.SozlesmeID DESC LIMIT 1"));
        k.sozlesmeID = qint32(rs->value(0).toLongLong());
        // QString::number writes a point whatever the locale, so 12345.67 becomes "12345.67" and
        // then "12345,67" before TutarBicim formats it.
        k.tutar = TutarBicim(QString::number(rs->value(1).toDouble(), 'f', 2).replace(u'.', u','));
        k.faiz = TutarBicim(QString::number(rs->value(2).toDouble(), 'f', 2).replace(u'.', u','));
        k.no = rs->value(3).toString();
        k.seri = rs->value(4).toString();
        k.musteri = rs->value(5).toString();
        // The date is read as ISO text and goes through QDate to become the short form the box
        // shows.
        k.tarih = KisaTarih(QDate::fromString(rs->value(6).toString(), Qt::ISODate));
        return k;
    }();
    return k;
}

// A contract window with the boxes the invoice window reads; its own load is not measured.
std::unique_ptr<frmSozles> sozlesmePenceresi()
{
    // The boxes are filled by hand and the window is never shown. Callers keep the returned
    // pointer in a variable declared before the invoice window, so the contract window outlives
    // the one built on it.
    const Kurulum& k = kurulum();
    auto s = std::make_unique<frmSozles>();
    s->AktifSozlesmeID = k.sozlesmeID;
    s->txtTutar->setText(k.tutar);
    s->txtFaizTutar->setText(k.faiz);
    s->txtSozlesmeNo->setText(k.no);
    s->txtOldSeriNo->setText(k.seri);
    s->txtMusteriNo->setText(k.musteri);
    s->txtTarih->setText(k.tarih);
    return s;
}

void BM_FaturaAcilis(benchmark::State& st)
{
    auto s = sozlesmePenceresi();
    for (auto _ : st) {
        // Building, showing and reading the total are timed; destroying the window falls in the
        // paused part.
        auto w = std::make_unique<frmFatura>(s.get());
        w->show();
        benchmark::DoNotOptimize(w->txtGenelToplam->text());
        st.PauseTiming();
        // Without a stored invoice the window would take another path and the time would mean
        // something else, so the run is reported as an error.
        if (!w->FaturaKayitli)
            st.SkipWithError("the contract has no invoice");
        w.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_FaturaAcilis)->Unit(benchmark::kMillisecond);

void BM_FaturaEkAcilis(benchmark::State& st)
{
    // Taken before the loop, so the first round does not pay for the lookup in kurulum().
    const QString musteri = kurulum().musteri;
    for (auto _ : st) {
        auto w = std::make_unique<frmFaturaEk>(musteri);
        w->show();
        benchmark::DoNotOptimize(w->lblMusteri->text());
        st.PauseTiming();
        w.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_FaturaEkAcilis)->Unit(benchmark::kMillisecond);

void BM_FatNoBulSozlesme(benchmark::State& st)
{
    auto s = sozlesmePenceresi();
    // One window serves all rounds, so the time is that of FatNoBul alone, without the opening.
    frmFatura w(s.get());
    w.show();
    for (auto _ : st) {
        w.FatNoBul();
        benchmark::DoNotOptimize(w.txtFaturaNo->text());
    }
    // The last proposed number is reported beside the time; text that is not a number would show
    // as 0.
    st.counters["no"] = w.txtFaturaNo->text().toDouble();
}
BENCHMARK(BM_FatNoBulSozlesme)->Unit(benchmark::kMicrosecond);

void BM_FatNoBulSerbest(benchmark::State& st)
{
    // This window needs only the customer number, and calling kurulum() for it also puts the
    // settings in place before the window is built.
    frmFaturaEk w(kurulum().musteri);
    w.show();
    for (auto _ : st) {
        w.FatNoBul();
        benchmark::DoNotOptimize(w.txtFaturaNo->text());
    }
    st.counters["no"] = w.txtFaturaNo->text().toDouble();
}
BENCHMARK(BM_FatNoBulSerbest)->Unit(benchmark::kMicrosecond);

// The stored invoice saved again as it stands: delete, insert and commit.
void BM_SozlesmeFaturaKaydet(benchmark::State& st)
{
    auto s = sozlesmePenceresi();
    frmFatura w(s.get());
    w.show();
    for (auto _ : st) {
        // Calls the button's handler directly. Each round saves again what the round before it
        // stored, from the same open window.
        w.cmdSave_Click();
        benchmark::DoNotOptimize(w.FaturaKayitli);
    }
}
BENCHMARK(BM_SozlesmeFaturaKaydet)->Unit(benchmark::kMillisecond);

void BM_BaskiOku(benchmark::State& st)
{
    const qint32 id = kurulum().sozlesmeID;
    for (auto _ : st) {
        auto f = SozlesmeFaturasiOku(db::Baglanti(), id);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_BaskiOku)->Unit(benchmark::kMicrosecond);

void BM_FaturaBaytlari(benchmark::State& st)
{
    // Dereferenced without a test because kurulum() chose a contract that has an invoice. The read
    // and the layout stay outside the loop, leaving only the making of the output to be timed.
    const FaturaBaskisi f = *SozlesmeFaturasiOku(db::Baglanti(), kurulum().sozlesmeID);
    const FaturaDuzeni d = GenelFaturaDuzeni(ProgramAyarlari, false, true);
    for (auto _ : st) {
        const prn::Cikti c = FaturaCiktisi(f, d);
        benchmark::DoNotOptimize(c.satirSayisi());
    }
}
BENCHMARK(BM_FaturaBaytlari)->Unit(benchmark::kMicrosecond);

void BM_HesaplaKurali(benchmark::State& st)
{
    // Called for its settings only; otherwise this benchmark, run alone through a filter, would
    // calculate before they were loaded.
    kurulum();
    for (auto _ : st) {
        // The amounts are passed as Turkish text, as a box would hold them: "12.345,67" is
        // 12345.67. Parsing them is therefore part of the measured time.
        const FaturaHesabi h = FaturaHesapla(QStringLiteral("12.345,67"), QStringLiteral("5"), QStringLiteral("0,00"),
                                             QStringLiteral("92,59"), 2);
        benchmark::DoNotOptimize(h.yazi);
    }
}
BENCHMARK(BM_HesaplaKurali)->Unit(benchmark::kMicrosecond);

} // namespace

// The book is opened before any benchmark starts, which lets kurulum() query it on first use.
int main(int argc, char** argv) { return bench::pencereliCalistir(argc, argv); }
