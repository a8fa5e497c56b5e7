#pragma once
// The loan arithmetic shared by every contract window and the worksheet: day counts,
// interest, the computation of a document list, the amount and rate box rules and the
// contract numbering. No widgets here; the windows put the results into their boxes
// and show the messages.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

namespace db { class Connection; }

// The leading number of a text in the user's number format: blanks skipped, an optional
// sign, digits with the user's decimal separator; the first other character ends it
// ("0,5" 0.5, "2,5x" 2.5, "abc" 0). A number value is taken as it is.
double BasSayi(const QVariant& metin);

// Day count of one document: its fixed count (the leading number of Gun, an empty value
// 0) when not 0; otherwise Vadesi minus the contract date plus ilaveGun, plus 2 for a
// Saturday and 1 for a Sunday due date when haftaSonu is on. A fixed count is never
// shifted. No due date (invalid vadesi) and no fixed count give 0.
int GunSayisi(const QVariant& gun, const QDate& vadesi, const QDate& tarih, int ilaveGun, bool haftaSonu);

// Interest of one document: meblag × gun × aylikOran × 12 / 36000, in that order, unrounded.
double BelgeFaizi(double meblag, int gun, double aylikOran);

// The same day-count rule as one SQL expression, for every Gunu column. The arguments
// are SQL texts: the document's fixed-count and due-date columns, and for the contract
// date, the extra days and the weekend flag either a column of the statement or "?".
// Each "?" is a bound parameter; they stand in the expression in the order tarih,
// ilaveGun, haftaSonu, so GunuParametreleri (or the caller's values in that order) go
// into the statement's parameter list at the place where the expression stands:
//   const QString sql = "SELECT GirisNo, " + GunuIfadesi() + " AS Gunu FROM SozlesmeDetay"
//                       " WHERE SozlesmeID = ?";
//   QVariantList p = GunuParametreleri(tarih, ilaveGun, ProgramAyarlari.HaftaSonu);
//   p << qlonglong(id);
// A Null extra-days column counts as 0; a Null fixed count as 0. Dates are ISO texts.
QString GunuIfadesi(const QString& gun = QStringLiteral("Gun"), const QString& vadesi = QStringLiteral("Vadesi"),
                    const QString& tarih = QStringLiteral("?"), const QString& ilaveGun = QStringLiteral("?"),
                    const QString& haftaSonu = QStringLiteral("?"));
QVariantList GunuParametreleri(const QDate& tarih, int ilaveGun, bool haftaSonu);

// One document of a computation, in list order.
struct HesapBelgesi {
    QVariant Gun;      // the fixed day count column, Null or empty counting 0
    QDate Vadesi;      // invalid = Null
    double Meblag = 0;
    QVariant CekNo;
    QVariant Kesideci;
};

struct TutarHesapGirdisi {
    std::vector<HesapBelgesi> belgeler;
    QDate tarih;               // the contract date
    int ilaveGun = 0;
    QString faizOran;          // the rate box text, read with SayiCevir after OranMetni
    bool hesapla = true;       // the compute flag
    bool haftaSonu = false;    // [Hesap] HaftaSonu
    bool ortalamaGun = false;  // [Sozlesme] OrtalamaGun
    bool ytlModu = true;
};

// What the computation sets; an empty optional leaves that box or value as it was.
struct TutarHesapSonucu {
    std::optional<QString> txtTutar;
    std::optional<QString> txtFaizTutar;
    std::optional<QString> txtOdenecek;
    std::optional<QString> lblFaizGun;
    QString GunYazisi;
    std::optional<double> OdenecekTutar;
    int BelgeSayisi = 0;
    std::optional<double> SonOrtalamaGun;   // the window sets the shared value with it
};

// The loop every computation shares, over a list with at least one document: totals,
// the day text ("Muhtelif" turned into the average when ortalamaGun asks), the count and
// the average. DonusumHatasi when a document needs the rate and its text is no number.
struct BelgeToplami {
    double toplam = 0;
    double faiz = 0;
    double agirlikliGun = 0;
    int belgeSayisi = 0;
    QString gunYazisi;
    bool kutulariKoru = false;   // the first document's CekNo and Kesideci are both "X"
    std::optional<double> sonOrtalamaGun;   // with a total other than 0
};
BelgeToplami BelgeleriTopla(const TutarHesapGirdisi& g);

// The contract computation. With no documents the three boxes show "0", the day text and
// the day label are emptied and, with the compute flag on, the net payout is 0.
// DonusumHatasi as BelgeleriTopla.
TutarHesapSonucu TutarHesapla(const TutarHesapGirdisi& g);

// The worksheet's computation: the same loop, then a tax of 5 % of the interest and the
// expense per document (provizyon, read with SayiCevir) times the documents, both taken
// off the payout. With no documents only the three amount boxes change ("0"); with the
// compute flag off only "Tutar:", the day text and the day label do. DonusumHatasi when
// the rate or the expense is needed and is no number.
struct HesapTutarSonucu {
    std::optional<QString> txtTutar;
    std::optional<QString> txtFaizTutar;
    std::optional<QString> txtVergiProv;
    std::optional<QString> txtOdenecek;
    std::optional<QString> lblFaizGun;
    std::optional<QString> GunYazisi;
    std::optional<double> OdenecekTutar;
    std::optional<double> VergiTutari;
    std::optional<double> MasrafToplami;
    int BelgeSayisi = 0;
    std::optional<double> SonOrtalamaGun;
};
HesapTutarSonucu HesapTutarHesapla(const TutarHesapGirdisi& g, const QString& provizyon);

// The payout in words as the headers store it: "Sıfır" unless it is above 0.
QString OdenecekYaziyla(double odenecek);

// Money text of the computations: 2 decimals, leading zero, minus sign, digit grouping.
QString HesapTutari(double v);

// The largest amount a box takes: 999.999.999.999,99 (either sign).
constexpr double kEnBuyukTutar = 999999999999.99;

// The amount box rule. The text the box shows after it is left, or nullopt when the text
// is no number (the empty text included) or an amount beyond kEnBuyukTutar: the caller
// shows "Bir Miktar Girmelisiniz". A number above 250000 typed during this visit of the
// box (yazildi) is old lira and is shown divided by 1000000, rounded half to even; a text
// only passed through keeps its value. The limit holds for the amount the box then shows.
std::optional<QString> TutarKurali(const QString& metin, bool yazildi);

// The rate box rule, on the text as OranMetni reads a rate ("1.5" is 1,5): "0" when the
// leading number is not above 0 ("0", "-2", "abc"); otherwise the whole text as its
// number's plain text ("2,50" gives "2,5", "0,5" stays); a text that is no number as a
// whole ("5a") stays as typed, for the save to refuse.
QString FaizOranKurali(const QString& metin);

// The value-date box: its leading number rounded half to even, plus 1, kept within the
// 16-bit range of the extra days; nullopt for an empty box (the extra days stay as they were).
std::optional<int> ValorIlaveGun(const QString& metin);

// The number the next contract of the series follows: the highest number of that series
// among the contracts on the latest contract date of the whole table (today's when there
// is none); the window proposes it plus 1. nullopt when there is none: the window shows
// "Hiç Sözlesme Girmemissiniz".
// Series compare without trailing blanks and letter case. db::Error on failure.
std::optional<int> SozNoBulSorgu(db::Connection& c, const QString& seri);

// The key of a contract about to be inserted: the largest SozlesmeID + 1, or 1.
int YeniSozlesmeID(db::Connection& c);
