#pragma once
// The contract window: one contract header at a time with the grid of its cheques and
// notes, opened for one customer's contracts or for all of them.
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Database.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class MusteriListeModeli;
struct MusteriDefteri;
namespace ui { class DataGrid; }

class frmSozles : public QWidget {
    Q_OBJECT
public:
    explicit frmSozles(QWidget* parent = nullptr);
    ~frmSozles() override;

    // Read and written by the invoice window, the search dialog and the statement.
    qint32 AktifSozlesmeID = 0;     // the contract shown, 0 with none
    qint32 BulunanSozlesmeID = 0;   // the search dialog's choice, 0 without one

    // Public procedures.
    void Goster();
    void bosalt();
    void BilgiBul();
    void KontrolText(bool etkin);
    void KontrolButon(const QString& durum);   // "Normal", "Edit" or "Bos"
    void CekBosalt();
    void TutarHesap();
    void Gorunum(bool gorunur);
    void SozNoBul();
    void Bekle(int16_t n);

    // The header's save (the save button and the document entry); true when stored.
    bool SozlesmeKaydet();

    // Window state.
    int SozlesmeModu = 0;       // 0 browsing, 1 editing a stored contract, 2 new contract
    int BelgeModu = 3;          // 3 adding a document, 1 correcting one
    int16_t BelgeSayisi = 0;
    QString AktifSeri;          // exactly 2 characters
    QString GunYazisi;
    double OdenecekTutar = 0;
    int16_t ilaveGun = 0;
    bool HesaplaBayragi = false;   // amounts computed from the documents, else typed
    qint32 EskiSozlesmeNo = 0;
    qint32 DuzeltilenGirisNo = 0;
    std::array<QString, 5> SonDegerler;   // 1 drawer, 2 bank, 3 branch, 4 account

    // The contract list the window browses: contract keys in the list's order.
    bool SozlesmeListesiAcik() const { return listeAcik_; }
    long SozlesmeSayisi() const { return long(liste_.size()); }
    long SozlesmeSirasi() const;               // 0-based; -1 when past the end or closed
    void SozlesmeSirasinaGit(long sira);       // clamped to the list
    // Moves to that contract (searching from the first); false leaves the list where it was.
    bool SozlesmeIDBul(qint32 id);
    // The documents of the contract shown, as the grid shows them.
    db::RecordsetPtr BelgeListesi() const { return belgeler_; }
    // True while a printout runs: the window takes no input and cannot close.
    bool Yazdiriliyor() const { return yazdiriliyor_; }

    // Length of Bekle's tick in milliseconds (1000; tests set 0: no wait).
    static void BekleAdimiAyarla(int ms);
    static int BekleAdimi();

    // Header.
    QLineEdit* txtTarih;
    QLineEdit* txtSozlesmeNo;
    QPushButton* cmdSozNoBul;
    QLineEdit* txtTutar;
    QLineEdit* txtFaizTutar;
    QLineEdit* txtOdenecek;
    QLineEdit* txtValor;
    QCheckBox* chkHesapla;
    QGroupBox* Frame1;
    QLineEdit* txtFaizOran;
    QLineEdit* txtGecikmeOran;
    QLineEdit* txtIskontoOran;
    QLabel* lblFaizGun;
    QLabel* lblToplam;
    QLineEdit* txtOldSeriNo;    // never visible
    QLineEdit* txtMusteriNo;    // never visible

    // Customer.
    QGroupBox* frmSearch;
    QComboBox* cmbAd;
    QLabel* Label1;             // "Soyad, Ad:"
    QPushButton* cmdMusDetay;
    QPushButton* cmdBilgiGoster;
    QPushButton* cmdFind;

    // Navigation and commands.
    QPushButton* cmdFirst;
    QPushButton* cmdPrev;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QPushButton* cmdNew;
    QPushButton* cmdEdit;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdSil;
    QPushButton*& cmdsil = cmdSil;   // the same button, as the invoices name it
    QPushButton* cmdFatura;
    QPushButton* cmdYazdir;
    QPushButton* cmdBordro;
    QPushButton* cmdExit;

    // Documents.
    QGroupBox* frmCek;
    QComboBox* cmbTip;
    QLineEdit* txtKesideci;
    QLineEdit* txtBanka;
    QLineEdit* txtSube;
    QLineEdit* txtHesapNo;
    QLineEdit* txtCekNo;
    QLineEdit* txtVade;
    QLineEdit* txtGun;
    QLineEdit* txtMeblag;
    QComboBox* cmbDoviz;
    QPushButton* cmdDetayEkle;
    QPushButton* cmdVazgec;
    QPushButton* cmdDetaySil;
    QPushButton* cmdCekDuzelt;
    ui::DataGrid* dGridDetay;

    QTimer* tmrBekle;

    // Handlers, public so that the other windows' tests can run them as the buttons do.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdSil_Click();
    void cmdCancel_Click();
    void cmdFatura_Click();
    void cmdFind_Click();
    void cmdBordro_Click();
    void cmdYazdir_Click();
    void cmdDetayEkle_Click();
    void cmdDetaySil_Click();
    void cmdVazgec_Click();
    void cmdCekDuzelt_Click();
    void dGridDetay_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void kur();
    void Form_Load();
    void MusteriBul();
    bool adGoster(const QString& musteriNo);   // selects that customer's name; false when not in the list
    void listelenenMusteriyeDon();              // customer mode: back to the listed customer
    void HesapKilit();
    void TumunuSec(const QString& ad);
    bool cmbAd_Validate();
    void cmbAd_GotFocus();
    void cmdBilgiGoster_Click();
    void cmdMusDetay_Click();
    void cmdFirst_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void chkHesapla_Click();
    void cmbTip_Click();
    void cmbTip_LostFocus();
    void kutuAyrildi(QLineEdit* kutu);
    bool tutarDogrula(QLineEdit* kutu);
    void anahtarBirakildi(QLineEdit* kutu, int tus);

    bool kaydet();                              // the writes of the save, after its checks
    void hataGoster(const QString& aciklama, const QString& baslik);
    void listeOku(qint32 konumlanacak);         // (re-)reads the contract list
    void belgeleriOku(std::optional<qint32> sozlesmeID);   // (re-)reads and binds the documents; none without a key
    bool faturaEngeli();                        // the invoice guard of change and delete
    bool belgeYazVeKaydet(const std::function<void()>& yaz);
    void duzeltmeBaslat();
    bool gridBelgede() const;
    bool tamSayi(const QLineEdit* kutu, qint32 enAz, qint32 enCok, qint32* deger) const;
    std::vector<QWidget*> metinKutulari() const;
    std::vector<QWidget*> sozlesmeAlani() const;   // what Gorunum shows and hides

    bool musteriModu_ = false;                  // the mode the window opened in
    bool ilkGosterim_ = true;
    bool listeAcik_ = false;
    std::optional<QVariant> listeMusteri_;      // the customer whose contracts are listed; all when unset
    std::vector<qint32> liste_;                 // the contract list's keys
    long konum_ = 0;                            // current row; liste_.size() past the end
    db::RecordsetPtr belgeler_;
    std::unique_ptr<MusteriDefteri> musteriler_;
    MusteriListeModeli* adModel_;
    std::vector<int> adSirasi_;                 // name-list row of each customer of the book
    int adSecili_ = -1;                         // the chosen name entry, -1 when typed
    std::vector<QLabel*> etiketler_;
    bool yazildi_ = false;                      // the focused amount box's text was edited
    bool yazdiriliyor_ = false;
    int timerSayac_ = 0;
};

// The contract invoice window, made for the contract window that asks for it and shown
// modally over it. Until one is set, "Fatura" stays disabled. An empty function unsets it.
void FaturaPenceresiKaydet(std::function<QDialog*(frmSozles*)> yap);
// The contract search behind "Sözleşme Ara".
void SozlesmeBulKaydet(std::function<void(frmSozles*)> bul);
// The document statement behind "Bordro".
void SozlesmeBordroKaydet(std::function<void(frmSozles*)> bordro);
// The contract printout behind "Yazdır"; sabit chooses the fixed layout.
void SozlesmeYaziciKaydet(std::function<void(frmSozles*, bool sabit)> yazdir);
