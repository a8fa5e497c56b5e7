/*
 * Makes the contract windows known by name through factories, and hands the print, search and
 * bordro functions to their hooks. It must run before a window is opened by name or a hook is
 * used.
 */
#include "contracts/Pencereler.h"

#include "contracts/SozlesmeBaski.h"
#include "contracts/frmSipYazTanim.h"
#include "contracts/frmHesap.h"
#include "contracts/frmSozles.h"
#include "contracts/Bordro.h"
#include "contracts/frmNoDegis.h"
#include "contracts/frmSozBul.h"
#include "contracts/frmTahsilat.h"
#include "platform/Windows.h"

void SozlesmePencereleriniKaydet()
{
    // The factory only builds the window when it is called; registering creates none.
    ui::registerWindow(QStringLiteral("frmSozles"), [] { return new frmSozles; });
    ui::registerWindow(QStringLiteral("frmSipYazTanim"), [] { return new frmSipYazTanim; });
    // One hook serves both layouts, and sabit picks the fixed one.
    SozlesmeYaziciKaydet([](frmSozles* w, bool sabit) {
        if (sabit)
            SozlesmeYazdirSabit(w);
        else
            SozlesmeYazdir(w);
    });
    SozlesmeBulKaydet(SozlesmeAraVeGoster);
    SozlesmeBordroKaydet(SozlesmeBordrosu);
    ui::registerWindow(QStringLiteral("frmTahsilat"), [] { return new frmTahsilat; });
    ui::registerWindow(QStringLiteral("frmNoDegis"), [] { return new frmNoDegis; });
    ui::registerWindow(QStringLiteral("frmHesap"), [] { return new frmHesap; });
}
