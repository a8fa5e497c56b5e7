#include "core/frmMain.h"

#include "core/Ayarlar.h"
#include "core/Bakim.h"
#include "core/Sema.h"
#include "core/Uygulama.h"
#include "core/Yukselt.h"
#include "core/frmIni.h"
#include "core/frmbackground.h"
#include "core/frmhakkinda.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

namespace {

// Firma without a row, or a Null where start-up needs a value; neden says which.
struct FirmaOkunamadi {
    QString neden;
};

// Start-up's steps on the company record: the series and the firm name, in this order.
void FirmaOku()
{
    db::RecordsetPtr rs =
        db::Baglanti().query(QStringLiteral("SELECT SozlesmeSeri, FaturaSeri, Soyadi FROM Firma LIMIT 1"));
    if (rs->eof())
        throw FirmaOkunamadi{QStringLiteral("Firma tablosunda kayıt yok.")};
    for (auto [kolon, deger] : {std::pair{"SozlesmeSeri", &FirmaSozlesmeSeri},
                                std::pair{"FaturaSeri", &FirmaFaturaSeri}, std::pair{"Soyadi", &FirmaAdi}}) {
        const QVariant v = rs->value(QString::fromLatin1(kolon));
        if (v.isNull())
            throw FirmaOkunamadi{QStringLiteral("Firma kaydında %1 boş.").arg(QString::fromLatin1(kolon))};
        *deger = v.toString();
    }
}

// Which window each window item opens.
struct PencereOgesi {
    QAction* frmMain::*oge;
    const char* pencere;
};

const PencereOgesi kPencereler[] = {
    {&frmMain::mnuFirma, "frmFirma"},
    {&frmMain::mnuMusteri, "frmMusteri"},
    {&frmMain::mnuOdunc, "frmSozles"},
    {&frmMain::mnuSozlesmeAll, "frmSozles"},
    {&frmMain::mnuHesap, "frmHesap"},
    {&frmMain::mnuTahsilat, "frmTahsilat"},
    {&frmMain::mnuSozNoDegis, "frmNoDegis"},
    {&frmMain::mnuKur, "frmDovizTanim"},
    {&frmMain::mnuMusteriBilgi, "frmMusteriBilgi"},
    {&frmMain::mnuCari, "frmMusteriDurum"},
    {&frmMain::mnuKesideci, "frmKesideciBilgi"},
    {&frmMain::mnuGelir, "frmRapor"},
    {&frmMain::mnuMaliye, "frmMaliye"},
    {&frmMain::mnuAyarlar, "frmIni"},
    {&frmMain::mnuAbout, "frmhakkinda"},
};

// Items that work on the database; without an open connection they stay disabled.
QAction* frmMain::* const kVeritabaniOgeleri[] = {
    &frmMain::mnuFirma,      &frmMain::mnuAraGuncel, &frmMain::mnuAyarYedek,    &frmMain::mnuBakim,
    &frmMain::mnuMusteri,    &frmMain::mnuOdunc,     &frmMain::mnuSozlesmeAll,  &frmMain::mnuHesap,
    &frmMain::mnuTahsilat,   &frmMain::mnuSozNoDegis, &frmMain::mnuKur,         &frmMain::mnuMusteriBilgi,
    &frmMain::mnuCari,       &frmMain::mnuKesideci,  &frmMain::mnuGelir,        &frmMain::mnuMaliye,
    &frmMain::mnuVersiyon,   &frmMain::mnuYTL,       &frmMain::mnuPulBedeli,
};

QAction* oge(QObject* sahip, QMenu* menu, const char* ad, const QString& baslik)
{
    auto* a = new QAction(baslik, sahip);
    a->setObjectName(QString::fromLatin1(ad));
    menu->addAction(a);
    return a;
}

QMenu* altMenu(QMenuBar* bar, const char* ad, const QString& baslik, QAction*& eylem)
{
    QMenu* m = bar->addMenu(baslik);
    m->setObjectName(QString::fromLatin1(ad));
    eylem = m->menuAction();
    eylem->setObjectName(QString::fromLatin1(ad));
    return m;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(TasarimBasligi());
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);
    mdiArea->viewport()->installEventFilter(this);
    ui::setFrame(this, mdiArea);

    ui::registerWindow(QStringLiteral("frmIni"), [] { return new frmIni; });
    ui::registerWindow(QStringLiteral("frmhakkinda"), [] { return new frmhakkinda; });

    MenuKur();
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { MenuDurumunuGuncelle(); });
    Baslat();
    MenuDurumunuGuncelle();
}

frmMain::~frmMain()
{
    if (ui::frame() == this)
        ui::setFrame(nullptr, nullptr);
}

void frmMain::MenuKur()
{
    QMenuBar* bar = menuBar();
    bar->installEventFilter(this);

    mnuDosyaMenu = altMenu(bar, "mnuDosya", QStringLiteral("Dosya"), mnuDosya);
    mnuFirma = oge(this, mnuDosyaMenu, "mnuFirma", QStringLiteral("Firma Bilgileri"));
    mnuAraGuncel = oge(this, mnuDosyaMenu, "mnuAraGuncel", QStringLiteral("Arama Bilgisi Güncelle"));
    mnuAyarYedek = oge(this, mnuDosyaMenu, "mnuAyarYedek", QStringLiteral("Ayarların Yedeğini Al"));
    mnuBakim = oge(this, mnuDosyaMenu, "mnuBakim", QStringLiteral("Veri Tabanı Bakımı"));
    mnuCikis = oge(this, mnuDosyaMenu, "mnuCikis", QStringLiteral("Çıkış"));

    mnuMusteri = new QAction(QStringLiteral("Müşteri"), this);
    mnuMusteri->setObjectName(QStringLiteral("mnuMusteri"));
    bar->addAction(mnuMusteri);

    mnuIslemMenu = altMenu(bar, "mnuIslem", QStringLiteral("İşlem"), mnuIslem);
    mnuOdunc = oge(this, mnuIslemMenu, "mnuOdunc", QStringLiteral("Sözleşme (Müşteri)"));
    mnuSozlesmeAll = oge(this, mnuIslemMenu, "mnuSozlesmeAll", QStringLiteral("Sözleşme (Hepsi)"));
    mnuHesap = oge(this, mnuIslemMenu, "mnuHesap", QStringLiteral("Hesaplama Ekranı"));
    mnuTahsilat = oge(this, mnuIslemMenu, "mnuTahsilat", QStringLiteral("Tahsilat"));
    mnuSozNoDegis = oge(this, mnuIslemMenu, "mnuSozNoDegis", QStringLiteral("Sözleşme No Değiş"));
    mnuKur = oge(this, mnuIslemMenu, "mnuKur", QStringLiteral("Kur Bilgisi Giriş"));

    mnuRaporMenu = altMenu(bar, "mnuRapor", QStringLiteral("Raporlar"), mnuRapor);
    mnuMusteriBilgi = oge(this, mnuRaporMenu, "mnuMusteriBilgi", QStringLiteral("Müsteri Bilgi"));
    mnuCari = oge(this, mnuRaporMenu, "mnuCari", QStringLiteral("Müşteri Cari Raporu"));
    mnuKesideci = oge(this, mnuRaporMenu, "mnuKesideci", QStringLiteral("Kesideci Bilgi"));
    mnuGelir = oge(this, mnuRaporMenu, "mnuGelir", QStringLiteral("Gelir Raporu"));
    mnuMaliye = oge(this, mnuRaporMenu, "mnuMaliye", QStringLiteral("Maliye Raporu"));

    mnuAyarlar = new QAction(QStringLiteral("Ayarlar"), this);
    mnuAyarlar->setObjectName(QStringLiteral("mnuAyarlar"));
    bar->addAction(mnuAyarlar);

    mnuAbout1Menu = altMenu(bar, "mnuAbout1", QStringLiteral("Hakkında"), mnuAbout1);
    mnuAbout = oge(this, mnuAbout1Menu, "mnuAbout", QStringLiteral("Hakkında"));
    mnuVersiyon = oge(this, mnuAbout1Menu, "mnuVersiyon", QStringLiteral("Versiyon Yükselt"));
    mnuYTL = oge(this, mnuAbout1Menu, "mnuYTL", QStringLiteral("YTL Dönüştürme İşlemi"));
    mnuPulBedeli = oge(this, mnuAbout1Menu, "mnuPulBedeli", QStringLiteral("Pul Bedeli Güncelleştirmesi"));

    // Stored hidden; nothing shows them.
    mnuSozNoDegis->setVisible(false);
    mnuYTL->setVisible(false);
    mnuPulBedeli->setVisible(false);

    for (QMenu* m : {mnuDosyaMenu, mnuIslemMenu, mnuRaporMenu, mnuAbout1Menu})
        connect(m, &QMenu::aboutToShow, this, &frmMain::MenuDurumunuGuncelle);

    connect(mnuFirma, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmFirma")); });
    connect(mnuAraGuncel, &QAction::triggered, this, [this] { Komut(&AramaBilgisiGuncelle); });
    connect(mnuAyarYedek, &QAction::triggered, this, [this] { Komut(&AyarYedekAl); });
    connect(mnuBakim, &QAction::triggered, this, [this] { Komut(static_cast<void (*)()>(&VeriTabaniBakimi)); });
    // Ends the program at once: no window is asked or closed.
    connect(mnuCikis, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
    connect(mnuMusteri, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmMusteri")); });
    connect(mnuOdunc, &QAction::triggered, this, [this] {
        MusteriModu = true;
        PencereAc(QStringLiteral("frmSozles"));
    });
    connect(mnuSozlesmeAll, &QAction::triggered, this, [this] {
        MusteriModu = false;
        PencereAc(QStringLiteral("frmSozles"));
    });
    connect(mnuHesap, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmHesap")); });
    connect(mnuTahsilat, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmTahsilat")); });
    connect(mnuSozNoDegis, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmNoDegis")); });
    connect(mnuKur, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmDovizTanim")); });
    connect(mnuMusteriBilgi, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmMusteriBilgi")); });
    connect(mnuCari, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmMusteriDurum")); });
    connect(mnuKesideci, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmKesideciBilgi")); });
    connect(mnuGelir, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmRapor")); });
    connect(mnuMaliye, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmMaliye")); });
    connect(mnuAyarlar, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmIni")); });
    connect(mnuAbout, &QAction::triggered, this, [this] { PencereAc(QStringLiteral("frmhakkinda")); });
    connect(mnuVersiyon, &QAction::triggered, this, [this] { Komut(&VersiyonYukselt); });
    connect(mnuYTL, &QAction::triggered, this, [this] { Komut(&YTLDonusturme); });
    connect(mnuPulBedeli, &QAction::triggered, this, [this] { Komut(&PulBedeliGuncelle); });
}

bool frmMain::VeritabaniKullanilir() const
{
    // Without the company record only that record can be entered: the series and the
    // firm name that every other window relies on are empty.
    return db::Baglanti().isOpen() && durum_ != BaslangicDurumu::FirmaHatasi;
}

void frmMain::MenuDurumunuGuncelle()
{
    const bool acik = VeritabaniKullanilir();
    for (QAction* frmMain::*o : kVeritabaniOgeleri)
        (this->*o)->setEnabled(acik);
    for (const PencereOgesi& p : kPencereler) {
        QAction* a = this->*p.oge;
        const bool veritabani = std::find(std::begin(kVeritabaniOgeleri), std::end(kVeritabaniOgeleri), p.oge)
            != std::end(kVeritabaniOgeleri);
        a->setEnabled(ui::hasWindow(QString::fromLatin1(p.pencere)) && (!veritabani || acik));
    }
    mnuFirma->setEnabled(ui::hasWindow(QStringLiteral("frmFirma")) && db::Baglanti().isOpen());
}

void frmMain::FirmaYenidenOku()
{
    // The background keeps the name it was made with; the title follows the saved record.
    if (durum_ != BaslangicDurumu::FirmaHatasi && durum_ != BaslangicDurumu::Hazir)
        return;
    if (!db::Baglanti().isOpen())
        return;
    try {
        FirmaOku();
        setWindowTitle(CerceveBasligi(FirmaAdi));
        durum_ = BaslangicDurumu::Hazir;
    } catch (const FirmaOkunamadi&) {
    } catch (const db::Error&) {
    }
    MenuDurumunuGuncelle();
}

void FirmaKaydedildi()
{
    if (auto* ana = qobject_cast<frmMain*>(ui::frame()))
        ana->FirmaYenidenOku();
}

void frmMain::PencereAc(const QString& ad)
{
    // A guard for items triggered while their state is stale: nothing opens a window
    // that is not there or that needs the closed database.
    MenuDurumunuGuncelle();
    for (const PencereOgesi& p : kPencereler)
        if (ad == QLatin1String(p.pencere) && !(this->*p.oge)->isEnabled())
            return;
    ui::showChild(ad);
}

void frmMain::Komut(void (*komut)())
{
    MenuDurumunuGuncelle();
    if (!VeritabaniKullanilir())
        return;
    komut();
    MenuDurumunuGuncelle();
}

void frmMain::Baslat()
{
    BinlikAyiriciBul();
    if (WindowsDizini().isEmpty()) {
        ui::MsgBox(QStringLiteral("Windows Dizini Bulunamadı!!!"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("ÖNEMLİ HATA"));
        durum_ = BaslangicDurumu::WindowsDizinYok;
        return;
    }
    IniDosya = WindowsDizini() + QStringLiteral("/doruval.ini");

    // Start-up owns the connection; it is open only when start-up opened it.
    if (db::Baglanti().isOpen())
        db::Baglanti().close();

    durum_ = BaslangicDurumu::AyarHatasi;
    try {
        AyarlarYuklendi = false;
        AyarOku();
        AyarlarYuklendi = true;
        if (!AyarDosyasiNotu().isEmpty())
            ui::MsgBox(AyarDosyasiNotu(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("UYARI"));

        durum_ = BaslangicDurumu::VeritabaniHatasi;
        db::Baglanti().open(VeritabaniYolu(ui::programDir()));
        BaslangicYukselt();

        durum_ = BaslangicDurumu::FirmaHatasi;
        FirmaOku();
        setWindowTitle(CerceveBasligi(FirmaAdi));
        durum_ = BaslangicDurumu::Hazir;
    } catch (const AyarHatasi& h) {
        BaslatmaHatasi(h.mesaj);
    } catch (const FirmaOkunamadi& f) {
        BaslatmaHatasi(f.neden);
    } catch (const db::Error& e) {
        // A statement that fails on Firma is a fault of the file, not a missing record.
        if (durum_ == BaslangicDurumu::FirmaHatasi)
            durum_ = BaslangicDurumu::VeritabaniHatasi;
        BaslatmaHatasi(e.description());
    } catch (const std::exception& e) {
        if (durum_ == BaslangicDurumu::FirmaHatasi)
            durum_ = BaslangicDurumu::VeritabaniHatasi;
        BaslatmaHatasi(QString::fromLocal8Bit(e.what()));
    }
}

void frmMain::BaslatmaHatasi(const QString& neden)
{
    // Only a failed read of Firma keeps the connection: the company record can then
    // be entered through "Firma Bilgileri" without which the program could never start.
    if (durum_ != BaslangicDurumu::FirmaHatasi && db::Baglanti().isOpen())
        db::Baglanti().close();
    // The fixed text, and on a second line what failed.
    ui::MsgBox(QStringLiteral("Veri tabanı açılamadı. Ayarlarınızı kontrol ediniz!\n") + neden, ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("HATA"));
    // The window places itself on the frame when it loads, so it waits for the frame
    // to be shown at its full size.
    if (isVisible())
        ui::showChild(QStringLiteral("frmIni"));
    else
        ayarPenceresiBekliyor_ = true;
}

void frmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!ayarPenceresiBekliyor_)
        return;
    ayarPenceresiBekliyor_ = false;
    QTimer::singleShot(0, this, [this] {
        ArkaPlan();
        ui::showChild(QStringLiteral("frmIni"));
    });
}

void frmMain::ArkaPlan()
{
    // Painted as the client area's background, beneath every working window: neither a
    // resize nor a click on the empty part of the frame brings it in front of them.
    if (!arkaPlan_)
        arkaPlan_ = new frmbackground;
    ui::setAreaBackground(arkaPlan_);
}

void frmMain::closeEvent(QCloseEvent* e)
{
    ui::closeAllChildren();
    // A child that refused to close keeps the frame open.
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (s->isVisible()) {
            e->ignore();
            return;
        }
    e->accept();
}

bool frmMain::eventFilter(QObject* o, QEvent* e)
{
    // The client area follows every resize of the frame, once the frame has laid it out.
    if (o == mdiArea->viewport() && e->type() == QEvent::Resize && isVisible())
        ArkaPlan();
    if (o == menuBar() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress))
        MenuDurumunuGuncelle();
    return QMainWindow::eventFilter(o, e);
}
