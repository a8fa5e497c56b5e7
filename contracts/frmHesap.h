#pragma once
// "Hesaplama Ekranı": the calculation worksheet. One what-if loan, kept in the scratch
// tables Hesap and HesapDetay from one opening (and one run of the program) to the next.
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/Database.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class MusteriListeModeli;
struct MusteriDefteri;
namespace ui { class DataGrid; }

class frmHesap : public QWidget {
    Q_OBJECT
    // The worksheet statement reads the last computation's tax and expense through these.
    Q_PROPERTY(double VergiTutari MEMBER VergiTutari)
    Q_PROPERTY(double MasrafToplami MEMBER MasrafToplami)
public:
    explicit frmHesap(QWidget* parent = nullptr);
    ~frmHesap() override;

    void Goster();
    void bosalt();
    void BilgiBul();
    void KontrolText(bool etkin);
    void KontrolButon(const QString& durum);
    void CekBosalt();
    void TutarHesap();
    void Gorunum(bool gorunur);

    // The worksheet's state; the statement reads the last computation's figures.
    qint32 AktifSozlesmeID = 0;
    int SozlesmeModu = 0;           // 0 browsing, 1 editing, 2 new calculation
    int BelgeModu = 0;              // 3 (or 0) adding, 1 correcting
    qint32 DuzeltilenGirisNo = 0;
    int BelgeSayisi = 0;
    bool HesaplaBayragi = false;
    int IlaveGunSayisi = 0;
    double OdenecekTutar = 0;
    QString GunYazisi;
    double MasrafToplami = 0;
    double VergiTutari = 0;

    QGroupBox* frmSearch;
    QLabel* Label1;
    QComboBox* cmbAd;
    QLineEdit* txtMusteriNo;
    QLineEdit* txtTarih;
    QLineEdit* txtValor;
    QLineEdit* txtFaizOran;
    QLineEdit* txtMasraf;
    QGroupBox* frmCek;
    QLineEdit* txtVade;
    QLineEdit* txtGun;
    QLineEdit* txtMeblag;
    QPushButton* cmdDetayEkle;
    QPushButton* cmdVazgec;
    QPushButton* cmdDetaySil;
    ui::DataGrid* dGridDetay;
    QPushButton* cmdCekDuzelt;
    QLineEdit* txtTutar;
    QLineEdit* txtFaizTutar;
    QLineEdit* txtVergiProv;
    QLineEdit* txtOdenecek;
    QLabel* lblFaizGun;
    QPushButton* cmdNew;
    QPushButton* cmdBordro;
    QPushButton* cmdExit;
    std::array<QLabel*, 9> lblField{};    // by the index the labels carry: 0, 2..8
    std::array<QLabel*, 9> lblEtiket{};   // 0, 7, 8

    // The header save; true when the header row was stored. The statement runs it first.
    bool HesapKaydet();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void Form_Load();
    void MusteriBul();
    void DuzenlemeBaslat();
    void HesapKilit();
    void TumunuSec(const QString& ad);
    void belgeleriAc();
    void belgeyiYukle();
    bool cmbAd_Validate();
    bool tutarKutusu(QLineEdit* kutu);
    void tutarKuraliniUygula(QLineEdit* kutu);
    void hata(const QString& aciklama, const QString& baslik);

    void cmdDetayEkle_Click();
    void cmdVazgec_Click();
    void cmdDetaySil_Click();
    void cmdCekDuzelt_Click();
    void dGridDetay_DblClick();
    void cmdNew_Click();
    void cmdBordro_Click();

    db::RecordsetPtr baslik_;    // the header rows
    db::RecordsetPtr belgeler_;  // the documents shown in the grid
    std::unique_ptr<MusteriDefteri> musteriler_;
    MusteriListeModeli* adModel_ = nullptr;
    int adSecili_ = -1;          // the chosen name entry; -1 when the text was typed
    bool yuklendi_ = false;
};
