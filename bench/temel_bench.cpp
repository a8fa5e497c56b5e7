// The basic costs on a large book (50,000 customers, 250,000 contracts, 1,500,000 documents):
// start-up's open + settings + firm row, the customer list, the name search, one contract's print row.
// The book is made once and kept in $TMPDIR (or /tmp) under a name that changes with the schema;
// DORUVAL_DEFTER names another file to use (made when missing).
#include "DefterOrtak.h"
#include "core/Ayarlar.h"
#include "core/Yuvarlama.h"
#include "customers/MusteriKayit.h"
#include "platform/Turkish.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Set by main before the benchmarks start; whichever benchmark opens the book reads the path from
// here.
QString defterYolu;

// A settings file with every key, as an installation has it.
void ayarDosyasi(const QString& klasor)
{
    QFile f(klasor + QStringLiteral("/doruval.ini"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    // BM_AyarOku1MB looks for BasBosluk=11 after its reading, so a change of that value must be
    // made in both places.
    f.write("[Fatura]\r\nBasBosluk=11\r\nSonBosluk=10\r\nPrinter=LPT2\r\nIsimBas=24\r\nTarihAtla=4\r\n"
            "VergiAtla=5\r\nTarihBas=59\r\nVergiBas=22\r\nTutarSatirAtla=4\r\nTutarBas=58\r\n"
            "DetaySatirAtla=9\r\nYeniSayfaAtla=7\r\nSayfabasi=0\r\nPulBedeli=1\r\n"
            "[Sozlesme]\r\nPrinter=LPT1\r\nDetayBasBosluk=0\r\nMasrafGoster=1\r\nHesapla=1\r\n"
            "OrtalamaGun=0\r\nDetayToplamYaz=1\r\nDetayLimit=22\r\nSabitDuzen=0\r\n"
            "[Hesap]\r\nIlaveGun=3\r\nHaftaSonu=0\r\n[Koruma]\r\nSadeceGoster=0\r\n");
}

void BM_AcilisAyarFirma(benchmark::State& st)
{
    // An earlier benchmark may have left the book open; the first timed open must start from a
    // closed connection as the later ones do.
    db::Baglanti().close();
    for (auto _ : st) {
        AyarOku();
        db::Baglanti().open(defterYolu);
        auto rs = db::Baglanti().query(QStringLiteral("SELECT SozlesmeSeri, FaturaSeri, Soyadi FROM Firma"));
        // The end test comes first, so the Null test is made only when there is a row.
        if (rs->eof() || rs->isNull("Soyadi"))
            st.SkipWithError("Firma has no usable row");
        benchmark::DoNotOptimize(rs->value(2).toString());
        // Closing is kept out of the time, but it has to happen in each round because the next one
        // opens the book again.
        st.PauseTiming();
        db::Baglanti().close();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_AcilisAyarFirma)->Unit(benchmark::kMillisecond);

void acik()
{
    // Opens only when needed, since BM_AcilisAyarFirma closes the book while the other benchmarks
    // leave it open. Callers do this before their loop, so the opening is not in their figures.
    if (!db::Baglanti().isOpen())
        db::Baglanti().open(defterYolu);
}

void BM_MusteriQryTamami(benchmark::State& st)
{
    acik();
    long n = 0;
    for (auto _ : st) {
        auto rs = db::Baglanti().query(QStringLiteral("SELECT * FROM MusteriQry"));
        // The count is taken inside the timed loop, so the work of learning it is measured too;
        // the last round's count is reported as "satir".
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
    // The percent signs go round the text after likeLiteral has handled it, so they stay
    // wildcards. With one in front, an index on the name has no starting point to seek.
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
        // 7919 shares no factor with 250000, so the numbers jump about the table and none repeats
        // before all 250,000 have been used: i = 0 gives 1, i = 1 gives 7920, i = 32 gives 253408
        // % 250000 + 1 = 3409. The book's contract numbers must therefore run from 1 without gaps.
        const qlonglong id = (i++ * 7919) % 250000 + 1;
        auto rs = db::Baglanti().query(QStringLiteral("SELECT * FROM SozlesmePrint WHERE SozlesmeID = ?"), {id});
        // A search that finds nothing could be quicker than a real one, so any count but one ends
        // the run as an error.
        if (rs->recordCount() != 1) {
            st.SkipWithError("contract row missing");
            break;
        }
        benchmark::DoNotOptimize(rs->value("AdSoyad"));
    }
}
BENCHMARK(BM_SozlesmePrintSatiri)->Unit(benchmark::kMicrosecond);

// The amount format the worksheet and the printouts use for every figure.
void BM_SayiBicim(benchmark::State& st)
{
    // A mix of zero, negative, large and small figures; 999.995 lies at the edge of a further
    // digit and -0.004 is less than half a hundredth. The index wraps round after the last one.
    const double tutarlar[] = {0, 0.5, 12.345, -1234.567, 999.995, 1234567.891, 25000, -0.004};
    size_t i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(SayiBicim(tutarlar[i++ % std::size(tutarlar)], 2));
}
BENCHMARK(BM_SayiBicim)->Unit(benchmark::kNanosecond);

// A settings file of 1 MB (the largest that is read): other sections' lines, then every key.
void BM_AyarOku1MB(benchmark::State& st)
{
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("doruval.ini"));
    {
        // The block closes the file at its end, so everything is on disk before its size is taken
        // and AyarOku reads it.
        QFile f(yol);
        if (!f.open(QIODevice::WriteOnly)) {
            st.SkipWithError("settings file not written");
            return;
        }
        QByteArray dolgu;
        // Stops at the first line that reaches 1,024,000 bytes, which leaves about 24 KB below
        // 1024 * 1024 for the real settings.
        for (int i = 0; dolgu.size() < 1000 * 1024; ++i) {
            if (i % 50 == 0)
                dolgu += "[Bolum" + QByteArray::number(i / 50) + "]\r\n";
            dolgu += "Anahtar" + QByteArray::number(i) + "=Şube müdürlüğü yazıcısı " + QByteArray::number(i) + "\r\n";
        }
        f.write(dolgu);
        // IniDosya still names the small file written by main, so this copy must come before the
        // name is changed below. Its keys go last, behind all the filler.
        QFile ornek(QFileInfo(IniDosya).absoluteFilePath());
        ornek.open(QIODevice::ReadOnly);
        f.write(ornek.readAll());
    }
    const QString eski = IniDosya;
    IniDosya = yol;
    st.counters["bayt"] = double(QFileInfo(yol).size());
    for (auto _ : st) {
        AyarOku();
        benchmark::DoNotOptimize(ProgramAyarlari.DetayLimit);
    }
    if (!AyarDosyasiNotu().isEmpty() || ProgramAyarlari.BasBosluk != 11)
        st.SkipWithError("the file was not read as a settings file");
    // The temporary folder is deleted on return, so the shared name must point back to the lasting
    // file for later benchmarks.
    IniDosya = eski;
}
BENCHMARK(BM_AyarOku1MB)->Unit(benchmark::kMillisecond);

// The save's duplicate-key check: keys of stored customers (found) and a key nobody has.
void BM_CiftMusteriDenetimi(benchmark::State& st, bool bulunur)
{
    acik();
    QStringList anahtarlar;
    auto rs = db::Baglanti().query(QStringLiteral("SELECT Aranacak FROM Musteri ORDER BY MusteriNo LIMIT 200"));
    // Found keys are lower-cased, so they must be matched whatever the case of the stored text;
    // the others get an ending that makes them unknown.
    for (; !rs->eof(); rs->moveNext())
        anahtarlar << (bulunur ? tr::lower(rs->value(0).toString()) : rs->value(0).toString() + QStringLiteral("YOK"));
    qsizetype i = 0;
    for (auto _ : st) {
        const auto sahip = AranacakSahibi(db::Baglanti(), anahtarlar[i++ % anahtarlar.size()]);
        // One test serves both registrations: a missing owner is wrong for Bulunan, and an owner
        // is wrong for Bulunmayan.
        if (sahip.has_value() != bulunur) {
            st.SkipWithError("unexpected result");
            break;
        }
        benchmark::DoNotOptimize(sahip);
    }
}
BENCHMARK_CAPTURE(BM_CiftMusteriDenetimi, Bulunan, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CiftMusteriDenetimi, Bulunmayan, false)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Lives until main ends, so the settings file outlasts the benchmarks that read it.
    QTemporaryDir ayarlar;
    // Set before WindowsDizini is called below, and for this process only.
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
