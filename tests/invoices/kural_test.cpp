// The invoice rules without a window: charges, next numbers and the saves.
#include "core/Genel.h"
#include "invoices/FaturaKural.h"
#include "platform/Database.h"

#include "fatura_ortak.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row of the charge table: what would be typed, as text, and the four texts expected back.
// Text on both sides means reading and formatting are checked along with the arithmetic. The
// calculation throws on bad input, so rows here hold only input it accepts; refused input has its
// own test.
struct HesapDurumu {
    const char* ad;
    // The rate yields the tax, and masraf and pul are added to it as they stand: 1000 at 4,5 gives
    // 45,00, plus 10 and 7,5 makes toplam 62,50 and genel 1.062,50.
    QString tutar, oran, masraf, pul;
    // Decimals the grand total is rounded to. It still prints with two places, and the tax ignores
    // it: with 0, the sum 2,625 becomes 3,00 while the tax stays 0,13.
    int hane;
    // yazi spells the rounded grand total. The lira part ends in a space even with no kuruş after
    // it, and a zero total leaves no word before " Yeni Lira ".
    QString vergi, toplam, genel, yazi;
};

class Hesap : public ::testing::TestWithParam<HesapDurumu> {
public:
    // Built anew for each row and before SetUp runs, so the settings are always read inside a live
    // environment.
    test::Env env;
    void SetUp() override { fat::ayarlariOku(env); }
};

TEST_P(Hesap, ChargesAndGrandTotal)
{
    const HesapDurumu& d = GetParam();
    const FaturaHesabi h = FaturaHesapla(d.tutar, d.oran, d.masraf, d.pul, d.hane);
    EXPECT_EQ(h.bmVergisi, d.vergi);
    EXPECT_EQ(h.toplamOdeme, d.toplam);
    EXPECT_EQ(h.genelToplam, d.genel);
    EXPECT_EQ(h.yazi, d.yazi);
}

// The grand total is summed from the unrounded tax: YarimKurus needs 2,50 + 0,125 = 2,625, which
// goes to 2,62. Adding the shown 0,13 would give 2,63. The names from ad become test names, so
// they must be unique and use plain ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, Hesap,
    ::testing::Values(
        HesapDurumu{"BinElli", "1000", "5", "", "0", 2, "50,00", "50,00", "1.050,00", "BİNELLİ Yeni Lira "},
        // tax 0,125 shows half away from zero, the grand total 2,625 rounds half to even
        HesapDurumu{"YarimKurus", "2,50", "5", "0", "0", 2, "0,13", "0,13", "2,62", "İKİ Yeni Lira ALTMIŞİKİ Yeni Kuruş"},
        HesapDurumu{"OnBinPul", "1.000,00", "5", "0,00", "10.000,00", 2, "50,00", "10.050,00", "11.050,00",
                    "ONBİRBİNELLİ Yeni Lira "},
        HesapDurumu{"TamLira", "2,50", "5", "0", "0", 0, "0,13", "0,13", "3,00", "ÜÇ Yeni Lira "},
        HesapDurumu{"BosKutular", "", "", "", "", 2, "0,00", "0,00", "0,00", " Yeni Lira "},
        // the Turkish format reads a point as grouping: "12.5" is 125
        HesapDurumu{"NoktaGruplar", "12.5", "5", "0", "0", 2, "6,25", "6,25", "131,25",
                    "YÜZOTUZBİR Yeni Lira YİRMİBEŞ Yeni Kuruş"},
        HesapDurumu{"KesirliOran", "1000", "4,5", "10", "7,5", 2, "45,00", "62,50", "1.062,50",
                    "BİNALTMIŞİKİ Yeni Lira ELLİ Yeni Kuruş"},
        // but in a rate a point that groups no thousands is the decimal mark
        HesapDurumu{"NoktaliOran", "1000", "1.5", "0", "0", 2, "15,00", "15,00", "1.015,00", "BİNONBEŞ Yeni Lira "},
        HesapDurumu{"EnBuyukTutar", "999.999.999.999,99", "0", "0", "0", 2, "0,00", "0,00", "999.999.999.999,99",
                    "DOKUZYÜZDOKSANDOKUZMİLYAR DOKUZYÜZDOKSANDOKUZMİLYON DOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ "
                    "Yeni Lira DOKSANDOKUZ Yeni Kuruş"}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST(HesapHata, ANonNumberOrAnAmountOutOfBoundsThrows)
{
    test::Env env;
    fat::ayarlariOku(env);
    for (const char* kotu : {"abc", "1,2,3", "5%", "1.000.000.000.000,00", "-1.000.000.000.000,00"}) {
        EXPECT_THROW(FaturaHesapla(QString::fromUtf8(kotu), "5", "0", "0", 2), DonusumHatasi) << kotu;
        // The same texts as the last amount, so a check on the first argument alone would not
        // pass.
        EXPECT_THROW(FaturaHesapla("100", "5", "0", QString::fromUtf8(kotu), 2), DonusumHatasi) << kotu;
    }
    // A well-formed number that is no percentage ends in the same exception as unreadable text.
    EXPECT_THROW(FaturaHesapla("100", "101", "0", "0", 2), DonusumHatasi);
}

// ---- typed values ----

struct OranDurumu {
    QString metin;
    // Empty optional means the text is refused. That differs from 0, which is what an empty box
    // gives.
    std::optional<double> oran;
};

// Accepted rates lie from 0 to 100, both ends included, and must fit the printout: 12.3456 takes
// seven places and passes, 12,34567 takes eight and does not. Very long texts are refused even
// when, like the one with 309 zeros after the comma, their value is practically nothing.
TEST(FaturaOraniKurali, APercentageThePrintoutCanWrite)
{
    test::Env env;
    fat::ayarlariOku(env);
    const OranDurumu durumlar[] = {
        {"5", 5},
        {"", 0},
        {"4,5", 4.5},
        {"1.5", 1.5},
        {"12.3456", 12.3456},
        {"100", 100},
        {"0,5", 0.5},
        // "1.500" is still 1500: no percentage
        {"1.500", std::nullopt},
        {"100,01", std::nullopt},
        {"-1", std::nullopt},
        {"12,34567", std::nullopt},   // eight places in print
        {"0," + QString(309, u'0') + "1", std::nullopt},
        {"1" + QString(300, u'0'), std::nullopt},
        {"on", std::nullopt},
    };
    for (const OranDurumu& d : durumlar) {
        const std::optional<double> o = FaturaOrani(d.metin);
        // ASSERT, not EXPECT: if only one side held a value, the comparison below would read an
        // empty optional. The message is cut to 20 characters because some texts run to hundreds
        // of digits.
        ASSERT_EQ(o.has_value(), d.oran.has_value()) << d.metin.left(20).toStdString();
        if (o)
            EXPECT_DOUBLE_EQ(*o, *d.oran) << d.metin.toStdString();
    }
}

// Unlike the full calculation, which throws, this reader reports a bad amount as an empty
// optional. An empty text is a valid 0.
TEST(FaturaTutariKurali, AtMostTwelveDigitsBeforeTheDecimals)
{
    test::Env env;
    fat::ayarlariOku(env);
    EXPECT_EQ(FaturaTutari("999.999.999.999,99"), 999999999999.99);
    EXPECT_EQ(FaturaTutari("-999.999.999.999,99"), -999999999999.99);
    EXPECT_EQ(FaturaTutari(""), 0);
    // 999999999999,995 is below the bound but would round up to 1.000.000.000.000,00 at two
    // decimals, one digit too many; 1e400 is beyond what a double can hold.
    for (const char* kotu : {"1.000.000.000.000", "-1.000.000.000.000", "999999999999,995", "1e400", "x"})
        EXPECT_EQ(FaturaTutari(QString::fromUtf8(kotu)), std::nullopt) << kotu;
    EXPECT_FALSE(TutarSinirda(std::numeric_limits<double>::infinity()));
    // NaN compares false with everything, so a bound test that merely looks for values above or
    // below the limits would let it through.
    EXPECT_FALSE(TutarSinirda(std::numeric_limits<double>::quiet_NaN()));
}

// ---- next numbers ----

struct NoDurumu {
    const char* ad;
    std::vector<fat::Fatura> faturalar;
    // Expected proposals from the two searches; empty when the search finds no number to go by.
    std::optional<qint64> sozlesme, serbest;
    // Defaulted so that rows which ask about series A can leave it out.
    QString seri = QStringLiteral("A");
};

class NoBul : public ::testing::TestWithParam<NoDurumu> {
public:
    test::Env env;
    void SetUp() override
    {
        fat::ayarlariOku(env);
        fat::musteriEkle({1});
    }
};

TEST_P(NoBul, ContractAndFreeProposals)
{
    for (const fat::Fatura& f : GetParam().faturalar)
        fat::faturaEkle(f);
    // The contract search takes the latest date among the invoices of all series, then the highest
    // number of the asked series on that date. With A/7, A/12 and B/99 on 10 March it gives 12. If
    // only another series has that date, the result is empty. No row has an invoice on the 20
    // March passed here.
    EXPECT_EQ(SozlesmeFaturaNoBul(db::Baglanti(), GetParam().seri, QDate(2026, 3, 20)), GetParam().sozlesme);
    // The free search ignores dates and takes the highest number of the series, so the same row
    // gives 30 from an invoice of February. Both searches return the used number itself, not one
    // more.
    EXPECT_EQ(SerbestFaturaNoBul(db::Baglanti(), GetParam().seri), GetParam().serbest);
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, NoBul,
    ::testing::Values(
        NoDurumu{"Bos", {}, std::nullopt, std::nullopt},
        NoDurumu{"EnYenisiBaskaSeride",
                 {{"A", 4, "2026-03-01"}, {"B", 9, "2026-03-10"}}, std::nullopt, 4},
        NoDurumu{"YediOnIkiOtuz",
                 {{"A", 7, "2026-03-10"}, {"A", 12, "2026-03-10", 1, 5}, {"A", 30, "2026-02-01"},
                  {"B", 99, "2026-03-10"}},
                 12, 30},
        // only the latest date of all invoices counts, not today's
        NoDurumu{"SonTarihBugundenIleri", {{"A", 3, "2027-01-01"}, {"A", 8, "2026-03-01"}}, 3, 8},
        // a series is one series in any letter case, by Turkish rules: ı is I, i is not
        NoDurumu{"KucukHarfSeri", {{"a", 14, "2026-03-10"}, {"A", 7, "2026-03-10"}, {"a", 40, "2026-01-01"}}, 14, 40},
        NoDurumu{"TurkceHarf", {{"ı", 9, "2026-03-10"}, {"i", 20, "2026-03-10"}}, 9, 9, "I"}),
    [](const auto& i) { return std::string(i.param.ad); });

// ---- saves ----

class Kayit : public ::testing::Test {
public:
    test::Env env;
    void SetUp() override
    {
        fat::ayarlariOku(env);
        fat::musteriEkle({1});
        fat::musteriEkle({2});
    }
    // Builds a record that either save accepts once its contract and customer exist. A test then
    // changes just the fields it is about.
    static FaturaKaydi kayit(qint64 no, QVariant sozlesmeID, qint64 musteri = 1)
    {
        FaturaKaydi k;
        k.FaturaSeri = "A";
        k.FaturaNo = no;
        k.Tarih = QDate(2026, 3, 5);
        k.MusteriNo = musteri;
        // A null contract ID makes a free invoice, which carries a description in place of the
        // contract fields.
        if (!sozlesmeID.isNull()) {
            k.SozlesmeSeri = "S1";
            k.SozlesmeNo = 123;
            k.SozlesmeID = sozlesmeID;
        } else
            k.Aciklama = "HİZMET";
        k.Tutar = 1000;
        k.BMVergisiYuzde = 5;
        // YaziylaMetni puts "Yalnız " in front and a space behind, so the stored text ends in two
        // spaces: one from this argument and one added.
        k.Yaziyla = YaziylaMetni("BİNELLİ Yeni Lira ");
        return k;
    }
};

// Every row as (series, number, contract, customer), in key order.
std::vector<std::string> satirlar()
{
    std::vector<std::string> v;
    // COALESCE turns a missing contract into "-", so a free invoice reads "A/9 s- m1 1000". The
    // last figure is the amount, which tells a rewritten row from an untouched one. The fixed
    // order lets whole lists be compared.
    auto rs = db::Baglanti().query("SELECT FaturaSeri, FaturaNo, COALESCE(SozlesmeID, '-'), MusteriNo, Tutar FROM "
                                   "Fatura ORDER BY FaturaNo, FaturaSeri");
    for (; !rs->eof(); rs->moveNext())
        v.push_back(QStringLiteral("%1/%2 s%3 m%4 %5")
                        .arg(rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toString(),
                             rs->value(3).toString(), rs->value(4).toString())
                        .toStdString());
    return v;
}

struct KayitDurumu {
    const char* ad;
    std::vector<fat::Fatura> onceki;
    QString seri;
    qint64 no;
    QVariant sozlesmeID;   // Null: a free invoice
    qint64 musteri;
    FaturaKayitSonucu sonuc;
    std::vector<std::string> sonra;   // the rows afterwards; empty: as before
};

// Kayit is a plain fixture, shared with the TEST_F below, so the parameter is mixed in here
// instead of in the base.
class KayitSonuclari : public Kayit, public ::testing::WithParamInterface<KayitDurumu> {};

TEST_P(KayitSonuclari, OutcomeAndRows)
{
    const KayitDurumu& d = GetParam();
    // Only contracts 7 and 8 exist, with customers 1 and 2 from SetUp. The rows for a removed
    // contract (99) and a removed customer (77) depend on those numbers staying unused.
    fat::sozlesmeEkle(7);
    fat::sozlesmeEkle(8);
    for (const fat::Fatura& f : d.onceki)
        fat::faturaEkle(f);
    // Taken after the earlier invoices are in and before the save, so a refused save is held to
    // leaving exactly these rows.
    const std::vector<std::string> once = satirlar();
    FaturaKaydi k = kayit(d.no, d.sozlesmeID, d.musteri);
    k.FaturaSeri = d.seri;
    // Differs from the 1000 of the inserted invoices; otherwise overwriting a row under the same
    // key could go unnoticed.
    k.Tutar = 2000;
    const FaturaKayitSonucu sonuc =
        d.sozlesmeID.isNull() ? SerbestFaturaKaydet(db::Baglanti(), k) : SozlesmeFaturasiKaydet(db::Baglanti(), k);
    EXPECT_EQ(sonuc, d.sonuc);
    EXPECT_EQ(satirlar(), d.sonra.empty() ? once : d.sonra);
    // Holds for refusals too: a transaction left open would swallow whatever the connection does
    // next.
    EXPECT_FALSE(db::Baglanti().inTransaction());
}

using S = FaturaKayitSonucu;

// A contract has one invoice, so saving A/3 for contract 7 replaces its A/1 and leaves contract 8
// alone. A free save under a used series and number overwrites that invoice, but only if it
// belongs to no contract and to the same customer. Series compare by Turkish letter case: "ı"
// meets the invoice under "I", while "i" gets a row of its own.
INSTANTIATE_TEST_SUITE_P(
    Durumlar, KayitSonuclari,
    ::testing::Values(
        KayitDurumu{"SozlesmeninFaturasiDegisir", {{"A", 1, "2026-03-01", 1, 7}, {"A", 2, "2026-03-01", 1, 8}}, "A", 3,
                    7, 1, S::Kaydedildi, {"A/2 s8 m1 1000", "A/3 s7 m1 2000"}},
        KayitDurumu{"SozlesmeCiftNumara", {{"A", 1, "2026-03-01", 1, 7}, {"A", 9, "2026-03-01"}}, "A", 9, 7, 1,
                    S::CiftNumara, {}},
        KayitDurumu{"SozlesmeKucukHarfCiftNumara", {{"A", 1, "2026-03-01", 1, 7}, {"A", 9, "2026-03-01"}}, "a", 9, 7,
                    1, S::CiftNumara, {}},
        KayitDurumu{"SozlesmeBaskaSeride", {{"A", 9, "2026-03-01"}}, "B", 9, 7, 1, S::Kaydedildi,
                    {"A/9 s- m1 1000", "B/9 s7 m1 2000"}},
        // another program removed the contract: no invoice may stay behind for its key
        KayitDurumu{"SozlesmeSilinmis", {{"A", 1, "2026-03-01", 1, 99}}, "A", 2, 99, 1, S::SozlesmeYok, {}},
        KayitDurumu{"SerbestKucukHarfleDegisir", {{"A", 5, "2026-03-01"}}, "a", 5, {}, 1, S::Kaydedildi,
                    {"a/5 s- m1 2000"}},
        KayitDurumu{"SerbestSozlesmeFaturasi", {{"A", 6, "2026-03-01", 1, 7}}, "a", 6, {}, 1, S::SozlesmeFaturasi, {}},
        KayitDurumu{"SerbestBaskaMusteri", {{"A", 8, "2026-03-01", 2}}, "a", 8, {}, 1, S::BaskaMusteri, {}},
        KayitDurumu{"SerbestTurkceHarf", {{"I", 4, "2026-03-01", 2}}, "ı", 4, {}, 1, S::BaskaMusteri, {}},
        KayitDurumu{"SerbestNoktasizIBaskaSeri", {{"I", 4, "2026-03-01", 2}}, "i", 4, {}, 1, S::Kaydedildi,
                    {"I/4 s- m2 1000", "i/4 s- m1 2000"}},
        KayitDurumu{"SerbestMusteriSilinmis", {{"A", 5, "2026-03-01", 1}}, "A", 5, {}, 77, S::MusteriYok, {}}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST_F(Kayit, ADatelessInvoiceIsRefusedAndTheOldStays)
{
    fat::sozlesmeEkle(7);
    // ASSERT because everything after it reads this stored invoice.
    ASSERT_EQ(SozlesmeFaturasiKaydet(db::Baglanti(), kayit(2, 7)), FaturaKayitSonucu::Kaydedildi);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "Yaziyla").toString(), "Yalnız BİNELLİ Yeni Lira  ");
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "Tarih").toString(), "2026-03-05");
    // The contract record never sets a description, and it must arrive as NULL, not as empty text.
    EXPECT_TRUE(fat::faturaAlani("SozlesmeID = 7", "Aciklama").isNull());
    FaturaKaydi tarihsiz = kayit(3, 7);
    // A default QDate is null. Such a save ends in a database exception, not in one of the
    // FaturaKayitSonucu values.
    tarihsiz.Tarih = QDate();
    EXPECT_THROW(SozlesmeFaturasiKaydet(db::Baglanti(), tarihsiz), db::Error);
    // Clearing the ID turns the same dateless record into one for the free save, which must refuse
    // it as well.
    tarihsiz.SozlesmeID = QVariant();
    EXPECT_THROW(SerbestFaturaKaydet(db::Baglanti(), tarihsiz), db::Error);
    EXPECT_EQ(fat::faturaSayisi(), 1);
    // Still number 2, not 3: a failed replacement must not cost the contract its old invoice.
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "FaturaNo").toLongLong(), 2);
}

// Outer blanks are ignored, but grouping points are not accepted as they are in amounts, and an
// empty text is no number instead of 0. 2147483648 is one past the largest signed 32-bit value.
TEST(TamSayiKutu, WholeNumbersOnly)
{
    EXPECT_EQ(TamSayi(" 12 "), 12);
    EXPECT_EQ(TamSayi("-3"), -3);
    for (const char* kotu : {"", "1,5", "12a", "2147483648", "1.000"})
        EXPECT_EQ(TamSayi(QString::fromUtf8(kotu)), std::nullopt) << kotu;
}

} // namespace
