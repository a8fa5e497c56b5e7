#pragma once
// Input as the window system delivers it, for tests that drive controls as an operator does.
#include <QPoint>
#include <QString>

class QAbstractItemView;
class QWidget;

namespace test {

// Shows the window and makes it the active one, so focus changes behave as on a desktop.
void activate(QWidget* w);

// A click in the middle of w: the focus moves first (when w takes it on a click), then the
// press and the release; the events they cause are handled.
void click(QWidget* w);

// A press and release at pos in w (a double click too when twice), without moving the focus
// or handling further events.
void clickAt(QWidget* w, QPoint pos, bool twice = false);

// A double click on a cell of a table view; the events it causes are handled.
void doubleClickCell(QAbstractItemView* v, int row, int col = 0);

// Key press and release for each character, to whatever has w (the focus is not moved).
void type(QWidget* w, const QString& text);

// A key press alone, with the text it carries.
void key(QWidget* w, int k, const QString& text = QString());

// The Enter key pressed in w; the events it causes are handled.
void enter(QWidget* w);

} // namespace test
