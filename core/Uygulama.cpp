/*
 * Gives the header's extern globals their single definition and starting values.
 */
#include "core/Uygulama.h"

QString FirmaAdi;
QString FirmaSozlesmeSeri;
QString FirmaFaturaSeri;
bool MusteriModu = false;
double SonOrtalamaGun = 0;
