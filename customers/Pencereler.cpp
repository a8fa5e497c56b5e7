/*
 * Gives the frame a factory under each window name, so a window is constructed when its factory is
 * called, not during registration.
 */
#include "customers/Pencereler.h"

#include "customers/frmDovizTanim.h"
#include "customers/frmFirma.h"
#include "customers/frmMusteri.h"
#include "platform/Windows.h"

void MusteriPencereleriniKaydet()
{
    ui::registerWindow(QStringLiteral("frmFirma"), [] { return new frmFirma; });
    ui::registerWindow(QStringLiteral("frmMusteri"), [] { return new frmMusteri; });
    ui::registerWindow(QStringLiteral("frmDovizTanim"), [] { return new frmDovizTanim; });
}
