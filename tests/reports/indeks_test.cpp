// The indexes the reports read by: made by the upgrade where an older file lacks them,
// and taken by the reports' own statements.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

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

bool indeksVar(const char* ad)
{
    return !db::Baglanti().query("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {ad})->eof();
}

TEST(Indeksler, UpgradeMakesTheMissingOnes)
{
    test::Env env;
    test::ScriptedSeam seam;
    const char* adlar[] = {"SozlesmeDetay_Odenmesi", "SozlesmeDetay_Kesideci"};
    for (const char* ad : adlar) {
        ASSERT_TRUE(indeksVar(ad)) << ad;
        db::Baglanti().exec(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(ad)));
    }
    VersiyonYukselt();
    EXPECT_EQ(seam.texts(), std::vector<QString>({"Versiyon Güncellemesi Yapıldı"}));
    for (const char* ad : adlar)
        EXPECT_TRUE(indeksVar(ad)) << ad;
    seam.clear();
    VersiyonYukselt();
    EXPECT_EQ(seam.texts(), std::vector<QString>({"Versiyon Güncellemesi Daha Önce Çalışmış."}));
}

// The plan of the statement behind a result set, one line per step.
QString plan(const db::RecordsetPtr& rs)
{
    EXPECT_TRUE(rs);
    if (!rs)
        return {};
    auto p = db::Baglanti().query(QStringLiteral("EXPLAIN QUERY PLAN ") + rs->sql(), rs->params());
    QStringList satirlar;
    for (; !p->eof(); p->moveNext())
        satirlar << p->value(3).toString();
    return satirlar.join(QLatin1Char('\n'));
}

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
        if (s.tekMusteri)
            ui::setListIndex(m->cmbAd, 0);
        else
            m->cmbAd->setEditText(QString());
        surucu::tikla(s.mod == 0 ? m->cmdBilgiGoster : s.mod == 1 ? m->cmdRisk : m->cmdKarsiliksiz);
        const QString p = plan(m->rapor());
        EXPECT_TRUE(p.contains(QLatin1String(s.var))) << s.mod << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1String(s.yok))) << s.mod << "\n" << p.toStdString();
    }

    auto* k = cerceve.ac<frmKesideciBilgi>("frmKesideciBilgi");
    ASSERT_NE(k, nullptr);
    surucu::tikla(k->cmdDoldur);
    k->lstKesideci->setSelected(0, true);
    surucu::tikla(k->cmdBilgiGoster);
    EXPECT_TRUE(plan(k->rapor()).contains(QLatin1String("SozlesmeDetay_Kesideci"))) << plan(k->rapor()).toStdString();

    auto* r = cerceve.ac<frmRapor>("frmRapor");
    ASSERT_NE(r, nullptr);
    r->txtBastar->setText("01.01.2026");
    surucu::tikla(r->cmdBilgiGoster);
    EXPECT_TRUE(plan(r->rapor()).contains(QLatin1String("Sozlesme_Tarih"))) << plan(r->rapor()).toStdString();
    EXPECT_TRUE(seam.shown().empty());
}

} // namespace
