// Banded reports laid out into pages, and rendered once to PDF.
#include "platform/Database.h"
#include "platform/Format.h"
#include "platform/Locale.h"
#include "platform/Report.h"
#include "platform/Progress.h"
#include "platform/ReportPreview.h"
#include "support/SqliteFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// Fixture for the report tests below: each builds a report, mostly with buildList, attaches rows,
// and checks the pages that come out of layout() or a preview. Positions are absolute on the page,
// in units where A4 is 16838 high, so an item's expected x is the left margin plus its own x, and
// its y is the top of its section plus its own y.
class ReportTest : public test::SmallDatabaseTest {
protected:
    // The expected sums, counts and dates below are worked out from this data. Row n gets day 1 +
    // n % 28, so row 1 falls on 2 March and row 28 on 1 March. The tax is Null for n = 10, 20, ...
    // 80, which leaves 72 rows with a tax.
    void SetUp() override
    {
        // 80 contracts: amounts 1..80 plus a half, interest a tenth of it; every 10th without tax.
        openDatabase(
            "CREATE TABLE S (SozlesmeSeri TEXT, SozlesmeNo INTEGER, Tarih TEXT, AdSoyad TEXT,"
            " Tutar REAL, FaizTutar REAL, BMVergisi REAL);"
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 80)"
            " INSERT INTO S SELECT 'AA', n, printf('2026-03-%02d', 1 + n % 28), 'Müşteri ' || n,"
            " n + 0.5, (n + 0.5) / 10, CASE WHEN n % 10 = 0 THEN NULL ELSE 1.25 END FROM s;"
            "CREATE TABLE Musteri (MusteriNo INTEGER, AdSoyad TEXT, Adres TEXT, PostaKod TEXT, Ilce TEXT, Il_Ad TEXT);"
            "INSERT INTO Musteri VALUES (1, 'Deniz Ticaret Ltd', 'Cumhuriyet Cad. 5', '34000', 'Şişli', 'İSTANBUL');");
    }

    // SozlesmeNo runs from 1 to 80 without gaps, so the limit is also the number of rows returned,
    // and rows(0) gives an empty recordset. The ORDER BY lets the tests name a row by its
    // position.
    db::RecordsetPtr rows(int n)
    {
        return conn.query(QStringLiteral("SELECT * FROM S WHERE SozlesmeNo <= ? ORDER BY SozlesmeNo"), {n});
    }

    // A list in the shape of the income report: heights 720, 450, 345, 405, 1017.
    static void buildList(rpt::Report& r)
    {
        // The pattern is written with commas for thousands and a point for decimals, while the
        // printed text comes out the other way round, as in 3.280,00.
        const QString money = QStringLiteral("###,###,###,###,##0.00");
        r.setTitle(QStringLiteral("Gelir Raporu"));
        r.setReportWidth(10200);
        // Order is left, right, top, bottom. Left and right take 450 of the width, so the report's
        // 10200 fits an A4 page; top and bottom enter all the page arithmetic in the tests.
        r.setMargins(250, 200, 1440, 1440);
        // By their place on the page, Section4 is the report header, Section2 the page header,
        // Section1 the detail, Section3 the page footer and Section5 the report footer. A changed
        // height moves the row counts and positions expected in the tests.
        r.setSectionHeight(QStringLiteral("Section4"), 720);
        r.setSectionHeight(QStringLiteral("Section2"), 450);
        r.setSectionHeight(QStringLiteral("Section1"), 345);
        r.setSectionHeight(QStringLiteral("Section3"), 405);
        r.setSectionHeight(QStringLiteral("Section5"), 1017);
        rpt::Font title{QStringLiteral("Arial"), 12, true};
        // addLabel returns the item it added, so the font can be set on it directly. The other
        // items keep the default font.
        r.addLabel(QStringLiteral("Section4"), QStringLiteral("lblBaslik"), QStringLiteral("Gelir Raporu"), 345, 0, 9555, 330,
                   rpt::Align::Center).font = title;
        // Left empty here; the caption test fills it by section and name before laying out.
        r.addLabel(QStringLiteral("Section4"), QStringLiteral("lblTarihler"), QString(), 345, 405, 9555, 255, rpt::Align::Center);
        // %D is replaced during layout by the current date in its long form.
        r.addLabel(QStringLiteral("Section4"), QStringLiteral("lblBugun"), QStringLiteral("%D"), 8700, 30, 1440, 240, rpt::Align::Right);
        r.addLabel(QStringLiteral("Section2"), QStringLiteral("lblTutarBas"), QStringLiteral("Tutar"), 9150, 105, 1035, 240, rpt::Align::Right);
        r.addField(QStringLiteral("Section1"), QStringLiteral("txtNo"), QStringLiteral("SozlesmeNo"), 420, 75, 375, 255);
        r.addField(QStringLiteral("Section1"), QStringLiteral("txtTarih"), QStringLiteral("Tarih"), 930, 75, 840, 255);
        r.addField(QStringLiteral("Section1"), QStringLiteral("txtBM"), QStringLiteral("BMVergisi"), 5910, 75, 990, 255,
                   rpt::Align::Right, money);
        r.addField(QStringLiteral("Section1"), QStringLiteral("txtTutar"), QStringLiteral("Tutar"), 9165, 75, 1020, 255,
                   rpt::Align::Right, money);
        r.addLabel(QStringLiteral("Section3"), QStringLiteral("lblSayfa"), QStringLiteral("Sayfa: "), 8850, 165, 600, 210);
        // %p becomes the number of the page it is printed on, and %P further down the number of
        // pages in the whole report. The second is known only after the last row has been placed.
        r.addLabel(QStringLiteral("Section3"), QStringLiteral("lblNo"), QStringLiteral("%p"), 9480, 165, 240, 240);
        r.addLabel(QStringLiteral("Section3"), QStringLiteral("lblBolu"), QStringLiteral("/"), 9780, 165, 120, 225);
        r.addLabel(QStringLiteral("Section3"), QStringLiteral("lblSayi"), QStringLiteral("%P"), 9945, 165, 240, 240);
        // The rule lies in the report footer, so it appears once, on the last page, and ends at
        // the full report width of 10200.
        r.addLine(QStringLiteral("Section5"), 6060, 90, 10200, 90);
        // Counts a field that is never Null, so it gives the number of rows. fnBMAdet below counts
        // the tax field and so leaves the Null rows out.
        r.addFunction(QStringLiteral("Section5"), QStringLiteral("fnAdet"), rpt::Func::Count, QStringLiteral("SozlesmeNo"),
                      3330, 195, 1080, 255);
        r.addFunction(QStringLiteral("Section5"), QStringLiteral("fnBM"), rpt::Func::Sum, QStringLiteral("BMVergisi"),
                      5910, 195, 990, 255, rpt::Align::Right, money);
        r.addFunction(QStringLiteral("Section5"), QStringLiteral("fnTutar"), rpt::Func::Sum, QStringLiteral("Tutar"),
                      9165, 195, 1020, 255, rpt::Align::Right, money);
        // This pattern is in the Turkish style, with a point for thousands and a comma for
        // decimals. Using both styles in one report checks that either is understood.
        r.addFunction(QStringLiteral("Section5"), QStringLiteral("fnEnBuyuk"), rpt::Func::Max, QStringLiteral("FaizTutar"),
                      0, 500, 1000, 255, rpt::Align::Right, QStringLiteral("#.##0,00"));
        r.addFunction(QStringLiteral("Section5"), QStringLiteral("fnBMAdet"), rpt::Func::Count, QStringLiteral("BMVergisi"),
                      0, 800, 1000, 255);
    }

    // A detail field occurs once for each row on the page, so for such a name this is the page's
    // row count. For a header or footer item it tells whether that section was printed there.
    static int countOf(const rpt::Page& p, const QString& name) { return int(p.findAll(name).size()); }
};

TEST_F(ReportTest, DetailsOverflowOntoNewPagesWithHeadersAndFooters)
{
    rpt::Report r(QStringLiteral("rptSozlesmeler"));
    buildList(r);
    r.setDataSource(rows(80));
    // layout() returns the finished pages by value, so they can be inspected apart from the report
    // and compared with later layouts.
    const rpt::Layout L = r.layout();

    // Body ends above the page footer at 16838 - 1440 - 405 = 14993. Page 1 starts its details
    // at 1440 + 720 + 450 = 2610 (35 rows of 345), later pages at 1440 + 450 = 1890 (37 rows).
    ASSERT_EQ(L.pages.size(), 3u);
    EXPECT_EQ(L.pageWidth, rpt::kA4Width);
    EXPECT_EQ(L.pageHeight, rpt::kA4Height);
    // Page 1 has 14993 - 2610 = 12383 for details, which is 35 whole rows of 345 with some space
    // left. Page 2 has 14993 - 1890 = 13103, which is 37. The last 80 - 72 = 8 rows go to page 3.
    // A row is never split between pages.
    const int perPage[] = {35, 37, 8};
    for (int i = 0; i < 3; ++i) {
        const rpt::Page& p = L.pages[size_t(i)];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(p.number, i + 1);
        EXPECT_EQ(countOf(p, QStringLiteral("txtTutar")), perPage[i]);
        EXPECT_EQ(countOf(p, QStringLiteral("lblTutarBas")), 1);              // page header on every page
        EXPECT_EQ(countOf(p, QStringLiteral("lblBaslik")), i == 0 ? 1 : 0);   // report header once
        EXPECT_EQ(countOf(p, QStringLiteral("fnTutar")), i == 2 ? 1 : 0);     // report footer at the end
        EXPECT_EQ(p.text(QStringLiteral("lblNo")), QString::number(i + 1));
        // The total must also be right on page 1, which was laid out before the number of pages
        // was known.
        EXPECT_EQ(p.text(QStringLiteral("lblSayi")), QStringLiteral("3"));
        // The page footer sits at the foot of the page.
        EXPECT_EQ(p.find(QStringLiteral("lblSayfa"))->y, 16838 - 1440 - 405 + 165);
        // Horizontal positions include the left margin of 250.
        EXPECT_EQ(p.find(QStringLiteral("lblSayfa"))->x, 250 + 8850);
        // No detail runs into the page footer.
        for (const auto* t : p.findAll(QStringLiteral("txtTutar"))) EXPECT_LE(t->y - 75 + 345, 14993);
    }
    const rpt::Page& p1 = L.pages[0];
    // The added 75 is the field's own offset inside its detail section; find returns the first
    // item of that name, so this is the page's first row.
    EXPECT_EQ(p1.find(QStringLiteral("txtTutar"))->y, 2610 + 75);
    EXPECT_EQ(L.pages[1].find(QStringLiteral("txtTutar"))->y, 1890 + 75);
    EXPECT_EQ(L.pages[1].find(QStringLiteral("lblTutarBas"))->y, 1440 + 105);
    // Rows in order across the pages; formats applied, ISO dates as short dates.
    EXPECT_EQ(p1.find(QStringLiteral("txtNo"))->text, QStringLiteral("1"));
    // Page 1 ends with row 35, so page 2 must go on with 36: no row is lost or repeated at the
    // break.
    EXPECT_EQ(L.pages[1].find(QStringLiteral("txtNo"))->text, QStringLiteral("36"));
    EXPECT_EQ(p1.find(QStringLiteral("txtTutar"))->text, QStringLiteral("1,50"));
    // Row 1 is stored as the text 2026-03-02 (1 + 1 % 28 = 2). The field has no format of its own,
    // and still prints as a date.
    EXPECT_EQ(p1.find(QStringLiteral("txtTarih"))->text, QStringLiteral("02.03.2026"));
    EXPECT_EQ(p1.find(QStringLiteral("txtTutar"))->align, rpt::Align::Right);
    EXPECT_EQ(p1.find(QStringLiteral("lblBugun"))->text, ui::longDate(QDate::currentDate()));
    const rpt::TextItem* title = p1.find(QStringLiteral("lblBaslik"));
    EXPECT_EQ(title->font.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(title->font.pointSize, 12);
    EXPECT_TRUE(title->font.bold);
    // No font was set on this field, so it shows the default size of a report.
    EXPECT_DOUBLE_EQ(p1.find(QStringLiteral("txtTutar"))->font.pointSize, 8.25);
    // The Null tax shows nothing.
    const auto bm = L.pages[0].findAll(QStringLiteral("txtBM"));
    // findAll gives the items in row order, so index 9 is row 10, the first one with a Null tax.
    // The item is still there with an empty text, which keeps the indexes in step with the rows.
    EXPECT_EQ(bm[9]->text, QString());
    EXPECT_EQ(bm[0]->text, QStringLiteral("1,25"));
}

// Checks the functions of the report footer twice, over 80 rows and over none, by giving the same
// report a new data source and laying it out again.
TEST_F(ReportTest, ReportFooterSumsAndCounts)
{
    rpt::Report r;
    buildList(r);
    r.setDataSource(rows(80));
    const rpt::Layout L = r.layout();
    // The report footer is printed after the last detail, so its results are looked up on the last
    // page.
    const rpt::Page& last = L.pages.back();
    // Sum of n + 0.5 for n = 1..80 = 3280; 72 taxed rows of 1,25 = 90; largest interest 8,05.
    EXPECT_EQ(last.text(QStringLiteral("fnTutar")), QStringLiteral("3.280,00"));
    EXPECT_EQ(last.text(QStringLiteral("fnBM")), QStringLiteral("90,00"));
    EXPECT_EQ(last.text(QStringLiteral("fnAdet")), QStringLiteral("80"));
    EXPECT_EQ(last.text(QStringLiteral("fnBMAdet")), QStringLiteral("72"));  // Nulls are not counted
    // Row 80 has the largest interest, (80 + 0.5) / 10 = 8.05.
    EXPECT_EQ(last.text(QStringLiteral("fnEnBuyuk")), QStringLiteral("8,05"));
    // The footer follows the last detail: 8 rows after 1890 on page 3.
    EXPECT_EQ(last.find(QStringLiteral("fnTutar"))->y, 1890 + 8 * 345 + 195);
    // The size is asserted first because the checks below index into the list.
    ASSERT_EQ(last.lines.size(), 1u);
    EXPECT_EQ(last.lines[0].x1, 250 + 6060);
    EXPECT_EQ(last.lines[0].x2, 250 + 10200);
    EXPECT_EQ(last.lines[0].y1, 1890 + 8 * 345 + 90);

    // No rows: one page, zero sums and counts.
    r.setDataSource(rows(0));
    // With no rows the headers and footers are still laid out, so there is a page to print.
    const rpt::Layout E = r.layout();
    ASSERT_EQ(E.pages.size(), 1u);
    EXPECT_EQ(E.pages[0].text(QStringLiteral("fnTutar")), QStringLiteral("0,00"));
    EXPECT_EQ(E.pages[0].text(QStringLiteral("fnAdet")), QStringLiteral("0"));
    // A largest value of nothing is unknown, so the text is empty, whereas a sum or a count of
    // nothing is zero.
    EXPECT_EQ(E.pages[0].text(QStringLiteral("fnEnBuyuk")), QString());
    EXPECT_EQ(E.pages[0].text(QStringLiteral("lblSayi")), QStringLiteral("1"));
}

// The report footer is kept whole: if its full height does not fit above the page footer, it moves
// to a new page instead of being split.
TEST_F(ReportTest, ReportFooterThatDoesNotFitGoesToANewPage)
{
    rpt::Report r;
    buildList(r);
    // 35 + 37 rows fill two pages exactly; the footer (1017) needs a third page.
    r.setDataSource(rows(72));
    // Page 2 is filled to 1890 + 37 * 345 = 14655. Adding 1017 gives 15672, past the limit of
    // 14993.
    const rpt::Layout L = r.layout();
    ASSERT_EQ(L.pages.size(), 3u);
    EXPECT_EQ(countOf(L.pages[2], QStringLiteral("txtTutar")), 0);
    // The page made for the footer alone still gets its page header, so the report footer starts
    // below it at 1890.
    EXPECT_EQ(countOf(L.pages[2], QStringLiteral("lblTutarBas")), 1);
    EXPECT_EQ(L.pages[2].find(QStringLiteral("fnTutar"))->y, 1890 + 195);
    EXPECT_EQ(L.pages[2].text(QStringLiteral("lblSayi")), QStringLiteral("3"));
    // One row fewer leaves room on page 2? 71 rows end at 1890 + 36 * 345 = 14310; 14310 + 1017 > 14993.
    r.setDataSource(rows(60));  // 25 rows on page 2 end at 10515: the footer fits there
    // 10515 + 1017 = 11532 stays above 14993, so no third page is begun.
    EXPECT_EQ(r.layout().pages.size(), 2u);
}

// Captions are addressed by section and name together, and take effect at the next layout.
TEST_F(ReportTest, NamedLabelCaptionsAreSetBeforeThePreview)
{
    rpt::Report r;
    buildList(r);
    r.setDataSource(rows(3));
    r.setCaption(QStringLiteral("Section4"), QStringLiteral("lblTarihler"),
                 QString::fromUtf8("Tarih Aralığı: 01/03/2026 - "));
    // Reading a caption back gives the text as it was set.
    EXPECT_EQ(r.caption(QStringLiteral("Section4"), QStringLiteral("lblTarihler")),
              QString::fromUtf8("Tarih Aralığı: 01/03/2026 - "));
    const rpt::Layout L = r.layout();
    EXPECT_EQ(L.pages[0].text(QStringLiteral("lblTarihler")), QString::fromUtf8("Tarih Aralığı: 01/03/2026 - "));
    EXPECT_EQ(L.title, QStringLiteral("Gelir Raporu"));

    // A label of another section, a field, or an unknown section is refused.
    EXPECT_THROW(r.setCaption(QStringLiteral("Section2"), QStringLiteral("lblTarihler"), QStringLiteral("x")), db::Error);
    EXPECT_THROW(r.setCaption(QStringLiteral("Section1"), QStringLiteral("txtNo"), QStringLiteral("x")), db::Error);
    EXPECT_THROW(r.setCaption(QStringLiteral("Section9"), QStringLiteral("lblTarihler"), QStringLiteral("x")), db::Error);
    // A caption with a literal percent sign keeps it.
    r.setCaption(QStringLiteral("Section4"), QStringLiteral("lblTarihler"), QStringLiteral("%%18 KDV"));
    // Captions use the percent sign for codes such as %p, so a literal one is written twice: "%%18
    // KDV" prints as "%18 KDV". The second layout also shows that a report can be laid out again
    // after a change.
    EXPECT_EQ(r.layout().pages[0].text(QStringLiteral("lblTarihler")), QStringLiteral("%18 KDV"));
}

// One address on a wide page. The page header is 6315 high and holds nothing; it serves to push
// the detail down to where the address belongs.
TEST_F(ReportTest, LandscapeAddressLabel)
{
    rpt::Report r(QStringLiteral("rptEtiket"));
    r.setTitle(QStringLiteral("DataReport1"));
    r.setReportWidth(13395);
    r.setMargins(1440, 1440, 1440, 700);
    r.setSectionHeight(QStringLiteral("Section4"), 150);
    r.setSectionHeight(QStringLiteral("Section2"), 6315);
    r.setSectionHeight(QStringLiteral("Section1"), 1425);
    rpt::Font f{QStringLiteral("Arial"), 12};
    // Both fields get this font. The first then turns bold on for itself alone, which the checks
    // on txtIlce confirm.
    r.setDefaultFont(f);
    r.addField(QStringLiteral("Section1"), QStringLiteral("txtAdSoyad"), QStringLiteral("AdSoyad"), 2232, 150, 8865, 285)
        .font.bold = true;
    r.addField(QStringLiteral("Section1"), QStringLiteral("txtIlce"), QStringLiteral("Ilce"), 5937, 1035, 2520, 270,
               rpt::Align::Right);
    r.setDataSource(conn.query(QStringLiteral("SELECT * FROM Musteri WHERE MusteriNo = ?"), {1}));

    // The sum is 16275. Portrait A4 is narrower than that, but in landscape the long side of 16838
    // becomes the width and the report fits.
    EXPECT_FALSE(r.fitsPaper());  // 13395 + 2880 is wider than portrait A4
    r.setOrientation(rpt::Orientation::Landscape);
    EXPECT_TRUE(r.fitsPaper());
    const rpt::Layout L = r.layout();
    // Landscape swaps the two sides of the paper; the margins keep their meaning.
    EXPECT_EQ(L.pageWidth, rpt::kA4Height);
    EXPECT_EQ(L.pageHeight, rpt::kA4Width);
    ASSERT_EQ(L.pages.size(), 1u);
    const rpt::TextItem* name = L.pages[0].find(QStringLiteral("txtAdSoyad"));
    // Without this check a missing item would crash the lines below instead of failing the test.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, QStringLiteral("Deniz Ticaret Ltd"));
    EXPECT_EQ(name->x, 1440 + 2232);
    // Top margin, report header, page header, then the field's own offset: 1440 + 150 + 6315 + 150
    // = 8055.
    EXPECT_EQ(name->y, 1440 + 150 + 6315 + 150);
    EXPECT_TRUE(name->font.bold);
    EXPECT_DOUBLE_EQ(name->font.pointSize, 12);
    const rpt::TextItem* ilce = L.pages[0].find(QStringLiteral("txtIlce"));
    EXPECT_EQ(ilce->text, QString::fromUtf8("Şişli"));
    EXPECT_EQ(ilce->align, rpt::Align::Right);
    EXPECT_FALSE(ilce->font.bold);
    // The right edge is 3672 + 8865 = 12537, well within 16838 - 1440 = 15398.
    EXPECT_LE(name->x + name->width, L.pageWidth - L.marginRight);

    // A customer not found: one page without text.
    r.setDataSource(conn.query(QStringLiteral("SELECT * FROM Musteri WHERE MusteriNo = ?"), {99}));
    const rpt::Layout E = r.layout();
    ASSERT_EQ(E.pages.size(), 1u);
    // This report has fields but no labels, so without a row nothing is left to print.
    EXPECT_TRUE(E.pages[0].texts.empty());
}

// Checks the written file itself, then two targets that must be refused: a path in a missing
// folder and a link to another file.
TEST_F(ReportTest, RendersToPdfWithItsPages)
{
    rpt::Report r;
    buildList(r);
    r.setDataSource(rows(80));
    const rpt::Layout L = r.layout();
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    ASSERT_TRUE(rpt::renderPdf(L, pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot disturb
    // the search.
    const QString text = QString::fromLatin1(bytes);
    // A PDF has one /Type /Page object per page plus /Type /Pages for the tree that holds them.
    // The [^s] leaves the tree out of the count.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 3);
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(rpt::renderPdf(L, dir.filePath(QStringLiteral("yok/rapor.pdf"))));
    // A link at the name is not written through: the file it leads to stays as it was.
    const QString hedef = dir.filePath(QStringLiteral("baska.txt"));
    {
        // The inner block closes the file, so "eski" is on disk before the link is tried.
        QFile h(hedef);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        h.write("eski");
    }
    const QString bag = dir.filePath(QStringLiteral("bag.pdf"));
    ASSERT_TRUE(QFile::link(hedef, bag));
    QString neden;
    // The empty braces stand for no page callback; the last argument receives the reason when
    // writing fails.
    EXPECT_FALSE(rpt::renderPdf(L, bag, {}, &neden));
    EXPECT_FALSE(neden.isEmpty());
    // Opened afresh to read what is on disk. A true result from the write alone would not show
    // that the target was spared.
    QFile h(hedef);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    EXPECT_EQ(h.readAll(), "eski");
}

TEST_F(ReportTest, PreviewIsModelessAndPages)
{
    rpt::Report r;
    buildList(r);
    r.setDataSource(rows(80));
    // The rows are already complete here, so all three pages are ready when showPreview returns.
    rpt::ReportPreview* w = rpt::showPreview(r);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gelir Raporu"));
    EXPECT_EQ(w->pageCount(), 3);
    // Buttons are found by object name, so renaming them in the preview breaks these lookups.
    auto* next = w->findChild<QPushButton*>(QStringLiteral("cmdSonraki"));
    ASSERT_NE(next, nullptr);
    // Two clicks lead from page 1 to page 3, the last one, where the button must switch itself
    // off.
    next->click();
    next->click();
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_FALSE(next->isEnabled());
    // A page number past the end must not leave the window on a page that does not exist.
    w->setPage(99);
    EXPECT_EQ(w->currentPage(), 3);
    // The preview keeps its own pages: a later change of the rows does not reach it.
    r.setDataSource(rows(1));
    // Laid out anew, the report would now have a single page.
    EXPECT_EQ(w->layout().pages.size(), 3u);
    const QString pdf = dir.filePath(QStringLiteral("onizleme.pdf"));
    EXPECT_TRUE(w->savePdf(pdf));
    EXPECT_TRUE(QFile::exists(pdf));
    w->close();
    // Handles what closing has queued here, before the fixture is torn down.
    QApplication::processEvents();
}

// Every text and line of every page, to see that two layouts are the same.
QString pagesText(const rpt::Layout& L)
{
    // Name, position, size and text are compared; fonts and alignment are not part of the result.
    QString s;
    for (const rpt::Page& p : L.pages) {
        s += QStringLiteral("page %1\n").arg(p.number);
        // The item's text is filled in last. Otherwise a piece such as %2 inside it would be taken
        // for a place marker by a later arg.
        for (const rpt::TextItem& t : p.texts)
            s += QStringLiteral("%1 %2 %3 %4 %5 %6\n").arg(t.name).arg(t.x).arg(t.y).arg(t.width).arg(t.height).arg(t.text);
        for (const rpt::LineItem& l : p.lines)
            s += QStringLiteral("line %1 %2 %3 %4\n").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2);
    }
    return s;
}

TEST_F(ReportTest, LongWorkTellsHowFarItIsAndGivesTheSamePages)
{
    rpt::Report r;
    buildList(r);
    r.setDataSource(rows(80));
    // Laid out without a callback, as the measure for the other ways of laying out the same
    // report.
    const rpt::Layout once = r.layout();

    // Laying out: every row counted once, in order, with the pages begun so far.
    std::vector<std::pair<long, int>> adimlar;
    // The callback is given the number of the row just counted and the pages begun so far.
    const rpt::Layout L = r.layout([&](long satir, int sayfa) { adimlar.emplace_back(satir, sayfa); });
    EXPECT_EQ(pagesText(L), pagesText(once));
    ASSERT_EQ(adimlar.size(), 80u);
    for (size_t i = 0; i < adimlar.size(); ++i) {
        EXPECT_EQ(adimlar[i].first, long(i + 1));
        // The first step must already have a page; after that the number of pages may stay or grow
        // but never fall.
        EXPECT_GE(adimlar[i].second, i ? adimlar[i - 1].second : 1);
    }
    EXPECT_EQ(adimlar.back().second, 3);

    // Painting: each page once, in order, for a PDF and for a printer.
    std::vector<int> sayfalar;
    ASSERT_TRUE(rpt::renderPdf(L, dir.filePath(QStringLiteral("a.pdf")), [&](int p) { sayfalar.push_back(p); }));
    EXPECT_EQ(sayfalar, (std::vector<int>{1, 2, 3}));
    // A printer set to write PDF needs no real device. It goes through printLayout, while the
    // block above used renderPdf.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("b.pdf")));
    // Must come before printing, since a QPrinter's page setup has to be in place when painting
    // begins.
    rpt::configurePrinter(L, printer);
    // Cleared so that the pages reported by renderPdf do not mix with those of the printer.
    sayfalar.clear();
    // The range includes both ends and keeps the report's own numbering: the callback hears 2 and
    // 3, not 1 and 2.
    ASSERT_TRUE(rpt::printLayout(L, printer, 2, 3, [&](int p) { sayfalar.push_back(p); }));
    EXPECT_EQ(sayfalar, (std::vector<int>{2, 3}));

    // The preview and its PDF say what they do under a progress window; the pages are the same.
    ui::ilerlemeKaydiniSil();
    rpt::ReportPreview* w = rpt::showPreview(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pagesText(w->layout()), pagesText(once));
    EXPECT_TRUE(w->savePdf(dir.filePath(QStringLiteral("c.pdf"))));
    // The record was emptied just before the preview, so these are the only two entries: one for
    // the layout, whose total is still unknown, and one for the PDF, which can name all 3 pages.
    EXPECT_EQ(ui::ilerlemeKaydi(), (QStringList{QStringLiteral("Rapor sayfaları hazırlanıyor: 1. sayfa"),
                                                QStringLiteral("PDF dosyası yazılıyor: 1. sayfa / 3")}));
    // No progress may be left active once the work is over.
    EXPECT_EQ(ui::Ilerleme::acik(), nullptr);
    w->close();
    QApplication::processEvents();
}

// A thousand rows, enough to be read and formatted on several threads: the functions over
// them as over a few.
TEST_F(ReportTest, FunctionsOverManyRows)
{
    rpt::Report r;
    r.setSectionHeight(QStringLiteral("Section1"), 300);
    r.setSectionHeight(QStringLiteral("Section5"), 300);
    r.addField(QStringLiteral("Section1"), QStringLiteral("txtX"), QStringLiteral("x"), 0, 0, 1000, 255);
    // One line per function: item name, function, field and expected text. The sum is half of
    // 500500 - 50500 = 450000; over 900 rows that averages 250. The empty field name counts rows,
    // Null or not.
    const struct { const char* ad; rpt::Func f; const char* alan; const char* metin; } vakalar[] = {
        {"fnSum", rpt::Func::Sum, "x", "225.000,00"},   // half of 1..1000 without the tens
        {"fnCount", rpt::Func::Count, "x", "900"},      // the tens are Null
        {"fnRows", rpt::Func::Count, "", "1.000"},
        {"fnMax", rpt::Func::Max, "x", "499,50"},
        {"fnMin", rpt::Func::Min, "x", "0,50"},
        {"fnAvg", rpt::Func::Avg, "x", "250,00"},
    };
    // Moves each function 1000 to the right of the one before, so the boxes stand side by side.
    int left = 0;
    for (const auto& v : vakalar) {
        r.addFunction(QStringLiteral("Section5"), QString::fromLatin1(v.ad), v.f, QString::fromLatin1(v.alan), left, 0,
                      1000, 255, rpt::Align::Right, QStringLiteral("#.##0,00"));
        left += 1000;
    }
    // item() gives access to an item already added. The counts drop the two decimals the loop gave
    // to all of them.
    r.item(QStringLiteral("Section5"), QStringLiteral("fnCount"))->format = QStringLiteral("#.##0");
    r.item(QStringLiteral("Section5"), QStringLiteral("fnRows"))->format = QStringLiteral("#.##0");
    // The series is generated in SQL: x is i / 2, and Null for the tens. No table is needed.
    r.setDataSource(conn.query(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "SELECT i, CASE WHEN i % 10 = 0 THEN NULL ELSE i * 0.5 END AS x FROM n")));
    const rpt::Layout L = r.layout();
    // Collects the detail texts over all pages in order, so index k holds row k + 1. Rows
    // formatted out of order would show up here.
    std::vector<QString> x;
    for (const rpt::Page& p : L.pages)
        for (const rpt::TextItem* t : p.findAll(QStringLiteral("txtX"))) x.push_back(t->text);
    ASSERT_EQ(x.size(), 1000u);
    // txtX has no format, so the number prints with the decimals it has: 0,5 and not 0,50.
    EXPECT_EQ(x[0], QStringLiteral("0,5"));
    EXPECT_EQ(x[9], QString());
    EXPECT_EQ(x[998], QStringLiteral("499,5"));
    for (const auto& v : vakalar)
        EXPECT_EQ(L.pages.back().text(QString::fromLatin1(v.ad)), QString::fromUtf8(v.metin)) << v.ad;
}

// The 80 contracts read in the background: the first 64 rows at once, each later one only
// after counting to slow (so the rest comes well after the first step), a failure at row
// failAt when given.
db::RecordsetPtr slowRows(db::Connection& conn, int slow, int failAt = 0)
{
    // Only until the first rows: the rest would take long.
    db::setFirstRowsWait(60000);
    // Runs on every way out, also when the query throws, so the long wait does not stay in force
    // for later queries.
    const auto geri = qScopeGuard([] { db::setFirstRowsWait(-1); });
    // The term 0 * S.SozlesmeNo changes no value but ties the inner query to the current row;
    // SQLite would otherwise compute it once and reuse the result, and only one row would be slow.
    // json('{') is malformed and raises an error when row failAt is read. As numbers start at 1,
    // failAt = 0 matches no row.
    return conn.queryInBackground(
        QStringLiteral("SELECT S.*, CASE WHEN SozlesmeNo > 64 THEN (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM c WHERE i < ?1 + 0 * S.SozlesmeNo) SELECT count(*) FROM c) END AS Bekle, "
                       "CASE WHEN SozlesmeNo = ?2 THEN json('{') END AS Bozuk FROM S"),
        {slow, failAt});
}

// Turns the event loop until the condition holds (or ten seconds pass).
bool until(const std::function<bool()>& cond)
{
    QElapsedTimer t;
    t.start();
    // Each turn handles events for at most about 5 ms, so the condition is looked at often.
    while (!cond() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asks once more, so a condition that became true in the last turn still counts. The condition
    // may run many times and should change nothing.
    return cond();
}

TEST_F(ReportTest, LayoutInStepsFollowsTheRowsAsTheyComeAndEndsWithTheWholePages)
{
    // The same report laid out in one go from complete rows; the stepped layout must end up equal
    // to it.
    rpt::Report whole;
    buildList(whole);
    whole.setDataSource(rows(80));
    rpt::Report r;
    buildList(r);
    r.setDataSource(slowRows(conn, 40000));
    int woken = 0;
    // The callback tells that there may be something new to lay out. It does no layout itself; the
    // caller has to call step().
    rpt::LayoutInSteps steps(r, [&] { ++woken; });
    r.setDataSource(nullptr);   // the layout keeps its own copy

    // The 64 rows come so far: page 1 (35 rows) is finished, page 2 open; what needs every
    // row is not known yet.
    EXPECT_FALSE(steps.step());
    // The recordset is still being read, yet the layout has used up what is there. step() returns
    // false in this state instead of waiting.
    EXPECT_TRUE(steps.filling());
    EXPECT_TRUE(steps.caughtUp());
    EXPECT_EQ(steps.rowsLaidOut(), 64);
    // Only finished pages count. Page 2 holds rows 36 to 64, 29 of its 37, and may still change.
    EXPECT_EQ(steps.pagesReady(), 1);
    const rpt::Page& p1 = steps.layout().pages[0];
    EXPECT_EQ(p1.text(QStringLiteral("lblNo")), QStringLiteral("1"));
    // An ellipsis stands in for the total until the last page is known.
    EXPECT_EQ(p1.text(QStringLiteral("lblSayi")), QStringLiteral("…"));
    EXPECT_EQ(p1.findAll(QStringLiteral("txtNo")).back()->text, QStringLiteral("35"));
    EXPECT_FALSE(steps.done());

    // The rest comes with the fill's end, which wakes it; then it ends.
    ASSERT_TRUE(until([&] { return woken > 0 && !steps.filling(); }));
    // Rows 65 to 80 have arrived but are not laid out yet, so the layout is behind again.
    EXPECT_FALSE(steps.caughtUp());
    // One step takes in all 16 waiting rows and the report footer, and returns true for the end.
    EXPECT_TRUE(steps.step());
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(steps.pagesReady(), 3);
    EXPECT_TRUE(steps.error().isEmpty());
    const rpt::Layout& L = steps.layout();
    // Page 1 was finished long before, and its placeholder is now replaced by the real total.
    EXPECT_EQ(L.pages[0].text(QStringLiteral("lblSayi")), QStringLiteral("3"));
    EXPECT_EQ(L.pages[2].text(QStringLiteral("fnTutar")), QStringLiteral("3.280,00"));
    EXPECT_EQ(L.pages[2].text(QStringLiteral("fnBMAdet")), QStringLiteral("72"));
    EXPECT_EQ(L.pages[2].text(QStringLiteral("fnEnBuyuk")), QStringLiteral("8,05"));
    EXPECT_EQ(pagesText(L), pagesText(whole.layout()));
}

TEST_F(ReportTest, LayoutInStepsStartsOverWhenItsRowsAreReplaced)
{
    rpt::Report r;
    buildList(r);
    // Kept in a variable because the test sorts the recordset while the layout is using it.
    const db::RecordsetPtr rs = slowRows(conn, 20000);
    r.setDataSource(rs);
    int woken = 0;
    rpt::LayoutInSteps steps(r, [&] { ++woken; });
    EXPECT_FALSE(steps.step());
    ASSERT_EQ(steps.pagesReady(), 1);
    // A header sort in the window the rows belong to.
    rs->sort(QStringLiteral("SozlesmeNo"), false);
    // Sorting wakes the layout at once, and the page already finished is dropped, since its rows
    // are no longer the first 35.
    EXPECT_GT(woken, 0);
    EXPECT_EQ(steps.pagesReady(), 0);
    // No event loop is turned here, so the layout must reach its end through step() alone.
    while (!steps.step()) {}
    // One sort means one restart; the steps that follow must not start over again.
    EXPECT_EQ(steps.restarts(), 1);
    const rpt::Layout& L = steps.layout();
    ASSERT_EQ(L.pages.size(), 3u);
    // The order is now descending, so the first item is row 80 and the last is row 1. The count of
    // 80 shows that no row from before the sort was kept twice.
    EXPECT_EQ(L.pages[0].find(QStringLiteral("txtNo"))->text, QStringLiteral("80"));
    EXPECT_EQ(L.pages[2].findAll(QStringLiteral("txtNo")).back()->text, QStringLiteral("1"));
    EXPECT_EQ(L.pages[2].text(QStringLiteral("fnAdet")), QStringLiteral("80"));
}

// The last-page button pressed during the fill is a standing wish: the preview stays where it is
// for now and goes to the final page once that is known.
TEST_F(ReportTest, PreviewShowsPagesAsTheyComeAndItsLastPageButtonKeepsToTheEnd)
{
    rpt::Report r;
    buildList(r);
    r.setDataSource(slowRows(conn, 40000));
    rpt::ReportPreview* w = rpt::showPreview(r);
    // The preview must go on without the report's hold on the rows.
    r.setDataSource(nullptr);
    // This is the window's own label, not the report item of the same name in buildList.
    auto* label = w->findChild<QLabel*>(QStringLiteral("lblSayfa"));
    auto* next = w->findChild<QPushButton*>(QStringLiteral("cmdSonraki"));
    auto* last = w->findChild<QPushButton*>(QStringLiteral("cmdSon"));
    ASSERT_TRUE(label && next && last);
    EXPECT_FALSE(w->complete());
    // The unfinished page 2 is not counted, and the ellipsis in the label says that more pages may
    // follow.
    EXPECT_EQ(w->pageCount(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("Sayfa 1 / 1…"));
    EXPECT_FALSE(next->isEnabled());   // page 2 is not finished
    EXPECT_TRUE(last->isEnabled());    // the end is still to come
    last->click();
    // At this moment page 1 is the last finished page, so nothing moves yet.
    EXPECT_EQ(w->currentPage(), 1);
    ASSERT_TRUE(until([&] { return w->complete(); }));
    EXPECT_EQ(w->pageCount(), 3);
    // No further click was made: the earlier one has taken effect at the end of the layout.
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_EQ(label->text(), QStringLiteral("Sayfa 3 / 3"));
    EXPECT_FALSE(last->isEnabled());
    w->close();
    QApplication::processEvents();
}

TEST_F(ReportTest, PreviewPdfWaitsForTheLastPage)
{
    rpt::Report r;
    buildList(r);
    r.setDataSource(slowRows(conn, 40000));
    rpt::ReportPreview* w = rpt::showPreview(r);
    // If the layout were already complete, there would be nothing for savePdf to wait for and the
    // test would prove nothing.
    ASSERT_FALSE(w->complete());
    ui::ilerlemeKaydiniSil();
    // savePdf returns after the remaining rows have been laid out and written, so the preview is
    // complete right afterwards.
    ASSERT_TRUE(w->savePdf(dir.filePath(QStringLiteral("bekle.pdf"))));
    EXPECT_TRUE(w->complete());
    const QStringList kayit = ui::ilerlemeKaydi();
    ASSERT_FALSE(kayit.isEmpty());
    // Only the start of the text is compared, as the page it names depends on how fast the rows
    // arrive.
    EXPECT_TRUE(kayit.first().startsWith(QStringLiteral("Rapor sayfaları hazırlanıyor: "))) << kayit.first().toStdString();
    EXPECT_EQ(kayit.last(), QStringLiteral("PDF dosyası yazılıyor: 1. sayfa / 3"));
    EXPECT_EQ(w->layout().pages[2].text(QStringLiteral("fnTutar")), QStringLiteral("3.280,00"));
    w->close();
    QApplication::processEvents();
}

TEST_F(ReportTest, PreviewStopsAnUnfinishedLayoutWhenReplacedOrClosed)
{
    // Both ways of ending a preview share the same checks; each case brings its name for the trace
    // and the action to run.
    struct Vaka { const char* ne; std::function<void(rpt::ReportPreview*, rpt::Report&)> yap; };
    const Vaka vakalar[] = {
        {"replaced", [](rpt::ReportPreview* w, rpt::Report& other) { rpt::showPreview(other, w); }},
        {"closed", [](rpt::ReportPreview* w, rpt::Report&) { w->close(); }},
    };
    for (const Vaka& v : vakalar) {
        SCOPED_TRACE(v.ne);
        rpt::Report r, other;
        buildList(r);
        buildList(other);
        other.setDataSource(rows(3));
        // Each slow row would take seconds: only a stop ends the fill soon.
        db::RecordsetPtr rs = slowRows(conn, 100000000);
        // Watches the recordset without keeping it alive. The test and the report give up their
        // own pointers below, so what still holds it afterwards is the preview's work.
        std::weak_ptr<db::Recordset> izle = rs;
        r.setDataSource(rs);
        rs.reset();
        // A QPointer turns null when the window is deleted, so it can be tested after the action.
        QPointer<rpt::ReportPreview> w = rpt::showPreview(r);
        r.setDataSource(nullptr);
        ASSERT_FALSE(w->complete());
        QElapsedTimer t;
        t.start();
        v.yap(w, other);
        // Deferred deletions normally wait for the event loop, which is not running here, so they
        // are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The rows are released, which shows that the abandoned layout no longer holds them. The
        // time limit shows that the fill was stopped and not waited for.
        EXPECT_TRUE(izle.expired());
        EXPECT_LT(t.elapsed(), 2000);
        // A window that still exists has taken over the other report: 3 rows on one page. The test
        // then deletes it itself.
        if (w) {
            EXPECT_TRUE(w->complete());
            EXPECT_EQ(w->pageCount(), 1);
            EXPECT_EQ(w->layout().pages[0].findAll(QStringLiteral("txtNo")).size(), 3u);
            delete w;
        }
    }
}

TEST_F(ReportTest, PreviewOfRowsThatCannotAllBeReadClosesAndTellsWhy)
{
    rpt::Report r;
    buildList(r);
    // Row 70 lies past the first 64, so the preview opens normally and the failure reaches it
    // later, during the fill.
    r.setDataSource(slowRows(conn, 1000, 70));
    QPointer<rpt::ReportPreview> w = rpt::showPreview(r);
    r.setDataSource(nullptr);
    QString neden;
    // Connecting after showPreview relies on the failure being reported while until() turns the
    // event loop.
    QObject::connect(w, &rpt::ReportPreview::failed, [&](const QString& d) { neden = d; });
    ASSERT_TRUE(until([&] { return !neden.isEmpty(); }));
    // The reason passed on must contain SQLite's own message.
    EXPECT_TRUE(neden.contains(QStringLiteral("malformed JSON"))) << neden.toStdString();
    // The preview closes itself through a deferred deletion, which is carried out here so that the
    // pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(ReportFonts, DesignedFontsMapToTheMachinesFonts)
{
    // The Liberation fonts have the same character widths as Arial and Courier New, so text keeps
    // fitting the boxes it was designed for. The test needs these fonts to be what the program
    // picks on the machine.
    EXPECT_EQ(rpt::fontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(rpt::fontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    // The font the layouts were drawn in has the widths of Liberation Sans.
    EXPECT_EQ(rpt::fontFamily(QStringLiteral("MS Sans Serif")), QStringLiteral("Liberation Sans"));
}

// A number its box cannot hold is printed with a mark where it is cut, never as a shorter
// number; a label's own text runs on.
TEST(ReportFonts, DataCutByItsBoxEndsInAMark)
{
    // Text, box width, whether the item is cut to its box, and whether the whole text is expected.
    // The same text appears with a wide and a narrow box, so the width alone decides the outcome.
    struct Vaka { const char* metin; int genislik; bool kirp; bool butun; };
    const Vaka vakalar[] = {
        {"71402", 375, true, false},          // five digits in a box for four
        {"71402", 1000, true, true},
        {"999.999.999,99", 1170, true, true},
        {"999.999.999,99", 990, true, false},
        {"Adet         Toplam: ", 300, false, true},
    };
    for (const Vaka& v : vakalar) {
        rpt::TextItem t;
        t.text = QString::fromUtf8(v.metin);
        t.width = v.genislik;
        t.height = 255;
        t.clip = v.kirp;
        // Gives the text that would be painted, so the cut can be checked without a printer or an
        // image.
        const QString basilan = rpt::paintedText(t);
        SCOPED_TRACE(std::string(v.metin) + " " + std::to_string(v.genislik));
        if (v.butun) {
            EXPECT_EQ(basilan, t.text);
        } else {
            // 0x2026 is the ellipsis, one character.
            EXPECT_TRUE(basilan.endsWith(QChar(0x2026))) << basilan.toStdString();
            // The mark counts towards the width: the shortened text and its ellipsis together must
            // fit. Comparing the two directly requires paintFont to measure in the same units as
            // the box.
            EXPECT_LE(QFontMetricsF(rpt::paintFont(t.font)).horizontalAdvance(basilan), v.genislik);
        }
    }
}

} // namespace
