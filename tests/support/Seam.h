#pragma once
// A scripted stand-in for the message boxes and modal windows of ui::MsgBox / ui::showModal.
//
//   test::ScriptedSeam seam;                 // installed until it goes out of scope
//   seam.answer(ui::Answer::No);             // the next box is answered No
//   seam.onModal([](QDialog* d) { ...; d->accept(); });
//   window.cmdSil->click();
//   EXPECT_EQ(seam.last().text, "...");
//
// Every box is recorded (its title is the one shown: the application title when the
// caller gave none). A box met with an empty answer queue is answered Ok (or Yes) and
// counted in unscripted(). A modal window is shown (so its load runs), handed to the next
// queued handler, and rejected if the handler left it open; with no handler queued it is
// rejected at once.
#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace test {

class ScriptedSeam : public ui::Seam {
public:
    ScriptedSeam();
    ~ScriptedSeam() override;
    ScriptedSeam(const ScriptedSeam&) = delete;
    ScriptedSeam& operator=(const ScriptedSeam&) = delete;

    // Queues the answer to the next message box.
    void answer(ui::Answer a);
    // Queues the handler of the next modal window.
    void onModal(std::function<void(QDialog*)> handler);

    const std::vector<ui::Shown>& shown() const { return shown_; }
    // The last box shown; a test that expects one fails cleanly when there was none.
    ui::Shown last() const;
    // Texts of the boxes shown, in order (handy in EXPECT_THAT / EXPECT_EQ).
    std::vector<QString> texts() const;
    int unscripted() const { return unscripted_; }
    size_t pendingAnswers() const { return answers_.size(); }
    size_t pendingModals() const { return modals_.size(); }
    int modalsShown() const { return modalsShown_; }
    // The files handed to the desktop's application (ui::openFile), in order; none is started.
    const std::vector<QString>& openedFiles() const { return opened_; }
    // From now on no application can be started for a file.
    void failOpening() { openFails_ = true; }
    // Forgets the recorded boxes and the queued answers and handlers.
    void clear();

    ui::Answer message(const ui::Shown& box) override;
    void modal(QDialog* dialog) override;
    bool openFile(const QString& path) override;

private:
    ui::Seam* previous_;
    std::deque<ui::Answer> answers_;
    std::deque<std::function<void(QDialog*)>> modals_;
    std::vector<ui::Shown> shown_;
    std::vector<QString> opened_;
    int unscripted_ = 0;
    bool openFails_ = false;
    int modalsShown_ = 0;
};

} // namespace test
