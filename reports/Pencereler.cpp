/*
 * Hands the frame a name and a factory for each of five report windows; the factories capture
 * nothing, and every run of one constructs a new window.
 */
#include "reports/Pencereler.h"

#include "platform/Windows.h"
#include "reports/frmKesideciBilgi.h"
#include "reports/frmMaliye.h"
#include "reports/frmMusteriBilgi.h"
#include "reports/frmMusteriDurum.h"
#include "reports/frmRapor.h"

void RaporPencereleriniKaydet()
{
    ui::registerWindow(QStringLiteral("frmMusteriBilgi"), [] { return new frmMusteriBilgi; });
    ui::registerWindow(QStringLiteral("frmKesideciBilgi"), [] { return new frmKesideciBilgi; });
    ui::registerWindow(QStringLiteral("frmRapor"), [] { return new frmRapor; });
    ui::registerWindow(QStringLiteral("frmMusteriDurum"), [] { return new frmMusteriDurum; });
    ui::registerWindow(QStringLiteral("frmMaliye"), [] { return new frmMaliye; });
}
