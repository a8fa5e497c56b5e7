#pragma once
// One run of the tax-authority transfer apart from the window: the selection of the period's
// loans and collections, the totals and the whole file, with the list of faulty tax numbers.
#include "platform/Database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

struct MaliyeIstek {
    QString ilkYil, sonYil;   // the year lists' texts
    int ilkAy = 1, sonAy = 12;
    double limit = 0;         // the minimum amount, compared with the stored amounts
    QDate bugun;              // the file's date
};

// A run that cannot go on (an empty company record); the reason is shown to the operator.
struct MaliyeHatasi {
    QString neden;
};

struct MaliyeSonuc {
    db::RecordsetPtr secim;   // the transferred rows, for the grid and the check file
    QByteArray xml;           // the whole file, UTF-8 without a byte-order mark
    QStringList hatalar;      // one text per faulty number, in order of discovery
    long satirSayisi = 0;
    long eksikKur = 0;        // foreign-currency loans without a rate
    double oduncToplam = 0, tahsilToplam = 0;
    int ondalik = 2;
    QString mesaj;            // the totals and, with rows, the count line
};

// The period's bounds: the first day of the first month, the last day of the last month.
QDate MaliyeDonemBasi(const MaliyeIstek& istek);
QDate MaliyeDonemSonu(const MaliyeIstek& istek);

// The run. ilerleme hears the rows written so far (every few hundredths of a second, and at the end);
// kurEksik is called once per foreign-currency loan whose rate is missing, at its row.
// db::Error for a failing statement, MaliyeHatasi for an empty company record.
MaliyeSonuc MaliyeAktar(db::Connection& c, const MaliyeIstek& istek,
                        const std::function<void(long)>& ilerleme = {},
                        const std::function<void()>& kurEksik = {});

// The run's two stages: the selection, and the file written from it.
db::RecordsetPtr MaliyeSecim(db::Connection& c, const MaliyeIstek& istek);
MaliyeSonuc MaliyeDosyasiYaz(db::Connection& c, const db::RecordsetPtr& secim, const MaliyeIstek& istek,
                             const std::function<void(long)>& ilerleme = {},
                             const std::function<void()>& kurEksik = {});

// The selection's statement and its parameters: period start, period end as ISO dates, the
// amount factor and the minimum amount.
QString MaliyeSecimSql();
QVariantList MaliyeSecimParametreleri(const MaliyeIstek& istek);

// The check file: the column names, then every row, a tab after every field, CR LF, Windows-1254.
QByteArray MaliyeKontrolDosyasi(const db::Recordset& rs);
// The error file: every text and CR LF, then one more CR LF, Windows-1254.
QByteArray MaliyeHataDosyasi(const QStringList& hatalar);
