#pragma once
// The rules of the tax-authority transfer file, apart from the window: the period and its
// currency unit, the minimum amount, the element writer, the amount text, the header and the
// checks of tax and identity numbers.
#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QString>
#include <QStringView>
#include <QVariant>

// The twelve month names of the period lists, Ocak first.
const QStringList& MaliyeAylari();

// The last day of the month (leap years included).
QDate MaliyeDonemSonu(int yil, int ay);

// The currency unit of a period, by the year the period ends in alone: new lira from 2005
// on, old lira (amounts times a million, no decimals) before.
struct MaliyeBirim {
    int carpan;
    int ondalik;
    QString sema;
};
MaliyeBirim MaliyeBirimi(int sonYil);

// A typed minimum above 250000 is old lira: divided by a million, a half to the even neighbour.
double MaliyeLimit(double v);
// The box's text for a minimum: no decimals, digit grouping, the user's number format.
QString MaliyeLimitMetni(double v);

// An amount with the run's decimals, a half away from zero, a leading zero, a minus sign,
// no grouping and the user's decimal separator (the element writer makes it a point).
QString MaliyeTutarMetni(double x, int ondalik);
// x rounded as the amount text rounds it.
double MaliyeYuvarla(double x, int ondalik);
// Room for the amount text of any finite double with up to 2 decimals.
inline constexpr int kMaliyeTutarTamponu = 330;
// The same text with a point, into buf (kMaliyeTutarTamponu characters), every digit and never
// an exponent; returns its length, or -1 for a value that is not finite (no amount at all).
int MaliyeTutarKarakterleri(char* buf, double x, int ondalik);
// The longest contents of the amount elements: the two totals and the lira ones, and the dollar ones.
inline constexpr int kMaliyeToplamAzami = 18;
inline constexpr int kMaliyeTlAzami = 18;
inline constexpr int kMaliyeAbdAzami = 14;

// Appends the element line "<tag>content</tag>" and CR LF, in UTF-8. An empty value is left out unless
// forced. Tab, CR and LF become a blank and other characters XML forbids are dropped, then the
// value is cut to azami characters and & < > are escaped; in the eight amount elements every
// "," becomes "." and nothing is cut.
void XmlAlanYaz(QByteArray& out, QStringView deger, const char* etiket, int azami, bool zorla = false);
// The content as the element writer writes it (cut when azami >= 0, escaped, not amount-converted).
QString XmlIcerik(QStringView deger, int azami = -1);

// Whether the text reads as the number 0 (from its start, blanks ignored, up to the first
// character that cannot go on a number; a text that starts with no number is 0).
bool SifirDegerli(QStringView metin);

// The tax-number check: shorter than 10 is padded in front and every blank becomes "0"
// (uzunlukHatali), then a value of 0 gives ten zeros (degerHatali). Longer stays as it is.
QString VergiNoDuzelt(const QString& no, bool* uzunlukHatali, bool* degerHatali);
// The identity-number rule: the same for 11 characters, without errors.
QString TCKimlikDuzelt(const QString& no);

// Series and number together as 10 characters, zeros in front of the number; when they are
// longer the first 10 are kept and uzun is set.
QString MaliyeSozNo(const QString& seri, const QString& no, bool* uzun = nullptr);

// "<kisi uyruk=.. hukukiyapi=.. >", with the one more blank of a citizen.
QString KisiSatiri(const QVariant& uyruk, const QVariant& hukukiDurum);
// "<velivasi hukukidurum="3">".
QString VelivasiSatiri(qlonglong vekilDurum);

// The error texts of a customer: its number, " Numaralı ", surname, a blank, first name and the ending.
QString MaliyeHataMetni(const QString& musteriNo, const QString& soyadi, const QString& adi,
                        const char* sonu);
QString MaliyeHataMetni(const QString& musteriNo, const QString& soyadi, const QString& adi,
                        const QString& sonu);

// Whether a stored date keeps the column's rule: "YYYY-MM-DD" of a real day, a time of day at
// most after it. When it does, gun gets its 8 characters YYYYMMDD.
bool MaliyeTarihi(const QVariant& v, char* gun);
inline constexpr char kVergiUzunluk[] = " Müşterisinin Vergi numarasının uzunluğu hatalı.";
inline constexpr char kVergiDeger[] = " Müşterisinin Vergi numarası Hatalı";
inline constexpr char kVekilUzunluk[] = " Müşterisinin Vekil Vergi numarasının uzunluğu hatalı.";
inline constexpr char kVekilDeger[] = " Müşterisinin Vekil Vergi numarası Hatalı";
inline constexpr char kSozNoUzunluk[] = " Müşterisinin Sözleşme numarasının uzunluğu hatalı.";

// The lender's own record as the header uses it (missing values as empty texts).
struct MaliyeFirma {
    QString vergiKimlikNo, soyadi, adi, babaAdi, adres, ilce, postaKod;
    QVariant ilKod;   // null when none is stored
    QString il;       // the province name of ilKod
};

struct MaliyeBaslikBilgi {
    MaliyeFirma firma;
    QString sema;
    QString ilkYil, sonYil;   // the year lists' texts
    int ilkAy = 1, sonAy = 12;
    QDate bugun;
    long satirSayisi = 0;
    double oduncToplam = 0, tahsilToplam = 0;
    int ondalik = 2;
};
// Lines 1 to 24 of the file, from the declaration to "</protokol>".
void MaliyeBaslikYaz(QByteArray& out, const MaliyeBaslikBilgi& b);
