#pragma once
// Shared routines every window uses.
#include <QByteArray>
#include <QString>
#include <cstdint>

class QWidget;
class QLineEdit;

// Raised by SayiCevir for a text that is not a number.
struct DonusumHatasi {
    QString metin;
};

QString YaziylaTutar(double tutar);
QString UcHaneYazi(int uchane);

double SayiCevir(const QString& s);       // throws DonusumHatasi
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
bool TarihKontrol(QLineEdit* txt);
