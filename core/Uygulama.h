#pragma once
// Application-wide values that start-up fills.
#include <QString>

extern QString FirmaAdi;
extern QString FirmaSozlesmeSeri;
extern QString FirmaFaturaSeri;
extern bool MusteriModu;
extern double SonOrtalamaGun;
