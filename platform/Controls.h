#pragma once
// Control behaviours the windows share: the check on leaving a box, key filters,
// select-all on focus, locked boxes and list selection that runs the list's handler.
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace ui {

namespace detail {
void yeniKontrol(QWidget* w);
}

// A control of kind T with its objectName, by which tests and other windows find it;
// args are T's constructor arguments before the parent. A text box drops control characters.
template <class T, class... Args>
T* named(QWidget* parent, const char* name, Args&&... args)
{
    auto* w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    detail::yeniKontrol(w);
    return w;
}

// The box drops every control character (NUL, ESC, ...) typed or pasted into it. Every box
// made through named, and every other box once it is first shown, has it.
void dropControlCharacters(QLineEdit* box);

// A named text box that holds at most maxLength characters.
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength);

// The check on leaving a box (Validate). When the focus is about to go from the box to a
// control of the same window that causes validation (every control, unless exempted with
// setCausesValidation(false)), check runs; when it returns false the focus stays in the
// box and the control that was pressed does not act (its click, its mnemonic, the mouse
// press that would take the focus are all swallowed). After moving to an exempt control
// the box still owes its check, which runs when the focus next goes on to a control that
// causes validation. The check usually shows its own message through ui::MsgBox.
void setValidator(QWidget* box, std::function<bool()> check);
// Buttons such as "Vazgeç" that must work whatever a box holds.
void setCausesValidation(QWidget* control, bool causes);
bool causesValidation(const QWidget* control);

// Key filter of a text box or an editable list: filter gets the typed character's
// Windows-1254 code (backspace 8, Enter 13, Escape 27; Ctrl+letter its control code)
// and returns 0 to discard the key, the same code to let it through, or another code
// to type that character instead (SayiTusu, BuyukHarf). Keys without a character
// (arrows, Delete, Home) and Ctrl shortcuts such as copy and paste are not filtered.
using KeyFilter = std::function<int16_t(int16_t)>;
void setKeyFilter(QLineEdit* box, KeyFilter filter);
void setKeyFilter(QComboBox* box, KeyFilter filter);

// The most characters the operator can type into the box (a text box's MaxLength); a
// longer text put there by code stays whole, unlike QLineEdit::setMaxLength.
void setTypingLimit(QLineEdit* box, int maxLength);

// Runs handler each time the control gets the focus, once the focus change (and the
// mouse press that caused it) has been handled, so a selection it makes stays. The
// place for a window's MetinSec call.
void onFocusIn(QWidget* control, std::function<void()> handler);
// The whole text selected whenever the control gets the focus (text boxes, editable lists).
void selectAllOnFocus(QWidget* control);
// Selection start 0 and length of the whole text (what MetinSec does to one control);
// false for a control without a text selection.
bool selectAllText(QWidget* control);

// A locked box: it shows its text as usual, takes the focus and lets the text be
// selected and copied, but cannot be changed (unlike a disabled box, which is greyed
// and skipped). A locked list keeps its choice.
void setLocked(QLineEdit* box, bool locked);
void setLocked(QComboBox* list, bool locked);
bool isLocked(const QWidget* control);

// Selecting an entry from code as the windows' lists expect: the window connects its
// click handler to QComboBox::activated, and setListIndex sets the index and then emits
// activated(index), so the handler runs as for the operator's choice (also when the
// index does not change). An index of -1 clears the choice without running the handler.
void setListIndex(QComboBox* list, int index);
// Selects the entry with that exact text through setListIndex; false when there is none.
bool setListText(QComboBox* list, const QString& text);

// The windows were laid out in twips for the Windows sans font at 8.25 points: the
// application's font is one of its widths at that size. Call once after the QApplication is made.
void applyFormFont();

// ---- Room for what the controls show ----

// Typical contents a box must show whole: a date, an amount, n digits.
QString typicalDate();          // dd.mm.yyyy
QString typicalAmount();        // 999.999.999,99
QString typicalDigits(int n);

// The text a box (a text box or a list) must show whole, whatever room its layout gives it.
void setTypicalText(QWidget* box, const QString& text);
void setTypicalText(std::initializer_list<QWidget*> boxes, const QString& text);
// Each box shows as many digits as it holds (its typing limit or MaxLength).
void setTypicalDigits(std::initializer_list<QLineEdit*> boxes);
QString typicalText(const QWidget* box);   // "" when none was set

// The width the control needs to show what it holds whole: a box its typical text, a list
// its longest entry (its typical text when set), a label, a button or a check box its own
// text. 0 when there is nothing to measure (an empty or wrapping label, a long name list).
int neededWidth(const QWidget* control);

// Gives every control of the window the room neededWidth asks for: a control in a layout
// takes it as its minimum width; a placed control grows to the right and the controls to
// its right on its row move along; a frame grows around its controls and the window (its
// frame in the main window) around them all. It stays so: the window is fitted again when
// a text changes what a control needs and each time it is shown.
void fitToContents(QWidget* window);

} // namespace ui
