// The settings window, saved and reloaded through the real settings file.
#include "core/Ayarlar.h"
#include "core/Baslangic.h"
#include "core/frmIni.h"
#include "platform/Database.h"
#include "platform/Controls.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as empty, the same as a file with nothing in it. Tests that
// care about the difference ask QFile::exists as well.
QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so the text replaces the whole former content. The file is closed when f
// goes out of scope, so a read after the call finds all of it. A failed ASSERT ends just this
// helper, and the calling test runs on.
void yaz(const QString& yol, const QByteArray& metin)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(metin);
}

// Keys of each section in the order they stand in the file.
std::map<QString, QStringList> anahtarSirasi(const QString& yol)
{
    // Lines are sorted under the last header seen; a key above the first header would land under
    // the empty name. The map orders the sections by name, but each QStringList keeps the order of
    // the file, which is what the caller compares.
    std::map<QString, QStringList> m;
    QString bolum;
    for (const QByteArray& satir : oku(yol).split('\n')) {
        const QString s = QString::fromUtf8(satir).trimmed();
        // The trimming above also takes off a carriage return, so the closing bracket is the last
        // character here: "[Fatura]" has 8, and the 6 from position 1 give "Fatura". For a key
        // line the text before the first "=" is taken, so a value may hold more of them.
        if (s.startsWith('['))
            bolum = s.mid(1, s.size() - 2);
        else if (s.contains('='))
            m[bolum] << s.section('=', 0, 0);
    }
    return m;
}

// The settings live in globals that outlast a test: the file path, the record and the loaded flag.
// SetUp gives each test its own path, a default record and a cleared flag. A test then calls
// yukle() and ac() in that order, unless it wants to see the window without a loaded record.
class Ayarlar : public ::testing::Test {
protected:
    void SetUp() override
    {
        IniDosya = env.iniPath();
        ProgramAyarlari = ProgramAyarlariT{};
        AyarlarYuklendi = false;
        YTLModu = false;
        // The windows are made by name through these factories. "frmSipYazTanim" is left out on
        // purpose of the tests that need it absent; those that need it register it themselves.
        ui::registerWindow("frmIni", [] { return new frmIni; });
        ui::registerWindow("frmBaska", [] { return new QWidget; });
    }
    void TearDown() override
    {
        cerceve.close();
        // Some tests register this window. Left registered, it would enable the layout button in
        // LayoutButtonWaitsForTheLayoutEditor, which first expects it disabled.
        ui::unregisterWindow("frmSipYazTanim");
        AyarlarYuklendi = false;
        ProgramAyarlari = ProgramAyarlariT{};
    }
    // Loads the record as start-up does.
    void yukle()
    {
        // AyarOku throws AyarHatasi when a value cannot be taken, so the flag is raised only after
        // it has returned. A failed load leaves the flag false.
        AyarOku();
        AyarlarYuklendi = true;
    }
    // The cast is unchecked and holds because SetUp registered a factory for this name that
    // returns a frmIni. While the window is open the call brings back the same one, so a test must
    // close it to get freshly filled boxes.
    frmIni* ac() { return static_cast<frmIni*>(ui::showChild("frmIni")); }

    // Members are built in the order declared and before SetUp runs: env must exist when SetUp
    // asks for its path, and cerceve must come before ana and alan, which are taken from it.
    test::Env env{false, false};
    test::ScriptedSeam seam;
    test::Frame cerceve{QSize(1000, 750)};
    QMainWindow& ana = cerceve.main;
    QMdiArea* alan = cerceve.area;
};

// Every value of the record, to compare two loads.
QStringList kayit(const ProgramAyarlariT& a)
{
    // The position in the list has no meaning, as a list is compared just with another one made
    // here. A field missing from these loops could change without a test noticing, so a new field
    // of the record has to be added.
    QStringList s;
    for (int v : {a.BasBosluk, a.SonBosluk, a.IlaveGun, a.IsimBas, a.TarihAtla, a.VergiAtla, a.TarihBas, a.VergiBas,
                  a.TutarSatirAtla, a.TutarBas, a.DetaySatirAtla, a.YeniSayfaAtla, a.DetayBasBosluk, a.DetayLimit})
        s << QString::number(v);
    for (bool b : {a.HaftaSonu, a.Sayfabasi, a.MasrafGoster, a.SadeceGoster, a.PulBedeli, a.Hesapla, a.OrtalamaGun,
                   a.DetayToplamYaz, a.SabitDuzen})
        s << (b ? "on" : "off");
    return s << a.SozlesmeYazici << a.FaturaYazici;
}

// A fresh installation: the window shows the values the program computes with, and saving
// it unchanged changes nothing.
TEST_F(Ayarlar, NoFileShowsTheValuesInEffectAndSavingChangesNothing)
{
    // No file exists yet, so the numbers checked below are the loader's defaults. The copy in
    // "once" is taken before the window opens, so a change made by opening or by saving would
    // show.
    yukle();
    EXPECT_EQ(ProgramAyarlari.BasBosluk, 11);
    EXPECT_EQ(ProgramAyarlari.IlaveGun, 3);
    const QStringList once = kayit(ProgramAyarlari);
    frmIni* f = ac();
    EXPECT_EQ(f->txtBasBosluk->text(), "11");
    EXPECT_EQ(f->txtSonBosluk->text(), "10");
    EXPECT_EQ(f->txtIlave->text(), "3");
    EXPECT_EQ(f->cmbFatura->currentText(), "LPT2");
    EXPECT_EQ(f->txtFatura->text(), "LPT2");
    // The box carries the port name even while hidden. isHidden tells whether the widget itself
    // was hidden, whatever the state of its parents.
    EXPECT_TRUE(f->txtFatura->isHidden());
    EXPECT_EQ(f->cmbSozlesme->currentText(), "LPT1");
    EXPECT_EQ(f->txtLimitAdet->text(), "22");
    EXPECT_EQ(f->txtIsimBas->text(), "24");
    EXPECT_EQ(f->txtTutarBosluk->text(), "58");
    EXPECT_TRUE(f->chkPulBedeli->isChecked());
    EXPECT_TRUE(f->chkHesapla->isChecked());
    EXPECT_FALSE(f->chkHaftaSonu->isChecked());
    // This box is checked although SetUp cleared YTLModu, and hidden from the operator. Saving
    // still writes its key, as the "Hesap" section below shows.
    EXPECT_TRUE(f->chkYTL->isChecked());
    EXPECT_TRUE(f->chkYTL->isHidden());
    QStringList liste;
    for (int i = 0; i < f->cmbFatura->count(); ++i)
        liste << f->cmbFatura->itemText(i);
    EXPECT_EQ(liste, QStringList({"LPT1", "LPT2", "LPT3", "Diğer"}));

    // A save that succeeds shows no message and closes the window, so f must not be used after the
    // click until it is assigned again.
    f->cmdKaydet->click();
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(ui::openWindow("frmIni"), nullptr);
    EXPECT_EQ(IniOku(IniDosya, "Fatura", "BasBosluk", "?"), "11");
    EXPECT_EQ(IniOku(IniDosya, "Hesap", "IlaveGun", "?"), "3");
    EXPECT_EQ(kayit(ProgramAyarlari), once);
    // The same with a record that failed to load: the window falls back on the same values.
    AyarlarYuklendi = false;
    // With the flag lowered and the file gone, neither source has values to give, and the window
    // must come up with the defaults by itself. Were the file left, this round would just read
    // back the first save.
    QFile::remove(IniDosya);
    f = ac();
    f->cmdKaydet->click();
    ASSERT_TRUE(seam.shown().empty());
    EXPECT_EQ(kayit(ProgramAyarlari), once);

    // Every key, each section's keys in the order they are written.
    const auto sira = anahtarSirasi(IniDosya);
    // at() throws when a section is missing, which fails the test, where operator[] would quietly
    // give an empty list. "Printer" stands in two sections, so the keys have to be compared
    // section by section. SabitDuzen of the record has no key in these four.
    EXPECT_EQ(sira.at("Fatura"),
              QStringList({"BasBosluk", "SonBosluk", "Printer", "IsimBas", "TarihAtla", "VergiAtla", "TarihBas",
                           "VergiBas", "TutarSatirAtla", "TutarBas", "DetaySatirAtla", "YeniSayfaAtla", "Sayfabasi",
                           "PulBedeli"}));
    EXPECT_EQ(sira.at("Hesap"), QStringList({"IlaveGun", "HaftaSonu", "YTL"}));
    EXPECT_EQ(sira.at("Sozlesme"),
              QStringList({"Printer", "DetayLimit", "DetayBasBosluk", "MasrafGoster", "Hesapla", "OrtalamaGun",
                           "DetayToplamYaz"}));
    EXPECT_EQ(sira.at("Koruma"), QStringList({"SadeceGoster"}));
}

// Each change is followed through three places: the text in the file, the record in memory and the
// window opened anew. The box chkIslem ends in SadeceGoster, and check boxes are written as "1"
// and "0".
TEST_F(Ayarlar, ChangesSavedReloadedAndShownAgain)
{
    yukle();
    frmIni* f = ac();
    f->txtTarihBas->setText("61");
    f->txtDetayBasBosluk->setText("3");
    f->txtLimitAdet->setText("30");
    f->chkSayfaBasi->setChecked(true);
    f->chkHaftaSonu->setChecked(true);
    f->chkPulBedeli->setChecked(false);
    f->chkIslem->setChecked(true);
    ui::setListText(f->cmbSozlesme, "LPT3");
    f->cmdKaydet->click();
    ASSERT_TRUE(seam.shown().empty());

    EXPECT_EQ(IniOku(IniDosya, "Fatura", "Sayfabasi", "?"), "1");
    EXPECT_EQ(IniOku(IniDosya, "Fatura", "PulBedeli", "?"), "0");
    EXPECT_EQ(IniOku(IniDosya, "Sozlesme", "Printer", "?"), "LPT3");
    EXPECT_EQ(ProgramAyarlari.TarihBas, 61);
    EXPECT_EQ(ProgramAyarlari.DetayBasBosluk, 3);
    EXPECT_EQ(ProgramAyarlari.DetayLimit, 30);
    EXPECT_TRUE(ProgramAyarlari.Sayfabasi);
    EXPECT_TRUE(ProgramAyarlari.HaftaSonu);
    EXPECT_FALSE(ProgramAyarlari.PulBedeli);
    EXPECT_TRUE(ProgramAyarlari.SadeceGoster);
    EXPECT_EQ(ProgramAyarlari.SozlesmeYazici, "LPT3");

    f = ac();
    EXPECT_EQ(f->txtTarihBas->text(), "61");
    EXPECT_EQ(f->cmbSozlesme->currentText(), "LPT3");
    EXPECT_TRUE(f->chkIslem->isChecked());
    EXPECT_FALSE(f->chkPulBedeli->isChecked());
}

// The list is matched exactly, with case: "LPT3" is found, while "lpt1" and "LPT4" fall to "Diğer"
// and appear in the visible box as they stand in the file.
TEST_F(Ayarlar, PrinterNamesOutsideTheListShowOther)
{
    struct Case {
        QByteArray dosya;
        QString liste, kutu;
        bool kutuGorunur;
    };
    // In the first case the C++ escapes put \\sunucu\yazici into the file. It must come back with
    // both leading backslashes, so the value may not go through any escape handling on its way to
    // the box.
    const std::vector<Case> cases = {
        {"[Fatura]\nPrinter=\\\\sunucu\\yazici\n", "Diğer", "\\\\sunucu\\yazici", true},
        {"[Fatura]\nPrinter=lpt1\n", "Diğer", "lpt1", true},
        {"[Fatura]\nPrinter=LPT4\n", "Diğer", "LPT4", true},
        {"[Fatura]\nPrinter=/tmp/fatura.txt\n", "Diğer", "/tmp/fatura.txt", true},
        {"[Fatura]\nPrinter=LPT3\n", "LPT3", "LPT3", false},
    };
    // The record is loaded once, before any file exists, and holds LPT2. The names seen in the
    // loop therefore come from the file, read each time the window opens.
    yukle();
    for (const Case& c : cases) {
        yaz(IniDosya, c.dosya);
        frmIni* f = ac();
        EXPECT_EQ(f->cmbFatura->currentText(), c.liste) << c.dosya.constData();
        EXPECT_EQ(f->txtFatura->text(), c.kutu) << c.dosya.constData();
        EXPECT_EQ(!f->txtFatura->isHidden(), c.kutuGorunur) << c.dosya.constData();
        f->close();
    }
}

TEST_F(Ayarlar, OtherWithAnEmptyBoxIsRefusedAndNothingWritten)
{
    yukle();
    frmIni* f = ac();
    ui::setListText(f->cmbSozlesme, "Diğer");
    // Choosing "Diğer" shows the box and leaves it empty, so the operator has to type a name;
    // saving at once is the case under test.
    EXPECT_TRUE(f->txtSozlesme->text().isEmpty());
    EXPECT_FALSE(f->txtSozlesme->isHidden());
    f->cmdKaydet->click();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Geçersiz Yazıcı Tanımı");
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    // The printer name is checked before writing starts, so a refusal does not even create the
    // file. The window stays open, and the same f is used again for the second try.
    EXPECT_FALSE(QFile::exists(IniDosya));
    EXPECT_EQ(ui::openWindow("frmIni"), f);

    // A typed port name is saved from the box.
    f->txtSozlesme->setText("/dev/usb/lp0");
    f->cmdKaydet->click();
    EXPECT_EQ(IniOku(IniDosya, "Sozlesme", "Printer", "?"), "/dev/usb/lp0");
}

// The loader accepts all four texts without throwing, though "" and "abc" are no numbers. The box
// shows the raw text, while the record gets the lower bound of 2.
TEST_F(Ayarlar, DocumentLimitBelowTwoShownAsReadButRecordTakesTwo)
{
    for (const char* deger : {"1", "0", "", "abc"}) {
        yaz(IniDosya, QByteArray("[Sozlesme]\nDetayLimit=") + deger + "\n");
        yukle();
        // The load above may have put 2 there already. With 9 written over it, the 2 checked below
        // can only come from opening the window.
        ProgramAyarlari.DetayLimit = 9;
        frmIni* f = ac();
        EXPECT_EQ(f->txtLimitAdet->text(), deger);
        EXPECT_EQ(ProgramAyarlari.DetayLimit, 2) << deger;
        f->close();
    }
}

// What was typed stays over a visit to the layout editor or another window, until "Kaydet"
// writes it or "Vazgeç" drops it.
TEST_F(Ayarlar, TypedValuesStayUntilSavedOrCancelled)
{
    yukle();
    ui::registerWindow("frmSipYazTanim", [] { return new QWidget; });
    auto yazilanlar = [](frmIni* f) {
        f->txtIsimBas->setText("9");
        f->txtBasBosluk->setText("77");
        f->txtIlave->setText("5");
        f->chkHaftaSonu->setChecked(true);
        ui::setListText(f->cmbFatura, "Diğer");
        f->txtFatura->setText("kuyruk");
        ui::setListText(f->cmbSozlesme, "LPT3");
    };
    auto gosterilen = [](frmIni* f) {
        return QStringList{f->txtIsimBas->text(), f->txtBasBosluk->text(), f->txtIlave->text(),
                           f->chkHaftaSonu->isChecked() ? "on" : "off", f->cmbFatura->currentText(),
                           f->txtFatura->text(), f->cmbSozlesme->currentText(), f->txtSozlesme->text()};
    };
    // The last two entries are both LPT3: picking a port in the list also puts its name into the
    // box beside it. With "Diğer" the list and the box differ, as "kuyruk" shows.
    const QStringList beklenen{"9", "77", "5", "on", "Diğer", "kuyruk", "LPT3", "LPT3"};
    // Cancelling comes first because the file must still be missing after it. In the other order
    // the file from the save would exist already and the check against "kaydet" would fail.
    for (bool kaydet : {false, true}) {
        SCOPED_TRACE(kaydet ? "Kaydet" : "Vazgeç");
        frmIni* f = ac();
        yazilanlar(f);
        f->cmdSipTanim->click();
        ASSERT_NE(ui::openWindow("frmSipYazTanim"), nullptr);
        // This brings the open window to the front again and does not build a new one, so f stays
        // valid and the typed values must still be there.
        ui::showChild("frmIni");
        EXPECT_EQ(gosterilen(f), beklenen);
        ui::showChild("frmBaska");
        ui::showChild("frmIni");
        EXPECT_EQ(gosterilen(f), beklenen);
        (kaydet ? f->cmdKaydet : f->cmdVazgec)->click();
        ASSERT_TRUE(seam.shown().empty());
        EXPECT_EQ(ui::openWindow("frmIni"), nullptr);
        EXPECT_EQ(QFile::exists(IniDosya), kaydet);
    }
    EXPECT_EQ(IniOku(IniDosya, "Fatura", "Printer", "?"), "kuyruk");
    EXPECT_EQ(IniOku(IniDosya, "Sozlesme", "Printer", "?"), "LPT3");
    EXPECT_EQ(ProgramAyarlari.IsimBas, 9);
    EXPECT_EQ(ProgramAyarlari.IlaveGun, 5);
    // Opened again, it shows the file.
    frmIni* f = ac();
    EXPECT_EQ(gosterilen(f), beklenen);
}

// Enter on a focused button of this child window presses it.
TEST_F(Ayarlar, EnterOnTheFocusedButtonPressesIt)
{
    yukle();
    frmIni* f = ac();
    f->txtBasBosluk->setText("12");
    f->cmdKaydet->setFocus();
    // Focus has to arrive before the key is sent. By itself a QPushButton answers Enter only when
    // it is a default or auto-default button, so the focused button is the point of the test.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->cmdKaydet);
    test::enter(f->cmdKaydet);
    EXPECT_EQ(ui::openWindow("frmIni"), nullptr);
    EXPECT_EQ(IniOku(IniDosya, "Fatura", "BasBosluk", "?"), "12");
}

// The record of a failed load holds zeros; the window shows the file instead, so that
// saving keeps the good values.
TEST_F(Ayarlar, AfterAFailedLoadTheFileIsShownNotTheZeros)
{
    // IlaveGun=40000 lies above the 32767 a 16-bit number can hold, and that makes the load throw.
    // The other lines are good values that must survive: Sayfabasi=2 shows that a number other
    // than 1 also counts as checked, and MasrafGoster=0 as unchecked.
    yaz(IniDosya, "[Fatura]\nTarihBas=61\nSayfabasi=2\n[Hesap]\nIlaveGun=40000\n[Sozlesme]\nMasrafGoster=0\n");
    EXPECT_THROW(AyarOku(), AyarHatasi);
    ASSERT_FALSE(AyarlarYuklendi);
    frmIni* f = ac();
    EXPECT_EQ(f->txtIlave->text(), "40000");
    EXPECT_EQ(f->txtTarihBas->text(), "61");
    EXPECT_EQ(f->txtIsimBas->text(), "24");  // the loader's default for a missing key
    EXPECT_EQ(f->txtDetayBasBosluk->text(), "0");
    EXPECT_TRUE(f->chkSayfaBasi->isChecked());
    EXPECT_FALSE(f->chkMasraf->isChecked());
    EXPECT_TRUE(f->chkPulBedeli->isChecked());

    // The bad value must be replaced first, since saving refuses 40000 too. After the save the
    // flag is up and the record holds the file's 61 and the default 24, not the zeros of the
    // failed load.
    f->txtIlave->setText("3");
    f->cmdKaydet->click();
    ASSERT_TRUE(seam.shown().empty());
    EXPECT_TRUE(AyarlarYuklendi);
    EXPECT_EQ(ProgramAyarlari.TarihBas, 61);
    EXPECT_EQ(ProgramAyarlari.IsimBas, 24);
    EXPECT_FALSE(ProgramAyarlari.MasrafGoster);
}

TEST_F(Ayarlar, ValueTheLoaderCannotTakeIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        // A pointer to member lets the table name a box before any window exists; each round
        // applies it to the window it has just opened.
        QLineEdit* frmIni::*kutu;
        QString metin;
        QString alan;
    };
    // The first two lie one step or more outside -32768 to 32767; the others are letters, an empty
    // box and a decimal comma. The third member is the label that the message must name.
    const std::vector<Case> cases = {
        {&frmIni::txtIlave, "40000", "İlave Gün"},
        {&frmIni::txtBasBosluk, "-32769", "Baş Boşluk"},
        {&frmIni::txtIsimBas, "ab", "Müşteri Boşluk"},
        {&frmIni::txtLimitAdet, "", "En Fazla Detay Belge Adedi"},
        {&frmIni::txtDetayBasBosluk, "1,5", "Detay Baş Boşluk"},
    };
    yaz(IniDosya, "[Fatura]\nBasBosluk=12\n");
    const QByteArray once = oku(IniDosya);
    yukle();
    for (const Case& c : cases) {
        // Messages gather in the seam, so the count of one below holds only when those of the
        // former round are gone.
        seam.clear();
        frmIni* f = ac();
        QLineEdit* k = f->*c.kutu;
        k->setText(c.metin);
        f->cmdKaydet->click();
        ASSERT_EQ(seam.shown().size(), 1u) << c.metin.toStdString();
        EXPECT_TRUE(seam.last().text.contains(c.alan)) << seam.last().text.toStdString();
        EXPECT_EQ(seam.last().title, "Hatalı Giriş");
        // The whole file is compared byte by byte, so a save that wrote some keys before meeting
        // the bad one would be caught. The focus then has to be in the refused box.
        EXPECT_EQ(oku(IniDosya), once);
        EXPECT_EQ(ui::openWindow("frmIni"), f);
        EXPECT_EQ(QApplication::focusWidget(), k);
        f->close();
    }
    // The limits themselves are taken.
    frmIni* f = ac();
    f->txtIlave->setText("32767");
    f->txtBasBosluk->setText("-32768");
    f->cmdKaydet->click();
    EXPECT_EQ(ProgramAyarlari.IlaveGun, 32767);
    EXPECT_EQ(ProgramAyarlari.BasBosluk, -32768);
}

TEST_F(Ayarlar, WriteThatFailsIsReportedNotShownAsSaved)
{
    yukle();
    // The settings file's folder cannot be made: a plain file stands in its place.
    const QString engel = env.configDir() + "/engel";
    yaz(engel, "x");
    // A path through a plain file fails for any user, where a folder without write permission
    // would still let root write. The record was loaded before the change, and the next SetUp sets
    // the path again.
    IniDosya = engel + "/doruval.ini";
    frmIni* f = ac();
    f->cmdKaydet->click();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_TRUE(seam.last().text.startsWith("Ayarlar kaydedilemedi")) << seam.last().text.toStdString();
    EXPECT_EQ(ui::openWindow("frmIni"), f);
}

TEST_F(Ayarlar, LayoutButtonWaitsForTheLayoutEditor)
{
    yukle();
    frmIni* f = ac();
    EXPECT_FALSE(f->cmdSipTanim->isEnabled());
    // The button's state is checked on a new window: the first is closed, the editor registered,
    // and the next one opened finds it.
    f->close();
    ui::registerWindow("frmSipYazTanim", [] { return new QWidget; });
    f = ac();
    ASSERT_TRUE(f->cmdSipTanim->isEnabled());
    f->cmdSipTanim->click();
    EXPECT_NE(ui::openWindow("frmSipYazTanim"), nullptr);
    EXPECT_EQ(ui::openWindow("frmIni"), f);
}

TEST_F(Ayarlar, EnteringABoxSelectsItsText)
{
    yukle();
    frmIni* f = ac();
    // QLineEdit selects its text by itself on Tab focus but not on mouse focus, so the selection
    // must come from the window. Setting the cursor clears a selection, as a mouse press would,
    // and the events run afterwards must select "58" again.
    f->txtTutarBosluk->setFocus(Qt::MouseFocusReason);
    f->txtTutarBosluk->setCursorPosition(1);
    QApplication::processEvents();
    EXPECT_EQ(f->txtTutarBosluk->selectedText(), "58");
    f->txtDetayBasBosluk->setFocus(Qt::MouseFocusReason);
    f->txtDetayBasBosluk->setCursorPosition(0);
    QApplication::processEvents();
    // This box is the exception: it holds "0" after a load without a file, so the empty selection
    // means that nothing was selected, not that there was nothing to select.
    EXPECT_TRUE(f->txtDetayBasBosluk->selectedText().isEmpty());
}

TEST_F(Ayarlar, WindowSizeAndPlace)
{
    yukle();
    frmIni* f = ac();
    // This local name hides the fixture's frame; here it is the MDI subwindow around the form,
    // which carries the size. A twip is 1/1440 inch, so at 96 dpi 6420 twips are 428 pixels; the 1
    // taken off below allows for rounding.
    QWidget* cerceve = f->parentWidget();
    EXPECT_EQ(f->windowTitle(), "Program Çalışma Ayarları");
    EXPECT_EQ(cerceve->windowTitle(), "Program Çalışma Ayarları");
    // At least the size it was given (a larger minimum of its own content wins).
    EXPECT_GE(cerceve->height(), ui::twipsToPixels(6915) - 1);
    EXPECT_GE(cerceve->width(), ui::twipsToPixels(6420) - 1);
}

// What the operator reads: the frames, their field labels in order, the check boxes and buttons.
TEST_F(Ayarlar, CaptionsOfFramesFieldsAndButtons)
{
    yukle();
    frmIni* f = ac();
    auto etiketler = [](QWidget* w) {
        QStringList l;
        // findChildren goes through the children in the order they were added, so the expected
        // lists fix the order in which the labels are created. Note that "İlave Gün:" sits in the
        // contract frame though its key is in "Hesap".
        for (QLabel* e : w->findChildren<QLabel*>())
            l << e->text();
        return l;
    };
    EXPECT_EQ(f->fraFatura->title(), "Fatura Yazıcı Ayarları");
    EXPECT_EQ(etiketler(f->fraFatura),
              QStringList({"Yazıcı:", "Baş Boşluk:", "Son Boşluk:", "Müşteri Boşluk", "Tarih Boşluk", "Vergi Boşluk",
                           "Tarih Satır Atla:", "Vergi Satır Atla", "Tutar Satır Atla", "Tutar Boşluk:",
                           "Detay Satır Atla:", "Yeni Sayfa Atla:"}));
    EXPECT_EQ(f->fraSozlesme->title(), "Sözleşme Ayarları");
    EXPECT_EQ(etiketler(f->fraSozlesme),
              QStringList({"Yazıcı:", "İlave Gün:", "Detay Baş Boşluk:", "En Fazla Detay Belge Adedi"}));
    const std::vector<std::pair<QAbstractButton*, QString>> dugmeler = {
        {f->chkSayfaBasi, "Sayfa sonunda yeni sayfa işareti gönder"},
        {f->chkPulBedeli, "Pul Bedelini Yazdır"},
        {f->chkMasraf, "Masrafları Sözleşmede Göster"},
        {f->chkHaftaSonu, "Hafta Sonunu Dikkate Al"},
        {f->chkOrtalamaGun, "Ortalama Günü Tam Yazdır"},
        {f->chkHesapla, "Faiz Miktarını Hesapla"},
        {f->chkDetayToplam, "Detay Toplamını Yazdır"},
        {f->cmdSipTanim, "Sözleşme Alanları Tanımlama"},
        {f->chkIslem, "Sadece Görüntüleyebilir"},
        {f->chkYTL, "YTL Çalış"},
        {f->cmdVazgec, "Vazgeç"},
        {f->cmdKaydet, "Kaydet"},
    };
    for (const auto& [d, metin] : dugmeler) {
        EXPECT_EQ(d->text(), metin);
        EXPECT_EQ(d->isHidden(), d == f->chkYTL) << metin.toStdString();
    }
}

// The nine spacing fields of the invoice frame take two typed characters; the others any number.
TEST_F(Ayarlar, TypingLimits)
{
    yukle();
    frmIni* f = ac();
    // The number is how much of "12345" must remain: 2 leaves "12", while 5 is the full text and
    // stands for no limit met.
    const std::vector<std::pair<QLineEdit*, int>> kutular = {
        {f->txtIsimBas, 2},      {f->txtTarihBas, 2},    {f->txtVergiBas, 2},    {f->txtTarihAtla, 2},
        {f->txtVergiAtla, 2},    {f->txtTutarSatir, 2},  {f->txtTutarBosluk, 2}, {f->txtDetayAtla, 2},
        {f->txtYeniSayfaAtla, 2}, {f->txtBasBosluk, 5},  {f->txtSonBosluk, 5},   {f->txtIlave, 5},
        {f->txtLimitAdet, 5},    {f->txtDetayBasBosluk, 5},
    };
    for (const auto& [k, uzunluk] : kutular) {
        k->clear();
        test::type(k, "12345");
        EXPECT_EQ(k->text(), QString("12345").left(uzunluk)) << k->objectName().toStdString();
    }
    // A longer value from the file is shown whole.
    yaz(IniDosya, "[Fatura]\nBasBosluk=123456\n");
    // The open window has to go, or ac() would return it with its old boxes. The new one takes
    // IsimBas from the record, set here to 123, and BasBosluk from the file. A plain maxLength of
    // 2 would cut the 123, as it also applies to setText.
    f->close();
    ProgramAyarlari.IsimBas = 123;
    f = ac();
    EXPECT_EQ(f->txtIsimBas->text(), "123");
    EXPECT_EQ(f->txtBasBosluk->text(), "123456");
}

} // namespace

namespace {

// A block device of this machine, or empty when it shows none.
QString blokAygiti()
{
    // Device nodes are listed by QDir as system entries, so that filter is needed. stat follows
    // links, so a link to a disk is found as well, and an entry that cannot be examined is passed
    // over.
    for (const QString& ad : QDir("/dev").entryList(QDir::System | QDir::Files)) {
        struct stat st;
        const QString yol = "/dev/" + ad;
        if (::stat(QFile::encodeName(yol).constData(), &st) == 0 && S_ISBLK(st.st_mode))
            return yol;
    }
    return {};
}

TEST_F(Ayarlar, PrinterNamesThatLeadToOurFilesOrDisksAreRefusedOnSave)
{
    test::TeslimVeritabani(env.dbPath());
    db::Baglanti().open(env.dbPath());
    yukle();
    const QString bag = env.dir() + "/ayar_bagi";
    // The link points to a file that does not exist yet, so the check has to follow it by name and
    // cannot count on finding a target.
    ASSERT_TRUE(QFile::link(env.iniPath(), bag));   // the settings file is not written yet
    // The same targets are named in several ways: full path, bare file name, link, a folder and a
    // relative path. A block device joins them when the machine shows one.
    QStringList adlar = {env.dbPath(), "doruval.mdb", env.iniPath(), bag, env.dir(), "../program"};
    if (!blokAygiti().isEmpty())
        adlar << blokAygiti();
    for (bool fatura : {true, false}) {
        for (const QString& ad : adlar) {
            SCOPED_TRACE(ad.toStdString() + (fatura ? " invoice" : " contract"));
            frmIni* f = ac();
            QComboBox* liste = fatura ? f->cmbFatura : f->cmbSozlesme;
            QLineEdit* kutu = fatura ? f->txtFatura : f->txtSozlesme;
            ui::setListText(liste, "Diğer");
            kutu->setText(ad);
            seam.clear();
            f->cmdKaydet->click();
            ASSERT_EQ(seam.shown().size(), 1u);
            EXPECT_TRUE(seam.last().text.startsWith("Geçersiz Yazıcı Tanımı\n")) << seam.last().text.toStdString();
            EXPECT_TRUE(seam.last().text.contains("\"" + ad + "\"")) << seam.last().text.toStdString();
            EXPECT_EQ(seam.last().title, "HATA");
            EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
            // The refusal must come before the first write in both frames. Cancelling afterwards
            // closes the window, so the next name starts with fresh boxes.
            EXPECT_FALSE(QFileInfo::exists(env.iniPath()));   // nothing written
            EXPECT_EQ(ui::openWindow("frmIni"), f);
            f->cmdVazgec->click();
        }
    }
    // An ordinary file name is saved as before.
    frmIni* f = ac();
    ui::setListText(f->cmbSozlesme, "Diğer");
    // A relative name without a folder is accepted, so it is what a name leads to that gets
    // "doruval.mdb" refused above, not its form.
    f->txtSozlesme->setText("sozlesme.prn");
    seam.clear();
    f->cmdKaydet->click();
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(ProgramAyarlari.SozlesmeYazici, "sozlesme.prn");
}

} // namespace
