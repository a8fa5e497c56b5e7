// Window placement lives apart from the other shared routines: it needs the frame.
#include "core/Genel.h"

#include "platform/Windows.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

void FormOrtala(QWidget* frm, int16_t height, int16_t width)
{
    if (!frm)
        return;
    // A child window is moved and sized through the sub-window that frames it; its size
    // is the outer size, as a child form's was.
    QWidget* pencere = frm;
    for (QWidget* p = frm->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
            pencere = sub;
            break;
        }
    pencere->resize(ui::twipsToPixels(width), ui::twipsToPixels(height));

    QWidget* cerceve = ui::frame();
    if (!cerceve)
        return;
    const QSize dis = cerceve->frameGeometry().size();
    const double cerceveGen = ui::pixelsToTwips(dis.width());
    const double cerceveYuk = ui::pixelsToTwips(dis.height());
    const double gen = ui::pixelsToTwips(pencere->frameGeometry().width());
    const double yuk = ui::pixelsToTwips(pencere->frameGeometry().height());
    const double sol = cerceveGen / 2 - gen / 2 - 200;
    const double ust = cerceveYuk / 2 - yuk / 2 - 400;
    QPoint yer(ui::twipsToPixels(int(std::lround(sol))), ui::twipsToPixels(int(std::lround(ust))));
    // A window of its own (a dialog) is placed on the screen relative to the frame.
    if (pencere->isWindow())
        yer += cerceve->frameGeometry().topLeft();
    pencere->move(yer);
}
