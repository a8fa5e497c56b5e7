#include "customers/Pencereler.h"

void MusteriPencereleriniKaydet() {}
