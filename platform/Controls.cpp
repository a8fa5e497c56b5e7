#include "platform/Controls.h"

#include "platform/Codepage.h"
#include "platform/HelperOf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <vector>

namespace ui {
namespace {

const char* const kCausesValidation = "doruvalCausesValidation";
const char* const kLocked = "doruvalLocked";

// The check of one box, kept on the box so it goes with it.
class Validator : public QObject {
public:
    Validator(QObject* parent, std::function<bool()> f) : QObject(parent), check(std::move(f)) {}
    std::function<bool()> check;
};

Validator* validatorOf(const QWidget* w)
{
    return w ? helperOf<Validator>(w) : nullptr;
}

// The validated box a widget belongs to (the box itself or its inner editor).
QWidget* boxOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (validatorOf(p))
            return p;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

// The window a widget belongs to: a child window's own widget inside its MDI frame, or
// the top-level window.
QWidget* formOf(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p;
    }
    return nullptr;
}

// The widget a mouse press on w gives the focus to, or acts on (a button).
QWidget* pressTarget(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (!p->isEnabled())
            return nullptr;
        if (qobject_cast<QAbstractButton*>(p) || (p->focusPolicy() & Qt::ClickFocus))
            return p;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

// One application-wide watcher: the box that owes its check, and the control whose press
// a failed check must swallow.
class ValidationWatcher : public QObject {
public:
    static ValidationWatcher& instance()
    {
        static ValidationWatcher* w = [] {
            auto* v = new ValidationWatcher(qApp);
            qApp->installEventFilter(v);
            QObject::connect(qApp, &QApplication::focusChanged, v, &ValidationWatcher::focusChanged);
            return v;
        }();
        return *w;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::Shortcut)
            return false;
        if (running_ || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        QWidget* target = t == QEvent::Shortcut ? w : pressTarget(w);
        if (!target)
            return false;
        if (blocked_) {
            const bool same = target == blocked_;
            blocked_ = nullptr;
            if (same)
                return true;
        }
        if (!owes(target))
            return false;
        if (check())
            return false;
        return true;
    }

private:
    explicit ValidationWatcher(QObject* parent) : QObject(parent) {}

    // Whether moving to target makes the pending box run its check.
    bool owes(QWidget* target)
    {
        if (!pending_ || !pending_->isVisible() || !pending_->isEnabled())
            return false;
        if (target == pending_ || pending_->isAncestorOf(target))
            return false;
        if (formOf(target) != formOf(pending_))
            return false;
        return causesValidation(target);
    }

    // Runs the pending box's check; on failure the focus goes back to the box.
    bool check()
    {
        QPointer<QWidget> box = pending_;
        Validator* v = validatorOf(box);
        if (!v)
            return true;
        running_ = true;
        const auto f = v->check;
        const bool ok = f();
        running_ = false;
        if (!box)
            return true;
        if (ok) {
            if (pending_ == box)
                pending_ = nullptr;
            return true;
        }
        if (!box->hasFocus() && !box->isAncestorOf(QApplication::focusWidget())) {
            refocusing_ = true;
            box->setFocus(Qt::OtherFocusReason);
            refocusing_ = false;
        }
        pending_ = box;
        return false;
    }

    void focusChanged(QWidget*, QWidget* now)
    {
        if (running_ || refocusing_ || !now)
            return;
        if (owes(now) && !check()) {
            blocked_ = now;
            return;
        }
        if (QWidget* b = boxOf(now))
            pending_ = b;
    }

    QPointer<QWidget> pending_;
    QPointer<QWidget> blocked_;
    bool running_ = false;
    bool refocusing_ = false;
};

// Key filter on a box; a replaced key is sent again as the new character.
class KeyFilterObject : public QObject {
public:
    KeyFilterObject(QObject* parent, KeyFilter f) : QObject(parent), filter(std::move(f)) {}
    KeyFilter filter;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || sending_)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        int code = -1;
        switch (k->key()) {
        case Qt::Key_Backspace: code = 8; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: code = 13; break;
        case Qt::Key_Escape: code = 27; break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;
        default: {
            const QString text = k->text();
            if (text.isEmpty() || !text.at(0).isPrint())
                return false;
            const char32_t c = text.toUcs4().value(0);
            const int b = cp::windows1254Byte(c);
            code = b > 0 ? b : '?';
        }
        }
        const int result = static_cast<uint16_t>(filter(static_cast<int16_t>(code))) & 0xFF;
        if (result == 0)
            return true;
        if (result == code)
            return false;
        int key = Qt::Key_unknown;
        QString text;
        switch (result) {
        case 8: key = Qt::Key_Backspace; text = QString(QChar(8)); break;
        case 13: key = Qt::Key_Return; text = QStringLiteral("\r"); break;
        case 27: key = Qt::Key_Escape; text = QString(QChar(27)); break;
        default:
            if (result < 32)
                return true;
        {
            const char32_t ch = cp::windows1254Char(static_cast<unsigned char>(result));
            text = QString::fromUcs4(&ch, 1);
        }
        }
        QKeyEvent replaced(QEvent::KeyPress, key, k->modifiers(), text, k->isAutoRepeat(), k->count());
        sending_ = true;
        QCoreApplication::sendEvent(o, &replaced);
        sending_ = false;
        return true;
    }

private:
    bool sending_ = false;
};

void installKeyFilter(QWidget* w, KeyFilter f)
{
    if (auto* old = helperOf<KeyFilterObject>(w)) {
        w->removeEventFilter(old);
        delete old;
    }
    if (f)
        w->installEventFilter(new KeyFilterObject(w, std::move(f)));
}

// A text box never takes a control character (NUL, ESC, ...), typed or pasted: a stored one
// would reach the printer as a command. The box keeps the rest of what was put in.
class KontrolKarakteriYok : public QValidator {
public:
    explicit KontrolKarakteriYok(QObject* parent) : QValidator(parent) {}
    State validate(QString& s, int& pos) const override
    {
        qsizetype j = 0;
        int yeniPos = pos;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s.at(i).category() == QChar::Other_Control) {
                if (i < pos)
                    --yeniPos;
                continue;
            }
            s[j++] = s.at(i);
        }
        s.truncate(j);
        pos = yeniPos;
        return Acceptable;
    }
};

// Boxes made by a window without ui::named (a list's editor, a grid's cell editor) get the
// same filter when they are first shown.
class KutuIzleyici : public QObject {
public:
    static void kur()
    {
        static KutuIzleyici* k = [] {
            auto* i = new KutuIzleyici(qApp);
            qApp->installEventFilter(i);
            return i;
        }();
        (void)k;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(o))
                dropControlCharacters(box);
        return false;
    }

private:
    explicit KutuIzleyici(QObject* parent) : QObject(parent) {}
};

// Discards a typed character that would make the text longer than the limit.
class TypingLimit : public QObject {
public:
    TypingLimit(QLineEdit* parent, int n) : QObject(parent), limit(n) {}
    int limit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString text = k->text();
        if (text.isEmpty() || !text.at(0).isPrint() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        auto* box = static_cast<QLineEdit*>(o);
        return box->text().size() - box->selectedText().size() + text.size() > limit;
    }
};

class FocusHandlers : public QObject {
public:
    explicit FocusHandlers(QObject* parent) : QObject(parent) {}
    std::vector<std::function<void()>> handlers;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // After the press that brought the focus, which would move the cursor.
            QPointer<QObject> guard(o);
            QTimer::singleShot(0, this, [this, guard] {
                if (!guard)
                    return;
                const auto hs = handlers;
                for (const auto& h : hs)
                    h();
            });
        }
        return false;
    }
};

// Swallows what would change a locked list's choice; the focus still comes and goes.
class ListLock : public QObject {
public:
    explicit ListLock(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->property(kLocked).toBool())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        default:
            return false;
        }
    }
};

} // namespace

void setValidator(QWidget* box, std::function<bool()> check)
{
    ValidationWatcher::instance();
    delete validatorOf(box);
    if (check)
        new Validator(box, std::move(check));
}

void setCausesValidation(QWidget* control, bool causes) { control->setProperty(kCausesValidation, causes); }

bool causesValidation(const QWidget* control)
{
    for (const QWidget* p = control; p; p = p->parentWidget()) {
        const QVariant v = p->property(kCausesValidation);
        if (v.isValid())
            return v.toBool();
        if (p->isWindow())
            break;
    }
    return true;
}

void setKeyFilter(QLineEdit* box, KeyFilter filter) { installKeyFilter(box, std::move(filter)); }

void setKeyFilter(QComboBox* box, KeyFilter filter)
{
    // An editable list takes its keys in its line edit.
    if (box->lineEdit())
        installKeyFilter(box->lineEdit(), filter);
    installKeyFilter(box, std::move(filter));
}

void dropControlCharacters(QLineEdit* box)
{
    // A box with a validator of its own (a spin box's editor) keeps it.
    if (!box->validator())
        box->setValidator(new KontrolKarakteriYok(box));
}

namespace detail {
void yeniKontrol(QWidget* w)
{
    KutuIzleyici::kur();
    if (auto* box = qobject_cast<QLineEdit*>(w))
        dropControlCharacters(box);
}
}

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = named<QLineEdit>(parent, name);
    box->setMaxLength(maxLength);
    return box;
}

void setTypingLimit(QLineEdit* box, int maxLength)
{
    if (auto* old = helperOf<TypingLimit>(box)) {
        old->limit = maxLength;
        return;
    }
    box->installEventFilter(new TypingLimit(box, maxLength));
}

void onFocusIn(QWidget* control, std::function<void()> handler)
{
    auto* h = helperOf<FocusHandlers>(control);
    if (!h) {
        h = new FocusHandlers(control);
        control->installEventFilter(h);
    }
    h->handlers.push_back(std::move(handler));
}

bool selectAllText(QWidget* control)
{
    if (auto* le = qobject_cast<QLineEdit*>(control)) {
        le->setSelection(0, le->text().size());
        return true;
    }
    if (auto* cb = qobject_cast<QComboBox*>(control); cb && cb->lineEdit()) {
        cb->lineEdit()->setSelection(0, cb->lineEdit()->text().size());
        return true;
    }
    return false;
}

void selectAllOnFocus(QWidget* control)
{
    QPointer<QWidget> c(control);
    onFocusIn(control, [c] {
        if (c)
            selectAllText(c);
    });
}

void setLocked(QLineEdit* box, bool locked)
{
    box->setReadOnly(locked);
    box->setProperty(kLocked, locked);
}

void setLocked(QComboBox* list, bool locked)
{
    list->setProperty(kLocked, locked);
    if (list->lineEdit())
        list->lineEdit()->setReadOnly(locked);
    if (!helperOf<ListLock>(list))
        list->installEventFilter(new ListLock(list));
}

bool isLocked(const QWidget* control) { return control->property(kLocked).toBool(); }

void setListIndex(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    if (index >= 0 && index < list->count())
        emit list->activated(index);
}

bool setListText(QComboBox* list, const QString& text)
{
    const int i = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0)
        return false;
    setListIndex(list, i);
    return true;
}

void applyFormFont()
{
    QFont f = QApplication::font();
    f.setPointSizeF(8.25);
    QApplication::setFont(f);
}

} // namespace ui
