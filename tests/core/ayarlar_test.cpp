// The settings loader, the configuration folder and the thousands separator.
#include "core/Ayarlar.h"
#include "platform/Dosya.h"

#include "platform/Locale.h"
#include "support/Seam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture that keeps the settings loader away from the real user's files. AyarOku takes its path
// from the global IniDosya and leaves its results in the globals ProgramAyarlari and YTLModu, so
// SetUp points the path into a fresh temporary folder and resets both results. A test that loads
// several times has to repeat that reset itself.
class AyarlarTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // These initialisers run when gtest constructs the fixture, before SetUp, so they hold the
    // values from before the overrides.
    QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    QByteArray oldHome = qgetenv("HOME");
    QString oldIni = IniDosya;
    QString oldBinlik = BinlikAyirici;

    void SetUp() override
    {
        // The environment comes first because WindowsDizini() derives its folder from it; the next
        // line would otherwise name a file in the user's own configuration folder. No file is
        // created here, so a test starts without one.
        qputenv("XDG_CONFIG_HOME", tmp.path().toUtf8());
        IniDosya = WindowsDizini() + "/doruval.ini";
        ProgramAyarlari = ProgramAyarlariT{};
        // Starts off so that a test can see a load switch it on.
        YTLModu = false;
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", oldXdg);
        qputenv("HOME", oldHome);
        IniDosya = oldIni;
        BinlikAyirici = oldBinlik;
        // Done here rather than in the separator test, so that it happens even when an ASSERT
        // leaves that test early.
        ui::resetUserLocale();
    }
    // Replaces the whole settings file: WriteOnly truncates, so nothing of an earlier row
    // survives. The bytes are written unconverted, which lets a test choose encoding and line
    // ends. The QFile closes at the end of the scope, so the content is on disk before AyarOku
    // opens it.
    void put(const QByteArray& bytes)
    {
        QFile f(IniDosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(AyarlarTest, MissingFileGivesTheDefaults)
{
    // If the file existed, the values below could come from it and would say nothing about the
    // defaults.
    ASSERT_FALSE(QFile::exists(IniDosya));
    AyarOku();
    const ProgramAyarlariT& a = ProgramAyarlari;
    EXPECT_EQ(a.BasBosluk, 11);
    EXPECT_EQ(a.SonBosluk, 10);
    EXPECT_EQ(a.IlaveGun, 3);
    EXPECT_FALSE(a.HaftaSonu);
    EXPECT_EQ(a.SozlesmeYazici, "LPT1");
    EXPECT_EQ(a.FaturaYazici, "LPT2");
    EXPECT_EQ(a.IsimBas, 24);
    EXPECT_EQ(a.TarihAtla, 4);
    EXPECT_EQ(a.VergiAtla, 5);
    EXPECT_EQ(a.TarihBas, 59);
    EXPECT_EQ(a.VergiBas, 22);
    EXPECT_EQ(a.TutarSatirAtla, 4);
    EXPECT_EQ(a.TutarBas, 58);
    EXPECT_EQ(a.DetaySatirAtla, 9);
    EXPECT_EQ(a.YeniSayfaAtla, 7);
    EXPECT_EQ(a.DetayBasBosluk, 0);
    EXPECT_FALSE(a.Sayfabasi);
    EXPECT_TRUE(a.MasrafGoster);
    EXPECT_FALSE(a.SadeceGoster);
    EXPECT_TRUE(a.PulBedeli);
    EXPECT_TRUE(a.Hesapla);
    EXPECT_FALSE(a.OrtalamaGun);
    EXPECT_TRUE(a.DetayToplamYaz);
    EXPECT_EQ(a.DetayLimit, 22);
    EXPECT_FALSE(a.SabitDuzen);
    // SetUp had set this to false, so the load itself turns it on, even without a file.
    EXPECT_TRUE(YTLModu);
    EXPECT_FALSE(QFile::exists(IniDosya));   // reading never writes
}

// Each row writes a file with a single key, loads it and compares one field. The rows fix the
// number syntax (how far a text is read, how halves round) and the three rules for flags and
// limits: on when exactly 1, on when not 0, at least 2.
TEST_F(AyarlarTest, ValuesAreReadAsTheProgramAlwaysReadThem)
{
    using Get = std::function<int(const ProgramAyarlariT&)>;
    // The getters widen flags to int, so numbers and flags can share one column of expected
    // values.
    const Get basBosluk = [](const ProgramAyarlariT& a) { return a.BasBosluk; };
    const Get detayLimit = [](const ProgramAyarlariT& a) { return a.DetayLimit; };
    const Get haftaSonu = [](const ProgramAyarlariT& a) { return int(a.HaftaSonu); };
    const Get hesapla = [](const ProgramAyarlariT& a) { return int(a.Hesapla); };
    const Get sayfabasi = [](const ProgramAyarlariT& a) { return int(a.Sayfabasi); };
    const Get masraf = [](const ProgramAyarlariT& a) { return int(a.MasrafGoster); };
    const Get sabit = [](const ProgramAyarlariT& a) { return int(a.SabitDuzen); };
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        Get get;
        int expected;
    } cases[] = {
        {"Fatura", "BasBosluk", "15abc", basBosluk, 15},
        {"Fatura", "BasBosluk", "", basBosluk, 0},           // empty is 0, not the default
        {"Fatura", "BasBosluk", "abc", basBosluk, 0},
        {"Fatura", "BasBosluk", "2.5", basBosluk, 2},        // half to even
        {"Fatura", "BasBosluk", "3.5", basBosluk, 4},
        {"Fatura", "BasBosluk", "-2.5", basBosluk, -2},
        {"Fatura", "BasBosluk", "2.51", basBosluk, 3},
        {"Fatura", "BasBosluk", "- 1 2.5", basBosluk, -12},  // blanks after the sign and between digits
        {"Fatura", "BasBosluk", "+7", basBosluk, 7},
        {"Fatura", "BasBosluk", "1 000", basBosluk, 1000},
        {"Fatura", "BasBosluk", ".5", basBosluk, 0},
        {"Fatura", "BasBosluk", "1.5.3", basBosluk, 2},      // the second point ends the number
        {"Fatura", "BasBosluk", "1,5", basBosluk, 1},        // a comma is no decimal point
        {"Fatura", "BasBosluk", "1e3", basBosluk, 1},
        {"Fatura", "BasBosluk", "32767", basBosluk, 32767},
        {"Fatura", "BasBosluk", "-32768", basBosluk, -32768},
        {"Fatura", "BasBosluk", "-32768.5", basBosluk, -32768},
        {"Fatura", "BasBosluk", "0x10", basBosluk, 0},
        {"Hesap", "HaftaSonu", "2", haftaSonu, 0},           // on when exactly 1
        {"Hesap", "HaftaSonu", "1", haftaSonu, 1},
        {"Hesap", "HaftaSonu", "-1", haftaSonu, 0},
        {"Sozlesme", "Hesapla", "1.4", hesapla, 1},
        {"Sozlesme", "Hesapla", "0.5", hesapla, 0},
        {"Sozlesme", "Hesapla", "2", hesapla, 0},
        {"Sozlesme", "Hesapla", "", hesapla, 0},
        {"Fatura", "Sayfabasi", "2", sayfabasi, 1},          // on when not 0
        {"Fatura", "Sayfabasi", "-1", sayfabasi, 1},
        {"Fatura", "Sayfabasi", "0.4", sayfabasi, 0},
        {"Sozlesme", "MasrafGoster", "0", masraf, 0},
        {"Sozlesme", "MasrafGoster", "x", masraf, 0},
        {"Sozlesme", "DetayLimit", "1", detayLimit, 2},      // at least 2
        {"Sozlesme", "DetayLimit", "0", detayLimit, 2},
        {"Sozlesme", "DetayLimit", "", detayLimit, 2},
        {"Sozlesme", "DetayLimit", "abc", detayLimit, 2},
        {"Sozlesme", "DetayLimit", "-5", detayLimit, 2},
        {"Sozlesme", "DetayLimit", "2", detayLimit, 2},
        {"Sozlesme", "DetayLimit", "30", detayLimit, 30},
        {"sozlesme", "detaylimit", "30", detayLimit, 30},    // names without regard to case
        {"Sozlesme", "SabitDuzen", "1", sabit, 1},
        {"Sozlesme", "SabitDuzen", "-3", sabit, 1},
        {"Sozlesme", "SabitDuzen", "0", sabit, 0},
    };
    for (const Case& c : cases) {
        // The first row, for example, becomes "[Fatura]", CR LF, "BasBosluk=15abc", CR LF. The
        // carriage return must not count as part of the value.
        put(QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.value + "\r\n");
        // Without the reset a value the loader failed to assign would keep the previous row's
        // number, and several neighbouring DetayLimit rows all expect 2.
        ProgramAyarlari = ProgramAyarlariT{};
        AyarOku();
        EXPECT_EQ(c.get(ProgramAyarlari), c.expected) << c.section << "/" << c.key << " = '" << c.value << "'";
    }
}

// A settings file that is no settings file loads the defaults, or fails as a bad value does.
TEST_F(AyarlarTest, UnreadableOrMalformedFilesGiveTheDefaults)
{
    // Joins the settings into one text, flags as 0 or 1, so that one comparison covers them and a
    // failure prints both sides in full. YTLModu is a separate global and is not part of it.
    auto ozet = [](const ProgramAyarlariT& a) {
        return QStringList{QString::number(a.BasBosluk), QString::number(a.SonBosluk), QString::number(a.IlaveGun),
                           QString::number(a.HaftaSonu), a.SozlesmeYazici, a.FaturaYazici,
                           QString::number(a.IsimBas), QString::number(a.TarihAtla), QString::number(a.VergiAtla),
                           QString::number(a.TarihBas), QString::number(a.VergiBas),
                           QString::number(a.TutarSatirAtla), QString::number(a.TutarBas),
                           QString::number(a.DetaySatirAtla), QString::number(a.YeniSayfaAtla),
                           QString::number(a.DetayBasBosluk), QString::number(a.Sayfabasi),
                           QString::number(a.MasrafGoster), QString::number(a.SadeceGoster),
                           QString::number(a.PulBedeli), QString::number(a.Hesapla), QString::number(a.OrtalamaGun),
                           QString::number(a.DetayToplamYaz), QString::number(a.DetayLimit),
                           QString::number(a.SabitDuzen)}
            .join(u'|')
            .toStdString();
    };
    // The baseline is what the loader makes of a missing file, not a freshly constructed struct,
    // so the rows below are measured against the loader's own defaults.
    AyarOku();
    const std::string varsayilan = ozet(ProgramAyarlari);

    // Computed rather than random, so a failure can be repeated: i = 0 gives 0x00, i = 1 gives
    // 0xEF, i = 2 gives 0xDE.
    QByteArray binary;
    for (int i = 0; i < 50000; ++i)
        binary.append(char((i * 7919 + i / 7) & 0xFF));
    // What stands at the path: an ordinary file, a folder, or a file that is stretched after
    // writing.
    enum Tur { Dosya, Klasor, Buyuk };
    const struct {
        const char* ne;
        Tur tur;
        QByteArray icerik;
    } durumlar[] = {
        {"binary", Dosya, binary},
        {"NUL bytes", Dosya, QByteArray(4096, '\0')},
        {"keys without sections", Dosya, "BasBosluk=1\nDetayLimit=9\n"},
        {"broken lines", Dosya, "[Fatura\n[]\n=\n==5\n[Hesap]]\nIlaveGun\n\r\r\n"},
        {"a folder in its place", Klasor, {}},
        {"too large to be one", Buyuk, "[Fatura]\nBasBosluk=5\n"},
    };
    for (const auto& d : durumlar) {
        // The previous row may have left a file or an empty folder. The call that does not fit
        // simply fails, and its result is ignored.
        QFile::remove(IniDosya);
        QDir().rmdir(IniDosya);
        if (d.tur == Klasor) {
            ASSERT_TRUE(QDir().mkdir(IniDosya));
        } else {
            put(d.icerik);
            if (d.tur == Buyuk) {
                QFile f(IniDosya);
                // Growing the file keeps the valid text at its start. A loader that parsed it
                // anyway would set BasBosluk to 5 and differ from the baseline.
                ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024));   // sparse
            }
        }
        ProgramAyarlari = ProgramAyarlariT{};
        // Malformed content must not raise AyarHatasi; the out-of-range test below shows where
        // that exception belongs.
        EXPECT_NO_THROW(AyarOku()) << d.ne;
        EXPECT_EQ(ozet(ProgramAyarlari), varsayilan) << d.ne;
    }
    QDir().rmdir(IniDosya);
}

TEST_F(AyarlarTest, PrinterNamesAreTexts)
{
    // The literal is cut after \xFD because a hex escape swallows all hex digits that follow it,
    // and the c of the printer's name is one. The blanks around the first name must be trimmed.
    put("[Sozlesme]\nPrinter=  /dev/usb/lp0  \n[Fatura]\nPrinter=\xDE" "ube yaz\xFD" "c\xFD" "s\xFD\n");
    AyarOku();
    EXPECT_EQ(ProgramAyarlari.SozlesmeYazici, "/dev/usb/lp0");
    EXPECT_EQ(ProgramAyarlari.FaturaYazici, QString::fromUtf8("Şube yazıcısı"));   // a Windows-1254 file
}

// An out-of-range number raises AyarHatasi and leaves a half-done load: fields assigned before the
// failing key keep their new values, later ones keep what they had. Callers that catch it must
// expect that mixture.
TEST_F(AyarlarTest, OutOfRangeValueStopsTheLoadAtItsKey)
{
    struct Case {
        const char* value;
        bool fails;
    } cases[] = {{"40000", true}, {"32767.5", true}, {"-32769", true},
                 {"99999999999999999999999999", true}, {"32767.4", false}};
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, while 32767.5 goes to
    // the even 32768 and fails.
    for (const Case& c : cases) {
        put(QByteArray("[Fatura]\nBasBosluk=1\n[Hesap]\nIlaveGun=") + c.value + "\n[Fatura]\nIsimBas=30\n");
        ProgramAyarlari = ProgramAyarlariT{};
        // 99 is neither the 30 in the file nor the default 24, so finding it afterwards proves
        // that the field was not reached.
        ProgramAyarlari.IsimBas = 99;
        YTLModu = false;
        if (!c.fails) {
            EXPECT_NO_THROW(AyarOku());
            EXPECT_EQ(ProgramAyarlari.IlaveGun, 32767);
            continue;
        }
        try {
            AyarOku();
            ADD_FAILURE() << c.value << " was loaded";
        } catch (const AyarHatasi& e) {
            EXPECT_EQ(e.anahtar, "IlaveGun");
            EXPECT_FALSE(e.mesaj.isEmpty());
        }
        EXPECT_EQ(ProgramAyarlari.BasBosluk, 1);    // before the failing key: the new value
        EXPECT_EQ(ProgramAyarlari.SonBosluk, 10);
        EXPECT_EQ(ProgramAyarlari.IsimBas, 99);     // after it: the previous one
        EXPECT_FALSE(YTLModu);
    }

    // DetayLimit is read after new-lira mode is set.
    put("[Sozlesme]\nDetayLimit=40000\n");
    // The last row above loaded completely and left the mode on. Cleared here, the true below must
    // come from the load that fails.
    YTLModu = false;
    EXPECT_THROW(AyarOku(), AyarHatasi);
    EXPECT_TRUE(YTLModu);
    EXPECT_TRUE(ProgramAyarlari.DetayToplamYaz);
}

TEST_F(AyarlarTest, WrittenValuesReadBack)
{
    // No file exists yet, so the first call has to create it. The later calls add to it and must
    // keep the earlier keys, which the reload below checks.
    ASSERT_TRUE(IniYaz(IniDosya, "Hesap", "IlaveGun", "5"));
    ASSERT_TRUE(IniYaz(IniDosya, "Sozlesme", "Printer", "LPT3"));
    ASSERT_TRUE(IniYaz(IniDosya, "Sozlesme", "SabitDuzen", "1"));
    // The default "3" differs from the written "5", so a lookup that missed the key because of its
    // case would show.
    EXPECT_EQ(IniOku(IniDosya, "hesap", "ilavegun", "3"), "5");
    // This key was not written, so the caller's default comes back.
    EXPECT_EQ(IniOku(IniDosya, "Hesap", "HaftaSonu", "0"), "0");
    AyarOku();
    EXPECT_EQ(ProgramAyarlari.IlaveGun, 5);
    EXPECT_EQ(ProgramAyarlari.SozlesmeYazici, "LPT3");
    EXPECT_TRUE(ProgramAyarlari.SabitDuzen);
    // A folder that cannot be made: nothing written, and the caller is told.
    QFile blocker(tmp.filePath("blocker"));
    // A regular file where the folder should be makes the path impossible for every user, root
    // included, which removed write permission would not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(IniYaz(tmp.filePath("blocker/doruval.ini"), "Hesap", "IlaveGun", "5"));
}

// A non-blank XDG_CONFIG_HOME wins, otherwise .config under HOME is used, and without either the
// result is empty. Paths are trimmed and cleaned: "/cfg//sub/" gives "/cfg/sub", and a HOME of "/"
// gives "/.config" with a single slash.
TEST(WindowsDizini, ConfigurationFolderFromTheEnvironment)
{
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    // qgetenv returns an empty array for an unset variable and for an empty one alike, so the
    // difference needs a flag of its own to be restored.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    const bool hadHome = qEnvironmentVariableIsSet("HOME");
    struct Case {
        const char* xdg;    // nullptr: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg"},
        {"  /cfg/  ", "/home/u", "/cfg"},
        {"", "/home/u", "/home/u/.config"},
        {nullptr, "/home/u", "/home/u/.config"},
        {"   ", "/home/u", "/home/u/.config"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
        {"", nullptr, ""},
        {"/cfg//sub/", "/home/u", "/cfg/sub"},
        {nullptr, "/home/u/", "/home/u/.config"},
        {nullptr, "/", "/.config"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            qputenv("XDG_CONFIG_HOME", c.xdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (c.home)
            qputenv("HOME", c.home);
        else
            qunsetenv("HOME");
        // The message tells an unset variable from an empty one, since the table holds rows for
        // both.
        EXPECT_EQ(WindowsDizini(), QString(c.expected)) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (hadHome)
        qputenv("HOME", oldHome);
    else
        qunsetenv("HOME");
}

TEST_F(AyarlarTest, ThousandsSeparatorFromTheUserFormat)
{
    test::ScriptedSeam seam;
    // In rows without a warning, before differs from expected, so the change is visible. In rows
    // with one they are equal, so a lost or altered separator is.
    struct Case {
        QLocale locale;
        const char* before;
        const char* expected;
        bool warns;
    } cases[] = {
        {QLocale(QLocale::Turkish, QLocale::Turkey), "", ".", false},
        {QLocale(QLocale::English, QLocale::UnitedStates), ".", ",", false},
        {QLocale(QLocale::German, QLocale::Germany), ",", ".", false},
        {QLocale::c(), "", ",", false},                                  // grouping asked for even where the format omits it
        {QLocale(QLocale::French, QLocale::France), "", "", true},        // a blank groups the thousands
        {QLocale(QLocale::French, QLocale::France), ".", ".", true},      // the separator keeps its value
        {QLocale(QLocale::German, QLocale::Switzerland), "", "", true},   // an apostrophe
    };
    for (const Case& c : cases) {
        seam.clear();
        // The locale has to be in place before BinlikAyiriciBul looks at it.
        ui::setUserLocale(c.locale);
        BinlikAyirici = c.before;
        BinlikAyiriciBul();
        EXPECT_EQ(BinlikAyirici, c.expected) << c.locale.name().toStdString();
        if (c.warns) {
            // Fatal, because last() below needs a recorded message to look at.
            ASSERT_EQ(seam.shown().size(), 1u) << c.locale.name().toStdString();
            EXPECT_EQ(seam.last().text, "Bilinmeyen binlik numara ayırıcısı!!");
            EXPECT_EQ(seam.last().title, "UYARI");
            EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
            EXPECT_EQ(seam.last().buttons, ui::Buttons::Ok);
        } else {
            EXPECT_TRUE(seam.shown().empty()) << c.locale.name().toStdString();
        }
    }
}

} // namespace

namespace {

TEST_F(AyarlarTest, FileThatIsNoSettingsFileGivesTheDefaultsWithOneNotice)
{
    // Both refused files contain valid settings with BasBosluk=5, so 11 shows that they were not
    // parsed. The large one is 21 bytes of settings plus 1048576 semicolons, just over the limit.
    // The database header is given with its length of 16 so that its closing NUL is kept.
    const struct {
        const char* ne;
        QByteArray icerik;   // empty: no file
        int basBosluk;
        bool notVar;
    } durumlar[] = {
        {"no file", {}, 11, false},
        {"settings", "[Fatura]\nBasBosluk=5\n", 5, false},
        {"over 1 MB", "[Fatura]\nBasBosluk=5\n" + QByteArray(1024 * 1024, ';'), 11, true},
        {"a database", QByteArray("SQLite format 3\0", 16) + "\n[Fatura]\nBasBosluk=5\n", 11, true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ne);
        QFile::remove(IniDosya);
        if (!d.icerik.isEmpty())
            put(d.icerik);
        // Emptied for each row, so the check at the end proves that this very load registered the
        // file.
        dosya::setKorunanDosyalar({});
        AyarOku();
        // ProgramAyarlari is not reset between rows: the second leaves 5, so the 11 of the third
        // shows that the load really assigns the default.
        EXPECT_EQ(ProgramAyarlari.BasBosluk, d.basBosluk);
        EXPECT_EQ(!AyarDosyasiNotu().isEmpty(), d.notVar);
        if (d.notVar) {
            EXPECT_TRUE(AyarDosyasiNotu().startsWith(IniDosya + " bir ayar dosyası değil")) << AyarDosyasiNotu().toStdString();
            // The notice has to stay on a single line.
            EXPECT_FALSE(AyarDosyasiNotu().contains('\n'));
        }
        // No printer name and no other writer may touch the settings file from every load on.
        EXPECT_TRUE(dosya::korunanDosyalar().contains(IniDosya));
    }
}

} // namespace
