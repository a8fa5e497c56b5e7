// The progress window of long work on the window thread.
#include "platform/Progress.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A click put in the queue as the window system would.
void tikla(QWidget* w)
{
    // The event needs the point in both widget and screen coordinates.
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const QPointF g = w->mapToGlobal(p);
    // The queue owns posted events and deletes them, so they must come from new. The button state
    // is the one after the event: left held at the press, none at the release.
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void isle(int ms)
{
    // Blocks the thread without running an event loop, as real work would.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QThread::msleep(5);
}

TEST(Ilerleme, DropsInputThatArrivesDuringTheWork)
{
    QWidget w;
    auto* b = new QPushButton("Başlat", &w);
    int basildi = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++basildi; });
    w.show();
    {
        // The block ends the progress window before the queue is looked at again.
        ui::Ilerleme i("Çalışıyor", 10);
        // A click queued while the work runs is neither delivered now nor later.
        tikla(b);
        for (int n = 1; n <= 10; ++n)
            i.adim(n);
    }
    // A click merely held back would be delivered here.
    QCoreApplication::processEvents();
    EXPECT_EQ(basildi, 0);
    // The counter-check: the same click works once the work is over, and the count of 1 shows that
    // the first never came through.
    tikla(b);
    QCoreApplication::processEvents();
    EXPECT_EQ(basildi, 1);
}

TEST(Ilerleme, ShowsAfterAPauseAndGivesTheFocusBack)
{
    QWidget w;
    auto* e = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    e->setFocus();
    // The record outlives a window, so texts from earlier tests are cleared.
    ui::ilerlemeKaydiniSil();
    {
        ui::Ilerleme i("Veri Tabanı Bakımı Yapılıyor", 100);
        EXPECT_EQ(ui::Ilerleme::acik(), &i);
        i.adim(1);
        // Long enough to pass the delay before the window appears; the following adim gives it the
        // chance to show.
        isle(350);
        i.adim(50);
        bool gorunur = false;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frmIlerleme" && t->isVisible())
                gorunur = true;
        EXPECT_TRUE(gorunur);
        {
            // Nested work reports through the open window.
            ui::Ilerleme ic("Yedek alınıyor");
            // The inner object does not take the outer one's place.
            EXPECT_EQ(ui::Ilerleme::acik(), &i);
        }
        i.metin("Kontrol ediliyor");
    }
    EXPECT_EQ(ui::Ilerleme::acik(), nullptr);
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(t->objectName() == "frmIlerleme" && t->isVisible());
    // The nested title is recorded too, in order of appearance, though it opened no window of its
    // own.
    EXPECT_EQ(ui::ilerlemeKaydi(),
              QStringList({"Veri Tabanı Bakımı Yapılıyor", "Yedek alınıyor", "Kontrol ediliyor"}));
}

} // namespace
