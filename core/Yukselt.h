#pragma once
// Schema upgrades and the currency conversion of the "Hakkında" menu.
#include <QString>
#include <QStringList>

void VersiyonYukselt();        // "Versiyon Yükselt"
void YTLDonusturme();          // "YTL Dönüştürme İşlemi" (hidden item)
void PulBedeliGuncelle();      // "Pul Bedeli Güncelleştirmesi" (hidden item)

// Creates Hesap, then HesapDetay, each when it is missing, on the shared connection; true when
// one was made. db::Error when a creation fails.
bool HesapTabloOlustur();

// Makes every index of the schema that the file lacks, on the shared connection, under a
// progress window; true when one was made. db::Error when a creation fails.
bool IndeksleriTamamla();

// At start-up, once the database is open: a file of an earlier build is brought to the form
// every SQLite tool reads (SemaOnar) and gets the indexes it lacks. A failure stops nothing.
void BaslangicYukselt();

// True while one of the maintenance or upgrade commands runs; a second one does not start.
bool KomutCalisiyor();

// Held by each maintenance or upgrade command while it runs. When another command
// already runs, the lock is not taken and the command must return at once.
class KomutKilidi {
public:
    KomutKilidi();
    ~KomutKilidi();
    KomutKilidi(const KomutKilidi&) = delete;
    KomutKilidi& operator=(const KomutKilidi&) = delete;
    explicit operator bool() const { return alindi_; }
private:
    bool alindi_;
};

// The message of a maintenance or upgrade command whose statement failed
// ("Bir Hata Oluştu", a line break and the description; critical, "HATA").
void KomutHatasiGoster(const QString& aciklama);

// Column names of a table on the shared connection, as the table holds them.
QStringList TabloKolonlari(const QString& tablo);
