// The customer search dialog, driven through its controls, and its hand-back to the register.
#include "core/Genel.h"
#include "customers/frmBul.h"
#include "customers/frmMusteri.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Fixture.h"
#include "support/Seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Aranacak is built from the same surname, first name and empty BabaAdi that go into the row, so
// the stored search text agrees with the name columns. The helper writes through db::Baglanti(),
// so it runs only while a test::Env exists.
void ekle(qint32 no, const QString& soyadi, const QString& adi, QVariant hukuki, const QString& adres = {},
          const QString& ilce = {}, const QString& il = {})
{
    db::Baglanti().exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Adres, Ilce, Il_Ad, "
                        "Aranacak) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?)",
                        {qlonglong(no), soyadi, adi, hukuki, adres, ilce, il, AranacakOlustur(soyadi, adi, "")});
}

// Member order matters on teardown. The dialog holds a raw pointer to the register, so bul is
// declared after kayit and is destroyed before it; env comes first and therefore outlives both
// windows.
class Bul : public ::testing::Test {
protected:
    test::Env env;
    test::ScriptedSeam seam;
    std::unique_ptr<frmMusteri> kayit;
    std::unique_ptr<frmBul> bul;

    // The seven rows are chosen for the searches. Customers 1, 3 and 5 have status 1 and are
    // listed first name first, the others surname first. İSTANBUL is the province of 1, 4 and 5
    // but part of the address of 3, and customers 6 and 7 carry a real % and _ in their names.
    void SetUp() override
    {
        ekle(1, "Kaya", "Ali", 1, "Atatürk Cad. 5", "KADIKÖY", "İSTANBUL");
        ekle(2, "Kaya Ticaret", "Ltd", 6, "Sanayi Sitesi", "Çankaya", "ANKARA");
        ekle(3, "Demir", "Ayşe", 1, "İstanbul Yolu 12", "Etimesgut", "ANKARA");
        ekle(4, "ŞİŞLİ Gıda", "", 5, "ŞİŞLİ MERKEZ", "ŞİŞLİ", "İSTANBUL");
        ekle(5, "O'Brien", "Sean", 1, "Kuzguncuk'ta", "Üsküdar", "İSTANBUL");
        ekle(6, "Yüzde%Yüz", "", 6, "", "", "");
        ekle(7, "Alt_Çizgi", "", 6, "", "", "");
    }
    // The register is built only after SetUp has stored the rows, so it already stands at customer
    // 1 when the dialog opens. It is never shown here, because the dialog needs only the object.
    void ac()
    {
        kayit = std::make_unique<frmMusteri>();
        bul = std::make_unique<frmBul>(kayit.get());
        bul->show();
        QApplication::processEvents();
    }
    // The lookup goes by object name and control class together, so a renamed control or one of
    // another class fails with its name in the message.
    template <class T>
    T* c(const char* ad) const
    {
        T* x = bul->findChild<T*>(QString::fromLatin1(ad));
        EXPECT_NE(x, nullptr) << ad;
        return x;
    }
    // Criterion 0 searches names and 1 addresses; icinde looks inside the text instead of at its
    // start. setText sends no key presses, so these searches do not pass through the key-by-key
    // upper-casing tested further down.
    void ara(int kriter, const QString& metin, bool icinde)
    {
        c<QComboBox>("cmbKriter")->setCurrentIndex(kriter);
        c<QLineEdit>("txtAranacak")->setText(metin);
        c<QCheckBox>("chkAraTip")->setChecked(icinde);
        c<QPushButton>("cmdAra")->click();
    }
    ui::DataGrid* grid() const { return c<ui::DataGrid>("grdSonuc"); }
    // Names stand in column 1 because column 0 is hidden. The grid's order is kept, so comparing
    // with a list checks the sorting as well as the matches.
    std::vector<QString> adlar() const
    {
        std::vector<QString> v;
        for (long r = 0; r < grid()->rowCount(); ++r)
            v.push_back(grid()->cellText(r, 1));
        return v;
    }
};

TEST_F(Bul, OpensFresh)
{
    ac();
    EXPECT_EQ(bul->windowTitle(), "Müşteri Bul");
    EXPECT_EQ(c<QComboBox>("cmbKriter")->count(), 2);
    EXPECT_EQ(c<QComboBox>("cmbKriter")->itemText(0), "Ad Soyad");
    EXPECT_EQ(c<QComboBox>("cmbKriter")->itemText(1), "Adres");
    EXPECT_EQ(c<QComboBox>("cmbKriter")->currentIndex(), 0);
    EXPECT_TRUE(c<QCheckBox>("chkAraTip")->isChecked());
    EXPECT_EQ(c<QCheckBox>("chkAraTip")->text(), "İçinde .... Geçen Kayıtları Listele");
    EXPECT_TRUE(c<QLineEdit>("txtAranacak")->text().isEmpty());
    EXPECT_TRUE(c<QLabel>("lblcount")->text().isEmpty());
    EXPECT_FALSE(grid()->isVisible());
}

TEST_F(Bul, ByName)
{
    ac();
    struct Durum { const char* metin; bool icinde; std::vector<QString> beklenen; };
    // A name is two parts joined by a space, so an empty second part leaves the space behind, as
    // in "Alt_Çizgi ". "A%" finds nothing because no name has those two characters at its start;
    // as a wildcard it would have matched Ali, Alt_Çizgi and Ayşe.
    const std::vector<Durum> durumlar = {
        {"", false, {"Ali Kaya", "Alt_Çizgi ", "Ayşe Demir", "Kaya Ticaret Ltd", "Sean O'Brien", "ŞİŞLİ Gıda ",
                     "Yüzde%Yüz "}},
        {"KAYA", true, {"Ali Kaya", "Kaya Ticaret Ltd"}},
        {"KAYA", false, {"Kaya Ticaret Ltd"}},            // a person's name begins with the first name
        {"ALİ", false, {"Ali Kaya"}},
        {"kaya tİcaret", false, {"Kaya Ticaret Ltd"}},    // case folded by Turkish rules
        {"şişli", true, {"ŞİŞLİ Gıda "}},
        {"SISLI", true, {}},                               // Ş and S are different letters
        {"O'B", true, {"Sean O'Brien"}},                   // an apostrophe is searched for as typed
        {"%", true, {"Yüzde%Yüz "}},                       // the typed wildcards are letters
        {"_", true, {"Alt_Çizgi "}},
        {"A%", false, {}},
    };
    for (const Durum& d : durumlar) {
        // The trace names the text and the form of search, since all cases fail on the same line.
        SCOPED_TRACE(std::string(d.metin) + (d.icinde ? " içinde" : " başında"));
        ara(0, QString::fromUtf8(d.metin), d.icinde);
        EXPECT_EQ(adlar(), d.beklenen);
    }
}

TEST_F(Bul, EmptyTextListsEveryoneInBothForms)
{
    ac();
    // An empty text must not filter in either form: all seven rows of SetUp come back.
    for (bool icinde : {true, false}) {
        ara(0, "", icinde);
        EXPECT_EQ(grid()->rowCount(), 7);
        EXPECT_EQ(c<QLabel>("lblcount")->text(), "7 Adet Kayıt Listelendi");
    }
    // Turkish order: Ş after S, İ-words where i is.
    const std::vector<QString> beklenen{"Ali Kaya", "Alt_Çizgi ", "Ayşe Demir", "Kaya Ticaret Ltd",
                                        "Sean O'Brien", "ŞİŞLİ Gıda ", "Yüzde%Yüz "};
    EXPECT_EQ(adlar(), beklenen);
}

TEST_F(Bul, ByAddressWithItsColumns)
{
    ac();
    // Customers 1, 4 and 5 match by province. Customer 3 lives in ANKARA and matches only through
    // the address "İstanbul Yolu 12", which makes the fourth row.
    ara(1, "İSTANBUL", true);
    ASSERT_EQ(grid()->rowCount(), 4);   // address, district or province
    EXPECT_EQ(adlar(), (std::vector<QString>{"Ali Kaya", "Ayşe Demir", "Sean O'Brien", "ŞİŞLİ Gıda "}));
    // In name order row 1 is Ayşe Demir, the one row whose match came from the address and not the
    // province.
    EXPECT_EQ(grid()->cellText(1, 2), "İstanbul Yolu 12");
    EXPECT_EQ(grid()->cellText(1, 3), "Etimesgut");
    EXPECT_EQ(grid()->cellText(1, 4), "ANKARA");
    EXPECT_FALSE(grid()->column(0).visible);
    const std::vector<std::pair<QString, int>> sutunlar{{"Ad Soyad", 3500}, {"Adres", 2000}, {"İlçe", 1500},
                                                        {"Şehir", 1500}};
    // Captions and widths are read from column i + 1, past the hidden column 0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid()->captionText(i + 1), sutunlar[size_t(i)].first);
        EXPECT_EQ(grid()->column(i + 1).widthTwips, sutunlar[size_t(i)].second);
    }

    struct Durum { const char* metin; bool icinde; long satir; };
    // At the start, each of the three fields is tried on its own: İSTANBUL still finds 4, because
    // the address of customer 3 begins with it, and KADIKÖY matches a district. YOL finds none,
    // since "Yolu" stands in the middle of that address.
    for (const Durum& d : std::vector<Durum>{{"İSTANBUL", false, 4}, {"şişli", true, 1}, {"KADIKÖY", false, 1},
                                             {"ANKARA", false, 2}, {"K'T", true, 1}, {"YOL", false, 0}}) {
        ara(1, QString::fromUtf8(d.metin), d.icinde);
        EXPECT_EQ(grid()->rowCount(), d.satir) << d.metin;
    }

    ara(0, "KAYA", true);   // back to names: two columns again
    EXPECT_EQ(grid()->captionText(1), "Ad Soyad");
    // What remains is the hidden column and the name; the three address columns must not survive
    // from the previous search.
    EXPECT_EQ(grid()->columnCount(), 2);
}

TEST_F(Bul, CountUsesTheThousandsSeparator)
{
    {
        // One transaction spares a commit for each insert, and the inner braces end it before the
        // windows are opened.
        db::Transaction t(db::Baglanti());
        // The loop adds 1227 rows, numbered 100 to 1326. With the seven from SetUp that makes
        // 1234, enough to need a thousands separator.
        for (int i = 100; i < 100 + 1234 - 7; ++i)
            ekle(i, QStringLiteral("Toplu %1").arg(i), "", 6);
        t.commit();
    }
    ac();
    ara(0, "", true);
    EXPECT_EQ(c<QLabel>("lblcount")->text(), "1.234 Adet Kayıt Listelendi");
    ara(0, "YOKBÖYLEBİRİ", true);
    // With no match the number is left blank, not written as 0, so the text begins with the space
    // that follows the number.
    EXPECT_EQ(c<QLabel>("lblcount")->text(), " Adet Kayıt Listelendi");
    EXPECT_EQ(grid()->rowCount(), 0);
}

TEST_F(Bul, TypedLettersAreUpperCasedByTurkishRules)
{
    ac();
    QLineEdit* t = c<QLineEdit>("txtAranacak");
    t->setFocus();
    for (QChar ch : QStringLiteral("iışa")) {
        // The line edit takes the letter from the event's text, so the key code can stay unknown.
        // Sending real key events is the point here, as setText would bypass the key handling.
        QKeyEvent bas(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(t, &bas);
    }
    EXPECT_EQ(t->text(), "İIŞA");
}

TEST_F(Bul, ChoosingHandsTheCustomerToTheRegister)
{
    ac();
    c<QPushButton>("cmdSec")->click();   // before any search: closes, hands nothing
    EXPECT_FALSE(bul->isVisible());
    // This is the customer the register loaded when it was built, so the number shows that nothing
    // was handed over.
    EXPECT_EQ(kayit->txtMusteriNo->text(), "1");

    // Each round puts a new dialog over the same register, so the number it starts from is the one
    // left by the round before.
    bul = std::make_unique<frmBul>(kayit.get());
    bul->show();
    // The test selects no row before pressing cmdSec, so the search itself has to leave its first
    // row chosen.
    ara(0, "SEAN", true);
    ASSERT_EQ(grid()->rowCount(), 1);
    c<QPushButton>("cmdSec")->click();
    EXPECT_FALSE(bul->isVisible());
    EXPECT_EQ(bul->result(), QDialog::Accepted);
    EXPECT_EQ(kayit->txtMusteriNo->text(), "5");
    EXPECT_EQ(kayit->txtSoyadi->text(), "O'Brien");
    EXPECT_TRUE(kayit->cmdNew->isEnabled());   // "Normal"

    bul = std::make_unique<frmBul>(kayit.get());
    bul->show();
    ara(0, "", true);
    grid()->setCurrentIndex(grid()->model()->index(2, 1));   // the third row: Ayşe Demir
    // The signal is emitted directly in place of a mouse double click. The current index is set
    // first, so the chosen row and the row in the signal agree.
    emit grid()->rowDoubleClicked(2);
    EXPECT_EQ(kayit->txtMusteriNo->text(), "3");

    bul = std::make_unique<frmBul>(kayit.get());
    bul->show();
    // The search finds customers 1 and 2, so a hand-over on cancel would be seen as a change from
    // 3.
    ara(0, "KAYA", true);
    c<QPushButton>("cmdVazgec")->click();
    EXPECT_FALSE(bul->isVisible());
    EXPECT_EQ(kayit->txtMusteriNo->text(), "3");
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Bul, RegisterShowsItModallyThroughTheSeam)
{
    kayit = std::make_unique<frmMusteri>();
    kayit->show();
    // The handler plays the user while the dialog is open. It must be registered before cmdAra is
    // clicked, because it runs inside that click.
    seam.onModal([this](QDialog* d) {
        auto* b = qobject_cast<frmBul*>(d);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        // The criterion and the check box keep their opening state, names and inside. Searching at
        // the start would miss her, as she is listed as "Ayşe Demir".
        b->txtAranacak->setText("DEMİR");
        b->cmdAra->click();
        b->cmdSec->click();
    });
    kayit->cmdAra->click();
    EXPECT_EQ(seam.modalsShown(), 1);
    EXPECT_EQ(kayit->txtMusteriNo->text(), "3");
    EXPECT_EQ(kayit->txtSoyadi->text(), "Demir");
}

TEST_F(Bul, NameFollowsAChangedLegalStatus)
{
    // A person saved as a company is listed surname first from then on.
    kayit = std::make_unique<frmMusteri>();
    kayit->show();
    // The register stands at customer 1, Ali Kaya, so that is the record being edited.
    kayit->cmdEdit->click();
    kayit->cmbHukukiBolum->setCurrentIndex(kayit->cmbHukukiBolum->findText("Sermaye Şirketi"));
    kayit->cmbHukukiYapi->setCurrentIndex(0);
    kayit->cmdSave->click();
    ASSERT_TRUE(seam.shown().empty());
    bul = std::make_unique<frmBul>(kayit.get());
    bul->show();
    ara(0, "KAYA", false);
    // In ByName the same search finds only the company. Customer 1 joins it now because the listed
    // name has turned from "Ali Kaya" to "Kaya Ali".
    EXPECT_EQ(adlar(), (std::vector<QString>{"Kaya Ali", "Kaya Ticaret Ltd"}));
}

TEST(MusteriAramaSorgusu, BindsTheTextAndNeverSplicesIt)
{
    // The outer spaces are trimmed before the pattern is made, while the apostrophe, both
    // wildcards and the single backslash stay part of the text.
    const MusteriAramaSorgusu q = MusteriAramaSorgusuOlustur(1, "  a'b%c_d\\  ", true);
    EXPECT_FALSE(q.sql.contains("a'b"));
    // An address search binds the same pattern three times, for address, district and province;
    // the name search below binds it once.
    ASSERT_EQ(q.parametreler.size(), 3);
    for (const QVariant& p : q.parametreler)
        EXPECT_EQ(p.toString(), "%" + db::likeLiteral("a'b%c_d\\") + "%");
    const MusteriAramaSorgusu basi = MusteriAramaSorgusuOlustur(0, "ALİ", false);
    ASSERT_EQ(basi.parametreler.size(), 1);
    // Searching at the start has no leading %, only the one at the end.
    EXPECT_EQ(basi.parametreler[0].toString(), "ALİ%");
}

} // namespace

namespace {

TEST(BulSiniri, AnyTextInTheBoxGivesAPatternTheEngineTakes)
{
    test::Env env;
    // One row has to exist: on an empty table the LIKE would never be evaluated and a pattern that
    // is too long would go unnoticed.
    db::Baglanti().exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, Aranacak) VALUES (1, 'Kaya', 'Ali', 'KayaAli')");
    for (int kriter : {0, 1}) {
        // SQLite by default refuses a LIKE pattern above 50000 bytes, so 60000 letters would fail
        // if bound whole. The % signs test the other way to grow, as wildcards have to be escaped
        // to count as letters.
        for (const QString& metin : {QString(kAramaUzunlugu, QChar('%')), QString(60000, QChar('a'))}) {
            const MusteriAramaSorgusu s = MusteriAramaSorgusuOlustur(kriter, metin, true);
            EXPECT_NO_THROW(db::Baglanti().query(s.sql, s.parametreler)) << kriter << " " << metin.size();
        }
    }
}

} // namespace
