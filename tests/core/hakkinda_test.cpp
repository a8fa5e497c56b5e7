// The about box.
#include "core/frmhakkinda.h"
#include "platform/Windows.h"
#include "support/Frame.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Opens the about box through the window registry, inside a test frame with an MDI area, and
// checks its texts, its fixed border, its single instance and its closing. SetUp registers a
// factory that counts the boxes it builds, and a plain second window that can take the activation.
// The tests then go through ui::showChild, so they exercise the registry as well as the form.
class Hakkinda : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::registerWindow("frmhakkinda", [this] {
            ++yapilan;
            return new frmhakkinda;
        });
        ui::registerWindow("frmBaska", [] { return new QWidget; });
    }
    void TearDown() override { cerceve.close(); }
    // Must stay declared before ana and alan, which are initialised from it; members are built in
    // declaration order.
    test::Frame cerceve{QSize(1000, 750)};
    QMainWindow& ana = cerceve.main;
    QMdiArea* alan = cerceve.area;
    int yapilan = 0;
};

TEST_F(Hakkinda, NameVersionLineAndFixedBorder)
{
    // The cast holds because the factory registered in SetUp returns a frmhakkinda under this
    // name.
    auto* h = static_cast<frmhakkinda*>(ui::showChild("frmhakkinda"));
    ASSERT_NE(h, nullptr);
    auto* cerceve = qobject_cast<QMdiSubWindow*>(h->parentWidget());
    ASSERT_NE(cerceve, nullptr);
    EXPECT_EQ(cerceve->windowTitle(), "Bilgi");
    EXPECT_EQ(h->Label1->text(), "Doruval Bilgi Sistemi");
    EXPECT_EQ(h->Label1->font().pointSize(), 24);
    EXPECT_EQ(h->findChild<QLabel*>("Label3")->text(), "Versiyon: 2.3. Yapım:2");
    EXPECT_EQ(h->Command1->text(), "&Çıkış");
    // No minimise or maximise button, and a border that does not resize.
    EXPECT_FALSE(cerceve->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(cerceve->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(cerceve->minimumSize(), cerceve->maximumSize());
    EXPECT_EQ(cerceve->width(), ui::twipsToPixels(6405));
    EXPECT_EQ(cerceve->height(), ui::twipsToPixels(5205));
}

TEST_F(Hakkinda, OpenedTwiceShowsOneBoxBroughtForward)
{
    QWidget* h = ui::showChild("frmhakkinda");
    ui::showChild("frmBaska");
    EXPECT_EQ(ui::showChild("frmhakkinda"), h);
    EXPECT_EQ(yapilan, 1);
    EXPECT_EQ(alan->activeSubWindow()->widget(), h);
}

TEST_F(Hakkinda, ExitClosesTheBox)
{
    auto* h = static_cast<frmhakkinda*>(ui::showChild("frmhakkinda"));
    h->Command1->click();
    EXPECT_EQ(ui::openWindow("frmhakkinda"), nullptr);
    // A deferred delete waits for the event loop, which does not run here, so it is delivered by
    // hand before the subwindow list is read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alan->subWindowList().isEmpty());
}

} // namespace
