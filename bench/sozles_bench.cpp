// The contract window on the large book (50,000 customers, 250,000 contracts): opening in
// either mode, listing a customer's contracts, a move to the next contract, adding a document
// in all-contracts mode and the next-number proposal. The writing benchmark works on a copy
// of the book, so the shared file stays as it was made.
#include "DefterOrtak.h"
#include "contracts/frmSozles.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Any message box is a failed run: answered at once and counted.
struct SessizSeam : ui::Seam {
    int mesaj = 0;
    QString son;
    ui::Answer message(const ui::Shown& b) override
    {
        ++mesaj;
        son = b.text;
        return ui::Answer::Ok;
    }
    void modal(QDialog*) override {}
};
SessizSeam g_seam;

void ayarlar()
{
    ProgramAyarlari = ProgramAyarlariT{};
    ProgramAyarlari.DetayLimit = 22;
    ProgramAyarlari.IlaveGun = 1;
    ProgramAyarlari.Hesapla = true;
    YTLModu = true;
    BinlikAyirici = QStringLiteral(".");
    FirmaSozlesmeSeri = QStringLiteral("A");
    frmSozles::BekleAdimiAyarla(0);
    ui::setSeam(&g_seam);
}

void mesajYok(benchmark::State& st)
{
    if (g_seam.mesaj)
        st.SkipWithError(qPrintable(QStringLiteral("message: ") + g_seam.son));
    g_seam.mesaj = 0;
}

void BM_Acilis(benchmark::State& st, bool musteriModu)
{
    ayarlar();
    MusteriModu = musteriModu;
    for (auto _ : st) {
        auto w = std::make_unique<frmSozles>();
        benchmark::DoNotOptimize(w->cmbAd->count());
        st.PauseTiming();
        w.reset();
        st.ResumeTiming();
    }
    frmSozles w;
    mesajYok(st);
    st.counters["musteri"] = double(w.cmbAd->count());
    st.counters["sozlesme"] = double(w.SozlesmeSayisi());
}
BENCHMARK_CAPTURE(BM_Acilis, Hepsi, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Acilis, Musteri, true)->Unit(benchmark::kMillisecond);

// The customer with the most contracts, so the listing is the longest there is.
QString enCokSozlesmeliMusteri()
{
    auto rs = db::Baglanti().query(QStringLiteral(
        "SELECT MusteriNo FROM Sozlesme GROUP BY MusteriNo ORDER BY COUNT(*) DESC LIMIT 1"));
    return rs->value(0).toString();
}

void BM_BilgiBulGoster(benchmark::State& st)
{
    ayarlar();
    MusteriModu = true;
    frmSozles w;
    w.txtMusteriNo->setText(enCokSozlesmeliMusteri());
    for (auto _ : st) {
        w.BilgiBul();
        benchmark::DoNotOptimize(w.AktifSozlesmeID);
    }
    mesajYok(st);
    st.counters["sozlesme"] = double(w.SozlesmeSayisi());
}
BENCHMARK(BM_BilgiBulGoster)->Unit(benchmark::kMillisecond);

void BM_SonrakiGoster(benchmark::State& st)
{
    ayarlar();
    MusteriModu = false;
    frmSozles w;
    long i = 0;
    for (auto _ : st) {
        if (++i % 1000 == 0) {
            st.PauseTiming();
            w.SozlesmeSirasinaGit(0);
            st.ResumeTiming();
        }
        w.cmdNext->click();
        benchmark::DoNotOptimize(w.AktifSozlesmeID);
    }
    mesajYok(st);
}
BENCHMARK(BM_SonrakiGoster)->Unit(benchmark::kMillisecond);

void BM_SozNoBul(benchmark::State& st)
{
    ayarlar();
    MusteriModu = false;
    frmSozles w;
    auto seri = db::Baglanti().query(QStringLiteral("SELECT SozlesmeSeri FROM Sozlesme ORDER BY Tarih DESC LIMIT 1"));
    FirmaSozlesmeSeri = seri->value(0).toString();
    for (auto _ : st) {
        w.SozNoBul();
        benchmark::DoNotOptimize(w.txtSozlesmeNo->text());
    }
}
BENCHMARK(BM_SozNoBul)->Unit(benchmark::kMicrosecond);

// A document added to a stored contract without an invoice: its checks, the save before
// it, the write, the documents read again, the recomputation, the save after it with the
// contract list read again, and the change going on.
void BM_BelgeEkleHepsi(benchmark::State& st)
{
    const QString asil = db::Baglanti().path();
    const QString kopya = QDir::temp().filePath(QStringLiteral("doruval_sozles_bench.mdb"));
    db::Baglanti().close();
    QFile::remove(kopya);
    if (!QFile::copy(asil, kopya)) {
        st.SkipWithError("the book could not be copied");
        db::Baglanti().open(asil);
        return;
    }
    QFile(kopya).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::Baglanti().open(kopya);
    {
        ayarlar();
        MusteriModu = false;
        frmSozles w;
        auto rs = db::Baglanti().query(QStringLiteral(
            "SELECT Sozlesme.SozlesmeID FROM Sozlesme LEFT JOIN Fatura ON Fatura.SozlesmeID = Sozlesme.SozlesmeID"
            " WHERE Fatura.SozlesmeID IS NULL LIMIT 1"));
        const qint32 id = qint32(rs->value(0).toLongLong());
        w.SozlesmeIDBul(id);
        w.Goster();
        w.cmdEdit_Click();
        const QDate vade = ui::isoDate(db::Baglanti()
                                           .query(QStringLiteral("SELECT Tarih FROM Sozlesme WHERE SozlesmeID = ?"),
                                                  {qlonglong(id)})
                                           ->value(0))
                               .addDays(30);
        for (auto _ : st) {
            w.cmbTip->setCurrentIndex(0);
            w.txtKesideci->setText(QStringLiteral("Ölçüm"));
            w.txtBanka->setText(QStringLiteral("Banka"));
            w.txtSube->setText(QStringLiteral("Şube"));
            w.txtHesapNo->setText(QStringLiteral("1"));
            w.txtCekNo->setText(QStringLiteral("2"));
            w.txtVade->setText(KisaTarih(vade));
            w.txtGun->setText(QStringLiteral("0"));
            w.txtMeblag->setText(QStringLiteral("1.000,00"));
            w.cmdDetayEkle_Click();
            st.PauseTiming();
            db::Baglanti().exec(QStringLiteral("DELETE FROM SozlesmeDetay WHERE Kesideci = 'Ölçüm'"));
            w.cmdCancel_Click();
            w.cmdEdit_Click();
            st.ResumeTiming();
        }
        mesajYok(st);
        st.counters["belge"] = double(w.BelgeSayisi);
    }
    db::Baglanti().close();
    QFile::remove(kopya);
    db::Baglanti().open(asil);
}
BENCHMARK(BM_BelgeEkleHepsi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::pencereliCalistir(argc, argv); }
