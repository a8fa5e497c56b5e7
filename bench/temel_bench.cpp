// The basic costs on a large book (50,000 customers, 250,000 contracts, 1,500,000 documents):
// start-up's open + settings + firm row, the customer list, the name search, one contract's print row.
// The book is made once and kept in $TMPDIR (or /tmp) under a name that changes with the schema;
// DORUVAL_DEFTER names another file to use (made when missing).
#include "DefterOrtak.h"
#include "core/Ayarlar.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

QString defterYolu;

// A settings file with every key, as an installation has it.
void ayarDosyasi(const QString& klasor)
{
    QFile f(klasor + QStringLiteral("/doruval.ini"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("[Fatura]\r\nBasBosluk=11\r\nSonBosluk=10\r\nPrinter=LPT2\r\nIsimBas=24\r\nTarihAtla=4\r\n"
            "VergiAtla=5\r\nTarihBas=59\r\nVergiBas=22\r\nTutarSatirAtla=4\r\nTutarBas=58\r\n"
            "DetaySatirAtla=9\r\nYeniSayfaAtla=7\r\nSayfabasi=0\r\nPulBedeli=1\r\n"
            "[Sozlesme]\r\nPrinter=LPT1\r\nDetayBasBosluk=0\r\nMasrafGoster=1\r\nHesapla=1\r\n"
            "OrtalamaGun=0\r\nDetayToplamYaz=1\r\nDetayLimit=22\r\nSabitDuzen=0\r\n"
            "[Hesap]\r\nIlaveGun=3\r\nHaftaSonu=0\r\n[Koruma]\r\nSadeceGoster=0\r\n");
}

void BM_AcilisAyarFirma(benchmark::State& st)
{
    db::Baglanti().close();
    for (auto _ : st) {
        AyarOku();
        db::Baglanti().open(defterYolu);
        auto rs = db::Baglanti().query(QStringLiteral("SELECT SozlesmeSeri, FaturaSeri, Soyadi FROM Firma"));
        if (rs->eof() || rs->isNull("Soyadi"))
            st.SkipWithError("Firma has no usable row");
        benchmark::DoNotOptimize(rs->value(2).toString());
        st.PauseTiming();
        db::Baglanti().close();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_AcilisAyarFirma)->Unit(benchmark::kMillisecond);

void acik()
{
    if (!db::Baglanti().isOpen())
        db::Baglanti().open(defterYolu);
}

void BM_MusteriQryTamami(benchmark::State& st)
{
    acik();
    long n = 0;
    for (auto _ : st) {
        auto rs = db::Baglanti().query(QStringLiteral("SELECT * FROM MusteriQry"));
        n = rs->recordCount();
        benchmark::DoNotOptimize(n);
    }
    st.counters["satir"] = double(n);
}
BENCHMARK(BM_MusteriQryTamami)->Unit(benchmark::kMillisecond);

// The customer search dialog's statement, with the typed text anywhere in the name.
void BM_BulunacakLike(benchmark::State& st)
{
    acik();
    const QString desen = QStringLiteral("%") + db::likeLiteral(QStringLiteral("yılmaz")) + QStringLiteral("%");
    long n = 0;
    for (auto _ : st) {
        auto rs = db::Baglanti().query(QStringLiteral("SELECT MusteriNo, Bulunacak AS AdSoyad FROM MusteriQry"
                                                      " WHERE Bulunacak LIKE ? ESCAPE '\\'"
                                                      " ORDER BY Bulunacak COLLATE TURKCE"),
                                       {desen});
        n = rs->recordCount();
        benchmark::DoNotOptimize(n);
    }
    st.counters["satir"] = double(n);
}
BENCHMARK(BM_BulunacakLike)->Unit(benchmark::kMillisecond);

void BM_SozlesmePrintSatiri(benchmark::State& st)
{
    acik();
    qlonglong i = 0;
    for (auto _ : st) {
        const qlonglong id = (i++ * 7919) % 250000 + 1;
        auto rs = db::Baglanti().query(QStringLiteral("SELECT * FROM SozlesmePrint WHERE SozlesmeID = ?"), {id});
        if (rs->recordCount() != 1) {
            st.SkipWithError("contract row missing");
            break;
        }
        benchmark::DoNotOptimize(rs->value("AdSoyad"));
    }
}
BENCHMARK(BM_SozlesmePrintSatiri)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    QTemporaryDir ayarlar;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ayarlar.path()));
    ayarDosyasi(ayarlar.path());
    IniDosya = WindowsDizini() + QStringLiteral("/doruval.ini");
    try {
        defterYolu = bench::defterHazirla();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return bench::calistir(argc, argv);
}
