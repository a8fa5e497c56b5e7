// The contract window's frame: opening in either mode, showing a contract and its documents,
// the customer choice, navigation, the button states and the small commands.
#include "sozles_surucu.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <vector>

using namespace sozles;

namespace {

// The stored contract must not show up by itself: in this mode nothing is listed until a customer
// is chosen and cmdBilgiGoster is pressed.
TEST_F(Pencere, OpeningInCustomerMode)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01", 7});
    ac(true);
    EXPECT_EQ(w->windowTitle(), "Sözleşme Bilgileri (Müşteri Bazında Gruplu)");
    EXPECT_FALSE(w->cmdFind->isVisible());
    EXPECT_TRUE(w->cmdBilgiGoster->isVisible());
    EXPECT_EQ(w->cmdBilgiGoster->text(), "&Müşterinin Sözleşmelerini  Göster");
    // The contract area is hidden, new is the only header command, the name list usable.
    EXPECT_FALSE(w->txtTarih->isVisible());
    EXPECT_FALSE(w->dGridDetay->isVisible());
    EXPECT_TRUE(w->Label1->isVisible());
    for (QPushButton* b : {w->cmdEdit, w->cmdSave, w->cmdCancel, w->cmdSil, w->cmdFirst, w->cmdNext})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_TRUE(w->cmbAd->isEnabled());
    for (QLineEdit* t : {w->txtTutar, w->txtFaizTutar, w->txtOdenecek})
        EXPECT_EQ(t->text(), "0");
    EXPECT_FALSE(w->SozlesmeListesiAcik());
    EXPECT_EQ(seam.shown().size(), 0u);
}

// The list is opened at once in this mode but is empty, so the search button is there and
// disabled, and no contract is active.
TEST_F(Pencere, OpeningInAllModeWithoutContracts)
{
    ac(false);
    EXPECT_EQ(w->windowTitle(), "Sözleşme Bilgileri (Sözleşme Numarası Bazında)");
    EXPECT_TRUE(w->cmdFind->isVisible());
    EXPECT_FALSE(w->cmdFind->isEnabled());
    EXPECT_FALSE(w->cmdBilgiGoster->isVisible());
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_FALSE(w->cmbAd->isEnabled());
    EXPECT_EQ(w->AktifSozlesmeID, 0);
    // The delivered currencies in the table's order.
    ASSERT_GT(w->cmbDoviz->count(), 0);
    // Compared with an unsorted query on purpose, since the list keeps the table's order and does
    // not sort by code.
    EXPECT_EQ(w->cmbDoviz->itemText(0), deger("SELECT KOD FROM DOVIZKOD LIMIT 1").toString());
}

TEST_F(Pencere, NameListHasEveryCustomerAlphabetically)
{
    // No cap: more customers than the old 16-bit index could hold.
    auto& c = db::Baglanti();
    // One transaction for all the inserts, as committing some thirty thousand rows one by one
    // would be slow.
    db::Transaction t(c);
    // Names run against the numbers: customer 1 becomes Soyad30005 and customer 30005 becomes
    // Soyad00001. A list left in insertion order would therefore fail.
    for (int i = 1; i <= 30005; ++i)
        musteriEkle(i, QStringLiteral("Soyad%1").arg(30006 - i, 5, 10, QChar('0')));
    musteriEkle(40000, "Çelik");
    musteriEkle(40001, "Cem");
    t.commit();
    ac(true);
    ASSERT_EQ(w->cmbAd->count(), 30007);
    // The space at the end is the separator before an empty first name. Çelik belongs between Cem
    // and the S names; by plain character codes it would come after all of them.
    EXPECT_EQ(w->cmbAd->itemText(0), "Cem ");
    EXPECT_EQ(w->cmbAd->itemText(1), "Çelik ");
    EXPECT_EQ(w->cmbAd->itemText(2), "Soyad00001 ");
    EXPECT_EQ(w->cmbAd->itemData(2).toInt(), 30005);
}

TEST_F(Pencere, ShowsAContractWithPositionSeriesAndValueDate)
{
    musteriEkle(5, "Kaya", "Ali");
    // The date and series are the same for all ten, so the numbers 101 to 110 decide the order.
    // Only the third has a Null ilaveGun.
    for (int i = 1; i <= 10; ++i)
        sozlesmeEkle({i, 5, "2005-03-01", 100 + i, "A", 0, 0.0, i == 3 ? QVariant() : QVariant(1)});
    ac(false);
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  1 / 10");
    // The series was stored as "A" but is shown and kept two characters wide, with a space behind
    // it.
    EXPECT_EQ(w->txtOldSeriNo->text(), "A ");
    EXPECT_EQ(w->AktifSeri, "A ");
    EXPECT_EQ(w->txtMusteriNo->text(), "5");
    EXPECT_EQ(w->cmbAd->currentText(), "Kaya Ali");
    EXPECT_EQ(w->txtTarih->text(), "01.03.2005");
    bas("cmdNext");
    bas("cmdNext");
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  3 / 10");
    // An empty ilaveGun shows -1 and adds no days.
    EXPECT_EQ(w->txtValor->text(), "-1");
    EXPECT_EQ(w->ilaveGun, 0);

    struct Hareket {
        const char* dugme;
        const char* once;
        const char* sonra;
    };
    // The rows run in order on one window, so a row without a first step starts where the previous
    // one stopped: cmdLast starts at 3 and cmdFirst at 10. At either end a further step stays on
    // the same contract.
    const std::vector<Hareket> hareketler = {
        {"cmdLast", nullptr, "Kayıt:  10 / 10"},
        {"cmdNext", "cmdLast", "Kayıt:  10 / 10"},
        {"cmdFirst", nullptr, "Kayıt:  1 / 10"},
        {"cmdPrev", "cmdFirst", "Kayıt:  1 / 10"},
        {"cmdPrev", "cmdLast", "Kayıt:  9 / 10"},
    };
    for (const Hareket& h : hareketler) {
        SCOPED_TRACE(std::string(h.dugme) + (h.once ? std::string(" after ") + h.once : ""));
        if (h.once)
            bas(h.once);
        bas(h.dugme);
        EXPECT_EQ(w->lblToplam->text(), h.sonra);
    }
}

// The all-contracts list: by date, then series in Turkish order, then number.
TEST_F(Pencere, AllContractsListOrdersSeriesTheTurkishWay)
{
    musteriEkle(1, "Kaya", "Ali");
    struct Sozlesme {
        qint32 id;
        const char* tarih;
        const char* seri;
        qint32 no;
    };
    // The order of the rows is mixed so that neither the id nor the insertion order gives the
    // expected result. Contract 6 comes first through its earlier date although its series is Z.
    const Sozlesme sozlesmeler[] = {
        {1, "2005-03-01", "D", 1}, {2, "2005-03-01", "c", 1}, {3, "2005-03-01", "Ç", 1},
        {4, "2005-03-01", "C", 2}, {5, "2005-03-01", "C", 1}, {6, "2005-02-28", "Z", 9},
        {7, "2005-03-01", "İ", 1}, {8, "2005-03-01", "I", 1},
    };
    // Inserted here and not through sozlesmeEkle because İ does not exist in Latin-1, so these
    // series have to be read as UTF-8.
    for (const Sozlesme& s : sozlesmeler)
        db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Doviz,"
                            " Hesapla) VALUES (?, ?, ?, 1, ?, 'TRL', 1)",
                            {qlonglong(s.id), QString::fromUtf8(s.seri), qlonglong(s.no), QString::fromLatin1(s.tarih)});
    ac(false);
    std::vector<qint32> sira;
    // The eighth press comes when the last contract is already shown, so it changes nothing.
    for (int i = 0; i < 8; ++i) {
        sira.push_back(w->AktifSozlesmeID);
        bas("cmdNext");
    }
    // A letter in either case before the next letter; of one letter the small one first.
    EXPECT_EQ(sira, (std::vector<qint32>{6, 2, 5, 4, 3, 1, 8, 7}));
}

TEST_F(Pencere, DocumentGridColumnsDayCountAndCollectionState)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01", 1, "A", 0, 0.0, 1});
    // The fixture's day is 10.03.2005. A collection date on that day counts as collected, a later
    // one leaves the state empty, and a missing one gives "Ksız".
    belgeEkle({1, "2005-03-31", 1000, 0, "2005-03-10"});   // collected today
    belgeEkle({1, "2005-04-30", 2000, 0, "2005-04-30"});   // later collection date
    belgeEkle({1, "2005-05-15", 500, 45});                 // no collection date
    ac(false);
    ui::DataGrid* g = w->dGridDetay;
    const std::vector<const char*> basliklar = {"GirisNo", "SozlesmeNo", "Tip", "Keşideci", "Banka", "Şube",
                                                "Hesap No", "Çek No", "Vadesi", "Gün", "Meblağ", "Durum"};
    ASSERT_EQ(g->columnCount(), int(basliklar.size()));
    for (int i = 0; i < g->columnCount(); ++i)
        EXPECT_EQ(g->captionText(i), QString::fromUtf8(basliklar[size_t(i)]));
    // The two key columns stay in the grid but out of sight, so the cell numbers used below still
    // count them.
    EXPECT_TRUE(g->isColumnHidden(0));
    EXPECT_TRUE(g->isColumnHidden(1));
    ASSERT_EQ(g->rowCount(), 3);
    struct Satir {
        const char* vadesi;
        const char* gun;
        const char* meblag;
        const char* durum;
    };
    // The first two day counts come from the dates plus the one extra day: 01.03 to 31.03 is 30
    // days and gives 31, and to 30.04 is 60 and gives 61. The third has its own stored count of
    // 45, which is used unchanged.
    const Satir satirlar[] = {{"31.03.2005", "31", "1.000,00", "Tahsil"},
                              {"30.04.2005", "61", "2.000,00", ""},
                              {"15.05.2005", "45", "500,00", "Ksız"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(g->cellText(r, 8), satirlar[r].vadesi);
        EXPECT_EQ(g->cellText(r, 9), satirlar[r].gun);
        EXPECT_EQ(g->cellText(r, 10), satirlar[r].meblag);
        EXPECT_EQ(g->cellText(r, 11), QString::fromUtf8(satirlar[r].durum));
    }
    // The computation of the documents shown.
    EXPECT_EQ(w->txtTutar->text(), "3.500,00");
    // The rate of 3 is per 30 days: 1000 over 31 days gives 31,00, 2000 over 61 days gives 122,00
    // and 500 over 45 days gives 22,50, together 175,50. Taken from 3.500,00 this leaves 3.324,50.
    EXPECT_EQ(w->txtFaizTutar->text(), "175,50");
    EXPECT_EQ(w->txtOdenecek->text(), "3.324,50");
    // The documents have 31, 61 and 45 days, so there is no single day count to show.
    EXPECT_EQ(w->lblFaizGun->text(), "Muhtelif Gün");
    EXPECT_EQ(w->BelgeSayisi, 3);
}

TEST_F(Pencere, WeekendShiftReachesTheGrid)
{
    // Set before the window opens, because the day counts are worked out while the contract is
    // shown.
    ProgramAyarlari.HaftaSonu = true;
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01"});
    belgeEkle({1, "2005-04-30"});   // a Saturday
    belgeEkle({1, "2005-05-01"});   // a Sunday
    ac(false);
    // Both due dates move to Monday 02.05.2005, which is 62 days after the contract date, and the
    // extra day makes 63. Unshifted they would give 61 and 62.
    EXPECT_EQ(w->dGridDetay->cellText(0, 9), "63");
    EXPECT_EQ(w->dGridDetay->cellText(1, 9), "63");
}

TEST_F(Pencere, CustomerModeListsTheChosenCustomersContractsByDate)
{
    musteriEkle(1, "Kaya", "Ali");
    musteriEkle(2, "Deniz", "Can");
    sozlesmeEkle({1, 1, "2005-05-01", 11});
    sozlesmeEkle({2, 1, "2005-02-01", 12});
    sozlesmeEkle({3, 2, "2005-01-01", 13});
    musteriEkle(3, "Boş", "Biri");
    ac(true);
    // The name is chosen with the focus in the list, so pressing the button afterwards also runs
    // the check made on leaving it.
    w->cmbAd->setFocus();
    isle();
    adSec("Kaya Ali");
    bas("cmdBilgiGoster");
    EXPECT_EQ(w->txtMusteriNo->text(), "1");
    // The contract of customer 2 is left out. Of the two that remain, number 12 comes first
    // because February is before May, although it was inserted second.
    EXPECT_EQ(w->SozlesmeSayisi(), 2);
    EXPECT_EQ(w->txtSozlesmeNo->text(), "12");
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  1 / 2");
    EXPECT_TRUE(w->txtTarih->isVisible());
    EXPECT_TRUE(w->cmdEdit->isEnabled());

    // The second customer has no contracts. The list of the first must be replaced by an empty
    // one, which hides the contract area again and leaves only new available, without a message.
    w->cmbAd->setFocus();
    isle();
    adSec("Boş Biri");
    bas("cmdBilgiGoster");
    EXPECT_EQ(w->SozlesmeSayisi(), 0);
    EXPECT_FALSE(w->cmdEdit->isEnabled());
    EXPECT_TRUE(w->cmdNew->isEnabled());
    EXPECT_FALSE(w->txtTarih->isVisible());
    EXPECT_EQ(seam.shown().size(), 0u);
}

TEST_F(Pencere, TypedNameNotInTheListIsRefusedOnLeaving)
{
    musteriEkle(1, "Kaya", "Ali");
    ac(true);
    w->cmbAd->setFocus();
    isle();
    test::type(w->cmbAd->lineEdit(), "Yok Böyle");
    // A real click moves the focus, so the check on leaving the list runs. It must hold the focus
    // there and stop the button from adding a second message of its own.
    test::click(w->cmdBilgiGoster);
    isle();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Lütfen Listeden Bir Müşteri Seçiniz");
    EXPECT_EQ(seam.last().title, "Müşteri Seçimi");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(w->cmbAd->hasFocus());
    EXPECT_EQ(w->txtMusteriNo->text(), "");
}

TEST_F(Pencere, ListButtonWithNoEntryChosen)
{
    musteriEkle(1, "Kaya", "Ali");
    ac(true);
    // click() on the widget does not move the focus, so the leaving check stays out of it and the
    // message comes from the button's own handler.
    w->cmdBilgiGoster->click();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Lütfen Listeden Bir Müşteri Seçiniz");
    EXPECT_FALSE(w->SozlesmeListesiAcik());
}

// The contract points to customer 99, who has no row. Opening must report this once and carry on.
TEST_F(Pencere, ContractOfAMissingCustomer)
{
    sozlesmeEkle({1, 99, "2005-03-01"});
    ac(false);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Aranan Kayıt Bulunamadı!");
    EXPECT_EQ(seam.last().title, "Arama");
}

TEST_F(Pencere, CustomerDetail)
{
    struct Vaka {
        const char* ad;
        std::function<void()> hazirla;
        const char* mesaj;
    };
    // The second case shows that empty parts keep their place: the line break and the slash
    // remain, which gives an empty line and a lone "/".
    const std::vector<Vaka> vakalar = {
        {"full address", [] { musteriEkle(1, "Kaya", "Ali", "Cadde 1", "Kadıköy", "İstanbul"); },
         "Kaya Ali\nCadde 1\nKadıköy/İstanbul"},
        {"no address, district or province", [] { musteriEkle(1, "Kaya", "Ali"); }, "Kaya Ali\n\n/"},
    };
    for (const Vaka& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // Both tables are emptied because each case inserts customer 1 and contract 1 again.
        db::Baglanti().exec("DELETE FROM Musteri");
        db::Baglanti().exec("DELETE FROM Sozlesme");
        v.hazirla();
        sozlesmeEkle({1, 1, "2005-03-01"});
        ac(false);
        seam.clear();
        bas("cmdMusDetay");
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, QString::fromUtf8(v.mesaj));
        EXPECT_EQ(seam.last().title, "Müşteri Bilgisi");
        EXPECT_EQ(seam.last().icon, ui::Icon::None);
    }
    // The customer is removed behind the open window. The button reads the row when pressed and
    // not what was loaded earlier, so it has to report that nothing was found.
    db::Baglanti().exec("DELETE FROM Musteri");
    seam.clear();
    w->cmdMusDetay->click();
    EXPECT_EQ(seam.last().text, "Müşteri Detayı Bulunamadı");
}

// ---- button states ----

// One letter per control: 1 enabled, 0 disabled.
const char* const kKontroller[] = {"cmdFirst", "cmdPrev",   "cmdNext",   "cmdLast",      "cmdEdit",
                                   "cmdSil",   "cmdNew",    "cmdSave",   "cmdCancel",    "cmdFind",
                                   "cmdFatura", "cmdYazdir", "cmdBordro", "cmdDetayEkle", "cmdVazgec",
                                   "cmdMusDetay", "cmdCekDuzelt", "cmbAd",     "txtTarih"};

// One case of the button table. etkin holds one digit for each entry of kKontroller in the same
// order, 19 in all, so a control added there needs a digit at the same place in every case.
struct DurumVakasi {
    const char* ad;
    bool sadeceGoster;
    bool sozlesmeVar;
    std::vector<const char*> dugmeler;
    //                F P N L E S New Sv Cn Fd Fa Y B DE V ? DZ Ad Tarih
    const char* etkin;
    bool alanGorunur;
    bool musteriModu = false;   // opened for one customer, whose contracts are listed first
};

TEST_F(Pencere, ButtonStateTable)
{
    // Without a registered invoice window cmdFatura is disabled and the digits for it would not
    // hold. The fixture's destructor removes the hook.
    FaturaPenceresiKaydet([](frmSozles*) { return new QDialog; });
    // Read "Edit of a change" as an example: the first seven digits switch off navigation, edit,
    // delete and new, the next two leave save and cancel on, four more are off, then the four
    // document and customer buttons are on, the name list is off and the date is on. A new
    // contract differs only in the name list, which is on in all mode and off in customer mode.
    const std::vector<DurumVakasi> vakalar = {
        {"Normal", false, true, {}, "1111111001111001100", true},
        {"Edit of a change", false, true, {"cmdEdit"}, "0000000110000111101", true},
        {"Edit of a new contract", false, true, {"cmdNew"}, "0000000110000111111", true},
        {"Vazgeç of a change", false, true, {"cmdEdit", "cmdCancel"}, "1111111001111001100", true},
        {"Bos", false, false, {}, "0000001000000000100", false},
        {"Normal, view only", true, true, {}, "1111000001100001000", true},
        {"Bos, view only", true, false, {}, "0000000000000000000", false},
        {"Normal, customer mode", false, true, {}, "1111111001111001110", true, true},
        // A stored contract under change keeps its customer: the name list is off.
        {"Edit of a change, customer mode", false, true, {"cmdEdit"}, "0000000110000111101", true, true},
        {"Edit of a new contract, customer mode", false, true, {"cmdNew"}, "0000000110000111101", true, true},
    };
    for (const DurumVakasi& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // Has to be set before ac(), so that the window is opened under it.
        ProgramAyarlari.SadeceGoster = v.sadeceGoster;
        db::Baglanti().exec("DELETE FROM Sozlesme");
        musteriEkle(1, "Kaya", "Ali");
        if (v.sozlesmeVar)
            sozlesmeEkle({1, 1, "2005-03-01"});
        ac(v.musteriModu);
        // In customer mode the states are those after listing, so a customer is chosen and listed
        // before the case's own buttons are pressed.
        if (v.musteriModu) {
            w->cmbAd->setFocus();
            adSec("Kaya Ali");
            bas("cmdBilgiGoster");
        }
        for (const char* d : v.dugmeler)
            bas(d);
        // EXPECT and not ASSERT, so one wrong control does not hide the others of the same case.
        for (size_t i = 0; i < std::size(kKontroller); ++i)
            EXPECT_EQ(c(kKontroller[i])->isEnabled(), v.etkin[i] == '1') << kKontroller[i];
        EXPECT_FALSE(w->cmdDetaySil->isVisible());
        EXPECT_EQ(w->txtTarih->isVisible(), v.alanGorunur);
        EXPECT_EQ(w->frmCek->isVisible(), v.alanGorunur);
        EXPECT_TRUE(w->cmdExit->isEnabled());
        // The next case inserts customer 1 again.
        db::Baglanti().exec("DELETE FROM Musteri");
    }
}

TEST_F(Pencere, InvoiceButtonWaitsForTheInvoiceWindow)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01"});
    ac(false);
    EXPECT_FALSE(w->cmdFatura->isEnabled());

    // The hook notes which window called it and returns an empty dialog. The seam counts the modal
    // showing in place of an operator closing it.
    frmSozles* acan = nullptr;
    FaturaPenceresiKaydet([&](frmSozles* f) {
        acan = f;
        return new QDialog;
    });
    // Opened again so that the new window finds the hook in place.
    ac(false);
    ASSERT_TRUE(w->cmdFatura->isEnabled());
    bas("cmdFatura");
    EXPECT_EQ(acan, w.get());
    EXPECT_EQ(seam.modalsShown(), 1);
    EXPECT_EQ(w->lblToplam->text(), "Kayıt:  1 / 1");
}

TEST_F(Pencere, CancelOfANewContractInAllModeShowsTheListedContractAgain)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01", 42});
    ac(false);
    w->cmdNew_Click();
    isle();
    EXPECT_TRUE(w->cmbAd->isEnabled());
    EXPECT_EQ(w->cmbAd->currentText(), "");
    // Typed input that the cancel must throw away: the box has to go back to the stored 42.
    w->txtSozlesmeNo->setText("77");
    bas("cmdCancel");
    EXPECT_EQ(w->txtSozlesmeNo->text(), "42");
    EXPECT_FALSE(w->cmbAd->isEnabled());
    EXPECT_EQ(w->SozlesmeModu, 0);
}

TEST_F(Pencere, ListingAgainDuringAnEditDropsTheInput)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01", 42});
    sozlesmeEkle({2, 1, "2005-04-01", 43});
    ac(true);
    w->cmbAd->setFocus();
    adSec("Kaya Ali");
    bas("cmdBilgiGoster");
    // Moves to the second contract, number 43. Listing again starts at the first, so the 42 seen
    // below proves that the list was really reopened.
    bas("cmdNext");
    bas("cmdEdit");
    // A stored contract under change cannot be moved to another customer.
    EXPECT_FALSE(w->cmbAd->isEnabled());
    w->txtSozlesmeNo->setText("99");
    EXPECT_TRUE(w->cmdBilgiGoster->isEnabled());
    w->cmdBilgiGoster->click();
    isle();
    EXPECT_EQ(w->txtSozlesmeNo->text(), "42");
    // The typed 99 must not have reached the row of the contract that was under change.
    EXPECT_EQ(deger("SELECT SozlesmeNo FROM Sozlesme WHERE SozlesmeID = 2").toInt(), 43);
    EXPECT_TRUE(w->cmbAd->isEnabled());
}

TEST_F(Pencere, ContractPositionForTheSearch)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({5, 1, "2005-03-01", 1});
    sozlesmeEkle({6, 1, "2005-03-02", 2});
    sozlesmeEkle({7, 1, "2005-03-03", 3});
    ac(false);
    // Finding only moves the position in the list; Goster() then shows the contract there.
    // Positions count from 0, so contract 7, the third, is at 2.
    EXPECT_TRUE(w->SozlesmeIDBul(7));
    w->Goster();
    EXPECT_EQ(w->AktifSozlesmeID, 7);
    EXPECT_EQ(w->SozlesmeSirasi(), 2);
    // An id that is not in the list leaves the position where it was.
    EXPECT_FALSE(w->SozlesmeIDBul(99));
    EXPECT_EQ(w->SozlesmeSirasi(), 2);
    w->SozlesmeSirasinaGit(1);
    w->Goster();
    EXPECT_EQ(w->AktifSozlesmeID, 6);
}

TEST_F(Pencere, HooksOfSearchStatementAndPrintout)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01"});
    int bul = 0, bordro = 0;
    std::vector<bool> sabitler;
    bool kilitliydi = false, kapanmadi = false;
    SozlesmeBulKaydet([&](frmSozles*) { ++bul; });
    SozlesmeBordroKaydet([&](frmSozles*) { ++bordro; });
    // Runs while cmdYazdir is being handled, so it sees the window as it is during a printout:
    // disabled, marked as printing and refusing to close. The pause of two steps must work in that
    // state too.
    SozlesmeYaziciKaydet([&](frmSozles* f, bool sabit) {
        sabitler.push_back(sabit);
        kilitliydi = !f->isEnabled() && f->Yazdiriliyor();
        kapanmadi = !f->close();
        f->Bekle(2);
    });
    // One round for each value of SabitDuzen, which has to reach the printing hook as its second
    // argument.
    for (bool sabit : {false, true}) {
        ProgramAyarlari.SabitDuzen = sabit;
        ac(false);
        bas("cmdFind");
        bas("cmdBordro");
        bas("cmdYazdir");
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(w->Yazdiriliyor());
    }
    EXPECT_EQ(bul, 2);
    EXPECT_EQ(bordro, 2);
    EXPECT_EQ(sabitler, (std::vector<bool>{false, true}));
    EXPECT_TRUE(kilitliydi);
    EXPECT_TRUE(kapanmadi);
    // The fixture clears only the invoice and printing hooks. These two refer to local counters of
    // this test and must not outlive it.
    SozlesmeBulKaydet({});
    SozlesmeBordroKaydet({});
}

TEST_F(Pencere, PauseCountsTicks)
{
    ac(false);
    frmSozles::BekleAdimiAyarla(5);
    QElapsedTimer t;
    t.start();
    w->Bekle(3);
    // Three steps of 5 ms make 15. One millisecond is allowed because the timer reports whole
    // milliseconds.
    EXPECT_GE(t.elapsed(), 14);
    // The step is static and holds for later windows as well, including those of tests that do not
    // use this fixture.
    frmSozles::BekleAdimiAyarla(0);
}

} // namespace

#include "contracts/Pencereler.h"
#include "platform/Windows.h"
#include "support/Frame.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace {

// Opened in the program's frame at the program's font, every command shows its whole
// caption and the window fits its frame.
TEST_F(Pencere, CommandCaptionsShowWholeInTheFrame)
{
    // The font belongs to the whole application, so it is kept here and put back at the end for
    // the other tests.
    const QFont eski = QApplication::font();
    ui::applyFormFont();
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01"});
    {
        // The block ends the life of the frame, and of the window inside it, before the window's
        // name is unregistered.
        test::Frame cerceve(QSize(1280, 1000));
        SozlesmePencereleriniKaydet();
        MusteriModu = false;
        // The window is created by its registered name and belongs to the frame, so the fixture's
        // w stays empty here.
        auto* f = qobject_cast<frmSozles*>(ui::showChild("frmSozles"));
        ASSERT_NE(f, nullptr);
        isle();
        auto* alt = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        ASSERT_NE(alt, nullptr);
        // The window lies whole inside its frame, and dragging the frame stops there.
        EXPECT_LE(f->geometry().right(), alt->contentsRect().right());
        EXPECT_GE(alt->minimumSizeHint().width(), f->minimumWidth());
        for (QPushButton* b : {f->cmdFirst, f->cmdLast, f->cmdNew, f->cmdEdit, f->cmdSave, f->cmdCancel, f->cmdSil,
                               f->cmdFatura, f->cmdYazdir, f->cmdBordro, f->cmdExit, f->cmdFind}) {
            // The & only marks the shortcut key and takes no room, so it is removed before
            // measuring.
            const QString yazi = QString(b->text()).remove(u'&');
            // Room for the caption and the button's own border on both sides.
            EXPECT_LE(b->fontMetrics().horizontalAdvance(yazi) + 8, b->width()) << b->objectName().toStdString();
        }
    }
    ui::unregisterWindow("frmSozles");
    QApplication::setFont(eski);
}

TEST_F(Pencere, FrameCannotCloseTheWindowWhilePrinting)
{
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01"});
    test::Frame cerceve;
    SozlesmePencereleriniKaydet();
    MusteriModu = false;
    // A QPointer turns null if the window is deleted while the events run, so the check below
    // fails cleanly instead of using a dead pointer.
    QPointer<QWidget> acik = ui::showChild("frmSozles");
    isle();
    auto* f = qobject_cast<frmSozles*>(acik.data());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Sözleşme Bilgileri (Sözleşme Numarası Bazında)");
    bool acikKaldi = false;
    // Closes the surrounding MDI window and not the form itself, as the frame's own close button
    // would. The events are run before looking, so that a delayed close would also be noticed.
    SozlesmeYaziciKaydet([&](frmSozles* p, bool) {
        auto* alt = qobject_cast<QMdiSubWindow*>(p->parentWidget());
        ASSERT_NE(alt, nullptr);
        alt->close();
        isle();
        acikKaldi = ui::openWindow("frmSozles") == p;
    });
    // The hook runs inside this call, so acikKaldi is already set on the next line.
    f->cmdYazdir->click();
    EXPECT_TRUE(acikKaldi);
    // Once the printout is over the window closes as usual.
    f->cmdExit->click();
    isle();
    EXPECT_EQ(ui::openWindow("frmSozles"), nullptr);
    ui::unregisterWindow("frmSozles");
}

} // namespace

#include "core/frmMain.h"

#include <QAction>

namespace {

// Both menu items open the one window; the second keeps the caption and buttons of the
// first and uses the new mode from then on.
TEST(SozlesmeMenusu, BothMenuItemsOpenTheOneWindow)
{
    test::Env env;
    test::ScriptedSeam seam;
    musteriEkle(1, "Kaya", "Ali");
    sozlesmeEkle({1, 1, "2005-03-01", 42});
    // Registered before the main window is built, since the menu items are expected to be enabled.
    SozlesmePencereleriniKaydet();
    auto ana = std::make_unique<frmMain>();
    ana->resize(1000, 700);
    ana->show();
    isle();
    QAction* musteri = ana->findChild<QAction*>("mnuOdunc");
    QAction* hepsi = ana->findChild<QAction*>("mnuSozlesmeAll");
    ASSERT_TRUE(musteri && hepsi);
    ASSERT_TRUE(musteri->isEnabled());
    ASSERT_TRUE(hepsi->isEnabled());
    musteri->trigger();
    isle();
    auto* f = qobject_cast<frmSozles*>(ui::openWindow("frmSozles"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Sözleşme Bilgileri (Müşteri Bazında Gruplu)");
    EXPECT_TRUE(MusteriModu);
    // The mode is global and changes at once, but the window that is already open is only brought
    // up again. It stays the same object and keeps the caption it was opened with.
    hepsi->trigger();
    isle();
    EXPECT_EQ(ui::openWindow("frmSozles"), f);
    EXPECT_FALSE(MusteriModu);
    EXPECT_EQ(f->windowTitle(), "Sözleşme Bilgileri (Müşteri Bazında Gruplu)");
    EXPECT_TRUE(seam.shown().empty());
    ana.reset();
    // Deletions put off with deleteLater are not carried out by an ordinary event pass, so they
    // are forced here while the environment still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const char* ad : {"frmSozles", "frmTahsilat", "frmNoDegis", "frmHesap"})
        ui::unregisterWindow(QString::fromLatin1(ad));
    // Put back by hand, as no fixture does it here.
    MusteriModu = false;
}

} // namespace
