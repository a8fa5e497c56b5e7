#pragma once
// "Müşteri Risk Durumu": one customer's or every customer's cheques and notes, in four
// modes against today, with their count, total and plain averages.
#include <QString>
#include <QWidget>

#include "platform/Database.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class DataGrid;
class StringListModel;
}

class frmMusteriBilgi : public QWidget {
    Q_OBJECT
public:
    explicit frmMusteriBilgi(QWidget* parent = nullptr);
    ~frmMusteriBilgi() override;

    // 0 every document (or those collected in the boxes' range), 1 still to be collected,
    // 2 unbacked, 3 collected.
    void Goster(int mod);
    void Gorunum(bool gorunur);

    const db::RecordsetPtr& rapor() const { return rs_; }

    QGroupBox* frmSearch;
    QLabel* Label1;
    QComboBox* cmbAd;
    QLabel* Label2[2];      // "Başlangıç Tarihi:", "Bitiş Tarihi:"
    QLineEdit* txtBastar;
    QLineEdit* txtSonTar;
    QPushButton* cmdBilgiGoster;
    QPushButton* cmdRisk;
    QPushButton* cmdKarsiliksiz;
    QPushButton* cmdOdenen;
    QLabel* lblRaporTip;
    ui::DataGrid* dGridDetay;
    QLabel* lblTutar[2];    // "Toplam Tutar:", "Toplam Belge Sayısı:"
    QLineEdit* txtAdet;
    QLineEdit* txtToplam;
    QLabel* lblDetayDurum;
    QPushButton* cmdExit;
    QLineEdit* txtMusteriNo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void Form_Load();
    bool musteriSec();
    // MM-DD-YYYY to DD-MM-YYYY.
    static QString TarihCevir(const QString& metin);

    ui::StringListModel* adlar_;
    int secili_ = -1;   // the entry chosen from the list; -1 once the text is typed
    db::RecordsetPtr rs_;
    db::FillWatch izle_;
    double gunToplam_ = 0;
    bool yuklendi_ = false;
};
