// The frame's child windows: one instance per name, closing, activation, twips.
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A child window that counts its close events in the fixture's counter, which outlives the widget,
// so the count can still be read once the widget is deleted.
struct Child : QWidget {
    int* closes;
    bool refuse = false;
    explicit Child(int* c) : closes(c) {}
    void closeEvent(QCloseEvent* e) override
    {
        // Counted before the decision, so a refused close counts as well.
        ++*closes;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

// Gives each test a fresh frame and two registered names, frmA and frmB, whose windows report
// their closing to separate counters.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factories capture this fixture, which lives for one test, so they are registered
        // again for each. They run when a window is made; made therefore counts instances and not
        // calls to showChild.
        ui::registerWindow("frmA", [this] {
            ++made;
            auto* c = new Child(&closesA);
            c->setWindowTitle("A");
            return c;
        });
        ui::registerWindow("frmB", [this] { return new Child(&closesB); });
    }
    void TearDown() override { frame.close(); }
    test::Frame frame{QSize(1000, 700)};
    // References into frame, so they must be declared after it.
    QMainWindow& main = frame.main;
    QMdiArea* area = frame.area;
    int made = 0, closesA = 0, closesB = 0;
};

TEST_F(Frame, OneInstancePerNameBroughtForward)
{
    EXPECT_FALSE(ui::hasWindow("frmYok"));
    // An unknown name gives null and no window.
    EXPECT_EQ(ui::showChild("frmYok"), nullptr);

    QWidget* a = ui::showChild("frmA");
    ASSERT_NE(a, nullptr);
    // The child's parent is its MDI sub-window, which takes its title from the child.
    EXPECT_EQ(a->parentWidget()->windowTitle(), "A");
    ui::showChild("frmB");
    EXPECT_NE(area->activeSubWindow()->widget(), a);
    // Minimised while B is active, so the next call has to restore the window as well as activate
    // it.
    qobject_cast<QMdiSubWindow*>(a->parentWidget())->showMinimized();

    EXPECT_EQ(ui::showChild("frmA"), a);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(area->activeSubWindow()->widget(), a);
    EXPECT_FALSE(area->activeSubWindow()->isMinimized());
    EXPECT_EQ(ui::openWindow("frmA"), a);

    // A maximised window brought forward again stays maximised.
    qobject_cast<QMdiSubWindow*>(a->parentWidget())->showMaximized();
    ui::showChild("frmB");
    ui::showChild("frmA");
    EXPECT_TRUE(area->activeSubWindow()->isMaximized());
}

// Closing a window brings forward the one used before it, not the first one made.
TEST_F(Frame, ClosingActivatesTheWindowUsedBefore)
{
    // C shares B's counter, since this test looks at activation and not at the number of closes.
    ui::registerWindow("frmC", [this] { return new Child(&closesB); });
    QWidget* a = ui::showChild("frmA");
    QWidget* b = ui::showChild("frmB");
    QWidget* c = ui::showChild("frmC");
    ASSERT_TRUE(a && b && c);
    c->parentWidget()->close();
    // Lets events queued by the close run before the active window is read.
    QApplication::processEvents();
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), b);
    ui::unregisterWindow("frmC");
}

TEST_F(Frame, ClosingForgetsTheWindowAtOnce)
{
    // Two ways to close: on the child itself, or on the MDI sub-window around it. Both must end in
    // the same state.
    struct Case {
        const char* how;
        std::function<void(QWidget*)> close;
    };
    const std::vector<Case> cases = {
        {"its own close()", [](QWidget* w) { w->close(); }},
        {"the frame's close box", [](QWidget* w) { w->parentWidget()->close(); }},
    };
    for (const Case& c : cases) {
        closesA = 0;
        QWidget* a = ui::showChild("frmA");
        // This frame is the child's sub-window and hides the fixture's member of that name.
        // QPointer turns null when the widget is deleted, so it can be asked afterwards.
        QPointer<QWidget> frame = a->parentWidget();
        c.close(a);
        EXPECT_EQ(closesA, 1) << c.how;  // its closeEvent ran once
        // Checked before events are processed: the name must be free at once, though the widgets
        // may still exist.
        EXPECT_EQ(ui::openWindow("frmA"), nullptr) << c.how;
        EXPECT_FALSE(frame->isVisible()) << c.how;
        // Deferred deletes wait for an event loop, which the test does not run, so they are sent
        // by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull()) << c.how;
        EXPECT_TRUE(area->subWindowList().isEmpty()) << c.how;
    }
    // Reopened after closing: made anew.
    QWidget* again = ui::showChild("frmA");
    EXPECT_NE(again, nullptr);
    // Two made in the loop, one for each way of closing, and one just now.
    EXPECT_EQ(made, 3);
}

TEST_F(Frame, WindowRefusingToCloseStaysOpen)
{
    auto* a = static_cast<Child*>(ui::showChild("frmA"));
    a->refuse = true;
    a->close();
    ui::closeAllChildren();
    // One refusal from close() and one from closeAllChildren().
    EXPECT_EQ(closesA, 2);
    EXPECT_EQ(ui::openWindow("frmA"), a);
    EXPECT_TRUE(a->parentWidget()->isVisible());
    // The child accepts from here on, so it does not refuse a close during TearDown.
    a->refuse = false;
}

TEST_F(Frame, CloseAllChildrenClosesEachThroughItsOwnClose)
{
    ui::showChild("frmA");
    ui::showChild("frmB");
    ui::closeAllChildren();
    // One each: a child closed twice over, or removed without its closeEvent, would show in these
    // counts.
    EXPECT_EQ(closesA, 1);
    EXPECT_EQ(closesB, 1);
    EXPECT_EQ(ui::openWindow("frmA"), nullptr);
    EXPECT_EQ(ui::openWindow("frmB"), nullptr);
}

TEST_F(Frame, ActivationRunsOnSwitchingChildrenOnly)
{
    int activations = 0;
    ui::registerWindow("frmC", [&] {
        auto* w = new QWidget;
        // Registered inside the factory, before the window is first shown, so that the first
        // display counts too.
        ui::onActivated(w, [&] { ++activations; });
        return w;
    });
    ui::showChild("frmC");
    EXPECT_EQ(activations, 1);  // first display
    ui::showChild("frmC");
    EXPECT_EQ(activations, 1);  // already the active child
    ui::showChild("frmA");
    ui::showChild("frmC");
    EXPECT_EQ(activations, 2);
    // The frame losing and regaining the activation (a message box) is no activation.
    emit area->subWindowActivated(nullptr);
    // The signals are sent by hand: no active window, then the same child again. The child active
    // before the null must be remembered, or this would count as a third activation.
    emit area->subWindowActivated(area->activeSubWindow());
    EXPECT_EQ(activations, 2);
}

// A window with a box, two buttons, a tool button and a check box, counting the presses.
struct Dugmeli {
    QWidget* pencere;
    QLineEdit* kutu;
    QPushButton *kaydet, *vazgec;
    QToolButton* bul;
    QCheckBox* secim;
    // Presses counted per button, in the order kaydet, vazgec, bul.
    int kaydetme = 0, vazgecme = 0, bulma = 0;

    // Fills the given window, which owns the widgets; this struct keeps plain pointers to them.
    // The click handlers capture this, so the object must stay at its address while buttons can be
    // pressed.
    explicit Dugmeli(QWidget* w) : pencere(w)
    {
        auto* l = new QVBoxLayout(w);
        l->addWidget(kutu = new QLineEdit(w));
        l->addWidget(kaydet = new QPushButton("Kaydet", w));
        l->addWidget(vazgec = new QPushButton("Vazgeç", w));
        l->addWidget(bul = new QToolButton(w));
        l->addWidget(secim = new QCheckBox("Seç", w));
        // A tool button takes the focus by Tab alone unless told otherwise; this adds the mouse
        // click.
        bul->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(kaydet, &QPushButton::clicked, [this] { ++kaydetme; });
        QObject::connect(vazgec, &QPushButton::clicked, [this] { ++vazgecme; });
        QObject::connect(bul, &QToolButton::clicked, [this] { ++bulma; });
    }
};

// Enter on a focused button presses that button, in a child window (whose buttons would pass
// the key on) and in a dialog (which would press its default button); elsewhere Enter keeps
// the window's own meaning.
TEST_F(Frame, EnterPressesTheFocusedButton)
{
    // The expected counts follow the order of the counters. odak picks the widget to focus from a
    // Dugmeli that does not exist yet when the table is built, hence a function and not a pointer.
    struct Vaka {
        const char* ad;
        bool dialog;
        QWidget* (*odak)(Dugmeli&);
        int kaydetme, vazgecme, bulma;
    };
    const Vaka vakalar[] = {
        {"childSave", false, [](Dugmeli& x) -> QWidget* { return x.kaydet; }, 1, 0, 0},
        {"childCancel", false, [](Dugmeli& x) -> QWidget* { return x.vazgec; }, 0, 1, 0},
        {"childToolButton", false, [](Dugmeli& x) -> QWidget* { return x.bul; }, 0, 0, 1},
        {"childBox", false, [](Dugmeli& x) -> QWidget* { return x.kutu; }, 0, 0, 0},
        {"childCheckBox", false, [](Dugmeli& x) -> QWidget* { return x.secim; }, 0, 0, 0},
        {"dialogNotTheDefault", true, [](Dugmeli& x) -> QWidget* { return x.vazgec; }, 0, 1, 0},
        {"dialogBoxPressesTheDefault", true, [](Dugmeli& x) -> QWidget* { return x.kutu; }, 1, 0, 0},
    };
    for (const Vaka& v : vakalar) {
        SCOPED_TRACE(v.ad);
        std::unique_ptr<QDialog> dlg;
        std::unique_ptr<Dugmeli> d;
        if (v.dialog) {
            dlg = std::make_unique<QDialog>();
            d = std::make_unique<Dugmeli>(dlg.get());
            // In a dialog a focused auto-default button becomes the default itself. With that
            // switched off, kaydet stays the default while vazgec has the focus, so the two
            // answers to Enter can be told apart.
            for (QPushButton* b : {d->kaydet, d->vazgec})
                b->setAutoDefault(false);
            d->kaydet->setDefault(true);
            test::activate(dlg.get());
        } else {
            // The factory fills d when showChild calls it. It refers to a variable of this turn of
            // the loop, so the name is unregistered before the turn ends.
            ui::registerWindow("frmD", [&d] {
                auto* w = new QWidget;
                d = std::make_unique<Dugmeli>(w);
                return w;
            });
            ui::showChild("frmD");
            ASSERT_TRUE(d);
            test::activate(&main);
        }
        QWidget* odak = v.odak(*d);
        odak->setFocus();
        QApplication::processEvents();
        // Without the focus in place the key would test something else, so the test stops here.
        ASSERT_EQ(QApplication::focusWidget(), odak);
        test::enter(odak);
        EXPECT_EQ(d->kaydetme, v.kaydetme);
        EXPECT_EQ(d->vazgecme, v.vazgecme);
        EXPECT_EQ(d->bulma, v.bulma);
        if (!v.dialog) {
            ui::openWindow("frmD")->close();
            QApplication::processEvents();
            ui::unregisterWindow("frmD");
        }
    }
}

TEST(Twips, FifteenAPixelAt96Dpi)
{
    // 1440 twips make an inch, so the result must be the screen's own dots per inch.
    ASSERT_EQ(ui::twipsToPixels(1440), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    // At 96 dots an inch a pixel is 1440 / 96 = 15 twips: 6420 / 15 = 428 and -300 / 15 = -20.
    // Other screens give other numbers, so these are checked at 96 alone.
    if (QGuiApplication::primaryScreen()->logicalDotsPerInch() == 96) {
        EXPECT_EQ(ui::twipsToPixels(15), 1);
        EXPECT_EQ(ui::twipsToPixels(6420), 428);
        EXPECT_EQ(ui::pixelsToTwips(428), 6420);
        EXPECT_EQ(ui::twipsToPixels(-300), -20);
    }
}

} // namespace
