#include "platform/Controls.h"

#include "platform/Codepage.h"
#include "platform/HelperOf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QValidator>
#include <algorithm>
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
    // Liberation Sans has the widths of the Windows sans font the layouts were drawn in.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8.25);
    f.setStyleHint(QFont::SansSerif);
    QApplication::setFont(f);
}

// ---- Room for what the controls show ----

namespace {

const char* const kTypical = "doruvalTypicalText";

// The widths of a control's frame and padding around its text, at its present size.
int lineEditInset(const QLineEdit* e)
{
    QStyleOptionFrame o;
    o.initFrom(e);
    o.rect = e->rect();
    o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
    const QMargins tm = e->textMargins(), cm = e->contentsMargins();
    // The box keeps two pixels on each side of its text.
    return e->width() - r.width() + tm.left() + tm.right() + cm.left() + cm.right() + 2 * 2;
}

int comboInset(const QComboBox* c)
{
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.rect = c->rect();
    o.editable = c->isEditable();
    o.frame = c->hasFrame();
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    // The label is drawn a pixel inside the field on each side; an editable list's box
    // keeps two more.
    return c->width() - r.width() + 2 + (c->isEditable() ? 2 * 2 : 0);
}

int buttonInset(const QPushButton* b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    o.rect = b->rect();
    if (b->autoDefault() || b->isDefault())
        o.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    return b->width() - r.width() + 2 * 2;
}

QString shown(QString text)
{
    // A mnemonic's ampersand takes no room; a doubled one is shown once.
    text.replace(QLatin1String("&&"), QString(QChar(1)));
    text.remove(u'&');
    text.replace(QChar(1), u'&');
    return text;
}

// The longest entries measured in a list; a list longer than this (every customer's
// name) is given its room by its window.
constexpr int kMeasuredEntries = 200;

// Whether the layout (or one nested in it) holds w.
bool holds(const QLayout* l, const QWidget* w)
{
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->widget() == w)
            return true;
        if (it->layout() && holds(it->layout(), w))
            return true;
    }
    return false;
}

bool inLayout(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return p && p->layout() && holds(p->layout(), w);
}

// Frames and plain panels hold controls of their own; the rest are controls.
bool isContainer(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QWidget::staticMetaObject
           || w->metaObject() == &QFrame::staticMetaObject;
}

std::vector<QWidget*> childWidgets(const QWidget* c)
{
    std::vector<QWidget*> v;
    for (QObject* o : c->children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
            v.push_back(static_cast<QWidget*>(o));
    return v;
}

bool sameRow(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

// A placed control grows by delta to the right; what stood to its right on its row moves
// along.
void widenPlaced(QWidget* w, int delta)
{
    const QRect old = w->geometry();
    const int right = old.x() + old.width();
    for (QWidget* s : childWidgets(w->parentWidget())) {
        if (s == w || inLayout(s))
            continue;
        const QRect g = s->geometry();
        if (g.x() >= right - 1 && sameRow(g, old))
            s->move(g.x() + delta, g.y());
    }
    w->resize(old.width() + delta, old.height());
}

// The room the shown placed children of c take, from c's corner.
QSize placedExtent(const QWidget* c)
{
    QSize s;
    for (QWidget* ch : childWidgets(c)) {
        if (inLayout(ch) || ch->isHidden())
            continue;
        const QRect g = ch->geometry();
        s = s.expandedTo(QSize(g.x() + g.width(), g.y() + g.height()));
    }
    return s;
}

// The margins a container of placed controls keeps at its right and bottom edges, as it
// was drawn.
QSize keptMargins(QWidget* c)
{
    const char* const key = "doruvalKeptMargins";
    QVariant v = c->property(key);
    if (!v.isValid()) {
        const QSize e = placedExtent(c);
        v = QSize(std::max(0, c->width() - e.width()), std::max(0, c->height() - e.height()));
        c->setProperty(key, v);
    }
    return v.toSize();
}

// Fits the controls of c, its frames first.
void fitChildren(QWidget* c)
{
    keptMargins(c);
    std::vector<QWidget*> kids = childWidgets(c);
    for (QWidget* ch : kids)
        if (isContainer(ch))
            fitChildren(ch);
    // Left to right, so that a control moved along is measured where it ends up.
    std::stable_sort(kids.begin(), kids.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* ch : kids) {
        int need = neededWidth(ch);
        if (isContainer(ch))
            need = std::max(need, ch->layout() ? ch->minimumSizeHint().width()
                                               : placedExtent(ch).width() + keptMargins(ch).width());
        if (need <= 0)
            continue;
        if (inLayout(ch)) {
            if (ch->minimumWidth() < need) {
                if (ch->maximumWidth() < need)
                    ch->setMaximumWidth(need);
                ch->setMinimumWidth(need);
            }
        } else if (ch->width() < need) {
            widenPlaced(ch, need - ch->width());
        }
    }
}

// Keeps a window fitted: again when a text changes what a control needs, and at each showing.
class Fitter : public QObject {
public:
    explicit Fitter(QWidget* window) : QObject(window), window_(window) {}
    void watch(QWidget* w)
    {
        if (!watched_.contains(w)) {
            watched_.push_back(w);
            w->installEventFilter(this);
        }
    }
    void fitLater()
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            fitToContents(window_);
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A window shown on its own (a dialog) has loaded its lists by then.
        if (e->type() == QEvent::ShowToParent && o == window_)
            fitToContents(window_);
        else if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show)
            fitLater();
        return false;
    }

private:
    QWidget* window_;
    QList<QPointer<QWidget>> watched_;
    bool pending_ = false;
};

void watchContainers(Fitter* f, QWidget* c)
{
    f->watch(c);
    for (QWidget* ch : childWidgets(c))
        if (isContainer(ch))
            watchContainers(f, ch);
}

// The outer widget that sizes the window: its frame in the main window, or the window itself.
QWidget* outerOf(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    return w;
}

} // namespace

QString typicalDate() { return QStringLiteral("00.00.0000"); }
QString typicalAmount() { return QStringLiteral("999.999.999,99"); }
QString typicalDigits(int n) { return QString(std::max(0, n), u'0'); }

void setTypicalText(QWidget* box, const QString& text) { box->setProperty(kTypical, text); }

void setTypicalText(std::initializer_list<QWidget*> boxes, const QString& text)
{
    for (QWidget* b : boxes)
        setTypicalText(b, text);
}

void setTypicalDigits(std::initializer_list<QLineEdit*> boxes)
{
    for (QLineEdit* b : boxes) {
        const auto* limit = helperOf<TypingLimit>(b);
        setTypicalText(b, typicalDigits(limit ? limit->limit : b->maxLength()));
    }
}

QString typicalText(const QWidget* box) { return box->property(kTypical).toString(); }

int neededWidth(const QWidget* control)
{
    const QString typical = typicalText(control);
    if (auto* e = qobject_cast<const QLineEdit*>(control)) {
        if (typical.isEmpty())
            return 0;
        return e->fontMetrics().horizontalAdvance(typical) + lineEditInset(e) + 1;  // and the cursor
    }
    if (auto* c = qobject_cast<const QComboBox*>(control)) {
        int text = c->fontMetrics().horizontalAdvance(typical);
        if (typical.isEmpty()) {
            if (c->count() > kMeasuredEntries)
                return 0;
            for (int i = 0; i < c->count(); ++i)
                text = std::max(text, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        }
        return text > 0 ? text + comboInset(c) : 0;
    }
    if (auto* l = qobject_cast<const QLabel*>(control)) {
        if (l->wordWrap() || l->text().isEmpty() || l->text().contains(u'\n'))
            return 0;
        return l->sizeHint().width();
    }
    if (auto* b = qobject_cast<const QPushButton*>(control)) {
        if (b->text().isEmpty())
            return 0;
        return b->fontMetrics().horizontalAdvance(shown(b->text())) + buttonInset(b);
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return static_cast<const QAbstractButton*>(control)->text().isEmpty() ? 0 : control->sizeHint().width();
    return 0;
}

void fitToContents(QWidget* window)
{
    auto* f = helperOf<Fitter>(window);
    if (!f)
        f = new Fitter(window);
    watchContainers(f, window);
    fitChildren(window);

    QSize need;
    if (window->layout()) {
        window->layout()->activate();
        need = window->minimumSizeHint();
    } else {
        const QSize placed = placedExtent(window);
        if (placed.isValid())
            need = placed + keptMargins(window);
    }
    if (!need.isValid())
        return;
    // A window of fixed size gives way too.
    if (window->maximumWidth() < need.width())
        window->setMaximumWidth(need.width());
    if (window->maximumHeight() < need.height())
        window->setMaximumHeight(need.height());
    QWidget* outer = outerOf(window);
    if (outer->isMaximized() || outer->isMinimized())
        return;
    // The outer size grows by what the window lacks (a placed window lays itself out on
    // resizing, so its controls' extent is no minimum).
    const QSize lack = (need - window->size()).expandedTo(QSize(0, 0));
    QSize size = outer->size() + lack;
    if (outer != window)
        size = size.expandedTo(outer->minimumSizeHint());
    if (size != outer->size())
        outer->resize(size);
}

} // namespace ui
