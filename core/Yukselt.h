#pragma once
// Schema upgrades and the currency conversion of the "Hakkında" menu.

void VersiyonYukselt();        // "Versiyon Yükselt"
void YTLDonusturme();          // "YTL Dönüştürme İşlemi" (hidden item)
void PulBedeliGuncelle();      // "Pul Bedeli Güncelleştirmesi" (hidden item)

// True while one of the maintenance or upgrade commands runs; a second one does not start.
bool KomutCalisiyor();
