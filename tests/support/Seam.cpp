/*
 * Takes the place of the current ui::Seam and answers message boxes, modal dialogs and file
 * openings from queues filled by the test. Each request is recorded before it is answered, and
 * queued entries are used up in order. The constructor keeps the seam it replaces, so nested
 * instances must be destroyed in reverse order.
 */
#include "support/Seam.h"

#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

namespace test {
namespace {
bool fits(ui::Answer a, ui::Buttons b)
{
    switch (b) {
    case ui::Buttons::Ok: return a == ui::Answer::Ok;
    case ui::Buttons::OkCancel: return a == ui::Answer::Ok || a == ui::Answer::Cancel;
    case ui::Buttons::YesNo: return a == ui::Answer::Yes || a == ui::Answer::No;
    // Ok is the one answer this set of buttons lacks.
    case ui::Buttons::YesNoCancel: return a != ui::Answer::Ok;
    }
    return false;
}
}

ScriptedSeam::ScriptedSeam() : previous_(ui::seam()) { ui::setSeam(this); }

ScriptedSeam::~ScriptedSeam() { ui::setSeam(previous_); }

void ScriptedSeam::answer(ui::Answer a) { answers_.push_back(a); }

void ScriptedSeam::onModal(std::function<void(QDialog*)> handler) { modals_.push_back(std::move(handler)); }

ui::Shown ScriptedSeam::last() const
{
    if (shown_.empty()) {
        ADD_FAILURE() << "no message box was shown";
        return ui::Shown{QString(), QString(), ui::Icon::None, ui::Buttons::Ok};
    }
    return shown_.back();
}

std::vector<QString> ScriptedSeam::texts() const
{
    std::vector<QString> t;
    for (const ui::Shown& s : shown_)
        t.push_back(s.text);
    return t;
}

void ScriptedSeam::clear()
{
    // The openFails_ setting is left alone, so a seam told to fail openings keeps doing so.
    answers_.clear();
    modals_.clear();
    shown_.clear();
    opened_.clear();
    unscripted_ = 0;
    modalsShown_ = 0;
}

ui::Answer ScriptedSeam::message(const ui::Shown& box)
{
    shown_.push_back(box);
    if (answers_.empty()) {
        ++unscripted_;
        return box.buttons == ui::Buttons::YesNo || box.buttons == ui::Buttons::YesNoCancel ? ui::Answer::Yes
                                                                                              : ui::Answer::Ok;
    }
    ui::Answer a = answers_.front();
    answers_.pop_front();
    // A misfit marks the test as failed, but the answer is still returned and the calling code
    // runs on.
    if (!fits(a, box.buttons))
        ADD_FAILURE() << "scripted answer does not fit the buttons of \"" << box.text.toStdString() << "\"";
    return a;
}

void ScriptedSeam::modal(QDialog* dialog)
{
    ++modalsShown_;
    // The handler may delete the dialog; the guarded pointer then turns null and the closing check
    // skips it.
    QPointer<QDialog> d(dialog);
    if (modals_.empty()) {
        dialog->reject();
        return;
    }
    // Taken off the queue before it runs, so a dialog opened from inside the handler gets the next
    // one.
    auto handler = std::move(modals_.front());
    modals_.pop_front();
    dialog->setModal(true);
    dialog->show();
    handler(dialog);
    if (d && d->isVisible())
        d->reject();
}

} // namespace test

namespace test {
bool ScriptedSeam::openFile(const QString& path)
{
    // Recorded even when the opening is set to fail, so a test can check the path in both cases.
    opened_.push_back(path);
    return !openFails_;
}
}
