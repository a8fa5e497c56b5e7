// The invoice rules without a window: charges, next numbers and the saves.
#include "core/Genel.h"
#include "invoices/FaturaKural.h"
#include "platform/Database.h"

#include "fatura_ortak.h"

#include <gtest/gtest.h>

namespace {

struct HesapDurumu {
    const char* ad;
    QString tutar, oran, masraf, pul;
    int hane;
    QString vergi, toplam, genel, yazi;
};

class Hesap : public ::testing::TestWithParam<HesapDurumu> {
public:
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
                    "BİNALTMIŞİKİ Yeni Lira ELLİ Yeni Kuruş"}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST(HesapHata, ANonNumberThrows)
{
    test::Env env;
    fat::ayarlariOku(env);
    for (const char* kotu : {"abc", "1,2,3", "5%"}) {
        EXPECT_THROW(FaturaHesapla(QString::fromUtf8(kotu), "5", "0", "0", 2), DonusumHatasi) << kotu;
        EXPECT_THROW(FaturaHesapla("100", "5", "0", QString::fromUtf8(kotu), 2), DonusumHatasi) << kotu;
    }
}

// ---- next numbers ----

struct NoDurumu {
    const char* ad;
    std::vector<fat::Fatura> faturalar;
    std::optional<qint64> sozlesme, serbest;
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
    EXPECT_EQ(SozlesmeFaturaNoBul(db::Baglanti(), "A", QDate(2026, 3, 20)), GetParam().sozlesme);
    EXPECT_EQ(SerbestFaturaNoBul(db::Baglanti(), "A"), GetParam().serbest);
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
        NoDurumu{"SonTarihBugundenIleri", {{"A", 3, "2027-01-01"}, {"A", 8, "2026-03-01"}}, 3, 8}),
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
    static FaturaKaydi kayit(qint64 no, QVariant sozlesmeID, qint64 musteri = 1)
    {
        FaturaKaydi k;
        k.FaturaSeri = "A";
        k.FaturaNo = no;
        k.Tarih = QDate(2026, 3, 5);
        k.MusteriNo = musteri;
        if (!sozlesmeID.isNull()) {
            k.SozlesmeSeri = "S1";
            k.SozlesmeNo = 123;
            k.SozlesmeID = sozlesmeID;
        } else
            k.Aciklama = "HİZMET";
        k.Tutar = 1000;
        k.BMVergisiYuzde = 5;
        k.Yaziyla = YaziylaMetni("BİNELLİ Yeni Lira ");
        return k;
    }
};

TEST_F(Kayit, ContractSaveReplacesItsRowAndARefusalKeepsTheOld)
{
    SozlesmeFaturasiKaydet(db::Baglanti(), kayit(1, 7));
    SozlesmeFaturasiKaydet(db::Baglanti(), kayit(2, 7));
    EXPECT_EQ(fat::faturaSayisi(), 1);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "FaturaNo").toLongLong(), 2);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "Yaziyla").toString(), "Yalnız BİNELLİ Yeni Lira  ");
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "Tarih").toString(), "2026-03-05");
    EXPECT_TRUE(fat::faturaAlani("SozlesmeID = 7", "Aciklama").isNull());

    fat::faturaEkle({"A", 9, "2026-03-01"});
    EXPECT_THROW(SozlesmeFaturasiKaydet(db::Baglanti(), kayit(9, 7)), db::Error);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "FaturaNo").toLongLong(), 2);

    FaturaKaydi tarihsiz = kayit(3, 7);
    tarihsiz.Tarih = QDate();
    EXPECT_THROW(SozlesmeFaturasiKaydet(db::Baglanti(), tarihsiz), db::Error);
    EXPECT_EQ(fat::faturaAlani("SozlesmeID = 7", "FaturaNo").toLongLong(), 2);
}

TEST_F(Kayit, FreeSaveReplacesOnlyTheSameCustomersFreeInvoice)
{
    ASSERT_EQ(SerbestFaturaKaydet(db::Baglanti(), kayit(5, {})), SerbestKayit::Kaydedildi);
    FaturaKaydi ikinci = kayit(5, {});
    ikinci.Tutar = 2000;
    ASSERT_EQ(SerbestFaturaKaydet(db::Baglanti(), ikinci), SerbestKayit::Kaydedildi);
    EXPECT_EQ(fat::faturaSayisi(), 1);
    EXPECT_EQ(fat::faturaAlani("FaturaNo = 5", "Tutar").toDouble(), 2000);
    EXPECT_TRUE(fat::faturaAlani("FaturaNo = 5", "SozlesmeNo").isNull());

    // another customer's free invoice under the same keys stays
    EXPECT_EQ(SerbestFaturaKaydet(db::Baglanti(), kayit(5, {}, 2)), SerbestKayit::BaskaMusteri);
    EXPECT_EQ(fat::faturaAlani("FaturaNo = 5", "MusteriNo").toLongLong(), 1);

    // a contract invoice's keys are refused and it stays
    SozlesmeFaturasiKaydet(db::Baglanti(), kayit(6, 7));
    EXPECT_THROW(SerbestFaturaKaydet(db::Baglanti(), kayit(6, {})), db::Error);
    EXPECT_EQ(fat::faturaAlani("FaturaNo = 6", "SozlesmeID").toLongLong(), 7);
    EXPECT_EQ(fat::faturaSayisi(), 2);
}

TEST(TamSayiKutu, WholeNumbersOnly)
{
    EXPECT_EQ(TamSayi(" 12 "), 12);
    EXPECT_EQ(TamSayi("-3"), -3);
    for (const char* kotu : {"", "1,5", "12a", "2147483648", "1.000"})
        EXPECT_EQ(TamSayi(QString::fromUtf8(kotu)), std::nullopt) << kotu;
}

} // namespace
