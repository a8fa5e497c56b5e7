#include "contracts/Pencereler.h"

#include "platform/Windows.h"

void SozlesmePencereleriniKaydet()
{
}
