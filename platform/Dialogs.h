#pragma once
// Message boxes and modal windows all pass through one seam, so tests can answer
// them and read what was shown while every window runs headless.
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace ui {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// The application title, used when a box has no title of its own.
QString applicationTitle();  // "Doruval"

// A message box with Turkish buttons ("Tamam", "İptal", "Evet", "Hayır"). A text taller
// than the screen scrolls inside the box; the seam always gets the whole text.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = QString());

// Shows a window modally (exec) and returns its result (QDialog::Accepted / Rejected).
int showModal(QDialog* dialog);

struct Shown {
    QString text, title;
    Icon icon;
    Buttons buttons;
};

// A test installs a seam: message boxes are answered by it and recorded, and modal
// windows are handed to it (it drives the controls, then accepts or rejects).
class Seam {
public:
    virtual ~Seam() = default;
    virtual Answer message(const Shown& box) = 0;
    virtual void modal(QDialog* dialog) = 0;
    // A file handed to the desktop's application for it; by default nothing is started and
    // the answer is that an application was.
    virtual bool openFile(const QString& path) { (void)path; return true; }
};

// Opens the file in the desktop's default application for it (Notepad's stand-in) and
// returns at once: false when no application could be started for it.
bool openFile(const QString& path);

void setSeam(Seam* seam);   // nullptr restores the real boxes
Seam* seam();

} // namespace ui
