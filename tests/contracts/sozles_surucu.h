/*
 * Gives the contract window tests their data helpers and their fixture. The free functions write
 * rows straight into the database, and Pencere sets the program's global state to known values,
 * opens frmSozles on those rows and drives it by control name. A test inserts its rows first and
 * then calls ac(), because w is empty until then. Messages the window raises are read back through
 * seam.
 */
#pragma once
// The contract window on the delivered database, driven through its controls and the seam.
#include "contracts/frmSozles.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace sozles {

inline void musteriEkle(qint32 no, const QString& soyadi, const QString& adi = {}, const QString& adres = {},
                        const QString& ilce = {}, const QString& il = {})
{
    db::Baglanti().exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Adres, Ilce, Il_Ad,"
                        " Aranacak) VALUES (?,?,?,'',2,?,?,?,?)",
                        {qlonglong(no), soyadi, adi, adres, ilce, il, AranacakOlustur(soyadi, adi, QString())});
}

// A plain contract unless told otherwise. faizTutar and ilaveGun are QVariant so that a test can
// store Null in them. sozlesmeEkle reads seri as Latin-1, so a letter such as İ cannot be given
// here.
struct Sozlesme {
    qint32 id;
    qint32 musteri;
    const char* tarih;     // ISO
    qint32 no = 1;
    const char* seri = "A";
    double tutar = 0;
    QVariant faizTutar = 0.0;
    QVariant ilaveGun = 1;
    int hesapla = 1;
    double faizOran = 3;
};

inline void sozlesmeEkle(const Sozlesme& s)
{
    db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar,"
                        " FaizOran, GecikmeOran, IskontoOran, FaizTutar, Yaziyla, Gun, ilaveGun, Doviz, Hesapla)"
                        " VALUES (?,?,?,?,?,?,?,0,0,?,'','',?,'TRL',?)",
                        {qlonglong(s.id), QString::fromLatin1(s.seri), qlonglong(s.no), qlonglong(s.musteri),
                         QString::fromLatin1(s.tarih), s.tutar, s.faizOran, s.faizTutar, s.ilaveGun, s.hesapla});
}

// A gun of 0 leaves the day count to be worked out from vadesi, while a value such as 45 is shown
// as it stands.
struct Belge {
    qint32 sozlesme;
    const char* vadesi;
    double meblag = 1000;
    int gun = 0;
    QVariant odenmesi = QVariant();   // Null unless given
    const char* tip = "Çek";
    const char* kesideci = "Keşideci";
    const char* banka = "Banka";
};

inline qlonglong belgeEkle(const Belge& b)
{
    auto& c = db::Baglanti();
    c.exec("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci, Banka, Sube, HesapNo,"
           " CekNo, Vadesi, Gun, Meblag, Doviz, Odenmesi) VALUES (?, 'A ', 1, ?, ?, ?, 'Şube', 'H1', 'C1', ?, ?, ?,"
           " 'TRL', ?)",
           {qlonglong(b.sozlesme), QString::fromUtf8(b.tip), QString::fromUtf8(b.kesideci), QString::fromUtf8(b.banka),
            QString::fromLatin1(b.vadesi), b.gun, b.meblag, b.odenmesi});
    return c.lastInsertId();
}

// First column of the first row. With no row the text <yok> comes back, so a missing row is not
// mistaken for a stored Null.
inline QVariant deger(const QString& sql, const QVariantList& p = {})
{
    auto rs = db::Baglanti().query(sql, p);
    return rs->eof() ? QVariant(QStringLiteral("<yok>")) : rs->value(0);
}

// Several passes, since handling one event may post another.
inline void isle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class Pencere : public ::testing::Test {
public:
    test::Env env;
    test::ScriptedSeam seam;
    std::unique_ptr<frmSozles> w;

    Pencere()
    {
        // These settings are global and outlive a test, so each test starts by putting them back.
        // The fixed day decides which documents count as collected, and a step of 0 keeps Bekle
        // from really waiting.
        ProgramAyarlari = ProgramAyarlariT{};
        ProgramAyarlari.DetayLimit = 22;
        ProgramAyarlari.IlaveGun = 1;
        ProgramAyarlari.Hesapla = true;
        YTLModu = true;
        BinlikAyirici = QStringLiteral(".");
        FirmaSozlesmeSeri = QStringLiteral("A");
        setBugun(QDate(2005, 3, 10));
        frmSozles::BekleAdimiAyarla(0);
    }
    ~Pencere() override
    {
        // The window goes first, while the date and hooks it may use are still in place. The hooks
        // are emptied because a test's lambda may refer to its own locals.
        w.reset();
        setBugun(QDate());
        FaturaPenceresiKaydet({});
        SozlesmeYaziciKaydet({});
    }

    void ac(bool musteriModu)
    {
        // Without this the new window would be built while the old one still lived. The mode must
        // be set before the constructor runs.
        w.reset();
        MusteriModu = musteriModu;
        w = std::make_unique<frmSozles>();
        test::activate(w.get());
        isle();
    }
    template <class T = QWidget>
    T* c(const char* ad) const
    {
        T* x = w->findChild<T*>(QString::fromLatin1(ad));
        EXPECT_NE(x, nullptr) << ad;
        return x;
    }
    QLineEdit* kutu(const char* ad) const { return c<QLineEdit>(ad); }
    void bas(const char* ad)
    {
        test::click(c(ad));
        isle();
    }
    // Chooses a name from the list as the operator does.
    void adSec(const QString& ad)
    {
        QComboBox* cmb = w->cmbAd;
        for (int i = 0; i < cmb->count(); ++i)
            if (cmb->itemText(i) == ad) {
                ui::setListIndex(cmb, i);
                return;
            }
        ADD_FAILURE() << "no entry " << ad.toStdString();
    }
    // Types into a box after selecting its text, then leaves it for target (its checks run).
    void yaz(QLineEdit* t, const QString& metin, QWidget* sonra = nullptr)
    {
        // Without sonra the focus stays in the box, so the checks made on leaving it have not run.
        t->setFocus(Qt::TabFocusReason);
        isle();
        t->selectAll();
        test::type(t, metin);
        if (sonra) {
            sonra->setFocus(Qt::TabFocusReason);
            isle();
        }
    }
    // A document typed into the boxes and added.
    void belgeYaz(const QString& vade, const QString& meblag, const QString& kesideci = QStringLiteral("Ali"),
                  const QString& cekNo = QStringLiteral("C1"))
    {
        ui::setListText(w->cmbTip, QStringLiteral("Çek"));
        w->txtKesideci->setText(kesideci);
        w->txtBanka->setText(QStringLiteral("Ziraat"));
        w->txtSube->setText(QStringLiteral("Merkez"));
        w->txtHesapNo->setText(QStringLiteral("123"));
        w->txtCekNo->setText(cekNo);
        w->txtVade->setText(vade);
        w->txtGun->setText(QStringLiteral("0"));
        w->txtMeblag->setText(meblag);
        // Called directly, so the enabled state of the button plays no part.
        w->cmdDetayEkle_Click();
        isle();
    }
};

} // namespace sozles
