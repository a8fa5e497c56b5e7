/*
 * Builds mouse and key events by hand and passes them to QApplication::sendEvent, which runs the
 * receiver's handlers before it returns. Events that those handlers post wait in the queue until
 * processEvents, which some of the helpers call at the end and others leave to the test.
 */
#include "support/Events.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace test {

void activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}

void click(QWidget* w)
{
    // An event sent directly does not move the focus as a real click would, so focus-out work such
    // as validation needs this call.
    if (w->focusPolicy() & Qt::ClickFocus)
        w->setFocus(Qt::MouseFocusReason);
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

void clickAt(QWidget* w, QPoint pos, bool twice)
{
    auto send = [&](QEvent::Type t) {
        // The buttons argument is the state after the event, hence NoButton once the left button
        // is released.
        QMouseEvent e(t, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    // The second press of a double click arrives as MouseButtonDblClick, so the full order is
    // press, release, double click, release.
    if (twice) {
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
}

void doubleClickCell(QAbstractItemView* v, int row, int col)
{
    // visualRect is in viewport coordinates and the viewport receives the view's mouse events, so
    // the click goes there and not to the view.
    clickAt(v->viewport(), v->visualRect(v->model()->index(row, col)).center(), true);
    QApplication::processEvents();
}

void type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // Handlers that read the text see the character, while those that compare key codes see
        // Key_unknown; use key() for them.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void key(QWidget* w, int k, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void enter(QWidget* w)
{
    key(w, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
}

} // namespace test
