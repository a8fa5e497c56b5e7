/*
 * Fills a small contract book for tests by inserting rows straight into the tables over the shared
 * db::Baglanti() connection, and reads single values back. The functions are tied together only by
 * the keys the caller passes: a contract names its customer number, and documents and invoices
 * name the contract's ID as well as their own copy of its series and number. That copy is stored
 * as given, so a test can make it differ from the contract.
 */
#pragma once
// Small contract books for the contract windows' tests.
#include "core/Genel.h"
#include "platform/Database.h"

#include <QString>
#include <QVariant>

namespace fikstur {

// Aranacak is built from the same names as the other columns. A Null father's name stays Null in
// its own column but enters that text as an empty string.
inline void musteri(qlonglong no, const QString& soyadi, const QString& adi, const QVariant& babaAdi, int hukuki)
{
    db::Baglanti().exec(QStringLiteral("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Aranacak) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {no, soyadi, adi, babaAdi, hukuki, AranacakOlustur(soyadi, adi, babaAdi.toString())});
}

inline void sozlesme(qlonglong id, const QString& seri, qlonglong no, qlonglong musteriNo, const QString& tarih,
                     double faizOran, const QVariant& ilaveGun = 0)
{
    db::Baglanti().exec(QStringLiteral("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, "
                                       "Tutar, FaizOran, FaizTutar, Gun, ilaveGun, Doviz, Hesapla) "
                                       "VALUES (?, ?, ?, ?, ?, 0, ?, 0, '', ?, 'TRL', 1)"),
                        {id, seri, no, musteriNo, tarih, faizOran, ilaveGun});
}

// Callers fill this by position, so a change in the order of the fields silently changes their
// meaning.
struct Belge {
    qlonglong sozlesmeId;
    QString seri;
    qlonglong no;
    QString tip;
    QString kesideci;
    QString banka;
    QString vadesi;
    int gun;
    double meblag;
    QVariant odenmesi;
    QString cekNo;
};

// Returns the key the database gave the new row; it must be read before another insert on the same
// connection.
inline qlonglong belge(const Belge& b)
{
    db::Baglanti().exec(QStringLiteral("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, "
                                       "Banka, Sube, HesapNo, CekNo, Vadesi, Gun, Meblag, Odenmesi) "
                                       "VALUES (?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?)"),
                        {b.sozlesmeId, b.seri, b.no, b.tip, b.kesideci, b.banka, b.cekNo, b.vadesi, b.gun, b.meblag,
                         b.odenmesi});
    return db::Baglanti().lastInsertId();
}

inline void fatura(qlonglong faturaNo, qlonglong sozlesmeId, const QString& seri, qlonglong no)
{
    db::Baglanti().exec(QStringLiteral("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, "
                                       "SozlesmeNo, SozlesmeID, Tutar) VALUES ('F', ?, '2005-03-01', 1, ?, ?, ?, 10)"),
                        {faturaNo, seri, no, sozlesmeId});
}

// No row gives a Null variant, which looks the same as a stored Null.
inline QVariant deger(const QString& sql, const QVariantList& p = {})
{
    const auto rs = db::Baglanti().query(sql, p);
    return rs->recordCount() ? rs->value(0) : QVariant();
}

} // namespace fikstur
