// The drawer document report: the name search (Turkish letters, quotes, the operator's
// wildcards), the choice of names, the documents with their own contract and customer.
#include "reports/frmKesideciBilgi.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/Grid.h"
#include "platform/Liste.h"
#include "reports/rapor_veri.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

// Members are built in the order written and destroyed in reverse, so the window frame goes first,
// then the message seam, then the environment. Keep that order when adding a member that needs one
// of them.
struct KesideciTest : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    veri::Cerceve cerceve;

    // The window is opened by its registered name and surucu::isle() runs once before the pointer
    // is handed out. The result can be null, which the first test checks before using it.
    frmKesideciBilgi* ac()
    {
        auto* w = cerceve.ac<frmKesideciBilgi>("frmKesideciBilgi");
        surucu::isle();
        return w;
    }
    // The texts are sorted so that a comparison doesn't depend on the order of the list. Repeated
    // texts stay, so an entry listed twice where one is expected still fails.
    static QStringList liste(frmKesideciBilgi* w)
    {
        QStringList l;
        for (int i = 0; i < w->lstKesideci->count(); ++i)
            l << w->lstKesideci->text(i);
        l.sort();
        return l;
    }
    // Text and box are both set on each call, so nothing carries over from an earlier search in
    // the same window. The click on cmdDoldur is what runs the search.
    static void ara(frmKesideciBilgi* w, const QString& metin, bool bas)
    {
        w->txtAranacak->setText(metin);
        w->chkBas->setChecked(bas);
        surucu::tikla(w->cmdDoldur);
    }
    // Chooses every entry of that text.
    static void sec(frmKesideciBilgi* w, const QString& ad)
    {
        // The comparison is exact, letter case included. Entries already chosen stay chosen, and a
        // name that isn't in the list chooses nothing without failing, so the caller's later
        // checks have to notice it.
        for (int i = 0; i < w->lstKesideci->count(); ++i)
            if (w->lstKesideci->text(i) == ad)
                w->lstKesideci->setSelected(i, true);
    }

    // Each document hangs on contract 1, which belongs to customer 1. No amount is given, and the
    // tests that read the total of one such document expect 100,00.
    void defter()
    {
        veri::musteri(1, "Yılmaz", "Ayşe");
        veri::musteri(2, "Kaya Ltd.", "", QVariant(), 5);
        veri::sozlesme({1, "AA", 123, 1, "2026-01-05"});
        veri::sozlesme({2, "AA", 124, 2, "2026-01-06"});
        // Besides the Turkish letters, three names carry characters with a meaning in SQL: the
        // quote ends a text, and in LIKE the underscore stands for one character and the percent
        // sign for a run of them.
        const char* adlar[] = {"Şükrü Öztürk", "ŞÜKRÜ ÖZ", "O'Neil Ltd.", "Ahmet Işık", "İsmail Şen", "Tahta_Ltd",
                               "Ahmet%Oğul"};
        int gun = 1;
        // The counter is padded to two digits, so the due dates run from 2026-02-01 to 2026-02-07
        // in ISO form. The text from qPrintable lives only until the call ends.
        for (const char* ad : adlar)
            veri::belge({1, "AA", 123, QString::fromUtf8(ad), qPrintable(QStringLiteral("2026-02-%1").arg(gun++, 2, 10,
                                                                                                        QLatin1Char('0'))),
                         "2026-02-01"});
        veri::belge({1, "AA", 123, QVariant(), "2026-02-20", "2026-02-20"});   // no drawer: never matches
    }
};

TEST_F(KesideciTest, SearchByTurkishLettersQuotesAndWildcards)
{
    defter();
    frmKesideciBilgi* w = ac();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Keşideciye Göre Belgeler");
    EXPECT_TRUE(w->txtAranacak->hasFocus());
    // With bas set the name has to begin with the text: "ÖZ" then finds nothing, while "öz"
    // without it finds both names containing it. The underscore in "_ahta" stands for the T of
    // Tahta_Ltd. An empty text lists the seven names but not the document without a drawer.
    struct Satir {
        const char* metin;
        bool bas;
        QStringList bulunan;
    } satirlar[] = {
        {"şükrü", false, {"ŞÜKRÜ ÖZ", "Şükrü Öztürk"}},
        {"ÖZ", true, {}},
        {"öz", false, {"ŞÜKRÜ ÖZ", "Şükrü Öztürk"}},
        {"ışık", false, {"Ahmet Işık"}},
        {"işık", false, {}},                      // i and ı are two letters
        {"iSMAİL", true, {"İsmail Şen"}},
        {"o'neil", true, {"O'Neil Ltd."}},
        {"'", false, {"O'Neil Ltd."}},
        {"ahmet", true, {"Ahmet Işık", "Ahmet%Oğul"}},
        {"met", true, {}},
        {"met", false, {"Ahmet Işık", "Ahmet%Oğul"}},
        {"a%t", true, {"Ahmet Işık", "Ahmet%Oğul"}},   // the operator's % keeps its meaning
        {"tahta_", true, {"Tahta_Ltd"}},
        {"_ahta", true, {"Tahta_Ltd"}},
        {"", false, {"Ahmet Işık", "Ahmet%Oğul", "İsmail Şen", "O'Neil Ltd.", "Tahta_Ltd", "ŞÜKRÜ ÖZ", "Şükrü Öztürk"}},
    };
    // One window serves all the searches, so each has to replace the list of the one before.
    // Entries left over from a broad search would show up in a narrow one.
    for (const Satir& s : satirlar) {
        ara(w, QString::fromUtf8(s.metin), s.bas);
        QStringList beklenen = s.bulunan;
        // The same sort as in liste() is used, so both sides agree on where the Turkish letters
        // fall.
        beklenen.sort();
        EXPECT_EQ(liste(w), beklenen) << s.metin << (s.bas ? " başlayan" : "");
    }
    // A search that finds nothing, as several rows do, is no reason for a message.
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(KesideciTest, NameWithAQuoteSelectsItsDocuments)
{
    defter();
    frmKesideciBilgi* w = ac();
    // The quote passes through two queries: here as search text, and on cmdBilgiGoster as part of
    // the chosen name.
    ara(w, "O'", false);
    sec(w, "O'Neil Ltd.");
    surucu::tikla(w->cmdBilgiGoster);
    ASSERT_TRUE(w->rapor());
    EXPECT_EQ(veri::sutun(w->rapor(), "Kesideci"), QStringList({"O'Neil Ltd."}));
    // The column joins series and number with a hyphen: "AA" and 123 give "AA-123".
    EXPECT_EQ(veri::sutun(w->rapor(), "SozlesmeNo"), QStringList({"AA-123"}));
    // First name comes before surname here, the reverse of the order in which veri::musteri takes
    // them.
    EXPECT_EQ(veri::sutun(w->rapor(), "Bulunacak"), QStringList({"Ayşe Yılmaz"}));
    EXPECT_EQ(w->txtAdet->text(), "1");
    EXPECT_EQ(w->txtToplam->text(), "100,00");
}

TEST_F(KesideciTest, DrawerOfThreeDocumentsAndRepeatedSeriesAndNumber)
{
    veri::musteri(1, "Yılmaz", "Ayşe");
    veri::musteri(2, "Kaya", "Ali");
    // Two contracts of the same series and number, each with its own customer.
    veri::sozlesme({1, "AA", 7, 1, "2026-01-05"});
    // Documents must find their contract by its key, the first value. Joined by series and number,
    // each document of AA 7 would appear twice, once for each customer.
    veri::sozlesme({2, "AA", 7, 2, "2026-01-06"});
    veri::sozlesme({3, "AA", 8, 99, "2026-01-06"});   // its customer is missing
    veri::belge({1, "AA", 7, "Demir A.Ş.", "2026-02-01", "2026-02-01", 10.25});
    veri::belge({1, "AA", 7, "Demir A.Ş.", "2026-02-03", QVariant(), 20});
    veri::belge({2, "AA", 7, "Demir A.Ş.", "2026-02-02", "2026-02-02", 30});
    veri::belge({3, "AA", 8, "Demir A.Ş.", "2026-02-04", "2026-02-04", 40});
    // Together with the document of contract 3, this one is listed by the search but left out of
    // the report, since no customer can be reached from it. So five entries come down to three
    // documents.
    veri::belge({4, "AA", 9, "Demir A.Ş.", "2026-02-05", "2026-02-05", 50});   // its contract is missing
    veri::belge({1, "AA", 7, "Başka", "2026-02-06", "2026-02-06", 60});
    frmKesideciBilgi* w = ac();
    ara(w, "demir", false);
    ASSERT_EQ(w->lstKesideci->count(), 5);   // once per document
    w->lstKesideci->setSelected(3, true);     // any one entry stands for the name
    surucu::tikla(w->cmdBilgiGoster);
    // Rows come by due date and not by order of entry: 1 February, 2 February, then 3 February.
    // The middle one belongs to contract 2 and so to the other customer.
    EXPECT_EQ(veri::sutun(w->rapor(), "Bulunacak"), QStringList({"Ayşe Yılmaz", "Ali Kaya", "Ayşe Yılmaz"}));
    EXPECT_EQ(veri::sutun(w->rapor(), "Meblag"), QStringList({"10.25", "30", "20"}));
    EXPECT_EQ(w->txtAdet->text(), "3");
    // The total is 10.25 + 30 + 20, without the 40 and 50 of the documents that have no customer.
    EXPECT_EQ(w->txtToplam->text(), "60,25");
    // The grid shows the amount without its decimals, while the recordset above still holds 10.25.
    EXPECT_EQ(w->dGridDetay->cellText(0, w->dGridDetay->columnIndex("Meblag")), "10");
    EXPECT_EQ(w->dGridDetay->cellText(0, w->dGridDetay->columnIndex("Vadesi")), "01.02.2026");

    // Every entry chosen: the same documents once each.
    for (int i = 0; i < w->lstKesideci->count(); ++i)
        w->lstKesideci->setSelected(i, true);
    surucu::tikla(w->cmdBilgiGoster);
    // Five chosen entries carry one name, and the choice is by name, so nothing is counted twice.
    EXPECT_EQ(w->rapor()->recordCount(), 3);

    // A date given leaves out the document without a collection date.
    struct Satir {
        // Both bounds include their own day. From 02.02.2026 only the 30 collected that day is
        // left, and until 01.02.2026 only the 10.25. From 03.02.2026 nothing is left, because the
        // 20 has no collection date, and the total of nothing reads ",00".
        const char* bas;
        const char* son;
        QStringList tutarlar;
        QString toplam;
    } satirlar[] = {
        {"02.02.2026", "", {"30"}, "30,00"},
        {"", "01.02.2026", {"10.25"}, "10,25"},
        {"03.02.2026", "", {}, ",00"},
    };
    // The choice made above stays in force for all three rows, as only the date boxes change
    // between runs.
    for (const Satir& s : satirlar) {
        w->txtBastar->setText(s.bas);
        w->txtSonTar->setText(s.son);
        surucu::tikla(w->cmdBilgiGoster);
        EXPECT_EQ(veri::sutun(w->rapor(), "Meblag"), s.tutarlar) << s.bas << s.son;
        EXPECT_EQ(w->txtToplam->text(), s.toplam);
    }
    // After the last row the count is a written 0 and not an empty box, unlike a run with no name
    // chosen.
    EXPECT_EQ(w->txtAdet->text(), "0");
    EXPECT_TRUE(seam.shown().empty());
}

// A chosen name selects its documents whatever their letter case, by Turkish rules.
TEST_F(KesideciTest, ChosenNameIgnoresLetterCase)
{
    veri::musteri(1, "Yılmaz", "Ayşe");
    veri::sozlesme({1, "AA", 7, 1, "2026-01-05"});
    const char* adlar[] = {"Demir A.Ş.", "DEMİR A.Ş.", "demir a.ş.", "Demır A.Ş.", "DEMIR A.Ş.", "Demir A.Ş. Ltd"};
    int gun = 1;
    for (const char* ad : adlar) {
        // Amount and day are the same number, so the amounts in the report tell which spellings
        // were taken: 1 is "Demir A.Ş." and 5 is "DEMIR A.Ş.".
        veri::belge({1, "AA", 7, QString::fromUtf8(ad),
                     qPrintable(QStringLiteral("2026-02-%1").arg(gun, 2, 10, QLatin1Char('0'))), QVariant(),
                     double(gun)});
        // Raised only after the call, because both the date and the amount read it.
        ++gun;
    }
    // The chosen spelling brings in its other spellings, but the whole name has to match. "Demir
    // A.Ş. Ltd" (6) is listed by "dem" too, yet it isn't reported with "Demir A.Ş.".
    struct Satir {
        const char* arama;
        const char* secilen;
        QStringList tutarlar;
    } satirlar[] = {
        {"dem", "demir a.ş.", {"1", "2", "3"}},   // i and İ one letter, ı and I another
        {"DEMİR", "DEMİR A.Ş.", {"1", "2", "3"}},
        {"dem", "DEMIR A.Ş.", {"4", "5"}},
        {"a.ş. ltd", "Demir A.Ş. Ltd", {"6"}},
    };
    frmKesideciBilgi* w = ac();
    for (const Satir& s : satirlar) {
        // A new search also drops the choice of the row before. Otherwise the third row would give
        // 1, 2 and 3 besides 4 and 5.
        ara(w, QString::fromUtf8(s.arama), false);
        sec(w, QString::fromUtf8(s.secilen));
        surucu::tikla(w->cmdBilgiGoster);
        EXPECT_EQ(veri::sutun(w->rapor(), "Meblag"), s.tutarlar) << s.secilen;
        EXPECT_EQ(w->txtAdet->text(), QString::number(s.tutarlar.size())) << s.secilen;
    }
    EXPECT_TRUE(seam.shown().empty());
}

// The cells of a row, kind and value, as one text: of every row the drawer, due date and
// amount (one amount a document), of every thousandth all.
std::vector<QString> satirlar(const db::RecordsetPtr& rs)
{
    // A missing report gives no rows, so a run with no name chosen can be compared with a query
    // that finds nothing.
    std::vector<QString> out;
    if (!rs)
        return out;
    // Rows may still be arriving in the background, and recordCount() is only final after this
    // wait.
    rs->waitFilled();
    for (long r = 0; r < rs->recordCount(); ++r) {
        QString t;
        for (int c = 0; c < rs->fieldCount(); ++c) {
            // Columns 3, 8 and 10 are Kesideci, Vadesi and Meblag in the column order of the query
            // below. A change in that order has to be followed here. Rows 0, 1000, 2000 and so on
            // give all their cells.
            if (r % 1000 != 0 && c != 3 && c != 8 && c != 10)
                continue;
            const QVariant v = rs->valueAt(r, c);
            // The type name keeps a number apart from the same digits held as text, and the
            // separator keeps neighbouring cells from running together.
            t += QString::fromLatin1(v.typeName() ? v.typeName() : "null") + ':' + v.toString() + '\x1f';
        }
        out.push_back(t);
    }
    return out;
}

// On a book long enough for a choice of most of it, each choice gives the documents of the
// names read by hand, in due-date order, then by name and key.
TEST_F(KesideciTest, ChoicesGiveTheDocumentsOfTheirNamesInEverySpelling)
{
    veri::musteri(1, "Yılmaz", "Ayşe");
    veri::sozlesme({1, "AA", 7, 1, "2026-01-05"});
    // Five names of 70 documents each, the rest shared by six (58,000 or so each); two
    // documents in three collected on some day.
    const QStringList adlar{"DEMİR A.Ş.", "Ahmet Işık", "AHMET IŞIK", "Özgür", "ÖZGÜR", "Demir A.Ş.",
                            "Demır A.Ş.", "DEMIR A.Ş.", "Kaya Ltd", "Zeynep", "Ali Can"};
    // A whole list of names travels as one JSON text, so a single placeholder serves any number of
    // names.
    auto json = [](const QStringList& l) {
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(l)).toJson(QJsonDocument::Compact));
    };
    // In each 5000 rows the first five take the rare names and the others go round six: i = 5002
    // gives index 2, "AHMET IŞIK", and i = 7 gives 5 + 1 = 6, "Demır A.Ş.". Due dates repeat over
    // 97 days, so ties are many and the order by name and key matters. Meblag is i itself and so
    // identifies the document.
    db::Baglanti().exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 349999)"
        " INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, Banka, Vadesi, Gun,"
        " Meblag, Doviz, Odenmesi)"
        " SELECT 1, 'AA', 7, 'Çek',"
        " json_extract(?, '$[' || CASE WHEN i % 5000 < 5 THEN i % 5000 ELSE 5 + i % 6 END || ']'), 'Banka',"
        " date('2026-01-01', '+' || (i * 7 % 97) || ' days'), 0, i, 'TRL',"
        " CASE WHEN i % 3 = 0 THEN NULL ELSE date('2026-01-01', '+' || (i * 11 % 83) || ' days') END FROM n",
        {json(adlar)});
    // The names are taken as listed, so each case has to name all the spellings it expects.
    auto beklenen = [&](const QStringList& adlar, const char* bas, const char* son) {
        QString kosul;
        QVariantList p{json(adlar)};
        // An empty date adds neither condition nor value, which keeps placeholders and values in
        // step. The names come first, as their placeholder stands before the date conditions in
        // the statement. A document without a collection date fails either comparison.
        for (const auto& [tarih, karsi] : {std::pair{bas, ">="}, std::pair{son, "<="}})
            if (*tarih) {
                kosul += QStringLiteral(" AND d.Odenmesi %1 ?").arg(QLatin1String(karsi));
                p << QString::fromLatin1(tarih);
            }
        return satirlar(db::Baglanti().query(
            "SELECT q.Bulunacak, d.SozlesmeSeri || '-' || d.SozlesmeNo, d.Tip, d.Kesideci, d.Banka, d.Sube,"
            " d.HesapNo, d.CekNo, d.Vadesi, d.Gun, d.Meblag, d.Doviz, d.Karsilik, d.Odenmesi, d.SozlesmeSeri,"
            " d.MeblagTL FROM SozlesmeDetay d JOIN Sozlesme s ON s.SozlesmeID = d.SozlesmeID"
            " JOIN MusteriQry q ON q.MusteriNo = s.MusteriNo"
            " WHERE d.Kesideci IN (SELECT value FROM json_each(?))" + kosul
                + " ORDER BY d.Vadesi, d.Kesideci, d.rowid",
            p));
    };
    auto disinda = [&](const QStringList& cikan) {
        QStringList l = adlar;
        for (const QString& ad : cikan)
            l.removeAll(ad);
        return l;
    };
    // The name is one exact spelling. Entries are counted from the top of the list.
    struct Degis {
        const char* ad;
        int adet;   // entries of that name whose choice is turned over; -1 every one
    };
    // The expected names can go beyond the chosen spellings: two entries of "AHMET IŞIK" also
    // bring "Ahmet Işık". In "all but many", 69 of the 70 "ÖZGÜR" entries are left out, and the
    // one that remains keeps both spellings in the report.
    struct Satir {
        const char* durum;
        const char* arama;
        // This also decides what the changes mean, since they toggle: after everything was chosen
        // they take entries out, otherwise they add them.
        bool hepsi;   // every entry chosen before the changes
        std::vector<Degis> degis;
        QStringList adlar;
        const char* bas = "";   // collection dates, ISO
        const char* son = "";
    } durumlar[] = {
        {"none", "", false, {}, {}},
        {"one", "", false, {{"DEMİR A.Ş.", 1}}, {"Demir A.Ş.", "DEMİR A.Ş."}},
        {"a few", "a", false, {{"AHMET IŞIK", 2}, {"Kaya Ltd", 1}}, {"Ahmet Işık", "AHMET IŞIK", "Kaya Ltd"}},
        {"all", "", true, {}, adlar},
        // Every entry of one spelling left out keeps the name while another spelling is chosen;
        // every spelling left out drops it; some entries of a name left out keep it.
        {"all but a few", "", true, {{"DEMİR A.Ş.", -1}, {"Özgür", -1}, {"ÖZGÜR", -1}, {"Zeynep", 3}},
         adlar.mid(0, 3) + adlar.mid(5)},
        {"all of a search but a few", "a", true,
         {{"Ahmet Işık", -1}, {"AHMET IŞIK", -1}, {"DEMİR A.Ş.", -1}, {"DEMIR A.Ş.", 5}},
         {"DEMİR A.Ş.", "Demir A.Ş.", "Demır A.Ş.", "DEMIR A.Ş.", "Kaya Ltd", "Ali Can"}},
        // More than a few hundred entries left out.
        {"all but many", "", true, {{"Zeynep", 300}, {"Özgür", -1}, {"ÖZGÜR", 69}}, adlar},
        {"all but two spellings of many", "", true, {{"Zeynep", 300}, {"Özgür", -1}, {"ÖZGÜR", -1}},
         disinda({"Özgür", "ÖZGÜR"})},
        {"all of a search but a name of many", "a", true, {{"Kaya Ltd", -1}},
         {"DEMİR A.Ş.", "Ahmet Işık", "AHMET IŞIK", "Demir A.Ş.", "Demır A.Ş.", "DEMIR A.Ş.", "Ali Can"}},
        {"most, by fewer names than left out", "", false,
         {{"Kaya Ltd", -1}, {"Zeynep", -1}, {"Ali Can", -1}, {"Demır A.Ş.", -1}},
         {"Kaya Ltd", "Zeynep", "Ali Can", "Demır A.Ş.", "DEMIR A.Ş."}},
        // With dates the same names, and only what was collected within them.
        {"all with dates", "", true, {}, adlar, "2026-01-20", "2026-02-10"},
        {"all but many from a date", "", true, {{"Kaya Ltd", -1}, {"Zeynep", 300}, {"ÖZGÜR", -1}},
         disinda({"Kaya Ltd"}), "2026-02-01"},
        {"a few of a search until a date", "a", false, {{"DEMİR A.Ş.", 2}},
         {"Demir A.Ş.", "DEMİR A.Ş."}, "", "2026-01-31"},
    };
    frmKesideciBilgi* w = ac();
    for (const Satir& d : durumlar) {
        ara(w, QString::fromUtf8(d.arama), false);
        // Entries come in the background. Choosing or counting before the last one arrived would
        // cover only part of the list.
        w->lstKesideci->listModel()->source()->waitFilled();
        surucu::isle();
        if (d.hepsi)
            w->lstKesideci->selectAll();
        for (const Degis& g : d.degis) {
            // The entries turned over, in runs of neighbours, each run at once.
            QItemSelection donen;
            // A start of -1 moves away from zero with every match, so the loop then runs to the
            // end of the list.
            int kalan = g.adet;
            for (int i = 0; i < w->lstKesideci->count() && kalan != 0; ++i)
                if (w->lstKesideci->text(i) == QString::fromUtf8(g.ad)) {
                    const QModelIndex e = w->lstKesideci->model()->index(i, 0);
                    // An entry directly below the last range extends it, and any other starts a
                    // new one. That keeps the selection to as few ranges as the list allows, even
                    // with tens of thousands of entries.
                    if (!donen.isEmpty() && donen.last().bottom() == i - 1)
                        donen.last() = QItemSelectionRange(donen.last().topLeft(), e);
                    else
                        donen.select(e, e);
                    --kalan;
                }
            // All the ranges go in with one call, so the window sees one change of selection for
            // each name.
            w->lstKesideci->selectionModel()->select(donen, QItemSelectionModel::Toggle);
        }
        auto tarih = [](const char* iso) {
            return *iso ? QDate::fromString(QString::fromLatin1(iso), Qt::ISODate).toString("dd.MM.yyyy") : QString();
        };
        w->txtBastar->setText(tarih(d.bas));
        w->txtSonTar->setText(tarih(d.son));
        // Messages of earlier cases are dropped, so the count below belongs to this run alone.
        seam.clear();
        surucu::tikla(w->cmdBilgiGoster);
        const std::vector<QString> bu = satirlar(w->rapor()), o = beklenen(d.adlar, d.bas, d.son);
        // The sizes must agree before going on, because std::mismatch reads the second list as far
        // as the first one reaches.
        ASSERT_EQ(bu.size(), o.size()) << d.durum;
        const auto fark = std::mismatch(bu.begin(), bu.end(), o.begin());
        // Only the first differing row is named, not each of what may be hundreds of thousands.
        EXPECT_TRUE(fark.first == bu.end()) << d.durum << " row " << (fark.first - bu.begin());
        // One message is expected when no name was chosen, and none otherwise.
        EXPECT_EQ(seam.shown().size(), d.adlar.isEmpty() ? 1u : 0u) << d.durum;
        // Each case starts from an empty choice.
        w->lstKesideci->clearSelection();
    }
}

TEST_F(KesideciTest, NothingToChooseOrNothingChosen)
{
    defter();
    frmKesideciBilgi* w = ac();
    // No search has run yet, so the list is empty and the run has to stop with the message.
    surucu::tikla(w->cmdBilgiGoster);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "İlk olarak Keşideci Seçmelisiniz");
    EXPECT_EQ(seam.last().title, "UYARI");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
    EXPECT_TRUE(w->txtAranacak->hasFocus());

    ara(w, "ahmet", true);
    sec(w, "Ahmet Işık");
    surucu::tikla(w->cmdBilgiGoster);
    EXPECT_EQ(w->dGridDetay->rowCount(), 1);
    // A new search leaves the grid; a run with nothing chosen empties it.
    ara(w, "şen", false);
    EXPECT_EQ(w->dGridDetay->rowCount(), 1);
    seam.clear();
    surucu::tikla(w->cmdBilgiGoster);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "İlk olarak Keşideci Seçmelisiniz");
    EXPECT_EQ(w->dGridDetay->rowCount(), 0);
    // Stopped for want of a name, the run leaves the total blank. A run that finds no document
    // writes ",00" instead.
    EXPECT_EQ(w->txtToplam->text(), "");
    EXPECT_TRUE(w->txtAranacak->hasFocus());
}

TEST_F(KesideciTest, DateBoxCheckDoesNotStopClosing)
{
    defter();
    frmKesideciBilgi* w = ac();
    ara(w, "ahmet", true);
    sec(w, "Ahmet Işık");
    w->txtSonTar->setFocus();
    // February has no 30th day. The text has the right form, so only a check against the calendar
    // can refuse it.
    w->txtSonTar->setText("30.02.2026");
    surucu::tikla(w->cmdBilgiGoster);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Lütfen Geçerli Bir Tarih Girin");
    // The refused date stops the run before any report is made, and the typed text stays in the
    // box to be corrected.
    EXPECT_EQ(w->rapor(), nullptr);
    EXPECT_EQ(w->txtSonTar->text(), "30.02.2026");
    surucu::tikla(w->cmdExit);
    // The wrong date is still in the box while the window closes, and it raises no second message.
    EXPECT_EQ(seam.shown().size(), 1u);
    // The window is looked up by name, as w is not to be used once it has closed.
    EXPECT_EQ(ui::openWindow("frmKesideciBilgi"), nullptr);
}

} // namespace
