#pragma once
// A contract ready to print on the delivered database: a person as customer, contract 7
// (series A, number 12, 12.05.2005, 10.000,00) with its invoice, documents and layout rows
// added by each test.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

#include "platform/Database.h"
#include "support/Fixture.h"

namespace baski {

constexpr qlonglong kSozlesme = 7;

// One layout row: SIRA, SUTUN, TIP, ALAN, BOY, DECIMAL, FORMAT (a null QVariant is Null).
struct Satir {
    int sira, sutun;
    const char* tip;
    QVariant alan = {}, boy = {}, decimal = {}, format = {};
};

inline void tanim(const std::vector<Satir>& satirlar, qlonglong ilkID = 1)
{
    db::Connection& c = db::Baglanti();
    c.exec("DELETE FROM SozlesmeTanim");
    qlonglong id = ilkID;
    for (const Satir& s : satirlar)
        c.exec("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {id++, s.sira, s.sutun, QString::fromUtf8(s.tip), s.alan, s.boy, s.decimal, s.format});
}

inline void belge(const char* tip, const char* kesideci, const char* banka, const char* sube, const char* hesapNo,
                  const char* cekNo, const char* vade, double meblag)
{
    db::Baglanti().exec("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, Banka, Sube,"
                        " HesapNo, CekNo, Vadesi, Gun, Meblag, Odenmesi) VALUES (?, 'A', 12, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                        {kSozlesme, QString::fromUtf8(tip), QString::fromUtf8(kesideci), QString::fromUtf8(banka),
                         QString::fromUtf8(sube), QString::fromUtf8(hesapNo), QString::fromUtf8(cekNo),
                         QString::fromLatin1(vade), meblag, QString::fromLatin1(vade)});
}

// Three documents; by due date they come B, A, C (A and C fall on one day, A entered first).
inline void ucBelge()
{
    belge("Çek", "Şahin Ltd", "Garanti", "Kadıköy", "123", "C-1", "2005-07-01", 1500);
    belge("Senet", "Ali Veli Gıda Pazarlama", "", "", "", "", "2005-06-15", 250.5);
    belge("Çek", "", "Akbank", "", "", "C-2", "2005-07-01", 0.75);
}

inline void set(const char* sql, const QVariantList& p = {}) { db::Baglanti().exec(QString::fromUtf8(sql), p); }

struct Sozlesme : ::testing::Test {
    test::Env env;

    void SetUp() override
    {
        set("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Adres, Ilce, PostaKod, Il_Ad,"
            " VergiDairesi, VergiKimlikNo) VALUES (1, 'Öztürk', 'Şükrü', 'Ali', 1, 'Çiçek Sok. 5', ' Kadıköy ', '34710',"
            " 'İstanbul', 'Göztepe', '1234567890')");
        set("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar, FaizOran, GecikmeOran,"
            " IskontoOran, FaizTutar, Yaziyla, Gun, ilaveGun, Doviz, Hesapla)"
            " VALUES (7, 'A', 12, 1, '2005-05-12', 10000, 4.5, 6, 0.75, 1234.5, 'ESKİ', '30', 3, 'TRL', 1)");
        set("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, SozlesmeNo, SozlesmeID, Tutar,"
            " BMVergisi, TahsilMasrafi) VALUES ('FB', 1, '2005-05-12', 1, 'A', 12, 7, 1234.5, 61.73, NULL)");
    }
};

// Blanks, and empty lines.
inline QByteArray sp(int n) { return QByteArray(n, ' '); }
inline QByteArray bos(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += "\r\n";
    return b;
}

} // namespace baski
