/*
 * Registers the customer windows before building the frame, then refreshes the menus and enters
 * the event loop unless start-up ended the program.
 */
#include "core/frmMain.h"
#include "customers/Pencereler.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Doruval"));

    MusteriPencereleriniKaydet();

    frmMain ana;
    if (ana.sonlandi())
        return 1;
    ana.MenuDurumunuGuncelle();
    ana.showMaximized();
    return app.exec();
}
