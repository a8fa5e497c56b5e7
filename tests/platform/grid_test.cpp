// The data grid over a recordset: layout, display formats, the current row kept in step
// with the recordset both ways, double click and header click, and large result sets.
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "platform/Locale.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/SqliteFile.h"

#include <QScopeGuard>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A tiny database file made with the plain SQLite API, then opened through the layer.
class GridTest : public test::SmallDatabaseTest {
protected:
    void SetUp() override
    {
        openDatabase(
            "CREATE TABLE Belge (GirisNo INTEGER PRIMARY KEY, Kesideci TEXT, Vadesi TEXT, Meblag REAL, Adet INTEGER);"
            "INSERT INTO Belge VALUES (1, 'Çelik', '2026-03-05', 0.5, 0);"
            "INSERT INTO Belge VALUES (2, 'Ahmet', '2026-01-31', 1234567.891, 1234);"
            "INSERT INTO Belge VALUES (3, 'Zeki', NULL, NULL, NULL);"
            "INSERT INTO Belge VALUES (4, 'İnci', '2025-12-01', -2.675, 7);");
    }

    db::RecordsetPtr belgeler() { return conn.query(QStringLiteral("SELECT * FROM Belge ORDER BY GirisNo")); }

    static std::vector<ui::GridColumn> layout()
    {
        std::vector<ui::GridColumn> cols(5);
        cols[0] = {QStringLiteral("GirisNo"), QStringLiteral("GirisNo"), 915, QString(), ui::GridAlign::General, false};
        cols[1] = {QStringLiteral("Kesideci"), QStringLiteral("Keşideci"), 1005, QString(), ui::GridAlign::General, true};
        cols[2] = {QStringLiteral("Vadesi"), QStringLiteral("Vadesi"), 1005, QStringLiteral("dd.MM.yyyy"), ui::GridAlign::Center, true};
        cols[3] = {QStringLiteral("Meblag"), QStringLiteral("Meblağ"), 1200, QStringLiteral("###,###,###,###,###.00"), ui::GridAlign::Right, true};
        cols[4] = {QStringLiteral("Adet"), QStringLiteral("Adet"), 615, QStringLiteral("#,###"), ui::GridAlign::General, true};
        return cols;
    }

    // Mouse events as a person gives them.
    static void click(QWidget* w, QPoint pos, bool twice = false) { test::clickAt(w, pos, twice); }
    static QPoint cellCentre(ui::DataGrid& g, int row, int col)
    {
        return g.visualRect(g.model()->index(row, col)).center();
    }
};

TEST_F(GridTest, FixedColumnsShowCaptionsWidthsFormatsAndHiddenColumns)
{
    ui::DataGrid g;
    g.setColumns(layout());
    g.setDataSource(belgeler());

    ASSERT_EQ(g.columnCount(), 5);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.captionText(1), QString::fromUtf8("Keşideci"));
    EXPECT_EQ(g.captionText(3), QString::fromUtf8("Meblağ"));
    EXPECT_EQ(g.columnWidth(1), ui::twipsToPixels(1005));
    // An amount column gives way where 999.999.999,99 does not fit its twips.
    EXPECT_GE(g.columnWidth(3), ui::twipsToPixels(1200));
    EXPECT_LE(g.fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")), g.columnWidth(3) - 3);

    struct Cell { long row; int col; const char* text; };
    const std::vector<Cell> cells = {
        {0, 1, "Çelik"},        {0, 2, "05.03.2026"}, {0, 3, ",50"},  {0, 4, ""},
        {1, 2, "31.01.2026"},   {1, 3, "1.234.567,89"}, {1, 4, "1.234"},
        {2, 2, ""},             {2, 3, ""},             {2, 4, ""},       // Nulls show nothing
        {3, 3, "-2,68"},        {3, 4, "7"},            {0, 0, "1"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(g.cellText(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    // The model answers the view with the same texts.
    EXPECT_EQ(g.model()->data(g.model()->index(1, 3)).toString(), QString::fromUtf8("1.234.567,89"));

    auto align = [&](int row, int col) {
        return g.model()->data(g.model()->index(row, col), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0, 1), int(Qt::AlignLeft));     // general: text left
    EXPECT_EQ(align(1, 4), int(Qt::AlignRight));    // general: numbers right
    EXPECT_EQ(align(0, 2), int(Qt::AlignHCenter));
    EXPECT_EQ(align(0, 3), int(Qt::AlignRight));
    // Read-only.
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, FixedLayoutSurvivesRebindingAndFindsFieldsByName)
{
    ui::DataGrid g;
    g.setColumns(layout());
    g.setDataSource(belgeler());
    const int meblag = g.columnWidth(3);
    // Fields in another order: the grid still shows them under their own columns.
    g.setDataSource(conn.query(QStringLiteral("SELECT Adet, Meblag, Vadesi, Kesideci, GirisNo FROM Belge WHERE GirisNo = 2")));
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Ahmet"));
    EXPECT_EQ(g.cellText(0, 3), QString::fromUtf8("1.234.567,89"));
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.columnWidth(3), meblag);
    // A field the new rows lack shows empty cells instead of failing.
    g.setDataSource(conn.query(QStringLiteral("SELECT GirisNo, Kesideci FROM Belge")));
    EXPECT_EQ(g.cellText(0, 3), QString());
    EXPECT_EQ(g.columnIndex(QStringLiteral("meblag")), 3);
}

TEST_F(GridTest, AutomaticLayoutIsOneColumnPerFieldLaidOutByIndex)
{
    ui::DataGrid g;
    g.setDataSource(conn.query(QStringLiteral("SELECT GirisNo AS MusteriNo, Kesideci AS AdSoyad FROM Belge ORDER BY GirisNo")));
    ASSERT_EQ(g.columnCount(), 2);
    EXPECT_EQ(g.captionText(1), QStringLiteral("AdSoyad"));
    g.setColumnVisible(0, false);
    g.setColumnWidthTwips(0, 0);
    g.setColumnCaption(1, QStringLiteral("Ad Soyad"));
    g.setColumnWidthTwips(1, 3500);
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.captionText(1), QStringLiteral("Ad Soyad"));
    EXPECT_EQ(g.columnWidth(1), ui::twipsToPixels(3500));
    EXPECT_EQ(g.fieldName(0), QStringLiteral("MusteriNo"));

    // A new result with more fields brings its own columns.
    g.setDataSource(conn.query(QStringLiteral("SELECT GirisNo, Kesideci, Vadesi FROM Belge")));
    EXPECT_EQ(g.columnCount(), 3);
    EXPECT_FALSE(g.isColumnHidden(0));
    EXPECT_EQ(g.cellText(0, 2), QStringLiteral("05.03.2026"));  // ISO dates show as short dates

    g.setDataSource(nullptr);
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.columnCount(), 0);
}

TEST_F(GridTest, CurrentRowFollowsTheRecordsetBothWays)
{
    auto rs = belgeler();
    ui::DataGrid g;
    g.setColumns(layout());
    g.resize(600, 300);
    g.show();
    g.setDataSource(rs);
    EXPECT_EQ(g.currentIndex().row(), 0);  // a fresh recordset stands on its first row

    // Moving the recordset moves the selection.
    rs->setAbsolutePosition(3);
    EXPECT_EQ(g.currentIndex().row(), 2);
    EXPECT_TRUE(g.selectionModel()->isRowSelected(2, QModelIndex()));
    rs->moveLast();
    EXPECT_EQ(g.currentIndex().row(), 3);
    rs->moveNext();  // EOF: nothing selected
    EXPECT_FALSE(g.currentIndex().isValid());

    // Clicking a row moves the recordset, and its other listeners hear of it.
    int heard = 0;
    const int id = rs->onMove([&] { ++heard; });
    click(g.viewport(), cellCentre(g, 1, 1));
    EXPECT_EQ(rs->currentRow(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Kesideci")).toString(), QStringLiteral("Ahmet"));
    EXPECT_EQ(heard, 1);
    rs->removeListener(id);

    // Requery and sort replace the rows; the grid shows them and their first row.
    rs->sort(QStringLiteral("Kesideci"));
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Ahmet"));
    EXPECT_EQ(g.cellText(1, 1), QString::fromUtf8("Çelik"));
    EXPECT_EQ(g.cellText(2, 1), QString::fromUtf8("İnci"));
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_TRUE(g.isColumnHidden(0));  // the layout stays through the reset
}

TEST_F(GridTest, DoubleClickAndHeaderClick)
{
    auto rs = belgeler();
    ui::DataGrid g;
    g.setColumns(layout());
    g.resize(600, 300);
    g.show();
    g.setDataSource(rs);

    std::vector<long> dbl;
    QObject::connect(&g, &ui::DataGrid::rowDoubleClicked, [&](long row) { dbl.push_back(row); });
    click(g.viewport(), cellCentre(g, 2, 1), true);
    ASSERT_EQ(dbl.size(), 1u);
    EXPECT_EQ(dbl[0], 2);
    EXPECT_EQ(rs->currentRow(), 2);  // the recordset stands on the row double-clicked

    // Below the last row there is no row to act on.
    click(g.viewport(), QPoint(20, g.viewport()->height() - 3), true);
    EXPECT_EQ(dbl.size(), 1u);

    // A header click reports the column and sorts nothing by itself; the window sorts.
    std::vector<int> head;
    QObject::connect(&g, &ui::DataGrid::headerClicked, [&](int col) { head.push_back(col); });
    QHeaderView* h = g.horizontalHeader();
    const QPoint p(h->sectionViewportPosition(3) + h->sectionSize(3) / 2, h->height() / 2);
    click(h->viewport(), p);
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0], 3);
    EXPECT_EQ(g.cellText(0, 1), QString::fromUtf8("Çelik"));  // order unchanged
    rs->sort(g.fieldName(3), false);
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Ahmet"));  // largest amount first
}

TEST_F(GridTest, ListenersAreDroppedWithTheGrid)
{
    auto rs = belgeler();
    {
        ui::DataGrid g;
        g.setDataSource(rs);
        ui::DataGrid other;
        other.setDataSource(rs);
        other.setDataSource(belgeler());  // rebinding lets go of the first recordset
    }
    // Neither grid hears of these any more (a dangling listener would crash here).
    rs->moveLast();
    rs->requery();
    SUCCEED();
}

TEST_F(GridTest, HundredThousandRowsWithoutWidgetsPerCell)
{
    conn.execScript(QStringLiteral(
        "CREATE TABLE Cok (N INTEGER, Ad TEXT);"
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 100000)"
        " INSERT INTO Cok SELECT n, 'Müşteri ' || n FROM s;"));
    auto rs = conn.query(QStringLiteral("SELECT N, Ad FROM Cok ORDER BY N"));
    ASSERT_EQ(rs->recordCount(), 100000);
    ui::DataGrid g;
    g.resize(500, 400);
    g.show();
    const auto before = g.findChildren<QWidget*>().size();
    g.setDataSource(rs);
    QApplication::processEvents();
    EXPECT_EQ(g.model()->rowCount(), 100000);
    EXPECT_EQ(g.findChildren<QWidget*>().size(), before);
    EXPECT_EQ(g.cellText(99999, 1), QString::fromUtf8("Müşteri 100000"));
    rs->moveLast();
    EXPECT_EQ(g.currentIndex().row(), 99999);
    EXPECT_GE(g.rowAt(g.viewport()->height() / 2), 99000);  // scrolled to the current row
}

TEST_F(GridTest, SwappedRowsKeepTheCurrentRowAndTheScroll)
{
    conn.execScript(QStringLiteral(
        "CREATE TABLE Cok (N INTEGER, Ad TEXT);"
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 300)"
        " INSERT INTO Cok SELECT n, 'Müşteri ' || n FROM s;"));
    const QString sql = QStringLiteral("SELECT N, Ad FROM Cok ORDER BY N LIMIT ?");
    struct Durum {
        const char* ne;
        int ilk, butun;     // rows shown first, then the rows swapped in
        long satir;         // the current row before the swap
        long beklenen;      // and after it
    } durumlar[] = {
        {"the current row within the new rows stays", 120, 300, 90, 90},
        {"the current row past the new rows: the new rows' own", 120, 60, 90, 0},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ui::DataGrid g;
        g.resize(400, 300);
        g.show();
        g.setDataSource(conn.query(sql, {d.ilk}));
        g.dataSource()->setAbsolutePosition(d.satir + 1);
        g.verticalScrollBar()->setValue(70);
        QApplication::processEvents();
        const int ust = g.rowAt(0);
        const auto butun = conn.query(sql, {d.butun});
        g.swapDataSource(butun);
        EXPECT_EQ(g.dataSource(), butun);
        EXPECT_EQ(g.rowCount(), d.butun);
        EXPECT_EQ(butun->currentRow(), d.beklenen);
        EXPECT_EQ(g.currentIndex().row(), d.beklenen);
        QApplication::processEvents();
        if (d.beklenen == d.satir) {
            EXPECT_EQ(g.rowAt(0), ust) << "the view did not move";
        }
    }
}

TEST_F(GridTest, RowsFilledInTheBackgroundJoinTheGridAndTheListAsTheyCome)
{
    conn.execScript(QStringLiteral(
        "CREATE TABLE Cok (N INTEGER, Ad TEXT);"
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 50000)"
        " INSERT INTO Cok SELECT n, 'Müşteri ' || n FROM s;"));
    const QString sql = QStringLiteral("SELECT N, Ad FROM Cok ORDER BY N");
    db::setFirstRowsWait(0);
    const auto geri = qScopeGuard([] { db::setFirstRowsWait(-1); });
    auto rs = conn.queryInBackground(sql);
    ui::DataGrid g;
    g.resize(500, 400);
    g.show();
    g.setDataSource(rs);
    ui::MultiList l;
    l.fill(rs, 1);
    std::vector<int> inserted;   // the view's row count after each insertion
    QObject::connect(g.model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        EXPECT_EQ(first, inserted.empty() ? g.model()->rowCount() - (last - first + 1) : inserted.back());
        inserted.push_back(last + 1);
    });
    while (!rs->filled())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(g.model()->rowCount(), 50000);
    EXPECT_EQ(g.rowCount(), 50000);
    EXPECT_EQ(l.count(), 50000);
    EXPECT_EQ(l.listModel()->rowCount(), 50000);
    EXPECT_EQ(g.cellText(49999, 1), QString::fromUtf8("Müşteri 50000"));
    EXPECT_EQ(l.text(0), QString::fromUtf8("Müşteri 1"));
    EXPECT_EQ(g.currentIndex().row(), 0) << "the first row came current";

    // A requery empties the view and fills it again; the list and the grid hear of it.
    inserted.clear();
    rs->requery();
    EXPECT_EQ(g.model()->rowCount(), rs->recordCount());
    rs->waitFilled();
    QApplication::processEvents();
    EXPECT_EQ(g.model()->rowCount(), 50000);
    EXPECT_EQ(g.cellText(49999, 0), "50000");
}

} // namespace

// The cells and captions keep the Windows grid's narrow padding at the program's font: a
// date fits the columns laid out for it, and a caption too long is cut at its end.
TEST(GridLook, DatesFitTheirColumnsAndLongCaptionsKeepTheirStart)
{
    const QFont eski = QApplication::font();
    ui::applyFormFont();
    {
        ui::DataGrid g;
        std::vector<ui::GridColumn> cols(3);
        cols[0] = {QStringLiteral("Vadesi"), QStringLiteral("Vadesi"), 1000, QStringLiteral("dd.MM.yyyy"), ui::GridAlign::Center, true};
        cols[1] = {QStringLiteral("Vade"), QStringLiteral("Vade"), 1005, QStringLiteral("dd.MM.yyyy"), ui::GridAlign::Left, true};
        cols[2] = {QStringLiteral("SozlesmeNo"), QString::fromUtf8("Sözleşme No"), 1005, QString(), ui::GridAlign::General, true};
        g.setColumns(cols);
        const QFontMetrics fm(g.font());
        const int kenar = g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1;
        struct Vaka { int col; const char* yazi; };
        for (const Vaka& v : std::vector<Vaka>{{0, "28.08.2026"}, {0, "00.00.0000"}, {1, "15.12.2026"}}) {
            // The cell's rect leaves out the grid line; the style pads the text inside it.
            const int icerik = g.columnWidth(v.col) - (g.showGrid() ? 1 : 0) - 2 * kenar;
            EXPECT_LE(fm.horizontalAdvance(QString::fromUtf8(v.yazi)), icerik) << v.col << " " << v.yazi;
        }

        QHeaderView* h = g.horizontalHeader();
        QStyleOptionHeader o;
        o.initFrom(h);
        o.rect = QRect(0, 0, g.columnWidth(2), h->height());
        const int yer = h->style()->subElementRect(QStyle::SE_HeaderLabel, &o, h).width();
        EXPECT_GE(yer, g.columnWidth(2) - 2);
        // Drawn as the same caption cut at its end by hand.
        auto ciz = [&](const QString& yazi) {
            QImage img(o.rect.size(), QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            QStyleOptionHeader e(o);
            e.rect = h->style()->subElementRect(QStyle::SE_HeaderLabel, &o, h);
            e.text = yazi;
            h->style()->drawControl(QStyle::CE_HeaderLabel, &e, &p, h);
            return img;
        };
        const QString kesik = h->fontMetrics().elidedText(g.captionText(2), Qt::ElideRight, yer);
        ASSERT_TRUE(kesik.startsWith(QString::fromUtf8("Söz"))) << kesik.toStdString();
        EXPECT_EQ(ciz(g.captionText(2)), ciz(kesik));
    }
    QApplication::setFont(eski);
}
