// Start-up, the main window's menus, the background window and closing the frame.
#include "core/Ayarlar.h"
#include "core/Baslangic.h"
#include "core/Uygulama.h"
#include "core/frmIni.h"
#include "core/frmMain.h"
#include "core/frmbackground.h"
#include "customers/Pencereler.h"
#include "customers/frmFirma.h"
#include "platform/Database.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Seam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>
#include <memory>

namespace {

const QString kHata = QStringLiteral("Veri tabanı açılamadı. Ayarlarınızı kontrol ediniz!");
std::function<void()> baslatSonrasi;   // a scenario's clean-up once start-up has run

// These globals live as long as the process, not as long as a frame. Without the reset, the "AB"
// and "FA" of the ready case would still be there in the case without a database file, which
// expects empty series.
void sifirla()
{
    FirmaAdi.clear();
    FirmaSozlesmeSeri.clear();
    FirmaFaturaSeri.clear();
    MusteriModu = false;
    AyarlarYuklendi = false;
    ProgramAyarlari = ProgramAyarlariT{};
    IniDosya.clear();
}

// WriteOnly truncates, so the text replaces whatever the file held. The data is on disk on return,
// because the destructor of f closes the file. A failed ASSERT leaves this helper alone; the
// calling test goes on.
void yaz(const QString& yol, const QByteArray& metin)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(metin);
}

// A window that a later part of the program makes; here it only counts its closes.
struct Sahte : QWidget {
    // Borrowed counter, normally a local of the test; nullptr means that the closes are not
    // counted.
    int* kapanis;
    explicit Sahte(int* k) : kapanis(k) {}
    void closeEvent(QCloseEvent* e) override
    {
        if (kapanis)
            ++*kapanis;
        // Accepting lets the close go on. An ignored event would keep the child open and would
        // stop the frame from closing with it.
        e->accept();
    }
};

class Baslangic : public ::testing::Test {
protected:
    void SetUp() override { sifirla(); }
    void TearDown() override
    {
        // The order matters: the frame and its child windows go first, while the registrations and
        // globals they may use are still in place.
        ana.reset();
        // Objects handed to deleteLater() wait for an event loop, which may not run again here.
        // Sending the deferred deletions now keeps them from surviving into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Some factories capture locals of the test by reference, such as kapanis and yapilan. A
        // registration left behind would call into variables that no longer exist.
        for (const char* ad : {"frmSozles", "frmHesap", "frmMusteri", "frmFirma", "frmDovizTanim", "frmSipYazTanim"})
            ui::unregisterWindow(QString::fromLatin1(ad));
        sifirla();
    }
    // Start-up as the program runs it: the frame made, then shown.
    void baslat()
    {
        // The assignment makes the new frame before it destroys an old one, so a test that starts
        // twice resets ana first; otherwise two frames would exist for a moment.
        ana = std::make_unique<frmMain>();
        ana->resize(1000, 700);
        ana->show();
        // Runs the work queued by showing the frame, so that the checks after baslat() see a
        // finished start-up.
        QApplication::processEvents();
    }

    // Declared before ana and therefore destroyed after it, so the seam is still there while a
    // frame goes away.
    test::ScriptedSeam seam;
    std::unique_ptr<frmMain> ana;
};

// The separator is added just when the folder does not already end in one: "/" gives
// "/doruval.mdb" and not "//doruval.mdb", and "/opt/doruval" and "/opt/doruval/" give the same
// path.
TEST(VeritabaniYolu, OneSeparatorBetweenFolderAndFile)
{
    EXPECT_EQ(VeritabaniYolu("/"), "/doruval.mdb");
    EXPECT_EQ(VeritabaniYolu("/opt/doruval"), "/opt/doruval/doruval.mdb");
    EXPECT_EQ(VeritabaniYolu("/opt/doruval/"), "/opt/doruval/doruval.mdb");
}

// Runs one start-up per row of the table, each with its own Env and frame, and compares the
// message, title, state, connection and company values with the row. A new way for start-up to
// fail needs a new row, not a new test.
TEST_F(Baslangic, Scenarios)
{
    struct Case {
        const char* ad;
        bool veritabani;                         // the delivered file is there
        std::function<void(test::Env&)> hazirla; // run with the connection open
        bool hataVar;
        QString baslik;
        BaslangicDurumu durum;
        // State of the connection after start-up. The Firma errors are found by reading through
        // the connection and leave it open; the database and settings errors are expected to end
        // with it closed.
        bool baglantiAcik;
        QString sozlesmeSeri, faturaSeri, firma;
        // Looked for as a part of the second line, so a row can leave out a variable tail such as
        // the path after "bulunamadı: ". Rows without an error leave it empty, and it is not
        // looked at there.
        QString neden = {};                      // what the message's second line says
    };
    const QString tasarim = "Doruval Bilgi İşlem Sistemi";
    // Empty and Null are different cases. The delivered row of empty texts starts as Hazir, with a
    // title that begins at " - YTL", while Null in FaturaSeri or Soyadi ends in FirmaHatasi.
    const std::vector<Case> cases = {
        {"ready", true,
         [](test::Env&) {
             db::Baglanti().exec("UPDATE Firma SET Soyadi = ?, SozlesmeSeri = ?, FaturaSeri = ?",
                                 {"Güven Finans", "AB", "FA"});
         },
         false, "Güven Finans - YTL Doruval Bilgi İşlem Sistemi. V.2.3", BaslangicDurumu::Hazir, true, "AB", "FA",
         "Güven Finans"},
        {"delivered row of empty texts", true, nullptr, false, " - YTL Doruval Bilgi İşlem Sistemi. V.2.3",
         BaslangicDurumu::Hazir, true, "", "", ""},
        {"no database file", false, nullptr, true, tasarim, BaslangicDurumu::VeritabaniHatasi, false, "", "", "",
         "Veri tabanı dosyası bulunamadı: "},
        {"not a database", false,
         [](test::Env& e) { yaz(e.dbPath(), QByteArray(4096, 'x')); }, true, tasarim,
         BaslangicDurumu::VeritabaniHatasi, false, "", "", "", "Dosya bir veri tabanı değil (file is not a database)"},
        {"locked by another program", true,
         [](test::Env& e) {
             // Another program writes: its exclusive lock outlasts the wait of the opening.
             static db::Connection diger;
             // The connection is static because the lock has to last after hazirla returns,
             // through the whole of baslat().
             diger.open(e.dbPath());
             // In SQLite's exclusive locking mode a COMMIT does not give the file lock back. The
             // empty transaction takes the lock, and it is held until this connection closes.
             diger.execScript("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
             // Closed so that start-up has to open the file itself and meets the lock.
             db::Baglanti().close();
             // Releases the lock after start-up and before the Env of this case ends. The lambda
             // needs no capture because diger is static.
             baslatSonrasi = [] { diger.close(); };
         },
         true, tasarim, BaslangicDurumu::VeritabaniHatasi, false, "", "", "",
         "Veri tabanı kilitli: başka bir program kullanıyor (database is locked)"},
        {"Firma without rows", true, [](test::Env&) { db::Baglanti().exec("DELETE FROM Firma"); }, true, tasarim,
         BaslangicDurumu::FirmaHatasi, true, "", "", "", "Firma tablosunda kayıt yok."},
        {"FaturaSeri Null", true,
         [](test::Env&) {
             // Shows the order of reading: SozlesmeSeri is taken over before the Null in
             // FaturaSeri stops the step, so "AB" stays, while the firm name remains empty
             // although Soyadi holds 'X'.
             db::Baglanti().exec("UPDATE Firma SET SozlesmeSeri = 'AB', FaturaSeri = NULL, Soyadi = 'X'");
         },
         true, tasarim, BaslangicDurumu::FirmaHatasi, true, "AB", "", "", "Firma kaydında FaturaSeri boş."},
        {"Soyadi Null", true,
         [](test::Env&) {
             // Here the Null comes last, so both series, "AB" and "FA", are already set when the
             // step fails.
             db::Baglanti().exec("UPDATE Firma SET SozlesmeSeri = 'AB', FaturaSeri = 'FA', Soyadi = NULL");
         },
         true, tasarim, BaslangicDurumu::FirmaHatasi, true, "AB", "FA", "", "Firma kaydında Soyadi boş."},
        {"setting out of range", true,
         [](test::Env& e) { yaz(e.iniPath(), "[Fatura]\nBasBosluk=12\n[Hesap]\nIlaveGun=40000\n"); }, true, tasarim,
         BaslangicDurumu::AyarHatasi, false, "", "", "", "[Hesap] IlaveGun = 40000"},
    };
    std::vector<Case> hepsi = cases;
    // A write-protected file (root writes any file, so only another user sees this one).
    if (::geteuid() != 0)
        hepsi.push_back({"read-only", true,
                         [](test::Env& e) {
                             // The connection is closed before the permissions change, so that
                             // start-up opens the file anew and finds it read-only.
                             db::Baglanti().close();
                             QFile(e.dbPath()).setPermissions(QFileDevice::ReadOwner);
                         },
                         true, tasarim, BaslangicDurumu::VeritabaniHatasi, false, "", "", "",
                         "Veri tabanı dosyasına yazılamıyor"});
    for (const Case& c : hepsi) {
        SCOPED_TRACE(c.ad);
        // SetUp and TearDown run once for the whole table, so each case has to clear the globals
        // and the recorded messages itself. Otherwise the count of one message would fail from the
        // second failing case on.
        sifirla();
        seam.clear();
        {
            // One flag serves both arguments: with a delivered file the connection is opened as
            // well, so hazirla can run SQL on it; without a file there is nothing to open.
            test::Env env(c.veritabani, c.veritabani);
            if (c.hazirla)
                c.hazirla(env);
            baslat();
            // Emptied after use, so that the clean-up of one case does not run again after the
            // next start.
            if (baslatSonrasi) {
                baslatSonrasi();
                baslatSonrasi = nullptr;
            }
            if (c.hataVar) {
                // An ASSERT, because last() below needs a recorded message. Exactly one also shows
                // that a failing step does not report a second time.
                ASSERT_EQ(seam.shown().size(), 1u);
                // The fixed text, then the cause on a line of its own.
                EXPECT_EQ(seam.last().text.section('\n', 0, 0), kHata);
                EXPECT_EQ(seam.last().text.count('\n'), 1);
                EXPECT_TRUE(seam.last().text.section('\n', 1).contains(c.neden)) << seam.last().text.toStdString();
                EXPECT_EQ(seam.last().title, "HATA");
                EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
                // A failed start opens the settings window, where the operator can correct the
                // cause; a ready start leaves it closed.
                EXPECT_NE(ui::openWindow("frmIni"), nullptr);
            } else {
                EXPECT_TRUE(seam.shown().empty());
                EXPECT_EQ(ui::openWindow("frmIni"), nullptr);
            }
            EXPECT_EQ(ana->windowTitle(), c.baslik);
            EXPECT_EQ(ana->durum(), c.durum);
            EXPECT_EQ(db::Baglanti().isOpen(), c.baglantiAcik);
            EXPECT_EQ(FirmaSozlesmeSeri, c.sozlesmeSeri);
            EXPECT_EQ(FirmaFaturaSeri, c.faturaSeri);
            EXPECT_EQ(FirmaAdi, c.firma);
            EXPECT_EQ(IniDosya, env.iniPath());
            // The frame goes before env does, so it never outlives the database and settings file
            // it was started with.
            ana.reset();
        }
    }
}

TEST_F(Baslangic, FileThatIsNoSettingsFileGivesOneNoticeAndTheDefaults)
{
    test::Env env(true, false);
    // The valid BasBosluk=12 stands at the very top, followed by 2 MB of semicolons that push the
    // file over the 1 MB limit. The final value 11 therefore proves that nothing of the file was
    // used, not even its readable beginning.
    yaz(env.iniPath(), "[Fatura]\nBasBosluk=12\n" + QByteArray(2 * 1024 * 1024, ';'));
    baslat();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, env.iniPath() + " bir ayar dosyası değil (1 MB'tan büyük); varsayılan ayarlar kullanılıyor.");
    EXPECT_EQ(seam.last().title, "UYARI");
    // The oversized file is a warning and not an error: start-up goes on to Hazir with the
    // defaults.
    EXPECT_EQ(ana->durum(), BaslangicDurumu::Hazir);
    EXPECT_EQ(ProgramAyarlari.BasBosluk, 11);
}

TEST_F(Baslangic, SettingsBeforeTheFailingKeyStayLoaded)
{
    test::Env env(true, false);
    // BasBosluk is read as 12, SonBosluk is not in the file and comes out as 10, and
    // IlaveGun=40000 is refused and stays 0. Loading stops there, so IsimBas keeps the 7 set below
    // and AyarlarYuklendi stays false.
    yaz(env.iniPath(), "[Fatura]\nBasBosluk=12\n[Hesap]\nIlaveGun=40000\n");
    ProgramAyarlari.IsimBas = 7;  // after the failing key: left as it was
    baslat();
    EXPECT_EQ(ProgramAyarlari.BasBosluk, 12);
    EXPECT_EQ(ProgramAyarlari.SonBosluk, 10);
    EXPECT_EQ(ProgramAyarlari.IlaveGun, 0);
    EXPECT_EQ(ProgramAyarlari.IsimBas, 7);
    EXPECT_FALSE(AyarlarYuklendi);
}

TEST_F(Baslangic, NoConfigurationFolderEndsTheProgram)
{
    test::Env env;
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    baslat();
    // Restored before the first ASSERT, because a failing ASSERT returns from the test and would
    // leave the rest of the process without HOME.
    qputenv("HOME", home);
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Windows Dizini Bulunamadı!!!");
    EXPECT_EQ(seam.last().title, "ÖNEMLİ HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(ana->sonlandi());
    // The title is still the design caption, since the program ended before the step that puts the
    // firm name into it.
    EXPECT_EQ(ana->windowTitle(), "Doruval Bilgi İşlem Sistemi");
}

TEST_F(Baslangic, MenuBarItemsCaptionsOrderAndHiddenItems)
{
    test::Env env(true, false);
    baslat();
    QStringList ust;
    // Name and caption are joined into one text per item, so a single list comparison covers
    // names, captions and order.
    for (QAction* a : ana->menuBar()->actions())
        ust << a->objectName() + "=" + a->text();
    EXPECT_EQ(ust, QStringList({"mnuDosya=Dosya", "mnuMusteri=Müşteri", "mnuIslem=İşlem", "mnuRapor=Raporlar",
                                "mnuAyarlar=Ayarlar", "mnuAbout1=Hakkında"}));
    struct Alt {
        const char* menu;
        QStringList ogeler;
    };
    const std::vector<Alt> altlar = {
        {"mnuDosya",
         {"mnuFirma=Firma Bilgileri", "mnuAraGuncel=Arama Bilgisi Güncelle", "mnuAyarYedek=Ayarların Yedeğini Al",
          "mnuBakim=Veri Tabanı Bakımı", "mnuCikis=Çıkış"}},
        {"mnuIslem",
         {"mnuOdunc=Sözleşme (Müşteri)", "mnuSozlesmeAll=Sözleşme (Hepsi)", "mnuHesap=Hesaplama Ekranı",
          "mnuTahsilat=Tahsilat", "mnuSozNoDegis=Sözleşme No Değiş", "mnuKur=Kur Bilgisi Giriş"}},
        {"mnuRapor",
         {"mnuMusteriBilgi=Müsteri Bilgi", "mnuCari=Müşteri Cari Raporu", "mnuKesideci=Kesideci Bilgi",
          "mnuGelir=Gelir Raporu", "mnuMaliye=Maliye Raporu"}},
        {"mnuAbout1",
         {"mnuAbout=Hakkında", "mnuVersiyon=Versiyon Yükselt", "mnuYTL=YTL Dönüştürme İşlemi",
          "mnuPulBedeli=Pul Bedeli Güncelleştirmesi"}},
    };
    for (const Alt& a : altlar) {
        auto* m = ana->findChild<QMenu*>(a.menu);
        ASSERT_NE(m, nullptr) << a.menu;
        QStringList ogeler;
        // actions() also returns invisible items, which is why mnuSozNoDegis, mnuYTL and
        // mnuPulBedeli stand in the expected lists above although the operator does not see them.
        for (QAction* o : m->actions())
            ogeler << o->objectName() + "=" + o->text();
        EXPECT_EQ(ogeler, a.ogeler) << a.menu;
    }
    QStringList gizli;
    // The search goes through the whole object tree, which can hold actions made by the toolkit;
    // the "mnu" prefix leaves those out.
    for (QAction* o : ana->findChildren<QAction*>())
        if (!o->isVisible() && o->objectName().startsWith("mnu"))
            gizli << o->objectName();
    // The order in the object tree is not part of the check, so the names are sorted and the
    // expected list is alphabetical.
    gizli.sort();
    EXPECT_EQ(gizli, QStringList({"mnuPulBedeli", "mnuSozNoDegis", "mnuYTL"}));
}

TEST_F(Baslangic, ItemsWaitForTheirWindowsAndForTheDatabase)
{
    test::Env env(true, false);
    baslat();
    auto oge = [&](const char* ad) { return ana->findChild<QAction*>(ad); };
    // Later parts' windows are not there: their items are disabled and open nothing.
    for (const char* ad : {"mnuOdunc", "mnuSozlesmeAll", "mnuHesap", "mnuTahsilat", "mnuMusteriBilgi", "mnuCari",
                           "mnuKesideci", "mnuGelir", "mnuMaliye"})
        EXPECT_FALSE(oge(ad)->isEnabled()) << ad;
    // An enabled mnuOdunc would set MusteriModu to true, so the false below shows that the trigger
    // did nothing.
    oge("mnuOdunc")->trigger();
    EXPECT_FALSE(MusteriModu);
    for (const char* ad : {"mnuAyarlar", "mnuAbout", "mnuCikis", "mnuAraGuncel", "mnuAyarYedek", "mnuBakim",
                           "mnuVersiyon"})
        EXPECT_TRUE(oge(ad)->isEnabled()) << ad;

    // Registering a window enables its item when the menu is next shown.
    ui::registerWindow("frmMusteri", [] { return new Sahte(nullptr); });
    // Emitting the signal by hand refreshes the items without opening a popup. The refresh also
    // covers mnuMusteri, which sits on the menu bar and not in mnuDosya.
    emit ana->findChild<QMenu*>("mnuDosya")->aboutToShow();
    EXPECT_TRUE(oge("mnuMusteri")->isEnabled());
}

TEST_F(Baslangic, DatabaseItemsDisabledAfterAFailedStart)
{
    test::Env env(false, false);
    // Both windows are registered so that the closed connection is the one reason left for
    // mnuFirma and mnuMusteri to be disabled.
    ui::registerWindow("frmMusteri", [] { return new Sahte(nullptr); });
    ui::registerWindow("frmFirma", [] { return new Sahte(nullptr); });
    baslat();
    ASSERT_FALSE(db::Baglanti().isOpen());
    for (const char* ad : {"mnuFirma", "mnuMusteri", "mnuAraGuncel", "mnuAyarYedek", "mnuBakim", "mnuVersiyon",
                           "mnuYTL", "mnuPulBedeli"}) {
        QAction* a = ana->findChild<QAction*>(ad);
        EXPECT_FALSE(a->isEnabled()) << ad;
        a->trigger();  // a stale trigger runs nothing against the closed connection
    }
    EXPECT_EQ(ui::openWindow("frmMusteri"), nullptr);
    // The single message is the one from the failed start; the triggers above added none.
    EXPECT_EQ(seam.shown().size(), 1u);
    EXPECT_TRUE(ana->findChild<QAction*>("mnuAyarlar")->isEnabled());
    EXPECT_TRUE(ana->findChild<QAction*>("mnuAbout")->isEnabled());
}

// A start that found no Firma row leaves the company record reachable; entered there, it makes
// the next start ready. A firm name saved later changes neither the title nor the background
// until the next start; the series follow at once.
TEST_F(Baslangic, CompanyRecordEnteredAfterAFirmaFailure)
{
    test::Env env(true, true);
    db::Baglanti().exec("DELETE FROM Firma");
    MusteriPencereleriniKaydet();
    // Enters the company record as the operator does: menu item, three fields, save button. It
    // uses the ana of the moment, so it works for the second frame too.
    auto firmaKaydet = [&](const QString& ad, const QString& sozSeri, const QString& fatSeri) {
        QAction* oge = ana->findChild<QAction*>("mnuFirma");
        ASSERT_TRUE(oge->isEnabled());
        oge->trigger();
        auto* f = qobject_cast<frmFirma*>(ui::openWindow("frmFirma"));
        ASSERT_NE(f, nullptr);
        f->txtSoyadi->setText(ad);
        f->txtSozlesmeSeri->setText(sozSeri);
        f->txtFaturaSeri->setText(fatSeri);
        // Drops earlier messages, such as the one from the failed start, so that the texts
        // compared below come from this save alone.
        seam.clear();
        f->cmdUpdate->click();
        EXPECT_EQ(seam.texts(), std::vector<QString>{"Bilgiler Kaydedildi."});
        // Carries out deletions queued during the save, so that the next call does not meet a
        // window that is about to go.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    baslat();
    ASSERT_EQ(ana->durum(), BaslangicDurumu::FirmaHatasi);
    // Only the company record, the settings, the about box and the exit are usable while the
    // series and the firm name are empty.
    const QStringList hep = {"mnuFirma", "mnuAyarlar", "mnuAbout", "mnuCikis"};
    for (const char* ad : {"mnuFirma", "mnuAyarlar", "mnuAbout", "mnuCikis", "mnuMusteri", "mnuKur", "mnuAraGuncel",
                           "mnuAyarYedek", "mnuBakim", "mnuVersiyon"}) {
        // Brings the items up to date without showing a menu. The list mixes usable and blocked
        // items; membership in hep is the expected state of each.
        ana->MenuDurumunuGuncelle();
        EXPECT_EQ(ana->findChild<QAction*>(ad)->isEnabled(), hep.contains(ad)) << ad;
    }
    const QString baslik = "Güven Finans - YTL Doruval Bilgi İşlem Sistemi. V.2.3";
    firmaKaydet("Güven Finans", "AB", "FA");
    EXPECT_EQ(FirmaSozlesmeSeri, "AB");
    EXPECT_EQ(FirmaFaturaSeri, "FA");
    // The start-up's series and title steps ran again, and the rest is usable.
    EXPECT_EQ(ana->durum(), BaslangicDurumu::Hazir);
    EXPECT_EQ(ana->windowTitle(), baslik);
    for (const char* ad : {"mnuMusteri", "mnuKur", "mnuAraGuncel", "mnuAyarYedek", "mnuBakim", "mnuVersiyon"})
        EXPECT_TRUE(ana->findChild<QAction*>(ad)->isEnabled()) << ad;

    ana.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clears the values the save put into the globals, so that the second start can get them just
    // from the stored Firma row.
    sifirla();
    seam.clear();
    baslat();
    EXPECT_TRUE(seam.shown().empty());
    ASSERT_EQ(ana->durum(), BaslangicDurumu::Hazir);
    EXPECT_EQ(ana->windowTitle(), baslik);

    // A new name shows in the title at once; the background keeps the name it was made with.
    firmaKaydet("Yeni Ad", "CD", "FB");
    EXPECT_EQ(ana->windowTitle(), "Yeni Ad - YTL Doruval Bilgi İşlem Sistemi. V.2.3");
    EXPECT_EQ(FirmaAdi, "Yeni Ad");
    EXPECT_EQ(FirmaSozlesmeSeri, "CD");
    EXPECT_EQ(FirmaFaturaSeri, "FB");
    frmbackground* arka = ana->ArkaPlanPenceresi();
    ASSERT_NE(arka, nullptr);
    EXPECT_EQ(arka->Label1->text(), "Güven Finans\n YTL Bilgi Sistemi");
}

// The maintenance items run their commands in place, also while the settings window and the
// about box are open (they hold no result sets); the connection is open again afterwards.
TEST_F(Baslangic, MaintenanceItemsRunFromTheFrame)
{
    test::Env env(true, false);
    baslat();
    ana->findChild<QAction*>("mnuAyarlar")->trigger();
    ana->findChild<QAction*>("mnuAbout")->trigger();
    ASSERT_NE(ui::openWindow("frmIni"), nullptr);
    ASSERT_NE(ui::openWindow("frmhakkinda"), nullptr);
    // Each item must show exactly this one message. An error message, or a second one, makes the
    // comparison fail.
    const std::vector<std::pair<const char*, QString>> ogeler = {
        {"mnuAraGuncel", "Müşterilerin Arama Bilgileri Güncellendi"},
        {"mnuAyarYedek", "Ayarların Yedeği Alındı"},
        {"mnuBakim", "Veri Tabanı Bakımı Yapıldı"},
        {"mnuVersiyon", "Versiyon Güncellemesi Daha Önce Çalışmış."},
    };
    for (const auto& [ad, mesaj] : ogeler) {
        SCOPED_TRACE(ad);
        seam.clear();
        QAction* oge = ana->findChild<QAction*>(ad);
        ASSERT_TRUE(oge->isEnabled());
        oge->trigger();
        EXPECT_EQ(seam.texts(), std::vector<QString>{mesaj});
        // Checked after each item, because the next one, and the menu state itself, depend on an
        // open connection.
        EXPECT_TRUE(db::Baglanti().isOpen());
        EXPECT_TRUE(oge->isEnabled());
    }
    // The connection is not just open but still on the same file as before the maintenance.
    EXPECT_EQ(db::Baglanti().path(), env.dbPath());
}

// "Çıkış" ends the program at once: no window is asked or closed.
TEST_F(Baslangic, ExitEndsTheProgramAtOnce)
{
    test::Env env(true, false);
    int kapanis = 0;
    ui::registerWindow("frmSozles", [&] { return new Sahte(&kapanis); });
    baslat();
    ui::showChild("frmSozles");
    // The trigger is queued and fires once exec() below is running. Called directly, it would ask
    // an event loop to quit that has not started yet, and exec() would then keep waiting.
    QTimer::singleShot(0, ana->mnuCikis, &QAction::trigger);
    QTimer emniyet;   // a program that did not end would hang the test
    emniyet.setSingleShot(true);
    // Code 99 differs from the 0 of a normal exit, so after five seconds the check of exec()
    // fails.
    QObject::connect(&emniyet, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    emniyet.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(kapanis, 0);
    EXPECT_NE(ui::openWindow("frmSozles"), nullptr);
    EXPECT_TRUE(ana->isVisible());
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Baslangic, ContractItemsSetTheCustomerMode)
{
    test::Env env(true, false);
    // Counts the runs of the factory. It stays at 1 although two different items open frmSozles,
    // so the second one used the window already there.
    int yapilan = 0;
    ui::registerWindow("frmSozles", [&] {
        ++yapilan;
        return new Sahte(nullptr);
    });
    ui::registerWindow("frmHesap", [] { return new Sahte(nullptr); });
    baslat();
    // Makes sure the items of the registered windows are enabled, because triggering a disabled
    // item changes nothing.
    ana->MenuDurumunuGuncelle();
    auto oge = [&](const char* ad) { return ana->findChild<QAction*>(ad); };

    oge("mnuHesap")->trigger();  // alone after start: all records
    EXPECT_FALSE(MusteriModu);
    oge("mnuOdunc")->trigger();
    EXPECT_TRUE(MusteriModu);
    oge("mnuHesap")->trigger();  // the worksheet keeps the mode last set
    EXPECT_TRUE(MusteriModu);
    oge("mnuSozlesmeAll")->trigger();  // window already open: mode set, brought forward
    EXPECT_FALSE(MusteriModu);
    EXPECT_EQ(yapilan, 1);
    // mnuHesap was triggered in between, so frmSozles is active here because mnuSozlesmeAll
    // brought it forward again.
    EXPECT_EQ(ana->mdiArea->activeSubWindow()->widget(), ui::openWindow("frmSozles"));
}

// A window made by a later part of the program, with a box that holds the focus.
struct Calisan : QWidget {
    QLineEdit* kutu = new QLineEdit(this);
    Calisan() { resize(300, 200); }
};

// The working window whose frame is shown at a point of the client area (nullptr: none).
QWidget* gorunen(QMdiArea* alan, QPoint p)
{
    QWidget* w = alan->viewport()->childAt(p);
    for (; w; w = w->parentWidget())
        if (auto* s = qobject_cast<QMdiSubWindow*>(w))
            return s->widget();
    return nullptr;
}

// A press and release where the operator clicks: on whatever the window system finds there.
void tikla(QMdiArea* alan, QPoint p)
{
    QWidget* vp = alan->viewport();
    QWidget* hedef = vp->childAt(p);
    if (!hedef)
        hedef = vp;
    // The click needs coordinates of the widget that was hit, so the point is mapped from the
    // viewport. Where no child lies, the viewport itself takes the click.
    test::clickAt(hedef, hedef->mapFrom(vp, p));
    QApplication::processEvents();
}

TEST_F(Baslangic, BackgroundFillsTheClientAreaBeneathTheWorkingWindows)
{
    test::Env env(true, true);
    // Set before the start, because the background takes the firm name once, when it is made.
    db::Baglanti().exec("UPDATE Firma SET Soyadi = 'Güven Finans'");
    baslat();
    ui::registerWindow("frmHesap", [] { return new Calisan; });
    ana->resize(1100, 800);
    QApplication::processEvents();

    frmbackground* arka = ana->ArkaPlanPenceresi();
    ASSERT_NE(arka, nullptr);
    QWidget* vp = ana->mdiArea->viewport();
    EXPECT_EQ(arka->geometry(), vp->rect());
    EXPECT_EQ(arka->Label1->text(), "Güven Finans\n YTL Bilgi Sistemi");
    EXPECT_EQ(arka->Label1->x(), (arka->width() - arka->Label1->width()) / 2);
    EXPECT_EQ(arka->Label1->width(), ui::twipsToPixels(10155));
    const QList<QFrame*> cizgiler = arka->findChildren<QFrame*>("Line1");
    ASSERT_EQ(cizgiler.size(), 4);
    // The four lines share the label's left edge and width and lie 60 twips apart, from 4620 for
    // the first to 4800 for the last.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cizgiler[i]->x(), arka->Label1->x());
        EXPECT_EQ(cizgiler[i]->width(), arka->Label1->width());
        EXPECT_EQ(cizgiler[i]->y(), ui::twipsToPixels(4620 + 60 * i));
    }
    // No child window of its own: nothing can bring it forward or hand it the focus.
    EXPECT_TRUE(ana->mdiArea->subWindowList().isEmpty());

    auto* calisan = static_cast<Calisan*>(ui::showChild("frmHesap"));
    ASSERT_NE(calisan, nullptr);
    QMdiSubWindow* cerceve = ana->mdiArea->activeSubWindow();
    ASSERT_EQ(cerceve->widget(), calisan);
    // Near the top left corner the 300 by 200 window leaves the bottom right of the client area
    // free, where bos lies 5 pixels from both edges.
    cerceve->move(20, 20);
    calisan->kutu->setFocus();
    QApplication::processEvents();
    const QPoint icinde = cerceve->geometry().center();
    const QPoint bos = QPoint(vp->width() - 5, vp->height() - 5);
    ASSERT_FALSE(cerceve->geometry().contains(bos));

    // The same state has to hold after each event: the working window is visible, active and in
    // front at its centre, and the background still fills the viewport.
    auto onde = [&](const char* ne) {
        SCOPED_TRACE(ne);
        EXPECT_EQ(gorunen(ana->mdiArea, icinde), calisan);
        EXPECT_EQ(ana->mdiArea->activeSubWindow(), cerceve);
        EXPECT_TRUE(calisan->isVisible());
        EXPECT_EQ(arka->geometry(), vp->rect());
    };
    onde("shown");
    tikla(ana->mdiArea, bos);
    onde("click on the empty part");
    ana->resize(1000, 700);
    QApplication::processEvents();
    onde("frame resized");

    // The text was set once and is not refreshed.
    FirmaAdi = "Yeni Ad";
    // A resize lays the background out again, which is where a refreshed label would pick up "Yeni
    // Ad".
    ana->resize(1050, 750);
    QApplication::processEvents();
    EXPECT_EQ(arka->Label1->text(), "Güven Finans\n YTL Bilgi Sistemi");
}

TEST_F(Baslangic, SettingsWindowOfAFailedStartStaysInFront)
{
    test::Env env(false, false);
    baslat();
    QWidget* ayar = ui::openWindow("frmIni");
    ASSERT_NE(ayar, nullptr);
    EXPECT_EQ(ana->mdiArea->activeSubWindow()->widget(), ayar);
    // Placed on the frame as shown, not on the frame still being made.
    EXPECT_GE(ayar->parentWidget()->y(), 0);
    EXPECT_GE(ayar->parentWidget()->x(), 0);
    ana->resize(900, 650);  // the window manager's later resizes
    QApplication::processEvents();
    // The parent of the settings window is its MDI frame, whose geometry is already in the
    // viewport coordinates that gorunen() expects.
    EXPECT_EQ(gorunen(ana->mdiArea, ayar->parentWidget()->geometry().center()), ayar);
    EXPECT_EQ(ana->mdiArea->activeSubWindow()->widget(), ayar);
}

// The program's icon on its windows (not the toolkit's), and the toolkit's own texts in Turkish.
TEST_F(Baslangic, StartUpGivesTheProgramsIconAndTheToolkitsTurkishTexts)
{
    UygulamaHazirla();
    const QImage simge = ProgramSimgesi().pixmap(32, 32).toImage();
    // Two null images compare equal, so without this check a missing icon would pass the
    // comparison below.
    ASSERT_FALSE(simge.isNull());
    test::Env env(true, true);
    baslat();
    ui::registerWindow("frmHesap", [] { return new Calisan; });
    QWidget* w = ui::showChild("frmHesap");
    ASSERT_NE(w, nullptr);
    // For the child the icon is read from its MDI frame, the part that carries the title bar.
    for (QWidget* pencere : {static_cast<QWidget*>(ana.get()), w->parentWidget()}) {
        SCOPED_TRACE(pencere->metaObject()->className());
        EXPECT_EQ(pencere->windowIcon().pixmap(32, 32).toImage(), simge);
    }
    const std::pair<const char*, const char*> metinler[] = {
        {"QLineEdit", "&Copy"}, {"QLineEdit", "&Paste"}, {"QPlatformTheme", "Cancel"},
        {"QPlatformTheme", "Save"}, {"QPrintDialog", "Print"}, {"QFileDialog", "&Open"},
    };
    // translate() returns the source text itself when it finds no translation, so a result that
    // differs means one is installed.
    for (auto [baglam, metin] : metinler)
        EXPECT_NE(QCoreApplication::translate(baglam, metin), QString::fromLatin1(metin)) << baglam << " " << metin;
    // One exact word fixes the language; the loop above would also accept another one.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "İptal");
}

TEST_F(Baslangic, ClosingTheFrameClosesEachChildThroughItsOwnClose)
{
    test::Env env(true, false);
    int kapanis = 0;
    ui::registerWindow("frmSozles", [&] { return new Sahte(&kapanis); });
    ui::registerWindow("frmHesap", [&] { return new Sahte(&kapanis); });
    baslat();
    ana->show();
    ui::showChild("frmSozles");
    ui::showChild("frmHesap");
    EXPECT_TRUE(ana->close());
    // Two closes for two windows: each child got its own close event once, and was neither skipped
    // nor asked twice.
    EXPECT_EQ(kapanis, 2);
    EXPECT_EQ(ui::openWindow("frmSozles"), nullptr);
    EXPECT_TRUE(seam.shown().empty());
}

} // namespace
