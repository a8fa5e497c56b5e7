#pragma once
// Maintenance commands of the "Dosya" menu.

void AramaBilgisiGuncelle();   // "Arama Bilgisi Güncelle": rebuild the customers' search keys
void AyarYedekAl();            // "Ayarların Yedeğini Al": settings backup and layout export
void VeriTabaniBakimi();       // "Veri Tabanı Bakımı": compaction
