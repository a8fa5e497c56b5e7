#include "contracts/Pencereler.h"

#include "contracts/SozlesmeBaski.h"
#include "contracts/frmSipYazTanim.h"
#include "contracts/frmSozles.h"
#include "platform/Windows.h"

void SozlesmePencereleriniKaydet()
{
    ui::registerWindow(QStringLiteral("frmSozles"), [] { return new frmSozles; });
    ui::registerWindow(QStringLiteral("frmSipYazTanim"), [] { return new frmSipYazTanim; });
    SozlesmeYaziciKaydet([](frmSozles* w, bool sabit) {
        if (sabit)
            SozlesmeYazdirSabit(w);
        else
            SozlesmeYazdir(w);
    });
}
