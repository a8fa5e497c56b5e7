/*
 * Starts Qt, prepares the program, registers the windows of four areas and hands control to the
 * main frame's event loop, with registration finished before the frame is built.
 */
#include "core/Baslangic.h"
#include "core/frmMain.h"
#include "contracts/Pencereler.h"
#include "customers/Pencereler.h"
#include "invoices/Pencereler.h"
#include "platform/Controls.h"
#include "reports/Pencereler.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Doruval"));
    ui::applyFormFont();
    UygulamaHazirla();

    MusteriPencereleriniKaydet();
    SozlesmePencereleriniKaydet();
    FaturaPencereleriniKaydet();
    RaporPencereleriniKaydet();

    frmMain ana;
    // A frame that has ended during construction is never shown, and the process exits with 1.
    if (ana.sonlandi())
        return 1;
    ana.MenuDurumunuGuncelle();
    // Without a window manager to maximise it, the frame still covers the screen.
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        ana.setGeometry(ekran->availableGeometry());
    ana.showMaximized();
    return app.exec();
}
