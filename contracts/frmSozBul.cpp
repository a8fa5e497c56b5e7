/*
 * Looks up contracts by series and number in a modal dialog and hands the key of the chosen one
 * back through a pointer from the opener. "Ara" fills the list, whose items carry the key in
 * Qt::UserRole, and a double-click writes that key and accepts. SozlesmeAraVeGoster runs the
 * dialog for the contract window, then moves that window to the key and redraws it.
 */
#include "contracts/frmSozBul.h"

#include "contracts/Bordro.h"
#include "contracts/SozlesmeNo.h"
#include "contracts/frmSozles.h"
#include "core/Uygulama.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Report.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The pointer is not owned and must stay valid as long as the dialog; null means that the caller
// wants no key back.
frmSozBul::frmSozBul(qint32* bulunanSozlesmeID, QWidget* parent) : QDialog(parent), bulunan_(bulunanSozlesmeID)
{
    setObjectName(QStringLiteral("frmSozBul"));
    setWindowTitle(QStringLiteral("Sözleşme Ara"));
    setModal(true);

    txtSeri = ui::textBox(this, "txtSeri", 2);
    txtSozlesmeNo = ui::textBox(this, "txtSozlesmeNo", 10);
    ui::setTypicalDigits({txtSozlesmeNo});
    OKButton = ui::named<QPushButton>(this, "OKButton", QStringLiteral("Ara"));
    CancelButton = ui::named<QPushButton>(this, "CancelButton", QStringLiteral("Vazgeç"));
    lstSonuc = ui::named<QListWidget>(this, "lstSonuc");
    lstSonuc->setFont(QFont(rpt::fontFamily(QStringLiteral("Courier New"))));
    // With autoDefault on, a focused "Vazgeç" would become the default button and take Enter away
    // from "Ara".
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    OKButton->setDefault(true);   // Enter in either box searches

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Seri:"), this), 0, 0);
    g->addWidget(txtSeri, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Sözleşme No:"), this), 1, 0);
    g->addWidget(txtSozlesmeNo, 1, 1);
    g->addWidget(OKButton, 0, 2);
    g->addWidget(CancelButton, 1, 2);
    g->addWidget(lstSonuc, 2, 0, 1, 3);
    // Tab starts at the number, since the series is filled in below.
    setTabOrder(txtSozlesmeNo, txtSeri);
    setTabOrder(txtSeri, OKButton);
    setTabOrder(OKButton, CancelButton);

    ui::selectAllOnFocus(txtSeri);
    ui::selectAllOnFocus(txtSozlesmeNo);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(lstSonuc, &QListWidget::itemDoubleClicked, this, [this] { lstSonuc_DblClick(); });

    txtSeri->setText(FirmaSozlesmeSeri);
    txtSozlesmeNo->setFocus();
}

void frmSozBul::OKButton_Click()
{
    const std::optional<qint32> no = SozlesmeNumarasi(txtSozlesmeNo->text());
    if (!no) {
        ui::MsgBox(QStringLiteral("Sözleşme Numarası Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("UYARI"));
        return;
    }
    try {
        const std::vector<BulunanSozlesme> v = SozlesmeAra(db::Baglanti(), txtSeri->text(), *no);
        // Cleared after the search has succeeded, so a database error leaves the earlier results
        // standing.
        lstSonuc->clear();
        for (const BulunanSozlesme& s : v) {
            auto* item = new QListWidgetItem(ui::shortDate(s.tarih) + QStringLiteral(" - ")
                                             + QString::number(s.sozlesmeNo));
            item->setData(Qt::UserRole, s.sozlesmeId);
            lstSonuc->addItem(item);
        }
    } catch (const db::Error& e) {
        SozlesmeHatasiGoster(e.description());
    }
}

void frmSozBul::lstSonuc_DblClick()
{
    QListWidgetItem* item = lstSonuc->currentItem();
    // A list can have a current item that is not selected; that is no choice.
    if (!item || !item->isSelected())
        return;
    if (bulunan_)
        *bulunan_ = qint32(item->data(Qt::UserRole).toLongLong());
    accept();
}

void frmSozBul::reject()
{
    // Esc in a QDialog ends here too. Writing 0 keeps a key from an earlier search from passing as
    // a new choice.
    if (bulunan_)
        *bulunan_ = 0;
    QDialog::reject();
}

void SozlesmeAraVeGoster(frmSozles* f)
{
    {
        // The inner block destroys the dialog before the window moves on.
        frmSozBul d(&f->BulunanSozlesmeID, f);
        ui::showModal(&d);
    }
    if (f->BulunanSozlesmeID == 0)
        return;
    if (!f->SozlesmeIDBul(f->BulunanSozlesmeID))
        ui::MsgBox(QStringLiteral("Kayit Yok"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Arama Sonucu"));
    // Runs after a miss as well; SozlesmeIDBul has then left the position alone, and the same
    // contract is read again.
    f->Goster();
}
