#pragma once
// "Müşteri Bul": the modal customer search behind "Bul" of the register window.
#include <QDialog>
#include <QString>

#include "platform/Database.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMusteri;
namespace ui { class DataGrid; }

// The search's statement and parameters: criterion 0 "Ad Soyad", 1 "Adres"; the typed text
// matches its letters literally, anywhere (icinde) or at the start. The rows come unordered;
// the dialog orders them by AdSoyad.
struct MusteriAramaSorgusu {
    QString sql;
    QVariantList parametreler;
};
// The most characters the search box takes.
constexpr int kAramaUzunlugu = 100;
MusteriAramaSorgusu MusteriAramaSorgusuOlustur(int kriter, const QString& aranan, bool icinde);

class frmBul : public QDialog {
    Q_OBJECT
public:
    explicit frmBul(frmMusteri* acan, QWidget* parent = nullptr);
    ~frmBul() override;

    db::Recordset* sonuc() const { return rs_.get(); }

    QComboBox* cmbKriter;
    QLineEdit* txtAranacak;
    QCheckBox* chkAraTip;
    QLabel* lblcount;
    ui::DataGrid* grdSonuc;
    QPushButton* cmdAra;
    QPushButton* cmdSec;
    QPushButton* cmdVazgec;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdAra_Click();
    void cmdSec_Click();

    frmMusteri* acan_;
    db::RecordsetPtr rs_;
    bool yerlesti_ = false;
};
