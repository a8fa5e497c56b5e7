#pragma once
// "Müşteri Cari Raporu": per customer, the documents received, collected, at risk and
// unbacked, with the average amount and term.
#include <QWidget>

#include "platform/Database.h"

class QPushButton;
namespace ui { class DataGrid; }

class frmMusteriDurum : public QWidget {
    Q_OBJECT
public:
    explicit frmMusteriDurum(QWidget* parent = nullptr);
    ~frmMusteriDurum() override;

    // The whole list; null until the pass over the documents has ended (the grid shows its
    // first screen of rows meanwhile).
    const db::RecordsetPtr& durum() const { return rs_; }
    // The grid's columns' widths added one by one (twips).
    int KolonGenisligi() const;

    ui::DataGrid* DataGrid1;
    QPushButton* cmdExit;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void butunuOku(const QDate& bugun);
    void siraliGoster(int kolon);
    int ekranSatiri() const;

    db::RecordsetPtr rs_;
    db::BackgroundRead ilkOku_; // the first screen's customers alone
    db::BackgroundRead oku_;    // then the pass over every document, off the window thread
    int bekleyenSira_ = -1;    // a header clicked before the whole list came
    bool yuklendi_ = false;
};
