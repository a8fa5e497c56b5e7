// Every window's date boxes read a typed date the same way and leave a refused one the same way.
#include "contracts/Dialog.h"
#include "contracts/Pencereler.h"
#include "contracts/frmHesap.h"
#include "contracts/frmSozles.h"
#include "contracts/frmTahsilat.h"
#include "contracts/sozles_surucu.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "invoices/fatura_ortak.h"
#include "invoices/frmFaturaEk.h"
#include "platform/Controls.h"
#include "platform/Windows.h"
#include "reports/Pencereler.h"
#include "reports/RaporOrtak.h"
#include "reports/frmRapor.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Stays in the global namespace beside QString, because googletest finds PrintTo by
// argument-dependent lookup. Inside the unnamed namespace below it would not be found, and failed
// comparisons would lose their readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

// How a window tells a refused date.
enum Kural { Sozlesme, IkiBin, Rapor };

struct Pencere {
    const char* ad;
    // Used as an index into Yazilan::sonuc and into the message table of the test, so the
    // enumerators must keep the order of both.
    Kural kural;
    // Opens the window; gives its date box and a control of the same window to leave it for.
    std::function<std::pair<QLineEdit*, QWidget*>()> ac;
};

struct Sonuc {
    const char* kutu;   // the box's text once left
    // True: no message, and the focus moves on. False: one message, and the focus stays. The text
    // may be rewritten either way: "12/12/99" becomes 12.12.1999 under IkiBin and is still
    // refused.
    bool kabul;
};

struct Yazilan {
    const char* metin;
    Sonuc sonuc[3];   // by Kural
};

void isle()
{
    // Several rounds, so that work posted by a handler during one round is also done before the
    // test looks at the result.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class TarihKutulari : public ::testing::Test {
protected:
    test::Env env;
    test::ScriptedSeam seam;
    std::unique_ptr<test::Frame> cerceve;
    std::unique_ptr<QWidget> tek;   // a window made outside the frame
    // Dialog is given the addresses of these labels. They are declared after tek and so would be
    // destroyed before it, which is why TearDown resets tek while they still exist.
    QLabel duyuru{QStringLiteral("7 Sözleşme Nolu X Keşideli Çek")}, odeme, cevap;

    void SetUp() override
    {
        fat::ayarlariOku(env);
        ProgramAyarlari.IlaveGun = 1;
        ProgramAyarlari.Hesapla = true;
        FirmaSozlesmeSeri = QStringLiteral("A");
        MusteriModu = false;
        frmSozles::BekleAdimiAyarla(0);
        // Fixes today, so that a date typed without a year gets 2026 whenever the test runs:
        // "1912" becomes 19.12.2026.
        setBugun(QDate(2026, 3, 10));
        sozles::musteriEkle(1, "Kaya", "Ali");
        sozles::sozlesmeEkle({1, 1, "2026-03-01", 42, "A", 1000, 31.0});
        fat::musteriEkle({2, QStringLiteral("KAYA")});
        cerceve = std::make_unique<test::Frame>(QSize(1280, 960));
        SozlesmePencereleriniKaydet();
        RaporPencereleriniKaydet();
    }
    void TearDown() override
    {
        tek.reset();
        cerceve.reset();
        // This and the contract series outlive the fixture, so they are put back for the next
        // test, after the windows that used them are gone.
        setBugun(QDate());
        FirmaSozlesmeSeri.clear();
    }
    template <class T>
    T* cocuk(const char* ad)
    {
        // Closes a lone window left by an earlier table entry before the frame is activated, so
        // that it cannot hold the focus.
        tek.reset();
        test::activate(&cerceve->main);
        // The cast gives null when the window is not a T, so the name and the template argument
        // must agree.
        auto* w = qobject_cast<T*>(ui::showChild(QString::fromLatin1(ad)));
        isle();
        return w;
    }
    template <class T, class... A>
    T* ayri(A&&... a)
    {
        auto* w = new T(std::forward<A>(a)...);
        // tek takes ownership here and destroys the lone window opened before, if there was one.
        tek.reset(w);
        test::activate(w);
        isle();
        return w;
    }
};

TEST_F(TarihKutulari, OneReadingInEveryWindow)
{
    const Pencere pencereler[] = {
        {"contract", Sozlesme,
         [&] {
             auto* w = cocuk<frmSozles>("frmSozles");
             w->cmdEdit_Click();
             return std::pair<QLineEdit*, QWidget*>{w->txtTarih, w->txtSozlesmeNo};
         }},
        {"worksheet", Sozlesme,
         [&] {
             auto* w = cocuk<frmHesap>("frmHesap");
             // The customer chosen first, as the worksheet asks.
             w->cmbAd->setFocus();
             // Finds the row by the customer number 1 stored as item data, so the order of the
             // list does not matter.
             ui::setListIndex(w->cmbAd, w->cmbAd->findData(1, Qt::UserRole));
             return std::pair<QLineEdit*, QWidget*>{w->txtTarih, w->txtVade};
         }},
        {"collectionList", IkiBin,
         [&] {
             auto* w = cocuk<frmTahsilat>("frmTahsilat");
             return std::pair<QLineEdit*, QWidget*>{w->txtTarih[0], w->txtKesideci};
         }},
        {"paymentDialog", IkiBin,
         [&] {
             auto* d = ayri<Dialog>(&duyuru, &odeme, &cevap);
             return std::pair<QLineEdit*, QWidget*>{d->txtTarih, d->cmdOdenmedi};
         }},
        {"freeInvoice", IkiBin,
         [&] {
             auto* w = ayri<frmFaturaEk>(QStringLiteral("2"));
             return std::pair<QLineEdit*, QWidget*>{w->txtTarih, w->txtAciklama};
         }},
        {"incomeReport", Rapor,
         [&] {
             auto* w = cocuk<frmRapor>("frmRapor");
             return std::pair<QLineEdit*, QWidget*>{w->txtBastar, w->txtSonTar};
         }},
    };
    // The current year is 2026. The report boxes are never rewritten.
    const Yazilan yazilanlar[] = {
        {"31052027", {{"31.05.2027", true}, {"31.05.2027", true}, {"31052027", true}}},
        {"1912", {{"19.12.2026", true}, {"19.12.2026", true}, {"1912", true}}},
        {"120505", {{"12.05.2005", true}, {"12.05.2005", true}, {"120505", true}}},
        {"5.3", {{"05.03.2026", true}, {"05.03.2026", true}, {"5.3", true}}},
        {"05/03", {{"05.03.2026", true}, {"05.03.2026", true}, {"05/03", true}}},
        {"5.3.26", {{"05.03.2026", true}, {"05.03.2026", true}, {"5.3.26", true}}},
        {"12/12/99", {{"12.12.1999", true}, {"12.12.1999", false}, {"12/12/99", true}}},
        {"31/12/1999", {{"31.12.1999", true}, {"31.12.1999", false}, {"31/12/1999", true}}},
        {"1-1-05", {{"1-1-05", false}, {"1-1-05", false}, {"1-1-05", false}}},
        {"31022027", {{"31022027", false}, {"31022027", false}, {"31022027", false}}},
        {"yarın", {{"yarın", false}, {"yarın", false}, {"yarın", false}}},
        {"", {{"", true}, {"", true}, {"", true}}},
    };
    // In the order of Kural, since the loop picks the expected message with p.kural.
    const ui::Shown mesajlar[] = {
        {"Hatalı Tarih Bilgisi.", "Giriş Hatası", ui::Icon::Exclamation, ui::Buttons::Ok},
        {"Hatalı Tarih", "Dikkat", ui::Icon::Critical, ui::Buttons::Ok},
        {"Lütfen Geçerli Bir Tarih Girin", "UYARI", ui::Icon::Critical, ui::Buttons::Ok},
    };
    for (const Pencere& p : pencereler) {
        SCOPED_TRACE(p.ad);
        // Each window is opened once and takes all the texts in turn, so every row starts from
        // what the previous one left in the box.
        auto [kutu, sonraki] = p.ac();
        ASSERT_TRUE(kutu && sonraki);
        for (const Yazilan& y : yazilanlar) {
            SCOPED_TRACE(y.metin);
            const Sonuc& s = y.sonuc[p.kural];
            // Drops the messages of the previous text, so that the count checked below belongs to
            // this one alone.
            seam.clear();
            kutu->setFocus(Qt::TabFocusReason);
            isle();
            // Without the focus in the box, moving it away would trigger no reading and the checks
            // below would prove nothing.
            ASSERT_EQ(QApplication::focusWidget(), kutu);
            // Typing then replaces the old text. Otherwise "1912" would be added to the 31.05.2027
            // left by the row before.
            kutu->selectAll();
            test::type(kutu, QString::fromUtf8(y.metin));
            // Typing an empty text sends no key, so the selected old text would stay unless it is
            // cleared here.
            if (!*y.metin)
                kutu->clear();
            // Leaving the box is what makes the window read the date.
            sonraki->setFocus(Qt::TabFocusReason);
            isle();
            EXPECT_EQ(kutu->text(), QString::fromUtf8(s.kutu));
            if (s.kabul) {
                EXPECT_TRUE(seam.shown().empty());
                EXPECT_EQ(QApplication::focusWidget(), sonraki);
                continue;
            }
            // Stops here if no message came, because last() needs one.
            ASSERT_EQ(seam.shown().size(), 1u);
            const ui::Shown& m = mesajlar[p.kural];
            EXPECT_EQ(seam.last().text, m.text);
            EXPECT_EQ(seam.last().title, m.title);
            EXPECT_EQ(seam.last().icon, m.icon);
            // The same everywhere: the focus stays in the box with its whole text selected.
            EXPECT_EQ(QApplication::focusWidget(), kutu);
            EXPECT_EQ(kutu->selectedText(), kutu->text());
        }
        // The box left empty, so the window lets the next one be opened.
        kutu->clear();
        sonraki->setFocus(Qt::TabFocusReason);
        isle();
    }
}

// The reports read a box as the other windows do, though they show it as typed.
TEST_F(TarihKutulari, ReportRangeReadsTheBoxAsTheOtherWindows)
{
    QString kosul;
    QVariantList degerler;
    QLineEdit bas(QStringLiteral("1912")), son(QStringLiteral("31052027"));
    TarihAraligiEkle(QStringLiteral("Tarih"), &bas, &son, kosul, degerler);
    // Each filled box adds one clause and one value, start before end, so the values line up with
    // the placeholders. They are bound as dates: "1912" as 19 December 2026 and "31052027" as 31
    // May 2027.
    EXPECT_EQ(kosul, " AND Tarih >= ? AND Tarih <= ?");
    EXPECT_EQ(degerler, (QVariantList{QDate(2026, 12, 19), QDate(2027, 5, 31)}));
}

} // namespace
