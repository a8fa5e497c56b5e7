// The message-box and modal-window seam, and the real boxes behind it.
#include "platform/Dialogs.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// While a box or a modal window is up, the window system activates another child window (as
// it does when the box closes over the frame); afterwards the window it came from has the focus.
struct BaskaPencere : ui::Seam {
    QLineEdit* oteki;
    // Installs itself for as long as the object lives. The destructor sets no seam at all instead
    // of an earlier one, so this struct belongs in a test that has no other seam in place.
    explicit BaskaPencere(QLineEdit* o) : oteki(o) { ui::setSeam(this); }
    ~BaskaPencere() override { ui::setSeam(nullptr); }
    void git()
    {
        // Two parents up from the line edit: first the plain widget that holds it, then the
        // QMdiSubWindow around that widget. The cast gives null if the nesting is any different,
        // so the layout built by pencere matters here.
        ui::mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(oteki->parentWidget()->parentWidget()));
        oteki->setFocus();
        // The activation and focus events run now, while the box still counts as open. Left in the
        // queue, they could arrive after the focus had been handed back and upset the result.
        QApplication::processEvents();
    }
    ui::Answer message(const ui::Shown&) override
    {
        git();
        return ui::Answer::Ok;
    }
    void modal(QDialog*) override { git(); }
};

TEST(FocusReturn, ToTheWindowTheBoxOrDialogCameFrom)
{
    test::Frame cerceve;
    // Opens a child window holding one line edit and returns that edit. The factory hands out the
    // same widget at each call, so the name is unregistered once the window is up; later showChild
    // calls with that name have to find the open window.
    auto pencere = [&](const char* ad) {
        auto* w = new QWidget;
        auto* k = new QLineEdit(w);
        k->setObjectName(ad);
        ui::registerWindow(ad, [w] { return w; });
        ui::showChild(ad);
        ui::unregisterWindow(ad);
        return k;
    };
    QLineEdit* a = pencere("frmA");
    QLineEdit* b = pencere("frmB");
    // QApplication::focusWidget() gives null while no window of the application is active, so the
    // main window is activated before any focus is checked.
    test::activate(&cerceve.main);
    BaskaPencere seam(b);
    // The first round goes through the seam's message(), the second through its modal(); both move
    // the focus to frmB before they return.
    for (bool kutu : {true, false}) {
        SCOPED_TRACE(kutu ? "message" : "modal");
        // The round before may have left another window in front, so each starts from frmA again.
        // The ASSERT below makes sure the focus really was there to be returned to.
        ui::showChild("frmA");
        a->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), a);
        if (kutu) {
            ui::MsgBox("Önce Fatura Bilgilerini Girmelisiniz !", ui::Buttons::Ok, ui::Icon::Critical, "Hata");
        } else {
            QDialog d;
            // The seam's modal() returns without accepting or closing the dialog; the result does
            // not matter here, just where the focus ends up.
            ui::showModal(&d);
        }
        QApplication::processEvents();
        EXPECT_EQ(ui::mdiArea()->activeSubWindow()->widget(), a->parentWidget());
        EXPECT_EQ(QApplication::focusWidget(), a);
    }
}

TEST(Seam, RecordsBoxesAndAnswersInOrder)
{
    test::ScriptedSeam seam;
    // Answers are used up first in, first out: the first box gets No, the second Cancel.
    seam.answer(ui::Answer::No);
    seam.answer(ui::Answer::Cancel);
    EXPECT_EQ(ui::MsgBox("Emin misiniz?", ui::Buttons::YesNo, ui::Icon::Question, "DİKKAT"), ui::Answer::No);
    EXPECT_EQ(ui::MsgBox("Devam?", ui::Buttons::OkCancel), ui::Answer::Cancel);
    // Nothing queued: answered with the first button and counted.
    EXPECT_EQ(ui::MsgBox("Silinsin mi?", ui::Buttons::YesNo), ui::Answer::Yes);
    EXPECT_EQ(ui::MsgBox("Bitti"), ui::Answer::Ok);

    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(seam.shown().size(), 4u);
    EXPECT_EQ(seam.shown()[0].title, "DİKKAT");
    EXPECT_EQ(seam.shown()[0].icon, ui::Icon::Question);
    EXPECT_EQ(seam.shown()[0].buttons, ui::Buttons::YesNo);
    // A box without a title of its own carries the application's title.
    EXPECT_EQ(seam.shown()[1].title, "Doruval");
    EXPECT_EQ(seam.last().text, "Bitti");
    // Four boxes less two queued answers leaves two: the "Silinsin mi?" box and the "Bitti" box.
    EXPECT_EQ(seam.unscripted(), 2);
    seam.clear();
    EXPECT_TRUE(seam.shown().empty());
}

TEST(Seam, NestedSeamRestoresTheOuterOne)
{
    test::ScriptedSeam outer;
    {
        // The inner seam must remember the one it replaced and put it back when the block ends.
        // Its box is recorded in the inner seam alone, so the outer list is still empty
        // afterwards.
        test::ScriptedSeam inner;
        EXPECT_EQ(ui::seam(), &inner);
        ui::MsgBox("iç");
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    EXPECT_EQ(ui::seam(), &outer);
    EXPECT_TRUE(outer.shown().empty());
}

TEST(Seam, ModalWindowsAreHandedToHandlersInOrder)
{
    test::ScriptedSeam seam;
    bool shownWhenHandled = false;
    seam.onModal([&](QDialog* d) {
        // Visibility is noted inside the handler, because the dialog is hidden again by the time
        // showModal returns.
        shownWhenHandled = d->isVisible();
        d->accept();
    });
    seam.onModal([](QDialog*) {});  // leaves it open: rejected for it

    QDialog a, b, c;
    EXPECT_EQ(ui::showModal(&a), QDialog::Accepted);
    EXPECT_TRUE(shownWhenHandled);
    EXPECT_EQ(ui::showModal(&b), QDialog::Rejected);
    EXPECT_FALSE(b.isVisible());
    // No handler queued: rejected.
    EXPECT_EQ(ui::showModal(&c), QDialog::Rejected);
    // The count includes the dialog that had no handler.
    EXPECT_EQ(seam.modalsShown(), 3);
}

TEST(Seam, ResultOfADialogThatDeletesItselfOnClose)
{
    test::ScriptedSeam seam;
    seam.onModal([](QDialog* d) { d->accept(); });
    // On the heap, because the attribute makes Qt delete the dialog after it closes. showModal has
    // to bring back Accepted even though closing has already set that deletion going.
    auto* d = new QDialog;
    d->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(ui::showModal(d), QDialog::Accepted);
    // Deletion on close is posted as a deferred delete, which is delivered here by hand so that
    // the dialog is gone before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The real box, without a seam: Turkish buttons, the icon and the title, and the answer
// of the button pressed.
TEST(RealMessageBox, TurkishButtonsIconTitleAndAnswer)
{
    struct Case {
        ui::Buttons buttons;
        QStringList captions;
        QString press;
        ui::Answer expected;
    };
    const std::vector<Case> cases = {
        {ui::Buttons::Ok, {"Tamam"}, "Tamam", ui::Answer::Ok},
        {ui::Buttons::OkCancel, {"Tamam", "İptal"}, "İptal", ui::Answer::Cancel},
        {ui::Buttons::YesNo, {"Evet", "Hayır"}, "Hayır", ui::Answer::No},
        {ui::Buttons::YesNoCancel, {"Evet", "Hayır", "İptal"}, "Evet", ui::Answer::Yes},
    };
    // With a seam installed no real box would open, and the timer below would find no modal
    // widget.
    ASSERT_EQ(ui::seam(), nullptr);
    for (const Case& c : cases) {
        QStringList captions;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Queued before MsgBox blocks, so it runs inside the box's own event loop and can read and
        // press its buttons. Capturing the loop's locals by reference works because MsgBox returns
        // after the click.
        QTimer::singleShot(0, [&] {
            auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(mb, nullptr);
            title = mb->windowTitle();
            icon = mb->icon();
            QPushButton* press = nullptr;
            for (QAbstractButton* b : mb->buttons()) {
                captions << b->text();
                if (b->text() == c.press)
                    press = qobject_cast<QPushButton*>(b);
            }
            ASSERT_NE(press, nullptr);
            press->click();
        });
        const ui::Answer a = ui::MsgBox("Metin", c.buttons, ui::Icon::Critical);
        // Button order is not part of the check. Both lists are sorted, so "Tamam", "İptal"
        // matches whichever way round the box lays them out.
        captions.sort();
        QStringList want = c.captions;
        want.sort();
        EXPECT_EQ(captions, want);
        EXPECT_EQ(title, "Doruval");
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_EQ(a, c.expected);
    }
}

} // namespace
