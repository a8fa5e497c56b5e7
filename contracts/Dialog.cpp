/*
 * Asks for the payment date of one document and hands the answer back through a label of the
 * caller, not through a return value. The constructor copies the notice and the date out of two
 * labels; the third is kept as a pointer and must outlive the dialog. Both ways of closing,
 * cevapla and reject, write that label first: a checked date, an empty text for "Ödenmedi", or
 * "Vazgeç".
 */
#include "contracts/Dialog.h"

#include "contracts/Tahsilat.h"
#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Windows.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Dialog::Dialog(QLabel* listeDuyuru, QLabel* listeOdemeTarih, QLabel* listeCevap, QWidget* parent)
    : QDialog(parent), cevap_(listeCevap)
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Ödeme Bilgisi"));
    setModal(true);

    lblDuyuru = ui::named<QLabel>(this, "lblDuyuru", listeDuyuru->text());
    lblDuyuru->setWordWrap(true);
    Label1 = ui::named<QLabel>(this, "Label1", QStringLiteral("Ödenme Tarihi"));
    txtTarih = ui::textBox(this, "txtTarih", 10);
    txtTarih->setText(listeOdemeTarih->text());
    ui::setTypicalText(txtTarih, ui::typicalDate());
    cmdOdenmedi = ui::named<QPushButton>(this, "cmdOdenmedi", QStringLiteral("Ödenmedi"));
    OKButton = ui::named<QPushButton>(this, "OKButton", QStringLiteral("Tamam"));
    CancelButton = ui::named<QPushButton>(this, "CancelButton", QStringLiteral("Vazgeç"));
    // An autoDefault button takes over Enter while it has the focus; with that off, Enter goes to
    // OKButton.
    for (QPushButton* b : {cmdOdenmedi, OKButton, CancelButton})
        b->setAutoDefault(false);
    OKButton->setDefault(true);

    auto* g = new QGridLayout(this);
    g->addWidget(lblDuyuru, 0, 0, 1, 2);
    g->addWidget(Label1, 1, 0);
    g->addWidget(txtTarih, 1, 1);
    g->addWidget(cmdOdenmedi, 0, 2);
    g->addWidget(OKButton, 1, 2);
    g->addWidget(CancelButton, 2, 2);
    setTabOrder(txtTarih, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, cmdOdenmedi);

    ui::selectAllOnFocus(txtTarih);
    ui::setValidator(txtTarih, [this] { return TarihKontrol2000(txtTarih); });

    connect(OKButton, &QPushButton::clicked, this, [this] {
        // Enter reaches "Tamam" with the focus still in the box: the box is checked first.
        if (TarihKontrol2000(txtTarih))
            cevapla(txtTarih->text());
    });
    // An empty answer stands for not paid, so the date box is not checked on this path.
    connect(cmdOdenmedi, &QPushButton::clicked, this, [this] { cevapla(QString()); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });

    setFixedSize(ui::twipsToPixels(5160), ui::twipsToPixels(1920));
}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    txtTarih->setFocus();
}

void Dialog::cevapla(const QString& cevap)
{
    // Set before accept(), so that code run by the closing of the dialog already finds the answer.
    cevap_->setText(cevap);
    accept();
}

void Dialog::reject()
{
    // QDialog sends its close event through reject() too, so the title bar gives the same answer
    // as CancelButton.
    cevap_->setText(QStringLiteral("Vazgeç"));
    QDialog::reject();
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    // Esc empties the date and never closes the dialog.
    if (event->key() == Qt::Key_Escape) {
        txtTarih->clear();
        // Returning here keeps Esc from the base class, which would call reject().
        return;
    }
    QDialog::keyPressEvent(event);
}
