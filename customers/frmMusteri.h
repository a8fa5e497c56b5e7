#pragma once
// "Müşteri Giriş": the customer register window.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Database.h"

class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class QPushButton;
class MusteriListeModeli;
struct MusteriDefteri;

class frmMusteri : public QWidget {
    Q_OBJECT
public:
    explicit frmMusteri(QWidget* parent = nullptr);
    ~frmMusteri() override;

    // Public operations, in their declared order.
    void Goster();
    void Kontrol(bool etkin);
    void KontrolDurum(const QString& durum);   // "Bos", "Edit" or "Normal"
    void bosalt();
    void ComboDoldur();
    void KisiBul(qint32 musteriNo);            // called by the search dialog

    // The warning shown when a lookup would leave a record that is being entered or changed.
    static QString DuzenlemeUyarisi();

    // The register's current row, 1-based (0 with none), and its row count.
    long KayitSirasi() const { return pos_ + 1; }
    long KayitSayisi() const;
    uint8_t YeniKayit = 0;
    bool AramaAktif = true;

    // Record fields, in entry order.
    QLineEdit* txtMusteriNo;
    QPushButton* cmdKodBelirle;
    QLineEdit* txtSoyadi;
    QLineEdit* txtAdi;
    QLineEdit* txtBabaAdi;
    QLineEdit* txtVergiDairesi;
    QLineEdit* txtVergiKimlikNo;
    QLineEdit* txtAdres;
    QLineEdit* txtIlce;
    QLineEdit* txtPostaKod;
    QComboBox* cmbIl;
    QLineEdit* txtUlkeKod;
    QLineEdit* txtTCKimlikNo;
    QComboBox* cmbUyruk;
    QComboBox* cmbHukukiBolum;
    QComboBox* cmbHukukiYapi;
    QComboBox* cmbVekilDurum;
    QGroupBox* Frame1;
    QLineEdit* txtVekilVergiKimlikNo;
    QLineEdit* txtVekilSoyad;
    QLineEdit* txtVekilad;

    QGroupBox* frmSearch;
    QComboBox* cmbNo;
    QComboBox* cmbAd;
    QLabel* lblDurum;

    QPushButton* cmdFirst;
    QPushButton* cmdPrev;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
    QPushButton* cmdEdit;
    QPushButton* cmdNew;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdExit;
    QPushButton* cmdSil;
    QPushButton* cmdAra;
    QPushButton* cmdEtiket;

    QMenuBar* menuBar;
    QAction* mnuFaturaEk;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void referanslariDoldur();
    void hukukiYapiDoldur();
    void vekilCerceve();
    void vekilSec(int sira);
    void numaraBul();
    void adBul();
    bool aramaDuzenlemedeReddet(const QString& hedefNo);
    bool numaraDogrula();
    bool duzenlemede() const;
    std::vector<QWidget*> veriKontrolleri() const;

    void cmdFirst_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdEdit_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdSil_Click();
    void cmdAra_Click();
    void cmdEtiket_Click();
    void cmdKodBelirle_Click();
    void mnuFaturaEk_Click();

    struct HukukiSatir {
        QString kategori;
        int kod;
        QString durum;
    };
    std::vector<HukukiSatir> hukuki_;
    void kayitlariOku();           // (re-)reads the register; first row
    bool satirVar() const { return pos_ >= 0; }
    QVariant kayitli(const char* alan) const;   // the shown customer's stored column

    std::unique_ptr<MusteriDefteri> defter_;
    long pos_ = -1;                // current row, -1 when none
    db::RecordsetPtr kayit_;       // the current customer's row, all columns
    MusteriListeModeli* noModel_;
    MusteriListeModeli* adModel_;
    int adSecili_ = -1;   // the name entry chosen from the list, -1 when the text was typed
    bool ilkGosterim_ = true;
};

// The free invoice window behind "Sözleşmesiz Fatura Basımı", made for the register window
// that asks for it and shown modally over it. The invoices set it when they start; until
// then the command stays disabled. An empty function unsets it.
using SerbestFaturaPenceresi = std::function<QDialog*(frmMusteri* kayit)>;
void SerbestFaturaPenceresiKaydet(SerbestFaturaPenceresi yap);
