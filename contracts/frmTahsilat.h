#pragma once
// "Tahsilatlar": the documents falling due, whether each was collected, and the change of
// a document's collection date through the payment dialog.
#include "contracts/Tahsilat.h"
#include "platform/Database.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class DataGrid; }

class frmTahsilat : public QWidget {
    Q_OBJECT
public:
    explicit frmTahsilat(QWidget* parent = nullptr);
    ~frmTahsilat() override;

    std::array<QLineEdit*, 2> txtTarih;   // "Başlangıç:", "Bitiş:"
    QComboBox* cmbBanka;
    QLineEdit* txtKesideci;
    QLineEdit* txtCekNo;
    QLineEdit* txtTopAdet;
    QLineEdit* txtTopTutar;
    QLineEdit* txtSizAdet;
    QLineEdit* txtSizTutar;
    QLabel* lblDuyuru;
    QLabel* lblOdemeTarih;
    QLabel* lblCevap;
    QPushButton* cmdListe;
    QPushButton* cmdCiftTik;
    QPushButton* cmdYazdir;
    QPushButton* cmdExit;
    ui::DataGrid* grdCek;

    db::Recordset* liste() const { return rs_.get(); }

    void Form_Load();
    void cmdListe_Click();
    void DurumDegistir();
    void cmdYazdir_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toplamlariYaz();

    db::RecordsetPtr rs_;
    db::FillWatch izle_;
    TahsilatSayaci sayac_;
    bool toplamVar_ = false;   // the totals of the listing are shown
    QString listeBas_, listeBit_;   // the last listing's date texts
    bool yuklendi_ = false;
};
