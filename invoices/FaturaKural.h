#pragma once
// Invoice rules apart from the windows: the charges, the next number, the saves and the
// printout as bytes.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "platform/Printer.h"

namespace db { class Connection; }
struct ProgramAyarlariT;

// ---- typed values ----

// A rate as the invoice reads it, a point that groups no thousands being the decimal mark
// ("1.5" is 1,5; "1.500" stays 1500). nullopt unless it is a percentage from 0 to 100 whose
// printed form (OranBaski) fits the 7 places the form leaves it.
std::optional<double> FaturaOrani(const QString& metin);
// An amount the boxes, the stored row and the printout can hold: finite and at most
// 999.999.999.999,99 either side of zero.
bool TutarSinirda(double tutar);
// A money box's text read as SayiCevir reads it; nullopt when it is no number or out of bounds.
std::optional<double> FaturaTutari(const QString& metin);

// ---- charges ----

// The computed boxes as money text, and the words of the rounded grand total.
struct FaturaHesabi {
    QString bmVergisi, toplamOdeme, genelToplam, yazi;
};
// tax = rate x amount / 100 and charges = tax + expense + stamp, unrounded; the grand total
// is rounded half to even to `hane` decimals (2, or 0 for whole lira). The amounts are read
// by FaturaTutari, the rate by FaturaOrani; a text they refuse throws DonusumHatasi.
FaturaHesabi FaturaHesapla(const QString& tutar, const QString& oran, const QString& masraf, const QString& pul,
                           int hane);

// ---- next number ----

// The contract invoice window's proposal: the highest number of `seri` among the invoices
// on or after the latest invoice date of all series (today when there is none).
std::optional<qint64> SozlesmeFaturaNoBul(db::Connection& c, const QString& seri, const QDate& bugun);
// The free invoice window's proposal: the highest number of `seri`.
std::optional<qint64> SerbestFaturaNoBul(db::Connection& c, const QString& seri);

// ---- saves ----

// One row as a save writes it; Null QVariants stay Null.
struct FaturaKaydi {
    QString FaturaSeri;
    qint64 FaturaNo = 0;
    QDate Tarih;
    qint64 MusteriNo = 0;
    QVariant SozlesmeSeri, SozlesmeNo, SozlesmeID;   // contract invoice only
    QVariant Aciklama;                               // free invoice only
    double Tutar = 0, BMVergisiYuzde = 0, BMVergisi = 0, TahsilMasrafi = 0, ToplamMasraf = 0, PulBedeli = 0,
           ToplamTutar = 0;
    QString Yaziyla;
};

// A box's whole number (the invoice number, a customer number); nullopt when it holds none.
std::optional<qint64> TamSayi(const QString& metin);
// "Yalnız " + the words + " ", as both saves store the words.
QString YaziylaMetni(const QString& yazi);

// What a save did; every outcome but Kaydedildi leaves the table as it was.
enum class FaturaKayitSonucu {
    Kaydedildi,
    CiftNumara,        // another invoice holds the series (in any letter case) and number
    SozlesmeFaturasi,  // a contract invoice holds them (free invoice)
    BaskaMusteri,      // another customer's free invoice holds them (free invoice)
    SozlesmeYok,       // the contract is gone (contract invoice)
    MusteriYok,        // the customer is gone (free invoice)
};
// The reason as the refusal names it; empty for Kaydedildi.
QString KayitNedeni(FaturaKayitSonucu s);
// The series and number are the cause.
bool NumaraNedeni(FaturaKayitSonucu s);

// Replaces the contract's invoice: every row of its SozlesmeID is deleted and the new one
// inserted, in one transaction that also finds the contract and the number free.
// db::Error on any other failure; nothing changes then either.
FaturaKayitSonucu SozlesmeFaturasiKaydet(db::Connection& c, const FaturaKaydi& k);
void SozlesmeFaturasiSil(db::Connection& c, qint64 sozlesmeID);

// Replaces the same customer's free invoice of that series (in any letter case) and number,
// in one transaction; a contract invoice or another customer's free invoice there stays.
// db::Error on any other failure.
FaturaKayitSonucu SerbestFaturaKaydet(db::Connection& c, const FaturaKaydi& k);

// ---- printout ----

// The stored invoice with its customer, as the printouts read it.
struct FaturaBaskisi {
    QVariant Soyadi, Adi, HukukiDurum, Adres, Ilce, Il_Ad, VergiDairesi, VergiKimlikNo;
    QVariant Tarih, SozlesmeNo, Aciklama, Tutar, BMVergisiYuzde, BMVergisi, TahsilMasrafi, PulBedeli, ToplamMasraf,
        ToplamTutar, Yaziyla;
};
// nullopt when there is no such invoice or its customer row is missing; db::Error on failure.
std::optional<FaturaBaskisi> SozlesmeFaturasiOku(db::Connection& c, qint64 sozlesmeID);
std::optional<FaturaBaskisi> SerbestFaturaOku(db::Connection& c, const QString& seri, qint64 no);

// Where the lines of an invoice go and what differs between the layouts.
struct FaturaDuzeni {
    bool serbest = false;            // the free invoice
    int BasBosluk = 11, IsimBas = 24, TarihAtla = 4, VergiAtla = 5, TarihBas = 59, VergiBas = 22,
        TutarSatirAtla = 4, TutarBas = 58, DetaySatirAtla = 9, SonBosluk = 10, YeniSayfaAtla = 7;
    bool Sayfabasi = false, PulBedeli = true;
    int hane = 2;                    // decimals of the amounts
    bool tutarSifirsiz = true;       // the amount line writes half a lira as ,50
    int serbestGelirBosluk = 31;     // the free invoice's line below its description
    bool vergiNoKontrol = true;      // the contract invoice refuses an empty tax number
    bool uyariSimgeli = true;        // the no-row message: exclamation and "UYARI", else plain
};
FaturaDuzeni GenelFaturaDuzeni(const ProgramAyarlariT& a, bool serbest, bool ytlModu);
FaturaDuzeni SabitFaturaDuzeni(const ProgramAyarlariT& a, bool serbest);

// The rate as the printout writes it: at most 15 significant digits in plain point form,
// no leading zero (5, 2.5, .5); empty for a value that is not finite.
QString OranBaski(double oran);

// The whole printout; prn::CiktiHatasi names the line that does not fit or lacks a value.
prn::Cikti FaturaCiktisi(const FaturaBaskisi& f, const FaturaDuzeni& d);

// The printout as the print button runs it: the save, the read, the guards, the printer
// question, then the bytes to `yazici`. `kaydet` gives false when the save failed: nothing is
// printed then. Every message goes through the seam.
void FaturaYazdirCalistir(const std::function<bool()>& kaydet,
                          const std::function<std::optional<FaturaBaskisi>()>& oku, const FaturaDuzeni& d,
                          const QString& yazici);
