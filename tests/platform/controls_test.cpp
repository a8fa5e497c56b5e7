// The shared control behaviours, driven with the events an operator's keys and clicks make.
#include "platform/Controls.h"
#include "support/Events.h"
#include "support/Seam.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using test::activate;
using test::click;
using test::key;
using test::type;

// The smallest window that shows the validation rules: a checked box, a plain box, a button that
// validates and one that is exempt. The counters record what ran, so a test can tell a stopped
// click from a check that never happened. The controls are children of the form and are deleted
// with it.
struct Form : QWidget {
    QLineEdit* txtTutar = new QLineEdit(this);
    QLineEdit* txtDiger = new QLineEdit(this);
    QPushButton* cmdKaydet = new QPushButton("Kaydet", this);
    QPushButton* cmdVazgec = new QPushButton("Vazgeç", this);
    int kaydet = 0, vazgec = 0, checks = 0;
    // Starts false, so the check fails until a test sets it.
    bool valid = false;
    Form()
    {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(txtTutar), static_cast<QWidget*>(txtDiger),
                           static_cast<QWidget*>(cmdKaydet), static_cast<QWidget*>(cmdVazgec)})
            l->addWidget(w);
        // Returning true lets the focus leave the box. The counter goes up on failed checks too.
        ui::setValidator(txtTutar, [this] {
            ++checks;
            return valid;
        });
        ui::setCausesValidation(cmdVazgec, false);
        QObject::connect(cmdKaydet, &QPushButton::clicked, [this] { ++kaydet; });
        QObject::connect(cmdVazgec, &QPushButton::clicked, [this] { ++vazgec; });
    }
};

TEST(Validation, FailedCheckKeepsTheFocusAndStopsTheButton)
{
    Form f;
    activate(&f);
    f.txtTutar->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(f.txtTutar->hasFocus());

    // The click would both move the focus and press the button, yet it may cost only one check.
    // The failure must also hold back the click handler, not just return the focus.
    click(f.cmdKaydet);
    EXPECT_EQ(f.checks, 1);
    EXPECT_EQ(f.kaydet, 0);
    EXPECT_TRUE(f.txtTutar->hasFocus());

    // Tab to the next box: the check runs again and the focus comes back.
    f.txtDiger->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.checks, 2);
    EXPECT_TRUE(f.txtTutar->hasFocus());

    // Once the box holds a good value the button acts.
    f.valid = true;
    click(f.cmdKaydet);
    // Three in all: one for each attempt to leave the box, including the one that succeeds.
    EXPECT_EQ(f.checks, 3);
    EXPECT_EQ(f.kaydet, 1);
    EXPECT_TRUE(f.cmdKaydet->hasFocus());
}

TEST(Validation, ExemptButtonActsAndTheCheckStaysOwed)
{
    Form f;
    activate(&f);
    f.txtTutar->setFocus(Qt::MouseFocusReason);

    click(f.cmdVazgec);
    EXPECT_EQ(f.vazgec, 1);
    // The exempt button takes the focus without the check running, so the box is left unchecked.
    EXPECT_EQ(f.checks, 0);
    EXPECT_TRUE(f.cmdVazgec->hasFocus());

    // From the exempt button on to one that validates: the box's check runs now.
    click(f.cmdKaydet);
    EXPECT_EQ(f.checks, 1);
    EXPECT_EQ(f.kaydet, 0);
    // The focus goes back to the box whose check failed, not to the exempt button the click came
    // from.
    EXPECT_TRUE(f.txtTutar->hasFocus());
}

TEST(Validation, ButtonThatTakesNoFocusIsStoppedToo)
{
    Form f;
    // Clicking such a button moves no focus, so a check tied only to focus changes would never run
    // and the button would act on an unchecked value.
    f.cmdKaydet->setFocusPolicy(Qt::NoFocus);
    activate(&f);
    f.txtTutar->setFocus(Qt::MouseFocusReason);
    click(f.cmdKaydet);
    EXPECT_EQ(f.checks, 1);
    EXPECT_EQ(f.kaydet, 0);
    EXPECT_TRUE(f.txtTutar->hasFocus());
}

TEST(Validation, CheckShowingAMessageRunsOnce)
{
    // Stands in for the message window and records what would have been shown. Declared before the
    // form so that it outlives it.
    test::ScriptedSeam seam;
    Form f;
    // Replaces the check set in the constructor. Both add to the same counter, so the single count
    // below also shows that the first one no longer runs.
    ui::setValidator(f.txtTutar, [&f] {
        ++f.checks;
        ui::MsgBox("Bir Miktar Girmelisiniz", ui::Buttons::Ok, ui::Icon::None, "UYARI");
        return false;
    });
    activate(&f);
    f.txtTutar->setFocus(Qt::MouseFocusReason);
    click(f.cmdKaydet);
    // A check that opens a message risks being started again by the focus changes around it, and
    // the operator would see the message twice.
    EXPECT_EQ(f.checks, 1);
    EXPECT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(f.kaydet, 0);
}

// A key filter gets a character code and returns the code to use in its place; 0 discards the key.
// Control codes pass through filters too, so 8 must be let through or Backspace would stop
// working.
int16_t digitsOnly(int16_t k)
{
    return (k >= '0' && k <= '9') || k == '.' || k == ',' || k == 8 || k == 12 || k == 27 ? k : 0;
}

// Codes above 127 are Windows-1254 bytes, not Unicode: 221 is İ, 253 is ı. Letters with no rule
// here, such as ğ, come back unchanged.
int16_t turkishUpper(int16_t k)
{
    // Must come before the a to z range, where i would become 105 - 32 = 73, the dotless I.
    if (k == 'i') return 221;   // İ
    if (k == 253) return 'I';   // ı
    if (k == 254) return 222;   // ş -> Ş
    if (k >= 'a' && k <= 'z') return static_cast<int16_t>(k - 32);
    return k;
}

TEST(KeyFilter, DiscardsAndReplacesTypedCharacters)
{
    struct Case {
        const char* name;
        ui::KeyFilter filter;
        QString typed;
        QString expected;
    };
    // In the first row a, b and the blank are dropped from "1a2.b3,4 ", leaving "12.3,4". The last
    // row changes nothing but shows that Turkish letters survive the way to a single-byte code and
    // back.
    const std::vector<Case> cases = {
        {"digits", digitsOnly, "1a2.b3,4 ", "12.3,4"},
        {"upper", turkishUpper, "istanbul ışık", "İSTANBUL IŞIK"},
        {"kept", [](int16_t k) { return k; }, "ğüşiöç", "ğüşiöç"},
    };
    for (const Case& c : cases) {
        QLineEdit box;
        ui::setKeyFilter(&box, c.filter);
        type(&box, c.typed);
        EXPECT_EQ(box.text(), c.expected) << c.name;
    }
}

TEST(KeyFilter, SeesEditingKeysByTheirCodes)
{
    QLineEdit box;
    std::vector<int16_t> seen;
    ui::setKeyFilter(&box, [&](int16_t k) {
        seen.push_back(k);
        // Discards Return and passes the rest, Backspace included.
        return k == 13 ? int16_t(0) : k;
    });
    type(&box, "12");
    key(&box, Qt::Key_Backspace, QString(QChar(8)));
    key(&box, Qt::Key_Return, "\r");
    key(&box, Qt::Key_Left);  // no character: not filtered
    EXPECT_EQ(seen, (std::vector<int16_t>{'1', '2', 8, 13}));
    // Backspace passed the filter as 8 and still did its work, taking the 2 away.
    EXPECT_EQ(box.text(), "1");
}

TEST(KeyFilter, EditableListFiltersItsTypedText)
{
    QWidget w;
    auto* cmb = new QComboBox(&w);
    cmb->setEditable(true);
    // Set on the list itself, though the text is edited in the line edit inside it.
    ui::setKeyFilter(cmb, turkishUpper);
    activate(&w);
    cmb->setFocus();
    // Keys go to whichever widget holds the focus, as an operator's would.
    type(QApplication::focusWidget(), "izmir");
    EXPECT_EQ(cmb->currentText(), "İZMİR");
}

TEST(TextBox, DropsControlCharactersTypedOrPasted)
{
    // A NUL or an ESC [2J pasted into a box would be stored and sent to the printer.
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    QLineEdit* kutu = ui::textBox(&w, "txtAdi", 50);
    QLineEdit* adli = ui::named<QLineEdit>(&w, "txtSoyadi");
    auto* duz = new QLineEdit(&w);   // made without the shared helpers
    auto* liste = new QComboBox(&w);
    liste->setEditable(true);
    for (QWidget* c : {static_cast<QWidget*>(kutu), static_cast<QWidget*>(adli), static_cast<QWidget*>(duz),
                       static_cast<QWidget*>(liste)})
        l->addWidget(c);
    w.show();
    // Holds ESC, NUL, tab, carriage return, line feed and DEL. Only these go: the printable "[2J"
    // after the ESC stays, which leaves the ten characters "Ad[2JSoyad".
    const QString kirli = QStringLiteral("Ad\x1b[2J") + QChar(0) + QStringLiteral("Soy\tad\r\n\x7f");
    QApplication::clipboard()->setText(kirli);
    // Not every platform's clipboard hands back such text unchanged. The paste checks run only
    // where it does; the insert checks run everywhere.
    const bool panoVar = QApplication::clipboard()->text() == kirli;
    struct Durum {
        const char* ad;
        QLineEdit* kutu;
    } durumlar[] = {{"textBox", kutu}, {"named", adli}, {"plain", duz}, {"editable list", liste->lineEdit()}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.kutu->clear();
        d.kutu->insert(QStringLiteral("x"));
        d.kutu->insert(kirli);
        EXPECT_EQ(d.kutu->text(), QStringLiteral("xAd[2JSoyad"));
        EXPECT_EQ(d.kutu->cursorPosition(), d.kutu->text().size());
        if (panoVar) {
            // Pasting ahead of existing text shows that the cursor follows the cleaned length: 1 +
            // 10 = 11. Counting the dropped characters would put it further right.
            d.kutu->setCursorPosition(1);
            d.kutu->paste();   // what Ctrl+V and the context menu do
            EXPECT_EQ(d.kutu->text(), QStringLiteral("xAd[2JSoyadAd[2JSoyad"));
            EXPECT_EQ(d.kutu->cursorPosition(), 11);
        }
        // Cleaning must not get in the way of later typing, nor take letters outside ASCII for
        // control characters.
        type(d.kutu, QStringLiteral("Ş"));
        EXPECT_TRUE(d.kutu->text().contains(QStringLiteral("Ş")));
    }
}

TEST(Focus, SelectAllOnFocusSurvivesTheClickThatBroughtIt)
{
    QWidget w;
    auto* a = new QLineEdit("1.234,50", &w);
    auto* b = new QLineEdit("başka", &w);
    // Without a layout both boxes would lie on top of each other in the corner.
    b->move(0, 40);
    ui::selectAllOnFocus(a);
    activate(&w);
    // Moves the focus away first, so that the click is what brings it to the other box.
    b->setFocus();
    click(a);  // the press puts the cursor where it lands
    EXPECT_TRUE(a->hasFocus());
    // Selecting on the focus event alone would not be enough, since the press that follows clears
    // the selection.
    EXPECT_EQ(a->selectedText(), "1.234,50");
}

TEST(Locked, FocusableReadableButNotChangeable)
{
    QWidget w;
    auto* box = new QLineEdit("ABC", &w);
    // Locking is not disabling: a disabled box could not take the focus, and its text could not be
    // selected for copying.
    ui::setLocked(box, true);
    activate(&w);
    box->setFocus();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->isEnabled());
    type(box, "x");
    EXPECT_EQ(box->text(), "ABC");
    EXPECT_TRUE(ui::isLocked(box));
    ui::setLocked(box, false);
    type(box, "x");
    EXPECT_EQ(box->text(), "ABCx");

    auto* cmb = new QComboBox(&w);
    cmb->addItems({"LPT1", "LPT2"});
    // Down changes the choice of a closed list, so the lock has to stop keys as well as typed
    // text.
    ui::setLocked(cmb, true);
    cmb->setFocus();
    key(cmb, Qt::Key_Down);
    EXPECT_EQ(cmb->currentIndex(), 0);
}

TEST(ListIndex, RunsTheClickHandlerEvenWhenUnchanged)
{
    QComboBox cmb;
    cmb.addItems({"LPT1", "LPT2", "LPT3", "Diğer"});
    std::vector<int> clicks;
    // activated normally reports a choice made by the user, and setCurrentIndex does not emit it,
    // so the helpers have to raise it themselves.
    QObject::connect(&cmb, &QComboBox::activated, [&](int i) { clicks.push_back(i); });
    ui::setListIndex(&cmb, 3);
    ui::setListIndex(&cmb, 3);
    EXPECT_TRUE(ui::setListText(&cmb, "LPT2"));
    // The match is exact in letter case. A text not found returns false and runs no handler.
    EXPECT_FALSE(ui::setListText(&cmb, "lpt2"));
    ui::setListIndex(&cmb, -1);
    // Index 3 appears twice because setting it again still counts, then 1 for "LPT2". Clearing the
    // choice with -1 adds nothing.
    EXPECT_EQ(clicks, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(cmb.currentIndex(), -1);
}

// A window of placed controls: what cannot show its text grows to the right, and what
// stands to its right on its row moves along; the window grows around them, and again
// when a label's text gets longer.
TEST(FitToContents, PlacedControlsGrowAndTheirRowMovesAlong)
{
    QWidget w;
    auto* etiket = new QLabel(QStringLiteral("Aktarım Limiti (YTL): "), &w);
    etiket->setGeometry(0, 0, 30, 20);
    auto* kutu = new QLineEdit(&w);
    kutu->setGeometry(34, 0, 40, 20);
    // An empty box has no text to measure, so a sample gives the width it must be able to show.
    ui::setTypicalText(kutu, ui::typicalAmount());
    auto* liste = new QComboBox(&w);
    liste->addItems({QStringLiteral("2026"), QStringLiteral("2027")});
    liste->setGeometry(78, 0, 20, 20);
    auto* altSatir = new QLineEdit(&w);   // another row: stays where it is
    altSatir->setGeometry(34, 30, 40, 20);
    w.resize(110, 60);
    w.show();
    ui::fitToContents(&w);

    // Text widths depend on the font, so the checks compare positions and measured widths instead
    // of fixed pixel counts.
    EXPECT_GE(etiket->width(), etiket->sizeHint().width());
    EXPECT_GE(kutu->x(), etiket->x() + etiket->width());
    EXPECT_GE(liste->x(), kutu->x() + kutu->width());
    EXPECT_GE(kutu->width(), kutu->fontMetrics().horizontalAdvance(ui::typicalAmount()));
    EXPECT_GE(liste->width(), liste->fontMetrics().horizontalAdvance(QStringLiteral("2027")));
    // An exact match, as growth in the row above must leave this box alone.
    EXPECT_EQ(altSatir->geometry(), QRect(34, 30, 40, 20));
    EXPECT_GE(w.width(), liste->x() + liste->width());

    // A longer text later: the window fits itself again.
    etiket->setText(QStringLiteral("Aktarım Limiti (Yeni Türk Lirası): "));
    // The new fit comes through the event loop; the second round delivers what the first one
    // posts.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GE(etiket->width(), etiket->sizeHint().width());
    EXPECT_GE(kutu->x(), etiket->x() + etiket->width());
    EXPECT_GE(w.width(), liste->x() + liste->width());
}

// Controls in a layout take what they need as their minimum; a fixed width gives way.
TEST(FitToContents, LaidOutControlsTakeTheirNeedAsMinimum)
{
    QWidget w;
    auto* tarih = new QLineEdit(&w);
    // Sets both the minimum and the maximum to 20, so raising the minimum alone would not be
    // enough.
    tarih->setFixedWidth(20);
    ui::setTypicalText(tarih, ui::typicalDate());
    auto* no = new QLineEdit(&w);
    no->setMaxLength(12);
    // The sample is one zero for each character the box may hold: a maximum length of 12 gives
    // twelve zeros.
    ui::setTypicalDigits({no});
    auto* h = new QHBoxLayout(&w);
    h->addWidget(tarih);
    h->addWidget(no);
    w.resize(40, 30);
    w.show();
    ui::fitToContents(&w);
    // Lets the layout place the controls before their widths are read.
    QApplication::processEvents();
    EXPECT_EQ(ui::typicalText(no), QStringLiteral("000000000000"));
    // The four extra pixels require room beyond the bare text, which would otherwise touch the
    // edges of the box.
    for (QLineEdit* e : {tarih, no})
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(ui::typicalText(e)) + 4) << e->objectName().toStdString();
    EXPECT_GE(w.width(), no->x() + no->width());
}

} // namespace
