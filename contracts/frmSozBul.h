#pragma once
// "Sözleşme Ara": a contract found by its series and number; the one chosen goes back to
// the opener's BulunanSozlesmeID (0 without a choice).
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class frmSozles;

class frmSozBul : public QDialog {
    Q_OBJECT
public:
    frmSozBul(qint32* bulunanSozlesmeID, QWidget* parent = nullptr);

    QLineEdit* txtSeri;
    QLineEdit* txtSozlesmeNo;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QListWidget* lstSonuc;

    void OKButton_Click();
    void lstSonuc_DblClick();
    void reject() override;   // "Vazgeç" and the close box

private:
    qint32* bulunan_;
};

// The contract window's "Sözleşme Ara": the dialog, then the window moves to the chosen
// contract; one missing from its list gives "Kayit Yok" ("Arama Sonucu") and it stays put.
void SozlesmeAraVeGoster(frmSozles* f);
