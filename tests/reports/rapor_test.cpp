// The income report: the range of contract dates, the totals, the header sort and the
// printout laid out into pages.
#include "reports/frmRapor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

#include "core/DefterUret.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/ReportPreview.h"
#include "platform/Windows.h"
#include "reports/rapor_veri.h"
#include "reports/rptSozlesmeler.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

// Each test gets its own book, message seam and main frame. The members are destroyed in reverse
// order, so the frame and the windows in it go while the seam and the database are still there. A
// test fills the book first, then opens the window with ac() and drives it through listele().
struct RaporTest : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    veri::Cerceve cerceve;

    // Previews are top-level widgets, not children of the frame, so closing the frame would leave
    // them for the next test, where onizlemeler() would count them. This body runs before any
    // member is destroyed, so they are deleted while the database is still open.
    ~RaporTest() override
    {
        // topLevelWidgets() returns a list by value, so deleting a widget inside the loop does not
        // disturb the iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<rpt::ReportPreview*>(w))
                delete w;
    }
    frmRapor* ac()
    {
        auto* w = cerceve.ac<frmRapor>("frmRapor");
        surucu::isle();
        return w;
    }
    // Types both bounds exactly as given and presses the list button. An empty string leaves that
    // side of the range open. Nothing is checked here, so a caller reads the outcome from
    // w->rapor(), the boxes or the seam.
    static void listele(frmRapor* w, const char* bas, const char* son)
    {
        w->txtBastar->setText(QString::fromUtf8(bas));
        w->txtSonTar->setText(QString::fromUtf8(son));
        surucu::tikla(w->cmdBilgiGoster);
    }
    // Counts visible previews only: one that is closed but not yet deleted does not count, though
    // the destructor still removes it.
    static int onizlemeler()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<rpt::ReportPreview*>(w) && w->isVisible())
                ++n;
        return n;
    }

    // Contracts around the first of February 2006; the second has no invoice.
    void defter()
    {
        veri::musteri(1, "Yılmaz", "Ayşe");
        veri::musteri(2, "Çetin", "Zeki");
        // With an empty second name this customer is listed as "Işık Ltd. ", trailing blank
        // included, which the name sort below expects.
        veri::musteri(3, "Işık Ltd.", "", QVariant(), 5);
        // The three listed contracts fall on the day before, the day of and the day after the
        // first of February, so a bound set on that day shows whether it takes in its own day from
        // either side.
        veri::sozlesme({1, "A", 1, 1, "2006-01-31", 1000.5, 100});
        veri::sozlesme({2, "A", 2, 2, "2006-02-01", 2000, 200.25});
        veri::sozlesme({3, "A", 3, 3, "2006-02-02", 0.5, 0});
        veri::sozlesme({4, "A", 4, 99, "2006-02-01", 7, 7});   // no customer: not listed
        // The tax figures come from these invoices: 5.5 for contract 1 and 0.5 for contract 3, 6
        // in all.
        veri::fatura(1, 1, 5.5);
        veri::fatura(3, 3, 0.5);
    }
};

TEST_F(RaporTest, RangesOfContractDates)
{
    defter();
    frmRapor* w = ac();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Gelir Raporu");
    EXPECT_FALSE(w->dGridDetay->isVisible());
    EXPECT_FALSE(w->cmdYazdir->isEnabled());
    EXPECT_TRUE(w->txtBastar->hasFocus());
    // The bounds are typed in different shapes, with and without leading zeros, with dots and with
    // slashes, and must all be read as day, month, year. The last row has its start after its end
    // and gives an empty list instead of a message.
    struct Satir {
        const char* bas;
        const char* son;
        QStringList numaralar;
    } satirlar[] = {
        {"", "", {"1", "2", "3"}},
        {"1.2.2006", "", {"2", "3"}},        // the first of February, the bound day included
        {"", "01/02/2006", {"1", "2"}},
        {"1.2.2006", "1.2.2006", {"2"}},
        {"03.02.2006", "01.02.2006", {}},
    };
    for (const Satir& s : satirlar) {
        listele(w, s.bas, s.son);
        EXPECT_EQ(veri::sutun(w->rapor(), "SozlesmeNo"), s.numaralar) << s.bas << " - " << s.son;
        // The grid shows after every listing, even one that finds no rows.
        EXPECT_TRUE(w->dGridDetay->isVisible());
        EXPECT_EQ(w->txtBastar->text(), QString::fromUtf8(s.bas));   // never rewritten
    }
    // These boxes still hold the last case, the reversed range: an empty list writes zeros into
    // them and does not leave them blank.
    EXPECT_EQ(w->txtAdet->text(), "0");
    for (QLineEdit* t : w->txtToplam)
        EXPECT_EQ(t->text(), "0,00");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(RaporTest, TotalsGridAndAscendingSort)
{
    defter();
    frmRapor* w = ac();
    listele(w, "", "");
    EXPECT_EQ(w->txtAdet->text(), "3");
    // 1000.5 + 2000 + 0.5 = 3001, in Turkish form with a dot for thousands and a comma for
    // decimals.
    EXPECT_EQ(w->txtToplam[0]->text(), "3.001,00");   // amount
    EXPECT_EQ(w->txtToplam[1]->text(), "300,25");     // interest
    // 3001 - 300.25 = 2700.75; with the tax of 6 also taken off it would read 2.694,75.
    EXPECT_EQ(w->txtToplam[2]->text(), "2.700,75");   // paid out: amount less interest, tax not taken off
    EXPECT_EQ(w->txtToplam[3]->text(), "6,00");       // tax; the contract without an invoice adds 0

    ui::DataGrid* g = w->dGridDetay;
    const char* basliklar[] = {"Seri", "No", "Tarih", "Müşteri", "Tutar", "Faiz", "BMVergisi", "Ödenen"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(g->captionText(k), QString::fromUtf8(basliklar[k]));
    EXPECT_EQ(g->cellText(0, 2), "31.01.2006");
    EXPECT_EQ(g->cellText(2, 4), ",50");     // the grid's half has no zero before it
    EXPECT_EQ(g->cellText(1, 6), "");        // no invoice: an empty cell
    // The same rule for a single row: 2000 - 200.25 = 1799.75 for contract 2.
    EXPECT_EQ(g->cellText(1, 7), "1.799,75");

    // Ascending by the clicked column, again ascending on a second click.
    for (int i = 0; i < 2; ++i) {
        emit g->headerClicked(3);
        EXPECT_EQ(veri::sutun(w->rapor(), "AdSoyad"), QStringList({"Ayşe Yılmaz", "Işık Ltd. ", "Zeki Çetin"}));
    }
    // The interests are 100, 200.25 and 0 for contracts 1, 2 and 3, so ascending order is 3, 1, 2.
    // As numbers 0 comes first; the total checked next must not change with the order.
    emit g->headerClicked(5);
    EXPECT_EQ(veri::sutun(w->rapor(), "SozlesmeNo"), QStringList({"3", "1", "2"}));
    EXPECT_EQ(w->txtToplam[1]->text(), "300,25");
}

TEST_F(RaporTest, PagesLaidOut)
{
    veri::musteri(1, "Yılmaz", "Ayşe");
    // Enough rows to run past one page, so that page breaks, repeated headings and the page count
    // are exercised. Every row has the same amounts, so each expected total is simply 90 times one
    // row.
    const int n = 90;
    for (int i = 1; i <= n; ++i) {
        veri::sozlesme({i, "B", i, 1, "2006-03-01", 100.5, 10});
        veri::fatura(i, i, 0.25);
    }
    frmRapor* w = ac();
    listele(w, "01.01.2006", "");
    w->txtSonTar->setText("31.12.2006");   // printed as the box holds it now, not as listed
    surucu::tikla(w->cmdYazdir);
    ASSERT_NE(w->onizleme(), nullptr);
    const rpt::Layout& L = w->onizleme()->layout();
    EXPECT_EQ(L.title, "Gelir Raporu");
    ASSERT_GE(L.pages.size(), 2u);
    const int sayfa = int(L.pages.size());

    const rpt::Page& ilk = L.pages.front();
    EXPECT_EQ(ilk.text("lblBaslik"), "Gelir Raporu");
    EXPECT_EQ(ilk.text("lblTarihler"), "Tarih Aralığı: 01.01.2006 - 31.12.2006");
    EXPECT_EQ(ilk.text("lblBugun"), ui::longDate(QDate::currentDate()));
    const rpt::TextItem* tarihler = ilk.find("lblTarihler");
    ASSERT_NE(tarihler, nullptr);
    EXPECT_EQ(tarihler->x, 250 + 345);
    EXPECT_EQ(tarihler->y, 1440 + 405);
    EXPECT_TRUE(tarihler->font.bold);
    EXPECT_DOUBLE_EQ(tarihler->font.pointSize, 9.75);
    EXPECT_EQ(L.pages[1].find("lblBaslik"), nullptr);   // the report header once

    int satir = 0;
    // The column headings and the page footer must be on every page. The footer also shows the
    // total number of pages, which is known only once the whole report has been laid out.
    for (const rpt::Page& p : L.pages) {
        EXPECT_EQ(p.text("lblSayfa"), "Sayfa: ");
        EXPECT_EQ(p.text("lblSayfaNo"), QString::number(p.number));
        EXPECT_EQ(p.text("lblBolu"), "/");
        EXPECT_EQ(p.text("lblSayfaSayisi"), QString::number(sayfa));
        const rpt::TextItem* soz = p.find("lblSozNo");
        ASSERT_NE(soz, nullptr);
        EXPECT_TRUE(soz->font.underline);
        EXPECT_FALSE(p.find("lblBMVergi")->font.underline);
        // Detail amounts are counted across all pages, so a row lost or printed twice at a page
        // break makes the sum differ from 90.
        satir += int(p.findAll("Tutar").size());
    }
    EXPECT_EQ(satir, n);
    const rpt::TextItem* tutar = ilk.find("Tutar");
    ASSERT_NE(tutar, nullptr);
    EXPECT_EQ(tutar->text, "100,50");
    EXPECT_EQ(tutar->align, rpt::Align::Right);
    EXPECT_EQ(ilk.text("BMVergisi"), "0,25");   // the printout's half keeps its zero
    EXPECT_EQ(ilk.text("Tarih"), "01.03.2006");

    const rpt::Page& son = L.pages.back();
    EXPECT_EQ(son.text("fncAdet"), "90");
    EXPECT_EQ(son.text("lblToplam"), "Adet         Toplam: ");
    // 90 × 100.5 = 9045, 90 × 10 = 900, their difference 8145, and 90 × 0.25 = 22.5. As in the
    // window, the tax is not taken off what is paid out.
    EXPECT_EQ(son.text("fncTutar"), "9.045,00");
    EXPECT_EQ(son.text("fncFaizTutar"), "900,00");
    EXPECT_EQ(son.text("fncOdenecek2"), "8.145,00");
    EXPECT_EQ(son.text("fncBMVergisi"), "22,50");
    ASSERT_EQ(son.lines.size(), 3u);
    // The rules run under the four amount columns, which gave way to 999.999.999,99.
    for (const rpt::LineItem& l : son.lines)
        EXPECT_EQ(l.x2 - l.x1, 4830);
    // The last two rules lie close together as a double line under the totals; the first stands
    // well above them.
    EXPECT_EQ(son.lines[1].y1 - son.lines[0].y1, 510);
    EXPECT_EQ(son.lines[2].y1 - son.lines[1].y1, 60);
}

TEST_F(RaporTest, OnePreviewLaidOutAfreshKeptWhenTheRowsChange)
{
    defter();
    frmRapor* w = ac();
    listele(w, "", "");
    emit w->dGridDetay->headerClicked(3);   // by name: printed in that order
    surucu::tikla(w->cmdYazdir);
    ASSERT_NE(w->onizleme(), nullptr);
    EXPECT_EQ(w->onizleme()->layout().pages.front().text("AdSoyad"), "Ayşe Yılmaz");
    EXPECT_EQ(w->onizleme()->layout().pages.front().text("lblTarihler"), "Tarih Aralığı:  - ");
    // Only contract 3 is left in the list, yet the open preview must still show the three rows it
    // was laid out with. Printing again lays out the single row, and there must still be just one
    // visible preview.
    listele(w, "02.02.2006", "");
    surucu::isle();
    EXPECT_EQ(w->onizleme()->layout().pages.front().findAll("Tutar").size(), 3u);
    surucu::tikla(w->cmdYazdir);
    surucu::isle();
    EXPECT_EQ(onizlemeler(), 1);
    EXPECT_EQ(w->onizleme()->layout().pages.front().findAll("Tutar").size(), 1u);
}

TEST_F(RaporTest, InvalidDateStopsListingPrintingAndClosing)
{
    defter();
    frmRapor* w = ac();
    listele(w, "", "");
    // The focus has to be in the box with the bad date before a button is clicked, because the
    // test expects it to be there again after the message.
    w->txtBastar->setFocus();
    w->txtBastar->setText("32.01.2006");
    for (QPushButton* b : {w->cmdBilgiGoster, w->cmdYazdir, w->cmdExit}) {
        // Cleared for each button, so the count of one below proves that this click gave exactly
        // one message and not a second one from another check.
        seam.clear();
        surucu::tikla(b);
        ASSERT_EQ(seam.shown().size(), 1u) << b->objectName().toStdString();
        EXPECT_EQ(seam.last().text, "Lütfen Geçerli Bir Tarih Girin");
        EXPECT_EQ(seam.last().title, "UYARI");
        EXPECT_TRUE(w->txtBastar->hasFocus());
    }
    // The refused clicks left the earlier list of three in place and made no preview, and the exit
    // button did not close the window.
    EXPECT_EQ(w->rapor()->recordCount(), 3);
    EXPECT_EQ(w->onizleme(), nullptr);
    EXPECT_NE(ui::openWindow("frmRapor"), nullptr);
    // The window's own close is not stopped.
    w->close();
    EXPECT_EQ(ui::openWindow("frmRapor"), nullptr);
}

TEST_F(RaporTest, FailingStatementShowsItsDescription)
{
    defter();
    frmRapor* w = ac();
    // A listing that works comes first, so the grid is visible and printing enabled; the checks at
    // the end then prove that the failure took both back.
    listele(w, "", "");
    db::Baglanti().exec("DROP VIEW SozlesmePrint");
    listele(w, "", "");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(seam.last().text.contains("SozlesmePrint"));
    EXPECT_FALSE(w->dGridDetay->isVisible());
    EXPECT_FALSE(w->cmdYazdir->isEnabled());
}

// The labels keep their places unless their text needs more room; then they grow to
// their left, so no box covers their text, whatever the font.
TEST_F(RaporTest, LabelsBeforeTheirBoxesShowTheirWholeText)
{
    // The font is set for the whole application, so it is put back at the end. The checks in the
    // loop are EXPECTs, which do not leave the test early and skip that.
    const QFont eski = QApplication::font();
    for (double punto : {8.25, 9.0, 12.0}) {
        QFont f = eski;
        f.setPointSizeF(punto);
        QApplication::setFont(f);
        // Built anew for each size, after the font is set, so that the labels are measured with
        // it.
        frmRapor w;
        // The label numbers do not follow the box numbers: Label3[4] stands before txtToplam[3]
        // and Label3[3] before txtToplam[2].
        const std::pair<QLabel*, QWidget*> ciftler[] = {
            {w.Label2[0], w.txtBastar},   {w.Label2[1], w.txtSonTar},   {w.Label3[1], w.txtToplam[0]},
            {w.Label3[2], w.txtToplam[1]}, {w.Label3[4], w.txtToplam[3]}, {w.Label3[3], w.txtToplam[2]},
            {w.Label3[0], w.txtAdet},
        };
        for (const auto& [etiket, kutu] : ciftler) {
            SCOPED_TRACE(etiket->text().toStdString() + " " + std::to_string(punto));
            EXPECT_GE(etiket->width(), etiket->sizeHint().width());
            EXPECT_LT(etiket->x() + etiket->width(), kutu->x());
            EXPECT_GE(etiket->x(), 0);
        }
    }
    QApplication::setFont(eski);
}

// The totals' labels stand where they were drawn, each at its own top.
TEST_F(RaporTest, TotalLabelsAtTheirDrawnTops)
{
    frmRapor w;
    const std::pair<QLabel*, int> ustler[] = {
        {w.Label3[1], 4170}, {w.Label3[2], 4530}, {w.Label3[4], 4920}, {w.Label3[3], 5250}, {w.Label3[0], 4620}};
    for (const auto& [etiket, ust] : ustler)
        EXPECT_EQ(etiket->y(), ui::twipsToPixels(ust)) << etiket->text().toStdString();
}

// On a generated book of some thousands of contracts the listing comes in the background:
// its rows and totals as reading the whole statement at once gave them, whatever is done
// while the rows are still coming.
class RaporDefter : public ::testing::Test {
protected:
    // The book is generated once and shared by the suite, as the tests only read it. The
    // connection opens after the file has been generated, and is closed before the environment is
    // deleted.
    static void SetUpTestSuite()
    {
        env = new test::Env(false, false);
        DefterOlcu olcu;
        olcu.musteri = 300;
        olcu.sozlesme = 3000;
        olcu.belge = 3000;
        olcu.serbestFatura = 10;
        DefterUret(env->dbPath(), olcu);
        db::Baglanti().open(env->dbPath());
    }
    static void TearDownTestSuite()
    {
        db::Baglanti().close();
        delete env;
    }
    static test::Env* env;
    test::ScriptedSeam seam;

    struct Beklenen {
        db::RecordsetPtr satirlar;
        QString adet, toplam[4];
    };
    // The statement read at once and summed a value at a time, as the window did.
    static Beklenen birden(const db::Recordset& rs)
    {
        Beklenen b;
        b.satirlar = db::Baglanti().query(rs.sql(), rs.params());
        double t[4] = {};
        // In the order of the window's total boxes, not of the columns: paid out is column 7 but
        // the third box, tax is column 6 but the fourth.
        const int kolon[4] = {4, 5, 7, 6};   // amount, interest, paid out, tax
        for (long r = 0; r < b.satirlar->recordCount(); ++r)
            for (int i = 0; i < 4; ++i)
                t[i] += b.satirlar->valueAt(r, kolon[i]).toDouble();
        const QLocale tr(QLocale::Turkish);
        b.adet = tr.toString(qlonglong(b.satirlar->recordCount()));
        for (int i = 0; i < 4; ++i)
            b.toplam[i] = tr.toString(t[i], 'f', 2);
        return b;
    }
    // Compares a window with the result of birden() after its fill has ended. An ASSERT here
    // leaves only this method, not the test that called it.
    static void ayni(frmRapor& w, const Beklenen& b, const char* ne)
    {
        SCOPED_TRACE(ne);
        // The order matters: first every row must have arrived, then the pending events run, so
        // that the window can write its totals before they are read.
        w.rapor()->waitFilled();
        QApplication::processEvents();
        const db::Recordset& rs = *w.rapor();
        ASSERT_EQ(rs.recordCount(), b.satirlar->recordCount());
        long farkli = 0;
        for (long r = 0; r < rs.recordCount(); ++r)
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.valueAt(r, c), e = b.satirlar->valueAt(r, c);
                // The type is compared as well, because QVariant treats an integer 1 and a double
                // 1.0 as equal. Differences are only counted, so one fault gives one failure and
                // not thousands.
                farkli += v.typeId() != e.typeId() || v != e;
            }
        EXPECT_EQ(farkli, 0);
        EXPECT_EQ(w.txtAdet->text(), b.adet);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w.txtToplam[i]->text(), b.toplam[i]) << i;
    }
};
test::Env* RaporDefter::env = nullptr;

TEST_F(RaporDefter, RowsAndTotalsAsReadAtOnce)
{
    frmRapor w;
    w.show();
    struct Aralik {
        const char* bas;
        const char* son;
    } araliklar[] = {{"", ""}, {"01.01.2008", "31.12.2010"}};
    for (const Aralik& a : araliklar) {
        w.txtBastar->setText(QString::fromUtf8(a.bas));
        w.txtSonTar->setText(QString::fromUtf8(a.son));
        w.cmdBilgiGoster->click();
        ASSERT_GT(w.rapor()->recordCount(), 0);
        // On a quick machine the fill may already be over at this point, so empty boxes are
        // demanded only while rows are still to come.
        if (!w.rapor()->filled())
            EXPECT_TRUE(w.txtAdet->text().isEmpty()) << "the boxes wait for the last row";
        const Beklenen b = birden(*w.rapor());
        EXPECT_GT(b.satirlar->recordCount(), 64) << "more rows than come at once";
        ayni(w, b, a.bas);
    }
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(RaporDefter, SortAndPrintWhileRowsComeTakeEveryRow)
{
    frmRapor w;
    w.show();
    w.cmdBilgiGoster->click();
    // Both boxes are empty, so the statement is run here without parameters; this gives the full
    // count without waiting for the window's own fill.
    const long n = db::Baglanti().query(w.rapor()->sql())->recordCount();
    // There is no wait and no event processing between the click and the checks: the sort itself
    // has to bring in the remaining rows and the totals before it returns.
    emit w.dGridDetay->headerClicked(3);
    EXPECT_EQ(w.rapor()->recordCount(), n);
    EXPECT_EQ(w.dGridDetay->rowCount(), n);
    EXPECT_FALSE(w.txtAdet->text().isEmpty());

    w.cmdBilgiGoster->click();
    // Printed straight after a new listing, so the report's own count shows whether it took all n
    // rows or just those that had arrived.
    w.cmdYazdir->click();
    ASSERT_NE(w.onizleme(), nullptr);
    EXPECT_EQ(w.onizleme()->layout().pages.back().text("fncAdet"), QString::number(n));
    // This fixture has no destructor that clears previews, so the test deletes its own.
    delete w.onizleme();
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(RaporDefter, ListingAgainOrClosingStopsTheFillQuietly)
{
    auto w = std::make_unique<frmRapor>();
    w->show();
    for (int i = 0; i < 3; ++i)
        w->cmdBilgiGoster->click();   // each listing stops the last one's fill
    // Only the last listing's rows and totals may show; anything left over from a stopped fill
    // would change the count or the sums.
    ayni(*w, birden(*w->rapor()), "again");
    w->cmdBilgiGoster->click();
    w.reset();   // closed with its rows still coming
    // Gives whatever the stopped fill may have posted a chance to arrive after the window is gone;
    // it must neither fail nor show a message.
    QApplication::processEvents();
    EXPECT_TRUE(seam.shown().empty());

    // A window closed through its own button while the rows come.
    frmRapor* v = new frmRapor;
    // The window deletes itself on closing, hence the plain new; v must not be used after the exit
    // click.
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->show();
    v->cmdBilgiGoster->click();
    v->cmdExit->click();
    QApplication::processEvents();
    // Deletion on close is deferred, and processEvents() alone does not guarantee it, so those
    // events are sent explicitly and the window is really destroyed within the test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seam.shown().empty());
}

} // namespace
