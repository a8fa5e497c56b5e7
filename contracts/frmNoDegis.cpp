/*
 * Lets the user give a contract a different number, each number being a series box plus a digit
 * box. The constructor builds the widgets and wires the buttons; the first show then sizes the
 * window, fills in the company's series and puts the cursor in the old number. The change button
 * parses both numbers before touching the database, hands the change to SozlesmeNoDegistir and
 * turns its result into a message. The form stays open after success or refusal, with the entries
 * still in place.
 */
#include "contracts/frmNoDegis.h"

#include "contracts/Bordro.h"
#include "contracts/SozlesmeNo.h"
#include "core/Uygulama.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Windows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>

frmNoDegis::frmNoDegis(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmNoDegis"));
    setWindowTitle(QStringLiteral("Sözleşme Numarası Değişikliği"));

    txtEskiSeri = ui::textBox(this, "txtEskiSeri", 2);
    txtEski = ui::textBox(this, "txtEski", 10);
    txtYeniSeri = ui::textBox(this, "txtYeniSeri", 2);
    txtYeni = ui::textBox(this, "txtYeni", 10);
    ui::setTypicalDigits({txtEski, txtYeni});
    cmdIslem = ui::named<QPushButton>(this, "cmdIslem", QStringLiteral("Değiştir"));
    cmdExit = ui::named<QPushButton>(this, "cmdExit", QStringLiteral("Çıkış"));

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Eski Sözleşme Numarası:"), this), 0, 0);
    g->addWidget(txtEskiSeri, 0, 1);
    g->addWidget(txtEski, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Yeni Sözleşme Numarası:"), this), 1, 0);
    g->addWidget(txtYeniSeri, 1, 1);
    g->addWidget(txtYeni, 1, 2);
    g->addWidget(cmdIslem, 2, 1);
    g->addWidget(cmdExit, 2, 2);
    // Each call hangs its second widget behind its first, so the calls must run in this order to
    // form one chain: both digit boxes, the two buttons, then the series boxes, which come
    // prefilled.
    setTabOrder(txtEski, txtYeni);
    setTabOrder(txtYeni, cmdIslem);
    setTabOrder(cmdIslem, cmdExit);
    setTabOrder(cmdExit, txtEskiSeri);
    setTabOrder(txtEskiSeri, txtYeniSeri);

    connect(cmdIslem, &QPushButton::clicked, this, [this] { cmdIslem_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

void frmNoDegis::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again whenever a hidden window reappears; without this guard, that
    // would wipe numbers already typed.
    if (yuklendi_)
        return;
    yuklendi_ = true;
    Form_Load();
}

void frmNoDegis::Form_Load()
{
    // Inside an MDI area the subwindow carries the frame and position, so it is the one to size
    // and move.
    QWidget* pencere = this;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        pencere = sub;
    pencere->resize(ui::twipsToPixels(5760), ui::twipsToPixels(2370));
    // The resize must come first because centring uses the new width: a 1000-pixel frame and a
    // 400-pixel window give x = 300.
    if (QMainWindow* ana = ui::frame())
        pencere->move(ana->width() / 2 - pencere->width() / 2, ana->height() / 2 - pencere->height() / 2);
    txtEski->clear();
    txtYeni->clear();
    txtEskiSeri->setText(FirmaSozlesmeSeri);
    txtYeniSeri->setText(FirmaSozlesmeSeri);
    txtEski->setFocus();
}

void frmNoDegis::cmdIslem_Click()
{
    const std::optional<qint32> eski = SozlesmeNumarasi(txtEski->text());
    const std::optional<qint32> yeni = SozlesmeNumarasi(txtYeni->text());
    // The old number is tested first, so with both missing the user gets one message and lands in
    // txtEski. Getting past this loop guarantees that both optionals hold a value when
    // dereferenced below.
    for (auto [no, kutu] : {std::pair{eski, txtEski}, std::pair{yeni, txtYeni}})
        if (!no) {
            ui::MsgBox(QStringLiteral("Sözleşme Numarası Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("HATA"));
            kutu->setFocus();
            return;
        }
    try {
        switch (SozlesmeNoDegistir(db::Baglanti(), txtEskiSeri->text(), *eski, txtYeniSeri->text(), *yeni)) {
        case NoDegisSonucu::EskiYok:
            ui::MsgBox(QStringLiteral("Eski Sözleşme Mevcut Değil"), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("HATA"));
            return;
        case NoDegisSonucu::YeniKullanimda:
            ui::MsgBox(QStringLiteral("Yeni Sözleşme Numarası Kullanımda"), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("HATA"));
            return;
        // Leaves only the switch; this is the single path to the success message, as the refusals
        // and a database error return earlier.
        case NoDegisSonucu::Tamam:
            break;
        }
    } catch (const db::Error& e) {
        SozlesmeHatasiGoster(e.description());
        return;
    }
    ui::MsgBox(QStringLiteral("İşlem Başarıyla Sonuçlandı"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Mesaj"));
}
