// The document statements laid out on small books: labels, rows, sums, count and largest values.
#include "contracts/Bordro.h"
#include "contracts/Pencereler.h"
#include "contracts/frmHesap.h"
#include "contracts/frmSozles.h"

#include "core/Ayarlar.h"
#include "core/Uygulama.h"
#include "platform/ReportPreview.h"
#include "sozlesme_fikstur.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Gathers the texts of the items with one name over all pages, in page order, so a detail column
// can be compared as a list. A name that occurs nowhere gives an empty list.
std::vector<QString> metinler(const rpt::Layout& l, const char* ad)
{
    std::vector<QString> v;
    for (const rpt::Page& p : l.pages)
        for (const rpt::TextItem* t : p.findAll(QString::fromLatin1(ad)))
            v.push_back(t->text);
    return v;
}

// Finds the previews through the application's top-level widgets, since the functions under test
// do not hand them back. Hidden previews are left out, and the order is not tied to the order of
// opening.
std::vector<rpt::ReportPreview*> onizlemeler()
{
    std::vector<rpt::ReportPreview*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<rpt::ReportPreview*>(w); p && p->isVisible())
            v.push_back(p);
    return v;
}

// Sets up three contracts that differ in one respect each: 10 has weekend due dates and a fixed
// day count, 11 has Null extra days, and 12 has no documents. The two globals are saved as
// members, before SetUp overwrites them.
class Bordro : public ::testing::Test {
protected:
    test::Env env;
    test::ScriptedSeam seam;
    bool haftaSonu = ProgramAyarlari.HaftaSonu;
    double ortGun = SonOrtalamaGun;

    void SetUp() override
    {
        ProgramAyarlari.HaftaSonu = true;
        // Not the average of any contract below, so a statement that prints 31,46 took this global
        // and did not work out an average from its rows.
        SonOrtalamaGun = 31.456;
        fikstur::musteri(1, "Kaya", "Ali", "Veli", 1);
        fikstur::musteri(2, "Demir Ticaret", "Ltd", QVariant(), 5);
        // 1 March 2005 is a Tuesday.
        fikstur::sozlesme(10, "A", 12, 1, "2005-03-01", 5);
        fikstur::belge({10, "A ", 12, "Çek", "Ahmet", "Garanti", "2005-03-31", 0, 1000, {}, ""});   // Thursday: 30
        fikstur::belge({10, "A ", 12, "Çek", "Mehmet", "Akbank", "2005-04-02", 0, 2000, {}, ""});  // Saturday: 32 + 2
        fikstur::belge({10, "A ", 12, "Senet", "Ayşe", "", "2005-04-03", 45, 500, {}, ""});        // fixed, on a Sunday
        fikstur::sozlesme(11, "B", 3, 2, "2005-03-01", 5, QVariant());                         // Null extra days
        fikstur::belge({11, "B ", 3, "Çek", "Can", "Halkbank", "2005-03-02", 0, 3600, {}, ""});    // Wednesday: 1
        fikstur::sozlesme(12, "B", 4, 2, "2005-03-01", 5, 2);
    }
    void TearDown() override
    {
        ProgramAyarlari.HaftaSonu = haftaSonu;
        SonOrtalamaGun = ortGun;
        // The previews are top-level windows that outlive the call that opened them. They are
        // deleted here, while the database environment still stands, and would otherwise be
        // counted by the next test's onizlemeler().
        for (rpt::ReportPreview* p : onizlemeler())
            delete p;
    }
};

TEST_F(Bordro, ContractStatementRowsLabelsAndSums)
{
    // The labels arrive as finished text, and the report only puts its captions before them. The
    // last member stays empty because this statement has no use for it in the checks below.
    const BordroEtiketleri e{"Ali Kaya", "5", "A  12", "01.03.2005", {}};
    const rpt::Layout l = rptBordro(SozlesmeBordroVerisi(db::Baglanti(), 10, true), e).layout();
    ASSERT_EQ(l.pages.size(), 1u);
    const rpt::Page& p = l.pages[0];
    EXPECT_EQ(p.text("lblMusteri"), "Müşteri:   Ali Kaya");
    EXPECT_EQ(p.text("lblFaizOran"), "Faiz Oranı:   5");
    EXPECT_EQ(p.text("lblSozlesmeNo"), "Sözleşme No: A  12");
    EXPECT_EQ(p.text("lblTarih"), "Tarih: 01.03.2005");
    EXPECT_EQ(metinler(l, "txtGunu"), (std::vector<QString>{"30", "34", "45"}));
    EXPECT_EQ(metinler(l, "txtMeblag"), (std::vector<QString>{"1.000,00", "2.000,00", "500,00"}));
    // 2000 × 34 × 5 × 12 / 36000 = 113,33...
    EXPECT_EQ(metinler(l, "txtFaiz"), (std::vector<QString>{"50,00", "113,33", "37,50"}));
    // Amount less interest, row by row: 1000 - 50 = 950, 2000 - 113,33 = 1.886,67 and 500 - 37,50
    // = 462,50.
    EXPECT_EQ(metinler(l, "txtOdenecek"), (std::vector<QString>{"950,00", "1.886,67", "462,50"}));
    EXPECT_EQ(metinler(l, "txtVadesi"), (std::vector<QString>{"31.03.2005", "02.04.2005", "03.04.2005"}));
    EXPECT_EQ(p.text("fnMeblag"), "3.500,00");
    EXPECT_EQ(p.text("fnFaiz"), "200,83");
    EXPECT_EQ(p.text("fnOdenecek"), "3.299,17");
    EXPECT_EQ(p.text("fnFaizTutari"), "200,83");
    EXPECT_EQ(p.text("fnOdenecekTutari"), "3.299,17");
    // The rows themselves would average (1000×30 + 2000×34 + 500×45) / 3500 = 34,43 days. The
    // printed 31,46 is SonOrtalamaGun, 31.456 rounded to two places.
    EXPECT_EQ(p.text("lblOrtGun"), "31,46");
    EXPECT_EQ(p.text("lblOrtGun2"), "31,46");
}

// One day-count case: the contract to read, the weekend rule to pass in, and the days expected in
// row order.
struct GunVakasi {
    const char* ad;
    qlonglong sozlesme;
    bool haftaSonu;
    std::vector<QString> gunler;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the bytes of the struct. It has to stay in the namespace of the type.
void PrintTo(const GunVakasi& v, std::ostream* os) { *os << v.ad; }

class BordroGunleri : public Bordro, public ::testing::WithParamInterface<GunVakasi> {};

// Reads the recordset directly, without a report, so a wrong day count shows up apart from any
// layout trouble. For the contract without documents the loop ends at once and the list stays
// empty.
TEST_P(BordroGunleri, DayCountsAndNames)
{
    const GunVakasi& v = GetParam();
    const auto rs = SozlesmeBordroVerisi(db::Baglanti(), v.sozlesme, v.haftaSonu);
    std::vector<QString> g;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        g.push_back(rs->value(QStringLiteral("Gunu")).toString());
    EXPECT_EQ(g, v.gunler);
}

// Only the Saturday row reacts to the rule: 2 April is 32 days after 1 March and moves on to
// Monday, giving 34. The third row keeps its entered 45 days either way, although it falls due on
// a Sunday.
INSTANTIATE_TEST_SUITE_P(Tablo, BordroGunleri,
                         ::testing::Values(GunVakasi{"weekendRuleOn", 10, true, {"30", "34", "45"}},
                                           GunVakasi{"weekendRuleOff", 10, false, {"30", "32", "45"}},
                                           GunVakasi{"nullExtraDaysCountZero", 11, true, {"1"}},
                                           GunVakasi{"noDocuments", 12, true, {}}),
                         [](const auto& i) { return std::string(i.param.ad); });

TEST_F(Bordro, CustomerNames)
{
    // The value is read without a moveFirst, so the recordset has to come back already standing on
    // its first row.
    EXPECT_EQ(SozlesmeBordroVerisi(db::Baglanti(), 10, true)->value(QStringLiteral("Musteri")).toString(), "Ali Kaya");
    // Surname, first name and a missing father's name: a trailing blank.
    EXPECT_EQ(SozlesmeBordroVerisi(db::Baglanti(), 11, true)->value(QStringLiteral("Musteri")).toString(),
              "Demir Ticaret Ltd ");
}

TEST_F(Bordro, ContractWithoutDocumentsShowsZeroSums)
{
    // With no documents there is no average either. The value from SetUp would otherwise print as
    // 31,46 on an empty statement.
    SonOrtalamaGun = 0;
    const rpt::Layout l = rptBordro(SozlesmeBordroVerisi(db::Baglanti(), 12, true),
                                    BordroEtiketleri{"Demir Ticaret Ltd ", "5", "B  4", "01.03.2005", {}})
                              .layout();
    // A page is produced even without detail rows, and its sums print 0,00 instead of staying
    // blank.
    const rpt::Page& p = l.pages[0];
    EXPECT_EQ(p.text("lblSozlesmeNo"), "Sözleşme No: B  4");
    EXPECT_TRUE(metinler(l, "txtMeblag").empty());
    EXPECT_EQ(p.text("fnMeblag"), "0,00");
    EXPECT_EQ(p.text("fnOdenecekTutari"), "0,00");
    EXPECT_EQ(p.text("lblOrtGun2"), "0,00");
}

TEST_F(Bordro, ContractStatementReusesItsOnePreview)
{
    SozlesmeBordrosuGoster(10, BordroEtiketleri{"Ali Kaya", "5", "A  12", "01.03.2005", {}});
    ASSERT_EQ(onizlemeler().size(), 1u);
    // Kept to compare identities: the second call has to lay out the new contract in this same
    // window, not close it and open another.
    rpt::ReportPreview* ilk = onizlemeler()[0];
    SozlesmeBordrosuGoster(11, BordroEtiketleri{"Demir", "5", "B  3", "01.03.2005", {}});
    ASSERT_EQ(onizlemeler().size(), 1u);
    EXPECT_EQ(onizlemeler()[0], ilk);
    EXPECT_EQ(ilk->layout().pages[0].text("lblSozlesmeNo"), "Sözleşme No: B  3");
    EXPECT_EQ(metinler(ilk->layout(), "txtMeblag"), std::vector<QString>{"3.600,00"});
    EXPECT_TRUE(seam.shown().empty());
}

// Every text of every page (its name, section, text, box, font, alignment, cut) and every
// line, page after page.
QString sayfaOzeti(const rpt::Layout& l)
{
    // The hash runs over the items in stored order, so a changed order alters the digest as much
    // as a changed text or position does. Touching the format strings or separators makes the
    // expected digest in the test below useless.
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const rpt::Page& p : l.pages) {
        // The control characters 0x1e and 0x1f close a page number and an item, so that
        // neighbouring values cannot run together into the same bytes.
        h.addData(QByteArray::number(p.number) + '\x1e');
        for (const rpt::TextItem& t : p.texts)
            h.addData(QStringLiteral("%1|%2|%3|%4,%5,%6,%7|%8,%9,%10,%11,%12|%13,%14\x1f")
                          .arg(t.name, t.section, t.text)
                          .arg(t.x).arg(t.y).arg(t.width).arg(t.height)
                          .arg(t.font.family).arg(t.font.pointSize).arg(t.font.bold).arg(t.font.italic)
                          .arg(t.font.underline).arg(int(t.align)).arg(t.clip)
                          .toUtf8());
        for (const rpt::LineItem& n : p.lines)
            h.addData(QStringLiteral("%1,%2,%3,%4,%5\x1f").arg(n.x1).arg(n.y1).arg(n.x2).arg(n.y2).arg(n.width).toUtf8());
    }
    return QString::fromLatin1(h.result().toHex());
}

// A contract of 3,000 documents over many pages, shown through the contract window's path: the
// pages equal the ones the statement gave when it read its rows at once and laid them out
// whole (the digest was taken from that build, with this fixture, before the rows came in
// the background).
TEST_F(Bordro, LongContractStatementPagesStayAsTheyWere)
{
    db::Connection& c = db::Baglanti();
    // One transaction around the 3,000 inserts spares a commit for each row, and it is closed
    // before the statement reads them.
    c.begin();
    const QDate ilk(2005, 3, 2);
    // Every value derives from i, so each run stores the same rows; i = 1 gives 100 + 79,19 =
    // 179,19. Due dates repeat after 700 documents, which means the digest also pins the order of
    // documents falling due on one day.
    for (int i = 0; i < 3000; ++i)
        fikstur::belge({12, "B ", 4, i % 3 ? "Çek" : "Senet",
                        QStringLiteral("Şahin Öztürk Ltd. Şti. %1").arg(i % 97), i % 5 ? "Garanti" : "İş Bankası",
                        ilk.addDays(i % 700).toString(Qt::ISODate), i % 7 ? 0 : 45,
                        100 + double((i * 7919) % 100000) / 100, {}, QString::number(1000000000 + i)});
    c.commit();
    SozlesmeBordrosuGoster(12, BordroEtiketleri{"Demir Ticaret Ltd ", "5", "B  4", "01.03.2005", {}});
    ASSERT_EQ(onizlemeler().size(), 1u);
    const rpt::Layout& l = onizlemeler()[0]->layout();
    // The page and row counts come before the digest because they tell more when they fail: a
    // digest mismatch alone does not show what moved.
    EXPECT_EQ(l.pages.size(), 108u);
    EXPECT_EQ(metinler(l, "txtMeblag").size(), 3000u);
    EXPECT_EQ(sayfaOzeti(l).toStdString(), "bd8531a0804564703b03dd9a57f79b04c7847b77");
    EXPECT_TRUE(seam.shown().empty());
}

// The contract window's "Bordro", pressed on two contracts in turn.
TEST_F(Bordro, ContractWindowButtonLaysOutItsOnePreviewAgain)
{
    // The mode is put back only after the inner block has destroyed the frame and its child
    // window, so both live wholly under the one setting.
    const bool mod = MusteriModu;
    MusteriModu = false;
    {
        // ui::showChild is given only a name, so the frame and the window registration have to be
        // in place before it is called.
        test::Frame cerceve(QSize(1200, 900));
        SozlesmePencereleriniKaydet();
        QPointer<frmSozles> f = qobject_cast<frmSozles*>(ui::showChild(QStringLiteral("frmSozles")));
        QApplication::processEvents();
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->SozlesmeIDBul(10));
        f->Goster();
        // The series is padded to two characters. Together with the blank before the number this
        // gives the two blanks in "A  12".
        ASSERT_EQ(f->AktifSeri, "A ");
        f->cmdBordro_Click();
        ASSERT_EQ(onizlemeler().size(), 1u);
        rpt::ReportPreview* p = onizlemeler()[0];
        const rpt::Page& ilk = p->layout().pages[0];
        EXPECT_EQ(ilk.text("lblSozlesmeNo"), "Sözleşme No: A  12");
        // Compared with what the boxes show, not with constants: the button has to pass on the
        // window's own texts.
        EXPECT_EQ(ilk.text("lblMusteri"), "Müşteri:   " + f->cmbAd->currentText());
        EXPECT_EQ(ilk.text("lblTarih"), "Tarih: " + f->txtTarih->text());
        EXPECT_EQ(metinler(p->layout(), "txtMeblag").size(), 3u);
        ASSERT_TRUE(f->SozlesmeIDBul(11));
        f->Goster();
        f->cmdBordro_Click();
        ASSERT_EQ(onizlemeler().size(), 1u);
        // The same window, now showing contract 11, as when SozlesmeBordrosuGoster is called
        // directly.
        EXPECT_EQ(onizlemeler()[0], p);
        EXPECT_EQ(p->layout().pages[0].text("lblSozlesmeNo"), "Sözleşme No: B  3");
        EXPECT_EQ(metinler(p->layout(), "txtMeblag"), std::vector<QString>{"3.600,00"});
    }
    MusteriModu = mod;
}

// The worksheet itself, opened on the stored calculation (which it computes as it shows it).
std::unique_ptr<frmHesap> calisma()
{
    // The caller owns the window. Events are processed before it is returned, so that the
    // calculation made on showing is finished when a test reads it.
    auto w = std::make_unique<frmHesap>();
    test::activate(w.get());
    QApplication::processEvents();
    return w;
}

// Stores a calculation with three documents, deliberately out of due-date order so that sorting
// can be seen. A number without a customer row is accepted, which is how the case of the missing
// customer is made.
void hesapYaz(qlonglong musteriNo)
{
    db::Connection& c = db::Baglanti();
    c.exec(QStringLiteral("INSERT INTO Hesap (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tarih, MusteriNo, FaizOran, "
                          "ilaveGun) VALUES (1, 'HS', 0, '2005-03-01', ?, 4, 0)"),
           {musteriNo});
    for (auto [vade, meblag] : {std::pair{"2005-04-30", 300.0}, std::pair{"2005-03-31", 100.0},
                                std::pair{"2005-04-15", 200.0}})
        c.exec(QStringLiteral("INSERT INTO HesapDetay (SozlesmeID, SozlesmeNo, Tip, Vadesi, Gun, Meblag) "
                              "VALUES (1, 0, 'Çek', ?, 0, ?)"),
               {QString::fromLatin1(vade), meblag});
}

TEST_F(Bordro, WorksheetStatementByDueDateWithCountAndLargest)
{
    hesapYaz(1);
    // Tax and expense are handed in. The 10,04 is not 5 % of the 40,00 interest, so finding it in
    // fnVergi proves that the statement prints the given value and computes none.
    const auto veri = HesapBordroVerisi(db::Baglanti(), false, 10.04, 15.0);
    const rpt::Layout l = rptHesap(veri, BordroEtiketleri{"Ali Kaya", "4", "Hesaplama", "01.03.2005", "9.648,50"}).layout();
    const rpt::Page& p = l.pages[0];
    EXPECT_EQ(metinler(l, "txtVadesi"), (std::vector<QString>{"31.03.2005", "15.04.2005", "30.04.2005"}));
    EXPECT_EQ(metinler(l, "txtGunu"), (std::vector<QString>{"30", "45", "60"}));
    EXPECT_EQ(p.text("lblSozlesmeNo"), "Sözleşme No: Hesaplama");
    EXPECT_EQ(p.text("fnAdet"), "3");
    EXPECT_EQ(p.text("lblAdetBelge"), "Adet Belge");
    EXPECT_EQ(p.text("fnMeblag"), "600,00");
    // 100×30 + 200×45 + 300×60 = 30000 day-liras × 4 × 12 / 36000 = 40
    EXPECT_EQ(p.text("fnFaiz"), "40,00");
    EXPECT_EQ(p.text("fnMasraf"), "15,00");
    EXPECT_EQ(p.text("fnVergi"), "10,04");
    EXPECT_EQ(p.text("Label20"), "9.648,50");
    EXPECT_EQ(p.text("lblOrtGun"), "31,46");
    // The second average belongs to the contract statement alone. Here find has to return null.
    EXPECT_EQ(p.find("lblOrtGun2"), nullptr);
}

TEST_F(Bordro, WorksheetStatementOpensANewPreviewEachTime)
{
    // 30 April 2005 is a Saturday, and with the weekend rule on its 60 days would grow and upset
    // the round figures below.
    ProgramAyarlari.HaftaSonu = false;
    hesapYaz(1);
    db::Baglanti().exec("UPDATE Hesap SET Masraf = 5");
    // Opened only after the rows and the expense are stored, because the worksheet reads and
    // computes them as it is shown.
    const auto w = calisma();
    HesapBordrosuGoster(w.get());
    HesapBordrosuGoster(w.get());
    const auto v = onizlemeler();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(seam.shown().empty()) << seam.last().text.toStdString();
    // From the worksheet's boxes and its computation: interest 40,00, tax 5 % of it, the
    // expense 5,00 for each of three documents, net 600 - 40 - 2 - 15, on average 50 days.
    const std::pair<const char*, const char*> etiketler[] = {
        {"lblMusteri", "Müşteri:   Ali Kaya"}, {"lblFaizOran", "Faiz Oranı:   4"}, {"lblTarih", "Tarih: 01.03.2005"},
        {"fnFaiz", "40,00"},     {"fnVergi", "2,00"},   {"fnMasraf", "15,00"},   {"Label20", "543,00"},
        {"lblOrtGun", "50,00"},
    };
    for (const rpt::ReportPreview* p : v)
        for (const auto& [ad, metin] : etiketler)
            EXPECT_EQ(p->layout().pages[0].text(QString::fromLatin1(ad)), QString::fromUtf8(metin)) << ad;
}

// With hesap false nothing is stored and musteri is not used; otherwise a calculation is stored
// under that customer number.
struct BosVaka {
    const char* ad;
    bool hesap;
    qlonglong musteri;
};
void PrintTo(const BosVaka& v, std::ostream* os) { *os << v.ad; }
class BordroBos : public Bordro, public ::testing::WithParamInterface<BosVaka> {};

TEST_P(BordroBos, NoRowsGiveTheMessageAndNoPreview)
{
    if (GetParam().hesap)
        hesapYaz(GetParam().musteri);
    const auto w = calisma();
    seam.clear();   // a calculation of a missing customer is announced as it opens
    HesapBordrosuGoster(w.get());
    // No window may open, not even an empty one, and the message has to come exactly once.
    EXPECT_TRUE(onizlemeler().empty());
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Bordro Dökebilmek için Fatura Bilgilerini Girmeniz Gerekmektedir");
    EXPECT_EQ(seam.last().title, "UYARI");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
}

// The second case has a header and three documents, yet counts as empty, since no customer 99
// exists for the statement to name.
INSTANTIATE_TEST_SUITE_P(Tablo, BordroBos,
                         ::testing::Values(BosVaka{"noCalculation", false, 0}, BosVaka{"noSuchCustomer", true, 99}),
                         [](const auto& i) { return std::string(i.param.ad); });

} // namespace
