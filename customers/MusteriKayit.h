#pragma once
// Customer rules apart from the register window: the number box, the display name of
// the lookup lists, the save with its duplicate-key check, and the delete.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace db { class Connection; }

// The number box: a whole number 1..2147483647, blanks around it allowed.
enum class MusteriNoDurum {
    Gecerli,
    SayiDegil,   // nothing, or a leading number of 0: "Müşteri Numarası Sayı Olmalı"
    Aralik       // anything else that is not a whole number in range
};
struct MusteriNoSonuc {
    MusteriNoDurum durum = MusteriNoDurum::SayiDegil;
    qint32 deger = 0;
};
MusteriNoSonuc MusteriNoCoz(const QString& metin);
// The box's message and title for a refused text; empty for a valid one.
QString MusteriNoMesaji(MusteriNoDurum durum);
QString MusteriNoBaslik();   // "Nümerik Değer Hatası"
// The register's one notice naming the customers it leaves out.
QString AtlananMusteriMesaji(const std::vector<qlonglong>& numaralar);

// Display name of the lookup lists: "Adi Soyadi" when the legal status text is "1",
// "Soyadi Adi" otherwise.
QString ListeAdi(const QString& hukukiDurum, const QString& adi, const QString& soyadi);

// The register: every customer's number, ascending, with the display name of the lookup
// lists beside it (MusteriQry's Bulunacak). Only these two columns are read, so that a large
// book opens at once; the window reads a customer's other columns when it shows him.
struct MusteriDefteri {
    std::vector<qint32> no;
    std::vector<QString> ad;
    // Stored numbers outside 1..2147483647 (only an outside edit makes one): left out of the
    // register, never wrapped onto another customer's number.
    std::vector<qlonglong> atlanan;
    long size() const { return long(no.size()); }
    // The row of that number, or -1.
    long bul(qint32 musteriNo) const;
};
MusteriDefteri MusteriDefteriOku(db::Connection& c);   // db::Error on failure

// One customer as the save writes it. Null QVariants are stored as Null.
struct MusteriKaydi {
    qint32 MusteriNo = 0;
    QString VergiKimlikNo, Soyadi, Adi, BabaAdi, Adres, Ilce, PostaKod;
    QVariant IlKod;          // the province code, Null when none is chosen
    QString Il_Ad;
    QString UlkeKod, TCKimlikNo;
    QVariant Uyruk;          // 1 "TC", 2 "Yabancı"
    QVariant VekilDurum;     // 0..4
    QString VekilVergiKimlik, VekilSoyadi, VekilAdi, VergiDairesi;
    QVariant HukukiDurum;    // DurumKod, Null when no status is chosen
};

// The number of the customer whose duplicate key equals `anahtar` (Turkish case folded);
// `tercih` is preferred when it holds the key too. nullopt when nobody holds it.
std::optional<qint32> AranacakSahibi(db::Connection& c, const QString& anahtar,
                                     std::optional<qint32> tercih = std::nullopt);

enum class KayitDurum {
    Eklendi,        // new customer inserted
    Degisti,        // stored customer changed
    CiftAranacak,   // another customer has the same names: nothing written
    CiftNumara,     // a new customer's number is taken: nothing written
};
struct KayitSonucu {
    KayitDurum durum;
    qint32 sahip = 0;   // for CiftAranacak: the customer holding the key
};

// Saves one customer. A change updates the stored row in one statement, so its other
// columns keep their values and a failure leaves it as it was. db::Error for any other
// failure (nothing written then).
KayitSonucu MusteriKaydet(db::Connection& c, const MusteriKaydi& k, bool yeni);

long long SozlesmeSayisi(db::Connection& c, qint32 musteriNo);
// Invoices of the customer, free ones included: they keep him from being deleted.
long long FaturaSayisi(db::Connection& c, qint32 musteriNo);
void MusteriSil(db::Connection& c, qint32 musteriNo);
// The largest stored number plus 1, or 1 for an empty table.
qlonglong SonrakiMusteriNo(db::Connection& c);
