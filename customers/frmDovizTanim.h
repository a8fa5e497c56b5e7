#pragma once
// "Döviz Kur Bilgisi Giriş Ekranı": the rate to the lira and the cross rate to the dollar
// for every date and foreign currency the business has amounts in.
#include <QWidget>

#include "platform/Database.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class DataGrid; }

class frmDovizTanim : public QWidget {
    Q_OBJECT
public:
    explicit frmDovizTanim(QWidget* parent = nullptr);
    ~frmDovizTanim() override;

    QLabel* lblTarih;
    QLineEdit* txtTarih;
    QLabel* lblDoviz;
    QComboBox* cmbDoviz;
    QLabel* lblKur;
    QLineEdit* txtKur;
    QLabel* lblCaprazKur;
    QLineEdit* txtCaprazKur;
    QPushButton* cmdSave;
    ui::DataGrid* DataGrid1;
    QPushButton* cmdExit;

    db::Recordset* kurlar() const { return rs_.get(); }

    void Form_Load();
    void Form_Activate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void DataGrid1_DblClick();
    void cmdSave_Click();
    bool kurKutusuDogrula(QLineEdit* kutu);

    db::RecordsetPtr rs_;
    bool yuklendi_ = false;
    bool hata_ = false;   // the load failed; the window closes when it comes up
};

// Adds the missing rate rows, both rates 0, for every foreign-currency document's
// collection date and every foreign-currency contract's date; returns the rows added.
long long EksikKurlariEkle(db::Connection& c);

// Writes both rates of every row of that date ("DD/MM/YYYY", as the date box shows it)
// and currency; returns the rows changed.
long long KurGuncelle(db::Connection& c, const QString& tarih, const QString& doviz,
                      double kur, double caprazKur);
