// The collection list: its filter, totals, date boxes, the payment dialog's answers and the printout.
#include "contracts/Dialog.h"
#include "contracts/Pencereler.h"
#include "contracts/Tahsilat.h"
#include "core/Genel.h"
#include "core/Yukselt.h"
#include "contracts/frmTahsilat.h"

#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/ReportPreview.h"
#include "platform/Windows.h"
#include "sozlesme_fikstur.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Several rounds rather than one, so that work queued by a handler in one round also gets its turn
// before the test looks at the widgets.
void isle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Six documents; GirisNo 1..6 in this order.
void defter()
{
    using fikstur::Belge;
    // The customer and the contract go in before the documents, which all belong to contract
    // number 1.
    fikstur::musteri(1, "Kaya", "Ali", "", 1);
    fikstur::sozlesme(1, "A", 7, 1, "2026-01-01", 4);
    // The tests name documents by their place here, so a new line in the middle would shift the
    // expected numbers; extra documents belong at the end, from 7 on.
    fikstur::belge({1, "A ", 7, "Çek", "Ali KAYA", "Garanti", "2026-03-01", 0, 1000, "2026-03-01", "1001"});
    // The apostrophe shows that drawer text reaches the query as data, and the half unit gives a
    // total below one.
    fikstur::belge({1, "A ", 7, "Çek", "O'Brien Ltd", "Akbank", "2026-03-05", 0, 0.5, {}, "2002"});
    // A collection date in the future counts as paid.
    fikstur::belge({1, "A ", 7, "Çek", "Yüzde%Yüz", "İş Bankası", "2026-02-20", 0, 250, "2026-12-31", "3003"});
    // This document has no bank, so the bank list has something to leave out, and its drawer has a
    // dotless ı for the letter case tests.
    fikstur::belge({1, "A ", 7, "Senet", "kaya ışık", "", "2026-03-10", 0, 100, {}, "10019"});
    // Differs from document 3 by a space in place of the percent sign: if "%" worked as a
    // wildcard, the filter "%" would find this one too.
    fikstur::belge({1, "A ", 7, "Çek", "Yüzde Yüz", "Ziraat", "2026-03-20", 0, 40, "2026-03-20", "5005"});
    // Entered last but due first, so a listing in entry order instead of due date order fails.
    fikstur::belge({1, "A ", 7, "Çek", "ALİ KAYA", "Çağ Bank", "2026-01-05", 0, 1234.5, "2026-01-05", "6006"});
}

// Gives the listed documents in row order, so comparing the result checks both the filter and the
// sorting. Rows are read by number, without stepping the recordset.
std::vector<qlonglong> girisler(db::Recordset& rs)
{
    std::vector<qlonglong> v;
    for (long r = 0; r < rs.recordCount(); ++r)
        v.push_back(rs.valueAt(r, rs.fieldIndex(QStringLiteral("GirisNo"))).toLongLong());
    return v;
}

// Base of the fixtures below: fills the book and fixes the day at 10 March 2026, on which the
// window's default date range depends. The environment is declared before the seam, so it is built
// first and destroyed last.
class Tahsilat : public ::testing::Test {
protected:
    test::Env env;
    test::ScriptedSeam seam;
    void SetUp() override
    {
        defter();
        setBugun(QDate(2026, 3, 10));
    }
    // The fixed day is given up with a null date, the counterpart of the call in SetUp.
    void TearDown() override { setBugun(QDate()); }
};

// One filter and the documents it must list, in due date order. The name also becomes the test's
// name, so it has to be unique within its table and made of letters, digits or underscores.
struct FiltreVakasi {
    const char* ad;
    TahsilatFiltresi f;
    std::vector<qlonglong> giris;
};
// GoogleTest finds this overload by argument type and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const FiltreVakasi& v, std::ostream* os) { *os << v.ad; }
class TahsilatFiltre : public Tahsilat, public ::testing::WithParamInterface<FiltreVakasi> {};

TEST_P(TahsilatFiltre, ListsByDueDate)
{
    const auto rs = TahsilatListesi(db::Baglanti(), TahsilatKosuluOlustur(GetParam().f));
    EXPECT_EQ(girisler(*rs), GetParam().giris);
}

// Builds a filter from UTF-8 literals. The defaults filter nothing: empty dates leave the range
// open, "Hepsi" takes documents of whatever bank, and empty drawer and cheque texts match
// everything.
TahsilatFiltresi filtre(const char* bas, const char* bit, const char* banka = "Hepsi", const char* kesideci = "",
                        const char* cekNo = "")
{
    return {QString::fromUtf8(bas), QString::fromUtf8(bit), QString::fromUtf8(banka), QString::fromUtf8(kesideci),
            QString::fromUtf8(cekNo)};
}

// Both ends of a range count: 01/03 to 10/03 lists documents 1 and 4, due on those very days.
// Cheque text matches anywhere in the number, so "001" finds 1001 and 10019 but not 6006. Drawer
// text follows Turkish case: "ali" finds "ALİ", and "IŞIK" finds "ışık".
INSTANTIATE_TEST_SUITE_P(
    Tablo, TahsilatFiltre,
    ::testing::Values(FiltreVakasi{"everything", filtre("", ""), {6, 3, 1, 2, 4, 5}},
                      FiltreVakasi{"toDateOnly", filtre("", "05.03.2026"), {6, 3, 1, 2}},
                      FiltreVakasi{"range", filtre("01/03/2026", "10/03/2026"), {1, 2, 4}},
                      FiltreVakasi{"bankAlone", filtre("", "", "Akbank"), {2}},
                      FiltreVakasi{"bankAfterRange", filtre("01/03/2026", "10/03/2026", "Garanti"), {1}},
                      FiltreVakasi{"bankWithQuoteFindsNothing", filtre("", "", "Ak'bank"), {}},
                      FiltreVakasi{"drawerWithQuote", filtre("", "", "Hepsi", "o'brien"), {2}},
                      FiltreVakasi{"percentIsALetter", filtre("", "", "Hepsi", "%"), {3}},
                      FiltreVakasi{"drawerTurkishCase", filtre("", "", "Hepsi", "kaya"), {6, 1, 4}},
                      FiltreVakasi{"dotlessI", filtre("", "", "Hepsi", "IŞIK"), {4}},
                      FiltreVakasi{"dottedI", filtre("", "", "Hepsi", "ali"), {6, 1}},
                      FiltreVakasi{"chequeAnywhere", filtre("", "", "Hepsi", "", "001"), {1, 4}},
                      FiltreVakasi{"underscoreIsALetter", filtre("", "", "Hepsi", "", "_"), {}},
                      FiltreVakasi{"everyFilter", filtre("01/01/2026", "31/12/2026", "Garanti", "KAYA", "1"), {1}}),
    [](const auto& i) { return std::string(i.param.ad); });

// The expected totals are the display texts, with Turkish separators, since the function returns
// text and not numbers.
struct ToplamVakasi {
    const char* ad;
    TahsilatFiltresi f;
    TahsilatToplami t;
};
void PrintTo(const ToplamVakasi& v, std::ostream* os) { *os << v.ad; }
class TahsilatToplam : public Tahsilat, public ::testing::WithParamInterface<ToplamVakasi> {};

// Totals are taken from the listed rows and then checked twice: the counts against a grouped query
// under the same condition, and all four texts against the table.
TEST_P(TahsilatToplam, PaidAndUnpaid)
{
    const TahsilatToplami t = TahsilatToplamlari(*TahsilatListesi(db::Baglanti(), TahsilatKosuluOlustur(GetParam().f)));
    // The same figures as the saved query gives under the same filter.
    const TahsilatKosulu k = TahsilatKosuluOlustur(GetParam().f);
    // The condition text is appended straight after the view's name, so it has to bring its own
    // leading space and keyword, or be empty when nothing is filtered. Its values travel
    // separately as bound parameters.
    const auto rs = db::Baglanti().query(
        QStringLiteral("SELECT Durum, COUNT(GirisNo), SUM(Meblag) FROM CekDurum") + k.sql + QStringLiteral(" GROUP BY Durum"),
        k.parametreler);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        // "Var" marks the paid group; the other group is compared with the unpaid count. A group
        // without documents gives no row here, so its empty text is checked only by the
        // expectations after the loop.
        const bool var = rs->value(0).toString() == "Var";
        EXPECT_EQ(var ? t.topAdet : t.sizAdet, rs->value(1).toString());
    }
    EXPECT_EQ(t.topAdet, GetParam().t.topAdet);
    EXPECT_EQ(t.topTutar, GetParam().t.topTutar);
    EXPECT_EQ(t.sizAdet, GetParam().t.sizAdet);
    EXPECT_EQ(t.sizTutar, GetParam().t.sizTutar);
}

// Everything: 1000 + 250 + 40 + 1234.5 = 2.524,50 paid and 0.5 + 100 = 100,50 unpaid. A group
// without documents stays empty rather than showing zero, and an amount below one has no leading
// zero.
INSTANTIATE_TEST_SUITE_P(
    Tablo, TahsilatToplam,
    ::testing::Values(ToplamVakasi{"everything", filtre("", ""), {"4", "2.524,50", "2", "100,50"}},
                      ToplamVakasi{"belowOneNoLeadingZero", filtre("", "", "Akbank"), {"", "", "1", ",50"}},
                      ToplamVakasi{"noUnpaidGroupStaysEmpty", filtre("", "", "Garanti"), {"1", "1.000,00", "", ""}},
                      ToplamVakasi{"nothingListed", filtre("", "", "Yok Bank"), {"", "", "", ""}}),
    [](const auto& i) { return std::string(i.param.ad); });

// One typed text, whether the box accepts it, and what the box holds afterwards, which can change
// even when the date is refused.
struct TarihVakasi {
    const char* ad;
    const char* yazilan;
    bool kabul;
    const char* sonra;
};
void PrintTo(const TarihVakasi& v, std::ostream* os) { *os << v.ad; }
class TahsilatTarih : public Tahsilat, public ::testing::WithParamInterface<TarihVakasi> {};

// The check both judges and rewrites the box. An accepted text brings up no message; a refused one
// brings up exactly one.
TEST_P(TahsilatTarih, DateBoxRule)
{
    QLineEdit kutu(QString::fromUtf8(GetParam().yazilan));
    EXPECT_EQ(TarihKontrol2000(&kutu), GetParam().kabul);
    EXPECT_EQ(kutu.text(), QString::fromUtf8(GetParam().sonra));
    if (GetParam().kabul) {
        EXPECT_TRUE(seam.shown().empty());
    } else {
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, "Hatalı Tarih");
        EXPECT_EQ(seam.last().title, "Dikkat");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    }
}

// A readable date is rewritten as dd.mm.yyyy before the year is judged: "31/12/1999" is refused
// yet becomes "31.12.1999". A text that is no date, such as 29/02/2025, stays as typed. Two-digit
// years split by century: 26 gives 2026, 99 gives 1999. An empty box is accepted.
INSTANTIATE_TEST_SUITE_P(Tablo, TahsilatTarih,
                         ::testing::Values(TarihVakasi{"empty", "", true, ""},
                                           TarihVakasi{"shortForm", "5.3.26", true, "05.03.2026"},
                                           TarihVakasi{"slashes", "05/03/2026", true, "05.03.2026"},
                                           TarihVakasi{"firstDayOf2000", "01/01/2000", true, "01.01.2000"},
                                           TarihVakasi{"before2000", "31/12/1999", false, "31.12.1999"},
                                           TarihVakasi{"twoDigit1999", "12/12/99", false, "12.12.1999"},
                                           TarihVakasi{"noLeapDay", "29/02/2025", false, "29/02/2025"},
                                           TarihVakasi{"noSuchDay", "30/02/2026", false, "30/02/2026"},
                                           TarihVakasi{"words", "yarın", false, "yarın"}),
                         [](const auto& i) { return std::string(i.param.ad); });

// Plain byte order would put "Çağ Bank" and "İş Bankası" after "Ziraat"; Turkish order puts Ç
// after A and İ after G. Document 4's empty bank is left out.
TEST_F(Tahsilat, BanksInTurkishOrderWithoutEmpty)
{
    EXPECT_EQ(TahsilatBankalari(db::Baglanti()),
              (QStringList{"Akbank", "Çağ Bank", "Garanti", "İş Bankası", "Ziraat"}));
}

// Dropping the three indexes imitates a database file made without them. SQL can't bind an object
// name as a parameter, so the DROP statement is put together as text, while the count below binds
// the name as a value.
TEST_F(Tahsilat, OlderFileGetsTheListingIndexes)
{
    const QStringList adlar{"SozlesmeDetay_Banka", "Sozlesme_No", "SozlesmeDetay_Liste"};
    for (const QString& ad : adlar)
        db::Baglanti().exec(QStringLiteral("DROP INDEX ") + ad);
    IndeksleriTamamla();
    IndeksleriTamamla();   // once made, left alone
    for (const QString& ad : adlar)
        EXPECT_EQ(fikstur::deger(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                 {ad}),
                  1)
            << ad.toStdString();
}

// The window in a frame, opened from the registration.
class TahsilatPenceresi : public Tahsilat {
protected:
    // The frame is owned here; the window pointer is a QPointer, which turns null by itself when
    // the window is destroyed.
    std::unique_ptr<test::Frame> cerceve;
    QPointer<frmTahsilat> w;
    virtual void ekle() {}   // documents beyond the book's, before the window opens
    void SetUp() override
    {
        // The order matters: the book and the extra documents are in place before the window
        // opens, because it fills its bank list and first listing on opening. The frame exists and
        // the windows are registered before one is asked for by name.
        Tahsilat::SetUp();
        ekle();
        cerceve = std::make_unique<test::Frame>(QSize(1024, 768));
        SozlesmePencereleriniKaydet();
        w = qobject_cast<frmTahsilat*>(ui::showChild(QStringLiteral("frmTahsilat")));
        isle();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // window pointer without checking it.
        ASSERT_TRUE(w);
    }
    void TearDown() override
    {
        // A print preview is a top-level widget of its own, so it is deleted here by hand, before
        // the frame goes.
        for (QWidget* x : QApplication::topLevelWidgets())
            if (qobject_cast<rpt::ReportPreview*>(x))
                delete x;
        cerceve.reset();
        Tahsilat::TearDown();
    }
    QString odenmesi(qlonglong giris)
    {
        // An unpaid document holds SQL NULL, which would read back much like an empty text;
        // turning it into "Null" lets the tests tell the two apart.
        return fikstur::deger(QStringLiteral("SELECT ifnull(Odenmesi, 'Null') FROM SozlesmeDetay WHERE GirisNo = ?"),
                              {giris})
            .toString();
    }
    // Makes the given document the current row, the one the payment dialog will be about. The
    // search starts from the first row, so the place left by an earlier step doesn't matter.
    void satiraGit(qlonglong giris)
    {
        db::Recordset* rs = w->liste();
        rs->moveFirst();
        ASSERT_TRUE(rs->find(QStringLiteral("GirisNo"), giris));
    }
};

// A bank typed in several letter cases is one bank: one entry in the list, under the spelling
// most documents carry, and the filter finds every spelling (by Turkish rules: dotless I is
// another letter).
class TahsilatBankaYazilisi : public TahsilatPenceresi {
protected:
    void ekle() override
    {
        // These become documents 7 to 11. "Garanti" now appears twice in that spelling against
        // once each for "garanti" and "GARANTİ", so it is the one shown in the list.
        fikstur::belge({1, "A ", 7, "Çek", "B", "garanti", "2026-03-02", 0, 200, "2026-03-02", "7"});
        fikstur::belge({1, "A ", 7, "Çek", "B", "GARANTİ", "2026-03-03", 0, 300, {}, "8"});
        fikstur::belge({1, "A ", 7, "Çek", "B", "Garanti", "2026-03-04", 0, 400, {}, "9"});
        fikstur::belge({1, "A ", 7, "Çek", "B", "İŞ BANKASI", "2026-03-06", 0, 50, {}, "10"});
        // Starts with dotless I, so it is a different bank from "İŞ BANKASI" above and gets its
        // own entry.
        fikstur::belge({1, "A ", 7, "Çek", "B", "IŞ BANKASI", "2026-03-07", 0, 60, {}, "11"});
    }
};

TEST_F(TahsilatBankaYazilisi, OneEntryPerBankAndItsFilterMatchesEverySpelling)
{
    const QStringList bankalar{"Hepsi", "Akbank", "Çağ Bank", "Garanti", "IŞ BANKASI", "İş Bankası", "Ziraat"};
    QStringList liste;
    for (int i = 0; i < w->cmbBanka->count(); ++i)
        liste << w->cmbBanka->itemText(i);
    EXPECT_EQ(liste, bankalar);

    // The filter text may itself be in a letter case other than the listed one: "iş bankası" finds
    // documents 3 and 10, but not 11.
    const struct {
        const char* banka;
        std::vector<qlonglong> giris;
    } vakalar[] = {
        {"Garanti", {1, 7, 8, 9}}, {"garanti", {1, 7, 8, 9}}, {"GARANTİ", {1, 7, 8, 9}},
        {"iş bankası", {3, 10}},   {"IŞ BANKASI", {11}},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.banka);
        const auto rs = TahsilatListesi(db::Baglanti(), TahsilatKosuluOlustur(filtre("", "", v.banka)));
        EXPECT_EQ(girisler(*rs), v.giris);
    }

    // Through the window: the listing and its totals cover every spelling.
    w->txtTarih[0]->clear();
    // With both date boxes empty, the bank alone decides what is listed.
    w->txtTarih[1]->clear();
    ASSERT_TRUE(ui::setListText(w->cmbBanka, QStringLiteral("Garanti")));
    test::click(w->cmdListe);
    isle();
    EXPECT_EQ(girisler(*w->liste()), (std::vector<qlonglong>{1, 7, 8, 9}));
    // Paid are 1 and 7, 1000 + 200 = 1.200,00; unpaid are 8 and 9, 300 + 400 = 700,00.
    EXPECT_EQ(w->txtTopAdet->text(), "2");
    EXPECT_EQ(w->txtTopTutar->text(), "1.200,00");
    EXPECT_EQ(w->txtSizAdet->text(), "2");
    EXPECT_EQ(w->txtSizTutar->text(), "700,00");
}

TEST_F(TahsilatPenceresi, OpensWithTheDefaultListing)
{
    // The default range runs from 15 days before the fixed day to 7 days after it. Document 3, due
    // on 20 February, and document 5, due on 20 March, fall just outside.
    EXPECT_EQ(w->txtTarih[0]->text(), "23.02.2026");
    EXPECT_EQ(w->txtTarih[1]->text(), "17.03.2026");
    // "Hepsi" and the five banks of the book.
    ASSERT_EQ(w->cmbBanka->count(), 6);
    EXPECT_EQ(w->cmbBanka->currentText(), "Hepsi");
    EXPECT_EQ(w->cmbBanka->itemText(2), "Çağ Bank");
    EXPECT_EQ(girisler(*w->liste()), (std::vector<qlonglong>{1, 2, 4}));
    EXPECT_EQ(w->txtTopAdet->text(), "1");
    EXPECT_EQ(w->txtTopTutar->text(), "1.000,00");
    EXPECT_EQ(w->txtSizAdet->text(), "2");
    EXPECT_EQ(w->txtSizTutar->text(), "100,50");
    EXPECT_EQ(w->grdCek->columnCount(), 12);
    EXPECT_EQ(w->grdCek->captionText(9), "Meblağ");
    EXPECT_EQ(w->grdCek->cellText(0, 8), "01.03.2026");
    // The grid shows the amount without decimals, unlike the total box with "1.000,00". Column 11
    // is the collection date and stays empty for an unpaid document.
    EXPECT_EQ(w->grdCek->cellText(0, 9), "1.000");
    EXPECT_EQ(w->grdCek->cellText(1, 11), "");
    EXPECT_TRUE(seam.shown().empty());
}

// What the dialog's operator does.
enum class Eylem { Tamam, Odenmedi, Vazgec, Kapat };
struct CevapVakasi {
    const char* ad;
    qlonglong giris;
    const char* yazilan;   // nullptr: the box as it opened
    Eylem eylem;
    const char* acilan;    // the date box when the dialog opened
    const char* sonuc;     // Odenmesi afterwards
};
void PrintTo(const CevapVakasi& v, std::ostream* os) { *os << v.ad; }
class TahsilatCevap : public TahsilatPenceresi, public ::testing::WithParamInterface<CevapVakasi> {};

// Runs the dialog from the window and reads the stored result back from the database. What the
// operator does is set up before the click, because the dialog is modal and has to be answered
// while the click is still being handled.
TEST_P(TahsilatCevap, WritesTheAnswer)
{
    const CevapVakasi& v = GetParam();
    satiraGit(v.giris);
    QString duyuru, acilan;
    seam.onModal([&](QDialog* d) {
        auto* dl = qobject_cast<Dialog*>(d);
        ASSERT_NE(dl, nullptr);
        duyuru = dl->lblDuyuru->text();
        acilan = dl->txtTarih->text();
        // A null pointer leaves the box as it opened, while an empty text clears it; the two lead
        // to different cases for a document that already has a date.
        if (v.yazilan) {
            dl->txtTarih->setFocus();
            dl->txtTarih->setText(QString::fromUtf8(v.yazilan));
        }
        switch (v.eylem) {
        case Eylem::Tamam: test::click(dl->OKButton); break;
        case Eylem::Odenmedi: test::click(dl->cmdOdenmedi); break;
        case Eylem::Vazgec: test::click(dl->CancelButton); break;
        case Eylem::Kapat: dl->close(); break;
        }
    });
    w->cmdCiftTik->click();
    isle();
    EXPECT_EQ(seam.modalsShown(), 1);
    EXPECT_EQ(acilan, QString::fromUtf8(v.acilan));
    EXPECT_EQ(odenmesi(v.giris), QString::fromUtf8(v.sonuc));
    // The announcement is made up of the contract number, the drawer and the kind of document; the
    // apostrophe must come through unchanged.
    if (v.giris == 2) {
        EXPECT_EQ(duyuru, "7 Sözleşme Nolu O'Brien Ltd Keşideli Çek");
    }
    // The totals keep the last listing's figures.
    EXPECT_EQ(w->txtTopAdet->text(), "1");
    EXPECT_EQ(w->txtSizAdet->text(), "2");
    EXPECT_TRUE(seam.shown().empty());
}

// Dates are stored in ISO form whichever way they were typed. OK on an empty box means the same as
// the unpaid button: the stored date becomes NULL. Cancel and the close box leave the old date,
// even with another valid one typed.
INSTANTIATE_TEST_SUITE_P(
    Tablo, TahsilatCevap,
    ::testing::Values(CevapVakasi{"dateStoredIso", 2, "05/03/2026", Eylem::Tamam, "", "2026-03-05"},
                      CevapVakasi{"shortFormStored", 2, "5.3.26", Eylem::Tamam, "", "2026-03-05"},
                      CevapVakasi{"notPaid", 1, nullptr, Eylem::Odenmedi, "01.03.2026", "Null"},
                      CevapVakasi{"okOnEmptyIsNotPaid", 1, "", Eylem::Tamam, "01.03.2026", "Null"},
                      CevapVakasi{"okOnEmptyOpening", 2, nullptr, Eylem::Tamam, "", "Null"},
                      CevapVakasi{"cancelWritesNothing", 1, "07/03/2026", Eylem::Vazgec, "01.03.2026", "2026-03-01"},
                      CevapVakasi{"closeBoxWritesNothing", 1, "07/03/2026", Eylem::Kapat, "01.03.2026",
                                  "2026-03-01"}),
    [](const auto& i) { return std::string(i.param.ad); });

TEST_F(TahsilatPenceresi, ChangeShowsAtOnceAndKeepsTheFilter)
{
    // Document 2 is at row 1 of the default listing, the row read from the grid further down.
    satiraGit(2);
    // A filter typed but not listed yet is not the one re-read.
    w->txtKesideci->setText(QStringLiteral("yok böyle"));
    seam.onModal([](QDialog* d) {
        auto* dl = static_cast<Dialog*>(d);
        dl->txtTarih->setText(QStringLiteral("06/03/2026"));
        dl->OKButton->click();
    });
    w->DurumDegistir();
    isle();
    EXPECT_EQ(girisler(*w->liste()), (std::vector<qlonglong>{1, 2, 4}));
    // Re-reading puts the list back on its first row, although document 2 was current before the
    // change.
    EXPECT_EQ(w->liste()->currentRow(), 0);
    EXPECT_EQ(w->grdCek->cellText(1, 11), "06.03.2026");
    // Document 2 is paid now, but the totals still count it as unpaid until the next listing.
    EXPECT_EQ(w->txtSizAdet->text(), "2");
    EXPECT_EQ(w->txtSizTutar->text(), "100,50");
}

TEST_F(TahsilatPenceresi, ChangeOnAnEmptyListDoesNothing)
{
    w->txtKesideci->setText(QStringLiteral("yok böyle"));
    w->cmdListe->click();
    ASSERT_EQ(w->liste()->recordCount(), 0);
    // Without a current document there is nothing to ask about, so the dialog doesn't open.
    w->cmdCiftTik->click();
    EXPECT_EQ(seam.modalsShown(), 0);
}

// Enter in a filter box lists, but only once the date box accepts its text. The drawer filter
// serves as the witness: as long as documents 1, 2 and 4 are shown, no listing has run.
TEST_F(TahsilatPenceresi, EnterChecksTheDateBoxFirst)
{
    w->txtTarih[0]->setFocus();
    w->txtTarih[0]->setText(QStringLiteral("31/12/1999"));
    w->txtKesideci->setText(QStringLiteral("o'brien"));
    test::enter(w->txtTarih[0]);
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Hatalı Tarih"});
    EXPECT_EQ(girisler(*w->liste()), (std::vector<qlonglong>{1, 2, 4}));
    w->txtTarih[0]->clear();
    test::enter(w->txtTarih[0]);
    // The upper date is still the default 17.03.2026; with the lower one emptied, the drawer alone
    // narrows the list to document 2.
    EXPECT_EQ(girisler(*w->liste()), (std::vector<qlonglong>{2}));
    // Enter in the bank list lists too.
    w->cmbBanka->setCurrentIndex(w->cmbBanka->findText(QStringLiteral("Garanti")));
    w->txtKesideci->clear();
    w->cmbBanka->setFocus();
    test::enter(w->cmbBanka);
    EXPECT_EQ(girisler(*w->liste()), (std::vector<qlonglong>{1}));
    // Still the single message from the first attempt, so neither later listing raised another.
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Hatalı Tarih"});
}

TEST_F(TahsilatPenceresi, EnterOnAButtonPressesIt)
{
    satiraGit(2);
    w->txtKesideci->setText(QStringLiteral("yok böyle"));   // a listing would empty the list
    seam.onModal([](QDialog* d) { static_cast<Dialog*>(d)->CancelButton->click(); });
    w->cmdCiftTik->setFocus();
    isle();
    // Enter here must open the dialog and not start a listing; the dialog count shows the first,
    // the unchanged list the second.
    test::enter(w->cmdCiftTik);
    EXPECT_EQ(seam.modalsShown(), 1);
    EXPECT_EQ(girisler(*w->liste()), (std::vector<qlonglong>{1, 2, 4}));
}

TEST_F(TahsilatPenceresi, PrintHeadingUsesTheLastListing)
{
    w->txtTarih[0]->setText(QStringLiteral("01/03/2026"));
    w->txtTarih[1]->clear();
    // This listing has no upper date, so it holds documents 1, 2, 4 and 5.
    w->cmdListe->click();
    // Typed afterwards, never listed.
    w->txtTarih[1]->setText(QStringLiteral("01/04/2026"));
    w->cmdYazdir->click();
    rpt::ReportPreview* p = nullptr;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<rpt::ReportPreview*>(x))
            p = r;
    // The preview is found among the top-level widgets, as the click returns no handle to it;
    // TearDown deletes it.
    ASSERT_NE(p, nullptr);
    const rpt::Layout& l = p->layout();
    EXPECT_EQ(l.title, "Cek Raporu");
    // An open upper end leaves the heading's range blank after the dash. The count and sum stand
    // on the last page: 1000 + 0.5 + 100 + 40 = 1.140,50.
    EXPECT_EQ(l.pages[0].text("lblTarihler"), "Tarih Aralığı: 01.03.2026 - ");
    EXPECT_EQ(l.pages.back().text("fnAdet"), "4");
    EXPECT_EQ(l.pages.back().text("fnMeblag"), "1.140,50");
}

// The dialog alone, as an operator meets it.
class OdemeDialog : public Tahsilat {
protected:
    // The dialog takes its announcement and opening date from the first two labels and writes its
    // answer into the third: a date for paid, an empty text for unpaid, "Vazgeç" for cancelled.
    // The fixture owns the labels, so they outlive a dialog created inside a test.
    QLabel duyuru{QStringLiteral("7 Sözleşme Nolu X Keşideli Çek")}, tarih{QStringLiteral("01.03.2026")},
        cevap{QStringLiteral("Vazgeç")};
};

TEST_F(OdemeDialog, RefusedDateStopsCancelUntilEmptied)
{
    Dialog d(&duyuru, &tarih, &cevap);
    d.show();
    test::activate(&d);
    EXPECT_EQ(d.txtTarih->text(), "01.03.2026");
    EXPECT_EQ(d.lblDuyuru->text(), duyuru.text());
    d.txtTarih->setFocus();
    d.txtTarih->setText(QStringLiteral("12/12/1999"));
    // The label starts out as "Vazgeç", the same text a cancel writes, so a marker is put in to
    // show whether the dialog wrote anything.
    cevap.setText(QStringLiteral("önce"));
    test::click(d.CancelButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Hatalı Tarih"});
    EXPECT_EQ(cevap.text(), "önce");
    // Esc empties the box and leaves the dialog open.
    test::key(d.txtTarih, Qt::Key_Escape);
    isle();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtTarih->text(), "");
    // An empty box passes the date check, so the same button now closes the dialog.
    test::click(d.CancelButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(cevap.text(), "Vazgeç");
}

TEST_F(OdemeDialog, EnterChecksAndRewritesBeforeAnswering)
{
    Dialog d(&duyuru, &tarih, &cevap);
    d.show();
    test::activate(&d);
    d.txtTarih->setFocus();
    d.txtTarih->setText(QStringLiteral("30/02/2026"));
    test::enter(d.txtTarih);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Hatalı Tarih"});
    d.txtTarih->setText(QStringLiteral("5.3.26"));
    test::enter(d.txtTarih);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(cevap.text(), "05.03.2026");
}

// Enter on a focused button presses that button; in the box it presses "Tamam".
TEST_F(OdemeDialog, EnterPressesTheFocusedButton)
{
    struct {
        const char* ad;
        // A pointer to member lets the table name a button before a dialog exists; each pass
        // applies it to its own new dialog.
        QPushButton* Dialog::*dugme;   // nullptr: the date box keeps the focus
        const char* cevap;
    } vakalar[] = {
        {"notPaid", &Dialog::cmdOdenmedi, ""},
        {"cancel", &Dialog::CancelButton, "Vazgeç"},
        {"ok", &Dialog::OKButton, "05.03.2026"},
        {"inTheBox", nullptr, "05.03.2026"},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // The answer label is shared by the passes, so it is reset to keep one case's answer from
        // passing for the next one's.
        cevap.setText(QStringLiteral("önce"));
        Dialog d(&duyuru, &tarih, &cevap);
        d.show();
        test::activate(&d);
        d.txtTarih->setFocus();
        d.txtTarih->setText(QStringLiteral("05.03.2026"));
        // The cast gives both branches of the conditional a common type, since a button pointer
        // and the date box pointer don't convert to each other.
        QWidget* odak = v.dugme ? static_cast<QWidget*>(d.*v.dugme) : d.txtTarih;
        odak->setFocus();
        // Lets the focus change settle before Enter is sent, as the focus decides which button is
        // pressed.
        isle();
        test::enter(odak);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(cevap.text(), QString::fromUtf8(v.cevap));
    }
    EXPECT_TRUE(seam.shown().empty());
}

} // namespace
