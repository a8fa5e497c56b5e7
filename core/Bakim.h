#pragma once
// Maintenance commands of the "Dosya" menu.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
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

// The program's own files as dosya::setKorunanDosyalar takes them: those their own writers
// replace (the settings file, the settings backup, the exports), and those never written
// as a whole file (the database and its journal, the dated backups as one name with
// wildcards, the compaction's work files). No printer name may lead to any of them.
struct ProgramDosyalariT {
    QStringList yazilanlar, yazilmayanlar;
};
ProgramDosyalariT ProgramDosyalari();
// dosya::setKorunanDosyalar(ProgramDosyalari()), at every load of the settings.
void ProgramDosyalariniKoru();

// The layout export's bytes (Windows-1254, CR LF) for the rows of SozlesmeTanim.
QByteArray SozlesmeTanimMetni();

// The steps of the compaction, in their order. The hook is called before each step;
// a test throws from it to make that step fail, or ends the process there.
enum class BakimAdimi {
    BaglantiKapat,   // close the shared connection
    Kilitle,         // exclusive lock on doruval.mdb, held to the end
    IsDosyasiSil,    // delete a leftover work file
    Sikistir,        // VACUUM INTO the work file, check it, write it to disk
    YedekBagla,      // the dated backup as a hard link (a copy where links fail)
    YeniAdVer,       // work file renamed over doruval.mdb in one step
    BaglantiAc,      // reopen the shared connection
};
using BakimKancasi = std::function<void(BakimAdimi)>;

// The backup is made under this name and then renamed to its dated name.
QString BakimYedekGecici(const QString& vt);                    // "<name>_yedek.tmp"

// The compaction with the day's date given, its messages included.
void VeriTabaniBakimi(const QDate& bugun, const BakimKancasi& kanca = {});
