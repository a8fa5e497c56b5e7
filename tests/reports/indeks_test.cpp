// The indexes the reports read by: made by the upgrade where an older file lacks them,
// and taken by the reports' own statements.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "contracts/frmTahsilat.h"
#include "core/Yukselt.h"
#include "platform/Controls.h"
#include "platform/Liste.h"
#include "reports/frmKesideciBilgi.h"
#include "reports/frmMusteriBilgi.h"
#include "reports/frmRapor.h"
#include "reports/rapor_veri.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

// Looks the name up in SQLite's own schema table; a result already at its end means there is no
// such index.
bool indeksVar(const char* ad)
{
    return !db::Baglanti().query("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {ad})->eof();
}

// Drops two indexes, runs the upgrade and expects them back, then runs it again and expects the
// message that it was done before.
TEST(Indeksler, UpgradeMakesTheMissingOnes)
{
    test::Env env;
    test::ScriptedSeam seam;
    const char* adlar[] = {"SozlesmeDetay_Odenmesi", "SozlesmeDetay_Kesideci"};
    for (const char* ad : adlar) {
        // The index must be there before it is dropped; otherwise its presence later would say
        // less about the upgrade.
        ASSERT_TRUE(indeksVar(ad)) << ad;
        db::Baglanti().exec(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(ad)));
    }
    VersiyonYukselt();
    EXPECT_EQ(seam.texts(), std::vector<QString>({"Versiyon Güncellemesi Yapıldı"}));
    for (const char* ad : adlar)
        EXPECT_TRUE(indeksVar(ad)) << ad;
    // Forgets the first message, so the next check sees the second run's alone.
    seam.clear();
    VersiyonYukselt();
    EXPECT_EQ(seam.texts(), std::vector<QString>({"Versiyon Güncellemesi Daha Önce Çalışmış."}));
}

// The plan of the statement behind a result set, one line per step.
QString plan(const db::RecordsetPtr& rs)
{
    // An ASSERT cannot be used in a function that returns a value, so a null result is reported
    // here and then left by hand.
    EXPECT_TRUE(rs);
    if (!rs)
        return {};
    // A kept statement would show the plan of the schema it was prepared on: a new text each time.
    static int kacinci = 0;
    // The counter goes into an SQL comment, which changes the text and not the meaning. The
    // parameters go along because the statement keeps its placeholders.
    auto p = db::Baglanti().query(QStringLiteral("EXPLAIN QUERY PLAN %1 /* %2 */").arg(rs->sql()).arg(++kacinci),
                                  rs->params());
    QStringList satirlar;
    // Column 3 of SQLite's plan output holds the readable step, such as a SEARCH or SCAN with the
    // index it uses.
    for (; !p->eof(); p->moveNext())
        satirlar << p->value(3).toString();
    return satirlar.join(QLatin1Char('\n'));
}

// One customer with one contract and two documents that differ in their last date, Null in the
// second. Members are built in the order written and destroyed in reverse, so env outlives the
// frame.
struct PlanTest : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    veri::Cerceve cerceve;

    PlanTest()
    {
        veri::musteri(1, "Yılmaz", "Ayşe");
        veri::sozlesme({1, "A", 1, 1, "2026-01-05"});
        veri::belge({1, "A", 1, "Demir", "2026-03-09", "2026-03-09"});
        veri::belge({1, "A", 1, "Demir", "2026-03-09", QVariant()});
    }
};

TEST_F(PlanTest, ReportsTakeTheirIndexes)
{
    auto* m = cerceve.ac<frmMusteriBilgi>("frmMusteriBilgi");
    ASSERT_NE(m, nullptr);
    surucu::isle();
    // var must occur in the plan and yok must not. Both are plain substrings: SCAN means reading a
    // table or index from end to end, TEMP B-TREE a separate sorting step, COVERING INDEX that the
    // table itself need not be read.
    struct Satir {
        bool tekMusteri;
        int mod;
        const char* var;
        const char* yok;
    } satirlar[] = {
        // One customer: through his contracts, whatever the mode; never every document of
        // a collection date.
        {true, 2, "Sozlesme_MusteriNo", "SozlesmeDetay_Odenmesi (Odenmesi=?)"},
        {true, 1, "Sozlesme_MusteriNo", "SozlesmeDetay_Odenmesi"},
        // Everyone: the few documents of a collection-date condition by its index; the
        // whole book in due-date order from the listing index, without a sort.
        {false, 1, "SozlesmeDetay_Odenmesi", "SCAN"},
        {false, 2, "SozlesmeDetay_Odenmesi", "SCAN"},
        {false, 0, "COVERING INDEX SozlesmeDetay_Liste", "TEMP B-TREE"},
    };
    for (const Satir& s : satirlar) {
        m->cmbAd->setFocus();
        // Entry 0 picks the one customer; an empty text asks for everyone.
        if (s.tekMusteri)
            ui::setListIndex(m->cmbAd, 0);
        else
            m->cmbAd->setEditText(QString());
        // mod chooses the button: 0 cmdBilgiGoster, 1 cmdRisk, otherwise cmdKarsiliksiz. The plan
        // is then taken from the statement the form has just run.
        surucu::tikla(s.mod == 0 ? m->cmdBilgiGoster : s.mod == 1 ? m->cmdRisk : m->cmdKarsiliksiz);
        const QString p = plan(m->rapor());
        EXPECT_TRUE(p.contains(QLatin1String(s.var))) << s.mod << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1String(s.yok))) << s.mod << "\n" << p.toStdString();
    }

    auto* k = cerceve.ac<frmKesideciBilgi>("frmKesideciBilgi");
    ASSERT_NE(k, nullptr);
    // The list has to be filled before its first row can be selected, and the report reads that
    // selection.
    surucu::tikla(k->cmdDoldur);
    k->lstKesideci->setSelected(0, true);
    surucu::tikla(k->cmdBilgiGoster);
    EXPECT_TRUE(plan(k->rapor()).contains(QLatin1String("SozlesmeDetay_Kesideci"))) << plan(k->rapor()).toStdString();

    auto* r = cerceve.ac<frmRapor>("frmRapor");
    ASSERT_NE(r, nullptr);
    r->txtBastar->setText("01.01.2026");
    surucu::tikla(r->cmdBilgiGoster);
    EXPECT_TRUE(plan(r->rapor()).contains(QLatin1String("Sozlesme_Gelir"))) << plan(r->rapor()).toStdString();
    // The plans were reached without a message on the way.
    EXPECT_TRUE(seam.shown().empty());
}

// Every cell of every row, in order, as text (Null apart from the empty text).
QStringList satirlar(const db::RecordsetPtr& rs)
{
    // A null result set gives an empty list. Each cell ends in a bar, so the row 1, Null, empty
    // text becomes "1|<Null>||", and shifted cells cannot look alike.
    QStringList out;
    for (long r = 0; rs && r < rs->recordCount(); ++r) {
        QString s;
        for (int k = 0; k < rs->fieldCount(); ++k) {
            const QVariant v = rs->valueAt(r, k);
            s += (v.isNull() ? QStringLiteral("<Null>") : v.toString()) + QLatin1Char('|');
        }
        out << s;
    }
    return out;
}

// Runs a statement directly, so its rows can be compared with those of a form.
QStringList satirlar(const QString& sql, const QVariantList& p) { return satirlar(db::Baglanti().query(sql, p)); }

// Contracts on shared dates in mixed series, with and without an invoice, Null amounts and
// extra days, and documents whose day count is computed or stored.
struct Kapsayan : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    veri::Cerceve cerceve;

    Kapsayan()
    {
        veri::musteri(1, "Yılmaz", "Ayşe");
        veri::musteri(2, "Demir", "Can", "Ali", 2);
        // Contracts 1, 2 and 3 share a date but differ in series and number, which leaves their
        // order to the further sort terms. The others lie before and after that date.
        const veri::Sozlesme s[] = {
            {1, "B", 7, 1, "2026-01-05", 1000, 100, 0},   {2, "A", 7, 2, "2026-01-05", 2500.5, 250.25, 3},
            {3, "A", 3, 1, "2026-01-05", 0.5, 0.25, -2},  {4, "C", 1, 2, "2025-12-31", 700, 70, 0},
            {5, "A", 9, 1, "2026-02-01", 1e9, 1e8, 30},   {6, "B", 2, 2, "2026-01-06", 10, 1, 0},
        };
        for (const veri::Sozlesme& x : s)
            veri::sozlesme(x);
        // Contract 6 gets its Nulls by an update once it is stored.
        db::Baglanti().exec("UPDATE Sozlesme SET Tutar = NULL, ilaveGun = NULL WHERE SozlesmeID = 6");
        veri::fatura(1, 1, 7.5);
        veri::fatura(2, 3, 0.01);
        veri::fatura(3, 5, 1.5e6);
        veri::fatura(4, 6, 0);
        // Three documents for each of six contracts, 18 in all. The day count 12 is given for one
        // document of contract 2; its counterparts in the other contracts get 0.
        for (qlonglong id = 1; id <= 6; ++id) {
            veri::belge({id, "A", id, "Kara", "2026-03-09", "2026-03-09"});
            veri::belge({id, "A", id, "Ak", "2026-04-30", QVariant(), 50, id == 2 ? 12 : 0});
            veri::belge({id, "A", id, "Su", "2099-06-30", "2099-06-30", 75.5});
        }
    }

    // An index name cannot be a bound parameter, so it is put into the text. A name that does not
    // exist makes the statement fail.
    void dusur(std::initializer_list<const char*> adlar)
    {
        for (const char* ad : adlar)
            db::Baglanti().exec(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(ad)));
    }
};

// Runs the report over three date ranges with its indexes, keeps the rows, drops the indexes and
// runs the same ranges again. An index may change how the rows are found, but not which rows come
// or their order.
TEST_F(Kapsayan, IncomeReportGivesTheSameRowsThroughItsIndexes)
{
    auto* r = cerceve.ac<frmRapor>("frmRapor");
    ASSERT_NE(r, nullptr);
    // Both ends open, both given, and the start open.
    const std::pair<const char*, const char*> araliklar[] = {{"", ""}, {"05.01.2026", "06.01.2026"}, {"", "05.01.2026"}};
    std::vector<QStringList> once;
    for (const auto& [bas, son] : araliklar) {
        r->txtBastar->setText(QString::fromUtf8(bas));
        r->txtSonTar->setText(QString::fromUtf8(son));
        surucu::tikla(r->cmdBilgiGoster);
        const QString p = plan(r->rapor());
        EXPECT_TRUE(p.contains(QLatin1String("COVERING INDEX Sozlesme_Gelir"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QLatin1String("COVERING INDEX Fatura_Vergi"))) << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1String("TEMP B-TREE"))) << p.toStdString();
        once.push_back(satirlar(r->rapor()));
    }
    // Without bounds all six contracts come. From 5 to 6 January there are four: 1, 2 and 3 on the
    // 5th and 6 on the 6th, so both end dates are included.
    EXPECT_EQ(once[0].size(), 6);
    EXPECT_EQ(once[1].size(), 4);
    dusur({"Sozlesme_Gelir", "Fatura_Vergi"});
    for (size_t i = 0; i < std::size(araliklar); ++i) {
        r->txtBastar->setText(QString::fromUtf8(araliklar[i].first));
        r->txtSonTar->setText(QString::fromUtf8(araliklar[i].second));
        surucu::tikla(r->cmdBilgiGoster);
        // Makes sure the second run really went another way; otherwise the comparison would prove
        // nothing.
        EXPECT_FALSE(plan(r->rapor()).contains(QLatin1String("Sozlesme_Gelir"))) << plan(r->rapor()).toStdString();
        // Joined in row order, so a changed order fails as well as a changed value.
        EXPECT_EQ(satirlar(r->rapor()).join('\n').toStdString(), once[i].join('\n').toStdString()) << i;
    }
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Kapsayan, EveryonesDocumentsReadTheContractsDaysFromTheirIndex)
{
    auto* m = cerceve.ac<frmMusteriBilgi>("frmMusteriBilgi");
    ASSERT_NE(m, nullptr);
    m->cmbAd->setFocus();
    m->cmbAd->setEditText(QString());
    for (QPushButton* b : {m->cmdBilgiGoster, m->cmdRisk, m->cmdKarsiliksiz}) {
        surucu::tikla(b);
        const QString p = plan(m->rapor());
        EXPECT_TRUE(p.contains(QLatin1String("COVERING INDEX Sozlesme_Gun"))) << p.toStdString();
        // The same statement as the planner would run it on its own: the same rows.
        QString sql = m->rapor()->sql();
        // INDEXED BY binds SQLite to that index. Taking it out leaves the choice to the planner,
        // and the rows must not depend on it.
        sql.replace(QLatin1String(" INDEXED BY Sozlesme_Gun"), QString());
        // If the phrase were not found, the text would stay the same and the statement would be
        // compared with itself.
        ASSERT_NE(sql, m->rapor()->sql());
        const QStringList rows = satirlar(m->rapor());
        // Two empty results would agree too, so there must be rows.
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(satirlar(sql, m->rapor()->params()).join('\n').toStdString(), rows.join('\n').toStdString());
    }
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Kapsayan, CollectionListOpensWithoutBuildingIndexes)
{
    // Dropped before the window exists, so an index found afterwards could come only from opening
    // it.
    dusur({"SozlesmeDetay_Banka", "SozlesmeDetay_Liste"});
    frmTahsilat w;
    w.show();
    surucu::isle();
    for (const char* ad : {"SozlesmeDetay_Banka", "SozlesmeDetay_Liste"})
        EXPECT_FALSE(indeksVar(ad)) << ad;
}

} // namespace
