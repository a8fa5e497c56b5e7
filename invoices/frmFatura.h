/*
 * Declares the window that saves, deletes and prints one contract's invoice, loading its data at
 * the first show.
 */
#pragma once
// "Fatura": the invoice of the contract shown in the contract window.
#include "invoices/FaturaPenceresi.h"

class frmSozles;

class frmFatura : public FaturaPenceresi {
    Q_OBJECT
public:
    explicit frmFatura(frmSozles* sozlesme);

    qint32 SozlesmeID = 0;
    // True once an invoice was found at load or saved here.
    bool FaturaKayitli = false;

    QLineEdit* txtSozlesmeTutar;
    QLineEdit* txtSozlesmeNo;
    QLineEdit* txtSozlesmeSeri;   // hidden
    QPushButton* cmdSil;

    void cmdSil_Click();

protected:
    void showEvent(QShowEvent* event) override;
    std::optional<qint64> numaraBul() override;
    int hane() const override;
    bool kaydet() override;
    std::optional<FaturaBaskisi> baskiOku() override;

private:
    void kur();
    void Form_Load();

    frmSozles* sozlesme_;
    // Set by the first showEvent, so later ones skip Form_Load.
    bool yuklendi_ = false;
};
