/*
 * Inserts rows through the shared db::Baglanti() with bound parameters, so a database with these
 * tables must already be open on it. Callers choose the linking numbers themselves: MusteriNo
 * joins a Sozlesme row to its Musteri row, and SozlesmeID joins SozlesmeDetay and Fatura rows to
 * their Sozlesme row. After the report code has run, sutun turns one column of a result into texts
 * that a test can compare.
 */
#pragma once
// Rows for the report tests, written straight into the test's database, and the report
// windows driven inside a frame.
#include <QApplication>
#include <QVariant>

#include "customers/pencere_surucu.h"
#include "platform/Database.h"
#include "reports/Pencereler.h"

namespace veri {

inline void musteri(qlonglong no, const QVariant& soyadi, const QVariant& adi, const QVariant& baba = QVariant(),
                    const QVariant& hukuki = 1)
{
    // Aranacak is derived from the number, so no = 7 stores "K7" and differs for each customer
    // number.
    db::Baglanti().exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Aranacak)"
                        " VALUES (?, ?, ?, ?, ?, ?)",
                        {no, soyadi, adi, baba, hukuki, QStringLiteral("K%1").arg(no)});
}

// The members without a default come first, so a braced list may stop after tarih and still get
// tutar 1000, faiz 100 and ilave 0.
struct Sozlesme {
    qlonglong id;
    const char* seri;
    qlonglong no;
    qlonglong musteri;
    const char* tarih;
    double tutar = 1000;
    double faiz = 100;
    qlonglong ilave = 0;
};

inline void sozlesme(const Sozlesme& s)
{
    db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar,"
                        " FaizTutar, ilaveGun, Doviz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'TRL')",
                        {s.id, s.seri, s.no, s.musteri, s.tarih, s.tutar, s.faiz, s.ilave});
}

struct Belge {
    qlonglong sozlesme;
    const char* seri;
    qlonglong no;
    // A QVariant rather than a C string, so that a test can also bind NULL here; odenmesi is NULL
    // unless it is given.
    QVariant kesideci;
    const char* vade;
    QVariant odenmesi;
    double meblag = 100;
    qlonglong gun = 0;
    const char* tip = "Çek";
};

inline qlonglong belge(const Belge& b)
{
    db::Baglanti().exec("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, Banka,"
                        " Vadesi, Gun, Meblag, Doviz, Odenmesi) VALUES (?, ?, ?, ?, ?, 'Banka', ?, ?, ?, 'TRL', ?)",
                        {b.sozlesme, b.seri, b.no, QString::fromUtf8(b.tip), b.kesideci, b.vade, b.gun, b.meblag,
                         b.odenmesi});
    // Must be read straight after the insert, since another insert on the same connection would
    // replace it.
    return db::Baglanti().lastInsertId();
}

inline void fatura(qlonglong no, qlonglong sozlesmeId, double bmVergisi)
{
    db::Baglanti().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID, BMVergisi) VALUES ('F', ?, ?, ?)",
                        {no, sozlesmeId, bmVergisi});
}

// A frame with the customer and report windows registered.
struct Cerceve : surucu::Cerceve {
    Cerceve() { RaporPencereleriniKaydet(); }
};

// The column of a recordset as texts, row after row.
inline QStringList sutun(const db::RecordsetPtr& rs, const char* alan)
{
    QStringList out;
    // A null recordset gives an empty list, the same result as one without rows.
    if (!rs)
        return out;
    const int k = rs->fieldIndex(QString::fromLatin1(alan));
    for (long r = 0; r < rs->recordCount(); ++r)
        out << rs->valueAt(r, k).toString();
    return out;
}

} // namespace veri
