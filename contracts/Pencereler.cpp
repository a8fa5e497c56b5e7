#include "contracts/Pencereler.h"

#include "contracts/frmSipYazTanim.h"
#include "platform/Windows.h"

void SozlesmePencereleriniKaydet()
{
    ui::registerWindow(QStringLiteral("frmSipYazTanim"), [] { return new frmSipYazTanim; });
}
