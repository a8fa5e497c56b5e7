#include "invoices/Pencereler.h"

#include "platform/Windows.h"

void FaturaPencereleriniKaydet()
{
}
