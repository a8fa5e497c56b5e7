#include "reports/Pencereler.h"

#include "platform/Windows.h"
#include "reports/frmMaliye.h"

void RaporPencereleriniKaydet()
{
    ui::registerWindow(QStringLiteral("frmMaliye"), [] { return new frmMaliye; });
}
