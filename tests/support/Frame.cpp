/*
 * Sets up a visible frame and tears it down once, whether by an explicit close() or by the
 * destructor.
 */
#include "support/Frame.h"

#include "platform/Windows.h"

#include <QApplication>
#include <QMdiArea>

namespace test {

Frame::Frame(QSize size) : area(new QMdiArea)
{
    main.setCentralWidget(area);
    main.resize(size);
    main.show();
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    ui::setFrame(&main, area);
}

Frame::~Frame() { close(); }

void Frame::close()
{
    if (closed_)
        return;
    closed_ = true;
    ui::closeAllChildren();
    QApplication::processEvents();
    // processEvents outside a running event loop leaves deleteLater objects alive, so they are
    // deleted here while the frame is still set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::setFrame(nullptr, nullptr);
}

} // namespace test
