#pragma once
// The settings window "Program Çalışma Ayarları": every key of doruval.ini, written back on "Kaydet".
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmIni : public QWidget {
    Q_OBJECT
public:
    explicit frmIni(QWidget* parent = nullptr);

    // Frame "Fatura Yazıcı Ayarları"
    QGroupBox* fraFatura;
    QComboBox* cmbFatura;
    QLineEdit* txtFatura;
    QLineEdit* txtBasBosluk;
    QLineEdit* txtSonBosluk;
    QLineEdit* txtIsimBas;
    QLineEdit* txtTarihBas;
    QLineEdit* txtVergiBas;
    QLineEdit* txtTarihAtla;
    QLineEdit* txtVergiAtla;
    QLineEdit* txtTutarSatir;
    QLineEdit* txtTutarBosluk;
    QLineEdit* txtDetayAtla;
    QLineEdit* txtYeniSayfaAtla;
    QCheckBox* chkSayfaBasi;
    QCheckBox* chkPulBedeli;

    // Frame "Sözleşme Ayarları"
    QGroupBox* fraSozlesme;
    QComboBox* cmbSozlesme;
    QLineEdit* txtSozlesme;
    QLineEdit* txtIlave;
    QLineEdit* txtLimitAdet;
    QLineEdit* txtDetayBasBosluk;
    QCheckBox* chkMasraf;
    QCheckBox* chkHaftaSonu;
    QCheckBox* chkOrtalamaGun;
    QCheckBox* chkHesapla;
    QCheckBox* chkDetayToplam;
    QPushButton* cmdSipTanim;

    QCheckBox* chkIslem;
    QCheckBox* chkYTL;   // hidden
    QPushButton* cmdVazgec;
    QPushButton* cmdKaydet;

    // The window's activation; its first one fills every field from the file and the record.
    void Etkinlestir();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Yukle();
    void YaziciSecildi(QComboBox* liste, QLineEdit* kutu);
    void YaziciGoster(QComboBox* liste, QLineEdit* kutu, const QString& ad);
    void Kaydet();
    bool SayilarGecerli();

    bool yuklendi_ = false;
    bool dolduruldu_ = false;
};
