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

    db::RecordsetPtr rs_;
    db::BackgroundRead oku_;   // the pass over the documents, off the window thread
    bool yuklendi_ = false;
};
