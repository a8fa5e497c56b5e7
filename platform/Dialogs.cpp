#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace ui {
namespace {
Seam* g_seam = nullptr;

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
}

QString applicationTitle() { return QStringLiteral("Doruval"); }

void setSeam(Seam* s) { g_seam = s; }
Seam* seam() { return g_seam; }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    const Shown box{text, title.isEmpty() ? applicationTitle() : title, icon, buttons};
    if (g_seam)
        return g_seam->message(box);

    QMessageBox mb(qtIcon(icon), box.title, text, QMessageBox::NoButton, QApplication::activeWindow());
    struct Choice { QAbstractButton* button; Answer answer; };
    std::vector<Choice> choices;
    auto add = [&](const char* caption, QMessageBox::ButtonRole role, Answer a) {
        choices.push_back({mb.addButton(QString::fromUtf8(caption), role), a});
    };
    switch (buttons) {
    case Buttons::Ok:
        add("Tamam", QMessageBox::AcceptRole, Answer::Ok);
        break;
    case Buttons::OkCancel:
        add("Tamam", QMessageBox::AcceptRole, Answer::Ok);
        add("İptal", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesNo:
        add("Evet", QMessageBox::YesRole, Answer::Yes);
        add("Hayır", QMessageBox::NoRole, Answer::No);
        break;
    case Buttons::YesNoCancel:
        add("Evet", QMessageBox::YesRole, Answer::Yes);
        add("Hayır", QMessageBox::NoRole, Answer::No);
        add("İptal", QMessageBox::RejectRole, Answer::Cancel);
        break;
    }
    // The first button is the default, as on the boxes the operators know.
    mb.setDefaultButton(qobject_cast<QPushButton*>(choices.front().button));
    if (buttons == Buttons::Ok)
        mb.setEscapeButton(choices.front().button);
    mb.exec();
    for (const Choice& c : choices)
        if (mb.clickedButton() == c.button)
            return c.answer;
    // Closed without a button: the box's cancelling answer.
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

int showModal(QDialog* dialog)
{
    QPointer<QDialog> guard(dialog);
    int result = QDialog::Rejected;
    // A dialog that deletes itself on close still reports how it was closed.
    auto conn = QObject::connect(dialog, &QDialog::finished, [&result](int r) { result = r; });
    if (g_seam) {
        dialog->setResult(QDialog::Rejected);
        g_seam->modal(dialog);
        if (guard)
            result = guard->result();
    } else {
        result = dialog->exec();
    }
    if (guard)
        QObject::disconnect(conn);
    return result;
}

} // namespace ui
