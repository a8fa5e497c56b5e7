#pragma once
// The customer's address label: name, address, and postal code, district and province
// on one line, on a landscape page.
#include <QtGlobal>

#include "platform/Database.h"
#include "platform/Report.h"

// The label's one row for that customer (no row when there is no such customer):
// AdSoyad, Adres, PostaKod, Ilce, Il_Ad.
db::RecordsetPtr EtiketVerisi(db::Connection& c, qlonglong musteriNo);

// The label layout bound to rows (landscape, as printed).
rpt::Report rptEtiket(const db::RecordsetPtr& veri);

// The laid-out label of that customer, as the preview shows it.
rpt::Layout EtiketSayfasi(db::Connection& c, qlonglong musteriNo);

// Shows the label's preview without waiting ("Etiket Yazdır").
void EtiketYazdir(qlonglong musteriNo);
