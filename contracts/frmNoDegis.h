#pragma once
// "Sözleşme Numarası Değişikliği": an existing contract gets a new series and number, in
// its header, its documents and its invoice.
#include <QWidget>

class QLineEdit;
class QPushButton;

class frmNoDegis : public QWidget {
    Q_OBJECT
public:
    explicit frmNoDegis(QWidget* parent = nullptr);

    QLineEdit* txtEskiSeri;
    QLineEdit* txtEski;
    QLineEdit* txtYeniSeri;
    QLineEdit* txtYeni;
    QPushButton* cmdIslem;
    QPushButton* cmdExit;

    void Form_Load();
    void cmdIslem_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool yuklendi_ = false;
};
