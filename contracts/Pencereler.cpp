#include "contracts/Pencereler.h"

#include "contracts/frmHesap.h"
#include "contracts/frmSozles.h"
#include "platform/Windows.h"

void SozlesmePencereleriniKaydet()
{
    ui::registerWindow(QStringLiteral("frmSozles"), [] { return new frmSozles; });
    ui::registerWindow(QStringLiteral("frmHesap"), [] { return new frmHesap; });
}
