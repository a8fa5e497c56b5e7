#pragma once
// The customer status figures: one row per customer who has documents, from one pass over
// the documents.
#include <QDate>

#include "platform/Database.h"

// Rows MusteriNo, Musteri, ToplamBelge, ToplamTutar, Tahsil, TahsilAdet, Risk, RiskAdet,
// Batak, BatakAdet, OrtalamaMeblag, OrtalamaGun, ordered by the display name (Turkish
// order). A collection date on or before bugun counts as collected, a later one as at
// risk, none as unbacked. db::Error when a statement fails.
db::RecordsetPtr MusteriDurumOku(db::Connection& c, const QDate& bugun);
// The same on a raw handle (a reader connection off the window thread).
db::RecordsetPtr MusteriDurumOku(sqlite3* h, const QDate& bugun);
// The first adet of those rows, cell for cell, from the reads of only the customers they
// need: a first screen at once while the whole pass runs.
db::RecordsetPtr MusteriDurumIlkSatirlar(sqlite3* h, const QDate& bugun, int adet);
