#include "invoices/Pencereler.h"

#include "contracts/frmSozles.h"
#include "customers/frmMusteri.h"
#include "invoices/frmFatura.h"
#include "invoices/frmFaturaEk.h"

void FaturaPencereleriniKaydet()
{
    // Both invoice windows are modal over the window that opens them, not child windows.
    SerbestFaturaPenceresiKaydet([](frmMusteri* kayit) { return new frmFaturaEk(kayit); });
    FaturaPenceresiKaydet([](frmSozles* sozlesme) { return new frmFatura(sozlesme); });
}
