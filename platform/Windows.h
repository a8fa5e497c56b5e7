#pragma once
// The multiple-document frame and its child windows.
#include <QString>
#include <functional>

class QMainWindow;
class QMdiArea;
class QWidget;

namespace ui {

// The frame registers itself; child windows are placed in its QMdiArea.
void setFrame(QMainWindow* frame, QMdiArea* area);
QMainWindow* frame();
QMdiArea* mdiArea();

// Windows are made by name ("frmMusteri"), one instance each. A subsystem registers
// its windows at start; a menu item whose window is not registered stays disabled.
using Factory = std::function<QWidget*()>;
void registerWindow(const QString& name, Factory make);
bool hasWindow(const QString& name);
void unregisterWindow(const QString& name);    // tests; an open instance stays open
QWidget* openWindow(const QString& name);      // the open instance or nullptr
QWidget* showChild(const QString& name);       // shows (or brings forward) the one instance
void closeAllChildren();                       // each through its own close

// A widget painted as the area's background: it fills the client area beneath every child
// window, follows its size, and takes neither the focus nor a click (a click on the empty
// part of the frame reaches no window and changes which one is in front). No child window
// frame is made for it, so nothing can bring it forward.
void setAreaBackground(QWidget* background);

// A registered window does its load (FormOrtala, filling lists) in its first showEvent:
// by then it sits in its frame. Its own close() closes the frame too (its closeEvent
// runs once and may refuse), and the window is then forgotten at once.

// Runs handler every time the window's frame becomes the active child window, its
// first display included (the Activate event of a child window). Coming back from a
// message box or from another program is no activation; switching from another child is.
void onActivated(QWidget* window, std::function<void()> handler);

// The frame's outer size and its client area (the children's space), in twips.
int frameWidthTwips();
int frameHeightTwips();
int innerWidthTwips();
int innerHeightTwips();

// Twips at the screen's logical DPI (15 twips a pixel at 96 DPI).
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

} // namespace ui
