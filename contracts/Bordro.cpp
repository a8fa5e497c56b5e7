#include "contracts/Bordro.h"

void HesapBordrosuGoster(QWidget* acan)
{
    (void)acan;
}
