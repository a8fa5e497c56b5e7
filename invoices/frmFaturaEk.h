#pragma once
// "Ek Fatura": the free invoice of one customer, without a contract.
#include "invoices/FaturaPenceresi.h"

class frmMusteri;

class frmFaturaEk : public FaturaPenceresi {
    Q_OBJECT
public:
    // For the customer shown in the register window.
    explicit frmFaturaEk(frmMusteri* kayit);
    // For the customer of that number (the register window's shown customer).
    explicit frmFaturaEk(const QString& musteriNo, QWidget* parent = nullptr);

    QLineEdit* txtAciklama;

protected:
    void showEvent(QShowEvent* event) override;
    std::optional<qint64> numaraBul() override;
    int hane() const override { return 2; }
    bool kaydet() override;
    std::optional<FaturaBaskisi> baskiOku() override;

private:
    void kur();
    void Form_Load();
    bool txtTarih_Validate();

    QString musteriNo_;
    bool yuklendi_ = false;
};
