#pragma once
// The main window: the multiple-document frame, its menus and the start-up.
#include "core/Baslangic.h"
#include "core/frmbackground.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the frame and runs the start-up (the window's load).
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Places and shows the background window; runs on every resize of the frame.
    void ArkaPlan();
    // The background window, once the frame has been shown.
    frmbackground* ArkaPlanPenceresi() const { return arkaPlan_; }

    BaslangicDurumu durum() const { return durum_; }
    // Start-up found no configuration folder: the program ends without showing the frame.
    bool sonlandi() const { return durum_ == BaslangicDurumu::WindowsDizinYok; }

    // Enables each item whose window is registered and whose data can be reached; runs
    // when a menu is about to show, and may be called after registering windows.
    void MenuDurumunuGuncelle();

    // After the company record is saved: start-up's series, firm name and title steps run
    // again (the title shows the new name at once); when start-up had failed on the record,
    // every item is enabled on success.
    void FirmaYenidenOku();

    QMdiArea* mdiArea;

    QMenu* mnuDosyaMenu;
    QAction* mnuDosya;
    QAction* mnuFirma;
    QAction* mnuAraGuncel;
    QAction* mnuAyarYedek;
    QAction* mnuBakim;
    QAction* mnuCikis;
    QAction* mnuMusteri;
    QMenu* mnuIslemMenu;
    QAction* mnuIslem;
    QAction* mnuOdunc;
    QAction* mnuSozlesmeAll;
    QAction* mnuHesap;
    QAction* mnuTahsilat;
    QAction* mnuSozNoDegis;
    QAction* mnuKur;
    QMenu* mnuRaporMenu;
    QAction* mnuRapor;
    QAction* mnuMusteriBilgi;
    QAction* mnuCari;
    QAction* mnuKesideci;
    QAction* mnuGelir;
    QAction* mnuMaliye;
    QAction* mnuAyarlar;
    QMenu* mnuAbout1Menu;
    QAction* mnuAbout1;
    QAction* mnuAbout;
    QAction* mnuVersiyon;
    QAction* mnuYTL;
    QAction* mnuPulBedeli;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MenuKur();
    void Baslat();
    void BaslatmaHatasi(const QString& neden);
    bool VeritabaniKullanilir() const;
    void PencereAc(const QString& ad);
    void Komut(void (*komut)());

    BaslangicDurumu durum_ = BaslangicDurumu::Hazir;
    QPointer<frmbackground> arkaPlan_;
    bool ayarPenceresiBekliyor_ = false;
};
