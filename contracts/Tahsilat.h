#pragma once
// The collection list's rules apart from its window: the filter, the totals, the banks,
// and the date boxes of the list and of the payment dialog.
#include "platform/Database.h"
#include "platform/Report.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class QLineEdit;

// The filter as the boxes hold it: dates DD/MM/YYYY or empty, "Hepsi" for every bank.
struct TahsilatFiltresi {
    QString bas, bit;
    QString banka = QStringLiteral("Hepsi");
    QString kesideci, cekNo;
};

// The WHERE clause (empty or starting with " WHERE ") and its bound values. Dates are bound
// as ISO texts; drawer and cheque texts match their letters anywhere, Turkish case folded.
struct TahsilatKosulu {
    QString sql;
    QVariantList parametreler;
};
TahsilatKosulu TahsilatKosuluOlustur(const TahsilatFiltresi& f);

// The documents under the condition, by due date; the statement and the recordset.
QString TahsilatListeSql(const TahsilatKosulu& k);
db::RecordsetPtr TahsilatListesi(db::Connection& c, const TahsilatKosulu& k);


// The four total boxes: paid ("Var": a collection date) and without one; an absent group
// stays empty. Counted over the listing's own rows, which are CekDurum's under the same filter.
struct TahsilatToplami {
    QString topAdet, topTutar, sizAdet, sizTutar;
};
TahsilatToplami TahsilatToplamlari(const db::Recordset& liste);

// The same counted batch by batch, as a listing's rows come.
class TahsilatSayaci {
public:
    void ekle(const db::Recordset& liste, long ilk, long son);
    TahsilatToplami toplam() const;
    void sifirla() { *this = TahsilatSayaci(); }

private:
    // Compensated sums, as the database sums.
    struct Grup {
        qlonglong adet = 0;
        double toplam = 0, duzeltme = 0;
        void ekle(double x);
    } var_, yok_;
};

// The banks that are neither Null nor empty, in Turkish order, one entry for every spelling
// of a bank that differs only in Turkish letter case (the filter matches them all).
QStringList TahsilatBankalari(db::Connection& c);

// Writes a document's collection date (ISO, or Null for an invalid date).
void OdemeTarihiYaz(db::Connection& c, qlonglong girisNo, const QDate& odenmesi);

// The printed list over the listing's rows, its range line from the listing's date texts.
rpt::Report rptCekler(const db::RecordsetPtr& veri, const QString& bas, const QString& bit);

