#pragma once
// "Gelir Raporu": the contracts of a range of contract dates with their amount, interest,
// paid-out and tax totals, sorted by any column and printed through rptSozlesmeler.
#include <QPointer>
#include <QWidget>

#include "platform/Database.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui { class DataGrid; }

class frmRapor : public QWidget {
    Q_OBJECT
public:
    explicit frmRapor(QWidget* parent = nullptr);
    ~frmRapor() override;

    void Gorunum(bool gorunur);

    const db::RecordsetPtr& rapor() const { return rs_; }
    const rpt::Report& rptSozlesmeler() const { return rapor_; }
    rpt::ReportPreview* onizleme() const { return onizleme_; }

    QLabel* Label1;
    QLabel* Label2[2];     // "Başlangıç Tarihi:", "Bitiş Tarihi:"
    QLineEdit* txtBastar;
    QLineEdit* txtSonTar;
    QPushButton* cmdBilgiGoster;
    ui::DataGrid* dGridDetay;
    QLabel* Label3[5];     // "Belge Adedi:", "Toplam Tutar:", "Faiz Geliri:", "Ödenen:", "BM Vergisi:"
    QLineEdit* txtToplam[4];   // amount, interest, paid out, tax
    QLineEdit* txtAdet;
    QPushButton* cmdYazdir;
    QPushButton* cmdExit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kur();
    void BilgiGoster();
    void KolonDuzenle();
    void sirala(int kolon);
    void yazdir();
    // Every row in before what needs them all; false (the message shown) when the fill failed.
    bool hepsiGeldi();

    void toplamlariYaz();

    db::RecordsetPtr rs_;
    db::FillWatch izle_;
    double toplam_[4] = {};   // amount, interest, paid out, tax, as the rows come
    rpt::Report rapor_;
    QPointer<rpt::ReportPreview> onizleme_;
    bool yuklendi_ = false;
};
