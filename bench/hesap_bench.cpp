// The calculation worksheet and the loan arithmetic on the large book (50,000 customers):
// opening the worksheet over a stored calculation of 22 documents, adding a document, the
// worksheet's computation per document, and the contract computation of 22 documents.
#include "DefterOrtak.h"
#include "contracts/Hesaplama.h"
#include "contracts/frmHesap.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

constexpr int kBelge = 22;

// One stored calculation of n documents for the first customer of the book.
void hesapHazirla(int n = kBelge)
{
    db::Connection& c = db::Baglanti();
    db::Transaction t(c);
    c.exec(QStringLiteral("DELETE FROM Hesap"));
    c.exec(QStringLiteral("DELETE FROM HesapDetay"));
    c.exec(QStringLiteral("INSERT INTO Hesap (SozlesmeSeri, SozlesmeNo, SozlesmeID, MusteriNo, Tarih, Tutar, FaizOran,"
                          " FaizTutar, Masraf, Yaziyla, Gun, ilaveGun)"
                          " SELECT 'A', 1, 1, MIN(MusteriNo), '2006-03-01', 0, 3, 0, 5, '', '', 3 FROM Musteri"));
    for (int i = 0; i < n; ++i)
        c.exec(QStringLiteral("INSERT INTO HesapDetay (SozlesmeID, SozlesmeNo, Tip, Vadesi, Odenmesi, Gun, Meblag)"
                              " VALUES (1, 1, 'Çek', ?, ?, 0, ?)"),
               {QDate(2006, 3, 10).addDays(7 * i), QDate(2006, 3, 10).addDays(7 * i), 1000.0 + 250 * i});
    t.commit();
}

void ayarlar()
{
    BinlikAyirici = QStringLiteral(".");
    YTLModu = true;
    FirmaSozlesmeSeri = QStringLiteral("A");
    ProgramAyarlari.IlaveGun = 1;
    ProgramAyarlari.Hesapla = true;
    ProgramAyarlari.DetayLimit = 30;
}

void BM_HesapAcilis(benchmark::State& st)
{
    ayarlar();
    hesapHazirla();
    for (auto _ : st) {
        auto w = std::make_unique<frmHesap>();
        w->show();   // the load: name list, stored calculation, documents, computation
        benchmark::DoNotOptimize(w->txtOdenecek->text());
        st.PauseTiming();
        w.reset();
        st.ResumeTiming();
    }
    frmHesap w;
    w.show();
    st.counters["musteri"] = double(w.cmbAd->count());
    st.counters["belge"] = double(w.BelgeSayisi);
}
BENCHMARK(BM_HesapAcilis)->Unit(benchmark::kMillisecond);

// "Ekle" of the 22nd document: both header saves, the insert, the list read again, the computation.
void BM_HesapEkle(benchmark::State& st)
{
    ayarlar();
    hesapHazirla();
    db::Baglanti().exec(QStringLiteral("DELETE FROM HesapDetay WHERE GirisNo = (SELECT MAX(GirisNo) FROM HesapDetay)"));
    frmHesap w;
    w.show();
    QApplication::processEvents();
    for (auto _ : st) {
        w.txtVade->setText(QStringLiteral("30.06.2006"));
        w.txtGun->setText(QStringLiteral("0"));
        w.txtMeblag->setText(QStringLiteral("1.500,00"));
        w.cmdDetayEkle->click();
        st.PauseTiming();
        if (w.BelgeSayisi != kBelge)
            st.SkipWithError("the document was not added");
        db::Baglanti().exec(
            QStringLiteral("DELETE FROM HesapDetay WHERE GirisNo = (SELECT MAX(GirisNo) FROM HesapDetay)"));
        w.Goster();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_HesapEkle)->Unit(benchmark::kMillisecond);

// The worksheet's computation over its shown documents (22, and 1,000 for the cost per
// document beside the fixed cost of the boxes).
void BM_HesapTutarHesap(benchmark::State& st)
{
    ayarlar();
    hesapHazirla(int(st.range(0)));
    frmHesap w;
    w.show();
    for (auto _ : st)
        w.TutarHesap();
    st.SetItemsProcessed(int64_t(st.iterations()) * w.BelgeSayisi);
    st.counters["ns_belge"] = benchmark::Counter(double(st.iterations()) * w.BelgeSayisi,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HesapTutarHesap)->Arg(kBelge)->Arg(1000)->Unit(benchmark::kMicrosecond);

TutarHesapGirdisi belgeler(int n)
{
    TutarHesapGirdisi g;
    g.tarih = QDate(2005, 3, 1);
    g.ilaveGun = 1;
    g.faizOran = QStringLiteral("3");
    for (int i = 0; i < n; ++i)
        g.belgeler.push_back({i % 5 == 0 ? QVariant(45) : QVariant(0), QDate(2005, 3, 31).addDays(3 * i),
                              1000.0 + 10 * i, QStringLiteral("12345"), QStringLiteral("KAYA AHMET")});
    return g;
}

// The contract computation of a 22-document contract.
void BM_TutarHesapla(benchmark::State& st)
{
    ayarlar();
    const TutarHesapGirdisi g = belgeler(int(st.range(0)));
    for (auto _ : st) {
        TutarHesapSonucu s = TutarHesapla(g);
        benchmark::DoNotOptimize(s);
    }
    st.counters["ns_belge"] = benchmark::Counter(double(st.iterations()) * double(st.range(0)),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TutarHesapla)->Arg(kBelge)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::pencereliCalistir(argc, argv); }
