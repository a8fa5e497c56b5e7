#include "contracts/Pencereler.h"

#include "contracts/frmNoDegis.h"
#include "contracts/frmTahsilat.h"
#include "platform/Windows.h"

void SozlesmePencereleriniKaydet()
{
    ui::registerWindow(QStringLiteral("frmTahsilat"), [] { return new frmTahsilat; });
    ui::registerWindow(QStringLiteral("frmNoDegis"), [] { return new frmNoDegis; });
}
