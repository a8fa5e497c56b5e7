#pragma once
// Maintenance commands of the "Dosya" menu.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

void AramaBilgisiGuncelle();   // "Arama Bilgisi Güncelle": rebuild the customers' search keys
void AyarYedekAl();            // "Ayarların Yedeğini Al": settings backup and layout export
void VeriTabaniBakimi();       // "Veri Tabanı Bakımı": compaction

// Files in the program's folder.
QString VeriTabaniDosyasi();                                     // ".../doruval.mdb"
QString AyarYedekDosyasi();                                      // ".../Yedek_Doruval.ini"
QString SozlesmeTanimDosyasi();                                  // ".../SozlesmeTanim.txt"
QString BakimIsDosyasi(const QString& vt);                       // "<name>_new.mdb"
QString BakimYedekDosyasi(const QString& vt, const QDate& gun);  // "<name>_DDMMYYYY.mdb"

// The layout export's bytes (Windows-1254, CR LF) for the rows of SozlesmeTanim.
QByteArray SozlesmeTanimMetni();

// The steps of the compaction, in their order. The hook is called before each step;
// a test throws from it to make that step fail.
enum class BakimAdimi {
    BaglantiKapat,   // close the shared connection
    IsDosyasiSil,    // delete a leftover work file
    Sikistir,        // VACUUM INTO the work file and check it
    YedekSil,        // delete the day's earlier backup
    YedekAdiVer,     // doruval.mdb -> the dated backup
    YeniAdVer,       // work file -> doruval.mdb
    BaglantiAc,      // reopen the shared connection
};
using BakimKancasi = std::function<void(BakimAdimi)>;

// The compaction with the day's date given, its messages included.
void VeriTabaniBakimi(const QDate& bugun, const BakimKancasi& kanca = {});
