// The address label: its laid-out page read for texts and positions, and one PDF.
#include "customers/rptEtiket.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ReportPreview.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

// Page corner to the detail band: top margin, report header, the blank page header.
constexpr int kDetayX = 1440;
// This comes to 7905 twips, so txtAdSoyad, at 150 within the band, prints at 8055 from the top of
// the page.
constexpr int kDetayY = 1440 + 150 + 6315;

// The address part is the same for each customer, so only the name and the legal status vary. They
// are passed as QVariant so that a test can store Null.
void musteriEkle(qlonglong no, const QVariant& hukuki, const QVariant& soyadi, const QVariant& adi,
                 const QVariant& babaAdi)
{
    db::Baglanti().exec(
        "INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Adres, Ilce, PostaKod, Il_Ad) "
        "VALUES (?, ?, ?, ?, ?, 'Cumhuriyet Cad. 12/3', 'Kadıköy', '34710', 'İstanbul')",
        {no, soyadi, adi, babaAdi, hukuki});
}

struct EtiketTest : ::testing::Test {
    test::Env env;
};

TEST_F(EtiketTest, NameLineFollowsTheLegalStatus)
{
    struct Case {
        const char* what;
        QVariant hukuki, soyadi, adi, babaAdi;
        QString name;
    };
    // Status 1 gives first name and surname and leaves BabaAdi out, so "Veli" is not printed.
    // Other statuses, and Null, join all three parts with spaces. A Null part counts as empty but
    // its space stays, hence "Deniz Ticaret " and " Kaya".
    const std::vector<Case> cases = {
        {"person", 1, "Kaya", "Ali", "Veli", "Ali Kaya"},
        {"company", 2, "Deniz", "Ticaret", "Ltd", "Deniz Ticaret Ltd"},
        {"status empty", QVariant(), "Deniz", "Ticaret", "Ltd", "Deniz Ticaret Ltd"},
        {"no second continuation", 3, "Deniz", "Ticaret", QVariant(), "Deniz Ticaret "},
        {"person without first name", 1, "Kaya", QVariant(), QVariant(), " Kaya"},
    };
    qlonglong no = 100;
    for (const Case& c : cases) {
        // Each case gets its own number, 101 to 105, so its label cannot pick up the row of an
        // earlier case.
        musteriEkle(++no, c.hukuki, c.soyadi, c.adi, c.babaAdi);
        const rpt::Layout l = EtiketSayfasi(db::Baglanti(), no);
        // The check stops the test here if there is no page, before pages[0] is read.
        ASSERT_EQ(l.pages.size(), 1u) << c.what;
        EXPECT_EQ(l.pages[0].text("txtAdSoyad"), c.name) << c.what;
        EXPECT_EQ(l.pages[0].text("txtAdres"), "Cumhuriyet Cad. 12/3") << c.what;
        EXPECT_EQ(l.pages[0].text("txtPostaKod"), "34710") << c.what;
        EXPECT_EQ(l.pages[0].text("txtIlce"), "Kadıköy") << c.what;
        EXPECT_EQ(l.pages[0].text("txtIlAd"), "İstanbul") << c.what;
    }
}

TEST_F(EtiketTest, FieldsStandWhereTheLabelPrintsThem)
{
    musteriEkle(7, 1, "Kaya", "Ali", QVariant());
    const rpt::Layout l = EtiketSayfasi(db::Baglanti(), 7);
    EXPECT_EQ(l.title, "DataReport1");
    EXPECT_EQ(l.orientation, rpt::Orientation::Landscape);
    EXPECT_GT(l.pageWidth, l.pageHeight);
    // 13395 twips of report and 2880 of side margins fit across landscape A4.
    EXPECT_EQ(l.marginLeft, 1440);
    EXPECT_EQ(l.marginRight, 1440);
    EXPECT_EQ(l.marginTop, 1440);
    EXPECT_EQ(l.marginBottom, 700);
    // The sum is 16275 twips. Landscape A4 is about 16838 wide, so some 560 remain; a wider report
    // or margin has to stay within that.
    EXPECT_LE(13395 + l.marginLeft + l.marginRight, l.pageWidth);
    EXPECT_TRUE(rptEtiket(nullptr).fitsPaper());

    struct Case {
        const char* name;
        int left, top, width, height;
        bool bold;
        rpt::Align align;
    };
    // Left and top are measured from the corner of the detail band, not of the page.
    const std::vector<Case> cases = {
        {"txtAdSoyad", 2232, 150, 8865, 285, true, rpt::Align::Left},
        {"txtAdres", 2277, 525, 8790, 300, false, rpt::Align::Left},
        {"txtPostaKod", 4227, 1050, 1560, 255, false, rpt::Align::Left},
        {"txtIlce", 5937, 1035, 2520, 270, false, rpt::Align::Right},
        {"txtIlAd", 8727, 1020, 2355, 255, false, rpt::Align::Left},
    };
    const rpt::Page& p = l.pages.at(0);
    // The count rules out additional texts, which the lookups by name would not notice.
    EXPECT_EQ(p.texts.size(), cases.size());
    for (const Case& c : cases) {
        const rpt::TextItem* t = p.find(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        // For txtIlAd this gives 1440 + 8727 = 10167, and its right edge at 12522 is well inside
        // the right margin.
        EXPECT_EQ(t->x, kDetayX + c.left) << c.name;
        EXPECT_EQ(t->y, kDetayY + c.top) << c.name;
        EXPECT_EQ(t->width, c.width) << c.name;
        EXPECT_EQ(t->height, c.height) << c.name;
        EXPECT_EQ(t->font.family, "Arial") << c.name;
        EXPECT_EQ(t->font.pointSize, 12) << c.name;
        EXPECT_EQ(t->font.bold, c.bold) << c.name;
        EXPECT_EQ(t->align, c.align) << c.name;
        EXPECT_LE(t->x + t->width, l.pageWidth - l.marginRight) << c.name;
        EXPECT_LE(t->y + t->height, l.pageHeight - l.marginBottom) << c.name;
    }
    // The district sits between the postal code and the province.
    EXPECT_LT(p.find("txtPostaKod")->x + p.find("txtPostaKod")->width, p.find("txtIlce")->x);
    // The district ends at 5937 + 2520 = 8457, before the province begins at 8727. Its text is
    // aligned right, so a short name still stands next to the province.
    EXPECT_LT(p.find("txtIlce")->x + p.find("txtIlce")->width, p.find("txtIlAd")->x);
}

TEST_F(EtiketTest, UnknownCustomerGivesAPageWithoutText)
{
    const rpt::Layout l = EtiketSayfasi(db::Baglanti(), 999999);
    // An unknown number still yields one page, so callers can read the first page without finding
    // a customer first.
    ASSERT_EQ(l.pages.size(), 1u);
    EXPECT_TRUE(l.pages[0].texts.empty());
}

TEST_F(EtiketTest, RendersToPdfAndPreviewsWithoutWaiting)
{
    musteriEkle(8, 2, "Deniz", "Ticaret", "Ltd");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etiket.pdf");
    ASSERT_TRUE(rpt::renderPdf(EtiketSayfasi(db::Baglanti(), 8), pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_GT(f.size(), 1000);

    // The seam is set up before the call, so that a modal window opened by it would be counted.
    test::ScriptedSeam seam;
    EtiketYazdir(8);
    rpt::ReportPreview* onizleme = nullptr;
    // The test gets no pointer to the preview, so it searches the top-level windows for a visible
    // one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<rpt::ReportPreview*>(w); p && p->isVisible())
            onizleme = p;
    ASSERT_NE(onizleme, nullptr);
    EXPECT_EQ(onizleme->windowTitle(), "DataReport1");
    EXPECT_EQ(onizleme->layout().pages.at(0).text("txtAdSoyad"), "Deniz Ticaret Ltd");
    // The call returned with the preview open, and no modal window was involved.
    EXPECT_EQ(seam.modalsShown(), 0);
    onizleme->close();
    // Closing does not destroy the object at once, so the test deletes it and no preview is left
    // among the top-level windows.
    delete onizleme;
}

} // namespace
