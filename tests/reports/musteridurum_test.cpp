// The customer status list: the figures per customer against a pinned today, the names,
// the descending header sort and the width the window takes.
#include "reports/frmMusteriDurum.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/DefterUret.h"
#include "core/Genel.h"
#include "platform/Grid.h"
#include "platform/Windows.h"
#include "reports/MusteriDurum.h"
#include "reports/rapor_veri.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

struct MusteriDurumTest : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;

    MusteriDurumTest() { setBugun(QDate(2026, 3, 10)); }
    ~MusteriDurumTest() override { setBugun(QDate()); }

    void defter()
    {
        veri::musteri(1, "Yılmaz", "Ayşe", "Veli", 1);
        veri::musteri(2, "Kaya", "Ali", QVariant(), 6);      // no father's name: a trailing blank
        veri::musteri(3, "Demir", "Can", "Hasan", QVariant());   // no legal status: surname first
        veri::musteri(4, "Boş", "Sözleşme");                  // a contract without documents
        veri::musteri(5, "Hiç", "Yok");                       // no contract
        veri::sozlesme({1, "A", 1, 1, "2026-01-01"});
        veri::sozlesme({2, "A", 2, 2, "2026-01-01"});
        veri::sozlesme({3, "A", 3, 3, "2026-02-01"});
        veri::sozlesme({4, "A", 4, 4, "2026-02-01"});
        veri::belge({1, "A", 1, "x", "2026-03-09", "2026-03-09", 10});    // collected
        veri::belge({1, "A", 1, "x", "2026-03-10", "2026-03-10", 20});    // collected today
        veri::belge({1, "A", 1, "x", "2026-03-11", "2026-03-11", 40});    // at risk
        veri::belge({1, "A", 1, "x", "2026-02-01", QVariant(), 80.5});    // unbacked
        veri::belge({2, "A", 2, "x", "2026-01-31", "2026-05-01", 5});
        veri::belge({3, "A", 3, "x", "2026-02-11", "2026-02-11", 7});
        veri::belge({9, "A", 9, "x", "2026-02-11", "2026-02-11", 7});     // no contract
    }
};

TEST_F(MusteriDurumTest, FiguresPerCustomer)
{
    defter();
    const db::RecordsetPtr rs = MusteriDurumOku(db::Baglanti(), Bugun());
    ASSERT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(veri::sutun(rs, "Musteri"), QStringList({"Ayşe Yılmaz", "Demir Can Hasan", "Kaya Ali "}));
    struct Satir {
        const char* alan;
        QStringList degerler;
    } satirlar[] = {
        {"MusteriNo", {"1", "3", "2"}},
        {"ToplamBelge", {"4", "1", "1"}},
        {"ToplamTutar", {"150.5", "7", "5"}},
        {"Tahsil", {"30", "7", "0"}},
        {"TahsilAdet", {"2", "1", "0"}},
        {"Risk", {"40", "0", "5"}},
        {"RiskAdet", {"1", "0", "1"}},
        {"Batak", {"80.5", "0", "0"}},
        {"BatakAdet", {"1", "0", "0"}},
        {"OrtalamaMeblag", {"37.625", "7", "5"}},
        {"OrtalamaGun", {"58.75", "10", "30"}},   // (67 + 68 + 69 + 31) / 4, no extra days
    };
    for (const Satir& s : satirlar)
        EXPECT_EQ(veri::sutun(rs, s.alan), s.degerler) << s.alan;
    // Every document falls in exactly one of the three.
    for (long r = 0; r < rs->recordCount(); ++r) {
        EXPECT_EQ(rs->valueAt(r, 2).toLongLong(),
                  rs->valueAt(r, 5).toLongLong() + rs->valueAt(r, 7).toLongLong() + rs->valueAt(r, 9).toLongLong());
        EXPECT_DOUBLE_EQ(rs->valueAt(r, 3).toDouble(),
                         rs->valueAt(r, 4).toDouble() + rs->valueAt(r, 6).toDouble() + rs->valueAt(r, 8).toDouble());
    }
}

// Every cell as its kind and exact value: a sum added in another order differs in its last bits.
QStringList hucreler(const db::RecordsetPtr& rs, long ilk, long son)
{
    QStringList out;
    for (long r = ilk; r < son; ++r)
        for (int c = 0; c < rs->fieldCount(); ++c) {
            const QVariant v = rs->valueAt(r, c);
            out << QString::fromLatin1(v.typeName() ? v.typeName() : "null") + u':'
                       + (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString());
        }
    return out;
}

void ayniBaslangic(sqlite3* h, const QDate& bugun, const std::vector<int>& adetler)
{
    const db::RecordsetPtr butun = MusteriDurumOku(h, bugun);
    for (int adet : adetler) {
        SCOPED_TRACE(adet);
        const db::RecordsetPtr ilk = MusteriDurumIlkSatirlar(h, bugun, adet);
        ASSERT_EQ(ilk->recordCount(), std::min<long>(adet, butun->recordCount()));
        EXPECT_EQ(hucreler(ilk, 0, ilk->recordCount()), hucreler(butun, 0, ilk->recordCount()));
    }
}

TEST_F(MusteriDurumTest, FirstRowsAreTheWholeListsHeadCellForCell)
{
    defter();
    // The same name as customer 1 three times: they keep their numbers' order, the one
    // without documents is left out.
    veri::musteri(8, "Yılmaz", "Ayşe", "Can", 1);
    veri::musteri(6, "Yılmaz", "Ayşe", QVariant(), 1);
    veri::musteri(7, "Yılmaz", "Ayşe", QVariant(), 1);
    veri::sozlesme({6, "A", 6, 6, "2026-01-01"});
    veri::sozlesme({7, "A", 7, 7, "2026-01-01"});
    db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo) VALUES (8, 'A', 8, 6)");
    // Entered in the opposite of their due dates' order: added up in entry order the sums
    // differ (0.1 + 0.2 + 0.3 is not 0.3 + 0.2 + 0.1).
    veri::belge({6, "A", 6, "x", "2026-04-03", "2026-01-05", 0.1});
    veri::belge({6, "A", 6, "x", "2026-04-02", "2026-01-05", 0.2});
    veri::belge({6, "A", 6, "x", "2026-04-01", "2026-01-05", 0.3});
    veri::belge({8, "A", 8, "x", "2026-01-20", QVariant(), 0.7});     // a contract without a date
    db::Baglanti().exec("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Vadesi, Odenmesi)"
                        " VALUES (7, 'A', 7, '2026-02-02', '2026-02-02')");   // no amount
    ASSERT_EQ(MusteriDurumOku(db::Baglanti(), Bugun())->recordCount(), 5);
    ayniBaslangic(db::Baglanti().handle(), Bugun(), {0, 1, 2, 3, 5, 40});
}

TEST(MusteriDurumDefter, FirstRowsOfAGeneratedBook)
{
    test::Env env(false, false);
    DefterUret(env.dbPath(), DefterOlcu{300, 1500, 9000, 90, 10});   // customers, contracts, documents, % invoiced, loose invoices
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(env.dbPath().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    db::registerTurkish(h);
    ayniBaslangic(h, QDate(2014, 6, 15), {1, 33, 100000});
    sqlite3_close_v2(h);
}

TEST_F(MusteriDurumTest, ALockedDatabaseIsToldInTurkish)
{
    defter();
    db::Connection baska;   // another program holds the file
    baska.open(env.dbPath());
    baska.execScript(QStringLiteral("BEGIN EXCLUSIVE"));
    sqlite3_busy_timeout(db::Baglanti().handle(), 0);
    try {
        MusteriDurumOku(db::Baglanti(), Bugun());
        ADD_FAILURE() << "read a locked database";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.description().startsWith(QString::fromUtf8("Veri tabanı kilitli"))) << e.description().toStdString();
    }
    baska.execScript(QStringLiteral("ROLLBACK"));
}

TEST_F(MusteriDurumTest, AHeaderClickedBeforeTheWholeListSortsIt)
{
    defter();
    veri::Cerceve cerceve;
    auto* w = cerceve.ac<frmMusteriDurum>("frmMusteriDurum");
    ASSERT_NE(w, nullptr);
    // Clicked at once: the first rows alone are not sorted, the whole list is when it comes.
    emit w->DataGrid1->headerClicked(1);
    while (!w->durum())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(veri::sutun(w->durum(), "MusteriNo"), QStringList({"2", "3", "1"}));
    EXPECT_EQ(w->DataGrid1->dataSource(), w->durum());
    EXPECT_EQ(w->DataGrid1->cellText(0, 1), "Kaya Ali ");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(MusteriDurumTest, WindowSortsDescendingAndTakesTheColumnsWidth)
{
    defter();
    veri::Cerceve cerceve;
    auto* w = cerceve.ac<frmMusteriDurum>("frmMusteriDurum");
    ASSERT_NE(w, nullptr);
    while (!w->durum())   // the figures come from a pass off the window thread
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    surucu::isle();
    EXPECT_EQ(w->windowTitle(), "Müşteri Cari Raporu");
    ui::DataGrid* g = w->DataGrid1;
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->captionText(8), "K Sız");
    EXPECT_EQ(g->cellText(0, 3), "150,50");
    EXPECT_EQ(g->cellText(0, 11), "58,75");
    EXPECT_EQ(g->cellText(0, 2), "4");
    for (int i = 0; i < 2; ++i) {
        emit g->headerClicked(3);
        EXPECT_EQ(veri::sutun(w->durum(), "MusteriNo"), QStringList({"1", "3", "2"}));
    }
    emit g->headerClicked(1);
    EXPECT_EQ(veri::sutun(w->durum(), "MusteriNo"), QStringList({"2", "3", "1"}));

    // Wider than its columns: it shrinks to their total plus 50 twips.
    EXPECT_EQ(w->KolonGenisligi(), 13470);
    auto* cerceveAlt = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(cerceveAlt, nullptr);
    EXPECT_EQ(cerceveAlt->width(), ui::twipsToPixels(13520));
    // Nearly as tall as the client area: its title bar stays inside it.
    EXPECT_EQ(cerceveAlt->y(), 0);
    EXPECT_EQ(g->x(), ui::twipsToPixels(30));
    EXPECT_EQ(w->cmdExit->x() + w->cmdExit->width(), w->width() - ui::twipsToPixels(100));

    // Smaller than its margins: nothing negative; minimised or maximised: no new width.
    cerceveAlt->resize(40, 40);
    surucu::isle();
    EXPECT_GE(g->width(), 0);
    EXPECT_GE(g->height(), 0);
    EXPECT_GE(w->cmdExit->x(), 0);
    cerceveAlt->showMaximized();
    surucu::isle();
    EXPECT_EQ(cerceveAlt->width(), cerceve.area->viewport()->width());
    cerceveAlt->showMinimized();
    surucu::isle();
    EXPECT_TRUE(cerceveAlt->isMinimized());
    EXPECT_TRUE(seam.shown().empty());
}

} // namespace
