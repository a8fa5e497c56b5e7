// The invoice printouts, as bytes in a file: both layouts of both kinds at the defaults
// byte for byte, then the cases where the settings or the stored row change the lines.
#include "core/Ayarlar.h"
#include "invoices/FaturaKural.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "support/Seam.h"

#include "fatura_ortak.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Checks invoice printing from a stored row to the bytes that reach the port, here a plain file in
// the test environment's directory. Each fixture test starts with one customer, one contract
// invoice and one free invoice. A reader fetches the row and a layout is built from the current
// settings; the two are then either turned into lines directly or sent through the whole run with
// its guards and its question. Settings must be changed before the layout is built, and dialog
// answers must be queued before the run, whose messages are read back afterwards.
QByteArray sp(int n) { return QByteArray(n, ' '); }

// The first line where two printouts differ, readable.
std::string fark(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> x = fat::satirlar(a), y = fat::satirlar(b);
    for (int i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter printout is filled up with a marker, so a missing or surplus line is
        // reported as a difference instead of being read past the end.
        const QByteArray p = i < x.size() ? x[i] : "<yok>", q = i < y.size() ? y[i] : "<yok>";
        // Percent encoding makes control bytes and Turkish letters visible as %XX, while spaces
        // stay as they are so that columns can still be counted.
        if (p != q)
            return "line " + std::to_string(i + 1) + ":\n[" + p.toPercentEncoding(" ").toStdString() + "]\n[" +
                   q.toPercentEncoding(" ").toStdString() + "]";
    }
    // Splitting strips CR LF and the empty last part, so printouts can agree in every line and
    // still differ in bytes. That remaining case is reported here.
    return a == b ? "" : "line ends";
}

// The printout of the stored rows below at the default settings, line by line.
QByteArray beklenen(bool serbest, bool sabit)
{
    // The list comes to 66 entries, and the tests below index the same page from 0: names at 12
    // and 13, date at 21, tax office at 22, detail at 27, tax at 38, grand total at 45, amount in
    // words at 57. Adding or removing an entry here shifts all the later ones.
    QList<QByteArray> s;
    auto bos = [&](int n) {
        for (int i = 0; i < n; ++i)
            s << QByteArray();
    };
    // The literals are split because a hex escape takes every hex digit that follows: "\x9eAH"
    // would swallow the A. The same split is needed before the BE in the amount in words.
    const QByteArray soyadi = "\x9e" "AH" "\x98" "N", adi = "\x99" "MER";
    bos(11);
    s << "\x0f";
    // The stored customer has legal status 1. A contract invoice then prints the first name above
    // the surname, a free invoice the surname first.
    s << sp(24) + (serbest ? soyadi : adi) << sp(24) + (serbest ? adi : soyadi);
    s << sp(24) + "G\x9aL SOK. 5" << sp(34) + "KADIK\x99Y" << sp(34) + "\x98STANBUL";
    bos(4);
    s << "\x12" + sp(59) + "05.03.2026";
    s << sp(22) + "G\x99ZTEPE   1234567890";
    bos(4);
    // The description is padded to column 58 and the amount is right-aligned in the 18 columns
    // after it. Free: 9 + 11 + 38 = 58, then 10 spaces and the 8 characters of 1.000,00. Contract:
    // 8 + 35 + 15 = 58. The second line of a free invoice holds only spaces, one fewer in the
    // fixed layout.
    if (serbest)
        s << sp(9) + "DANI\x9eMANLIK" + sp(38) + sp(10) + "1.000,00" << sp(sabit ? 30 : 31);
    else
        s << sp(8) + "123  NOLU DORUVAL S\x99ZLE\x9eMES\x98 GERE\xa6\x98" + sp(15) + sp(10) + "1.000,00"
          << sp(29) + " DORUVAL GEL\x98R\x98";
    bos(9);
    // Label and rate are padded to column 43 and the amount is right-aligned in 15 columns, ending
    // at 58: 21 + 16 + 6 = 43, then 10 spaces and 50,00. The next two lines keep the same columns.
    s << sp(21) + "BSMV Vergisi: %5" + sp(6) + sp(10) + "50,00";
    s << sp(21) + "Tahsil Masraf: " + sp(7) + sp(11) + "0,00";
    s << sp(21) + "Pul Bedeli:    " + sp(7) + sp(10) + "75,00";
    // The charges total appears twice: once ending at column 58 under the single charges, once
    // ending at column 76 under the invoice amount. It is 50 + 0 + 75 = 125, which with 1000 gives
    // the 1.125,00 below.
    s << sp(21) + "Toplam:" + sp(15) + sp(9) + "125,00" + sp(12) + "125,00";
    bos(3);
    s << sp(53) + "YEK\x9aN" + sp(10) + "1.125,00";
    bos(10);
    // The two control bytes stand on lines of their own, at 56 and 58, so both count toward the 66
    // lines.
    s << "\x0f" << sp(10) + "Yaln\x8dz B\x98NY\x9aZY\x98RM\x98" "BE\x9e Yeni Lira  " << "\x12";
    bos(7);
    // Every line ends in CR LF, the last one included.
    QByteArray b;
    for (const QByteArray& x : s)
        b += x + "\r\n";
    return b;
}

// The parameterised suites below derive from this fixture, so each of their cases also starts from
// the freshly inserted rows.
class Baski : public ::testing::Test {
public:
    test::Env env;
    test::ScriptedSeam seam;
    QString yol;
    void SetUp() override
    {
        // This has to come first: it sets the settings file name that the next call writes to.
        fat::ayarlariOku(env);
        ayarYaz("Printer", "fatura.txt");
        yol = QDir(env.dir()).filePath("fatura.txt");
        fat::musteriEkle({1});
        // Both invoices carry the same amounts, so the expected pages differ only in names and
        // detail lines. Number 1 has contract keys and no description; number 2 has a description
        // and no contract keys, which makes it a free invoice.
        db::Baglanti().exec(
            "INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, SozlesmeNo, SozlesmeID, "
            "Aciklama, Tutar, BMVergisiYuzde, BMVergisi, TahsilMasrafi, ToplamMasraf, PulBedeli, ToplamTutar, "
            "Yaziyla) VALUES ('A', 1, '2026-03-05', 1, 'S1', 123, 7, NULL, 1000, 5, 50, 0, 125, 75, 1125, ?), "
            "('A', 2, '2026-03-05', 1, NULL, NULL, NULL, 'DANIŞMANLIK', 1000, 5, 50, 0, 125, 75, 1125, ?)",
            {QStringLiteral("Yalnız BİNYÜZYİRMİBEŞ Yeni Lira  "), QStringLiteral("Yalnız BİNYÜZYİRMİBEŞ Yeni Lira  ")});
    }
    static void ayarYaz(const QString& k, const QString& v) { fat::ayarYaz(k, v); }
    FaturaDuzeni duzen(bool serbest, bool sabit) const
    {
        // Built from the global settings on each call, so a layout obtained earlier does not
        // follow a later ayarYaz.
        return sabit ? SabitFaturaDuzeni(ProgramAyarlari, serbest) : GenelFaturaDuzeni(ProgramAyarlari, serbest, true);
    }
    // The returned function queries the database when it is called, not when it is made, so it
    // sees rows changed in between. It looks up a free invoice by series and number and a contract
    // invoice by contract ID, and gives an empty optional when there is nothing to print.
    std::function<std::optional<FaturaBaskisi>()> okuyucu(bool serbest) const
    {
        if (serbest)
            return [] { return SerbestFaturaOku(db::Baglanti(), "A", 2); };
        return [] { return SozlesmeFaturasiOku(db::Baglanti(), 7); };
    }
    // Goes through the complete run as a window would. The first argument stands for the outcome
    // of saving the invoice, true unless a case tests a failed save.
    void yazdir(bool serbest, bool sabit, bool kaydedildi = true)
    {
        FaturaYazdirCalistir([=] { return kaydedildi; }, okuyucu(serbest), duzen(serbest, sabit),
                             ProgramAyarlari.FaturaYazici);
    }
    // The optional is dereferenced unchecked, so the row must exist; use this only while the
    // inserted rows are still in place.
    FaturaBaskisi satir(bool serbest) const { return *okuyucu(serbest)(); }
};

TEST_F(Baski, FourPrintoutsAtTheDefaultsByteForByte)
{
    for (bool serbest : {false, true})
        for (bool sabit : {false, true}) {
            // Without removing the file, a run that wrote nothing would pass on the page left by
            // the previous round.
            QFile::remove(yol);
            seam.clear();
            seam.answer(ui::Answer::Ok);
            yazdir(serbest, sabit);
            ASSERT_EQ(seam.texts(), std::vector<QString>{"Lütfen Printer Seçiciyi FATURA için Ayarlayın"});
            EXPECT_EQ(seam.last().title, "Printer Seçimi");
            EXPECT_EQ(seam.last().buttons, ui::Buttons::OkCancel);
            EXPECT_EQ(seam.last().icon, ui::Icon::None);
            const QByteArray b = fat::dosya(yol);
            EXPECT_EQ(fark(b, beklenen(serbest, sabit)), "") << "serbest " << serbest << " sabit " << sabit;
            EXPECT_EQ(fat::satirlar(b).size(), 66);
        }
}

// ---- the lines under other settings and rows ----

struct SatirDurumu {
    const char* ad;
    bool serbest, sabit;
    // Changes copies of the row and the layout in memory; the database and the settings stay
    // untouched.
    std::function<void(FaturaBaskisi&, FaturaDuzeni&)> degistir;
    std::function<void(const QList<QByteArray>&)> kontrol;   // lines, 0-based
};

// These cases build the lines directly, without guards, question or file, so rows that the run
// would refuse can be checked too.
class BaskiSatir : public Baski, public ::testing::WithParamInterface<SatirDurumu> {};

TEST_P(BaskiSatir, Lines)
{
    const SatirDurumu& d = GetParam();
    FaturaBaskisi f = satir(d.serbest);
    FaturaDuzeni dz = duzen(d.serbest, d.sabit);
    d.degistir(f, dz);
    // An ASSERT inside a check leaves only that check, which is enough to keep a wrong line count
    // from leading to an index past the end.
    d.kontrol(fat::satirlar(FaturaCiktisi(f, dz).tumu()));
}

const auto hic = [](FaturaBaskisi&, FaturaDuzeni&) {};

INSTANTIATE_TEST_SUITE_P(
    Durumlar, BaskiSatir,
    ::testing::Values(
        SatirDurumu{"PulKapali", false, false, [](FaturaBaskisi&, FaturaDuzeni& d) { d.PulBedeli = false; },
                    [](const QList<QByteArray>& s) {
                        ASSERT_EQ(s.size(), 66);
                        EXPECT_TRUE(s[39].startsWith(sp(21) + "Tahsil"));
                        EXPECT_TRUE(s[40].startsWith(sp(21) + "Toplam:"));
                        // With the stamp line off, the total moves up from 41 to 40 and four blank
                        // lines follow instead of three, so the grand total stays at 45 and the
                        // page keeps its length.
                        for (int i = 41; i < 45; ++i)
                            EXPECT_TRUE(s[i].isEmpty()) << i;
                        EXPECT_TRUE(s[45].startsWith(sp(53) + "YEK"));
                    }},
        SatirDurumu{"SabitPulKapali", true, true, [](FaturaBaskisi&, FaturaDuzeni& d) { d.PulBedeli = false; },
                    [](const QList<QByteArray>& s) {
                        ASSERT_EQ(s.size(), 66);
                        EXPECT_TRUE(s[40].startsWith(sp(21) + "Toplam:"));
                        EXPECT_TRUE(s[45].startsWith(sp(53) + "YEK"));
                    }},
        SatirDurumu{"SayfaBasi", false, false, [](FaturaBaskisi&, FaturaDuzeni& d) { d.Sayfabasi = true; },
                    [](const QList<QByteArray>& s) {
                        ASSERT_EQ(s.size(), 67);
                        // The form feed comes as an extra entry after the usual 66.
                        EXPECT_EQ(s[66], "\x0c");
                    }},
        SatirDurumu{"TarihBesVergiDort", false, false,
                    [](FaturaBaskisi&, FaturaDuzeni& d) {
                        d.TarihAtla = 5;
                        d.VergiAtla = 4;
                    },
                    [](const QList<QByteArray>& s) {
                        ASSERT_EQ(s.size(), 66);
                        // The two settings count blank lines after the city at 16, so a value n
                        // puts the text at 17 + n: the tax office at 21, the date at 22. The
                        // control byte moves with the date.
                        EXPECT_EQ(s[21], sp(22) + "G\x99ZTEPE   1234567890");
                        EXPECT_EQ(s[22], "\x12" + sp(59) + "05.03.2026");
                    }},
        SatirDurumu{"TarihVergiDort", false, false,
                    [](FaturaBaskisi& f, FaturaDuzeni& d) {
                        d.TarihAtla = d.VergiAtla = 4;
                        f.VergiDairesi = QStringLiteral("ŞİŞLİ");
                    },
                    [](const QList<QByteArray>& s) {
                        // Equal settings put both texts on one line and the page becomes one line
                        // shorter. The tax office comes first, and the date's 59 spaces are added
                        // after it, not measured from the left edge.
                        ASSERT_EQ(s.size(), 65);
                        for (int i = 17; i < 21; ++i)
                            EXPECT_TRUE(s[i].isEmpty()) << i;
                        EXPECT_EQ(s[21], "\x12" + sp(22) + "\x9e\x98\x9eL\x98   1234567890" + sp(59) + "05.03.2026");
                    }},
        SatirDurumu{"TarihVergiSifir", false, false, [](FaturaBaskisi&, FaturaDuzeni& d) { d.TarihAtla = d.VergiAtla = 0; },
                    [](const QList<QByteArray>& s) {
                        // Zero blank lines still start a new line, so the city keeps its own.
                        EXPECT_EQ(s[16], sp(34) + "\x98STANBUL");
                        EXPECT_TRUE(s[17].startsWith("\x12" + sp(22) + "G\x99ZTEPE"));
                    }},
        SatirDurumu{"VergiDairesiSesliHarfler", false, false,
                    [](FaturaBaskisi& f, FaturaDuzeni&) { f.VergiDairesi = QStringLiteral("ŞİŞLİ"); },
                    [](const QList<QByteArray>& s) { EXPECT_EQ(s[22], sp(22) + "\x9e\x98\x9eL\x98   1234567890"); }},
        SatirDurumu{"TuzelKisiSoyadiOnce", false, false,
                    [](FaturaBaskisi& f, FaturaDuzeni&) { f.HukukiDurum = 2; },
                    [](const QList<QByteArray>& s) {
                        EXPECT_EQ(s[12], sp(24) + "\x9e" "AH" "\x98" "N");
                        EXPECT_EQ(s[13], sp(24) + "\x99" "MER");
                    }},
        SatirDurumu{"DurumsuzSoyadiOnce", false, true,
                    [](FaturaBaskisi& f, FaturaDuzeni&) { f.HukukiDurum = QVariant(); },
                    [](const QList<QByteArray>& s) { EXPECT_EQ(s[12], sp(24) + "\x9e" "AH" "\x98" "N"); }},
        SatirDurumu{"YarimLiraGenel", false, false,
                    [](FaturaBaskisi& f, FaturaDuzeni&) {
                        f.Tutar = 0.5;
                        f.ToplamTutar = 0.5;
                    },
                    [](const QList<QByteArray>& s) {
                        // In the general layout the detail amount drops the zero before the comma,
                        // while the grand total keeps it. Both stay 18 columns wide: 15 + 3 and 14
                        // + 4. The fixed layout, two cases below, keeps the zero in the detail
                        // line as well.
                        EXPECT_TRUE(s[27].endsWith(sp(15) + ",50")) << s[27].constData();
                        EXPECT_TRUE(s[45].endsWith(sp(14) + "0,50"));
                    }},
        SatirDurumu{"YarimLiraSabit", false, true, [](FaturaBaskisi& f, FaturaDuzeni&) { f.Tutar = 0.5; },
                    [](const QList<QByteArray>& s) { EXPECT_TRUE(s[27].endsWith(sp(14) + "0,50")); }},
        SatirDurumu{"OranYarim", false, true, [](FaturaBaskisi& f, FaturaDuzeni&) { f.BMVergisiYuzde = 0.5; },
                    [](const QList<QByteArray>& s) { EXPECT_EQ(s[38], sp(21) + "BSMV Vergisi: %.5" + sp(5) + sp(10) + "50,00"); }},
        SatirDurumu{"Oran18", false, false, [](FaturaBaskisi& f, FaturaDuzeni&) { f.BMVergisiYuzde = 18; },
                    [](const QList<QByteArray>& s) { EXPECT_TRUE(s[38].startsWith(sp(21) + "BSMV Vergisi: %18 ")); }},
        SatirDurumu{"Aciklama49", true, false,
                    [](FaturaBaskisi& f, FaturaDuzeni&) { f.Aciklama = QString(49, u'Ç'); },
                    [](const QList<QByteArray>& s) {
                        // The longest description that fits: 9 + 49 = 58 columns. One character
                        // more is an error case below.
                        EXPECT_EQ(s[27], sp(9) + QByteArray(49, '\x80') + sp(10) + "1.000,00");
                    }},
        SatirDurumu{"SifirBaslikBosluk", false, true,
                    [](FaturaBaskisi&, FaturaDuzeni& d) { d.BasBosluk = d.SonBosluk = 0; },
                    [](const QList<QByteArray>& s) {
                        EXPECT_EQ(s[0], "\x0f");
                        // Removing the 11 leading blank lines moves the grand total from 45 to 34;
                        // without the 10 after it, the control byte follows directly at 35.
                        EXPECT_TRUE(s[34].startsWith(sp(53) + "YEK"));
                        EXPECT_EQ(s[35], "\x0f");
                    }},
        SatirDurumu{"SabitSerbestSonYedi", true, true, [](FaturaBaskisi&, FaturaDuzeni&) {},
                    [](const QList<QByteArray>& s) {
                        ASSERT_EQ(s.size(), 66);
                        EXPECT_EQ(s[58], "\x12");
                    }},
        SatirDurumu{"VergiNoYok", true, false,
                    [](FaturaBaskisi& f, FaturaDuzeni&) { f.VergiKimlikNo = QVariant(); },
                    [](const QList<QByteArray>& s) { EXPECT_EQ(s[22], sp(22) + "G\x99ZTEPE   "); }},
        SatirDurumu{"TamTutarSigar", false, true, [](FaturaBaskisi& f, FaturaDuzeni&) { f.BMVergisi = 999999999.99; },
                    [](const QList<QByteArray>& s) { EXPECT_EQ(s[38], sp(21) + "BSMV Vergisi: %5" + sp(7) + "999.999.999,99"); }}),
    [](const auto& i) { return std::string(i.param.ad); });

// Settings the fixed layout never reads.
TEST_F(Baski, FixedLayoutIgnoresThePositionKeys)
{
    for (const char* k : {"IsimBas", "TarihAtla", "VergiAtla", "TarihBas", "VergiBas", "TutarSatirAtla", "TutarBas",
                          "DetaySatirAtla"})
        ayarYaz(k, "3");
    ayarYaz("Sayfabasi", "1");
    // This key does count for a contract invoice: its page has 59 lines up to the last control
    // byte plus these 2, so 61. A free invoice keeps its 7 blank lines in the fixed layout and
    // matches the default page.
    ayarYaz("YeniSayfaAtla", "2");
    EXPECT_EQ(FaturaCiktisi(satir(true), duzen(true, true)).tumu(), beklenen(true, true));
    const QList<QByteArray> s = fat::satirlar(FaturaCiktisi(satir(false), duzen(false, true)).tumu());
    ASSERT_EQ(s.size(), 61);
    EXPECT_EQ(s[12], sp(24) + "\x99" "MER");
}

struct HataDurumu {
    const char* ad;
    bool serbest;
    std::function<void(FaturaBaskisi&, FaturaDuzeni&)> degistir;
    // Counted from 1, so it is one more than the index used in the line checks: the detail line at
    // 27 is 28 here.
    int satir;   // the line named in the description
    // Stands last with a default so that the cases for the general layout can leave it out.
    bool sabit = false;
};

class BaskiHata : public Baski, public ::testing::WithParamInterface<HataDurumu> {};

TEST_P(BaskiHata, LineThatCannotBeBuiltIsNamed)
{
    const HataDurumu& d = GetParam();
    FaturaBaskisi f = satir(d.serbest);
    FaturaDuzeni dz = duzen(d.serbest, d.sabit);
    d.degistir(f, dz);
    try {
        // Constructing the printout is enough to raise the error, before any output is asked for.
        FaturaCiktisi(f, dz);
        ADD_FAILURE() << "built";
    } catch (const prn::CiktiHatasi& e) {
        EXPECT_TRUE(e.aciklama.startsWith(QStringLiteral("Satır %1:").arg(d.satir))) << e.aciklama.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, BaskiHata,
    ::testing::Values(
        HataDurumu{"TutarBas50Oran18",
                   false,
                   [](FaturaBaskisi& f, FaturaDuzeni& d) {
                       d.TutarBas = 50;
                       f.BMVergisiYuzde = 18;
                   },
                   39},
        HataDurumu{"Aciklama50", true, [](FaturaBaskisi& f, FaturaDuzeni&) { f.Aciklama = QString(50, u'x'); }, 28},
        HataDurumu{"AdresYok", false, [](FaturaBaskisi& f, FaturaDuzeni&) { f.Adres = QVariant(); }, 15},
        HataDurumu{"YaziYok", false, [](FaturaBaskisi& f, FaturaDuzeni&) { f.Yaziyla = QVariant(); }, 58},
        HataDurumu{"EksiBosluk", false, [](FaturaBaskisi&, FaturaDuzeni& d) { d.IsimBas = -1; }, 13},
        HataDurumu{"TutarSigmaz", false, [](FaturaBaskisi& f, FaturaDuzeni&) { f.Tutar = 1e15; }, 28},
        // a stored rate that no box would take
        HataDurumu{"OranCokKucuk", false, [](FaturaBaskisi& f, FaturaDuzeni&) { f.BMVergisiYuzde = 1e-310; }, 39},
        HataDurumu{"OranCokBuyuk", false, [](FaturaBaskisi& f, FaturaDuzeni&) { f.BMVergisiYuzde = 1e300; }, 39},
        HataDurumu{"OranSonsuz", false,
                   [](FaturaBaskisi& f, FaturaDuzeni&) { f.BMVergisiYuzde = std::numeric_limits<double>::infinity(); },
                   39},
        HataDurumu{"SabitOranCokKucuk", true, [](FaturaBaskisi& f, FaturaDuzeni&) { f.BMVergisiYuzde = 1e-310; }, 39,
                   true}),
    [](const auto& i) { return std::string(i.param.ad); });

// The rate is written in plain decimals with at most 15 significant digits, never with an exponent
// and without a zero before the point: 0.1 + 0.2 gives .3. Infinity and NaN give an empty text,
// and an infinite rate makes the tax line fail above.
TEST(OranBaskisi, ShortestPointForm)
{
    const std::pair<double, QString> durumlar[] = {
        {5, "5"},
        {2.5, "2.5"},
        {0.5, ".5"},
        {18, "18"},
        {0, "0"},
        {0.1 + 0.2, ".3"},
        {1e-5, ".00001"},
        {-0.5, "-.5"},
        {-2.5e-7, "-.00000025"},
        {123456.789012345678, "123456.789012346"},
        {1e15, "1000000000000000"},
        {1e-300, "." + QString(299, u'0') + "1"},
        {1e300, "1" + QString(300, u'0')},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& [oran, metin] : durumlar)
        EXPECT_EQ(OranBaski(oran).toStdString(), metin.toStdString());
}

// ---- the run: guards, the question, the port ----

struct CalismaDurumu {
    const char* ad;
    bool serbest, sabit;
    std::function<void()> hazirla;
    bool kaydedildi;
    // Left empty where a guard is expected to stop the run before the question.
    std::vector<ui::Answer> cevaplar;
    std::vector<QString> mesajlar;
    ui::Icon simge;        // of the last message
    QString baslik;        // of the last message
    bool yazildi;
};

class BaskiCalisma : public Baski, public ::testing::WithParamInterface<CalismaDurumu> {};

TEST_P(BaskiCalisma, GuardsQuestionAndPort)
{
    const CalismaDurumu& d = GetParam();
    // The preparation must precede the run, whose reader then finds the changed rows.
    d.hazirla();
    QFile::remove(yol);
    for (ui::Answer a : d.cevaplar)
        seam.answer(a);
    yazdir(d.serbest, d.sabit, d.kaydedildi);
    EXPECT_EQ(seam.texts(), d.mesajlar);
    // Icon and title are read from the last message, so there must be one.
    if (!seam.shown().empty()) {
        EXPECT_EQ(seam.last().icon, d.simge);
        EXPECT_EQ(seam.last().title, d.baslik);
    }
    EXPECT_EQ(QFile::exists(yol), d.yazildi);
}

const QString kSor = QStringLiteral("Lütfen Printer Seçiciyi FATURA için Ayarlayın");
// One text covers three causes: no invoice row, an invoice whose customer is gone, and a save that
// failed.
const QString kKayitYok = QStringLiteral("Lütfen Fatura Bilgisini Kaydettikten Sonra Yazıcıya Gönderin");
// Shown for contract invoices in both layouts, for an amount of 0 as well as NULL. A free invoice
// with amount 0 is printed.
const QString kTutar = QStringLiteral("Fatura Tutarında Uyuşmazlık Var. Lütfen Kontrol Ediniz!");
// Stops only the contract invoice in the general layout; the fixed layout and free invoices print
// without a tax number.
const QString kVergi = QStringLiteral("Vergi Kimlik No Boş. Lütfen Kontrol Ediniz!");
const auto hazirlikYok = [] {};
// Converts from UTF-8 because some statements carry Turkish letters.
void exec(const char* sql) { db::Baglanti().exec(QString::fromUtf8(sql)); }

INSTANTIATE_TEST_SUITE_P(
    Durumlar, BaskiCalisma,
    ::testing::Values(
        CalismaDurumu{"Iptal", false, false, hazirlikYok, true, {ui::Answer::Cancel}, {kSor}, ui::Icon::None,
                      "Printer Seçimi", false},
        CalismaDurumu{"KayitYokGenel", false, false, [] { exec("DELETE FROM Fatura"); }, true, {}, {kKayitYok},
                      ui::Icon::Exclamation, "UYARI", false},
        CalismaDurumu{"KayitYokSabit", true, true, [] { exec("DELETE FROM Fatura"); }, true, {}, {kKayitYok},
                      ui::Icon::None, "Doruval", false},
        CalismaDurumu{"MusteriYok", false, false, [] { exec("DELETE FROM Musteri"); }, true, {}, {kKayitYok},
                      ui::Icon::Exclamation, "UYARI", false},
        // a failed save leaves an older invoice under the keys: it is not printed
        CalismaDurumu{"KayitBasarisiz", false, false, hazirlikYok, false, {}, {kKayitYok}, ui::Icon::Exclamation,
                      "UYARI", false},
        CalismaDurumu{"TutarSifirGenel", false, false, [] { exec("UPDATE Fatura SET Tutar = 0"); }, true, {},
                      {kTutar}, ui::Icon::Exclamation, "UYARI", false},
        CalismaDurumu{"TutarSifirSabit", false, true, [] { exec("UPDATE Fatura SET Tutar = NULL"); }, true, {},
                      {kTutar}, ui::Icon::Exclamation, "UYARI", false},
        CalismaDurumu{"SerbestTutarSifir", true, true, [] { exec("UPDATE Fatura SET Tutar = 0"); }, true,
                      {ui::Answer::Ok}, {kSor}, ui::Icon::None, "Printer Seçimi", true},
        CalismaDurumu{"VergiNoYokGenel", false, false, [] { exec("UPDATE Musteri SET VergiKimlikNo = ''"); }, true,
                      {}, {kVergi}, ui::Icon::Exclamation, "UYARI", false},
        CalismaDurumu{"VergiNoYokSabit", false, true, [] { exec("UPDATE Musteri SET VergiKimlikNo = NULL"); }, true,
                      {ui::Answer::Ok}, {kSor}, ui::Icon::None, "Printer Seçimi", true},
        CalismaDurumu{"VergiNoYokSerbest", true, false, [] { exec("UPDATE Musteri SET VergiKimlikNo = NULL"); },
                      true, {ui::Answer::Ok}, {kSor}, ui::Icon::None, "Printer Seçimi", true},
        CalismaDurumu{"SigmayanSatir", true, false,
                      [] { exec("UPDATE Fatura SET Aciklama = '12345678901234567890123456789012345678901234567890'"); },
                      true, {ui::Answer::Ok},
                      {kSor, "Bir Hata Oluştu\nSatır 28: 58. sütuna gelinmeden 59. sütun geçildi"},
                      ui::Icon::Critical, "HATA", false}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST_F(Baski, FreeInvoiceOfTheWindowsSeries)
{
    // Same number as the stored free invoice but another series, so a lookup by number alone could
    // return the wrong row.
    exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, Aciklama, Tutar, Yaziyla) "
         "VALUES ('B', 2, '2026-03-05', 1, 'BAŞKA', 1, 'Yalnız X ')");
    EXPECT_EQ(SerbestFaturaOku(db::Baglanti(), "A", 2)->Aciklama.toString(), "DANIŞMANLIK");
    EXPECT_EQ(SerbestFaturaOku(db::Baglanti(), "B", 2)->Aciklama.toString(), "BAŞKA");
    // a contract invoice's keys are no free invoice
    EXPECT_EQ(SerbestFaturaOku(db::Baglanti(), "A", 1), std::nullopt);
}

TEST_F(Baski, RefusedPortWritesNothing)
{
    // An existing database file and a directory serve as port names; neither may be opened for
    // writing, and the database bytes are compared to prove it.
    for (const QString& ad : {env.dbPath(), env.dir()}) {
        seam.clear();
        seam.answer(ui::Answer::Ok);
        const QByteArray once = fat::dosya(env.dbPath());
        FaturaYazdirCalistir([] { return true; }, okuyucu(false), duzen(false, false), ad);
        // The question comes first and the refusal second; the port is tried only after the
        // answer.
        ASSERT_EQ(seam.shown().size(), 2u);
        EXPECT_TRUE(seam.last().text.startsWith("Yazıcıya yazılamadı: " + ad + "\n")) << seam.last().text.toStdString();
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(fat::dosya(env.dbPath()), once);
    }
}

TEST_F(Baski, AnOverflowAfterADoneFileLeavesTheOldOneWhole)
{
    seam.answer(ui::Answer::Ok);
    yazdir(true, false);
    const QByteArray ilk = fat::dosya(yol);
    ASSERT_EQ(ilk, beklenen(true, false));
    // Fifty characters end at column 59, one too far. The page on disk must stay as it was, so the
    // error has to arise before the old file is replaced.
    exec("UPDATE Fatura SET Aciklama = '12345678901234567890123456789012345678901234567890'");
    seam.answer(ui::Answer::Ok);
    yazdir(true, false);
    EXPECT_EQ(fat::dosya(yol), ilk);
    // With 49 characters the line fits again, which shows that the failed run does not block the
    // next one.
    exec("UPDATE Fatura SET Aciklama = '1234567890123456789012345678901234567890123456789'");
    seam.answer(ui::Answer::Ok);
    yazdir(true, false);
    EXPECT_EQ(fat::satirlar(fat::dosya(yol)).size(), 66);
}

} // namespace
