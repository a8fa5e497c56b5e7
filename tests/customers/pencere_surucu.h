#pragma once
// Drives windows of the customer subsystem as an operator would: inside a real frame,
// with the clicks, keys and double clicks the window system delivers.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "customers/Pencereler.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Frame.h"

namespace surucu {

// A maximised-size frame with its MDI area and the customer windows registered.
struct Cerceve : test::Frame {
    Cerceve() : test::Frame(QSize(1024, 768))
    {
        MusteriPencereleriniKaydet();
        QApplication::processEvents();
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
    test::click(w);
    isle();
}

// Types the text into a box character by character (the box takes the focus first).
inline void yaz(QWidget* w, const QString& text)
{
    w->setFocus(Qt::MouseFocusReason);
    test::type(w, text);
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
    test::doubleClickCell(v, row, col);
    isle();
}

} // namespace surucu
