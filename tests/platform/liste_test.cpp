// The multiple-choice list: entries over a result set (a row each, or a row standing for
// several entries of its text), the choice by mouse and keys as an operator makes it, and
// what the choice tells of the rows behind it.
#include "platform/Database.h"
#include "platform/Liste.h"
#include "support/SqliteFile.h"

#include <QScopeGuard>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class ListeTest : public test::SmallDatabaseTest {
protected:
    void SetUp() override
    {
        // Names with the number of their entries; a name of none stands for no entry.
        openDatabase("CREATE TABLE Ad (Sira INTEGER, Ad TEXT, Adet INTEGER);"
                     "INSERT INTO Ad VALUES (1, 'Ali', 2), (2, 'Veli', 0), (3, 'Ayşe', 3), (4, 'Can', 1);");
    }
    db::RecordsetPtr adlar() { return conn.query(QStringLiteral("SELECT Ad, Adet FROM Ad ORDER BY Sira")); }

    static QStringList hepsi(const ui::MultiList& l)
    {
        QStringList out;
        for (int i = 0; i < l.count(); ++i)
            out << l.text(i);
        return out;
    }
    static void fare(ui::MultiList& l, int row, Qt::KeyboardModifiers tuslar)
    {
        const QPointF pos = l.visualRect(l.listModel()->index(row)).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, pos, l.viewport()->mapToGlobal(pos), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, tuslar);
            QApplication::sendEvent(l.viewport(), &e);
        }
    }
    static void tus(ui::MultiList& l, int k, Qt::KeyboardModifiers tuslar = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, tuslar);
        QApplication::sendEvent(&l, &e);
    }
    static std::vector<int> secili(const ui::MultiList& l)
    {
        std::vector<int> out;
        for (int i = 0; i < l.count(); ++i)
            if (l.isSelected(i))
                out.push_back(i);
        return out;
    }
};

TEST_F(ListeTest, RowsWithACountStandForThatManyEntries)
{
    ui::MultiList l;
    l.fill(adlar(), 0, 1);
    EXPECT_EQ(hepsi(l), QStringList({"Ali", "Ali", "Ayşe", "Ayşe", "Ayşe", "Can"}));
    EXPECT_EQ(l.listModel()->sourceRowCount(), 4);
    // The choice read back by the rows behind the entries, the texts once each.
    struct Satir {
        const char* durum;
        std::vector<int> secilen;
        std::vector<char> satirlar;
        QStringList ayri;
    } durumlar[] = {
        {"nothing", {}, {0, 0, 0, 0}, {}},
        {"the second entry of a name", {1}, {1, 0, 0, 0}, {"Ali"}},
        {"across a name of no entries", {1, 2}, {1, 0, 1, 0}, {"Ali", "Ayşe"}},
        {"the last entry", {5}, {0, 0, 0, 1}, {"Can"}},
        {"every entry", {0, 1, 2, 3, 4, 5}, {1, 0, 1, 1}, {"Ali", "Ayşe", "Can"}},
    };
    for (const Satir& d : durumlar) {
        l.clearSelection();
        for (int i : d.secilen)
            l.setSelected(i, true);
        EXPECT_EQ(l.chosenSourceRows(), d.satirlar) << d.durum;
        EXPECT_EQ(l.selectedDistinctTexts(), d.ayri) << d.durum;
        EXPECT_EQ(l.selectedCount(), int(d.secilen.size())) << d.durum;
    }
    // Overlapping ranges: a name is chosen once.
    l.clearSelection();
    l.selectAll();
    l.setSelected(3, true);
    EXPECT_EQ(l.chosenSourceRows(), std::vector<char>({1, 0, 1, 1}));
    EXPECT_EQ(l.selectedTexts(), hepsi(l));
}

// Rows read in the background join as whole names; rows read again replace the entries.
TEST_F(ListeTest, EntriesOfABackgroundFillAndOfARequery)
{
    conn.execScript(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 30000)"
        " INSERT INTO Ad SELECT 10 + n, 'Ad ' || n, n % 3 FROM s;");
    db::setFirstRowsWait(0);
    const auto geri = qScopeGuard([] { db::setFirstRowsWait(-1); });
    auto rs = conn.queryInBackground(QStringLiteral("SELECT Ad, Adet FROM Ad ORDER BY Sira"));
    ui::MultiList l;
    l.fill(rs, 0, 1);
    std::vector<std::pair<int, int>> eklenen;
    QObject::connect(l.listModel(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { eklenen.emplace_back(first, last); });
    rs->waitFilled();
    QApplication::processEvents();
    // 6 entries of the first names, then 0 + 1 + 2 for every three of the rest.
    const int adet = 6 + 30000;
    EXPECT_EQ(l.count(), adet);
    EXPECT_EQ(l.listModel()->rowCount(), adet);
    for (size_t i = 1; i < eklenen.size(); ++i)
        EXPECT_EQ(eklenen[i].first, eklenen[i - 1].second + 1);
    EXPECT_EQ(l.text(adet - 1), "Ad 29999");   // 30000 has none
    EXPECT_EQ(l.text(adet - 3), "Ad 29998");
    EXPECT_EQ(l.listModel()->sourceRow(adet - 1), 4 + 29998);

    conn.exec(QStringLiteral("DELETE FROM Ad WHERE Sira > 3"));
    rs->requery();
    rs->waitFilled();
    QApplication::processEvents();
    EXPECT_EQ(hepsi(l), QStringList({"Ali", "Ali", "Ayşe", "Ayşe", "Ayşe"}));
}

// Click, Shift and Ctrl with the mouse and with the keys, as in a list box of several choices.
TEST_F(ListeTest, ChoiceByMouseAndKeys)
{
    std::vector<QString> metin;
    for (int i = 0; i < 1000; ++i)
        metin.push_back(QStringLiteral("Ad %1").arg(i));
    ui::MultiList l;
    l.resize(200, 150);
    l.fill(std::move(metin));
    l.show();
    l.setFocus();
    QApplication::processEvents();
    const int gorunen = l.viewport()->height() / l.visualRect(l.listModel()->index(0)).height();
    ASSERT_GT(gorunen, 2);

    fare(l, 1, Qt::NoModifier);
    EXPECT_EQ(secili(l), std::vector<int>({1}));
    fare(l, 4, Qt::ShiftModifier);
    EXPECT_EQ(secili(l), std::vector<int>({1, 2, 3, 4}));
    fare(l, 2, Qt::ControlModifier);
    EXPECT_EQ(secili(l), std::vector<int>({1, 3, 4}));
    fare(l, 0, Qt::NoModifier);
    EXPECT_EQ(secili(l), std::vector<int>({0}));

    tus(l, Qt::Key_Down, Qt::ShiftModifier);
    tus(l, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(secili(l), std::vector<int>({0, 1, 2}));
    tus(l, Qt::Key_Down);
    EXPECT_EQ(secili(l), std::vector<int>({3}));
    // A page down moves by the entries shown and keeps the current one in sight.
    tus(l, Qt::Key_PageDown);
    EXPECT_EQ(l.currentIndex().row(), 3 + gorunen);
    EXPECT_TRUE(l.viewport()->rect().contains(l.visualRect(l.currentIndex())));
    tus(l, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(l.selectedCount(), 1000 - 3 - gorunen);
    EXPECT_EQ(l.verticalScrollBar()->value(), 1000 - gorunen);
    EXPECT_TRUE(l.viewport()->rect().contains(l.visualRect(l.listModel()->index(999))));
    tus(l, Qt::Key_Home);
    EXPECT_EQ(secili(l), std::vector<int>({0}));
    EXPECT_EQ(l.verticalScrollBar()->value(), 0);
    tus(l, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(l.selectedCount(), 1000);
    EXPECT_EQ(l.chosenSourceRows(), std::vector<char>(1000, 1));
    // Below the last entry there is none.
    l.scrollToBottom();
    EXPECT_FALSE(l.indexAt(QPoint(5, (gorunen + 1) * l.visualRect(l.currentIndex()).height())).isValid());
}

TEST(CokluListe, ChosenTextsInListOrder)
{
    ui::MultiList l;
    l.fill({"c", "a", "b", "a"});
    for (int i : {3, 0, 1})
        l.setSelected(i, true);
    EXPECT_EQ(l.selectedTexts(), QStringList({"c", "a", "a"}));
    EXPECT_EQ(l.selectedDistinctTexts(), QStringList({"c", "a"}));
    EXPECT_EQ(l.selectedCount(), 3);
    l.setSelected(0, false);
    EXPECT_EQ(l.selectedTexts(), QStringList({"a", "a"}));
    EXPECT_EQ(l.selectedDistinctTexts(), QStringList({"a"}));
    EXPECT_EQ(l.chosenSourceRows(), std::vector<char>({0, 1, 0, 1}));
    l.selectAll();
    l.setSelected(1, true);   // chosen twice: its ranges overlap
    EXPECT_EQ(l.chosenSourceRows(), std::vector<char>({1, 1, 1, 1}));
    l.fill({"x"});
    EXPECT_TRUE(l.selectedTexts().isEmpty());
}

} // namespace
