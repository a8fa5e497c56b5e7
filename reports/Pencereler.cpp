#include "reports/Pencereler.h"

#include "platform/Windows.h"

void RaporPencereleriniKaydet()
{
}
