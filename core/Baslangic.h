#pragma once
// Start-up values shared by the frame, the settings window and the about box.
#include <QString>

class QIcon;

// Once the application object is made: the program's own icon on every window, and the
// toolkit's Turkish texts (file and print dialogs, the boxes' context menus).
void UygulamaHazirla();
QIcon ProgramSimgesi();

// This release: version 2.3, build 2.
constexpr int SurumAna = 2;
constexpr int SurumAra = 3;
constexpr int SurumYapim = 2;

// The frame's design caption, kept when start-up fails before the title is set.
QString TasarimBasligi();   // "Doruval Bilgi İşlem Sistemi"
// The frame's title once the firm has been read: "<firm> - YTL Doruval Bilgi İşlem Sistemi. V.2.3".
QString CerceveBasligi(const QString& firmaAdi);

// "doruval.mdb" in the folder, with exactly one "/" between them.
QString VeritabaniYolu(const QString& klasor);

// True once AyarOku has run to its end (at start-up or after the settings window saved);
// until then the settings record holds zeros and must not be written back to the file.
extern bool AyarlarYuklendi;

// The company record was saved (by its window): the frame reads it again and retitles itself.
void FirmaKaydedildi();

// How far start-up came.
enum class BaslangicDurumu {
    Hazir,              // settings loaded, database open, firm read, title set
    WindowsDizinYok,    // no configuration folder: the program ends
    AyarHatasi,         // a setting could not be loaded: the database was not opened
    VeritabaniHatasi,   // the database did not open
    FirmaHatasi,        // Firma without a row or with a Null: the database stays open
};
