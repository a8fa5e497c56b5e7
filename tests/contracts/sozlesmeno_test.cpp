// Contracts found and renumbered by series and number: the search dialog, its hand-back to
// the contract window, and the renumbering of header, documents and invoices together.
#include "contracts/Pencereler.h"
#include "contracts/SozlesmeNo.h"
#include "contracts/frmNoDegis.h"
#include "contracts/frmSozBul.h"
#include "contracts/frmSozles.h"

#include "core/Uygulama.h"
#include "platform/Windows.h"
#include "sozlesme_fikstur.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Handling one event can queue another, so a single pass might leave the window half updated.
void isle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The books behind these tests: contract 1 is A 5 with two documents and an invoice, 2 is A 6, 3
// and 4 share B 9, 5 is C 5 and 6 has a quote mark as its series. Headers store the series bare,
// while documents and invoices hold it padded with a blank, as in "A ". The firm's own series is a
// global, so seri keeps its old value for TearDown.
class SozlesmeNo : public ::testing::Test {
protected:
    test::Env env;
    test::ScriptedSeam seam;
    QString seri = FirmaSozlesmeSeri;
    void SetUp() override
    {
        FirmaSozlesmeSeri = QStringLiteral("A");
        fikstur::musteri(1, "Kaya", "Ali", "", 1);
        fikstur::sozlesme(1, "A", 5, 1, "2005-03-01", 4);
        fikstur::belge({1, "A ", 5, "Çek", "X", "B", "2005-04-01", 0, 10, {}, ""});
        fikstur::belge({1, "A ", 5, "Çek", "Y", "B", "2005-04-02", 0, 10, {}, ""});
        fikstur::fatura(1, 1, "A ", 5);
        fikstur::sozlesme(2, "A", 6, 1, "2005-03-02", 4);
        // A pair two contracts share.
        fikstur::sozlesme(3, "B", 9, 1, "2005-03-03", 4);
        fikstur::sozlesme(4, "B", 9, 1, "2005-03-04", 4);
        fikstur::belge({3, "B ", 9, "Çek", "Z", "B", "2005-04-03", 0, 10, {}, ""});
        fikstur::belge({4, "B ", 9, "Çek", "W", "B", "2005-04-04", 0, 10, {}, ""});
        fikstur::fatura(3, 3, "B ", 9);
        fikstur::fatura(4, 4, "B ", 9);
        fikstur::sozlesme(5, "C", 5, 1, "2005-03-05", 4);
        // A quote mark would break a statement that had the series pasted into its text, so this
        // contract is found only if the value is passed as data.
        fikstur::sozlesme(6, "'", 5, 1, "2005-03-06", 4);
    }
    void TearDown() override { FirmaSozlesmeSeri = seri; }
};

// Every row of a table with that exact stored pair, as "SozlesmeID,..." in key order.
QString cift(const char* tablo, const char* seri, int no)
{
    // The series is compared exactly, so case and trailing blanks count here, unlike in the search
    // being tested. Contract 1 with its two documents gives "1,1". No row gives an empty string
    // through ifnull, since group_concat alone would give Null. The table name goes in by arg
    // because SQL cannot bind one.
    return fikstur::deger(QStringLiteral("SELECT ifnull(group_concat(SozlesmeID), '') FROM (SELECT SozlesmeID FROM %1 "
                                         "WHERE SozlesmeSeri = ? AND SozlesmeNo = ? ORDER BY SozlesmeID)")
                              .arg(QLatin1String(tablo)),
                          {QString::fromLatin1(seri), no})
        .toString();
}

struct AramaVakasi {
    const char* ad;
    const char* seri;
    int no;
    std::vector<qlonglong> idler;
};
// GoogleTest finds this by the argument's type and prints the case name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const AramaVakasi& v, std::ostream* os) { *os << v.ad; }
class Arama : public SozlesmeNo, public ::testing::WithParamInterface<AramaVakasi> {};

TEST_P(Arama, FindsByNumberAndSeries)
{
    std::vector<qlonglong> v;
    for (const BulunanSozlesme& s : SozlesmeAra(db::Baglanti(), QString::fromLatin1(GetParam().seri), GetParam().no))
        v.push_back(s.sozlesmeId);
    // Sorted so that the test fixes which contracts are found, not the order in which the search
    // returns them.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, GetParam().idler);
}

// An empty series drops that condition, so number 5 finds contracts 1, 5 and 6. A given series
// matches regardless of case and trailing blanks, and a pair held by two contracts returns both.
INSTANTIATE_TEST_SUITE_P(Tablo, Arama,
                         ::testing::Values(AramaVakasi{"seriesGiven", "A", 5, {1}},
                                           AramaVakasi{"seriesEmptied", "", 5, {1, 5, 6}},
                                           AramaVakasi{"lowerCase", "a", 5, {1}},
                                           AramaVakasi{"trailingBlank", "A ", 5, {1}},
                                           AramaVakasi{"quoteSeries", "'", 5, {6}},
                                           AramaVakasi{"sharedPair", "B", 9, {3, 4}},
                                           AramaVakasi{"none", "A", 7, {}}),
                         [](const auto& i) { return std::string(i.param.ad); });

struct NumaraVakasi {
    const char* metin;
    std::optional<qint32> sayi;
};
// Surrounding blanks and a minus sign are accepted. A grouped "1.000" is refused and not read as
// 1000 or 1, and 99999999999 is refused because it does not fit in 32 bits.
TEST(SozlesmeNumarasi, WholeNumbersOnly)
{
    const NumaraVakasi vakalar[] = {{"12", 12}, {" 12 ", 12}, {"", std::nullopt}, {"5,5", std::nullopt},
                                    {"1.000", std::nullopt}, {"12a", std::nullopt}, {"99999999999", std::nullopt},
                                    {"-3", -3}};
    for (const NumaraVakasi& v : vakalar)
        EXPECT_EQ(SozlesmeNumarasi(QString::fromLatin1(v.metin)), v.sayi) << v.metin;
}

class SozBulDialog : public SozlesmeNo {};

// The dialog hands its result back through the pointer given to its constructor. The variable
// starts at -1, a value that is no contract's ID, so the last check proves that the choice was
// written.
TEST_F(SozBulDialog, SearchListsAndChoiceHandsBack)
{
    qint32 bulunan = -1;
    frmSozBul d(&bulunan);
    d.show();
    test::activate(&d);
    EXPECT_EQ(d.txtSeri->text(), "A");
    // Empty and fractional numbers are refused without a query.
    for (const char* metin : {"", "5,5"}) {
        d.txtSozlesmeNo->setText(QString::fromLatin1(metin));
        d.OKButton->click();
        EXPECT_EQ(seam.last().text, "Sözleşme Numarası Girmelisiniz");
        EXPECT_EQ(seam.last().title, "UYARI");
    }
    EXPECT_EQ(d.lstSonuc->count(), 0);
    d.txtSozlesmeNo->setText(QStringLiteral("5"));
    test::enter(d.txtSozlesmeNo);   // Enter searches
    ASSERT_EQ(d.lstSonuc->count(), 1);
    EXPECT_EQ(d.lstSonuc->item(0)->text(), "01.03.2005 - 5");
    // Clearing the series widens the same search from the one contract A 5 to the three numbered
    // 5.
    d.txtSeri->clear();
    test::enter(d.txtSeri);
    ASSERT_EQ(d.lstSonuc->count(), 3);
    d.lstSonuc->setCurrentRow(1);
    // The row's ID is read from the item itself, so the test does not depend on the order of the
    // list.
    const qint32 secilen = qint32(d.lstSonuc->item(1)->data(Qt::UserRole).toLongLong());
    d.lstSonuc_DblClick();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(bulunan, secilen);
}

// The variable starts at 4, the ID of a real contract, so a dialog that closed without writing
// would show up as 4. The three ways out are the button, the close box and Enter on the focused
// button.
TEST_F(SozBulDialog, CancelHandsBackZero)
{
    qint32 bulunan = 4;
    frmSozBul d(&bulunan);
    d.show();
    d.CancelButton->click();
    EXPECT_EQ(bulunan, 0);
    bulunan = 4;
    frmSozBul k(&bulunan);
    k.show();
    k.close();   // the close box
    EXPECT_EQ(bulunan, 0);
    // Enter on a focused "Vazgeç" cancels; it does not search.
    bulunan = 4;
    frmSozBul e(&bulunan);
    e.show();
    test::activate(&e);
    e.txtSozlesmeNo->setText(QStringLiteral("5"));
    e.CancelButton->setFocus();
    // In the text boxes Enter starts the search. Here the number box holds 5, which would find
    // contracts, so the empty list shows that no search ran.
    test::enter(e.CancelButton);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.lstSonuc->count(), 0);
    EXPECT_EQ(bulunan, 0);
}

// The contract window's "Sözleşme Ara".
class SozlesmeAraPenceresi : public SozlesmeNo {
protected:
    std::unique_ptr<test::Frame> cerceve;
    // Becomes null by itself when the window is destroyed with the frame, so it cannot dangle.
    QPointer<frmSozles> f;
    bool mod = MusteriModu;
    // The contracts must be in the tables before the window is shown, because it reads its list
    // when it opens. Boxes from opening are cleared so that the tests count from 0.
    void SetUp() override
    {
        SozlesmeNo::SetUp();
        MusteriModu = false;
        cerceve = std::make_unique<test::Frame>(QSize(1200, 900));
        SozlesmePencereleriniKaydet();
        f = qobject_cast<frmSozles*>(ui::showChild(QStringLiteral("frmSozles")));
        isle();
        ASSERT_TRUE(f);
        seam.clear();
    }
    // The frame goes first, so the window closes while the mode and the firm's series it was
    // opened with are still in force.
    void TearDown() override
    {
        cerceve.reset();
        MusteriModu = mod;
        SozlesmeNo::TearDown();
    }
    // Prepares the answer to the search dialog and must be called before cmdFind_Click, which
    // opens it. A row of -1, or one beyond the results, leaves the dialog without a choice, which
    // the window receives as cancelled.
    void sec(const char* seri, const char* no, int satir)
    {
        seam.onModal([=](QDialog* d) {
            auto* b = qobject_cast<frmSozBul*>(d);
            ASSERT_NE(b, nullptr);
            b->txtSeri->setText(QString::fromLatin1(seri));
            b->txtSozlesmeNo->setText(QString::fromLatin1(no));
            b->OKButton->click();
            if (satir >= 0 && satir < b->lstSonuc->count()) {
                b->lstSonuc->setCurrentRow(satir);
                b->lstSonuc_DblClick();
            }
        });
    }
};

TEST_F(SozlesmeAraPenceresi, MovesToTheChosenContract)
{
    sec("C", "5", 0);
    f->cmdFind_Click();
    isle();
    // The default series is A and A 5 exists too, so landing on ID 5 shows that the typed series C
    // was used.
    EXPECT_EQ(f->AktifSozlesmeID, 5);
    EXPECT_EQ(f->BulunanSozlesmeID, 5);
    EXPECT_EQ(f->txtSozlesmeNo->text(), "5");
    EXPECT_TRUE(seam.shown().empty());
}

// A first search moves the window to C 5, so the cancelled one has a position to lose.
TEST_F(SozlesmeAraPenceresi, CancelLeavesTheWindowWhereItIs)
{
    sec("C", "5", 0);
    f->cmdFind_Click();
    const qint32 once = f->AktifSozlesmeID;
    sec("A", "5", -1);   // a search, then "Vazgeç"
    f->cmdFind_Click();
    isle();
    EXPECT_EQ(f->BulunanSozlesmeID, 0);
    EXPECT_EQ(f->AktifSozlesmeID, once);
}

TEST_F(SozlesmeAraPenceresi, MissingFromTheListGivesKayitYok)
{
    sec("C", "5", 0);
    f->cmdFind_Click();
    const long sira = f->SozlesmeSirasi();
    // Saved after the window read its contracts.
    fikstur::sozlesme(7, "E", 1, 1, "2005-03-07", 4);
    // The dialog searches the database and finds contract 7, but the window's list was read
    // earlier and lacks it. The window must then report it and keep both its position and its
    // contract.
    sec("E", "1", 0);
    f->cmdFind_Click();
    isle();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Kayit Yok");
    EXPECT_EQ(seam.last().title, "Arama Sonucu");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(f->SozlesmeSirasi(), sira);
    EXPECT_EQ(f->AktifSozlesmeID, 5);
}

// ---- renumbering ----

struct DegisVakasi {
    const char* ad;
    const char* eskiSeri;
    int eskiNo;
    const char* yeniSeri;
    int yeniNo;
    NoDegisSonucu sonuc;
    const char* baslik;   // the new pair's header keys
    const char* kopya;    // the stored padded copy's series
    const char* belgeler; // documents with the new copy pair
};
void PrintTo(const DegisVakasi& v, std::ostream* os) { *os << v.ad; }
class Degis : public SozlesmeNo, public ::testing::WithParamInterface<DegisVakasi> {};

// Refused cases are all checked against contract 1, which must still stand under A 5 in the three
// tables. After a success the new pair is looked up per table, with the bare series for the header
// and the padded one for documents and invoices.
TEST_P(Degis, RenumbersAllThreeTables)
{
    const DegisVakasi& v = GetParam();
    EXPECT_EQ(SozlesmeNoDegistir(db::Baglanti(), QString::fromLatin1(v.eskiSeri), v.eskiNo,
                                 QString::fromLatin1(v.yeniSeri), v.yeniNo),
              v.sonuc);
    if (v.sonuc != NoDegisSonucu::Tamam) {
        EXPECT_EQ(cift("Sozlesme", "A", 5), "1");
        EXPECT_EQ(cift("SozlesmeDetay", "A ", 5), "1,1");
        EXPECT_EQ(cift("Fatura", "A ", 5), "1");
        return;
    }
    QString yeni = QString::fromLatin1(v.yeniSeri).trimmed();
    EXPECT_EQ(cift("Sozlesme", yeni.toLatin1().constData(), v.yeniNo), v.baslik);
    EXPECT_EQ(cift("SozlesmeDetay", v.kopya, v.yeniNo), v.belgeler);
    // The header keys serve for the invoices too, because each contract renumbered here has
    // exactly one invoice.
    EXPECT_EQ(cift("Fatura", v.kopya, v.yeniNo), v.baslik);
    // Nothing left under the old pair; the other series keep theirs.
    EXPECT_EQ(fikstur::deger(QStringLiteral("SELECT count(*) FROM SozlesmeDetay WHERE SozlesmeNo = ? "
                                            "AND upper(rtrim(SozlesmeSeri)) = upper(rtrim(?))"),
                             {v.eskiNo, QString::fromLatin1(v.eskiSeri)}),
              0);
    // C 5 has the same number as the A 5 that several cases move, so it shows that the number
    // alone does not select a contract.
    EXPECT_EQ(cift("Sozlesme", "C", 5), "5");
}

// For the shared pair B 9 both contracts move together, with their documents and invoices. Moving
// A 5 to A 5 counts as in use, since the contract itself holds that pair, and "c" 5 is refused
// because the comparison ignores case.
INSTANTIATE_TEST_SUITE_P(
    Tablo, Degis,
    ::testing::Values(DegisVakasi{"numberChanged", "A", 5, "A", 50, NoDegisSonucu::Tamam, "1", "A ", "1,1"},
                      DegisVakasi{"seriesOnly", "A", 5, "D", 5, NoDegisSonucu::Tamam, "1", "D ", "1,1"},
                      DegisVakasi{"caseAndBlanksIgnored", "a ", 5, "A", 51, NoDegisSonucu::Tamam, "1", "A ", "1,1"},
                      DegisVakasi{"sharedPairBoth", "B", 9, "B", 90, NoDegisSonucu::Tamam, "3,4", "B ", "3,4"},
                      DegisVakasi{"oldMissing", "A", 99, "A", 100, NoDegisSonucu::EskiYok, "", "", ""},
                      DegisVakasi{"newInUse", "A", 5, "A", 6, NoDegisSonucu::YeniKullanimda, "", "", ""},
                      DegisVakasi{"samePair", "A", 5, "A", 5, NoDegisSonucu::YeniKullanimda, "", "", ""},
                      DegisVakasi{"newInUseOtherCase", "A", 5, "c", 5, NoDegisSonucu::YeniKullanimda, "", "", ""}),
    [](const auto& i) { return std::string(i.param.ad); });

// The trigger makes the update of Fatura abort after the other tables were changed. The error must
// reach the caller, the old numbers must stand everywhere, and no transaction may be left open on
// the shared connection.
TEST_F(SozlesmeNo, FailingThirdUpdateChangesNothing)
{
    db::Baglanti().exec(QStringLiteral("CREATE TEMP TRIGGER fatura_kilit BEFORE UPDATE ON main.Fatura "
                                       "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    EXPECT_THROW(SozlesmeNoDegistir(db::Baglanti(), QStringLiteral("A"), 5, QStringLiteral("A"), 50), db::Error);
    EXPECT_EQ(cift("Sozlesme", "A", 5), "1");
    EXPECT_EQ(cift("SozlesmeDetay", "A ", 5), "1,1");
    EXPECT_EQ(cift("Fatura", "A ", 5), "1");
    EXPECT_EQ(cift("Sozlesme", "A", 50), "");
    EXPECT_FALSE(db::Baglanti().inTransaction());
}

class NoDegisPenceresi : public SozlesmeNo {
protected:
    std::unique_ptr<test::Frame> cerceve;
    QPointer<frmNoDegis> w;
    void SetUp() override
    {
        SozlesmeNo::SetUp();
        cerceve = std::make_unique<test::Frame>(QSize(1024, 768));
        SozlesmePencereleriniKaydet();
        w = qobject_cast<frmNoDegis*>(ui::showChild(QStringLiteral("frmNoDegis")));
        isle();
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        cerceve.reset();
        SozlesmeNo::TearDown();
    }
    // Sets only the two numbers; both series keep the "A" the window filled in when it opened.
    void degistir(const char* eski, const char* yeni)
    {
        w->txtEski->setText(QString::fromLatin1(eski));
        w->txtYeni->setText(QString::fromLatin1(yeni));
        w->cmdIslem->click();
        isle();
    }
};

// A null odak means the focus is not checked; otherwise it is the object name of the box the user
// must correct.
struct MesajVakasi {
    const char* ad;
    const char* eski;
    const char* yeni;
    const char* metin;
    const char* baslik;
    ui::Icon ikon;
    const char* odak;
};
void PrintTo(const MesajVakasi& v, std::ostream* os) { *os << v.ad; }
class NoDegisMesaj : public NoDegisPenceresi, public ::testing::WithParamInterface<MesajVakasi> {};

// Each click must give exactly one box. A number that is not whole gets the same text for either
// side, and only the focus tells the user which one is meant.
TEST_P(NoDegisMesaj, AnswersEachCase)
{
    const MesajVakasi& v = GetParam();
    EXPECT_EQ(w->txtEskiSeri->text(), "A");
    EXPECT_EQ(w->txtYeniSeri->text(), "A");
    degistir(v.eski, v.yeni);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, QString::fromUtf8(v.metin));
    EXPECT_EQ(seam.last().title, QString::fromLatin1(v.baslik));
    EXPECT_EQ(seam.last().icon, v.ikon);
    if (v.odak) {
        // focusWidget is null when nothing has the focus; the empty string then makes the
        // comparison fail instead of crashing the test.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromLatin1(v.odak));
    }
    // The boxes keep their contents.
    EXPECT_EQ(w->txtEski->text(), QString::fromLatin1(v.eski));
}

INSTANTIATE_TEST_SUITE_P(
    Tablo, NoDegisMesaj,
    ::testing::Values(
        MesajVakasi{"done", "5", "50", "İşlem Başarıyla Sonuçlandı", "Mesaj", ui::Icon::Information, nullptr},
        MesajVakasi{"oldMissing", "99", "50", "Eski Sözleşme Mevcut Değil", "HATA", ui::Icon::Critical, nullptr},
        MesajVakasi{"newInUse", "5", "6", "Yeni Sözleşme Numarası Kullanımda", "HATA", ui::Icon::Critical, nullptr},
        MesajVakasi{"oldNotWhole", "5,5", "50", "Sözleşme Numarası Girmelisiniz", "HATA", ui::Icon::Critical,
                    "txtEski"},
        MesajVakasi{"newEmpty", "5", "", "Sözleşme Numarası Girmelisiniz", "HATA", ui::Icon::Critical, "txtYeni"}),
    [](const auto& i) { return std::string(i.param.ad); });

// The same failing trigger, now through the window: the fixed first line must be followed by the
// database's own message, recognised by the trigger's text "kilitli", and the documents must keep
// their old pair.
TEST_F(NoDegisPenceresi, FailureIsReportedNotSuccess)
{
    db::Baglanti().exec(QStringLiteral("CREATE TEMP TRIGGER fatura_kilit BEFORE UPDATE ON main.Fatura "
                                       "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    degistir("5", "50");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_TRUE(seam.last().text.startsWith("Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\n"));
    EXPECT_TRUE(seam.last().text.contains("kilitli"));
    EXPECT_EQ(seam.last().title, "Hata");
    EXPECT_EQ(cift("SozlesmeDetay", "A ", 5), "1,1");
}

} // namespace
