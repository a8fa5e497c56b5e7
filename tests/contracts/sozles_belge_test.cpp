// The document entry of the contract window: add, correct, delete, the checks, the type
// rules, the recall keys and the writes standing or falling with the save after them.
#include "sozles_surucu.h"

#include <functional>
#include <vector>

using namespace sozles;

namespace {

// Shared ground for the document tests: customer 1 exists from the start, and a test then either
// types a new contract or opens a stored one. The window reads the database when it opens, so rows
// are stored before ac is called.
class Belgeler : public Pencere {
public:
    void SetUp() override { musteriEkle(1, "Kaya", "Ali"); }
    long long belgeSayisi() { return deger("SELECT COUNT(*) FROM SozlesmeDetay").toLongLong(); }
    // A new contract in all-contracts mode, its customer chosen and its header typed.
    void yeniSozlesme()
    {
        ac(false);
        w->cmdNew_Click();
        isle();
        adSec("Kaya Ali");
        // Moving the focus lets the customer list be left, and its events handled, before the
        // header is filled. The header boxes are then set by code, without the focus passing
        // through each.
        w->txtTarih->setFocus();
        isle();
        w->txtTarih->setText("01.03.2005");
        w->txtSozlesmeNo->setText("15");
        w->txtFaizOran->setText("3");
        w->txtGecikmeOran->setText("0");
        w->txtIskontoOran->setText("0");
    }
    // A stored contract with documents, opened for change.
    void kayitliSozlesme(int belge)
    {
        // The contract is stored first and its documents after it, all alike at 100 and due on
        // 2005-03-31. Zero documents is allowed and gives a contract with an empty grid.
        sozlesmeEkle({1, 1, "2005-03-01", 15, "A", 0, 0.0, 1});
        for (int i = 0; i < belge; ++i)
            belgeEkle({1, "2005-03-31", 100});
        ac(false);
        // Documents can be added or corrected after this call, since it puts the contract into
        // change mode.
        w->cmdEdit_Click();
        isle();
    }
};

TEST_F(Belgeler, FirstDocumentStoresTheHeaderThenTheDocument)
{
    yeniSozlesme();
    // Apostrophes in the drawer and the cheque number show that typed text reaches the database as
    // data and does not end a quoted value.
    belgeYaz("31.03.2005", "1.000,00", "O'Brien", "C'7");
    // The text after the check is evaluated just when the check fails, so the last message is not
    // asked for when there is none.
    ASSERT_EQ(seam.shown().size(), 0u) << seam.last().text.toStdString();
    EXPECT_EQ(deger("SELECT COUNT(*) FROM Sozlesme").toInt(), 1);
    const qint32 id = deger("SELECT SozlesmeID FROM Sozlesme").toInt();
    EXPECT_EQ(id, 1);
    auto rs = db::Baglanti().query("SELECT SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, CekNo, Vadesi,"
                                   " Odenmesi, Gun, Meblag, Doviz FROM SozlesmeDetay");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toInt(), id);
    // The series is stored with a trailing blank, so a comparison with plain "A" would fail.
    EXPECT_EQ(rs->value(1).toString(), "A ");
    EXPECT_EQ(rs->value(2).toInt(), 15);
    EXPECT_EQ(rs->value(3).toString(), "Çek");
    EXPECT_EQ(rs->value(4).toString(), "O'Brien");
    EXPECT_EQ(rs->value(5).toString(), "C'7");
    EXPECT_EQ(rs->value(6).toString(), "2005-03-31");
    // A new document gets its due date as its payment date too. CorrectionKeepsTheCollectionMark
    // depends on this equality.
    EXPECT_EQ(rs->value(7).toString(), "2005-03-31");
    EXPECT_EQ(rs->value(8).toInt(), 0);
    EXPECT_EQ(rs->value(9).toDouble(), 1000);
    EXPECT_EQ(rs->value(10).toString(), "TRL");
    // The header was stored again with the computed totals; the window edits it on.
    EXPECT_EQ(deger("SELECT Tutar FROM Sozlesme").toDouble(), 1000);
    // From 1 to 31 March counts as 31 days with both ends. 1000 at 3 per cent is 30 for thirty
    // days, so 31 days give 31, and 1000 - 31 = 969 is the sum put into words.
    EXPECT_EQ(deger("SELECT FaizTutar FROM Sozlesme").toDouble(), 31);
    EXPECT_EQ(deger("SELECT Gun FROM Sozlesme").toString(), "31");
    EXPECT_EQ(deger("SELECT Yaziyla FROM Sozlesme").toString(), YaziylaTutar(969));
    // Mode 1 is changing a stored contract: the new contract became one when its header was stored
    // for the document.
    EXPECT_EQ(w->SozlesmeModu, 1);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_EQ(w->BelgeSayisi, 1);
    EXPECT_EQ(w->dGridDetay->rowCount(), 1);
    EXPECT_EQ(w->txtKesideci->text(), "");
    EXPECT_EQ(w->txtGun->text(), "0");
    EXPECT_TRUE(w->cmbTip->hasFocus());

    // A second document, corrected afterwards with an apostrophe too.
    belgeYaz("30.04.2005", "2.000,00");
    // The contract already exists now, so the second document joins it, and the total becomes
    // 1.000 + 2.000 = 3.000.
    EXPECT_EQ(belgeSayisi(), 2);
    EXPECT_EQ(w->txtTutar->text(), "3.000,00");
    // The handler works on the row the grid stands on, so the current cell is set first. Index 1
    // is the second document.
    w->dGridDetay->setCurrentIndex(w->dGridDetay->model()->index(1, 3));
    w->dGridDetay_DblClick();
    EXPECT_EQ(w->cmdDetayEkle->text(), "Kaydet");
    w->txtKesideci->setText("D'Ali");
    w->cmdDetayEkle_Click();
    // Descending GirisNo puts the newest document first, which is the corrected one. The count
    // staying at 2 shows that the correction changed a row and added none.
    EXPECT_EQ(deger("SELECT Kesideci FROM SozlesmeDetay ORDER BY GirisNo DESC").toString(), "D'Ali");
    EXPECT_EQ(belgeSayisi(), 2);
}

TEST_F(Belgeler, LimitRefusesAddingButNotCorrecting)
{
    // The contract is filled exactly to the limit, so the next document would be the twenty-third.
    kayitliSozlesme(22);
    ASSERT_EQ(w->BelgeSayisi, 22);
    belgeYaz("31.03.2005", "5");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Bir Sözleşmeyle İlişkilendirilecek Belge Sayısı En Fazla 22 dir. Lütfen Yeni Bir "
                                "Sözleşme Açınız");
    EXPECT_EQ(seam.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(seam.last().title, ui::applicationTitle());
    EXPECT_EQ(belgeSayisi(), 22);

    seam.clear();
    w->dGridDetay->setCurrentIndex(w->dGridDetay->model()->index(0, 3));
    w->dGridDetay_DblClick();
    // Mode 1 means a document is being corrected. That does not raise the count, so the limit must
    // not stand in its way.
    ASSERT_EQ(w->BelgeModu, 1);
    w->txtMeblag->setText("250,00");
    w->cmdDetayEkle_Click();
    EXPECT_EQ(seam.shown().size(), 0u);
    // Ascending GirisNo gives the first document, the one at grid row 0 that was opened.
    EXPECT_EQ(deger("SELECT Meblag FROM SozlesmeDetay ORDER BY GirisNo").toDouble(), 250);
}

// One way to spoil a valid document: boz damages the boxes, mesaj is the message expected, and
// odak is the object name of the box that must get the focus.
struct BelgeKontrolu {
    const char* ad;
    std::function<void(frmSozles*)> boz;
    const char* mesaj;
    const char* odak;
};

TEST_F(Belgeler, ChecksInOrderWriteNothing)
{
    // Several cases spoil two boxes at once, such as the drawer and the bank. The single message
    // must then be about the one checked first, which pins the order of the checks. A drawer of
    // one blank counts as empty.
    const std::vector<BelgeKontrolu> vakalar = {
        {"number", [](frmSozles* f) { f->txtSozlesmeNo->clear(); f->txtKesideci->clear(); },
         "Lütfen Sözleşme Numarası Girin!!", "txtSozlesmeNo"},
        {"drawer", [](frmSozles* f) { f->txtKesideci->setText(" "); f->txtBanka->clear(); },
         "Lütfen Keşideciyi Girin!!", "txtKesideci"},
        {"bank", [](frmSozles* f) { f->txtBanka->clear(); f->txtSube->clear(); }, "Lütfen Bankayı Girin!!", "txtBanka"},
        {"branch", [](frmSozles* f) { f->txtSube->clear(); }, "Lütfen Şubeyi Girin!!", "txtSube"},
        {"account", [](frmSozles* f) { f->txtHesapNo->clear(); }, "Lütfen Hesap No'sunu Girin!!", "txtHesapNo"},
        {"cheque number", [](frmSozles* f) { f->txtCekNo->clear(); f->txtVade->clear(); },
         "Lütfen Çek No'sunu Girin!!", "txtCekNo"},
        {"due date", [](frmSozles* f) { f->txtVade->setText("32.01.2005"); }, "Lütfen Vade Bilgisini Girin!!",
         "txtVade"},
        {"day count", [](frmSozles* f) { f->txtGun->setText("a"); }, "Lütfen Gün bilgisine Gün Sayısını ya da 0 Girin!!",
         "txtGun"},
        // A fixed day count is a whole number.
        {"day count with decimals", [](frmSozles* f) { f->txtGun->setText("1,5"); },
         "Lütfen Gün bilgisine Gün Sayısını ya da 0 Girin!!", "txtGun"},
        {"amount emptied and never entered", [](frmSozles* f) { f->txtMeblag->clear(); },
         "Lütfen Meblağn bilgisini Girin!!", "txtMeblag"},
    };
    kayitliSozlesme(1);
    for (const BelgeKontrolu& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // All boxes are made valid again for each case, the contract number included, since the
        // first case empties it. Then boz runs, so what it spoils is the sole reason for the
        // refusal.
        ui::setListText(w->cmbTip, "Çek");
        w->txtKesideci->setText("Ali");
        w->txtBanka->setText("Ziraat");
        w->txtSube->setText("Merkez");
        w->txtHesapNo->setText("1");
        w->txtCekNo->setText("2");
        w->txtVade->setText("31.03.2005");
        w->txtGun->setText("0");
        w->txtMeblag->setText("5");
        w->txtSozlesmeNo->setText("15");
        v.boz(w.get());
        seam.clear();
        w->cmdDetayEkle_Click();
        // The focus is read after the pending events have run, so that a focus change still queued
        // has taken effect.
        isle();
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, QString::fromUtf8(v.mesaj));
        EXPECT_EQ(seam.last().title, "Uyarı");
        EXPECT_EQ(QApplication::focusWidget(), c(v.odak));
        // The one document is the stored one, so the refused entry was not written.
        EXPECT_EQ(belgeSayisi(), 1);
    }
}

TEST_F(Belgeler, NoteNeedsNoBankAndTakesTheCustomerAsDrawer)
{
    kayitliSozlesme(0);
    w->cmbTip->setFocus();
    // The bank is filled before the type is chosen, so the empty box below shows that choosing
    // Senet clears it and does not merely lock it.
    w->txtBanka->setText("Ziraat");
    ui::setListText(w->cmbTip, "Senet");
    for (QLineEdit* t : {w->txtBanka, w->txtSube, w->txtHesapNo, w->txtCekNo}) {
        EXPECT_EQ(t->text(), "");
        EXPECT_FALSE(t->isEnabled());
    }
    // Entering the empty drawer box is what fills in the customer's name, so the focus has to
    // reach it.
    w->txtKesideci->setFocus();
    isle();
    EXPECT_EQ(w->txtKesideci->text(), "Kaya Ali");
    w->txtVade->setText("31.03.2005");
    w->txtMeblag->setText("100");
    w->cmdDetayEkle_Click();
    EXPECT_EQ(seam.shown().size(), 0u);
    // Joining with Null gives Null in SQL, so the result ending in a slash also shows that the
    // bank was stored as empty text and not as Null.
    EXPECT_EQ(deger("SELECT Tip || '/' || Kesideci || '/' || Banka FROM SozlesmeDetay").toString(), "Senet/Kaya Ali/");
    // The type stays for the next document, and its rule again.
    EXPECT_EQ(w->cmbTip->currentText(), "Senet");
    EXPECT_FALSE(w->txtBanka->isEnabled());
}

TEST_F(Belgeler, CorrectionIntoANoteKeepsTheBankColumns)
{
    kayitliSozlesme(1);
    w->dGridDetay_DblClick();
    ASSERT_EQ(w->BelgeModu, 1);
    // The double click enables the bank boxes even for a note; choosing the type empties them.
    ui::setListText(w->cmbTip, "Senet");
    w->cmdDetayEkle_Click();
    // The bank boxes were empty when the correction was saved, yet the stored values are still
    // there: correcting into a note leaves those four columns alone. Adding a note stores them
    // empty.
    EXPECT_EQ(deger("SELECT Tip || '/' || Banka || '/' || Sube || '/' || HesapNo || '/' || CekNo FROM SozlesmeDetay")
                  .toString(),
              "Senet/Banka/Şube/H1/C1");
    EXPECT_EQ(w->cmdDetayEkle->text(), "Ekle");
    // Mode 3 is entering a new document, the state to which a finished or cancelled correction
    // returns.
    EXPECT_EQ(w->BelgeModu, 3);
}

TEST_F(Belgeler, CorrectionKeepsTheCollectionMark)
{
    // The document starts due on 2005-03-31. odenmesi is its stored payment date, with an empty
    // variant for unpaid, and beklenen is that date after the due date has moved.
    struct Vaka {
        const char* ad;
        QVariant odenmesi;
        const char* yeniVade;
        QVariant beklenen;
    };
    // Just the payment date equal to the old due date moves along, from 2005-03-31 to 2005-04-15.
    // The date 2005-03-25 differs from the due date, so it is taken as a real payment day and
    // kept.
    const std::vector<Vaka> vakalar = {
        {"standing on the due date follows it", "2005-03-31", "15.04.2005", "2005-04-15"},
        {"marked unpaid stays unpaid", QVariant(), "15.04.2005", QVariant()},
        {"collected on another day keeps that day", "2005-03-25", "15.04.2005", "2005-03-25"},
    };
    for (const Vaka& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // Each case starts with a single fresh contract and document, so the queries below need no
        // condition to find the row.
        db::Baglanti().exec("DELETE FROM SozlesmeDetay");
        db::Baglanti().exec("DELETE FROM Sozlesme");
        sozlesmeEkle({1, 1, "2005-03-01", 15});
        belgeEkle({1, "2005-03-31", 100, 0, v.odenmesi});
        ac(false);
        // This button starts the correction from the view, without cmdEdit before it, and puts the
        // focus on the due date.
        w->cmdCekDuzelt_Click();
        ASSERT_EQ(w->BelgeModu, 1);
        EXPECT_TRUE(w->txtVade->hasFocus());
        EXPECT_EQ(w->txtMeblag->text(), "100,00");
        w->txtVade->setText(QString::fromLatin1(v.yeniVade));
        w->cmdDetayEkle_Click();
        EXPECT_EQ(deger("SELECT Odenmesi FROM SozlesmeDetay"), v.beklenen);
        // The due date changes in all three cases, so an unchanged payment date is not the result
        // of a save that did nothing.
        EXPECT_EQ(deger("SELECT Vadesi FROM SozlesmeDetay").toString(), "2005-04-15");
    }
}

TEST_F(Belgeler, CorrectionButtonOfAContractWithAnInvoice)
{
    sozlesmeEkle({1, 1, "2005-03-01", 15});
    belgeEkle({1, "2005-03-31"});
    // An invoice that names the contract is enough to refuse the correction. The window then stays
    // as it was: no document opened and the contract still just viewed, mode 0.
    db::Baglanti().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID) VALUES ('F', 5, 1)");
    ac(false);
    w->cmdCekDuzelt_Click();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().title, "FATURA KESİLMİŞ");
    EXPECT_EQ(w->BelgeModu, 3);
    EXPECT_EQ(w->SozlesmeModu, 0);
}

TEST_F(Belgeler, DoubleClickOnlyWhileEditing)
{
    sozlesmeEkle({1, 1, "2005-03-01", 15});
    belgeEkle({1, "2005-03-31", 0.5});
    ac(false);
    // The contract is being viewed here, so the double click has no effect until cmdEdit has been
    // pressed.
    w->dGridDetay_DblClick();
    EXPECT_EQ(w->BelgeModu, 3);
    w->cmdEdit_Click();
    // This setting is global and wins over change mode. It is switched back before the last double
    // click, which would otherwise be ignored too.
    ProgramAyarlari.SadeceGoster = true;
    w->dGridDetay_DblClick();
    EXPECT_EQ(w->BelgeModu, 3);
    ProgramAyarlari.SadeceGoster = false;
    // This one is a real double click on the cell, which also shows that the grid is connected to
    // the handler called directly above.
    test::doubleClickCell(w->dGridDetay, 0, 3);
    isle();
    EXPECT_EQ(w->BelgeModu, 1);
    // An amount below one is shown without a leading zero: 0.5 becomes ",50".
    EXPECT_EQ(w->txtMeblag->text(), ",50");
    EXPECT_TRUE(w->cmdDetaySil->isVisible());
}

TEST_F(Belgeler, DeleteTakesTheRowTheGridStandsOn)
{
    kayitliSozlesme(0);
    belgeEkle({1, "2005-03-31", 100});
    belgeEkle({1, "2005-04-30", 200});
    // The documents were stored behind the open window. Leaving change mode and entering it again
    // makes the window read them, as the row count of 2 confirms.
    w->cmdCancel_Click();
    w->cmdEdit_Click();
    ASSERT_EQ(w->dGridDetay->rowCount(), 2);
    w->dGridDetay->setCurrentIndex(w->dGridDetay->model()->index(0, 3));
    w->dGridDetay_DblClick();
    // Row 0 is open for correction while the grid now stands on row 1. The two differ on purpose,
    // to show which of them the delete goes by.
    w->dGridDetay->setCurrentIndex(w->dGridDetay->model()->index(1, 3));
    seam.answer(ui::Answer::No);
    w->cmdDetaySil_Click();
    EXPECT_EQ(seam.last().text, "Çek Kayıdı Silinecek, Emin misiniz? ");
    EXPECT_EQ(seam.last().title, "Onay");
    EXPECT_EQ(belgeSayisi(), 2);
    seam.answer(ui::Answer::Yes);
    w->cmdDetaySil_Click();
    // The 200 of row 1 is gone and the 100 that was open in the boxes remains. The contract's
    // total is computed again and falls to 100.
    EXPECT_EQ(deger("SELECT Meblag FROM SozlesmeDetay").toDouble(), 100);
    EXPECT_EQ(deger("SELECT Tutar FROM Sozlesme").toDouble(), 100);
    EXPECT_EQ(w->SozlesmeModu, 1);
    EXPECT_EQ(w->cmdDetayEkle->text(), "Ekle");
    EXPECT_FALSE(w->cmdDetaySil->isVisible());
}

TEST_F(Belgeler, DeleteWithoutAContractDateIsRefusedFirst)
{
    kayitliSozlesme(1);
    w->dGridDetay_DblClick();
    w->txtTarih->clear();
    w->cmdDetaySil_Click();
    // The one message is the refusal for the missing date, so the delete question was not reached.
    // That is why no answer is prepared.
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Lütfen Tarih Bilgisini Doldurun");
    EXPECT_EQ(seam.last().title, "Hatalı Giriş");
    EXPECT_EQ(belgeSayisi(), 1);
}

TEST_F(Belgeler, CancelOfACorrection)
{
    kayitliSozlesme(1);
    w->dGridDetay_DblClick();
    w->cmdVazgec_Click();
    EXPECT_EQ(w->cmdDetayEkle->text(), "Ekle");
    EXPECT_FALSE(w->cmdDetaySil->isVisible());
    EXPECT_EQ(w->BelgeModu, 3);
    // After the cancel the same button adds again: one stored document plus this one makes two.
    // Had the correction still been open, the count would have stayed at 1.
    belgeYaz("31.03.2005", "5");
    EXPECT_EQ(belgeSayisi(), 2);
}

TEST_F(Belgeler, RecallKeysAndEmptyBoxes)
{
    kayitliSozlesme(0);
    struct Alan {
        QLineEdit* kutu;
        const char* metin;
    };
    const Alan alanlar[] = {{w->txtKesideci, "Ali"}, {w->txtBanka, "Ziraat"}, {w->txtSube, "Merkez"},
                            {w->txtHesapNo, "123"}};
    // Each text is typed and the box then left for txtCekNo, because a box remembers its text when
    // it is left. Clearing the boxes by code afterwards does not touch what was remembered.
    for (const Alan& a : alanlar)
        yaz(a.kutu, QString::fromUtf8(a.metin), w->txtCekNo);
    for (const Alan& a : alanlar)
        a.kutu->clear();
    // F3 in one box brings back its own text; F4 in the drawer box all four.
    w->txtBanka->setFocus();
    test::key(w->txtBanka, Qt::Key_F3);
    QKeyEvent f3(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(w->txtBanka, &f3);
    EXPECT_EQ(w->txtBanka->text(), "Ziraat");
    // The branch was remembered as well but stays empty, so F3 reaches no further than its own
    // box.
    EXPECT_EQ(w->txtSube->text(), "");
    // Just the release of F4 is sent, and the recall works, so it hangs on the key being released
    // and not on the press.
    QKeyEvent f4(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(w->txtKesideci, &f4);
    for (const Alan& a : alanlar)
        EXPECT_EQ(a.kutu->text(), QString::fromUtf8(a.metin));

    // An empty day box becomes 0; an emptied amount box becomes 0 through its check.
    w->txtGun->setFocus();
    isle();
    // The box has the focus when it is cleared, since it is the leaving that puts the 0 in.
    w->txtGun->clear();
    w->txtMeblag->setFocus();
    isle();
    EXPECT_EQ(w->txtGun->text(), "0");
    w->txtMeblag->clear();
    w->txtVade->setFocus();
    isle();
    EXPECT_EQ(w->txtMeblag->text(), "0,00");
    EXPECT_EQ(seam.shown().size(), 0u);
    // An amount this large is divided by a million when the box is left: 1.500.000 becomes 1,50.
    // The 1000 typed in TypedEntryOfANewContractWithADocument is stored unchanged.
    yaz(w->txtMeblag, "1.500.000", w->txtVade);
    EXPECT_EQ(w->txtMeblag->text(), "1,50");
}

TEST_F(Belgeler, DocumentWriteFallsWithTheSaveAfterIt)
{
    kayitliSozlesme(1);
    // The trigger makes the database refuse a document above 1000, so 5.000,00 passes the window's
    // checks and fails in the write. Its text is what the message shows after the line break.
    db::Baglanti().exec("CREATE TRIGGER bozuk BEFORE INSERT ON SozlesmeDetay WHEN NEW.Meblag > 1000"
                        " BEGIN SELECT RAISE(ABORT, 'yer yok'); END");
    belgeYaz("31.03.2005", "5.000,00");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nyer yok");
    EXPECT_EQ(seam.last().title, "Hata Açıklaması");
    EXPECT_EQ(belgeSayisi(), 1);
    // A failed write must also end its transaction. One left open would hold the next save inside
    // it.
    EXPECT_FALSE(db::Baglanti().inTransaction());
    // The boxes keep the document.
    EXPECT_EQ(w->txtMeblag->text(), "5.000,00");

    // The save after the write failing takes the document back with it.
    db::Baglanti().exec("DROP TRIGGER bozuk");
    // Now the document itself can be written, but the contract's total would become 100 + 5000 =
    // 5100, which this trigger refuses. The failure therefore comes after the document insert.
    db::Baglanti().exec("CREATE TRIGGER bozuk BEFORE UPDATE OF Tutar ON Sozlesme WHEN NEW.Tutar > 1000"
                        " BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    w->cmdEdit_Click();
    seam.clear();
    belgeYaz("31.03.2005", "5.000,00");
    EXPECT_EQ(seam.last().text, "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nkilitli");
    // The insert had gone through before the total was refused, so a count of 1 shows that both
    // writes share one transaction and were undone together.
    EXPECT_EQ(belgeSayisi(), 1);
    EXPECT_EQ(deger("SELECT Tutar FROM Sozlesme").toDouble(), 100);
    EXPECT_EQ(w->dGridDetay->rowCount(), 1);
    EXPECT_FALSE(db::Baglanti().inTransaction());
}

// The save after the document write failing: the document goes back, and the boxes and
// the entry mode keep what the operator typed, so that a second press stores it.
TEST_F(Belgeler, FailedSaveKeepsTheTypedDocument)
{
    struct Vaka {
        const char* ad;
        bool duzeltme;
    };
    // Both ways of writing a document run through the same failure. The expected values differ in
    // the mode, the button, the key being corrected and the final total.
    for (const Vaka& v : {Vaka{"adding", false}, Vaka{"correcting", true}}) {
        SCOPED_TRACE(v.ad);
        db::Baglanti().exec("DELETE FROM SozlesmeDetay");
        db::Baglanti().exec("DELETE FROM Sozlesme");
        kayitliSozlesme(1);
        // Read before the correction begins, so that it can be compared with the key the window
        // still holds after the failure.
        const qint32 girisNo = deger("SELECT GirisNo FROM SozlesmeDetay").toInt();
        db::Baglanti().exec("CREATE TRIGGER bozuk BEFORE UPDATE OF Tutar ON Sozlesme WHEN NEW.Tutar > 1000"
                            " BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
        if (v.duzeltme) {
            w->dGridDetay->setCurrentIndex(w->dGridDetay->model()->index(0, 3));
            w->dGridDetay_DblClick();
            ASSERT_EQ(w->BelgeModu, 1);
        } else {
            // A correction gets these boxes from the stored document, so they are filled just for
            // adding. That is also why the due date expected below is 31.03.2005 in one case and
            // 30.04.2005 in the other.
            ui::setListText(w->cmbTip, QStringLiteral("Çek"));
            w->txtBanka->setText("Ziraat");
            w->txtSube->setText("Merkez");
            w->txtHesapNo->setText("123");
            w->txtVade->setText("30.04.2005");
        }
        w->txtKesideci->setText("Veli");
        w->txtCekNo->setText("C9");
        w->txtMeblag->setText("5.000,00");
        seam.clear();
        w->cmdDetayEkle_Click();
        isle();
        EXPECT_EQ(seam.last().text, "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nkilitli");
        EXPECT_EQ(belgeSayisi(), 1);
        // For a correction this shows that the changed amount was taken back to 100. For adding,
        // it is the old document that is left.
        EXPECT_DOUBLE_EQ(deger("SELECT Meblag FROM SozlesmeDetay").toDouble(), 100);
        for (auto [kutu, metin] : {std::pair{w->txtKesideci, "Veli"}, std::pair{w->txtCekNo, "C9"},
                                   std::pair{w->txtMeblag, "5.000,00"},
                                   std::pair{w->txtVade, v.duzeltme ? "31.03.2005" : "30.04.2005"}})
            EXPECT_EQ(kutu->text(), QString::fromUtf8(metin)) << kutu->objectName().toStdString();
        EXPECT_EQ(w->BelgeModu, v.duzeltme ? 1 : 3);
        EXPECT_EQ(w->cmdDetayEkle->text(), v.duzeltme ? "Kaydet" : "Ekle");
        // The key of the corrected document has to survive the failure, since the second press
        // needs it to change that row and not add another. When adding it is 0.
        EXPECT_EQ(w->DuzeltilenGirisNo, v.duzeltme ? girisNo : 0);

        // Once the save can pass, the same document is stored: a new one, or the correction.
        db::Baglanti().exec("DROP TRIGGER bozuk");
        bas("cmdEdit");
        seam.clear();
        // Nothing is typed again before this press, so what gets stored can come just from the
        // boxes that were kept.
        w->cmdDetayEkle_Click();
        isle();
        EXPECT_EQ(seam.shown().size(), 0u) << seam.last().text.toStdString();
        EXPECT_EQ(belgeSayisi(), v.duzeltme ? 1 : 2);
        EXPECT_EQ(deger("SELECT COUNT(*) FROM SozlesmeDetay WHERE Meblag = 5000 AND Kesideci = 'Veli'").toInt(), 1);
        // The correction replaces 100 with 5000, while adding brings the total to 100 + 5000 =
        // 5100.
        EXPECT_DOUBLE_EQ(deger("SELECT Tutar FROM Sozlesme").toDouble(), v.duzeltme ? 5000 : 5100);
        EXPECT_EQ(w->txtMeblag->text(), "");
        EXPECT_EQ(w->BelgeModu, 3);
        // The window is destroyed before the next case deletes the rows and opens a new one on
        // fresh data.
        w.reset();
    }
}

TEST_F(Belgeler, HeaderRefusedStopsTheDocument)
{
    kayitliSozlesme(0);
    // A rate that is no number makes the header save refuse, and the document needs that save
    // first.
    w->txtFaizOran->setText("abc");
    belgeYaz("31.03.2005", "5");
    // Two messages in a fixed order: the header's own check names the rate, then the document
    // entry reports that it could not go on. Nothing is written.
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(seam.shown()[0].text, "Lütfen Faiz Oranı Bilgisini Girin");
    EXPECT_EQ(seam.shown()[1].text, "Bir Hata Oldu, Lütfen Sipariş Numarasını Kontrol Ediniz");
    EXPECT_EQ(seam.shown()[1].title, "HATA");
    EXPECT_EQ(belgeSayisi(), 0);
}

} // namespace

namespace {

// An operator's whole entry, typed box after box, each box's own rule running as it is left.
TEST_F(Belgeler, TypedEntryOfANewContractWithADocument)
{
    ac(false);
    bas("cmdNew");
    ASSERT_TRUE(w->cmbAd->hasFocus());
    adSec("Kaya Ali");
    // The date is typed as six digits without dots and gets its full form when the box is left,
    // here for the contract number.
    yaz(w->txtTarih, "010305", w->txtSozlesmeNo);
    EXPECT_EQ(w->txtMusteriNo->text(), "1");
    EXPECT_EQ(w->txtTarih->text(), "01.03.2005");
    yaz(w->txtSozlesmeNo, "15", w->txtFaizOran);
    // The rate is rewritten on leaving too: "3,0" becomes "3".
    yaz(w->txtFaizOran, "3,0", w->txtGecikmeOran);
    EXPECT_EQ(w->txtFaizOran->text(), "3");
    yaz(w->txtGecikmeOran, "0", w->txtIskontoOran);
    yaz(w->txtIskontoOran, "0", w->txtKesideci);
    yaz(w->txtKesideci, "Veli", w->txtBanka);
    yaz(w->txtBanka, "Ziraat", w->txtSube);
    yaz(w->txtSube, "Merkez", w->txtHesapNo);
    yaz(w->txtHesapNo, "12", w->txtCekNo);
    yaz(w->txtCekNo, "99", w->txtVade);
    yaz(w->txtVade, "310305", w->txtMeblag);
    EXPECT_EQ(w->txtVade->text(), "31.03.2005");
    // No next box is named, so the amount is still being edited when the button is clicked, as it
    // would be for an operator.
    yaz(w->txtMeblag, "1000");
    test::click(w->cmdDetayEkle);
    isle();
    EXPECT_EQ(w->txtMeblag->text(), "");
    ASSERT_EQ(seam.shown().size(), 0u) << seam.last().text.toStdString();
    EXPECT_EQ(deger("SELECT Meblag FROM SozlesmeDetay").toDouble(), 1000);
    EXPECT_EQ(deger("SELECT Kesideci || '/' || CekNo FROM SozlesmeDetay").toString(), "Veli/99");
    EXPECT_EQ(deger("SELECT FaizTutar FROM Sozlesme").toDouble(), 31);
    EXPECT_EQ(deger("SELECT MusteriNo FROM Sozlesme").toInt(), 1);
    // 1000 less the interest of 31 leaves 969 to pay, the same figures as for the entry set by
    // code, so typing and leaving the boxes does not change the result.
    EXPECT_EQ(w->txtOdenecek->text(), "969,00");
    EXPECT_EQ(w->lblFaizGun->text(), "31 Gün");
    // F4 in the drawer box brings back what was typed.
    QKeyEvent f4(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(w->txtKesideci, &f4);
    EXPECT_EQ(w->txtKesideci->text(), "Veli");
    EXPECT_EQ(w->txtHesapNo->text(), "12");
    // The cheque number is not among the recalled boxes and stays empty, so each new document
    // needs its own.
    EXPECT_EQ(w->txtCekNo->text(), "");
}

} // namespace
