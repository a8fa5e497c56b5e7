#pragma once
// Fixtures of the invoice tests: the delivered database with the settings at their
// defaults, a few customers and invoices written straight into the tables.
#include "core/Ayarlar.h"
#include "core/Uygulama.h"
#include "platform/Database.h"
#include "support/Events.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QWidget>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QVariant>

namespace fat {

// The settings file of the environment, read as start-up reads it.
inline void ayarlariOku(const test::Env& env)
{
    IniDosya = env.iniPath();
    AyarOku();
    BinlikAyiriciBul();
    YTLModu = true;
    FirmaFaturaSeri = QStringLiteral("A");
}

inline void ayarYaz(const QString& anahtar, const QString& deger, const QString& bolum = QStringLiteral("Fatura"))
{
    IniYaz(IniDosya, bolum, anahtar, deger);
    AyarOku();
}

struct Musteri {
    qint64 no;
    QVariant soyadi = QStringLiteral("ŞAHİN"), adi = QStringLiteral("ÖMER"), hukuki = 1;
    QVariant vergiDairesi = QStringLiteral("GÖZTEPE"), vergiNo = QStringLiteral("1234567890");
    QVariant babaAdi = QStringLiteral("ALİ");
};

inline void musteriEkle(const Musteri& m)
{
    db::Baglanti().exec(
        "INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Adres, Ilce, Il_Ad, VergiDairesi, "
        "VergiKimlikNo, Aranacak) VALUES (?, ?, ?, ?, ?, 'GÜL SOK. 5', 'KADIKÖY', 'İSTANBUL', ?, ?, ?)",
        {m.no, m.soyadi, m.adi, m.babaAdi, m.hukuki, m.vergiDairesi, m.vergiNo, QStringLiteral("K%1").arg(m.no)});
}

// The contract that the contract invoice window is opened over.
inline void sozlesmeEkle(qint64 id, qint64 musteri = 1)
{
    db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar, FaizOran, "
                        "GecikmeOran, IskontoOran, FaizTutar, Yaziyla, Gun, ilaveGun, SozlesmeID, Doviz, Hesapla) "
                        "VALUES ('S1', 123, ?, '2026-03-05', 10000, 3, 0, 0, 1000, '', '', 0, ?, 'TRL', 0)",
                        {musteri, id});
}

struct Fatura {
    QString seri;
    qint64 no;
    QString tarih;                 // ISO
    qint64 musteri = 1;
    QVariant sozlesmeID = {};      // Null: a free invoice
    double tutar = 1000;
    QVariant aciklama = {};
};

inline void faturaEkle(const Fatura& f)
{
    db::Baglanti().exec(
        "INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, MusteriNo, SozlesmeSeri, SozlesmeNo, SozlesmeID, Aciklama, "
        "Tutar, BMVergisiYuzde, BMVergisi, TahsilMasrafi, ToplamMasraf, PulBedeli, ToplamTutar, Yaziyla) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 5, ?, 0, ?, 0, ?, 'Yalnız X ')",
        {f.seri, f.no, f.tarih, f.musteri, f.sozlesmeID.isNull() ? QVariant() : QVariant(QStringLiteral("S1")),
         f.sozlesmeID.isNull() ? QVariant() : QVariant(qlonglong(123)), f.sozlesmeID, f.aciklama, f.tutar,
         f.tutar * 0.05, f.tutar * 0.05, f.tutar * 1.05});
}

inline long long faturaSayisi()
{
    return db::Baglanti().query("SELECT COUNT(*) FROM Fatura")->value(0).toLongLong();
}

inline QVariant faturaAlani(const QString& kosul, const QString& alan, const QVariantList& p = {})
{
    auto rs = db::Baglanti().query("SELECT " + alan + " FROM Fatura WHERE " + kosul, p);
    return rs->eof() ? QVariant(QStringLiteral("<yok>")) : rs->value(0);
}

inline QByteArray dosya(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// The printout's lines without their CR LF (the last, empty part after the final CR LF dropped).
inline QList<QByteArray> satirlar(const QByteArray& b)
{
    QList<QByteArray> s = b.split('\n');
    if (!s.isEmpty() && s.last().isEmpty())
        s.removeLast();
    for (QByteArray& x : s)
        if (x.endsWith('\r'))
            x.chop(1);
    return s;
}

// The names of the controls that Tab reaches one after another from the focused one.
inline std::vector<QString> sekmeSirasi(int kac)
{
    std::vector<QString> adlar;
    for (int i = 0; i < kac; ++i) {
        test::key(QApplication::focusWidget(), Qt::Key_Tab);
        adlar.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return adlar;
}

} // namespace fat
