#pragma once
// Registers the customer windows (frmFirma, frmMusteri, frmDovizTanim) with the frame.
void MusteriPencereleriniKaydet();
