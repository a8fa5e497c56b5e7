#pragma once
// "Ödeme Bilgisi": the collection date of one document of the collection list, or not paid.
// It reads the list's lblDuyuru and lblOdemeTarih when it loads and writes its lblCevap.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(QLabel* listeDuyuru, QLabel* listeOdemeTarih, QLabel* listeCevap, QWidget* parent = nullptr);

    QLabel* lblDuyuru;
    QLabel* Label1;
    QLineEdit* txtTarih;
    QPushButton* cmdOdenmedi;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void reject() override;   // the close box answers "Vazgeç"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void cevapla(const QString& cevap);
    QLabel* cevap_;
};
