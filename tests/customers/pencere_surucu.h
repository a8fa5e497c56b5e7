#pragma once
// Drives windows of the customer subsystem as an operator would: inside a real frame,
// with the clicks, keys and double clicks the window system delivers.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "customers/Pencereler.h"
#include "platform/Windows.h"

namespace surucu {

// A maximised-size frame with its MDI area and the customer windows registered.
struct Cerceve {
    QMainWindow ana;
    QMdiArea* alan = new QMdiArea;
    Cerceve()
    {
        ana.setCentralWidget(alan);
        ana.resize(1024, 768);
        ui::setFrame(&ana, alan);
        MusteriPencereleriniKaydet();
        ana.show();
        ana.activateWindow();
        QApplication::setActiveWindow(&ana);
        QApplication::processEvents();
    }
    ~Cerceve()
    {
        ui::closeAllChildren();
        QApplication::processEvents();
        ui::setFrame(nullptr, nullptr);
    }
    template <class T>
    T* ac(const char* ad)
    {
        // The window may close itself while it comes up.
        QPointer<QWidget> w = ui::showChild(QString::fromLatin1(ad));
        QApplication::processEvents();
        return w ? qobject_cast<T*>(w.data()) : nullptr;
    }
};

inline void isle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A click: the focus moves first (when the control takes it), then press and release.
inline void tikla(QWidget* w)
{
    if (w->focusPolicy() & Qt::ClickFocus)
        w->setFocus(Qt::MouseFocusReason);
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    isle();
}

// Types the text into a box character by character (the box takes the focus first).
inline void yaz(QWidget* w, const QString& text)
{
    w->setFocus(Qt::MouseFocusReason);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Types over the box's whole text, as after selecting it.
inline void ustuneYaz(QLineEdit* w, const QString& text)
{
    w->setFocus(Qt::MouseFocusReason);
    w->selectAll();
    yaz(w, text);
}

// A double click on a row of a table view.
inline void ciftTikla(QAbstractItemView* v, int row, int col = 0)
{
    const QRect r = v->visualRect(v->model()->index(row, col));
    const QPointF pos = r.center();
    const QPointF global = v->viewport()->mapToGlobal(pos);
    QWidget* vp = v->viewport();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        const bool down = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick;
        QMouseEvent e(t, pos, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    isle();
}

} // namespace surucu
