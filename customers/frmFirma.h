#pragma once
// "Doruval Firma Bilgileri": the lender's own company record, the one row of Firma.
#include <QWidget>
#include <array>

#include "platform/Database.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmFirma : public QWidget {
    Q_OBJECT
public:
    explicit frmFirma(QWidget* parent = nullptr);
    ~frmFirma() override;

    // Shows the current row of the record set in the fields.
    void Goster();

    // The label column; elements 3, 4 and 5 name the three name rows.
    std::array<QLabel*, 12> lblAlan{};
    QLabel* lblNot;

    QLineEdit* txtKurulusKod;
    QLineEdit* txtVergiKimlikNo;
    QComboBox* cmbTur;
    QLineEdit* txtSoyadi;
    QLineEdit* txtAdi;
    QLineEdit* txtBabaAdi;
    QLineEdit* txtAdres;
    QLineEdit* txtIlce;
    QLineEdit* txtPostaKod;
    QComboBox* cmbIl;
    QLineEdit* txtFaturaSeri;
    QLineEdit* txtSozlesmeSeri;

    QPushButton* cmdUpdate;
    QPushButton* cmdCancel;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void Form_Load();
    void ilDoldur();
    void kayitAc();
    void cmbTur_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void Command1_Click();

    db::RecordsetPtr rs_;
    bool yuklendi_ = false;
};

// Writes the company record: updates every Firma row, and inserts the row when the table
// has none. Texts are stored as given, never as Null. db::Error on failure.
struct FirmaBilgisi {
    QString Kuruluskod, VergiKimlikNo;
    int Tur = 2;
    QString Soyadi, Adi, BabaAdi, Adres, Ilce, PostaKod;
    int IlKod = 0;
    QString FaturaSeri, SozlesmeSeri;
};
void FirmaKaydet(db::Connection& c, const FirmaBilgisi& f);
