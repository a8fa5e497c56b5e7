// The calculation worksheet, driven through its controls and the message-box seam.
#include "contracts/frmHesap.h"

#include "contracts/Pencereler.h"

#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/ReportPreview.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using test::activate;

// Handling an event can post further ones, such as focus changes that start a recalculation, so
// the queue is run three times.
void isle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The customer number is appended to the search text, so two customers with the same name still
// get different ones.
void musteri(qint32 no, const char* soyadi, const char* adi, int hukuki = 1)
{
    db::Baglanti().exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Aranacak)"
                        " VALUES (?, ?, ?, '', ?, ?)",
                        {no, QString::fromUtf8(soyadi), QString::fromUtf8(adi), hukuki,
                         AranacakOlustur(QString::fromUtf8(soyadi), QString::fromUtf8(adi), QString()) + QString::number(no)});
}

// A table name cannot be bound as a parameter, so it is placed in the statement text. Pass only
// names written in the tests.
long long sayim(const char* tablo)
{
    return db::Baglanti().query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tablo)))->value(0).toLongLong();
}

// Returns one column of the stored header. A missing header gives the text "<yok>", which keeps it
// apart from a header whose column is Null.
QVariant hesap(const char* kolon)
{
    auto rs = db::Baglanti().query(QStringLiteral("SELECT %1 FROM Hesap").arg(QString::fromLatin1(kolon)));
    return rs->eof() ? QVariant(QStringLiteral("<yok>")) : rs->value(0);
}

// Drives one worksheet window through its controls. The old globals are copied in the member
// initializers, before SetUp changes them, and the whole settings struct is copied so that a test
// may alter any setting. Tests open the window themselves with ac(), after preparing tables and
// settings.
class Hesap : public ::testing::Test {
public:
    test::Env env;
    test::ScriptedSeam seam;
    std::unique_ptr<frmHesap> w;
    ProgramAyarlariT eskiAyar = ProgramAyarlari;
    QString eskiBinlik = BinlikAyirici;
    QString eskiSeri = FirmaSozlesmeSeri;
    bool eskiMod = MusteriModu;
    bool eskiYtl = YTLModu;

    void SetUp() override
    {
        BinlikAyirici = QStringLiteral(".");
        FirmaSozlesmeSeri = QStringLiteral("A");
        MusteriModu = false;
        YTLModu = true;   // as the settings loader leaves it
        // The number of extra days a new calculation starts with. The box txtValor shows one less,
        // hence "0" when the window opens.
        ProgramAyarlari.IlaveGun = 1;
        ProgramAyarlari.Hesapla = true;
        // Off, so a due date on a weekend counts its plain days and the expected figures need no
        // calendar.
        ProgramAyarlari.HaftaSonu = false;
        ProgramAyarlari.OrtalamaGun = false;
        ProgramAyarlari.SadeceGoster = false;
        ProgramAyarlari.DetayLimit = 22;
        // A fixed day keeps the tests independent of the date on which they run.
        setBugun(QDate(2006, 3, 1));
        musteri(1, "KAYA", "AHMET");
        musteri(2, "YILMAZ", "AYŞE");
    }
    void TearDown() override
    {
        // The window goes first, so that nothing it does while closing sees the restored settings.
        w.reset();
        ProgramAyarlari = eskiAyar;
        BinlikAyirici = eskiBinlik;
        FirmaSozlesmeSeri = eskiSeri;
        MusteriModu = eskiMod;
        YTLModu = eskiYtl;
        setBugun(QDate());
    }

    // Opens the worksheet or replaces an open one. The new window is constructed before the
    // assignment destroys the old; a test that needs the old one gone first calls w.reset().
    void ac()
    {
        w = std::make_unique<frmHesap>();
        activate(w.get());
        isle();
    }
    // Chooses the customer from the list and leaves it.
    void sec(qint32 no)
    {
        // The list gets the focus before the choice and loses it afterwards, so the window's
        // handling of leaving the box runs as it does for an operator. Items are matched by number
        // because names can repeat.
        w->cmbAd->setFocus();
        for (int i = 0; i < w->cmbAd->count(); ++i)
            if (w->cmbAd->itemData(i, Qt::UserRole).toInt() == no)
                ui::setListIndex(w->cmbAd, i);
        w->txtTarih->setFocus();
        isle();
    }
    // Types over a box's text, as the operator does after it got the focus.
    void yaz(QLineEdit* k, const QString& metin)
    {
        // Events are processed before the selection, so that whatever the box does on getting the
        // focus is over and cannot undo it. The text then goes in as keystrokes and passes the key
        // filter, unlike setText.
        k->setFocus();
        isle();
        k->selectAll();
        test::type(k, metin);
    }
    // Moves the focus to the cancel button without pressing it, which triggers the leave handling
    // of the box and nothing more.
    void birak() { w->cmdVazgec->setFocus(); isle(); }
    // The worked example's header: date, value days 2, rate 3, expense 5.
    void baslik(qint32 no = 1)
    {
        // The customer comes first, then the boxes, and the closing birak() lets the last one, the
        // expense, take effect too. Value days of 2 mean 3 extra days in the computation.
        sec(no);
        yaz(w->txtTarih, "01.03.2006");
        yaz(w->txtValor, "2");
        yaz(w->txtFaizOran, "3");
        yaz(w->txtMasraf, "5");
        birak();
    }
    // The default of "0" days makes the worksheet count from the due date. During a correction the
    // same button saves, so this helper then rewrites the loaded document.
    void belge(const char* vade, const char* meblag, const char* gun = "0")
    {
        yaz(w->txtVade, vade);
        yaz(w->txtGun, gun);
        yaz(w->txtMeblag, meblag);
        test::click(w->cmdDetayEkle);
        isle();
    }
    // Makes a row current without loading it into the boxes; yukle() loads it by a double click.
    void satirSec(int satir)
    {
        w->dGridDetay->setCurrentIndex(w->dGridDetay->model()->index(satir, 8));
        isle();
    }
    void yukle(int satir)
    {
        test::doubleClickCell(w->dGridDetay, satir, 8);
        isle();
    }
    // Checks the five results of a computation together. The third is tax plus expense, not the
    // tax alone.
    void kutular(const char* tutar, const char* faiz, const char* vergi, const char* odenecek, const char* etiket)
    {
        EXPECT_EQ(w->txtTutar->text(), QString::fromUtf8(tutar));
        EXPECT_EQ(w->txtFaizTutar->text(), QString::fromUtf8(faiz));
        EXPECT_EQ(w->txtVergiProv->text(), QString::fromUtf8(vergi));
        EXPECT_EQ(w->txtOdenecek->text(), QString::fromUtf8(odenecek));
        EXPECT_EQ(w->lblFaizGun->text(), QString::fromUtf8(etiket));
    }
};

TEST_F(Hesap, WindowAsOpened)
{
    ac();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ödünç Para"));
    EXPECT_EQ(w->frmCek->title(), QStringLiteral("Belge  Giriş - Düzeltme"));
    EXPECT_EQ(w->lblField[6]->text(), QStringLiteral("Vergi / Prov. "));
    EXPECT_EQ(w->lblField[7]->text(), QStringLiteral("ÖdenecekTutar:"));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(192, 196, 193));
    EXPECT_EQ(w->frmCek->palette().color(QPalette::Window), QColor(255, 255, 192));
    // Deleting is offered only while a document is loaded for correction, so the button starts
    // hidden.
    EXPECT_FALSE(w->cmdDetaySil->isVisible());
    EXPECT_EQ(w->cmbAd->count(), 2);
    EXPECT_EQ(w->cmbAd->itemText(0), QStringLiteral("AHMET KAYA"));
    for (QLineEdit* k : {w->txtTutar, w->txtFaizTutar, w->txtVergiProv, w->txtOdenecek})
        EXPECT_TRUE(ui::isLocked(k)) << k->objectName().toStdString();
    kutular("0", "0", "", "0", "");
    EXPECT_EQ(w->txtValor->text(), QStringLiteral("0"));
    // Visible columns: due date, days and amount.
    std::vector<QString> gorunen;
    // The grid also has hidden columns, so the visible ones are picked out before their captions
    // are compared.
    for (int i = 0; i < w->dGridDetay->columnCount(); ++i)
        if (w->dGridDetay->column(i).visible)
            gorunen.push_back(w->dGridDetay->captionText(i));
    EXPECT_EQ(gorunen, (std::vector<QString>{"Vadesi", "Gün", "Meblağ"}));
    // Tab order from the name list.
    std::vector<QString> sira;
    QWidget* x = w->cmbAd;
    for (int i = 0; i < 16; ++i, x = x->nextInFocusChain()) {
        // The focus chain also holds labels, unnamed inner widgets and the list's own edit field.
        // They are skipped, because an operator pressing Tab does not stop at them as controls of
        // their own.
        while (x->focusPolicy() == Qt::NoFocus || !(x->focusPolicy() & Qt::TabFocus) || x->objectName().isEmpty()
               || x->objectName() == "cmbAdText")
            x = x->nextInFocusChain();
        sira.push_back(x->objectName());
    }
    EXPECT_EQ(sira, (std::vector<QString>{"cmbAd", "txtTarih", "txtFaizOran", "txtMasraf", "txtVade", "txtMeblag",
                                          "cmdDetayEkle", "cmdVazgec", "cmdDetaySil", "txtGun", "cmdNew", "cmdExit",
                                          "dGridDetay", "cmdCekDuzelt", "txtValor", "cmdBordro"}));
}

TEST_F(Hesap, WorkedExampleIsStoredAndShownAgainAfterReopening)
{
    ac();
    baslik();
    belge("31.03.2006", "10000");
    EXPECT_TRUE(seam.shown().empty()) << seam.last().text.toStdString();
    // 30 days plus 3 give 33: 10.000 × 33 × 3 × 12 / 36000 = 330. The tax is 5 % of it, 16,50, and
    // with the expense 21,50, which leaves 10.000 - 330 - 21,50 = 9.648,50.
    kutular("10.000,00", "330,00", "21,50", "9.648,50", "33 Gün");
    EXPECT_DOUBLE_EQ(SonOrtalamaGun, 33);
    EXPECT_DOUBLE_EQ(w->VergiTutari, 16.5);
    EXPECT_DOUBLE_EQ(w->MasrafToplami, 5);
    EXPECT_EQ(w->dGridDetay->rowCount(), 1);
    // The grid shows the computed 33 days, while the stored row keeps the entered 0, as checked
    // below. The computed count is therefore never mistaken for a fixed one when the calculation
    // is opened again.
    EXPECT_EQ(w->dGridDetay->cellText(0, 9), QStringLiteral("33"));

    EXPECT_EQ(sayim("Hesap"), 1);
    // The stored ilaveGun is 3, one more than the 2 typed as value days. Yaziyla is the net amount
    // in words, not the total of the documents.
    struct {
        const char* kolon;
        QVariant deger;
    } kolonlar[] = {
        {"SozlesmeID", 1}, {"SozlesmeNo", 1}, {"SozlesmeSeri", "A"}, {"MusteriNo", 1}, {"Tarih", "2006-03-01"},
        {"Tutar", 10000.0}, {"FaizOran", 3.0}, {"FaizTutar", 330.0}, {"Masraf", 5.0}, {"Gun", "33"},
        {"ilaveGun", 3}, {"Yaziyla", YaziylaTutar(9648.5)},
    };
    // Compared as text, so that a number matches whatever numeric type the database returns for
    // the column.
    for (const auto& k : kolonlar)
        EXPECT_EQ(hesap(k.kolon).toString(), k.deger.toString()) << k.kolon;
    auto d = db::Baglanti().query("SELECT Tip, Vadesi, Odenmesi, Gun, Meblag, SozlesmeID, SozlesmeNo, Kesideci, CekNo,"
                                  " Doviz, Karsilik FROM HesapDetay");
    ASSERT_EQ(d->recordCount(), 1);
    EXPECT_EQ(d->value("Tip").toString(), QStringLiteral("Çek"));
    EXPECT_EQ(d->value("Vadesi").toString(), QStringLiteral("2006-03-31"));
    // The collection date was never entered: it is filled from the due date.
    EXPECT_EQ(d->value("Odenmesi").toString(), QStringLiteral("2006-03-31"));
    EXPECT_EQ(d->value("Gun").toInt(), 0);
    EXPECT_EQ(d->value("Kesideci").toString(), QString());
    EXPECT_EQ(d->value("Doviz").toString(), QStringLiteral("TRL"));
    EXPECT_EQ(d->value("Karsilik").toString(), QStringLiteral("Var"));

    // Closing and opening again shows the same calculation, recomputed with today's settings.
    w.reset();
    // With a single document the average is that document's own day count, so the figures have to
    // stay the same under the other setting.
    ProgramAyarlari.OrtalamaGun = true;
    ac();
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(w->cmbAd->currentText(), QStringLiteral("AHMET KAYA"));
    EXPECT_EQ(w->txtMusteriNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtTarih->text(), QStringLiteral("01.03.2006"));
    // Worked back from the stored 3 extra days.
    EXPECT_EQ(w->txtValor->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtFaizOran->text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtMasraf->text(), QStringLiteral("5,00"));
    kutular("10.000,00", "330,00", "21,50", "9.648,50", "33 Gün");
}

std::vector<rpt::ReportPreview*> onizlemeler()
{
    std::vector<rpt::ReportPreview*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<rpt::ReportPreview*>(w); p && p->isVisible())
            v.push_back(p);
    return v;
}

TEST_F(Hesap, StatementOfTheSavedCalculation)
{
    ac();
    baslik();
    belge("31.03.2006", "10000");
    // Leaves only the messages of the button presses for the checks in the loop.
    seam.clear();
    for (int i = 1; i <= 2; ++i) {
        test::click(w->cmdBordro);
        isle();
        EXPECT_TRUE(seam.shown().empty()) << seam.last().text.toStdString();
        EXPECT_EQ(onizlemeler().size(), size_t(i));   // each press a preview of its own
    }
    // The worked example as the statement prints it: interest 330,00, tax 16,50, expense
    // 5,00, net 9.648,50 over 33 days.
    EXPECT_DOUBLE_EQ(w->property("VergiTutari").toDouble(), 16.5);
    // Read by name through Qt's property system. An unknown name would give an invalid value and
    // so 0, which means this also proves that the window exposes both properties.
    EXPECT_DOUBLE_EQ(w->property("MasrafToplami").toDouble(), 5);
    // Either preview will do, since both presses print the same calculation. The statement shows
    // tax and expense apart, 16,50 and 5,00, where the window shows their sum.
    const rpt::Page& p = onizlemeler().back()->layout().pages[0];
    const std::pair<const char*, const char*> etiketler[] = {
        {"lblMusteri", "Müşteri:   AHMET KAYA"}, {"lblFaizOran", "Faiz Oranı:   3"},
        {"lblSozlesmeNo", "Sözleşme No: Hesaplama"}, {"lblTarih", "Tarih: 01.03.2006"},
        {"txtGunu", "33"}, {"fnMeblag", "10.000,00"}, {"fnFaiz", "330,00"}, {"fnVergi", "16,50"},
        {"fnMasraf", "5,00"}, {"Label20", "9.648,50"}, {"lblOrtGun", "33,00"}, {"fnAdet", "1"},
    };
    for (const auto& [ad, metin] : etiketler)
        EXPECT_EQ(p.text(QString::fromLatin1(ad)), QString::fromUtf8(metin)) << ad;
    // TearDown does not close previews, so they are deleted here and cannot be counted by a later
    // test.
    for (rpt::ReportPreview* p : onizlemeler())
        delete p;
}

// A rate typed with a point is a decimal for the save and the computation alike.
TEST_F(Hesap, RateTypedWithAPointIsADecimal)
{
    ac();
    baslik();
    w->txtFaizOran->setText("1.5");   // not left: the save reads it as it stands
    belge("31.03.2006", "10000");
    EXPECT_TRUE(seam.shown().empty()) << seam.last().text.toStdString();
    EXPECT_DOUBLE_EQ(hesap("FaizOran").toDouble(), 1.5);
    // 10.000 × 33 × 1,5 × 12 / 36000 = 165,00; tax 8,25 and the expense 5,00.
    kutular("10.000,00", "165,00", "13,25", "9.821,75", "33 Gün");
    // After the computation the box shows the rate in the usual notation, with a comma.
    EXPECT_EQ(w->txtFaizOran->text(), QStringLiteral("1,5"));
}

TEST_F(Hesap, CorrectionRewritesTheDocumentAndItsCollectionDate)
{
    ac();
    baslik();
    belge("31.03.2006", "10000");
    // Emptied beforehand, so that the date found afterwards can only have been written by the
    // correction.
    db::Baglanti().exec("UPDATE HesapDetay SET Odenmesi = NULL");
    yukle(0);
    EXPECT_EQ(w->txtVade->text(), QStringLiteral("31.03.2006"));
    EXPECT_EQ(w->txtGun->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtMeblag->text(), QStringLiteral("10.000,00"));
    EXPECT_EQ(w->cmdDetayEkle->text(), QStringLiteral("Kaydet"));
    EXPECT_TRUE(w->cmdDetaySil->isVisible());
    // 1 stands while a document is being corrected. After a cancel the value is 3, as
    // CancelAndViewOnly checks.
    EXPECT_EQ(w->BelgeModu, 1);

    yaz(w->txtVade, "15.04.2006");
    yaz(w->txtMeblag, "20000");
    test::click(w->cmdDetayEkle);
    isle();
    // Still one row: saving in this mode updates the document and adds none.
    EXPECT_EQ(sayim("HesapDetay"), 1);
    auto d = db::Baglanti().query("SELECT Vadesi, Odenmesi, Meblag FROM HesapDetay");
    EXPECT_EQ(d->value("Vadesi").toString(), QStringLiteral("2006-04-15"));
    EXPECT_EQ(d->value("Odenmesi").toString(), QStringLiteral("2006-04-15"));
    EXPECT_DOUBLE_EQ(d->value("Meblag").toDouble(), 20000);
    EXPECT_EQ(w->cmdDetayEkle->text(), QStringLiteral("Ekle"));
    EXPECT_FALSE(w->cmdDetaySil->isVisible());
    // 45 days plus 3: 20000 × 48 × 3 × 12 / 36000 = 960.
    kutular("20.000,00", "960,00", "53,00", "18.987,00", "48 Gün");
    // The new interest has to reach the stored header as well, not just the boxes.
    EXPECT_DOUBLE_EQ(hesap("FaizTutar").toDouble(), 960);
}

TEST_F(Hesap, DeleteRemovesTheLoadedDocumentWhereverTheGridStands)
{
    ac();
    baslik();
    belge("31.03.2006", "1000");
    belge("15.04.2006", "2000");
    yukle(0);
    // The key is noted while row 0 is loaded, then the grid moves to row 1. Deletion has to follow
    // the loaded document and not the current row.
    const qint32 yuklenen = w->DuzeltilenGirisNo;
    satirSec(1);
    // Answers are queued before the click, because the question is asked and answered inside it.
    seam.answer(ui::Answer::No);
    test::click(w->cmdDetaySil);
    EXPECT_EQ(seam.last().text, QStringLiteral("Kayıt Silinecek, Emin misiniz? "));
    EXPECT_EQ(seam.last().title, QStringLiteral("Onay"));
    EXPECT_EQ(seam.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(sayim("HesapDetay"), 2);

    seam.answer(ui::Answer::Yes);
    test::click(w->cmdDetaySil);
    isle();
    auto kalan = db::Baglanti().query("SELECT GirisNo, Meblag FROM HesapDetay");
    ASSERT_EQ(kalan->recordCount(), 1);
    // Checked by key and by amount: the 1.000 document is gone and the 2.000 one, on which the
    // grid stood, is left.
    EXPECT_NE(kalan->value("GirisNo").toInt(), yuklenen);
    EXPECT_DOUBLE_EQ(kalan->value("Meblag").toDouble(), 2000);
    EXPECT_FALSE(w->cmdDetaySil->isVisible());
    EXPECT_EQ(w->cmdDetayEkle->text(), QStringLiteral("Ekle"));
    EXPECT_EQ(w->txtTutar->text(), QStringLiteral("2.000,00"));
    // Deleting recomputes the calculation and stores the new total in the header.
    EXPECT_DOUBLE_EQ(hesap("Tutar").toDouble(), 2000);
}

TEST_F(Hesap, DocumentLimitStopsAddingButNotCorrecting)
{
    // The second case shows the lower bound: a setting of 1 still allows two documents.
    struct {
        int ayar;
        int sinir;
    } vakalar[] = {{2, 2}, {1, 2}, {3, 3}};
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ayar);
        ProgramAyarlari.DetayLimit = int16_t(v.ayar);
        // The cases share one database, so each starts from empty tables. Otherwise the documents
        // of the previous case would count towards the limit.
        db::Baglanti().exec("DELETE FROM Hesap");
        db::Baglanti().exec("DELETE FROM HesapDetay");
        seam.clear();
        ac();
        baslik();
        for (int i = 0; i < v.sinir; ++i)
            belge("31.03.2006", "1000");
        ASSERT_TRUE(seam.shown().empty()) << seam.last().text.toStdString();
        // One more than allowed. The message names the limit in force, so for the setting 1 it
        // says 2.
        belge("31.03.2006", "1000");
        EXPECT_EQ(seam.last().text, QStringLiteral("Bir Sözleşmeyle İlişkilendirilecek Belge Sayısı En Fazla %1 dir."
                                                   " Lütfen Yeni Bir Sözleşme Açınız").arg(v.sinir));
        EXPECT_EQ(seam.last().icon, ui::Icon::Exclamation);
        EXPECT_EQ(seam.last().title, ui::applicationTitle());
        EXPECT_EQ(sayim("HesapDetay"), v.sinir);

        yukle(0);
        yaz(w->txtMeblag, "500");
        test::click(w->cmdDetayEkle);
        isle();
        EXPECT_EQ(sayim("HesapDetay"), v.sinir);
        // 500 as the smallest amount shows that the correction reached the table although the
        // limit is used up.
        EXPECT_EQ(db::Baglanti().query("SELECT MIN(Meblag) FROM HesapDetay")->value(0).toDouble(), 500);
        w.reset();
    }
}

TEST_F(Hesap, DocumentChecksInOrder)
{
    ac();
    baslik();
    // The message and the box that gets the focus are listed for each case. A day count has to be
    // a whole number, so "1,5" is refused like "abc".
    struct {
        const char* vade;
        const char* gun;
        const char* meblag;
        const char* mesaj;
        const char* odak;
    } vakalar[] = {
        {"", "0", "100", "Lütfen Vade Bilgisini Girin!!", "txtVade"},
        {"31.03.2006", "1,5", "100", "Lütfen Gün bilgisine Gün Sayısını ya da 0 Girin!!", "txtGun"},
        {"31.03.2006", "abc", "100", "Lütfen Gün bilgisine Gün Sayısını ya da 0 Girin!!", "txtGun"},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.mesaj);
        seam.clear();
        w->txtVade->setText(QString::fromUtf8(v.vade));
        w->txtGun->setText(QString::fromUtf8(v.gun));
        w->txtMeblag->setText(QString::fromUtf8(v.meblag));
        // click() presses the button without giving it the focus, so the box that has it
        // afterwards got it from the failed check.
        w->cmdDetayEkle->click();
        isle();
        ASSERT_FALSE(seam.shown().empty());
        EXPECT_EQ(seam.shown().front().text, QString::fromUtf8(v.mesaj));
        EXPECT_EQ(seam.shown().front().title, QStringLiteral("Uyarı"));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(v.odak));
        // The checks come before any write, so not even the header of the calculation may exist.
        EXPECT_EQ(sayim("HesapDetay"), 0);
        EXPECT_EQ(sayim("Hesap"), 0);
    }
    // A box emptied by the entry and never entered.
    seam.clear();
    // Puts the amount box into its emptied state. Only the due date is filled in again, so the
    // check gets as far as the amount and fails there.
    w->CekBosalt();
    w->txtVade->setText(QStringLiteral("31.03.2006"));
    w->cmdDetayEkle->click();
    EXPECT_EQ(seam.last().text, QStringLiteral("Lütfen Meblağn bilgisini Girin!!"));
}

TEST_F(Hesap, RefusedSaveWritesNothing)
{
    ac();
    baslik();
    belge("31.03.2006", "10000");
    // The amount in words is stored by each save, so an unchanged text helps to show that the
    // refused save did not touch the row.
    const QString eskiYazi = hesap("Yaziyla").toString();
    struct {
        const char* ad;
        // Each function spoils one input of an otherwise complete calculation. It takes the
        // fixture as a parameter because the window is replaced for every case.
        std::function<void(Hesap&)> boz;
        const char* mesaj;
        const char* baslik;
    } vakalar[] = {
        {"no date", [](Hesap& t) { t.w->txtTarih->clear(); }, "Lütfen Tarih Bilgisini Doldurun", "Hatalı Giriş"},
        {"rate no number", [](Hesap& t) { t.w->txtFaizOran->setText("5a"); }, "Lütfen Faiz Oranı Bilgisini Girin",
         "Hatalı Giriş"},
        {"no customer", [](Hesap& t) { t.w->txtMusteriNo->clear(); },
         "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nMüşteri Seçilmedi", "Hata"},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // Opens the stored calculation afresh, so the damage of the previous case is gone before
        // the next is done.
        ac();
        v.boz(*this);
        seam.clear();
        w->cmdBordro->click();
        isle();
        // The refused save reports its reason first, and then the statement reports that it has
        // nothing to print.
        EXPECT_EQ(seam.texts(), (std::vector<QString>{QString::fromUtf8(v.mesaj),
                                                       "Bordro Dökebilmek için Fatura Bilgilerini Girmeniz Gerekmektedir"}));
        EXPECT_EQ(seam.shown().front().title, QString::fromUtf8(v.baslik));
        EXPECT_EQ(seam.shown().back().title, QStringLiteral("UYARI"));
        EXPECT_EQ(seam.shown().back().icon, ui::Icon::Information);
        EXPECT_EQ(sayim("Hesap"), 1);
        EXPECT_EQ(hesap("Tarih").toString(), QStringLiteral("2006-03-01"));
        EXPECT_EQ(hesap("Yaziyla").toString(), eskiYazi);
        EXPECT_EQ(sayim("HesapDetay"), 1);

        // A document is not written either.
        seam.clear();
        w->txtVade->setText("15.04.2006");
        w->txtMeblag->setText("500");
        // Applied again right before the press, so the input is certainly bad whatever the events
        // since the first attempt did to the boxes.
        v.boz(*this);
        w->cmdDetayEkle->click();
        isle();
        // At least two, since the reason comes before the general message. Only the last one is
        // compared, as the reasons differ between the cases.
        ASSERT_GE(seam.shown().size(), 2u);
        EXPECT_EQ(seam.shown().back().text, QStringLiteral("Bir Hata Oldu, Lütfen Tekrar Deneyiniz"));
        EXPECT_EQ(seam.shown().back().title, QStringLiteral("HATA"));
        EXPECT_EQ(sayim("HesapDetay"), 1);
    }
}

TEST_F(Hesap, FirstDocumentWithoutACustomerShowsBothMessages)
{
    ac();
    // Set directly and without choosing a customer, so the very first save of a new calculation
    // has to fail.
    w->txtTarih->setText("01.03.2006");
    w->txtFaizOran->setText("3");
    w->txtVade->setText("31.03.2006");
    w->txtMeblag->setText("1000");
    w->cmdDetayEkle->click();
    isle();
    EXPECT_EQ(seam.texts(), (std::vector<QString>{"Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nMüşteri Seçilmedi",
                                                   "Bir Hata Oldu, Lütfen Tekrar Deneyiniz"}));
    // A header without its document must not stay behind when the first entry fails.
    EXPECT_EQ(sayim("Hesap"), 0);
    EXPECT_EQ(sayim("HesapDetay"), 0);
}

TEST_F(Hesap, FailingDocumentWriteLeavesHeaderAndDocumentsAsTheyWere)
{
    ac();
    baslik();
    belge("31.03.2006", "10000");
    // The trigger lets the header be written and makes the document insert fail after it, which is
    // the moment when both have to be taken back.
    db::Baglanti().exec("CREATE TRIGGER hic BEFORE INSERT ON HesapDetay BEGIN SELECT RAISE(ABORT, 'yazilamadi'); END");
    seam.clear();
    belge("15.04.2006", "5000");
    EXPECT_EQ(seam.texts(), (std::vector<QString>{"Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\nyazilamadi"}));
    EXPECT_EQ(seam.last().title, QStringLiteral("Hata Açıklaması"));
    EXPECT_EQ(sayim("HesapDetay"), 1);
    // 10.000 and not 15.000: the header keeps the total of the documents that really are stored.
    EXPECT_DOUBLE_EQ(hesap("Tutar").toDouble(), 10000);
    EXPECT_EQ(w->txtMeblag->text(), QStringLiteral("5.000,00"));   // the input stays for another try
    EXPECT_EQ(w->txtTutar->text(), QStringLiteral("10.000,00"));

    // The first document of a new calculation: its header goes with it.
    test::click(w->cmdNew);
    // The customer, rate and expense are kept by a new calculation, so the date is all that is
    // needed for another entry.
    yaz(w->txtTarih, "01.03.2006");
    belge("31.03.2006", "1000");
    EXPECT_EQ(sayim("Hesap"), 0);
    EXPECT_EQ(sayim("HesapDetay"), 0);
}

TEST_F(Hesap, OpeningAnOlderDatabaseMakesTheWorksheetTables)
{
    // Removing both tables imitates a database made before the worksheet existed. Opening the
    // window has to create them without a message.
    db::Baglanti().exec("DROP TABLE HesapDetay");
    db::Baglanti().exec("DROP TABLE Hesap");
    ac();
    EXPECT_TRUE(seam.shown().empty()) << seam.last().text.toStdString();
    baslik();
    belge("31.03.2006", "10000");
    // Saving a whole calculation shows that the new tables have the columns the worksheet writes,
    // not just the right names.
    EXPECT_EQ(sayim("Hesap"), 1);
    EXPECT_EQ(sayim("HesapDetay"), 1);
}

TEST_F(Hesap, WithoutADateNothingIsRecomputed)
{
    ac();
    baslik();
    belge("31.03.2006", "10000");
    w->txtTarih->clear();
    // Leaving the rate box normally recomputes. At 5 % the interest would be 550,00, so the
    // unchanged 330,00 shows that nothing was computed without a date.
    yaz(w->txtFaizOran, "5");
    birak();
    EXPECT_TRUE(w->txtTarih->text().isEmpty());
    kutular("10.000,00", "330,00", "21,50", "9.648,50", "33 Gün");
}

TEST_F(Hesap, OpeningWithoutAHeaderDeletesOrphanDocuments)
{
    // A document with no row in Hesap, as if the header had been lost.
    db::Baglanti().exec("INSERT INTO HesapDetay (SozlesmeID, Vadesi, Gun, Meblag) VALUES (1, '2006-03-31', 0, 100)");
    ac();
    // Left in place, the row would join the next calculation, which again uses SozlesmeID 1.
    EXPECT_EQ(sayim("HesapDetay"), 0);
    kutular("0", "0", "", "0", "");
    EXPECT_TRUE(w->txtTarih->text().isEmpty());
}

TEST_F(Hesap, SavedCustomerMissingOrSharingANameAtOpening)
{
    musteri(3, "KAYA", "AHMET");   // the same display name as customer 1
    db::Baglanti().exec("INSERT INTO Hesap (SozlesmeID, SozlesmeNo, SozlesmeSeri, MusteriNo, Tarih, Tutar, FaizOran,"
                        " FaizTutar, Masraf, Gun, ilaveGun) VALUES (1, 1, 'A', 3, '2006-03-01', 0, 3, 0, 0, '0', 1)");
    ac();
    EXPECT_TRUE(seam.shown().empty());
    // The choice is checked by number, because the text "AHMET KAYA" would also fit customer 1.
    const int i = w->cmbAd->currentIndex();
    ASSERT_GE(i, 0);
    EXPECT_EQ(w->cmbAd->itemData(i, Qt::UserRole).toInt(), 3);
    w.reset();

    // The missing customer is announced, but the rest of the calculation is still shown and its
    // header is not deleted.
    db::Baglanti().exec("UPDATE Hesap SET MusteriNo = 99");
    ac();
    EXPECT_EQ(seam.last().text, QStringLiteral("Aranan Kayıt Bulunamadı!"));
    EXPECT_EQ(seam.last().title, QStringLiteral("Arama"));
    EXPECT_EQ(w->txtTarih->text(), QStringLiteral("01.03.2006"));
    EXPECT_EQ(sayim("Hesap"), 1);
}

TEST_F(Hesap, NewCalculationKeepsCustomerRateAndExpense)
{
    // Differs from both the fixture's 1 and the 3 extra days that baslik() leads to, so it is
    // clear where the new calculation takes its value from.
    ProgramAyarlari.IlaveGun = 4;
    ac();
    baslik();
    belge("31.03.2006", "10000");
    test::click(w->cmdNew);
    isle();
    EXPECT_EQ(sayim("Hesap"), 0);
    EXPECT_EQ(sayim("HesapDetay"), 0);
    EXPECT_EQ(w->txtMusteriNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtFaizOran->text(), QStringLiteral("3"));
    EXPECT_EQ(w->txtMasraf->text(), QStringLiteral("5,00"));
    // The extra days go back to the setting, 4, and the box shows one less. The 2 typed before is
    // not kept, unlike the customer, rate and expense.
    EXPECT_EQ(w->txtValor->text(), QStringLiteral("3"));
    EXPECT_EQ(w->IlaveGunSayisi, 4);
    EXPECT_EQ(w->dGridDetay->rowCount(), 0);

    // In this mode a new calculation needs a customer, so with the number emptied the button only
    // gives the message.
    MusteriModu = true;
    w->txtMusteriNo->clear();
    seam.clear();
    w->cmdNew->click();
    EXPECT_EQ(seam.last().text, QStringLiteral("Önce Bir Müşteri Seçmelisiniz"));
    EXPECT_EQ(seam.last().title, QStringLiteral("Giriş Hatası"));
}

TEST_F(Hesap, BoxRules)
{
    ac();
    baslik();
    belge("31.03.2006", "300.000,00", "0");   // typed: old lira
    // Typed amounts are divided by a million: 300.000,00 becomes 0,30 before it is stored.
    EXPECT_DOUBLE_EQ(db::Baglanti().query("SELECT Meblag FROM HesapDetay")->value(0).toDouble(), 0.3);

    // A stored amount passed through when correcting keeps its value.
    db::Baglanti().exec("UPDATE HesapDetay SET Meblag = 300000");
    // The amount was changed behind the window's back, so the grid has to be read again before the
    // row is loaded.
    w->Goster();
    yukle(0);
    w->txtMeblag->setFocus();
    isle();
    birak();
    EXPECT_EQ(w->txtMeblag->text(), QStringLiteral("300.000,00"));

    // A point followed by three digits groups thousands, so "1.500" is 1500, while "1.5" and
    // "0.75" are decimals. Negative input and text become 0, and trailing zeros are dropped.
    struct {
        const char* oran;
        const char* beklenen;
    } oranlar[] = {{"0,5", "0,5"}, {"-3", "0"}, {"abc", "0"}, {"2,50", "2,5"}, {"1.5", "1,5"}, {"0.75", "0,75"},
                   {"1.500", "1500"}};
    for (const auto& v : oranlar) {
        yaz(w->txtFaizOran, v.oran);
        birak();
        EXPECT_EQ(w->txtFaizOran->text(), QString::fromUtf8(v.beklenen)) << v.oran;
    }

    // The expense recomputes when left; the value days only at the next computation.
    yaz(w->txtFaizOran, "3");
    yaz(w->txtMasraf, "10");
    birak();
    EXPECT_EQ(w->txtMasraf->text(), QStringLiteral("10,00"));
    // The interest is 300.000 × 33 × 3 × 12 / 36000 = 9.900, so 495,00 of tax and 10,00 of expense
    // make 505,00.
    EXPECT_EQ(w->txtVergiProv->text(), QStringLiteral("505,00"));   // 5 % of 9.900,00 and the expense
    const QString once = w->txtFaizTutar->text();
    yaz(w->txtValor, "30");
    birak();
    // The day count follows the box at once, 30 + 1 = 31, while the interest keeps its old value
    // until something else starts a computation.
    EXPECT_EQ(w->IlaveGunSayisi, 31);
    EXPECT_EQ(w->txtFaizTutar->text(), once);

    // Esc empties the date box.
    w->txtTarih->setFocus();
    // The character 27 is sent along with the key code, so the box reacts whether it looks at the
    // key or at the text.
    test::key(w->txtTarih, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_TRUE(w->txtTarih->text().isEmpty());
    w->txtTarih->setText("01.03.2006");

    // Pasted text in the expense box, and amounts beyond 999.999.999.999,99 (typed old lira
    // counts as the box would show it), are refused in the boxes that take amounts.
    struct {
        QLineEdit* kutu;
        const char* metin;
    } redler[] = {{w->txtMasraf, "abc"},
                  {w->txtMasraf, "1000000000000000000"},
                  {w->txtMeblag, "1000000000000000000"},
                  {w->txtMeblag, "1e400"}};
    for (const auto& r : redler) {
        SCOPED_TRACE(std::string(r.kutu->objectName().toUtf8()) + " " + r.metin);
        seam.clear();
        r.kutu->setFocus();
        isle();
        r.kutu->setText(QString::fromUtf8(r.metin));   // pasted: past the key filter
        birak();
        // Exactly one message: giving the focus back to the box must not set off the check a
        // second time.
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, QStringLiteral("Bir Miktar Girmelisiniz"));
        EXPECT_EQ(seam.last().title, QStringLiteral("UYARI"));
        EXPECT_EQ(QApplication::focusWidget(), r.kutu);
        // A valid value lets the focus leave, since the box would otherwise hold on to it and
        // spoil the next case.
        r.kutu->setText(QStringLiteral("0"));
        birak();
    }
    // The largest amount is taken.
    yaz(w->txtMeblag, "999999999999990000");
    birak();
    EXPECT_EQ(w->txtMeblag->text(), QStringLiteral("999.999.999.999,99"));
}

TEST_F(Hesap, CancelAndViewOnly)
{
    ac();
    baslik();
    belge("31.03.2006", "1000");
    yukle(0);
    test::click(w->cmdVazgec);
    EXPECT_EQ(w->cmdDetayEkle->text(), QStringLiteral("Ekle"));
    EXPECT_FALSE(w->cmdDetaySil->isVisible());
    EXPECT_TRUE(w->txtVade->text().isEmpty());
    belge("15.04.2006", "2000");
    // Two rows prove that the cancel really ended the correction. Otherwise this entry would have
    // overwritten the loaded document.
    EXPECT_EQ(sayim("HesapDetay"), 2);

    // After a computation the grid has no current document: "DÜZELT" loads nothing.
    test::click(w->cmdCekDuzelt);
    // 3 again: the press changed no mode and loaded nothing, in contrast to the press after
    // satirSec().
    EXPECT_EQ(w->BelgeModu, 3);
    satirSec(1);
    test::click(w->cmdCekDuzelt);
    EXPECT_EQ(w->BelgeModu, 1);
    EXPECT_EQ(w->txtVade->text(), QStringLiteral("15.04.2006"));
    test::click(w->cmdVazgec);

    // In view-only mode neither way into a correction may work, so the double click and the button
    // are both tried.
    ProgramAyarlari.SadeceGoster = true;
    yukle(0);
    satirSec(0);
    test::click(w->cmdCekDuzelt);
    EXPECT_EQ(w->BelgeModu, 3);
    EXPECT_TRUE(w->txtVade->text().isEmpty());
}

TEST_F(Hesap, OpensOnceFromTheFrameAndTheStatementFollowsASave)
{
    test::Frame f(QSize(1024, 768));
    SozlesmePencereleriniKaydet();
    QWidget* a = ui::showChild(QStringLiteral("frmHesap"));
    isle();
    ASSERT_NE(qobject_cast<frmHesap*>(a), nullptr);
    // A second request brings back the open window. Two of them would work on the same stored
    // calculation.
    EXPECT_EQ(ui::showChild(QStringLiteral("frmHesap")), a);
    auto* h = static_cast<frmHesap*>(a);
    // The boxes are filled directly, without focus changes, so the press itself has to save them.
    h->txtMusteriNo->setText(QStringLiteral("1"));
    h->txtTarih->setText(QStringLiteral("01.03.2006"));
    h->txtFaizOran->setText(QStringLiteral("3"));
    seam.clear();
    h->cmdBordro->click();
    isle();
    // The save passed; the statement without documents says so, once, and nothing else shows.
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Bordro Dökebilmek için Fatura Bilgilerini Girmeniz Gerekmektedir"});
    // The header was not stored by anything before the press, so the row proves that the button
    // saves first.
    EXPECT_EQ(sayim("Hesap"), 1);   // saved before the statement reads it
}

TEST_F(Hesap, NameListHoldsEveryCustomer)
{
    {
        // The block ends the transaction before the window opens, and a single commit keeps some
        // 30,000 inserts quick.
        db::Transaction t(db::Baglanti());
        for (int no = 10; no < 30015; ++no)
            musteri(no, "SOYAD", "AD");
        t.commit();
    }
    ac();
    // The loop adds the numbers 10 to 30014, which is 30005 customers, and SetUp had added two.
    EXPECT_EQ(w->cmbAd->count(), 30007);
    // The added customers all have the same name, so picking the last one works only if each item
    // carries its own number.
    sec(30014);
    EXPECT_EQ(w->txtMusteriNo->text(), QStringLiteral("30014"));
}

} // namespace
