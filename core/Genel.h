#pragma once
// Shared routines every window uses.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

#include "platform/Dialogs.h"

class QWidget;
class QLineEdit;

// Raised by SayiCevir for a text that is not a number.
struct DonusumHatasi {
    QString metin;
};

QString YaziylaTutar(double tutar);
QString UcHaneYazi(int uchane);

double SayiCevir(const QString& s);       // throws DonusumHatasi
// A typed rate as SayiCevir should read it. No rate needs thousands, so where the user's
// format groups with "." a "." that is not followed by exactly three digits is the decimal
// mark ("1.5" is 1,5; "1.500" stays 1500); every other text is returned as it stands.
QString OranMetni(const QString& s);
QString TutarBicim(const QString& s);     // throws DonusumHatasi
QString KurBicim(const QString& s);       // throws DonusumHatasi
QString AranacakOlustur(const QString& soyadi, const QString& adi, const QString& babaAdi);
QByteArray YaziciKarakter(const QString& s);  // printer bytes: code page 857 letters, the rest Windows-1254
QString IkiHane(int16_t n);
QString SabitUzunluk(const QString& s, int16_t n);
void FormOrtala(QWidget* frm, int16_t height, int16_t width);
void MetinSec(QWidget* frm, const QString& controlName);
int16_t BuyukHarf(int16_t keyAscii);
int16_t SayiTusu(int16_t keyAscii);

// A typed date as every date box reads it: the box's text completed as the contract window
// always did ("120505", "12052005", "1205", "12/05" and "12.05" give 12.05 of that or the
// current year), else a whole date day first (TarihCevir), else a day and a month alone in the
// current year. Invalid for anything else, the empty text included.
QDate KutuTarihi(const QString& metin);

// How a window checks a date box when it is left: its message, the earliest year it takes,
// and whether a date it reads is written back into the box in the short form (also when
// the year then refuses it, so that the operator sees how it was read).
struct TarihKurali {
    QString mesaj, baslik;
    ui::Icon ikon = ui::Icon::Exclamation;
    int enErkenYil = 0;
    bool yenidenYaz = true;
};
// An empty box passes. A refused date shows the rule's message; the focus stays in the box
// with its whole text selected.
bool TarihKontrol(QLineEdit* txt, const TarihKurali& kural);
// The contract window's and the worksheet's: "Hatalı Tarih Bilgisi." ("Giriş Hatası").
bool TarihKontrol(QLineEdit* txt);
// The collection list's, the payment dialog's and the free invoice's: "Hatalı Tarih" ("Dikkat"),
// the year 2000 or later.
bool TarihKontrol2000(QLineEdit* txt);

// Today as the routines see it (TarihKontrol's current year among them). Tests pin it;
// an invalid date gives the clock back.
QDate Bugun();
void setBugun(const QDate& bugun);

// A typed date, day first: day, month and year separated by "/", "." or "-" (mixed
// allowed), the year of two digits (00..29 in 2000..2029, 30..99 in 1930..1999) or four;
// blanks around it allowed. Invalid when it is not a date.
QDate TarihCevir(const QString& s);
// A date as TarihKontrol writes it into a box: the user's short-date separator between
// a two-digit day, a two-digit month and a four-digit year ("12.05.2005" in a Turkish
// setting), so that characters 1-2, 4-5 and 7-10 are the day, month and year.
QString KisaTarih(const QDate& d);
