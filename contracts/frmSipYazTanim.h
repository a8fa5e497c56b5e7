/*
 * Declares a window whose controls are public while its handlers are private and run from signals
 * connected in kur. Two members steer it: id_ names the row being edited, and yuklendi_ limits the
 * loading to the first show.
 */
#pragma once
// "Sipariş Yazıcı Tanımlama Ekranı": the rows of the contract print layout SozlesmeTanim,
// listed in a grid, added, changed and deleted.
#include <QWidget>

#include "platform/Database.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class DataGrid; }

class frmSipYazTanim : public QWidget {
    Q_OBJECT
public:
    explicit frmSipYazTanim(QWidget* parent = nullptr);
    ~frmSipYazTanim() override;

    QLabel* lblSira;
    QLineEdit* txtSira;
    QLabel* lblSutun;
    QLineEdit* txtSutun;
    QLabel* lblTip;
    QComboBox* cmbTip;
    QLabel* lblAlan;
    QComboBox* cmbAlan;
    QLineEdit* txtDetay;
    QLabel* lblFormat;
    QComboBox* cmbFormat;
    QLabel* lblBoy;
    QLineEdit* txtBoy;
    QLabel* lblDecimal;
    QLineEdit* txtDecimal;
    ui::DataGrid* DataGrid1;
    QPushButton* cmdEkle;
    QPushButton* cmdsil;
    QPushButton* cmdVazgec;
    QPushButton* cmdCikis;

    // ID of the row last opened or inserted; 0 before that and after "Vazgeç" or a delete.
    qlonglong seciliID() const { return id_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void Form_Load();
    void cmbTip_Click();
    void DataGrid1_DblClick();
    void cmdEkle_Click();
    void cmdsil_Click();
    void cmdVazgec_Click();
    void AlanGorunum(int alan, int format, int boy, int decimal);
    void GridDuzen();
    void GirisTemizle();
    qlonglong YeniID();
    // Fills the argument of each visible box; false means that the message has already been shown.
    bool sayilarGecerli(QVariant& sira, QVariant& sutun, QVariant& boy, QVariant& decimal);
    void yenile();
    void hata(const db::Error& e);

    // Null until Form_Load has run its query, and also after that query failed.
    db::RecordsetPtr rs_;
    qlonglong id_ = 0;
    bool yuklendi_ = false;
};
