// The delivered database: its rows, what its tables refuse, and the saved queries.
#include "core/DefterUret.h"
#include "core/Genel.h"
#include "core/Sema.h"
#include "platform/Database.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The tests that call this declare test::Env first, or inherit it as a fixture member, and then
// find the delivered rows behind the shared connection. The Defter test and the first YabanciArac
// test work on files of their own and do without it.
db::Connection& vt() { return db::Baglanti(); }

// Reads the first column of the first row. A query without rows gives a marker text instead of an
// empty value, so a comparison with "" or "0" cannot pass by accident. As a number the marker
// would read as 0, so toInt() belongs only on queries such as count(*), which give a row even when
// nothing matches.
QVariant tekDeger(const QString& sql, const QVariantList& p = {})
{
    auto rs = vt().query(sql, p);
    if (rs->eof())
        return QVariant(QStringLiteral("<satır yok>"));
    return rs->value(0);
}

// Column names in their declared order. LIMIT 0 is enough because the names belong to the prepared
// statement, not to its rows, so this works on empty tables too. The name is pasted into the SQL,
// since an identifier cannot be bound; pass fixed names only.
QStringList kolonlar(const QString& tabloYaDaGorunum)
{
    auto rs = vt().query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tabloYaDaGorunum));
    QStringList k;
    for (int i = 0; i < rs->fieldCount(); ++i)
        k << rs->fieldName(i);
    return k;
}

TEST(Teslim, ProvincesRunOneToEightyOneInStoredOrder)
{
    test::Env env;
    // There is no ORDER BY on purpose of the check: the order under test is the one the table
    // gives by itself, and sorting here would make the loop below pass for rows stored in any
    // order.
    auto rs = vt().query(QStringLiteral("SELECT IlKod, Il FROM Il_Trafik_Kodu"));
    // Fatal, because the loop and the samples below read positions up to 80.
    ASSERT_EQ(rs->recordCount(), 81);
    for (long i = 0; i < 81; ++i)
        EXPECT_EQ(rs->valueAt(i, 0).toLongLong(), i + 1) << "position " << i;

    // Samples that tie a code to its name. With the codes proved to run from 1 without gaps, code
    // k stands at position k - 1: 34 is read at position 33. The letters outside ASCII also show
    // that the names were stored as proper UTF-8.
    const struct { int kod; const char* il; } ornekler[] = {
        {1, "Adana"}, {6, "Ankara"}, {34, "İstanbul"}, {35, "İzmir"}, {46, "Kahramanmaraş"},
        {63, "Şanlıurfa"}, {76, "Iğdır"}, {81, "Düzce"},
    };
    for (const auto& o : ornekler)
        EXPECT_EQ(rs->valueAt(o.kod - 1, 1).toString(), QString::fromUtf8(o.il)) << o.kod;
}

TEST(Teslim, ReferenceRowsAndTheOneFirmaRow)
{
    test::Env env;
    // The expected values are compared as texts, so an int 0 here matches the 64-bit 0 that SQLite
    // returns. A comparison in SQL, such as count(...) > 1, gives 1 or 0. In the long Firma
    // condition a Null column makes its comparison Null, the row is not counted, and the result is
    // 0 instead of 1.
    const struct { const char* sql; QVariant beklenen; } durumlar[] = {
        {"SELECT Kategori || '/' || Durum FROM HukukiDurum WHERE DurumKod = 1", QString::fromUtf8("Gerçek Kişi/Gerçek Kişi")},
        {"SELECT count(*) FROM HukukiDurum WHERE ifnull(Kategori, '') = '' OR ifnull(Durum, '') = ''", 0},
        {"SELECT count(DISTINCT Kategori) > 1 FROM HukukiDurum", 1},
        {"SELECT count(*) FROM DOVIZKOD WHERE KOD = 'TRL'", 1},
        {"SELECT count(*) FROM DOVIZKOD WHERE KOD IN ('USD', 'EUR', 'GBP', 'CHF', 'JPY')", 5},
        {"SELECT count(*) FROM Firma", 1},
        // Start-up refuses a Null name or series; the delivered row holds empty texts.
        {"SELECT count(*) FROM Firma WHERE Soyadi = '' AND Adi = '' AND BabaAdi = '' AND Kuruluskod = ''"
         " AND VergiKimlikNo = '' AND Adres = '' AND Ilce = '' AND PostaKod = ''"
         " AND FaturaSeri = '' AND SozlesmeSeri = ''", 1},
        {"SELECT count(*) FROM Hesap", 0},
        {"SELECT count(*) FROM Sozlesme", 0},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(tekDeger(QString::fromUtf8(d.sql)).toString(), d.beklenen.toString()) << d.sql;
}

// Checks the layout rows of SozlesmeTanim against the view they print from. TIP decides which of
// the other columns matter, so the checks after the common ones branch on it.
TEST(Teslim, PrintLayoutUsesOnlyKnownItemsAndFields)
{
    test::Env env;
    // Taken from the view itself, so renaming a column there without changing the layout fails
    // here.
    const QStringList alanlar = kolonlar(QStringLiteral("SozlesmePrint"));
    auto rs = vt().query(QStringLiteral("SELECT ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT"
                                        " FROM SozlesmeTanim ORDER BY SIRA, SUTUN"));
    // Keeps the loop from passing on a nearly empty table.
    ASSERT_GT(rs->recordCount(), 10);
    QSet<QString> tipler, sirasutun;
    for (; !rs->eof(); rs->moveNext()) {
        const QString tip = rs->value("TIP").toString();
        const QString alan = rs->value("ALAN").toString();
        // The position as one key, "3/2" for SIRA 3 and SUTUN 2. The slash keeps 1 and 12 apart
        // from 11 and 2.
        const QString yer = rs->value("SIRA").toString() + "/" + rs->value("SUTUN").toString();
        tipler << tip;
        EXPECT_FALSE(sirasutun.contains(yer)) << "two items at " << yer.toStdString();
        sirasutun << yer;
        // The length is tested as well because contains() also accepts an empty text and runs such
        // as "AB". Fatal, since the branches below rely on tip being one known letter.
        ASSERT_TRUE(QStringLiteral("ABCDNPSTY").contains(tip) && tip.size() == 1) << yer.toStdString();
        // For these two types ALAN is a column name and has to exist in SozlesmePrint.
        if (tip == "B" || tip == "N") {
            EXPECT_TRUE(alanlar.contains(alan)) << alan.toStdString();
        }
        // An N item also needs its DECIMAL filled in; Null is refused, while 0 would pass.
        if (tip == "N") {
            EXPECT_FALSE(rs->isNull("DECIMAL")) << yer.toStdString();
        }
        if (tip == "A" || tip == "C" || tip == "S" || tip == "P" || tip == "D") {
            EXPECT_GE(rs->value("BOY").toInt(), 0) << yer.toStdString();
        }
        // Together with the check above, BOY of a C item lies between 0 and 255.
        if (tip == "C") {
            EXPECT_LE(rs->value("BOY").toInt(), 255);
        }
        if (tip == "T") {  // literal texts go out unconverted: letters every printer has
            for (QChar c : alan)
                EXPECT_LT(c.unicode(), 128) << alan.toStdString();
        }
        // ALAN of a D item is a comma-separated list of at most 15 entries, each a letter from the
        // set below followed by a number. The numbers must rise strictly: "K2,B20" passes,
        // "K20,B20" and "K20,B5" fail.
        if (tip == "D") {
            const QStringList girdiler = alan.split(',');
            EXPECT_LE(girdiler.size(), 15);
            // Starting at 1 means the first number has to be 2 or more.
            int onceki = 1;
            for (const QString& g : girdiler) {
                EXPECT_TRUE(QStringLiteral("KBSHCVDTM").contains(g.left(1))) << g.toStdString();
                // An entry without a readable number gives 0 and fails the next check. That also
                // catches the empty entry in "K2,,B20", which the letter check lets through
                // because contains() accepts an empty text.
                const int son = g.mid(1).toInt();
                EXPECT_GT(son, onceki) << g.toStdString();
                onceki = son;
            }
        }
    }
    // The contract names the customer, the amounts and the documents, and ends its page.
    for (const char* t : {"B", "N", "D", "T", "Y"})
        EXPECT_TRUE(tipler.contains(t)) << t;
}

// The lists are compared whole, so a missing, an extra and a moved column all fail. Views are
// checked by full list; for the tables only the parts that upgrades touch, or the number of
// columns, are fixed.
TEST(Sema, ViewsHaveTheirColumnsInOrder)
{
    test::Env env;
    EXPECT_EQ(kolonlar("MusteriQry"), QStringList({"MusteriNo", "Soyadi", "Adi", "Bulunacak"}));
    EXPECT_EQ(kolonlar("CekDurum"),
              QStringList({"GirisNo", "Vadesi", "Banka", "Meblag", "Odenmesi", "Durum", "Kesideci", "CekNo"}));
    EXPECT_EQ(kolonlar("SozlesmePrint"),
              QStringList({"SozlesmeNo", "SozlesmeSeri", "MusteriNo", "AdSoyad", "Adres", "Ilce", "PostaKod",
                           "Il_Ad", "Tarih", "Tutar", "Yaziyla", "FaizOran", "GecikmeOran", "IskontoOran",
                           "FaizTutar", "Odenecek", "Gun", "BMVergisi", "VergiDairesi", "VergiKimlikNo",
                           "Odenecek2", "TarihGun", "TarihAy", "TarihYil", "SozlesmeID", "DamgaVergi"}));
    // Columns that upgrades add to older files are there from the start.
    const QStringList fatura = kolonlar("Fatura");
    for (const QString& k : FaturaTLKolonlari() + QStringList{"PulBedeli", "BMVergisi", "TahsilMasrafi"})
        EXPECT_TRUE(fatura.contains(k)) << k.toStdString();
    // ALTER TABLE ADD COLUMN puts a column at the end, so a new file keeps these five last, in the
    // order of the list, to match an upgraded one.
    EXPECT_EQ(fatura.mid(fatura.size() - 5), FaturaTLKolonlari());
    // The first 15 columns are skipped and the rest must be exactly the list. A new ordinary
    // column placed before them moves this boundary, and the 15 has to move with it.
    EXPECT_EQ(kolonlar("Sozlesme").mid(15), SozlesmeTLKolonlari());
    EXPECT_EQ(kolonlar("SozlesmeDetay").last(), "MeblagTL");
    EXPECT_EQ(kolonlar("Hesap").size(), 15);
    EXPECT_EQ(kolonlar("HesapDetay").size(), 16);
}

// ---- refusals ----

struct Yazim {
    // Label printed when the case fails.
    const char* ne;
    const char* sql;
    // Values bound to the question marks in order; empty when the statement holds its values
    // itself.
    QVariantList degerler;
    bool kabul;  // true: must be accepted; false: must be refused
};

// The cases run in order on one database and accepted rows stay in it. Cases meant to fail for
// another reason use a key not taken yet, so a refusal cannot come from a duplicate. The duplicate
// cases lean on earlier rows: customer 1 and invoice A/7 from the two inserts below, contract 6
// from the accepted "number in a Double" case, and the status, plate and layout keys from the
// delivered rows.
TEST(Sema, TablesRefuseWhatTheOldEngineRefused)
{
    test::Env env;
    vt().exec("INSERT INTO Musteri (MusteriNo, Soyadi) VALUES (1, 'Kaya')");
    vt().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo) VALUES ('A', 7)");

    // U+015E takes two bytes in UTF-8. If the width were counted in bytes, these 40 would be
    // refused in a column of 20; one more letter makes 21 and must be refused.
    const QString sirin20 = QString(20, QChar(0x015E));  // 20 letters, 40 bytes
    // Limits are tried from both sides: 32767 passes and 32768 fails, 2147483647 passes and
    // 2147483648 fails. Wrong texts for number columns are bound, so they arrive as texts;
    // SQLite's column affinity would turn "12.5" into a number but leaves "12,5" a text. Dates
    // must be real days and not just the right shape: 2024 is a leap year, so 29 February passes
    // there and fails in 2023.
    const std::vector<Yazim> durumlar = {
        {"text at its width, counted in letters", "INSERT INTO Musteri (MusteriNo, Soyadi) VALUES (2, ?)", {sirin20}, true},
        {"text over its width", "INSERT INTO Musteri (MusteriNo, Soyadi) VALUES (3, ?)", {sirin20 + "A"}, false},
        {"series of 3 letters", "INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri) VALUES (1, 'ABC')", {}, false},
        {"empty text", "INSERT INTO Musteri (MusteriNo, Soyadi, Adi) VALUES (4, '', '')", {}, true},
        {"Integer at its top", "INSERT INTO Musteri (MusteriNo, IlKod) VALUES (5, 32767)", {}, true},
        {"Integer at its bottom", "INSERT INTO Musteri (MusteriNo, IlKod) VALUES (6, -32768)", {}, true},
        {"Integer above 16 bits", "INSERT INTO Musteri (MusteriNo, IlKod) VALUES (7, 32768)", {}, false},
        {"Integer below 16 bits", "INSERT INTO SozlesmeDetay (Gun) VALUES (-32769)", {}, false},
        {"Integer with a fraction", "INSERT INTO SozlesmeDetay (Gun) VALUES (1.5)", {}, false},
        {"Long above 32 bits", "INSERT INTO Musteri (MusteriNo) VALUES (2147483648)", {}, false},
        {"Long at its top", "INSERT INTO Musteri (MusteriNo) VALUES (2147483647)", {}, true},
        {"word in a Double", "INSERT INTO Sozlesme (SozlesmeID, Tutar) VALUES (2, ?)", {QString("abc")}, false},
        {"comma decimal text in a Double", "INSERT INTO Sozlesme (SozlesmeID, Tutar) VALUES (3, ?)", {QString("12,5")}, false},
        {"empty text in a Double", "INSERT INTO Sozlesme (SozlesmeID, Tutar) VALUES (4, ?)", {QString("")}, false},
        {"word in a Long", "INSERT INTO Sozlesme (SozlesmeID, SozlesmeNo) VALUES (5, ?)", {QString("x1")}, false},
        {"number in a Double", "INSERT INTO Sozlesme (SozlesmeID, Tutar) VALUES (6, ?)", {1234.56}, true},
        {"ISO date", "INSERT INTO Sozlesme (SozlesmeID, Tarih) VALUES (7, '2024-02-29')", {}, true},
        {"day-first date", "INSERT INTO Sozlesme (SozlesmeID, Tarih) VALUES (8, '05/05/2023')", {}, false},
        {"no such day", "INSERT INTO Sozlesme (SozlesmeID, Tarih) VALUES (9, '2023-02-29')", {}, false},
        {"month 13", "INSERT INTO Sozlesme (SozlesmeID, Tarih) VALUES (10, '2023-13-01')", {}, false},
        {"date with a time", "INSERT INTO SozlesmeDetay (Odenmesi) VALUES ('2023-05-05 10:00:00')", {}, false},
        {"number as a date", "INSERT INTO Kur (Tarih) VALUES (20230505)", {}, false},
        {"Null date", "INSERT INTO SozlesmeDetay (Odenmesi) VALUES (NULL)", {}, true},
        {"duplicate customer number", "INSERT INTO Musteri (MusteriNo) VALUES (1)", {}, false},
        {"Null customer number", "INSERT INTO Musteri (Soyadi) VALUES ('Ak')", {}, false},
        {"duplicate invoice series and number", "INSERT INTO Fatura (FaturaSeri, FaturaNo) VALUES ('A', 7)", {}, false},
        {"same number in another series", "INSERT INTO Fatura (FaturaSeri, FaturaNo) VALUES ('B', 7)", {}, true},
        {"invoice without a series", "INSERT INTO Fatura (FaturaNo) VALUES (8)", {}, false},
        {"duplicate status code", "INSERT INTO HukukiDurum (Kategori, DurumKod, Durum) VALUES ('X', 1, 'Y')", {}, false},
        {"duplicate plate code", "INSERT INTO Il_Trafik_Kodu (IlKod, Il) VALUES (34, 'X')", {}, false},
        {"duplicate layout key", "INSERT INTO SozlesmeTanim (ID) VALUES (1)", {}, false},
        {"duplicate contract key", "INSERT INTO Sozlesme (SozlesmeID) VALUES (6)", {}, false},
    };
    for (const Yazim& d : durumlar) {
        // Accepted unless exec throws. Only db::Error counts as a refusal; another exception type
        // would fail the whole test.
        bool kabul = true;
        QString mesaj;
        try {
            vt().exec(QString::fromUtf8(d.sql), d.degerler);
        } catch (const db::Error& e) {
            kabul = false;
            mesaj = e.description();
        }
        EXPECT_EQ(kabul, d.kabul) << d.ne << (mesaj.isEmpty() ? "" : ": ") << mesaj.toStdString();
        // A refusal has to carry a text as well, not merely happen.
        if (!kabul) {
            EXPECT_FALSE(mesaj.isEmpty()) << d.ne;
        }
    }
}

// Two separate matters: columns left out of an insert get their defaults, and searching by
// Aranacak ignores case by the Turkish letter pairs.
TEST(Sema, DocumentDefaultsAndCaseFreeSearchKey)
{
    test::Env env;
    // Doviz, Karsilik and GirisNo are left out here and in the next insert, so what is read back
    // comes from the table alone.
    vt().exec("INSERT INTO HesapDetay (SozlesmeID, Tip, Vadesi, Meblag, Odenmesi)"
              " VALUES (1, 'Çek', '2024-03-01', 100, '2024-03-01')");
    vt().exec("INSERT INTO SozlesmeDetay (SozlesmeID, Tip, Meblag) VALUES (1, 'Senet', 5)");
    for (const char* t : {"HesapDetay", "SozlesmeDetay"}) {
        auto rs = vt().query(QStringLiteral("SELECT Doviz, Karsilik, GirisNo FROM %1").arg(t));
        ASSERT_EQ(rs->recordCount(), 1) << t;
        EXPECT_EQ(rs->value("Doviz").toString(), "TRL") << t;
        EXPECT_EQ(rs->value("Karsilik").toString(), "Var") << t;
        // Both tables number their own entries, so each gives 1 to its first row.
        EXPECT_EQ(rs->value("GirisNo").toLongLong(), 1) << t;
    }

    // The two keys differ only in the Turkish letters. Case folding must keep them apart: Ş pairs
    // with ş and not with S, and a search that dropped the marks would find both customers.
    vt().exec("INSERT INTO Musteri (MusteriNo, Aranacak) VALUES (1, ?)", {QString::fromUtf8("ŞAHİNIŞIKÇAĞRI")});
    vt().exec("INSERT INTO Musteri (MusteriNo, Aranacak) VALUES (2, ?)", {QString::fromUtf8("SAHINISIKCAGRI")});
    const struct { const char* aranan; QVariant no; } durumlar[] = {
        {"şahinışıkçağrı", 1}, {"ŞahİnIşıkÇağrı", 1}, {"SAHINISIKCAGRI", 2}, {"sahinisikcagri", QVariant()},
    };
    for (const auto& d : durumlar) {
        // The folding is named in the statement; the file itself declares no collation.
        auto rs = vt().query("SELECT MusteriNo FROM Musteri WHERE Aranacak = ? COLLATE TR_NOCASE",
                             {QString::fromUtf8(d.aranan)});
        if (d.no.isNull())
            EXPECT_TRUE(rs->eof()) << d.aranan;
        else {
            ASSERT_EQ(rs->recordCount(), 1) << d.aranan;
            EXPECT_EQ(rs->value(0).toLongLong(), d.no.toLongLong()) << d.aranan;
        }
    }
}

// ---- the saved queries on a small book ----

class Gorunumler : public ::testing::Test {
protected:
    // Fills the book for each TEST_F anew. The expected tables in the tests below are worked out
    // from these rows, so a changed amount, date or name here has to be followed there.
    void SetUp() override
    {
        const char* musteri = "INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Adres, Il_Ad,"
                              " VergiDairesi, VergiKimlikNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // An invalid QVariant is bound as Null. That differs from the empty text given to customer
        // 10, and the tests check both.
        const QVariant N;
        // Inserted out of number order: the queries order by number.
        vt().exec(musteri, {40, "Kaya", "Ali", "Veli", 1, "Atatürk Cad. 5", "Ankara", "Çankaya", "1234567890"});
        vt().exec(musteri, {20, "Deniz", "Ticaret", "Ltd", N, N, N, N, N});
        vt().exec(musteri, {30, "Yılmaz", N, N, 1, N, N, N, N});
        vt().exec(musteri, {10, "Ege", "", N, 5, N, N, N, N});
        vt().exec(musteri, {50, N, N, N, 1, N, N, N, N});

        // Six values are bound: contract id, contract number, customer, date, amount and
        // FaizTutar. Series, Gun and Yaziyla are the same for all five contracts.
        const char* sozlesme = "INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar,"
                               " FaizTutar, Gun, Yaziyla) VALUES (?, 'A', ?, ?, ?, ?, ?, '30', 'yazı')";
        vt().exec(sozlesme, {1, 101, 40, "2023-05-05", 1000.0, 100.0});  // with invoice
        vt().exec(sozlesme, {2, 102, 30, "2023-11-15", 2000.0, 150.0});  // without invoice
        vt().exec(sozlesme, {3, 103, 99, "2023-06-01", 500.0, 10.0});    // customer missing
        // Null FaizTutar, to see which results of the view become Null with it.
        vt().exec(sozlesme, {4, 104, 20, "2024-01-10", 300.0, N});
        // No date and zero amounts: the date parts must be Null while the amounts stay 0. It
        // shares customer 40 with contract 1, so one customer appears twice in the view.
        vt().exec(sozlesme, {5, 105, 40, N, 0.0, 0.0});
        // Only contracts 1 and 4 get an invoice; the others must still appear in the print view,
        // with the invoice's value Null.
        vt().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID, BMVergisi, Tutar) VALUES ('F', 1, 1, 5, 100)");
        vt().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID, BMVergisi, Tutar) VALUES ('F', 2, 4, 7.5, 0)");

        // The two documents differ in Odenmesi, Null here and filled in the next, which is what
        // CekDurum turns into its Durum.
        vt().exec("INSERT INTO SozlesmeDetay (SozlesmeID, Vadesi, Banka, Meblag, Odenmesi, Kesideci, CekNo)"
                  " VALUES (1, '2023-06-05', 'Ziraat', 400, NULL, 'Ahmet', '11')");
        vt().exec("INSERT INTO SozlesmeDetay (SozlesmeID, Vadesi, Banka, Meblag, Odenmesi, Kesideci, CekNo)"
                  " VALUES (1, '2023-07-05', 'Garanti', 600, '2023-07-05', 'Mehmet', '12')");
    }
    // A member, so it is constructed before SetUp writes the rows and lives until the test has
    // ended.
    test::Env env;
};

// Status 1 puts the first name before the surname; any other status, Null included, puts the
// surname first. The blank between them is written even when one side or both are missing. The
// query has no ORDER BY, so the order by customer number must come from the view.
TEST_F(Gorunumler, MusteriQryDisplayNames)
{
    auto rs = vt().query("SELECT MusteriNo, Soyadi, Adi, Bulunacak FROM MusteriQry");
    const struct { qlonglong no; QString bulunacak; } beklenen[] = {
        {10, "Ege "},             // a company with an empty first name
        {20, "Deniz Ticaret"},    // Null legal status: surname first; father's name left out
        {30, " Yılmaz"},          // person without a first name: begins with the blank
        {40, "Ali Kaya"},         // person: first name first
        {50, " "},                // nothing at all still has its blank
    };
    ASSERT_EQ(rs->recordCount(), 5);
    for (long i = 0; i < 5; ++i) {
        EXPECT_EQ(rs->valueAt(i, 0).toLongLong(), beklenen[i].no) << i;
        EXPECT_EQ(rs->valueAt(i, 3).toString(), beklenen[i].bulunacak) << beklenen[i].no;
    }
    EXPECT_TRUE(rs->valueAt(2, 2).isNull()) << "Adi stays Null in its own column";
}

TEST_F(Gorunumler, SozlesmePrintRows)
{
    auto rs = vt().query("SELECT * FROM SozlesmePrint");
    // Contract 3 has no customer row and is left out; the rest by customer number.
    ASSERT_EQ(rs->recordCount(), 4);
    const QVariant N;
    // Worked for contract 1: Odenecek2 is 1000 - 100 = 900, Odenecek also takes off the invoice's
    // 5 and gives 895, DamgaVergi is 1000 * 0.0075 = 7.5. Contract 2 has no invoice, so Odenecek
    // is Null while Odenecek2 is 2000 - 150 = 1850. Contract 4 has an invoice but a Null
    // FaizTutar, so both are Null. Days and months below 10 get a leading zero, the others a
    // leading blank: "05" but " 15".
    const struct {
        qlonglong id;
        QString adSoyad;
        QVariant bmv, odenecek, odenecek2, gun, ay, yil, damga;
    } beklenen[] = {
        {4, "Deniz Ticaret", 7.5, N, N, " 10", "01", "2024", 2.25},
        {2, " Yılmaz", N, N, 1850.0, " 15", " 11", "2023", 15.0},
        {1, "Ali Kaya", 5.0, 895.0, 900.0, "05", "05", "2023", 7.5},
        {5, "Ali Kaya", N, N, 0.0, N, N, N, 0.0},
    };
    for (long i = 0; i < 4; ++i) {
        // Positions set this way count from 1, while the rows of valueAt count from 0.
        rs->setAbsolutePosition(i + 1);
        const auto& b = beklenen[i];
        SCOPED_TRACE(b.id);
        EXPECT_EQ(rs->value("SozlesmeID").toLongLong(), b.id);
        EXPECT_EQ(rs->value("AdSoyad").toString(), b.adSoyad);
        const std::pair<const char*, QVariant> alanlar[] = {
            {"BMVergisi", b.bmv}, {"Odenecek", b.odenecek}, {"Odenecek2", b.odenecek2}, {"TarihGun", b.gun},
            {"TarihAy", b.ay}, {"TarihYil", b.yil}, {"DamgaVergi", b.damga},
        };
        for (const auto& [alan, deger] : alanlar) {
            const QVariant v = rs->value(alan);
            // Nullness is compared first, because a Null read as a number is 0 and as a text is
            // empty; contract 5 expects a real 0 for Odenecek2 and Null for Odenecek.
            EXPECT_EQ(v.isNull(), deger.isNull()) << alan;
            if (!deger.isNull() && !v.isNull()) {
                // Amounts are compared as doubles; all else as exact text, so the leading blank of
                // " 15" counts.
                if (deger.typeId() == QMetaType::Double)
                    EXPECT_DOUBLE_EQ(v.toDouble(), deger.toDouble()) << alan;
                else
                    EXPECT_EQ(v.toString(), deger.toString()) << alan;
            }
        }
    }
    // The third row is contract 1, whose customer has address and tax office filled in; these
    // columns must pass through the view unchanged.
    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->value("Adres").toString(), QString::fromUtf8("Atatürk Cad. 5"));
    EXPECT_EQ(rs->value("VergiDairesi").toString(), QString::fromUtf8("Çankaya"));
    EXPECT_EQ(rs->value("Tarih").toString(), "2023-05-05");
    EXPECT_EQ(rs->value("SozlesmeNo").toLongLong(), 101);
    EXPECT_EQ(rs->value("Yaziyla").toString(), QString::fromUtf8("yazı"));

    // The view must also work when narrowed to one contract from outside.
    auto tek = vt().query("SELECT AdSoyad FROM SozlesmePrint WHERE SozlesmeID = ?", {2});
    ASSERT_EQ(tek->recordCount(), 1);
    EXPECT_EQ(tek->value(0).toString(), " Yılmaz");
}

TEST_F(Gorunumler, CekDurumMarksPaidDocuments)
{
    // GirisNo is given in order of insertion, so position 0 is the unpaid document and position 1
    // the paid one.
    auto rs = vt().query("SELECT GirisNo, Durum, Kesideci, CekNo FROM CekDurum ORDER BY GirisNo");
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->valueAt(0, 1).toString(), "Yok");
    EXPECT_EQ(rs->valueAt(1, 1).toString(), "Var");
    EXPECT_EQ(rs->valueAt(1, 2).toString(), "Mehmet");
    EXPECT_EQ(rs->valueAt(1, 3).toString(), "12");
}

// MusteriQry reads names kept up to date on every write of Musteri: whatever the write,
// it must show what the rule computes from Musteri itself.
TEST(Sema, MusteriQryFollowsEveryWriteOfMusteri)
{
    test::Env env;
    // Works the display name out afresh from Musteri, without the kept names. Null is written as
    // <N>, so a view that turned Null into an empty text would differ.
    auto dogrudan = [] {
        auto rs = vt().query("SELECT MusteriNo, Soyadi, Adi, CASE WHEN HukukiDurum = 1"
                             " THEN ifnull(Adi, '') || ' ' || ifnull(Soyadi, '')"
                             " ELSE ifnull(Soyadi, '') || ' ' || ifnull(Adi, '') END FROM Musteri ORDER BY MusteriNo");
        QStringList s;
        for (; !rs->eof(); rs->moveNext())
            s << QStringLiteral("%1|%2|%3|%4").arg(rs->value(0).toString(),
                                                  rs->isNull("Soyadi") ? "<N>" : rs->value(1).toString(),
                                                  rs->isNull("Adi") ? "<N>" : rs->value(2).toString(),
                                                  rs->value(3).toString());
        return s.join('\n').toStdString();
    };
    // The same text from the view, in the same form so the two can be compared whole. Without
    // ORDER BY here, a view in the wrong order fails too.
    auto gorunum = [] {
        auto rs = vt().query("SELECT MusteriNo, Soyadi, Adi, Bulunacak FROM MusteriQry");
        QStringList s;
        for (; !rs->eof(); rs->moveNext())
            s << QStringLiteral("%1|%2|%3|%4").arg(rs->value(0).toString(),
                                                  rs->isNull("Soyadi") ? "<N>" : rs->value(1).toString(),
                                                  rs->isNull("Adi") ? "<N>" : rs->value(2).toString(),
                                                  rs->value(3).toString());
        return s.join('\n').toStdString();
    };
    // The steps build on each other. Customer 3 becomes 7, is replaced, and is deleted later;
    // customer 9 becomes 5 and pushes out the old 5. SQLite runs delete triggers for a row removed
    // by REPLACE only when recursive_triggers is on, so the replace steps try a path that the
    // plain DELETE does not. "ignore" counts as successful although it writes nothing.
    const struct { const char* ne; const char* sql; bool basarili; } adimlar[] = {
        {"person", "INSERT INTO Musteri (MusteriNo, Soyadi, Adi, HukukiDurum) VALUES (5, 'Kaya', 'Ali', 1)", true},
        {"company", "INSERT INTO Musteri (MusteriNo, Soyadi, Adi, HukukiDurum) VALUES (3, 'Deniz', 'Tic.', 6)", true},
        {"no status, no name", "INSERT INTO Musteri (MusteriNo) VALUES (9)", true},
        {"first name changed", "UPDATE Musteri SET Adi = 'Veli' WHERE MusteriNo = 5", true},
        {"status set", "UPDATE Musteri SET HukukiDurum = 1, Soyadi = 'Ak' WHERE MusteriNo = 9", true},
        {"status cleared", "UPDATE Musteri SET HukukiDurum = NULL WHERE MusteriNo = 5", true},
        {"number changed", "UPDATE Musteri SET MusteriNo = 7 WHERE MusteriNo = 3", true},
        {"search key only", "UPDATE Musteri SET Aranacak = 'X'", true},
        {"duplicate refused", "INSERT INTO Musteri (MusteriNo, Soyadi) VALUES (7, 'Yeni')", false},
        {"replace", "INSERT OR REPLACE INTO Musteri (MusteriNo, Soyadi, Adi) VALUES (7, 'Ege', 'Ltd')", true},
        {"upsert", "INSERT INTO Musteri (MusteriNo, Soyadi) VALUES (5, 'Er') ON CONFLICT (MusteriNo) DO UPDATE SET Soyadi = excluded.Soyadi", true},
        {"number onto another by replace", "UPDATE OR REPLACE Musteri SET MusteriNo = 5 WHERE MusteriNo = 9", true},
        {"ignore", "INSERT OR IGNORE INTO Musteri (MusteriNo, Soyadi) VALUES (5, 'Yok')", true},
        {"delete", "DELETE FROM Musteri WHERE MusteriNo = 7", true},
        {"too long a name refused", "UPDATE Musteri SET Soyadi = '123456789012345678901' WHERE MusteriNo = 5", false},
    };
    for (const auto& a : adimlar) {
        bool oldu = true;
        try {
            vt().exec(QString::fromUtf8(a.sql));
        } catch (const db::Error&) {
            oldu = false;
        }
        EXPECT_EQ(oldu, a.basarili) << a.ne;
        // Compared after refused steps as well: a failed write must leave the kept names as they
        // were.
        EXPECT_EQ(gorunum(), dogrudan()) << a.ne;
    }
    {
        // No commit is called, so leaving the block undoes both writes, and the kept names have to
        // go back together with Musteri.
        db::Transaction t(vt());
        vt().exec("INSERT INTO Musteri (MusteriNo, Soyadi) VALUES (11, 'Geri')");
        vt().exec("DELETE FROM Musteri WHERE MusteriNo = 5");
    }  // rolled back
    EXPECT_EQ(gorunum(), dogrudan()) << "rollback";
    // Only customer 5 is left, the former 9: 7 was deleted, and the insert of 11 and the delete of
    // 5 were undone. The count also shows that the comparison above was not between two empty
    // texts.
    EXPECT_EQ(tekDeger("SELECT count(*) FROM MusteriQry").toInt(), 1);
}

// ---- creating the file, and the pieces of the upgrades ----

TEST(VeritabaniOlustur, NeverOverwritesAndLeavesNothingOnFailure)
{
    QTemporaryDir tmp;
    const QString p = tmp.filePath("doruval.mdb");
    {
        // The inner block closes the file, so its content is on disk before the call under test
        // meets it.
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kendi verim");
    }
    // An existing file is refused even though it is no database, and its bytes must stay the same.
    EXPECT_THROW(VeritabaniOlustur(p), db::Error);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kendi verim"));

    // The folder "yok" does not exist, so the file cannot be created.
    const QString yok = tmp.filePath("yok/doruval.mdb");
    EXPECT_THROW(VeritabaniOlustur(yok), db::Error);
    EXPECT_FALSE(QFile::exists(yok));
    // Hidden entries are listed too, so a leftover working file or a newly made folder would show
    // up beside the first file.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"doruval.mdb"}));
}

// Takes a new file back to an older form, applies the statements of the upgrades, and expects the
// same structure again. This ties the upgrade statements to the ones that create a new file:
// changing a type or default in only one of them fails here.
TEST(VeritabaniOlustur, UpgradePiecesBringAnOlderFileToTheNewForm)
{
    test::Env env;
    // One line per column with its type, not-null flag, default and key flag, for five tables.
    // "notnull" is quoted because it is a keyword in SQLite.
    auto yapi = [] {
        QStringList s;
        for (const char* t : {"Fatura", "Sozlesme", "SozlesmeDetay", "Hesap", "HesapDetay"}) {
            auto rs = vt().query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('%1')").arg(t));
            for (; !rs->eof(); rs->moveNext())
                s << QStringLiteral("%1.%2 %3 %4 %5 %6").arg(t, rs->value(0).toString(), rs->value(1).toString(),
                                                             rs->value(2).toString(), rs->value(3).toString(),
                                                             rs->value(4).toString());
        }
        s.sort();  // an added column stands last; what counts is that it is there, as in a new file
        return s.join(QLatin1Char('\n')).toStdString();
    };
    // Taken before anything is dropped; this is the form to reach again.
    const std::string yeni = yapi();

    // An older file: no worksheet tables, no stamp duty, no old-lira copies.
    vt().execScript("DROP TABLE Hesap; DROP TABLE HesapDetay; DROP VIEW SozlesmePrint;"
                    " ALTER TABLE Fatura DROP COLUMN PulBedeli;");
    for (const QString& k : FaturaTLKolonlari())
        vt().exec(QStringLiteral("ALTER TABLE Fatura DROP COLUMN %1").arg(k));
    // These are dropped by name but added back from the lists below. A name added to a list has to
    // be dropped here as well, or ADD COLUMN meets a column that is already there and throws.
    vt().exec("ALTER TABLE Sozlesme DROP COLUMN TutarTL");
    vt().exec("ALTER TABLE Sozlesme DROP COLUMN FaizTutarTL");
    vt().exec("ALTER TABLE SozlesmeDetay DROP COLUMN MeblagTL");
    // Proves that the drops changed something; otherwise the equality at the end would say nothing
    // about the upgrade.
    ASSERT_NE(yapi(), yeni);

    vt().exec(SozlesmePrintSql());
    vt().exec(HesapTabloSql());
    vt().exec(HesapDetayTabloSql());
    vt().exec("ALTER TABLE Fatura ADD COLUMN " + PulBedeliKolonSql());
    // The old-lira copies come after the stamp duty, as in a new file.
    for (const QString& k : FaturaTLKolonlari())
        vt().exec("ALTER TABLE Fatura ADD COLUMN " + KolonTanimi("Fatura", k));
    for (const QString& k : SozlesmeTLKolonlari())
        vt().exec("ALTER TABLE Sozlesme ADD COLUMN " + KolonTanimi("Sozlesme", k));
    for (const QString& k : SozlesmeDetayTLKolonlari())
        vt().exec("ALTER TABLE SozlesmeDetay ADD COLUMN " + KolonTanimi("SozlesmeDetay", k));
    // Since yapi sorts its lines, this compares which columns exist and how they are declared, not
    // their positions.
    EXPECT_EQ(yapi(), yeni);
    // The view is not part of yapi, so its 26 columns are checked apart.
    EXPECT_EQ(kolonlar("SozlesmePrint").size(), 26);
    // A column the table does not know gives an empty definition rather than an error.
    EXPECT_TRUE(KolonTanimi("Fatura", "Yok").isEmpty());
}


// The benchmarks' book, made small: the rows keep the invariants the windows keep.
TEST(Defter, SmallBookKeepsTheInvariants)
{
    QTemporaryDir tmp;
    // Sizes of the generated book: customers, contracts, documents, and invoices that belong to no
    // contract. The counts expected below repeat these numbers.
    DefterOlcu olcu;
    olcu.musteri = 300;
    olcu.sozlesme = 1200;
    olcu.belge = 7000;
    olcu.serbestFatura = 20;
    const QString p1 = tmp.filePath("a.mdb"), p2 = tmp.filePath("b.mdb");
    DefterUret(p1, olcu);
    // A second run on the same path must refuse to touch the existing book.
    EXPECT_THROW(DefterUret(p1, olcu), db::Error);
    DefterUret(p2, olcu);

    db::Connection c;
    c.open(p1);
    // Reads the first value without looking for the end of the rows, so it suits only queries that
    // give a row for certain; those passed to it are bare aggregates.
    auto deger = [&](const char* sql) { return c.query(QString::fromUtf8(sql))->value(0).toString(); };
    // Most queries count the rows that break a rule, so "0" is the good answer. Amounts are
    // compared with a small tolerance because they are doubles. Dates are ISO texts, whose text
    // order is date order: before 2005-01-01 TutarTL is Tutar times 1000000, so 250.5 goes with
    // 250500000, and from that day on it is Null. A comparison with Null is not true in SQL, so a
    // row with Null in a compared column is not counted as a breach.
    const struct { const char* sql; const char* beklenen; } durumlar[] = {
        {"SELECT count(*) FROM Musteri", "300"},
        {"SELECT count(*) FROM Sozlesme", "1200"},
        {"SELECT count(*) FROM SozlesmeDetay", "7000"},
        {"SELECT count(*) FROM MusteriQry", "300"},
        {"SELECT count(*) FROM Fatura WHERE SozlesmeID IS NULL AND Aciklama <> ''", "20"},
        {"SELECT count(*) > 900 FROM Fatura WHERE SozlesmeID IS NOT NULL", "1"},
        {"SELECT count(*) FROM Sozlesme s WHERE NOT EXISTS (SELECT 1 FROM SozlesmeDetay d WHERE d.SozlesmeID = s.SozlesmeID)", "0"},
        {"SELECT count(*) FROM SozlesmeDetay d JOIN Sozlesme s ON s.SozlesmeID = d.SozlesmeID"
         " WHERE d.SozlesmeSeri <> s.SozlesmeSeri OR d.SozlesmeNo <> s.SozlesmeNo OR d.Doviz <> s.Doviz", "0"},
        {"SELECT count(*) FROM Fatura f JOIN Sozlesme s ON s.SozlesmeID = f.SozlesmeID"
         " WHERE f.SozlesmeSeri <> s.SozlesmeSeri OR f.SozlesmeNo <> s.SozlesmeNo OR f.MusteriNo <> s.MusteriNo"
         " OR f.Tarih <> s.Tarih OR abs(f.Tutar - s.FaizTutar) > 0.001", "0"},
        {"SELECT count(*) FROM (SELECT SozlesmeID FROM Fatura WHERE SozlesmeID IS NOT NULL GROUP BY 1 HAVING count(*) > 1)", "0"},
        {"SELECT count(*) FROM Sozlesme s WHERE abs(s.Tutar - (SELECT sum(Meblag) FROM SozlesmeDetay d"
         " WHERE d.SozlesmeID = s.SozlesmeID)) > 0.005", "0"},
        {"SELECT count(*) FROM Sozlesme WHERE MusteriNo NOT IN (SELECT MusteriNo FROM Musteri)", "0"},
        {"SELECT count(*) FROM Sozlesme WHERE Doviz <> 'TRL' AND NOT EXISTS (SELECT 1 FROM Kur k"
         " WHERE k.Tarih = Sozlesme.Tarih AND k.Doviz = Sozlesme.Doviz)", "0"},
        {"SELECT count(*) FROM Kur WHERE Kur <= 0 OR CaprazKur <= 0 OR Doviz = 'TRL'", "0"},
        {"SELECT count(*) FROM SozlesmeDetay WHERE Karsilik <> 'Var' OR Vadesi < (SELECT Tarih FROM Sozlesme s"
         " WHERE s.SozlesmeID = SozlesmeDetay.SozlesmeID)", "0"},
        {"SELECT count(*) FROM Sozlesme WHERE Tarih < '2005-01-01' AND (TutarTL IS NULL OR abs(TutarTL - Tutar * 1000000) > 1)", "0"},
        {"SELECT count(*) FROM Sozlesme WHERE Tarih >= '2005-01-01' AND TutarTL IS NOT NULL", "0"},
        {"SELECT count(*) FROM Firma WHERE SozlesmeSeri <> '' AND FaturaSeri <> '' AND Soyadi <> ''", "1"},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(deger(d.sql), QString::fromLatin1(d.beklenen)) << d.sql;

    // Persons and companies both, with the search key by its rule.
    EXPECT_EQ(deger("SELECT count(DISTINCT CASE WHEN HukukiDurum = 1 THEN 1 ELSE 0 END) FROM Musteri"), "2");
    // The stored key is rebuilt from the three names by the program's own function. Fatal, so one
    // broken rule stops at the first customer instead of reporting hundreds.
    auto m = c.query("SELECT Soyadi, Adi, BabaAdi, Aranacak FROM Musteri");
    for (; !m->eof(); m->moveNext())
        ASSERT_EQ(m->value(3).toString(), AranacakOlustur(m->value(0).toString(), m->value(1).toString(),
                                                         m->value(2).toString()));

    // The same seed gives the same book.
    db::Connection c2;
    c2.open(p2);
    // Each query folds a table into one value. The texts follow the order in which the rows are
    // read, so rows written in another order differ too. ifnull around Adi matters: joining a Null
    // makes the whole piece Null, and group_concat would skip that customer unnoticed.
    for (const char* sql : {"SELECT group_concat(MusteriNo || Soyadi || ifnull(Adi, ''), ',') FROM Musteri",
                            "SELECT group_concat(SozlesmeID || '/' || MusteriNo || '/' || Tutar || '/' || Yaziyla, ',') FROM Sozlesme",
                            "SELECT sum(Meblag), count(Odenmesi), group_concat(Kesideci, '') FROM SozlesmeDetay",
                            "SELECT group_concat(Tarih || Doviz || Kur, ',') FROM Kur"})
        EXPECT_EQ(c.query(sql)->value(0), c2.query(sql)->value(0)) << sql;
}

} // namespace

namespace {

// What a tool that registers nothing of the program's can do with the file.
void yabanciAractaAcilir(const QString& yol)
{
    // Opened through the plain SQLite interface and read-only, so neither the collations and
    // functions that the program adds to its connections nor a repair on opening can help.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(yol).constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Returns the first row's value, or "HATA: " and SQLite's message. A collation or function
    // that SQLite does not know shows up when the statement is prepared.
    auto tek = [&](const QString& sql) {
        sqlite3_stmt* s = nullptr;
        QString sonuc;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            return QStringLiteral("HATA: ") + QString::fromUtf8(sqlite3_errmsg(h));
        int r;
        // Goes on to the last row although only one value is kept, because an error may come only
        // at a later row.
        while ((r = sqlite3_step(s)) == SQLITE_ROW)
            if (sonuc.isEmpty())
                sonuc = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        // Any end other than SQLITE_DONE is an error and replaces the value read so far. The
        // message is taken before finalize, while it still belongs to this statement.
        if (r != SQLITE_DONE)
            sonuc = QStringLiteral("HATA: ") + QString::fromUtf8(sqlite3_errmsg(h));
        // An open statement would make sqlite3_close below refuse to close the handle.
        sqlite3_finalize(s);
        return sonuc;
    };
    // SQLite answers with the single row "ok" for a sound file, otherwise with descriptions of the
    // problems.
    EXPECT_EQ(tek("PRAGMA integrity_check"), "ok");
    QStringList adlar;
    {
        sqlite3_stmt* s = nullptr;
        // Needs its own statement because tek keeps only one value. SQLite's internal tables are
        // left out.
        ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') "
                                        "AND name NOT LIKE 'sqlite_%'", -1, &s, nullptr), SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW)
            adlar << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    // Keeps the loop below from passing on a file with few or no tables.
    EXPECT_GE(adlar.size(), 15);
    for (const QString& ad : adlar) {
        SCOPED_TRACE(ad.toStdString());
        // Views are run as well as tables, so one that depends on something the program registers
        // fails here. A count is a number and cannot be mistaken for the "HATA" prefix.
        EXPECT_FALSE(tek("SELECT count(*) FROM (SELECT * FROM " + ad + ")").startsWith("HATA")) << tek("SELECT * FROM " + ad).toStdString();
    }
    // Nothing in the schema names the program's own collations or functions.
    EXPECT_EQ(tek("SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%TR_NOCASE%' OR sql LIKE '%TURKCE%' "
                  "OR sql LIKE '%trfold%'"), "0");
    sqlite3_close(h);
}

// Both ways of making a file are tried: the empty delivered database and a book filled by the
// generator, whose rows also put the indexes through the integrity check.
TEST(YabanciArac, TeslimVeritabaniVeUretilenDefterAcilir)
{
    QTemporaryDir klasor;
    const QString teslim = klasor.filePath("doruval.mdb");
    VeritabaniOlustur(teslim);
    yabanciAractaAcilir(teslim);

    DefterOlcu kucuk;
    kucuk.musteri = 300;
    kucuk.sozlesme = 600;
    kucuk.belge = 2000;
    kucuk.serbestFatura = 20;
    const QString defter = klasor.filePath("defter.mdb");
    DefterUret(defter, kucuk);
    yabanciAractaAcilir(defter);
}

} // namespace

namespace {

TEST(YabanciArac, EskiDosyaninMusteriTablosuYenidenKurulur)
{
    // A file of an earlier build: the duplicate key declared with the program's collation.
    test::Env env;
    // The same connection that vt() and tekDeger use, so the checks below see the file after it is
    // closed and opened again.
    db::Connection& c = db::Baglanti();
    // One customer with status 1 and one without, so both name orders can be checked after the
    // rebuild. The Turkish letters show whether the texts survive the copying.
    c.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, HukukiDurum, Aranacak) VALUES (1, 'Şişli', 'Ali', 1, 'ŞişliAli')");
    c.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, Aranacak) VALUES (2, 'Kaya', 'Veli', 'KayaVeli')");
    // Edits the stored text of the table definition directly, since ALTER TABLE cannot change a
    // column's collation. The rows are not touched.
    c.execScript("PRAGMA writable_schema = ON;"
                 "UPDATE sqlite_schema SET sql = replace(sql, 'Aranacak TEXT', 'Aranacak TEXT COLLATE TR_NOCASE') "
                 "WHERE name = 'Musteri';"
                 "PRAGMA writable_schema = OFF;");
    // The open connection may still hold the definition it parsed before the edit; opening the
    // file again makes it read the changed text.
    c.close();
    c.open(env.dbPath());
    // Makes sure the replacement found its text. If the declaration were written differently,
    // nothing would change and the repair would have nothing to do.
    ASSERT_TRUE(tekDeger("SELECT sql FROM sqlite_schema WHERE name = 'Musteri'").toString().contains("TR_NOCASE"));

    // True means the table was rebuilt, false that there was nothing to repair.
    EXPECT_TRUE(SemaOnar(c));
    EXPECT_FALSE(SemaOnar(c));   // once is enough
    // Numbers, names and search keys must come through the rebuild unchanged and in the same
    // order.
    EXPECT_EQ(tekDeger("SELECT group_concat(MusteriNo || Soyadi || Aranacak, ' ') FROM Musteri").toString(),
              "1ŞişliŞişliAli 2KayaKayaVeli");
    EXPECT_EQ(tekDeger("SELECT group_concat(Bulunacak, '|') FROM MusteriQry").toString(), "Ali Şişli|Kaya Veli");
    // Its triggers and index are back.
    c.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, Aranacak) VALUES (3, 'Öz', 'Can', 'ÖzCan')");
    // Customer 3 has no status, so the surname comes first. The name can appear in the view only
    // if the insert was followed there, which needs the triggers on the new table.
    EXPECT_EQ(tekDeger("SELECT Bulunacak FROM MusteriQry WHERE MusteriNo = 3").toString(), "Öz Can");
    EXPECT_EQ(tekDeger("SELECT count(*) FROM sqlite_schema WHERE name = 'Musteri_Aranacak'").toInt(), 1);
    // There are no contracts, so 0 is right; the point is that the view still runs against the
    // rebuilt Musteri.
    EXPECT_EQ(tekDeger("SELECT count(*) FROM SozlesmePrint").toInt(), 0);
    // Closed first, so that the plain SQLite handle opens the file without this connection still
    // holding it.
    c.close();
    yabanciAractaAcilir(env.dbPath());
}

} // namespace
