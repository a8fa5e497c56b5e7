// The customer document report: the four modes against a pinned today, the customer
// list and its check, the date boxes, the day count and the totals.
#include "reports/frmMusteriBilgi.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "reports/rapor_veri.h"
#include "support/Fixture.h"
#include "support/Seam.h"

namespace {

using veri::Belge;

// Shared fixture: a pinned date, a seam that records message boxes, and helpers that open the
// report and read its rows. Members are built in declaration order and destroyed in reverse, so
// env exists before the seam and the frame and outlives both.
struct MusteriBilgiTest : ::testing::Test {
    test::Env env;
    test::ScriptedSeam seam;
    veri::Cerceve cerceve;

    // Expected rows and captions depend on today being 10.03.2026, so the date is pinned before a
    // test opens the form. The destructor puts back a null date so that the pin does not leak into
    // other tests.
    MusteriBilgiTest() { setBugun(QDate(2026, 3, 10)); }
    ~MusteriBilgiTest() override { setBugun(QDate()); }

    // Runs the pending events before returning, so that a test starts from a form that has
    // finished opening.
    frmMusteriBilgi* ac()
    {
        auto* w = cerceve.ac<frmMusteriBilgi>("frmMusteriBilgi");
        surucu::isle();
        return w;
    }
    // Chooses the entry of that text as the operator does from the drop-down.
    static void sec(frmMusteriBilgi* w, const QString& ad, int kacinci = 0)
    {
        // The text is compared first, so kacinci counts down on matching entries alone: with
        // kacinci 1 the first namesake is passed over and the second is chosen.
        for (int i = 0; i < w->cmbAd->count(); ++i)
            if (w->cmbAd->itemText(i) == ad && kacinci-- == 0) {
                w->cmbAd->setFocus();
                ui::setListIndex(w->cmbAd, i);
                return;
            }
        // ADD_FAILURE marks the test as failed but does not stop it; the lines after the call
        // still run with the old choice.
        ADD_FAILURE() << "no entry " << ad.toStdString();
    }
    static QStringList kesideciler(frmMusteriBilgi* w) { return veri::sutun(w->rapor(), "Kesideci"); }

    // Two customers; the first has a document for each collection state against 10.03.2026.
    void ikiMusteri()
    {
        veri::musteri(1, "Yılmaz", "Ayşe");
        veri::musteri(2, "Kaya", "Ali");
        veri::sozlesme({1, "A", 1, 1, "2026-01-05"});
        veri::sozlesme({2, "A", 2, 2, "2026-01-06"});
        // Collection dates lie one day before, on and one day after the pinned today, so a
        // comparison that is off by one day moves a row into the wrong mode.
        veri::belge({1, "A", 1, "dün", "2026-03-09", "2026-03-09"});
        veri::belge({1, "A", 1, "bugün", "2026-03-10", "2026-03-10"});
        veri::belge({1, "A", 1, "yarın", "2026-03-11", "2026-03-11"});
        // The null last value is a missing collection date, which is what puts this document in
        // the uncollected list although it has a due date.
        veri::belge({1, "A", 1, "yok", "2026-03-12", QVariant()});
        // Collected before today, like "dün", so it would turn up in the paid list if the customer
        // filter were lost.
        veri::belge({2, "A", 2, "öteki", "2026-02-01", "2026-02-01"});
    }
};

TEST_F(MusteriBilgiTest, ModeByCollectionDateAgainstToday)
{
    ikiMusteri();
    frmMusteriBilgi* w = ac();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Müşteri Risk Durumu");
    EXPECT_FALSE(w->dGridDetay->isVisible());
    sec(w, "Ayşe Yılmaz");
    // Typed dates change nothing outside mode 0.
    w->txtBastar->setText("01.03.2026");
    w->txtSonTar->setText("31.03.2026");
    // The button is held as a pointer to member, so the table can name it without a form;
    // w->*s.dugme below binds it to the open one.
    struct Satir {
        QPushButton* frmMusteriBilgi::*dugme;
        QStringList belgeler;
        QString baslik;
    } satirlar[] = {
        {&frmMusteriBilgi::cmdRisk, {"bugün", "yarın"}, "10-03-2026 İTİBARİYLE ÖDENECEK BELGELER"},
        {&frmMusteriBilgi::cmdKarsiliksiz, {"yok"}, "10-03-2026 İTİBARİYLE KARŞILIKSIZ BELGELER"},
        {&frmMusteriBilgi::cmdOdenen, {"dün"}, "10-03-2026 İTİBARİYLE ÖDENEN BELGELER"},
    };
    for (const Satir& s : satirlar) {
        surucu::tikla(w->*s.dugme);
        EXPECT_EQ(kesideciler(w), s.belgeler) << s.baslik.toStdString();
        EXPECT_EQ(w->lblRaporTip->text(), s.baslik);
        EXPECT_TRUE(w->dGridDetay->isVisible());
    }
    // Mode 0 does read the date boxes. Left filled, they would drop "yok", which has no collection
    // date to fall in a range, and change the caption.
    w->txtBastar->clear();
    w->txtSonTar->clear();
    surucu::tikla(w->cmdBilgiGoster);
    EXPECT_EQ(kesideciler(w), QStringList({"dün", "bugün", "yarın", "yok"}));
    EXPECT_EQ(w->lblRaporTip->text(), " BÜTÜN BELGELER");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(MusteriBilgiTest, ModeZeroRangeOfCollectionDates)
{
    ikiMusteri();
    frmMusteriBilgi* w = ac();
    // Both bounds are inclusive and either may be empty; one alone is enough for the range
    // caption. Separators, missing zeros and a two-digit year are accepted, so "9.3.2026" to
    // "10-3-26" gives the 9th and the 10th. A reversed range is not swapped: it lists nothing and
    // shows no message.
    struct Satir {
        const char* bas;
        const char* son;
        QStringList belgeler;
    } satirlar[] = {
        {"10.03.2026", "", {"bugün", "yarın"}},
        {"", "10/03/2026", {"öteki", "dün", "bugün"}},
        {"9.3.2026", "10-3-26", {"dün", "bugün"}},
        {"11.3", "", {"yarın"}},   // day and month: this year
        {"12.03.2026", "01.01.2026", {}},
    };
    for (const Satir& s : satirlar) {
        w->txtBastar->setText(QString::fromUtf8(s.bas));
        w->txtSonTar->setText(QString::fromUtf8(s.son));
        surucu::tikla(w->cmdBilgiGoster);
        EXPECT_EQ(kesideciler(w), s.belgeler) << s.bas << " " << s.son;
        EXPECT_EQ(w->lblRaporTip->text(), " İKİ TARİH ARASI BÜTÜN BELGELER");
        // The box keeps what was typed.
        EXPECT_EQ(w->txtBastar->text(), QString::fromUtf8(s.bas));
    }
    EXPECT_TRUE(seam.shown().empty());
}

// A file without the narrow contract index (its making failed at start-up) still lists
// everyone's documents, the same rows.
TEST_F(MusteriBilgiTest, EveryoneListsWithoutTheNarrowIndex)
{
    ikiMusteri();
    frmMusteriBilgi* w = ac();
    surucu::tikla(w->cmdBilgiGoster);
    const QStringList oncesi = kesideciler(w);
    // Guards the comparison at the end, which two empty lists would also pass.
    ASSERT_FALSE(oncesi.isEmpty());
    db::Baglanti().exec("DROP INDEX IF EXISTS Sozlesme_Gun");
    seam.clear();
    surucu::tikla(w->cmdBilgiGoster);
    EXPECT_TRUE(seam.shown().empty()) << seam.last().text.toStdString();
    EXPECT_EQ(kesideciler(w), oncesi);
}

TEST_F(MusteriBilgiTest, CustomerChoiceAndItsCheck)
{
    ikiMusteri();
    veri::musteri(3, "Kaya", "Ali");   // a namesake: an entry of his own
    veri::sozlesme({3, "A", 3, 3, "2026-01-07"});
    veri::belge({3, "A", 3, "adaş", "2026-02-02", "2026-02-02"});
    frmMusteriBilgi* w = ac();
    ASSERT_EQ(w->cmbAd->count(), 3);
    EXPECT_EQ(w->cmbAd->itemText(0), "Ali Kaya");
    EXPECT_EQ(w->cmbAd->itemText(1), "Ali Kaya");
    EXPECT_EQ(w->cmbAd->itemText(2), "Ayşe Yılmaz");

    QStringList adaslar;
    for (int k = 0; k < 2; ++k) {
        sec(w, "Ali Kaya", k);
        surucu::tikla(w->cmdBilgiGoster);
        adaslar << kesideciler(w);
    }
    // The two namesakes look alike in the list and their relative order is not fixed here, so the
    // results are sorted before comparing. What counts is that the two entries lead to different
    // documents.
    adaslar.sort();
    EXPECT_EQ(adaslar, QStringList({"adaş", "öteki"}));

    // Emptying the box returns to every customer.
    w->cmbAd->setFocus();
    w->cmbAd->setEditText(QString());
    surucu::tikla(w->cmdBilgiGoster);
    EXPECT_EQ(w->txtMusteriNo->text(), "0");
    // All six documents: four of customer 1 and one for each namesake.
    EXPECT_EQ(w->rapor()->recordCount(), 6);

    // A typed name that is not chosen stops the run and keeps the focus.
    w->cmbAd->setFocus();
    // "Ali" is the start of two entries but equals neither, so it does not count as a choice.
    surucu::yaz(w->cmbAd->lineEdit(), "Ali");
    surucu::tikla(w->cmdRisk);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Lütfen Listeden Bir Müşteri Seçiniz");
    EXPECT_EQ(seam.last().title, "Müşteri Seçimi");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    // The caption is still that of the previous run, which shows that the refused click did not
    // reach the risk report.
    EXPECT_EQ(w->lblRaporTip->text(), " BÜTÜN BELGELER");
    EXPECT_TRUE(w->cmbAd->hasFocus());
    // Back in the name box the result area is hidden.
    EXPECT_FALSE(w->dGridDetay->isVisible());
}

TEST_F(MusteriBilgiTest, RunBeforeTheNameBoxWasLeftTakesItsRule)
{
    ikiMusteri();
    frmMusteriBilgi* w = ac();
    w->cmbAd->setEditText("Kimse");
    // Called directly, without a click that would take the focus out of the name box, so Goster
    // itself has to apply the name rule.
    w->Goster(0);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Lütfen Listeden Bir Müşteri Seçiniz");
    // The refused run stops before any result set is made, so rapor() is still null.
    EXPECT_EQ(w->rapor(), nullptr);
    w->cmbAd->setEditText(QString());
    // Mode 2 is the uncollected list; with the name box empty it covers both customers, and "yok"
    // is the single match.
    w->Goster(2);
    EXPECT_EQ(kesideciler(w), QStringList({"yok"}));
}

TEST_F(MusteriBilgiTest, DayCountTotalsAndAverages)
{
    veri::musteri(1, "Yılmaz", "Ayşe");
    veri::sozlesme({1, "A", 1, 1, "2026-03-02", 1000, 100, 2});
    // 2026-03-14 is a Saturday: nothing is added for it.
    veri::belge({1, "A", 1, "hesap", "2026-03-14", "2026-03-14", 100.25, 0});
    // A stored day count of 45 is shown as it is, while the row with 0 gets a calculated one:
    // 02.03 to 14.03 is 12 days, and the expected 14 is 2 more.
    veri::belge({1, "A", 1, "sabit", "2026-04-01", "2026-04-01", 0.25, 45});
    frmMusteriBilgi* w = ac();
    surucu::tikla(w->cmdBilgiGoster);
    EXPECT_EQ(veri::sutun(w->rapor(), "Gun"), QStringList({"14", "45"}));
    EXPECT_EQ(w->dGridDetay->cellText(0, w->dGridDetay->columnIndex("Gun")), "14");
    EXPECT_EQ(w->dGridDetay->cellText(0, w->dGridDetay->columnIndex("Vadesi")), "14.03.2026");
    EXPECT_EQ(w->txtAdet->text(), "2");
    EXPECT_EQ(w->txtToplam->text(), "100,50");
    // (100.25 + 0.25) / 2 = 50.25 and (14 + 45) / 2 = 29.5, printed with a decimal comma and two
    // places.
    EXPECT_EQ(w->lblDetayDurum->text(), "Ortalama Tutar: 50,25      Ortalama Gün: 29,50");

    // A half alone has no zero before it; no rows give ",00", "0" and no averages.
    struct Satir {
        const char* bas;
        QString toplam, adet, ortalama;
    } satirlar[] = {
        {"01.04.2026", ",25", "1", "Ortalama Tutar: 0,25      Ortalama Gün: 45,00"},
        {"01.05.2026", ",00", "0", ""},
    };
    // From 01.04 on just the 0.25 document is left; from 01.05 on there is none, and the averages
    // label must be emptied rather than keep the previous text.
    for (const Satir& s : satirlar) {
        w->txtBastar->setText(s.bas);
        surucu::tikla(w->cmdBilgiGoster);
        EXPECT_EQ(w->txtToplam->text(), s.toplam);
        EXPECT_EQ(w->txtAdet->text(), s.adet);
        EXPECT_EQ(w->lblDetayDurum->text(), s.ortalama);
    }
}

TEST_F(MusteriBilgiTest, DateBoxCheck)
{
    ikiMusteri();
    frmMusteriBilgi* w = ac();
    struct Satir {
        const char* metin;
        bool gecerli;
    } satirlar[] = {{"31.02.2026", false}, {"abc", false}, {"12.5", true}, {"1.2.2006", true}, {"", true}};
    for (const Satir& s : satirlar) {
        // Messages pile up in the seam, so it is emptied for each row; otherwise one bad date
        // would make the valid rows after it look refused.
        seam.clear();
        w->txtBastar->setFocus();
        w->txtBastar->setText(QString::fromUtf8(s.metin));
        // The paid list does not use the dates, yet a bad one still stops the click, because the
        // check belongs to the box and not to the mode.
        surucu::tikla(w->cmdOdenen);
        EXPECT_EQ(seam.shown().empty(), s.gecerli) << s.metin;
        // The text stays as typed whether it is accepted or refused, so the operator can correct
        // it.
        EXPECT_EQ(w->txtBastar->text(), QString::fromUtf8(s.metin));
        if (!s.gecerli) {
            EXPECT_EQ(seam.last().text, "Lütfen Geçerli Bir Tarih Girin");
            EXPECT_EQ(seam.last().title, "UYARI");
            EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
            EXPECT_TRUE(w->txtBastar->hasFocus());
        }
    }
    // "&Çıkış" closes whatever the box holds.
    surucu::ustuneYaz(w->txtBastar, "99.99.9999");
    seam.clear();
    surucu::tikla(w->cmdExit);
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(ui::openWindow("frmMusteriBilgi"), nullptr);
}

TEST_F(MusteriBilgiTest, EveryCustomerInTurkishOrder)
{
    // More than the 30,002 entries the list once stopped at.
    const int n = 30010;
    {
        // One transaction around the 30010 inserts avoids a commit per row. It is committed before
        // the form opens and reads the list.
        db::Transaction t(db::Baglanti());
        // Padding to five digits makes text order equal number order, so "Z S00001" is sure to be
        // the first of these names.
        for (int i = 1; i <= n; ++i)
            veri::musteri(i, QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), "Z");
        t.commit();
    }
    // Firms: surname first.
    veri::musteri(n + 1, "Çelik", "Ümit", QVariant(), 5);
    veri::musteri(n + 2, "Işık", "Ayla", QVariant(), 5);
    veri::musteri(n + 3, "İnce", "Ayla", QVariant(), 5);
    veri::musteri(n + 4, "Cem", "Ayla", QVariant(), 5);
    frmMusteriBilgi* w = ac();
    ASSERT_EQ(w->cmbAd->count(), n + 4);
    QStringList ilk;
    for (int i = 0; i < 4; ++i)
        ilk << w->cmbAd->itemText(i);
    EXPECT_EQ(ilk, QStringList({"Cem Ayla", "Çelik Ümit", "Işık Ayla", "İnce Ayla"}));
    EXPECT_EQ(w->cmbAd->itemText(4), "Z S00001");
    sec(w, "Çelik Ümit");
    surucu::tikla(w->cmdBilgiGoster);
    // The entry stands second in the list but belongs to customer 30011, so the number must come
    // from the entry's own data and not from its position.
    EXPECT_EQ(w->txtMusteriNo->text(), QString::number(n + 1));
}

// Hidden until the first run, the result area keeps its place: the controls above and
// below it do not move or grow when it shows.
TEST_F(MusteriBilgiTest, ResultAreaShowsWithoutMovingTheOtherControls)
{
    ikiMusteri();
    frmMusteriBilgi* w = ac();
    ASSERT_FALSE(w->dGridDetay->isVisible());
    const QWidget* sabitler[] = {w->frmSearch, w->txtBastar, w->cmdBilgiGoster, w->cmdOdenen, w->cmdExit};
    // Geometries are stored in the order of sabitler, so the same index pairs a control with its
    // earlier place in the last loop.
    std::vector<QRect> once;
    for (const QWidget* c : sabitler)
        once.push_back(c->geometry());
    surucu::tikla(w->cmdRisk);
    // Lets pending layout work finish; compared too early, the controls could still have their old
    // geometry and the test would pass for nothing.
    surucu::isle();
    ASSERT_TRUE(w->dGridDetay->isVisible());
    for (size_t i = 0; i < std::size(sabitler); ++i)
        EXPECT_EQ(sabitler[i]->geometry(), once[i]) << sabitler[i]->objectName().toStdString();
}

} // namespace
