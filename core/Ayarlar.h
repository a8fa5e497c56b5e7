#pragma once
// The settings file "doruval.ini" and the in-memory settings record.
#include <QString>
#include <cstdint>

struct ProgramAyarlariT {
    int16_t BasBosluk = 0;
    int16_t SonBosluk = 0;
    int16_t IlaveGun = 0;
    bool HaftaSonu = false;
    QString SozlesmeYazici;
    QString FaturaYazici;
    int16_t IsimBas = 0;
    int16_t TarihAtla = 0;
    int16_t VergiAtla = 0;
    int16_t TarihBas = 0;
    int16_t VergiBas = 0;
    int16_t TutarSatirAtla = 0;
    int16_t TutarBas = 0;
    int16_t DetaySatirAtla = 0;
    int16_t YeniSayfaAtla = 0;
    int16_t DetayBasBosluk = 0;
    bool Sayfabasi = false;
    bool MasrafGoster = false;
    bool SadeceGoster = false;
    bool PulBedeli = false;
    bool Hesapla = false;
    bool OrtalamaGun = false;
    bool DetayToplamYaz = false;
    int16_t DetayLimit = 0;
    bool SabitDuzen = false;   // [Sozlesme] SabitDuzen: the fixed layouts for all three printouts
};

extern ProgramAyarlariT ProgramAyarlari;
extern bool YTLModu;
extern QString IniDosya;        // the settings file's path
extern QString BinlikAyirici;   // ".", "," or empty

// Thrown by AyarOku for a value outside the 16-bit range.
struct AyarHatasi {
    QString anahtar;   // the key that failed
    QString mesaj;
};

QString WindowsDizini();
QString IniOku(const QString& dosya, const QString& bolum, const QString& anahtar, const QString& varsayilan);
// False when not written; neden, when given, says why in Turkish.
bool IniYaz(const QString& dosya, const QString& bolum, const QString& anahtar, const QString& deger,
            QString* neden = nullptr);
void AyarOku();                 // throws AyarHatasi; parses the file once for all its keys
// The text AyarOku takes for a key missing from the file; empty for a key it does not read.
QString AyarVarsayilani(const QString& bolum, const QString& anahtar);
// After AyarOku: a one-line notice when the file was there but gave no values (not a
// settings file, unreadable); empty otherwise.
QString AyarDosyasiNotu();
void BinlikAyiriciBul();
