#pragma once
// "Maliye Raporu Hazırla": the tax-authority transfer file of a period of whole months, with
// the list of faulty tax numbers, the grid of the transferred rows and their check file.
#include <QWidget>

#include "platform/Database.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class DataGrid; }

class frmMaliye : public QWidget {
    Q_OBJECT
public:
    explicit frmMaliye(QWidget* parent = nullptr);
    ~frmMaliye() override;

    QLabel* lblEtiket[3];
    QComboBox* cmbYear[2];
    QComboBox* cmbAy[2];
    QLineEdit* txtLimit;
    QPushButton* cmdHazirla;
    QLabel* lblAdres;
    QLabel* lblMesaj;
    ui::DataGrid* DataGrid1;
    QPushButton* cmdCSV;
    QPushButton* cmdExit;

    void Form_Load();
    void cmdHazirla_Click();
    void cmdCSV_Click();
    bool Calisiyor() const { return calisiyor_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void kur();
    bool txtLimit_LostFocus();
    void GridAyarla();
    void kilitle(bool kilit);

    db::RecordsetPtr secim_;
    bool yuklendi_ = false;
    bool calisiyor_ = false;
};

// Writes each of the result set's current MusteriNo and Soyadi as a line of its own.
void MusteriBilgiYaz(const db::Recordset& rs, QByteArray& dosya);
