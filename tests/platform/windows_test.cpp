// The frame's child windows: one instance per name, closing, activation, twips.
#include "platform/Windows.h"
#include "support/Frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

struct Child : QWidget {
    int* closes;
    bool refuse = false;
    explicit Child(int* c) : closes(c) {}
    void closeEvent(QCloseEvent* e) override
    {
        ++*closes;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    QMainWindow& main = frame.main;
    QMdiArea* area = frame.area;
    int made = 0, closesA = 0, closesB = 0;
};

TEST_F(Frame, OneInstancePerNameBroughtForward)
{
    EXPECT_FALSE(ui::hasWindow("frmYok"));
    EXPECT_EQ(ui::showChild("frmYok"), nullptr);

    QWidget* a = ui::showChild("frmA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parentWidget()->windowTitle(), "A");
    ui::showChild("frmB");
    EXPECT_NE(area->activeSubWindow()->widget(), a);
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

// Closing a window brings forward the one used before it, not the first one made
// (the background window is made first and must stay behind the working windows).
TEST_F(Frame, ClosingActivatesTheWindowUsedBefore)
{
    ui::registerWindow("frmC", [this] { return new Child(&closesB); });
    QWidget* a = ui::showChild("frmA");
    QWidget* b = ui::showChild("frmB");
    QWidget* c = ui::showChild("frmC");
    ASSERT_TRUE(a && b && c);
    c->parentWidget()->close();
    QApplication::processEvents();
    ASSERT_NE(area->activeSubWindow(), nullptr);
    EXPECT_EQ(area->activeSubWindow()->widget(), b);
    ui::unregisterWindow("frmC");
}

TEST_F(Frame, ClosingForgetsTheWindowAtOnce)
{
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
        QPointer<QWidget> frame = a->parentWidget();
        c.close(a);
        EXPECT_EQ(closesA, 1) << c.how;  // its closeEvent ran once
        EXPECT_EQ(ui::openWindow("frmA"), nullptr) << c.how;
        EXPECT_FALSE(frame->isVisible()) << c.how;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull()) << c.how;
        EXPECT_TRUE(area->subWindowList().isEmpty()) << c.how;
    }
    // Reopened after closing: made anew.
    QWidget* again = ui::showChild("frmA");
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(made, 3);
}

TEST_F(Frame, WindowRefusingToCloseStaysOpen)
{
    auto* a = static_cast<Child*>(ui::showChild("frmA"));
    a->refuse = true;
    a->close();
    ui::closeAllChildren();
    EXPECT_EQ(closesA, 2);
    EXPECT_EQ(ui::openWindow("frmA"), a);
    EXPECT_TRUE(a->parentWidget()->isVisible());
    a->refuse = false;
}

TEST_F(Frame, CloseAllChildrenClosesEachThroughItsOwnClose)
{
    ui::showChild("frmA");
    ui::showChild("frmB");
    ui::closeAllChildren();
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
    emit area->subWindowActivated(area->activeSubWindow());
    EXPECT_EQ(activations, 2);
}

TEST(Twips, FifteenAPixelAt96Dpi)
{
    ASSERT_EQ(ui::twipsToPixels(1440), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    if (QGuiApplication::primaryScreen()->logicalDotsPerInch() == 96) {
        EXPECT_EQ(ui::twipsToPixels(15), 1);
        EXPECT_EQ(ui::twipsToPixels(6420), 428);
        EXPECT_EQ(ui::pixelsToTwips(428), 6420);
        EXPECT_EQ(ui::twipsToPixels(-300), -20);
    }
}

} // namespace
