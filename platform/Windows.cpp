#include "platform/Windows.h"

#include "platform/Controls.h"
#include "platform/HelperOf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <cmath>
#include <vector>

namespace ui {
namespace {

// The MDI frame around a registered window. It forgets its name as soon as it has
// closed, so a window reopened in the same event-loop turn is made anew.
class ChildFrame : public QMdiSubWindow {
public:
    explicit ChildFrame(const QString& name) : name_(name) { setAttribute(Qt::WA_DeleteOnClose); }
    void hold(QWidget* w)
    {
        setWidget(w);
        w->installEventFilter(this);
    }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString name_;
    bool closing_ = false;
};

struct Registry {
    QPointer<QMainWindow> frame;
    QPointer<QMdiArea> area;
    QMetaObject::Connection activation;
    QPointer<QMdiSubWindow> lastActive;
    QHash<QString, Factory> factories;
    QHash<QString, QPointer<ChildFrame>> open;
};

Registry& reg()
{
    static Registry r;
    return r;
}

void ChildFrame::closeEvent(QCloseEvent* e)
{
    closing_ = true;
    QMdiSubWindow::closeEvent(e);  // asks the window through its own closeEvent
    closing_ = false;
    if (e->isAccepted()) {
        auto it = reg().open.find(name_);
        if (it != reg().open.end() && it.value() == this)
            reg().open.erase(it);
    }
}

bool ChildFrame::eventFilter(QObject* o, QEvent* e)
{
    // The window closing itself: let it decide once, then close the frame with it
    // (the frame's own request to the window is then already answered).
    if (e->type() == QEvent::Close && o == widget() && !closing_) {
        o->event(e);
        if (e->isAccepted())
            close();
        return true;
    }
    return QMdiSubWindow::eventFilter(o, e);
}

ChildFrame* openFrame(const QString& name)
{
    auto it = reg().open.find(name);
    if (it == reg().open.end())
        return nullptr;
    if (!it.value() || !it.value()->widget()) {
        reg().open.erase(it);
        return nullptr;
    }
    return it.value();
}

// Activation handlers live on the window, so they go with it.
class ActivationHandlers : public QObject {
public:
    explicit ActivationHandlers(QObject* parent) : QObject(parent) {}
    std::vector<std::function<void()>> handlers;
};

void childActivated(QMdiSubWindow* s)
{
    if (!s || s == reg().lastActive)
        return;
    reg().lastActive = s;
    QWidget* w = s->widget();
    if (!w)
        return;
    auto* h = helperOf<ActivationHandlers>(w);
    if (!h)
        return;
    QPointer<QWidget> guard(w);
    const auto handlers = h->handlers;
    for (const auto& f : handlers) {
        if (!guard)
            break;
        f();
    }
}

// Enter on a focused button presses that button, in every window: child windows whose
// buttons would pass the key on to the window, and dialogs that would press their default
// button instead. Check boxes and option buttons keep Enter for the window.
class EnterBasar : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        if (k->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* b = qobject_cast<QAbstractButton*>(o);
        if (!b || (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)))
            return false;
        if (b != QApplication::focusWidget() || !b->isEnabled() || !b->isVisible())
            return false;
        b->click();
        return true;
    }
};

void enterBasarKur()
{
    qApp->installEventFilter(new EnterBasar);
}

double dpi()
{
    QScreen* s = QGuiApplication::primaryScreen();
    const double d = s ? s->logicalDotsPerInch() : 96.0;
    return d > 0 ? d : 96.0;
}

} // namespace

// Every program and test of the system gets it as soon as its application object exists.
Q_COREAPP_STARTUP_FUNCTION(enterBasarKur)

void setFrame(QMainWindow* frame, QMdiArea* area)
{
    if (reg().activation)
        QObject::disconnect(reg().activation);
    reg().frame = frame;
    reg().area = area;
    reg().lastActive = nullptr;
    reg().open.clear();
    if (area) {
        // A closed window hands the focus back to the one used before it, as the
        // operator expects, not to the first one made.
        area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        reg().activation = QObject::connect(area, &QMdiArea::subWindowActivated, area, &childActivated);
    }
}

QMainWindow* frame() { return reg().frame; }
QMdiArea* mdiArea() { return reg().area; }

void registerWindow(const QString& name, Factory make) { reg().factories.insert(name, std::move(make)); }

bool hasWindow(const QString& name) { return reg().factories.contains(name); }

void unregisterWindow(const QString& name) { reg().factories.remove(name); }

QWidget* openWindow(const QString& name)
{
    ChildFrame* f = openFrame(name);
    return f ? f->widget() : nullptr;
}

QWidget* showChild(const QString& name)
{
    if (ChildFrame* f = openFrame(name)) {
        // Only a minimised window is restored; a maximised one stays as the operator left it.
        if (f->isMinimized())
            f->showNormal();
        else
            f->show();
        f->raise();
        if (reg().area)
            reg().area->setActiveSubWindow(f);
        return f->widget();
    }
    auto fit = reg().factories.find(name);
    if (fit == reg().factories.end() || !reg().area)
        return nullptr;
    QWidget* w = fit.value()();
    if (!w)
        return nullptr;
    // Border hints the window asked for (fixed dialog border, no border) go to its frame.
    const Qt::WindowFlags hints = w->windowFlags() & ~Qt::WindowType_Mask;
    auto* f = new ChildFrame(name);
    f->hold(w);
    f->setWindowTitle(w->windowTitle());
    f->setWindowIcon(w->windowIcon());
    QObject::connect(w, &QWidget::windowTitleChanged, f, &QWidget::setWindowTitle);
    reg().area->addSubWindow(f, hints ? (hints | Qt::SubWindow) : Qt::WindowFlags());
    reg().open.insert(name, f);
    f->show();
    fitToContents(w);
    // A window that keeps a minimum size gets at least that much room in its frame.
    f->resize(f->size().expandedTo(f->minimumSizeHint()));
    reg().area->setActiveSubWindow(f);
    return w;
}

void closeAllChildren()
{
    if (!reg().area)
        return;
    for (QMdiSubWindow* s : reg().area->subWindowList())
        s->close();
}

void setAreaBackground(QWidget* background)
{
    QMdiArea* area = reg().area;
    if (!background || !area)
        return;
    QWidget* vp = area->viewport();
    if (background->parentWidget() != vp) {
        background->setParent(vp);
        background->setAttribute(Qt::WA_TransparentForMouseEvents);
        background->setFocusPolicy(Qt::NoFocus);
    }
    background->setGeometry(vp->rect());
    background->show();
    background->lower();
}

void onActivated(QWidget* window, std::function<void()> handler)
{
    auto* h = helperOf<ActivationHandlers>(window);
    if (!h)
        h = new ActivationHandlers(window);
    h->handlers.push_back(std::move(handler));
}

int frameWidthTwips() { return reg().frame ? pixelsToTwips(reg().frame->frameGeometry().width()) : 0; }
int frameHeightTwips() { return reg().frame ? pixelsToTwips(reg().frame->frameGeometry().height()) : 0; }
int innerWidthTwips() { return reg().area ? pixelsToTwips(reg().area->viewport()->width()) : 0; }
int innerHeightTwips() { return reg().area ? pixelsToTwips(reg().area->viewport()->height()) : 0; }

int twipsToPixels(int twips) { return static_cast<int>(std::lround(twips * dpi() / 1440.0)); }

int pixelsToTwips(int pixels) { return static_cast<int>(std::lround(pixels * 1440.0 / dpi())); }

} // namespace ui
