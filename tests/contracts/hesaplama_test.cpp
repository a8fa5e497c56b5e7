// The loan arithmetic: day counts in C++ and in SQL, the document computation, the amount
// and rate box rules and the contract numbering.
#include "contracts/Hesaplama.h"

#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "platform/Database.h"
#include "platform/Locale.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <optional>
#include <ostream>

namespace {

// A case's name as a test name: its words run together.
template <class Vaka>
std::string adi(const ::testing::TestParamInfo<Vaka>& i)
{
    // Letters and digits stay and each run after another character starts with a capital, so
    // "Friday, weekend on" becomes FridayWeekendOn. GoogleTest needs parameter names that are
    // alphanumeric and unique within a suite, so two cases whose names differ only in punctuation
    // or spacing would collide.
    std::string s;
    bool buyuk = true;
    for (const char* c = i.param.ad; *c; ++c) {
        // The cast matters because isalnum is undefined for negative char values, which UTF-8
        // bytes can be.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            s += buyuk ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            buyuk = false;
        } else
            buyuk = true;
    }
    return s;
}

// The expected day counts hang on this date: 31 March is 30 days later, 30 April 60 days and 1 May
// 61.
const QDate kTarih(2005, 3, 1);   // a Tuesday

// Puts the locale and the thousands separator, both global state, into Turkish form for one test
// and restores them afterwards. The expected texts such as "3.500,00" depend on both being set
// together.
class TurkceBicim : public ::testing::Test {
protected:
    // Read while the fixture is being constructed, before SetUp overwrites the global, so TearDown
    // can put the earlier value back.
    QString eskiBinlik = BinlikAyirici;
    void SetUp() override
    {
        ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        BinlikAyirici = QStringLiteral(".");
    }
    void TearDown() override
    {
        ui::resetUserLocale();
        BinlikAyirici = eskiBinlik;
        // Undoes the fixed date that a test may have set with setBugun, so it can't leak into the
        // next test.
        setBugun(QDate());
    }
};

// ---- day counts ----

struct GunVakasi {
    const char* ad;
    // A QVariant because the count can come as a number, as text, as an empty string or as Null.
    // Zero, empty and Null mean that the count is computed from the due date.
    QVariant gun;
    QDate vadesi;
    // Added to the calendar difference only when the count is computed; a fixed count of 20 stays
    // 20 even with 3 extra days.
    int ilaveGun;
    // When set, a computed count runs on to the Monday after a weekend due date. Saturday 30 April
    // gives 60 + 1 + 2 = 63, and Sunday 1 May gives 61 + 1 + 1 = 63.
    bool haftaSonu;
    int beklenen;
};

// Each row is checked against the C++ function and the SQL expression alike, so a rule changed in
// one must be changed in the other. A due date before the contract date gives a negative count (-9
// + 1 = -8), and with neither a due date nor a fixed count the result is 0, without the extra
// days. The last row exceeds 32767, so neither side may narrow the count to 16 bits.
const GunVakasi gunVakalari[] = {
    {"computed from the due date", 0, QDate(2005, 3, 31), 1, false, 31},
    {"fixed count wins", 45, QDate(2005, 5, 15), 1, true, 45},
    {"fixed count on a Saturday is not shifted", 20, QDate(2005, 4, 30), 3, true, 20},
    {"fixed count as text", QStringLiteral("45"), QDate(2005, 3, 31), 1, false, 45},
    {"empty fixed count computes", QString(), QDate(2005, 3, 31), 1, false, 31},
    {"Null fixed count computes", QVariant(), QDate(2005, 3, 31), 1, false, 31},
    {"Saturday, weekend off", 0, QDate(2005, 4, 30), 1, false, 61},
    {"Saturday, weekend on", 0, QDate(2005, 4, 30), 1, true, 63},
    {"Sunday, weekend off", 0, QDate(2005, 5, 1), 1, false, 62},
    {"Sunday, weekend on", 0, QDate(2005, 5, 1), 1, true, 63},
    {"Friday, weekend on", 0, QDate(2005, 4, 29), 1, true, 60},
    {"due before the contract date", 0, QDate(2005, 2, 20), 1, false, -8},
    {"no due date, no fixed count", 0, QDate(), 1, true, 0},
    {"no due date, fixed count", 7, QDate(), 1, true, 7},
    {"no extra days", 0, QDate(2005, 3, 31), 0, false, 30},
    {"beyond 16 bits", 0, QDate(2100, 3, 1), 0, false, 34698},
};

// GoogleTest finds this overload by argument type and prints the case's name on a failure instead
// of the bytes of the struct.
void PrintTo(const GunVakasi& v, std::ostream* os) { *os << v.ad; }

// WithParamInterface is mixed in rather than TestWithParam because TurkceBicim already derives
// from ::testing::Test, and a second Test base would make the class ambiguous.
class GunSayisiTest : public TurkceBicim, public ::testing::WithParamInterface<GunVakasi> {};

TEST_P(GunSayisiTest, CAndSqlAgree)
{
    const GunVakasi& v = GetParam();
    EXPECT_EQ(GunSayisi(v.gun, v.vadesi, kTarih, v.ilaveGun, v.haftaSonu), v.beklenen);

    test::Env env;
    // The expression's parameters come first in the text, then the row's two values.
    QVariantList p = GunuParametreleri(kTarih, v.ilaveGun, v.haftaSonu);
    p << v.gun << v.vadesi;
    // The inner SELECT gives the two bound values the column names g and v, which the expression
    // then refers to. The cast makes a count bound as text, such as "45", an integer before the
    // expression sees it.
    auto rs = db::Baglanti().query(
        QStringLiteral("SELECT %1 FROM (SELECT CAST(? AS INTEGER) AS g, ? AS v)").arg(GunuIfadesi("g", "v")), p);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toLongLong(), v.beklenen);
}

INSTANTIATE_TEST_SUITE_P(Vakalar, GunSayisiTest, ::testing::ValuesIn(gunVakalari), adi<GunVakasi>);

TEST_F(TurkceBicim, GunuFromHeaderColumnsCountsNullExtraDaysAsZero)
{
    test::Env env;
    // The extra days are NULL on purpose: in SQL a plain sum with NULL would be NULL, and the
    // whole day count would be lost.
    db::Baglanti().exec("INSERT INTO Hesap (SozlesmeID, Tarih, ilaveGun) VALUES (1, '2005-03-01', NULL)");
    db::Baglanti().exec("INSERT INTO HesapDetay (SozlesmeID, Vadesi, Gun, Meblag) VALUES (1, '2005-04-30', 0, 1)");
    // With the date and the extra days taken from columns, the weekend flag is the only
    // placeholder left, so each query below binds a single value.
    const QString sql = QStringLiteral("SELECT %1 FROM Hesap JOIN HesapDetay ON Hesap.SozlesmeID = HesapDetay.SozlesmeID")
                            .arg(GunuIfadesi("HesapDetay.Gun", "HesapDetay.Vadesi", "Hesap.Tarih", "Hesap.ilaveGun"));
    // 60 calendar days plus 0 extra days, plus 2 to get from Saturday to Monday. With the flag at
    // 0 the same row gives 60.
    EXPECT_EQ(db::Baglanti().query(sql, {1})->value(0).toLongLong(), 62);
    EXPECT_EQ(db::Baglanti().query(sql, {0})->value(0).toLongLong(), 60);
}

// ---- the computation ----

HesapBelgesi belge(double meblag, QDate vadesi, QVariant gun = 0, QVariant cekNo = QString(),
                   QVariant kesideci = QString())
{
    // The initializer follows the member order of HesapBelgesi, which starts with the count and
    // the due date, while the helper takes the amount first.
    return HesapBelgesi{gun, vadesi, meblag, cekNo, kesideci};
}

// These three have 31, 61 and 45 days at one extra day. Amount times days adds up to 31000 +
// 122000 + 22500 = 175500, the figure behind the expected averages. The tables below read this
// array through uc() while they are initialized, so it has to stay above them.
const HesapBelgesi ucBelge[] = {
    belge(1000, QDate(2005, 3, 31)),
    belge(2000, QDate(2005, 4, 30)),   // a Saturday
    belge(500, QDate(2005, 5, 15), 45),
};

// The rows fill the members by position, so a member added or moved here shifts the meaning of the
// values in the table.
struct HesapVakasi {
    const char* ad;
    std::vector<HesapBelgesi> belgeler;
    // Text rather than a number, because the computation takes the rate as it stands in the box,
    // including an empty one, which counts as 0.
    const char* oran = "3";
    bool hesapla = true;
    bool haftaSonu = false;
    bool ortalamaGun = false;
    // Expected; nullptr where the box keeps its text.
    const char* tutar = nullptr;
    const char* faiz = nullptr;
    const char* odenecek = nullptr;
    const char* etiket = nullptr;
    const char* gunYazisi = "";
    // The net amount as a number, next to its box text. It is empty when nothing was computed,
    // which differs from a computed 0.
    std::optional<double> odenecekTutar = std::nullopt;
    int belgeSayisi = 0;
    // The average weighted by amount, 175500 / 3500 = 50.14 for the three documents. It is empty
    // when the amounts add up to 0, since there is nothing to divide by.
    std::optional<double> ortalama = std::nullopt;
};

std::vector<HesapBelgesi> uc() { return {std::begin(ucBelge), std::end(ucBelge)}; }

// Interest is amount × days × rate × 12 / 36000, so the three documents at 3 give 175500 × 36 /
// 36000 = 175,50. A document without a due date adds its amount to the total and the average but
// does not turn the label into "Muhtelif". A capital X in both text fields of the first document
// leaves the boxes alone, yet the count, the day text and the average are still filled. In the
// last row the total box rounds 1000.125 up to 1.000,13 while the net goes to the even 1.000,12.
const HesapVakasi hesapVakalari[] = {
    {"three documents", uc(), "3", true, false, false, "3.500,00", "175,50", "3.324,50", "Muhtelif Gün",
     "Muhtelif", 3324.5, 3, 175500.0 / 3500},
    {"three documents, average shown", uc(), "3", true, false, true, "3.500,00", "175,50", "3.324,50",
     "50,14 Gün", "50,14", 3324.5, 3, 175500.0 / 3500},
    {"three documents, weekend shift", uc(), "3", true, true, false, "3.500,00", "179,50", "3.320,50",
     "Muhtelif Gün", "Muhtelif", 3320.5, 3, 179500.0 / 3500},
    {"one document at 5", {belge(1000, QDate(2005, 3, 31))}, "5", true, false, false, "1.000,00", "51,67",
     "948,33", "31 Gün", "31", 948.33, 1, 31},
    // 1000 × 31 × 1,5 × 12 / 36000 = 15,50; read as 15 it would be 155,00.
    {"a rate typed with a point", {belge(1000, QDate(2005, 3, 31))}, "1.5", true, false, false, "1.000,00",
     "15,50", "984,50", "31 Gün", "31", 984.5, 1, 31},
    {"computed and fixed alike", {belge(1000, QDate(2005, 3, 31)), belge(1000, QDate(2005, 6, 1), 31)}, "3",
     true, false, false, "2.000,00", "62,00", "1.938,00", "31 Gün", "31", 1938, 2, 31},
    {"no documents", {}, "3", true, false, false, "0", "0", "0", "", "", 0, 0, std::nullopt},
    {"no documents, compute off", {}, "3", false, false, false, "0", "0", "0", "", "", std::nullopt, 0,
     std::nullopt},
    {"rate 0", {belge(1000, QDate(2005, 3, 31))}, "0", true, false, false, "1.000,00", "0", "1.000,00",
     "31 Gün", "31", 1000, 1, 31},
    {"rate empty", {belge(1000, QDate(2005, 3, 31))}, "", true, false, false, "1.000,00", "0", "1.000,00",
     "31 Gün", "31", 1000, 1, 31},
    {"compute off", uc(), "3", false, false, false, "3.500,00", nullptr, nullptr, "Muhtelif Gün", "Muhtelif",
     std::nullopt, 3, 175500.0 / 3500},
    {"first document X X keeps the boxes",
     {belge(1000, QDate(2005, 3, 31), 0, QStringLiteral("X"), QStringLiteral("X")), belge(2000, QDate(2005, 4, 30))},
     "3", true, false, false, nullptr, nullptr, nullptr, nullptr, "Muhtelif", std::nullopt, 2, 153000.0 / 3000},
    {"lower-case x does not count",
     {belge(1000, QDate(2005, 3, 31), 0, QStringLiteral("x"), QStringLiteral("X"))}, "3", true, false, false,
     "1.000,00", "31,00", "969,00", "31 Gün", "31", 969, 1, 31},
    {"a document without a due date",
     {belge(1000, QDate(2005, 3, 31)), belge(500, QDate())}, "3", true, false, false, "1.500,00", "31,00",
     "1.469,00", "31 Gün", "31", 1469, 2, 31000.0 / 1500},
    {"every amount 0, average asked", {belge(0, QDate(2005, 3, 31)), belge(0, QDate(2005, 4, 15))}, "3", true,
     false, true, "0,00", "0", "0,00", "Muhtelif Gün", "Muhtelif", 0, 2, std::nullopt},
    {"due before the contract date", {belge(1000, QDate(2005, 2, 20))}, "3", true, false, false, "1.000,00",
     "-8,00", "1.008,00", "-8 Gün", "-8", 1008, 1, -8},
    {"net half to even", {belge(1000.125, QDate(2005, 3, 31), 0)}, "0", true, false, false, "1.000,13", "0",
     "1.000,12", "31 Gün", "31", 1000.12, 1, 31},
};

void PrintTo(const HesapVakasi& v, std::ostream* os) { *os << v.ad; }

class TutarHesaplaTest : public TurkceBicim, public ::testing::WithParamInterface<HesapVakasi> {};

// A null expectation means that the result must leave the box untouched, which is not the same as
// writing an empty text: with no documents the label is expected to be "".
void kutu(const std::optional<QString>& gercek, const char* beklenen, const char* ad)
{
    if (!beklenen)
        EXPECT_FALSE(gercek.has_value()) << ad << " changed to " << gercek.value_or("").toStdString();
    else {
        // Stops before the dereference below. ASSERT returns from this helper only, so the caller
        // goes on to check the other boxes.
        ASSERT_TRUE(gercek.has_value()) << ad;
        EXPECT_EQ(*gercek, QString::fromUtf8(beklenen)) << ad;
    }
}

TEST_P(TutarHesaplaTest, Outputs)
{
    const HesapVakasi& v = GetParam();
    TutarHesapGirdisi g;
    g.belgeler = v.belgeler;
    g.tarih = kTarih;
    // The same for each case, so a due date of 31 March counts 30 + 1 = 31 days throughout the
    // table.
    g.ilaveGun = 1;
    g.faizOran = QString::fromUtf8(v.oran);
    g.hesapla = v.hesapla;
    g.haftaSonu = v.haftaSonu;
    g.ortalamaGun = v.ortalamaGun;
    const TutarHesapSonucu s = TutarHesapla(g);
    kutu(s.txtTutar, v.tutar, "txtTutar");
    kutu(s.txtFaizTutar, v.faiz, "txtFaizTutar");
    kutu(s.txtOdenecek, v.odenecek, "txtOdenecek");
    kutu(s.lblFaizGun, v.etiket, "lblFaizGun");
    EXPECT_EQ(s.GunYazisi, QString::fromUtf8(v.gunYazisi));
    EXPECT_EQ(s.OdenecekTutar.has_value(), v.odenecekTutar.has_value());
    // The check above is an EXPECT and does not stop the test, so both sides are tested again
    // before they are dereferenced.
    if (s.OdenecekTutar && v.odenecekTutar) {
        EXPECT_DOUBLE_EQ(*s.OdenecekTutar, *v.odenecekTutar);
    }
    EXPECT_EQ(s.BelgeSayisi, v.belgeSayisi);
    EXPECT_EQ(s.SonOrtalamaGun.has_value(), v.ortalama.has_value());
    if (s.SonOrtalamaGun && v.ortalama) {
        // Averages such as 175500 / 3500 have no exact binary form, hence a tolerance rather than
        // equality.
        EXPECT_NEAR(*s.SonOrtalamaGun, *v.ortalama, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Vakalar, TutarHesaplaTest, ::testing::ValuesIn(hesapVakalari), adi<HesapVakasi>);

TEST_F(TurkceBicim, RateThatIsNoNumberFailsOnlyWhenADocumentNeedsIt)
{
    TutarHesapGirdisi g;
    g.tarih = kTarih;
    g.faizOran = QStringLiteral("5a");
    // With neither a due date nor a fixed count this document has 0 days, so the rate text is not
    // converted and "5a" goes unnoticed.
    g.belgeler = {belge(500, QDate())};
    EXPECT_NO_THROW(TutarHesapla(g));
    // This document has days to charge for, so the rate has to be converted and the exception
    // appears.
    g.belgeler.push_back(belge(1000, QDate(2005, 3, 31)));
    EXPECT_THROW(TutarHesapla(g), DonusumHatasi);
}

// ---- the worksheet's computation ----

struct CalismaVakasi {
    const char* ad;
    std::vector<HesapBelgesi> belgeler;
    // The expense for one document, as typed. It is charged once per document, so three documents
    // at 5,00 cost 15.
    const char* provizyon = "5,00";
    const char* oran = "3";
    bool hesapla = true;
    bool haftaSonu = false;
    bool ortalamaGun = false;
    const char* tutar = nullptr;
    const char* faiz = nullptr;
    // Shows tax and expenses as one sum, while vergi and masraf below hold the two parts
    // separately.
    const char* vergiProv = nullptr;
    const char* odenecek = nullptr;
    const char* etiket = nullptr;   // also the day text with " Gün" cut off
    std::optional<double> odenecekTutar = std::nullopt;
    // 5 percent of the interest, kept unrounded: 175,50 gives 8.775, and only the box rounds 8.775
    // + 15 to 23,78.
    std::optional<double> vergi = std::nullopt;
    std::optional<double> masraf = std::nullopt;
    int belgeSayisi = 0;
    std::optional<double> ortalama = std::nullopt;
    // This default and the next serve the rows that name neither. The row built on the three
    // contract documents overrides both with kTarih and 1, so its day counts match those of the
    // first table.
    QDate tarih = QDate(2006, 3, 1);
    int ilaveGun = 3;
};

const QDate kVade(2006, 3, 31);

// In the worked example 30 days and 3 extra make 33, the interest is 10000 × 33 × 3 × 12 / 36000 =
// 330, the tax 16.50 and the expense 5, which leaves 10000 - 330 - 21.50 = 9648.50. The net may
// fall below zero when the expense exceeds the amount. Unlike the first computation, no documents
// here means that the label stays untouched and the net number is empty, though the net box shows
// 0.
const CalismaVakasi calismaVakalari[] = {
    {"worked example", {belge(10000, kVade)}, "5,00", "3", true, false, false, "10.000,00", "330,00", "21,50",
     "9.648,50", "33 Gün", 9648.5, 16.5, 5, 1, 33},
    {"three contract documents with an expense", uc(), "5,00", "3", true, false, false, "3.500,00", "175,50",
     "23,78", "3.300,72", "Muhtelif Gün", 3300.72, 8.775, 15, 3, 175500.0 / 3500, kTarih, 1},
    {"fixed count on a Saturday", {belge(1000, QDate(2006, 4, 1), 20)}, "5,00", "3", true, true, false,
     "1.000,00", "20,00", "6,00", "974,00", "20 Gün", 974, 1, 5, 1, 20},
    {"Saturday, weekend on", {belge(1000, QDate(2006, 4, 1))}, "5,00", "3", true, true, false, "1.000,00",
     "36,00", "6,80", "957,20", "36 Gün", 957.2, 1.8, 5, 1, 36},
    {"Sunday, weekend on", {belge(1000, QDate(2006, 4, 2))}, "5,00", "3", true, true, false, "1.000,00",
     "36,00", "6,80", "957,20", "36 Gün", 957.2, 1.8, 5, 1, 36},
    {"rate 0", {belge(1000, kVade)}, "5,00", "0", true, false, false, "1.000,00", "0", "5,00", "995,00",
     "33 Gün", 995, 0, 5, 1, 33},
    {"rate empty", {belge(1000, kVade)}, "5,00", "", true, false, false, "1.000,00", "0", "5,00", "995,00",
     "33 Gün", 995, 0, 5, 1, 33},
    {"expense once per document", {belge(1000, kVade), belge(1000, kVade), belge(1000, kVade)}, "5,00", "3",
     true, false, false, "3.000,00", "99,00", "19,95", "2.881,05", "33 Gün", 2881.05, 4.95, 15, 3, 33},
    {"negative net", {belge(10, kVade)}, "50", "3", true, false, false, "10,00", "0,33", "50,02", "-40,35",
     "33 Gün", -40.35, 0.0165, 50, 1, 33},
    {"no documents", {}, "5,00", "3", true, false, false, "0", "0", nullptr, "0", nullptr, std::nullopt,
     std::nullopt, std::nullopt, 0, std::nullopt},
    {"average shown", {belge(1000, kVade), belge(1000, QDate(2006, 4, 15))}, "5,00", "3", true, false, true,
     "2.000,00", "81,00", "14,05", "1.904,95", "40,50 Gün", 1904.95, 4.05, 10, 2, 40.5},
    {"compute off", {belge(10000, kVade)}, "5,00", "3", false, false, false, "10.000,00", nullptr, nullptr,
     nullptr, "33 Gün", std::nullopt, std::nullopt, std::nullopt, 1, 33},
    {"expense empty", {belge(1000, kVade)}, "", "0", true, false, false, "1.000,00", "0", "0,00", "1.000,00",
     "33 Gün", 1000, 0, 0, 1, 33},
};

void PrintTo(const CalismaVakasi& v, std::ostream* os) { *os << v.ad; }

class CalismaTest : public TurkceBicim, public ::testing::WithParamInterface<CalismaVakasi> {};

// Presence must match before the values are compared, so an empty result and a 0 are told apart.
void deger(const std::optional<double>& gercek, const std::optional<double>& beklenen, const char* ad)
{
    ASSERT_EQ(gercek.has_value(), beklenen.has_value()) << ad;
    if (gercek) {
        EXPECT_NEAR(*gercek, *beklenen, 1e-9) << ad;
    }
}

TEST_P(CalismaTest, Outputs)
{
    const CalismaVakasi& v = GetParam();
    TutarHesapGirdisi g;
    g.belgeler = v.belgeler;
    g.tarih = v.tarih;
    g.ilaveGun = v.ilaveGun;
    g.faizOran = QString::fromUtf8(v.oran);
    g.hesapla = v.hesapla;
    g.haftaSonu = v.haftaSonu;
    g.ortalamaGun = v.ortalamaGun;
    // Takes the same input structure as TutarHesapla, with the expense text as a separate
    // argument.
    const HesapTutarSonucu s = HesapTutarHesapla(g, QString::fromUtf8(v.provizyon));
    kutu(s.txtTutar, v.tutar, "txtTutar");
    kutu(s.txtFaizTutar, v.faiz, "txtFaizTutar");
    kutu(s.txtVergiProv, v.vergiProv, "txtVergiProv");
    kutu(s.txtOdenecek, v.odenecek, "txtOdenecek");
    kutu(s.lblFaizGun, v.etiket, "lblFaizGun");
    // Rows without a label leave the day text unchecked. The four characters cut off are the space
    // and "Gün"; they are cut from the QString, where ü is one character, and not from the UTF-8
    // bytes, where it is two.
    if (v.etiket)
        kutu(s.GunYazisi, QString::fromUtf8(v.etiket).chopped(4).toUtf8().constData(), "GunYazisi");
    deger(s.OdenecekTutar, v.odenecekTutar, "OdenecekTutar");
    deger(s.VergiTutari, v.vergi, "VergiTutari");
    deger(s.MasrafToplami, v.masraf, "MasrafToplami");
    EXPECT_EQ(s.BelgeSayisi, v.belgeSayisi);
    deger(s.SonOrtalamaGun, v.ortalama, "SonOrtalamaGun");
}

INSTANTIATE_TEST_SUITE_P(Vakalar, CalismaTest, ::testing::ValuesIn(calismaVakalari), adi<CalismaVakasi>);

TEST_F(TurkceBicim, WorksheetExpenseThatIsNoNumberAndTheWords)
{
    TutarHesapGirdisi g;
    g.tarih = QDate(2006, 3, 1);
    g.faizOran = QStringLiteral("3");
    g.belgeler = {belge(1000, kVade)};
    EXPECT_THROW(HesapTutarHesapla(g, QStringLiteral("abc")), DonusumHatasi);
    // With computing switched off the expense text is not converted, so the same "abc" passes.
    g.hesapla = false;
    EXPECT_NO_THROW(HesapTutarHesapla(g, QStringLiteral("abc")));

    // A negative net is written out as the word for zero, not as the words for its absolute value.
    EXPECT_EQ(OdenecekYaziyla(-40.35), QStringLiteral("Sıfır"));
    EXPECT_EQ(OdenecekYaziyla(0), QStringLiteral("Sıfır"));
    EXPECT_EQ(OdenecekYaziyla(9648.5), YaziylaTutar(9648.5));
}

// ---- box rules ----

TEST_F(TurkceBicim, AmountRule)
{
    struct {
        const char* metin;
        // Whether the user typed the text. Only a typed amount above 250000 is divided by 1000000:
        // 250000 stays as it is, while 250000,01 becomes 0,25. A negative amount is not divided,
        // so -1.000.000.000.000 is refused even when typed.
        bool yazildi;
        const char* beklenen;   // nullptr: refused
    } vakalar[] = {
        {"1.500.000", true, "1,50"},
        {"250000", true, "250.000,00"},
        {"250000,01", true, "0,25"},
        {"1.005.000", true, "1,00"},       // half to even
        {"1.015.000", true, "1,02"},
        {"300.000,00", false, "300.000,00"},   // passed through, not typed
        {"1500000", false, "1.500.000,00"},
        {"12,5", true, "12,50"},
        {"-5", true, "-5,00"},
        {"0", true, "0,00"},
        {"", true, nullptr},
        {"   ", false, nullptr},
        {"abc", true, nullptr},
        {"12a", true, nullptr},
        // No amount beyond 999.999.999.999,99, whichever sign, typed or passed through.
        {"999.999.999.999,99", false, "999.999.999.999,99"},
        {"-999.999.999.999,99", false, "-999.999.999.999,99"},
        {"1.000.000.000.000", false, nullptr},
        {"-1.000.000.000.000", true, nullptr},
        {"999.999.999.999,995", false, nullptr},   // shown it would be 1.000.000.000.000,00
        // Typed old lira: the limit holds for what the box then shows.
        {"999999999999990000", true, "999.999.999.999,99"},
        {"1000000000000000000", true, nullptr},
        {"1e300", true, nullptr},
        {"1e400", false, nullptr},
    };
    for (const auto& v : vakalar) {
        const std::optional<QString> r = TutarKurali(QString::fromUtf8(v.metin), v.yazildi);
        if (!v.beklenen)
            EXPECT_FALSE(r.has_value()) << v.metin;
        else
            EXPECT_EQ(r.value_or("<refused>"), QString::fromUtf8(v.beklenen)) << v.metin;
    }
}

TEST_F(TurkceBicim, RateRuleAndValueDate)
{
    // Zero, negative and non-numeric rates become "0", while a text that merely begins with a
    // number, such as "5a", is passed on unchanged and fails later, when the computation converts
    // it. A point followed by exactly three digits groups thousands, so "1.500" is 1500 but "1.5"
    // is 1,5.
    struct {
        const char* metin;
        const char* beklenen;
    } oranlar[] = {
        {"0", "0"}, {"-2", "0"}, {"abc", "0"}, {"", "0"}, {"0,5", "0,5"}, {"2,50", "2,5"},
        {"3", "3"}, {" 3,25", "3,25"}, {"5a", "5a"}, {"1.000", "1000"}, {",5", "0,5"},
        // A point that groups no thousands is the decimal mark of a rate.
        {"1.5", "1,5"}, {"2.25", "2,25"}, {"0.5", "0,5"}, {"1.500", "1500"}, {"1.2345", "1,2345"},
        {"1.5a", "1.5a"},
    };
    for (const auto& v : oranlar)
        EXPECT_EQ(FaizOranKurali(QString::fromUtf8(v.metin)), QString::fromUtf8(v.beklenen)) << v.metin;

    // The result is the value date plus one, with the rounding to even done before the one is
    // added: "2,5" gives 2 + 1 = 3 and "3,5" gives 4 + 1 = 5. Text without a number counts as 0,
    // whereas an empty box gives no value at all.
    struct {
        const char* metin;
        std::optional<int> beklenen;
    } valorlar[] = {{"2", 3},           {"0", 1},           {"-1", 0},
                    {"", std::nullopt}, {"2,5", 3},         {"3,5", 5},
                    {"abc", 1},
                    // Long inputs stay within the 16-bit extra days, without overflowing on the way.
                    {"2147483647", 32767}, {"99999999999999999999", 32767}, {"-2147483648", -32768},
                    {"32766", 32767},      {"32767", 32767},               {"-32769", -32768}};
    for (const auto& v : valorlar)
        EXPECT_EQ(ValorIlaveGun(QString::fromUtf8(v.metin)), v.beklenen) << v.metin;
}

TEST_F(TurkceBicim, LeadingNumberFollowsTheEnglishFormatToo)
{
    // Locale and separator are switched as a pair here too; TearDown restores both.
    ui::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    BinlikAyirici = QStringLiteral(",");
    EXPECT_DOUBLE_EQ(BasSayi(QStringLiteral("0.5")), 0.5);
    // The comma is the thousands separator now and groups nothing here, so the leading number ends
    // at it.
    EXPECT_DOUBLE_EQ(BasSayi(QStringLiteral("2,5")), 2);
    EXPECT_EQ(FaizOranKurali(QStringLiteral("2.50")), QStringLiteral("2.5"));
}

// ---- numbering ----

class Numaralama : public TurkceBicim {
protected:
    // Held by the fixture so that the environment lasts for the whole test, through the inserts of
    // sozlesme and the queries in the test body.
    std::unique_ptr<test::Env> env;
    void SetUp() override
    {
        // This override hides the base version, so the base has to be called explicitly or the
        // Turkish format would not be set.
        TurkceBicim::SetUp();
        env = std::make_unique<test::Env>();
    }
    static void sozlesme(int id, const char* seri, int no, const char* tarih)
    {
        db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tarih) VALUES (?,?,?,?)",
                            {id, QString::fromLatin1(seri), no, QString::fromLatin1(tarih)});
    }
};

TEST_F(Numaralama, LatestDateOfTheWholeTableDecides)
{
    // Earlier than the contracts inserted below, which shows that the latest date stored in the
    // table decides and not the current day.
    setBugun(QDate(2005, 10, 1));
    // An empty table has no latest date, so there is no number to propose, while the key numbering
    // starts at 1.
    EXPECT_EQ(SozNoBulSorgu(db::Baglanti(), "A"), std::nullopt);
    EXPECT_EQ(YeniSozlesmeID(db::Baglanti()), 1);

    sozlesme(1, "A", 15, "2005-10-10");
    sozlesme(2, "A", 16, "2005-10-11");
    sozlesme(3, "B", 3, "2005-10-11");
    struct {
        const char* seri;
        // The series' number on 11 October, the latest date among the three rows. Trailing spaces
        // and letter case in the series don't matter, and a series with no contract on that date
        // gives no value.
        std::optional<int> beklenen;
    } vakalar[] = {{"A", 16}, {"B", 3}, {"A ", 16}, {"b", 3}, {"C", std::nullopt}};
    for (const auto& v : vakalar)
        EXPECT_EQ(SozNoBulSorgu(db::Baglanti(), v.seri), v.beklenen) << v.seri;

    // Moves the latest date of the whole table to the 12th, where only series B has a contract.
    // Series A therefore loses its number, although its own contracts are unchanged.
    sozlesme(41, "B", 4, "2005-10-12");
    EXPECT_EQ(SozNoBulSorgu(db::Baglanti(), "A"), std::nullopt);
    EXPECT_EQ(SozNoBulSorgu(db::Baglanti(), "B"), 4);
    EXPECT_EQ(YeniSozlesmeID(db::Baglanti()), 42);   // free lower keys are not reused
}

} // namespace
