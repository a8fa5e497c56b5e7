#include "platform/Dialogs.h"

#include "platform/Windows.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QPlainTextEdit>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {
namespace {
Seam* g_seam = nullptr;

// The child window a widget sits in, or its top-level window.
QWidget* pencereOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p))
            return p;
    return w ? w->window() : nullptr;
}

// A box or a modal window gives the focus back to the window it was opened from, whatever
// the window system activated when it closed (the frame, another child window).
class OdakGeriVer {
public:
    OdakGeriVer() : odak_(QApplication::focusWidget())
    {
        if (odak_)
            alt_ = qobject_cast<QMdiSubWindow*>(pencereOf(odak_));
    }
    ~OdakGeriVer()
    {
        if (alt_ && alt_->isVisible() && mdiArea() && mdiArea()->activeSubWindow() != alt_)
            mdiArea()->setActiveSubWindow(alt_);
        if (!odak_ || !odak_->isVisible() || !odak_->isEnabled())
            return;
        if (!odak_->window()->isActiveWindow())
            odak_->window()->activateWindow();
        if (pencereOf(QApplication::focusWidget()) != pencereOf(odak_))
            odak_->setFocus(Qt::OtherFocusReason);
    }
    OdakGeriVer(const OdakGeriVer&) = delete;
    OdakGeriVer& operator=(const OdakGeriVer&) = delete;

private:
    QPointer<QWidget> odak_;
    QPointer<QMdiSubWindow> alt_;
};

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

// A message box grows with its text; one taller than the screen would hide its buttons.
bool tallerThanScreen(const QString& text)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QFontMetrics fm(QApplication::font());
    const int limit = screen->availableGeometry().height() * 3 / 4;
    // Counting the lines settles a long list at once; wrapping is measured only for the rest.
    if ((text.count(QLatin1Char('\n')) + 1) * fm.lineSpacing() > limit)
        return true;
    return fm.boundingRect(QRect(0, 0, 600, 1 << 24), Qt::TextWordWrap, text).height() > limit;
}

// The same box with its text in a scrolling area; returns the button pressed (nullptr when
// the box was closed without one).
template <class AddButtons>
QAbstractButton* scrollingBox(const Shown& box, QMessageBox::Icon icon, AddButtons addButtons)
{
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(box.title);
    // A read-only text view lays out thousands of lines at once, where a label would not.
    auto* area = new QPlainTextEdit;
    area->setReadOnly(true);
    area->setPlainText(box.text);
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    auto* top = new QHBoxLayout;
    if (icon != QMessageBox::NoIcon) {
        auto* pic = new QLabel;
        const QStyle::StandardPixmap sp = icon == QMessageBox::Critical  ? QStyle::SP_MessageBoxCritical
                                          : icon == QMessageBox::Warning ? QStyle::SP_MessageBoxWarning
                                          : icon == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                                                          : QStyle::SP_MessageBoxInformation;
        const int side = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        pic->setPixmap(QApplication::style()->standardIcon(sp).pixmap(side, side));
        top->addWidget(pic, 0, Qt::AlignTop);
    }
    top->addWidget(area, 1);
    auto* bb = new QDialogButtonBox;
    auto* v = new QVBoxLayout(&dlg);
    v->addLayout(top, 1);
    v->addWidget(bb);
    QAbstractButton* clicked = nullptr;
    QObject::connect(bb, &QDialogButtonBox::clicked, &dlg, [&](QAbstractButton* b) {
        clicked = b;
        dlg.accept();
    });
    addButtons(bb, &dlg);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        dlg.resize(qMin(avail.width(), 700), avail.height() * 3 / 4);
    }
    dlg.exec();
    return clicked;
}
}

QString applicationTitle() { return QStringLiteral("Doruval"); }

void setSeam(Seam* s) { g_seam = s; }

bool openFile(const QString& path)
{
    if (g_seam)
        return g_seam->openFile(path);
    // The desktop starts the application on its own; nothing here waits for it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
Seam* seam() { return g_seam; }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    const Shown box{text, title.isEmpty() ? applicationTitle() : title, icon, buttons};
    const OdakGeriVer geriVer;
    if (g_seam)
        return g_seam->message(box);

    struct Choice { QAbstractButton* button; Answer answer; };
    std::vector<Choice> choices;
    auto addButtons = [&](auto add) {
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
    };
    QAbstractButton* clicked = nullptr;
    if (tallerThanScreen(text)) {
        clicked = scrollingBox(box, qtIcon(icon), [&](QDialogButtonBox* bb, QDialog* dlg) {
            addButtons([&](const char* caption, QMessageBox::ButtonRole role, Answer a) {
                auto* b = bb->addButton(QString::fromUtf8(caption), QDialogButtonBox::ButtonRole(role));
                choices.push_back({b, a});
            });
            auto* first = qobject_cast<QPushButton*>(choices.front().button);
            first->setDefault(true);
            first->setFocus();
            (void)dlg;
        });
    } else {
        QMessageBox mb(qtIcon(icon), box.title, text, QMessageBox::NoButton, QApplication::activeWindow());
        addButtons([&](const char* caption, QMessageBox::ButtonRole role, Answer a) {
            choices.push_back({mb.addButton(QString::fromUtf8(caption), role), a});
        });
        // The first button is the default, as on the boxes the operators know.
        mb.setDefaultButton(qobject_cast<QPushButton*>(choices.front().button));
        if (buttons == Buttons::Ok)
            mb.setEscapeButton(choices.front().button);
        mb.exec();
        clicked = mb.clickedButton();
    }
    for (const Choice& c : choices)
        if (clicked == c.button)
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
    const OdakGeriVer geriVer;
    int result = QDialog::Rejected;
    // A dialog that deletes itself on close still reports how it was closed.
    auto conn = QObject::connect(dialog, &QDialog::finished, [&result](int r) { result = r; });
    fitToContents(dialog);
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
