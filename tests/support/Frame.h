#pragma once
// A stand-in for the program's main window, for tests of child windows.
#include <QMainWindow>
#include <QSize>

class QMdiArea;

namespace test {

// A frame with its MDI area, given to ui::setFrame, shown and made the active window.
// close() (and the destructor) closes the child windows, each through its own close,
// deletes them and unsets the frame.
class Frame {
public:
    explicit Frame(QSize size = QSize(1000, 750));
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    void close();

    QMainWindow main;
    QMdiArea* area;

private:
    bool closed_ = false;
};

} // namespace test
