#pragma once
// "Keşideciye Göre Belgeler": the cheques and notes of drawers chosen from a name search,
// across every customer, with their count and total.
#include <QWidget>

#include "platform/Database.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class DataGrid;
class MultiList;
}

class frmKesideciBilgi : public QWidget {
    Q_OBJECT
public:
    explicit frmKesideciBilgi(QWidget* parent = nullptr);
    ~frmKesideciBilgi() override;

    void Goster(int mod);   // the button passes 0; the value is not used
    void Gorunum(bool gorunur);

    const db::RecordsetPtr& rapor() const { return rs_; }

    QLabel* Label1;
    QLineEdit* txtAranacak;
    QCheckBox* chkBas;
    QPushButton* cmdDoldur;
    ui::MultiList* lstKesideci;
    QLabel* Label2[2];      // "Başlangıç Tarihi:", "Bitiş Tarihi:"
    QLineEdit* txtBastar;
    QLineEdit* txtSonTar;
    QPushButton* cmdBilgiGoster;
    QPushButton* cmdExit;
    ui::DataGrid* dGridDetay;
    QLabel* lblTutar[2];    // "Toplam Tutar:", "Toplam Belge Sayısı:"
    QLineEdit* txtToplam;
    QLineEdit* txtAdet;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void cmdDoldur_Click();
    void bosalt();

    db::RecordsetPtr rs_;
    // The list's condition on a drawer (over the column Kesideci) and its values.
    QString listeKosul_;
    QVariantList listeDegerler_;
    db::FillWatch izle_;
    bool yuklendi_ = false;
};
