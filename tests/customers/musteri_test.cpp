// The customer register window, driven through its controls and the message-box seam.
#include "core/Genel.h"
#include "core/Sema.h"
#include "customers/MusteriKayit.h"
#include "customers/frmMusteri.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Seam.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using test::activate;
using test::click;
using test::enter;

// Values for one customer row, listed by position, so the order of the fields matters to each
// braced list that builds one. Fields left out take their defaults: no legal status (Null),
// province code 34, nationality 1 and representative kind 0. {3, "Kaya"} is therefore a customer
// with a number and a surname and nothing else typed.
struct Kisi {
    qint32 no;
    QString soyadi, adi = {}, babaAdi = {};
    QVariant hukuki = {};
    QString adres = {};
    QVariant ilKod = 34;
    QVariant uyruk = 1;
    QVariant vekil = 0;
};

// Writes the row straight to the table, past the window and its checks, so a test can set up
// values the window itself would turn away. Aranacak must be built here with AranacakOlustur, from
// the same three names, because the duplicate check finds customers by that key. Columns that Kisi
// does not carry are stored as empty text, and the country as TR.
void ekle(const Kisi& k)
{
    db::Baglanti().exec(
        "INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, HukukiDurum, Adres, Ilce, IlKod, Il_Ad, UlkeKod, "
        "Uyruk, VekilDurum, VergiKimlikNo, VergiDairesi, PostaKod, TCKimlikNo, VekilVergiKimlik, VekilSoyadi, "
        "VekilAdi, Aranacak) VALUES (?,?,?,?,?,?,'',?,'',?,?,?,'','','','','','','',?)",
        {qlonglong(k.no), k.soyadi, k.adi, k.babaAdi, k.hukuki, k.adres, k.ilKod, QStringLiteral("TR"), k.uyruk,
         k.vekil, AranacakOlustur(k.soyadi, k.adi, k.babaAdi)});
}

// Reads the stored value and not what the window shows, so a test can tell the two apart. The
// column name is joined into the statement because SQL cannot bind names as parameters. A missing
// row gives the text "<yok>", which keeps it distinct from a row that holds Null or empty text.
QVariant sutun(qint32 no, const QString& kolon)
{
    auto rs = db::Baglanti().query("SELECT " + kolon + " FROM Musteri WHERE MusteriNo = ?", {qlonglong(no)});
    return rs->eof() ? QVariant(QStringLiteral("<yok>")) : rs->value(0);
}

long long musteriSayisi()
{
    return db::Baglanti().query("SELECT COUNT(*) FROM Musteri")->value(0).toLongLong();
}

// GoogleTest builds a new fixture for each test. Members are destroyed in reverse order, so the
// window goes first, while the seam and the environment it works with still exist; keep w declared
// last.
class Musteri : public ::testing::Test {
public:
    test::Env env;
    test::ScriptedSeam seam;
    std::unique_ptr<frmMusteri> w;

    // Rows that a test expects to see listed are added before this call. make_unique builds the
    // new window before the assignment destroys an old one, so a test that opens a second window
    // calls w.reset() first and never has two at once.
    void ac()
    {
        w = std::make_unique<frmMusteri>();
        activate(w.get());
    }
    // Finds a control by its object name. A wrong name is recorded as a failure and gives back
    // null; EXPECT is used because the ASSERT macros return without a value and so cannot stand in
    // a function that returns one.
    template <class T = QWidget>
    T* c(const char* ad) const
    {
        T* x = w->findChild<T*>(QString::fromLatin1(ad));
        EXPECT_NE(x, nullptr) << ad;
        return x;
    }
    QLineEdit* kutu(const char* ad) const { return c<QLineEdit>(ad); }
    QComboBox* liste(const char* ad) const { return c<QComboBox>(ad); }
    void bas(const char* ad) { click(c(ad)); }
    QString durum() const { return c<QLabel>("lblDurum")->text(); }
    // Chooses a name entry as the operator does, by its text (the nth one with that text).
    void adSec(const QString& ad, int kacinci = 0)
    {
        QComboBox* cmb = liste("cmbAd");
        // The && lets kacinci count down only on entries whose text matches. With kacinci 1 the
        // first match finds 1, which is not 0, and lowers it to 0; the second match then finds 0
        // and is chosen.
        for (int i = 0; i < cmb->count(); ++i)
            if (cmb->itemText(i) == ad && kacinci-- == 0) {
                ui::setListIndex(cmb, i);
                return;
            }
        // Records the failure but does not leave the test, so the checks after it run against
        // whatever customer was already shown.
        ADD_FAILURE() << "no entry " << ad.toStdString();
    }
    // Types into the edit line of the combo box instead of choosing an item, so text that is not
    // in the list, such as "abc", can be looked up too. The lookup starts at Enter, after focus
    // and text are in place.
    void numaraAra(const QString& metin)
    {
        QComboBox* cmb = liste("cmbNo");
        cmb->setFocus();
        cmb->lineEdit()->setText(metin);
        enter(cmb->lineEdit());
    }
    // Opens a new entry and fills the number and the names, but does not save, so a test can fill
    // more boxes or check the open entry first. It needs cmdNew enabled, which it is not while
    // another entry is open: save or cancel that one before calling this again.
    void yeniKayit(const QString& no, const QString& soyadi, const QString& adi = {}, const QString& baba = {})
    {
        bas("cmdNew");
        kutu("txtMusteriNo")->setText(no);
        kutu("txtSoyadi")->setText(soyadi);
        kutu("txtAdi")->setText(adi);
        kutu("txtBabaAdi")->setText(baba);
    }
};

// ---- states ----

const char* const kDugmeler[] = {"cmdNew", "cmdEdit", "cmdSil", "cmdFirst", "cmdPrev", "cmdNext", "cmdLast",
                                 "cmdSave", "cmdCancel", "cmdKodBelirle", "cmdAra", "cmdEtiket", "cmbNo",
                                 "cmbAd", "cmdExit"};

// One case of the state table: the starting rows, the clicks to make on the open window, and what
// the controls must then look like. Cases are written by position, so a field added in the middle
// shifts the values of each case.
struct DurumDurumu {
    const char* ad;
    bool musteriVar;
    // Takes the fixture as an argument because the case list is built apart from the actions; the
    // lambdas made in StateTable run later, against the window open at that time.
    std::function<void(Musteri&)> yap;
    // One letter per control of kDugmeler: 1 enabled, 0 disabled.
    const char* etkin;
    // veriEtkin stands for the data boxes as a group. noKilitli is separate because a change
    // enables the number box together with the others but keeps it locked, while a new entry
    // leaves it open for typing.
    bool veriEtkin, noKilitli, aramaGorunur, vekilGorunur;
    // Message boxes expected while yap runs. A confirmation counts as well, which is why one
    // deletion expects 1 and two deletions expect 2.
    size_t mesajlar = 0;
};

TEST_F(Musteri, StateTable)
{
    auto yeni = [](const char* no) {
        return [no](Musteri& t) {
            t.yeniKayit(no, "Yeni");
            t.bas("cmdSave");
        };
    };
    // The answer is queued before the click, because the question comes up while the click is
    // being handled. Each round queues one Yes for the one question that its deletion asks.
    auto sil = [](int kez) {
        return [kez](Musteri& t) {
            for (int i = 0; i < kez; ++i) {
                t.seam.answer(ui::Answer::Yes);
                t.bas("cmdSil");
            }
        };
    };
    // The button list is copied into the returned lambda, since the argument is gone by the time
    // the case runs. An empty list presses nothing and so tests the state right after loading.
    auto basilir = [](std::vector<const char*> dugmeler) {
        return [dugmeler](Musteri& t) {
            for (const char* d : dugmeler)
                t.bas(d);
        };
    };
    // The second customer has a representative; the first has none.
    const std::vector<DurumDurumu> durumlar = {
        //                                                             New Edit Sil F P N L Save Canc ? Ara Et No Ad Exit
        {"Bos on an empty table", false, basilir({}),                     "100000000000001", false, true, true, false},
        {"Normal on load", true, basilir({}),                             "111111100011111", false, true, true, false},
        {"Normal on a customer with a representative", true,
         basilir({"cmdLast"}),                                            "111111100011111", false, true, true, true},
        {"Edit of a new customer from Normal", true, basilir({"cmdNew"}), "000000011111111", true, false, false, false},
        {"Edit of a new customer after a representative", true,
         basilir({"cmdLast", "cmdNew"}),                                  "000000011111111", true, false, false, false},
        {"Edit of a new customer from Bos", false, basilir({"cmdNew"}),   "000000011100001", true, false, false, false},
        {"Edit of a change", true, basilir({"cmdEdit"}),                  "000000011011111", true, true, true, false},
        {"Edit of a change of a customer with a representative", true,
         basilir({"cmdLast", "cmdEdit"}),                                 "000000011011111", true, true, true, true},
        {"Vazgeç from a change", true, basilir({"cmdEdit", "cmdCancel"}), "111111100011111", false, true, true, false},
        {"Vazgeç from a new customer", true, basilir({"cmdNew", "cmdCancel"}),
                                                                          "111111100011111", false, true, true, false},
        {"Vazgeç from a new customer on an empty table", false,
         basilir({"cmdNew", "cmdCancel"}),                                "100000000000001", false, true, true, false},
        {"Kaydet of a change", true, basilir({"cmdEdit", "cmdSave"}),     "111111100011111", false, true, true, false},
        {"Kaydet of a new customer", true, yeni("9"),                     "111111100011111", false, true, true, false},
        {"Kaydet of a new customer on an empty table", false, yeni("9"),  "111111100011111", false, true, true, false},
        {"Kaydet of a new customer whose number is taken", true, yeni("2"),
                                                                          "000000011111111", true, false, false, false, 1},
        {"Sil of a customer", true, sil(1),                               "111111100011111", false, true, true, true, 1},
        // Nothing is left to show: the boxes keep the deleted customer's values.
        {"Sil of the last customer", true, sil(2),                        "100000000000001", false, true, true, true, 2},
    };
    for (const DurumDurumu& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each case starts from its own rows, so the deletions and saves of the case before leave
        // no trace.
        db::Baglanti().exec("DELETE FROM Musteri");
        if (d.musteriVar) {
            // Customer 1 has representative kind 0 and customer 2 has kind 2. That is why Frame1
            // is hidden after loading, shown after cmdLast, and shown after one deletion, when
            // customer 2 takes the place of the deleted customer 1.
            ekle({1, "Kaya", "Ali", "", 1});
            ekle({2, "Deniz", "Ticaret", "", 6, "", 34, 1, 2});
        }
        // Messages of the case before must go, as the count at the end covers this case alone.
        seam.clear();
        ac();
        d.yap(*this);
        // Letter i belongs to kDugmeler[i], so both must keep the same order and length. In
        // "000000011011111" the letter at index 9 is 0, so cmdKodBelirle must be disabled during a
        // change; a new entry has 1 there, because only a new customer can be given a number.
        for (size_t i = 0; i < std::size(kDugmeler); ++i)
            EXPECT_EQ(c(kDugmeler[i])->isEnabled(), d.etkin[i] == '1') << kDugmeler[i];
        for (const char* v : {"txtMusteriNo", "txtSoyadi", "txtVergiDairesi", "cmbIl", "cmbUyruk", "cmbHukukiBolum",
                              "cmbHukukiYapi", "cmbVekilDurum", "txtVekilad"})
            EXPECT_EQ(c(v)->isEnabled(), d.veriEtkin) << v;
        EXPECT_EQ(ui::isLocked(kutu("txtMusteriNo")), d.noKilitli);
        EXPECT_EQ(c("frmSearch")->isVisible(), d.aramaGorunur);
        // The representative frame follows the kind shown ("Yok" hides it).
        EXPECT_EQ(c("Frame1")->isVisible(), d.vekilGorunur) << liste("cmbVekilDurum")->currentText().toStdString();
        EXPECT_EQ(seam.shown().size(), d.mesajlar);
        // The window is closed before the next round empties the table beneath it.
        w.reset();
    }
}

// Compares only the order among the listed controls. Other widgets in the focus chain are passed
// over, so adding a label or a frame does not break the test, while moving a listed box does.
TEST_F(Musteri, EntryOrderFollowsTheFieldTable)
{
    ac();
    bas("cmdNew");
    ui::setListIndex(liste("cmbVekilDurum"), 4);   // the representative's boxes shown
    const std::vector<QString> sira = {
        "txtMusteriNo", "cmdKodBelirle", "txtSoyadi", "txtAdi", "txtBabaAdi", "txtVergiDairesi", "txtVergiKimlikNo",
        "txtAdres", "txtIlce", "txtPostaKod", "cmbIl", "txtUlkeKod", "txtTCKimlikNo", "cmbUyruk", "cmbHukukiBolum",
        "cmbHukukiYapi", "cmbVekilDurum", "txtVekilVergiKimlikNo", "txtVekilSoyad", "txtVekilad"};
    std::vector<QString> gorulen;
    QWidget* x = c(sira.front().toLatin1().constData());
    // The focus chain is a ring, so the walk ends when it comes back to the first box. The do loop
    // is needed because the start already satisfies that end condition.
    do {
        if (std::find(sira.begin(), sira.end(), x->objectName()) != sira.end())
            gorulen.push_back(x->objectName());
        x = x->nextInFocusChain();
    } while (x && x->objectName() != sira.front());
    EXPECT_EQ(gorulen, sira);
}

TEST_F(Musteri, TheseBoxesSelectTheirWholeTextOnFocus)
{
    ac();
    bas("cmdNew");
    ui::setListIndex(liste("cmbVekilDurum"), 1);
    struct Durum { const char* ad; bool secer; };
    const std::vector<Durum> kutular = {
        {"txtMusteriNo", false}, {"txtAdi", true}, {"txtAdres", true}, {"txtBabaAdi", true}, {"txtIlce", true},
        {"txtPostaKod", true}, {"txtSoyadi", true}, {"txtTCKimlikNo", true}, {"txtUlkeKod", true},
        {"txtVergiDairesi", true}, {"txtVergiKimlikNo", true}, {"txtVekilVergiKimlikNo", false},
        {"txtVekilSoyad", false}, {"txtVekilad", false},
    };
    for (const Durum& d : kutular) {
        SCOPED_TRACE(d.ad);
        // "12" is also a whole number in range, so moving on from txtMusteriNo does not set off
        // the check made when that box is left. The empty message list at the end relies on this.
        kutu(d.ad)->setText("12");
        bas(d.ad);   // a click, which alone would leave the text unselected
        EXPECT_EQ(kutu(d.ad)->selectedText(), d.secer ? "12" : "");
    }
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Musteri, EmptyRegisterOpensEmptyAndFreeInvoiceWaits)
{
    ac();
    EXPECT_EQ(w->windowTitle(), "Müşteri Giriş");
    EXPECT_EQ(liste("cmbNo")->count(), 0);
    EXPECT_EQ(liste("cmbAd")->count(), 0);
    QAction* fatura = w->findChild<QAction*>("mnuFaturaEk");
    ASSERT_NE(fatura, nullptr);
    EXPECT_EQ(fatura->text(), "Sözleşmesiz Fatura Basımı");
    EXPECT_FALSE(fatura->isEnabled());   // no free invoice window registered
}

// Whether the menu entry is enabled depends on a registered window and not on a customer: it is
// enabled in both cases below. With an empty number box the trigger simply opens nothing, and the
// registered function is not even called.
TEST_F(Musteri, FreeInvoiceOpensModallyForTheCustomerShown)
{
    QString okunan;
    int yapilan = 0;
    // The function holds references to okunan and yapilan, so it must not stay registered after
    // they go out of scope.
    SerbestFaturaPenceresiKaydet([&](frmMusteri* kayit) {
        ++yapilan;
        okunan = kayit->cmbNo->currentText();   // what the invoice window reads at its load
        return new QDialog;
    });
    // Takes the registration back when the test ends, also when an ASSERT leaves it early. It is
    // declared after the variables the function refers to, so it is destroyed before them. A
    // registration left behind would also enable the entry in
    // EmptyRegisterOpensEmptyAndFreeInvoiceWaits.
    struct Birak {
        ~Birak() { SerbestFaturaPenceresiKaydet({}); }
    } birak;
    struct Durum { const char* ad; bool musteriVar; int pencere; QString no; };
    for (const Durum& d : std::vector<Durum>{{"empty number box", false, 0, ""}, {"a customer shown", true, 1, "7"}}) {
        SCOPED_TRACE(d.ad);
        db::Baglanti().exec("DELETE FROM Musteri");
        if (d.musteriVar)
            ekle({7, "Kaya"});
        seam.clear();
        yapilan = 0;
        okunan.clear();
        ac();
        QAction* fatura = w->findChild<QAction*>("mnuFaturaEk");
        ASSERT_NE(fatura, nullptr);
        EXPECT_TRUE(fatura->isEnabled());
        fatura->trigger();
        EXPECT_EQ(yapilan, d.pencere);
        EXPECT_EQ(seam.modalsShown(), d.pencere);
        EXPECT_EQ(okunan, d.no);
        w.reset();
    }
}

// ---- showing and browsing ----

TEST_F(Musteri, ShowsStoredValuesAndListNames)
{
    // Province codes count from 1 and list positions from 0, so code 6 is expected at index 5.
    // Nationality 2 likewise shows the second kind, "Yabancı".
    ekle({1, "Kaya", "Ali", "Veli", 1, "Çarşı Cad.", 6, 2, 4});
    // Null province and Null nationality must show the same choices as codes 34 and 1, which are
    // index 33 and "TC".
    ekle({2, "Deniz", "Ticaret", "Ltd", 6, "", QVariant(), QVariant(), 0});
    // Zero is no valid code either: province 0 falls back to index 33 just as Null does. Legal
    // status 99 gets no such fallback and leaves both legal lists without a choice.
    ekle({3, "Yılmaz", "Ayşe", "", 99, "", 0, 0, 0});
    ac();
    EXPECT_EQ(kutu("txtSoyadi")->text(), "Kaya");
    EXPECT_EQ(liste("cmbNo")->currentText(), "1");
    // A real person is listed first name first. The company below, and the third customer with the
    // unknown legal status, are listed surname first.
    EXPECT_EQ(liste("cmbAd")->currentText(), "Ali Kaya");
    EXPECT_EQ(liste("cmbIl")->currentIndex(), 5);
    EXPECT_EQ(liste("cmbUyruk")->currentText(), "Yabancı");
    EXPECT_EQ(liste("cmbVekilDurum")->currentText(), "Vekil");
    EXPECT_TRUE(c("Frame1")->isVisible());
    EXPECT_EQ(liste("cmbHukukiYapi")->currentText(), "Gerçek Kişi");
    EXPECT_EQ(durum(), "Kayıt: 1/3");

    bas("cmdNext");
    EXPECT_EQ(liste("cmbAd")->currentText(), "Deniz Ticaret");   // a company: title first, no father's name
    EXPECT_EQ(liste("cmbIl")->currentIndex(), 33);                // no province code
    EXPECT_EQ(liste("cmbUyruk")->currentText(), "TC");
    EXPECT_FALSE(c("Frame1")->isVisible());
    EXPECT_EQ(liste("cmbHukukiBolum")->currentText(), "Sermaye Şirketi");
    EXPECT_EQ(liste("cmbHukukiYapi")->currentText(), "Limited Şirket");

    bas("cmdNext");   // a legal status the reference table does not hold
    EXPECT_EQ(liste("cmbIl")->currentIndex(), 33);
    EXPECT_EQ(liste("cmbHukukiBolum")->currentIndex(), -1);
    EXPECT_EQ(liste("cmbHukukiYapi")->currentIndex(), -1);

    // The set checks which names are listed without regard to their places; the order is tested by
    // the first entry alone.
    const std::set<QString> adlar{liste("cmbAd")->itemText(0), liste("cmbAd")->itemText(1),
                                  liste("cmbAd")->itemText(2)};
    EXPECT_EQ(adlar, (std::set<QString>{"Ali Kaya", "Deniz Ticaret", "Yılmaz Ayşe"}));
    EXPECT_EQ(liste("cmbAd")->itemText(0), "Ali Kaya");   // sorted
}

TEST_F(Musteri, NavigationStopsAtBothEnds)
{
    // The numbers 10, 20 and 30 differ from the positions 1, 2 and 3, so the status text is shown
    // to count places and not customer numbers.
    for (int i = 1; i <= 3; ++i)
        ekle({i * 10, QStringLiteral("Soyad%1").arg(i)});
    ac();
    const std::vector<std::pair<const char*, const char*>> adimlar = {
        {"cmdPrev", "Kayıt: 1/3"}, {"cmdNext", "Kayıt: 2/3"}, {"cmdLast", "Kayıt: 3/3"},
        {"cmdNext", "Kayıt: 3/3"}, {"cmdFirst", "Kayıt: 1/3"}, {"cmdPrev", "Kayıt: 1/3"},
    };
    // The steps share one window, and each starts where the last one ended. The first cmdPrev and
    // the second cmdNext therefore press against an end and must leave the position as it was.
    for (auto [dugme, beklenen] : adimlar) {
        bas(dugme);
        EXPECT_EQ(durum(), beklenen) << dugme;
    }
}

TEST_F(Musteri, ListsHoldEveryCustomerBeyondThirtyThousand)
{
    // One recursive statement creates all the rows, which is far quicker than 30005 calls of ekle.
    // Adi is empty, so the entries in the name list end in a blank, as in "S30004 ".
    db::Baglanti().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30005) "
                        "INSERT INTO Musteri (MusteriNo, Soyadi, Adi, Aranacak) SELECT i, 'S' || i, '', 'S' || i FROM n");
    ac();
    EXPECT_EQ(liste("cmbNo")->count(), 30005);
    EXPECT_EQ(liste("cmbAd")->count(), 30005);
    EXPECT_EQ(liste("cmbNo")->itemText(30004), "30005");
    adSec("S30004 ");   // a customer the old 16-bit index could not list
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "30004");
    EXPECT_EQ(durum(), "Kayıt: 30004/30005");
    bas("cmdLast");
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "30005");
    EXPECT_EQ(durum(), "Kayıt: 30005/30005");
}

TEST_F(Musteri, SameDisplayNameFindsEachCustomerThroughThePairedIndex)
{
    // The father's name is not part of the listed name, so customers 7 and 3 both appear as "Ali
    // Kaya". The text alone cannot tell them apart; the chosen entry must lead to its own number.
    ekle({7, "Kaya", "Ali", "Veli", 1});
    ekle({3, "Kaya", "Ali", "Hasan", 1});
    ekle({5, "Arslan", "Ali", "", 1});
    ac();
    // A set, because which of the two equal entries comes first is left open. Both numbers must
    // turn up, so an index that led both entries to one customer would fail.
    std::set<QString> bulunan;
    for (int k = 0; k < 2; ++k) {
        adSec("Ali Kaya", k);
        bulunan.insert(kutu("txtMusteriNo")->text());
        EXPECT_EQ(kutu("txtSoyadi")->text(), "Kaya");
    }
    EXPECT_EQ(bulunan, (std::set<QString>{"3", "7"}));
    EXPECT_TRUE(seam.shown().empty());
}

TEST_F(Musteri, NumberLookup)
{
    ekle({3, "Kaya"});
    ekle({8, "Demir"});
    ac();
    struct Durum { QString metin; QString soyadi; bool mesaj; };
    const std::vector<Durum> durumlar = {
        {"8", "Demir", false}, {"abc", "Kaya", true}, {"99", "Kaya", true}, {"8x", "Kaya", true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin.toStdString());
        // Each case starts at customer 8. A failed lookup must end at the first customer, Kaya, so
        // the move shows that the window did not just stay where it was.
        bas("cmdLast");
        seam.clear();
        // "8x" must fail although customer 8 exists: the whole text has to be a number, not just
        // its beginning.
        numaraAra(d.metin);
        EXPECT_EQ(kutu("txtSoyadi")->text(), d.soyadi);
        ASSERT_EQ(seam.shown().size(), d.mesaj ? 1u : 0u);
        if (d.mesaj) {
            EXPECT_EQ(seam.last().text, "Aranan Kayıt Bulunamadı!");
            EXPECT_EQ(seam.last().title, "Arama");
            EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        }
    }
}

// The proposal is the highest number plus one, or 1 for an empty table. Number 17 is added after
// 1234, so taking the row added last would give 18 instead of 1235.
TEST_F(Musteri, NextNumberProposal)
{
    ac();
    bas("cmdNew");
    bas("cmdKodBelirle");
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "1");
    EXPECT_TRUE(kutu("txtSoyadi")->hasFocus());
    w.reset();
    ekle({1234, "Kaya"});
    ekle({17, "Demir"});
    ac();
    bas("cmdNew");
    bas("cmdKodBelirle");
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "1235");
}

// ---- save ----

TEST_F(Musteri, NewCustomerIsStoredAsTyped)
{
    ekle({1, "Kaya", "Ali"});
    ac();
    bas("cmdNew");
    EXPECT_EQ(kutu("txtUlkeKod")->text(), "TR");
    EXPECT_EQ(liste("cmbIl")->currentIndex(), 33);
    EXPECT_EQ(liste("cmbVekilDurum")->currentText(), "Yok");
    EXPECT_EQ(liste("cmbHukukiBolum")->currentIndex(), -1);
    kutu("txtMusteriNo")->setText("42");
    // The apostrophe would end a text literal if the value were joined into the statement, so this
    // and the address show that typed text reaches the table unchanged.
    kutu("txtSoyadi")->setText("O'Neil");
    kutu("txtAdi")->setText("Mary");
    kutu("txtAdres")->setText("Kızılay'ın yanı");
    // Index 1 is stored as nationality 2 and province index 5 as code 6, the same step of one that
    // is undone when a customer is shown.
    ui::setListIndex(liste("cmbUyruk"), 1);
    ui::setListIndex(liste("cmbIl"), 5);
    bas("cmdSave");

    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(musteriSayisi(), 2);
    EXPECT_EQ(sutun(42, "Soyadi"), "O'Neil");
    EXPECT_EQ(sutun(42, "Adres"), "Kızılay'ın yanı");
    EXPECT_EQ(sutun(42, "Uyruk").toInt(), 2);
    // No legal status was chosen, and that is stored as Null, unlike an empty text box.
    EXPECT_TRUE(sutun(42, "HukukiDurum").isNull());
    EXPECT_EQ(sutun(42, "IlKod").toInt(), 6);
    EXPECT_EQ(sutun(42, "Il_Ad"), liste("cmbIl")->itemText(5));
    EXPECT_EQ(sutun(42, "VekilDurum").toInt(), 0);
    // The search key is surname, first name and father's name run together with nothing between
    // them.
    EXPECT_EQ(sutun(42, "Aranacak"), "O'NeilMary");
    EXPECT_EQ(sutun(42, "BabaAdi"), "");   // an empty box is the empty text, not Null

    EXPECT_EQ(kutu("txtMusteriNo")->text(), "42");
    EXPECT_EQ(liste("cmbUyruk")->currentText(), "Yabancı");
    EXPECT_EQ(durum(), "Kayıt: 2/2");
    EXPECT_TRUE(c("frmSearch")->isVisible());
    EXPECT_TRUE(c("cmdNew")->isEnabled());
    EXPECT_EQ(w->YeniKayit, 0);
    EXPECT_EQ(liste("cmbNo")->count(), 2);
}

// Blanks, full stops and Turkish letter case must not matter when names are compared. "Şiş li",
// "Ali.Rıza" and "H" run together as ŞişliAliRızaH, and so do the stored "Şişli", "Ali Rıza" and
// "H.", so the two are the same customer.
TEST_F(Musteri, DuplicateKeyComparesByTurkishCase)
{
    struct Durum { const char* soyadi; const char* adi; const char* baba; bool cift; };
    const std::vector<Durum> durumlar = {
        {"ŞİŞLİ", "ALİ RIZA", "H", true},        // case folded by Turkish rules
        {"şişli", "alirıza", "h.", true},        // blanks and full stops do not count
        {"Şiş li", "Ali.Rıza", "H", true},
        {"ŞIŞLI", "ALI RIZA", "H", false},       // dotless I is another letter, not the upper case of i
        {"Sisli", "Ali Riza", "H", false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.soyadi);
        db::Baglanti().exec("DELETE FROM Musteri");
        ekle({10, "Şişli", "Ali Rıza", "H."});
        ekle({20, "Başka"});
        seam.clear();
        ac();
        // Customer 20 is on show before the new entry begins. Ending at customer 10 after a
        // refusal is then a real move to the holder of the names, not a record that was there all
        // along.
        bas("cmdLast");
        yeniKayit("30", QString::fromUtf8(d.soyadi), QString::fromUtf8(d.adi), QString::fromUtf8(d.baba));
        bas("cmdSave");
        if (d.cift) {
            ASSERT_EQ(seam.shown().size(), 1u);
            EXPECT_EQ(seam.last().text, "Bu Müşteri Daha Önce Kaydedilmiş");
            EXPECT_EQ(seam.last().title, "Doruval");
            EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
            EXPECT_EQ(musteriSayisi(), 2);
            EXPECT_EQ(kutu("txtMusteriNo")->text(), "10");   // the customer who holds the names
            EXPECT_EQ(kutu("txtSoyadi")->text(), "Şişli");
        } else {
            EXPECT_TRUE(seam.shown().empty());
            EXPECT_EQ(musteriSayisi(), 3);
            EXPECT_EQ(kutu("txtMusteriNo")->text(), "30");
        }
        // Holds for both outcomes: a duplicate name ends the entry and drops what was typed, while
        // a duplicate number, tested further down, keeps it open.
        EXPECT_FALSE(c("cmdSave")->isEnabled());
        w.reset();
    }
}

// Customers without names have equal, empty keys, and an empty key counts as a duplicate like any
// other.
TEST_F(Musteri, SecondCustomerWithoutNamesIsRefused)
{
    ekle({5, ""});
    ac();
    yeniKayit("6", "");
    bas("cmdSave");
    EXPECT_EQ(seam.last().text, "Bu Müşteri Daha Önce Kaydedilmiş");
    EXPECT_EQ(musteriSayisi(), 1);
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "5");
}

TEST_F(Musteri, DuplicateNumberKeepsTheEntry)
{
    ekle({5, "Kaya", "Ali"});
    ac();
    // The names differ from the stored ones, so only the number clashes and the message about
    // names cannot come up instead.
    yeniKayit("5", "Demir", "Can");
    kutu("txtAdres")->setText("Yeni Mah.");
    bas("cmdSave");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Kayıt Eklenemedi! Müşteri Numarasını Kontol Edin!");
    EXPECT_EQ(seam.last().title, "Çift Müşteri Numarası");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(musteriSayisi(), 1);
    EXPECT_EQ(sutun(5, "Soyadi"), "Kaya");
    EXPECT_TRUE(c("cmdSave")->isEnabled());
    EXPECT_EQ(kutu("txtSoyadi")->text(), "Demir");
    EXPECT_EQ(kutu("txtAdres")->text(), "Yeni Mah.");
    EXPECT_FALSE(c("frmSearch")->isVisible());
    EXPECT_EQ(w->YeniKayit, 1);
    // Focus returns to the number box, the one value that has to change. With 6 typed there, the
    // next save goes through with the other boxes as they were.
    EXPECT_TRUE(kutu("txtMusteriNo")->hasFocus());

    kutu("txtMusteriNo")->setText("6");
    bas("cmdSave");
    EXPECT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(sutun(6, "Soyadi"), "Demir");
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "6");
    EXPECT_FALSE(c("cmdSave")->isEnabled());
}

// Which message appears depends on the number the text begins with. No number or zero, as in "abc"
// or "0abc", gives the first message. A start other than zero that is not a whole number in range
// as a whole, as in "12abc", "1,5" or 2147483648, gives the second.
TEST_F(Musteri, NumberBoxTakesOnlyAWholeNumberInRange)
{
    struct Durum { const char* metin; const char* mesaj; };
    const char* sayiDegil = "Müşteri Numarası Sayı Olmalı";
    const char* aralik = "Müşteri Numarası 1 ile 2147483647 arasında bir tam sayı olmalı";
    const std::vector<Durum> durumlar = {
        {"", sayiDegil}, {"abc", sayiDegil}, {"0", sayiDegil}, {"0abc", sayiDegil},
        {"2147483648", aralik}, {"12abc", aralik}, {"-5", aralik}, {"1,5", aralik}, {"99999999999999999999", aralik},
    };
    ac();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin);
        seam.clear();
        yeniKayit(QString::fromUtf8(d.metin), "Kaya");
        bas("cmdSave");
        ASSERT_FALSE(seam.shown().empty());
        EXPECT_EQ(seam.last().text, QString::fromUtf8(d.mesaj));
        EXPECT_EQ(seam.last().title, "Nümerik Değer Hatası");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(musteriSayisi(), 0);
        EXPECT_TRUE(c("cmdSave")->isEnabled());
        EXPECT_TRUE(kutu("txtMusteriNo")->hasFocus());
        // A refused save leaves the entry open with cmdNew disabled, so it has to be cancelled
        // before the next round can start a new one.
        bas("cmdCancel");
    }
    // The ends of the range, and blanks around the number.
    for (auto [metin, no] : {std::pair{"1", 1}, std::pair{"2147483647", 2147483647}, std::pair{" 42 ", 42}}) {
        seam.clear();
        // The surname is made from the number so that each saved customer has its own names; equal
        // names would be refused as a duplicate.
        yeniKayit(QString::fromLatin1(metin), QStringLiteral("K%1").arg(no));
        bas("cmdSave");
        EXPECT_TRUE(seam.shown().empty()) << metin << (seam.shown().empty() ? "" : seam.last().text.toStdString());
        EXPECT_EQ(sutun(no, "Soyadi"), QStringLiteral("K%1").arg(no));
    }
}

TEST_F(Musteri, LeavingTheNumberBoxChecksIt)
{
    ekle({1, "Kaya"});
    ac();
    bas("cmdNew");
    kutu("txtMusteriNo")->setFocus(Qt::MouseFocusReason);
    // The number box is still empty, so the click on cmdExit meets the check first: the message
    // appears, the window stays open and focus goes back to the box.
    bas("cmdExit");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Müşteri Numarası Sayı Olmalı");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(kutu("txtMusteriNo")->hasFocus());

    bas("cmdKodBelirle");   // acts at once
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "2");
    EXPECT_EQ(seam.shown().size(), 1u);

    // cmdKodBelirle filled the box with a valid number and moved the focus on, so both are undone
    // to make cmdCancel start from the same bad state as cmdExit did.
    kutu("txtMusteriNo")->setText("");
    kutu("txtMusteriNo")->setFocus(Qt::MouseFocusReason);
    bas("cmdCancel");       // acts at once
    EXPECT_EQ(seam.shown().size(), 1u);
    EXPECT_FALSE(c("cmdSave")->isEnabled());
    EXPECT_EQ(kutu("txtSoyadi")->text(), "Kaya");

    // With no entry open there is no number left to check, and the same button now closes the
    // window.
    bas("cmdExit");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(Musteri, ChangeKeepsTheRowAndItsNumber)
{
    ekle({1, "Kaya", "Ali", "", 1, "Eski Sok."});
    ekle({2, "Demir", "Can"});
    ac();
    bas("cmdEdit");
    EXPECT_TRUE(kutu("txtSoyadi")->hasFocus());
    kutu("txtAdres")->setText("Yeni Sok. 5");
    // The names are unchanged, so the key matches the customer's own row. That row must not count
    // as a duplicate, or no address could be changed.
    bas("cmdSave");
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(sutun(1, "Adres"), "Yeni Sok. 5");
    EXPECT_EQ(sutun(1, "HukukiDurum").toInt(), 1);
    EXPECT_EQ(musteriSayisi(), 2);
    EXPECT_EQ(kutu("txtAdres")->text(), "Yeni Sok. 5");
    EXPECT_EQ(durum(), "Kayıt: 1/2");

    // Names of another customer: refused, and the stored values come back.
    bas("cmdEdit");
    // "DEMİR" and "can" equal Demir Can under Turkish case rules. Unlike a refused new customer, a
    // refused change does not move to the holder of the names: customer 1 stays on show with the
    // stored values.
    kutu("txtSoyadi")->setText("DEMİR");
    kutu("txtAdi")->setText("can");
    kutu("txtAdres")->setText("Başka");
    bas("cmdSave");
    EXPECT_EQ(seam.last().text, "Bu Müşteri Daha Önce Kaydedilmiş");
    EXPECT_EQ(sutun(1, "Soyadi"), "Kaya");
    EXPECT_EQ(kutu("txtSoyadi")->text(), "Kaya");
    EXPECT_EQ(kutu("txtAdres")->text(), "Yeni Sok. 5");
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "1");
    EXPECT_FALSE(c("cmdSave")->isEnabled());
}

// The two triggers tell apart how a change is written. With inserts blocked the save must still
// work, so it has to update the row in place. With updates blocked it must fail with one message
// and leave the entry open.
TEST_F(Musteri, FailedChangeNeverLosesTheRow)
{
    struct Durum { const char* tetik; bool yazilir; };
    // A change that had to insert again would lose the row when the insert fails; a failing
    // write leaves the stored row as it was and the typed values in the boxes.
    const std::vector<Durum> durumlar = {
        {"BEFORE INSERT", true},
        {"BEFORE UPDATE", false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.tetik);
        db::Baglanti().exec("DELETE FROM Musteri");
        // The row is added before the trigger exists, because the trigger that blocks inserts
        // would stop this one too.
        ekle({1, "Kaya", "Ali", "", 1, "Eski"});
        db::Baglanti().exec(QStringLiteral("CREATE TEMP TRIGGER engel %1 ON main.Musteri "
                                           "BEGIN SELECT RAISE(ABORT, 'yazılamadı'); END").arg(d.tetik));
        seam.clear();
        ac();
        bas("cmdEdit");
        kutu("txtAdres")->setText("Yeni");
        bas("cmdSave");
        EXPECT_EQ(musteriSayisi(), 1);
        EXPECT_EQ(sutun(1, "Adres"), d.yazilir ? "Yeni" : "Eski");
        EXPECT_EQ(seam.shown().size(), d.yazilir ? 0u : 1u);
        EXPECT_EQ(c("cmdSave")->isEnabled(), !d.yazilir);
        EXPECT_EQ(kutu("txtAdres")->text(), "Yeni");
        w.reset();
        // A temporary trigger lasts as long as the connection. Left in place, it would block the
        // insert of the next round, and its name would already be taken.
        db::Baglanti().exec("DROP TRIGGER temp.engel");
    }
}

// Each way of moving to another customer is tried during one open change: by name, by number, by a
// direct call of KisiBul and by the search button. Each must add exactly one message, so the count
// goes from 1 to 4 and stays at 2 for the customer already in hand.
TEST_F(Musteri, LookupDuringAnEditIsRefused)
{
    ekle({1, "Kaya", "Ali", "", 1});
    ekle({2, "Demir", "Can", "", 1});
    ac();
    bas("cmdEdit");
    kutu("txtAdres")->setText("yazılan");

    adSec("Can Demir");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, frmMusteri::DuzenlemeUyarisi());
    numaraAra("2");
    EXPECT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(liste("cmbNo")->currentText(), "1");
    numaraAra("1");   // the customer in hand: nothing to refuse, nothing dropped
    EXPECT_EQ(seam.shown().size(), 2u);
    w->KisiBul(2);
    EXPECT_EQ(seam.shown().size(), 3u);
    bas("cmdAra");
    EXPECT_EQ(seam.shown().size(), 4u);
    // The search window must not have opened at all; refusing its result afterwards would not be
    // enough.
    EXPECT_EQ(seam.modalsShown(), 0);

    EXPECT_EQ(kutu("txtAdres")->text(), "yazılan");
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "1");
    EXPECT_TRUE(c("cmdSave")->isEnabled());
    // Saving at the end shows that the change itself survived the refusals and not merely the text
    // in the boxes.
    bas("cmdSave");
    EXPECT_EQ(sutun(1, "Adres"), "yazılan");
}

// ---- delete ----

TEST_F(Musteri, DeleteRefusedForACustomerWithContracts)
{
    ekle({1, "Kaya"});
    ekle({2, "Demir"});
    // Customer 1 has a contract and customer 2 only an invoice without one. The contract alone
    // rules out deletion, and then no question is asked.
    db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, SozlesmeID) "
                        "VALUES ('A', 1, 1, '2025-01-02', 1)");
    db::Baglanti().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, MusteriNo, Aciklama) VALUES ('F', 1, 2, 'serbest')");
    ac();
    bas("cmdSil");
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Müşterinin Ödünç Kaydı Var, Silinemez");
    EXPECT_EQ(seam.last().title, "Uyarı");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(musteriSayisi(), 2);

    // Only free invoices: asked, No keeps it, Yes deletes it.
    bas("cmdNext");
    seam.answer(ui::Answer::No);
    bas("cmdSil");
    EXPECT_EQ(seam.last().text, "Kayıt Silinecek! Onaylıyor musunuz?");
    EXPECT_EQ(seam.last().title, "Onay");
    EXPECT_EQ(seam.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(seam.last().icon, ui::Icon::None);
    EXPECT_EQ(musteriSayisi(), 2);
    seam.answer(ui::Answer::Yes);
    bas("cmdSil");
    EXPECT_EQ(musteriSayisi(), 1);
    // The invoice row stays after its customer is deleted.
    EXPECT_EQ(db::Baglanti().query("SELECT COUNT(*) FROM Fatura")->value(0).toInt(), 1);
    EXPECT_EQ(kutu("txtMusteriNo")->text(), "1");
    EXPECT_EQ(liste("cmbNo")->count(), 1);
    // The entry to look for ends in a blank because the first name is empty. findText compares the
    // whole text by default, so "Demir" without the blank would give -1 whether or not the entry
    // was gone.
    EXPECT_EQ(liste("cmbAd")->findText("Demir "), -1);
}

TEST_F(Musteri, DeletingTheOnlyCustomerLeavesBos)
{
    ekle({1, "Kaya"});
    ac();
    seam.answer(ui::Answer::Yes);
    bas("cmdSil");
    EXPECT_EQ(musteriSayisi(), 0);
    EXPECT_EQ(liste("cmbNo")->count(), 0);
    EXPECT_EQ(liste("cmbAd")->count(), 0);
    EXPECT_TRUE(c("cmdNew")->isEnabled());
    EXPECT_FALSE(c("cmdSil")->isEnabled());
    EXPECT_FALSE(c("cmdFirst")->isEnabled());
}

} // namespace

namespace {

// Calls AranacakSahibi directly on a connection, without a window. Keys are stored as given and
// not built from names, which allows letters and spellings picked for each folding rule.
TEST(AranacakSahibiTest, FindsEveryTurkishCaseVariantThroughTheIndexOrRowByRow)
{
    test::Env env;
    db::Connection& c = db::Baglanti();
    struct Durum { const char* kayitli; const char* aranan; bool bulunur; };
    const Durum durumlar[] = {
        {"ŞişliAliRıza", "ŞİŞLİALİRIZA", true},
        {"istanbul", "İSTANBUL", true},
        {"ISIK", "ısık", true},
        {"IŞIK", "işik", false},          // dotted and dotless i stay apart
        {"KâmilÖz", "KÂMİLÖZ", true},
        {"ſahin", "SAHİN", true},          // long s folds to S
        {"JoséAli", "JOSÉALİ", true},      // a letter outside the index's: compared row by row
        {"JOSÉALİ", "joséali", true},
        {"JoseAli", "JOSÉALİ", false},
    };
    // The number grows with each case, so a hit must name the row of the current case and cannot
    // be confused with one from an earlier round.
    qlonglong no = 0;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.kayitli);
        c.exec("DELETE FROM Musteri");
        c.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Aranacak) VALUES (?, 'x', ?)", {++no, QString::fromUtf8(d.kayitli)});
        const auto sahip = AranacakSahibi(c, QString::fromUtf8(d.aranan));
        EXPECT_EQ(sahip.has_value(), d.bulunur);
        if (sahip) {
            EXPECT_EQ(*sahip, no);
        }
    }
    // A key of Turkish letters goes through the index, not through every customer.
    auto plan = c.query("EXPLAIN QUERY PLAN SELECT MusteriNo FROM Musteri WHERE " + AranacakDizinIfadesi()
                            + " = ? AND Aranacak = ? COLLATE TR_NOCASE",
                        {QStringLiteral("ŞİŞLİ"), QStringLiteral("Şişli")});
    // The plan may have several rows, so their detail texts are joined before the index name is
    // looked for. SQLite uses an index on an expression only when the query contains that same
    // expression, which is why the query takes it from AranacakDizinIfadesi instead of spelling it
    // out.
    QString ayrinti;
    for (; !plan->eof(); plan->moveNext())
        ayrinti += plan->value("detail").toString();
    EXPECT_TRUE(ayrinti.contains("Musteri_Aranacak")) << ayrinti.toStdString();
}

} // namespace
