// The private-profile settings file: reading, writing, and files that are not what they should be.
#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/DoluDisk.h"

#include <sqlite3.h>
#include <unistd.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString ini() const { return tmp.filePath("doruval.ini"); }

    void put(const QByteArray& bytes, const QString& path = QString()) const
    {
        QFile f(path.isEmpty() ? ini() : path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes(const QString& path = QString()) const
    {
        QFile f(path.isEmpty() ? ini() : path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString get(const QString& section, const QString& key, const QString& def = "DEF") const
    {
        return profile::read(ini(), section, key, def);
    }
};

TEST_F(ProfileTest, ReadsValuesAsTheWindowsFunctionsDid)
{
    put("; a comment\r\n"
        "Orphan=before any section\r\n"
        "[Fatura]\r\n"
        "BasBosluk=11\r\n"
        "  sonbosluk  =   10   \r\n"
        "Bos=\r\n"
        "Tirnak=\"  LPT3 \"\r\n"
        "Tek='x'\r\n"
        "Yarim=\"abc\r\n"
        "Esit=a=b\r\n"
        "SatirYok\r\n"
        "BasBosluk=99\r\n"
        "[ sozlesme ]\r\n"
        "Printer=LPT1\r\n"
        "[FATURA]\r\n"
        "Ikinci=2\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Fatura", "BasBosluk", "11"},        // the first of two keys wins
        {"fatura", "BASBOSLUK", "11"},        // names without regard to case
        {"Fatura", "SonBosluk", "10"},        // blanks around names and value
        {"Fatura", "Bos", ""},                // present but empty: not the default
        {"Fatura", "Tirnak", "  LPT3 "},      // one pair of enclosing quotes taken off
        {"Fatura", "Tek", "x"},
        {"Fatura", "Yarim", "\"abc"},         // an unmatched quote stays
        {"Fatura", "Esit", "a=b"},
        {"Fatura", "SatirYok", "DEF"},        // a line without "=" is no key
        {"Fatura", "Ikinci", "2"},            // a second section of the same name
        {"Sozlesme", "Printer", "LPT1"},
        {"Fatura", "Printer", "DEF"},         // key missing
        {"Hesap", "IlaveGun", "DEF"},         // section missing
        {"Fatura", "Orphan", "DEF"},          // lines before the first section belong to none
    };
    for (const Case& c : cases)
        EXPECT_EQ(get(c.section, c.key), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
}

TEST_F(ProfileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(get("Fatura", "BasBosluk", "11"), "11");
    EXPECT_EQ(get("Fatura", "BasBosluk", ""), "");
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(ProfileTest, ValuesAndDefaultsAreCutTo254Characters)
{
    const QString longValue = QString(300, u'ş');
    ASSERT_TRUE(profile::write(ini(), "Sozlesme", "Printer", longValue));
    EXPECT_EQ(get("Sozlesme", "Printer"), QString(254, u'ş'));
    EXPECT_EQ(get("Sozlesme", "Yok", QString(255, u'x')), QString(254, u'x'));
    // The file itself keeps the whole value.
    EXPECT_TRUE(bytes().contains(longValue.toUtf8()));
}

TEST_F(ProfileTest, LineBreaksInAValueAreWrittenAsBlanks)
{
    ASSERT_TRUE(profile::write(ini(), "Fatura", "Printer", "LPT1\r\nLPT2\rx\ny"));
    EXPECT_EQ(bytes(), QByteArray("[Fatura]\nPrinter=LPT1  LPT2 x y\n"));
    EXPECT_EQ(get("Fatura", "Printer"), "LPT1  LPT2 x y");
}

TEST_F(ProfileTest, WritingChangesOnlyTheLineItMust)
{
    const QByteArray before = "; kept\r\n"
                              "[Fatura]\r\n"
                              "BasBosluk = 11 \r\n"
                              "garbage line\r\n"
                              "\r\n"
                              "[Sozlesme]\r\n"
                              "Printer=LPT1\r\n"
                              "\r\n"
                              "\r\n"
                              "[Hesap]\r\n"
                              "IlaveGun=3";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    } cases[] = {
        // an existing key: its line is replaced, the file's spelling of the key kept
        {"fatura", "basbosluk", "12",
         "; kept\r\n[Fatura]\r\nBasBosluk=12\r\ngarbage line\r\n\r\n[Sozlesme]\r\nPrinter=LPT1\r\n\r\n\r\n[Hesap]\r\nIlaveGun=3"},
        // a new key: after the section's last non-blank line
        {"Sozlesme", "MasrafGoster", "0",
         "; kept\r\n[Fatura]\r\nBasBosluk = 11 \r\ngarbage line\r\n\r\n[Sozlesme]\r\nPrinter=LPT1\r\nMasrafGoster=0\r\n\r\n\r\n[Hesap]\r\nIlaveGun=3"},
        // a new key in the last section, whose last line had no line end
        {"Hesap", "HaftaSonu", "1",
         "; kept\r\n[Fatura]\r\nBasBosluk = 11 \r\ngarbage line\r\n\r\n[Sozlesme]\r\nPrinter=LPT1\r\n\r\n\r\n[Hesap]\r\nIlaveGun=3\r\nHaftaSonu=1\r\n"},
        // a new section: at the end
        {"Koruma", "SadeceGoster", "1",
         "; kept\r\n[Fatura]\r\nBasBosluk = 11 \r\ngarbage line\r\n\r\n[Sozlesme]\r\nPrinter=LPT1\r\n\r\n\r\n[Hesap]\r\nIlaveGun=3\r\n[Koruma]\r\nSadeceGoster=1\r\n"},
    };
    for (const Case& c : cases) {
        put(before);
        ASSERT_TRUE(profile::write(ini(), c.section, c.key, c.value)) << c.key;
        EXPECT_EQ(bytes(), c.after) << c.key;
        EXPECT_EQ(get(c.section, c.key), c.value) << c.key;
    }
}

TEST_F(ProfileTest, WriteCreatesFolderFileSectionAndKey)
{
    const QString deep = tmp.filePath("a/b/c/doruval.ini");
    ASSERT_TRUE(profile::write(deep, "Fatura", "BasBosluk", "11"));
    ASSERT_TRUE(profile::write(deep, "Fatura", "SonBosluk", "10"));
    ASSERT_TRUE(profile::write(deep, "Hesap", "IlaveGun", "3"));
    ASSERT_TRUE(profile::write(deep, "FATURA", "BASBOSLUK", "5"));
    EXPECT_EQ(bytes(deep), QByteArray("[Fatura]\nBasBosluk=5\nSonBosluk=10\n[Hesap]\nIlaveGun=3\n"));
    // Nothing but the file is left behind in the folder.
    EXPECT_EQ(QDir(tmp.filePath("a/b/c")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"doruval.ini"});
}

TEST_F(ProfileTest, NamesThatCannotStandInTheFileAreRefused)
{
    EXPECT_FALSE(profile::write(ini(), "Fatura", "", "1"));
    EXPECT_FALSE(profile::write(ini(), "Fatura", "a=b", "1"));
    EXPECT_FALSE(profile::write(ini(), "Fatura", "a\nb", "1"));
    EXPECT_FALSE(profile::write(ini(), "Fa]tura", "a", "1"));
    EXPECT_FALSE(profile::write(ini(), "Fa\rtura", "a", "1"));
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(ProfileTest, FailedWriteReportsFalseAndLeavesTheOldFile)
{
    // The folder cannot be made: a file stands in its place.
    put("x", tmp.filePath("dosya"));
    EXPECT_FALSE(profile::write(tmp.filePath("dosya/doruval.ini"), "Fatura", "BasBosluk", "1"));

    // The new file cannot be written out in full (as on a full disk): the old one stays.
    const QByteArray old = "[Fatura]\nBasBosluk=11\n";
    put(old);
    bool written;
    {
        test::DoluDisk full;
        written = profile::write(ini(), "Fatura", "Printer", QString(4000, u'x'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"doruval.ini", "dosya"}));

    // A folder where the file should be: neither read nor written.
    QDir(tmp.path()).mkdir("klasor.ini");
    EXPECT_EQ(profile::read(tmp.filePath("klasor.ini"), "Fatura", "BasBosluk", "11"), "11");
    EXPECT_FALSE(profile::write(tmp.filePath("klasor.ini"), "Fatura", "BasBosluk", "1"));
}

TEST_F(ProfileTest, Windows1254FileKeepsItsCodePage)
{
    // "Ş" is 0xDE in Windows-1254: the file is not UTF-8.
    const QByteArray old = "[Sozlesme]\r\nPrinter=\xDEube\r\n";
    put(old);
    EXPECT_EQ(get("Sozlesme", "Printer"), QString::fromUtf8("Şube"));
    ASSERT_TRUE(profile::write(ini(), "Fatura", "Printer", QString::fromUtf8("Çağ")));
    EXPECT_EQ(bytes(), old + "[Fatura]\r\nPrinter=\xC7\x61\xF0\r\n");
    EXPECT_EQ(get("Fatura", "Printer"), QString::fromUtf8("Çağ"));

    // A value the code page cannot hold would re-encode the other Turkish lines: refused, and
    // the file stays byte for byte.
    const QByteArray yazilan = bytes();
    QString neden;
    EXPECT_FALSE(profile::write(ini(), "Fatura", "Printer", QString::fromUtf8("打印机"), &neden));
    EXPECT_TRUE(neden.contains("Windows-1254")) << neden.toStdString();
    EXPECT_EQ(bytes(), yazilan);

    // With only ASCII beside it the file becomes UTF-8: no other line's bytes change.
    put("[Sozlesme]\r\nPrinter=LPT1\r\n[Fatura]\r\nPrinter=\xC7\x61\xF0\r\n");
    ASSERT_TRUE(profile::write(ini(), "Fatura", "Printer", QString::fromUtf8("打印机")));
    EXPECT_EQ(bytes(), QString::fromUtf8("[Sozlesme]\r\nPrinter=LPT1\r\n[Fatura]\r\nPrinter=打印机\r\n").toUtf8());
}

TEST_F(ProfileTest, Utf8ByteOrderMarkIsKept)
{
    put("\xEF\xBB\xBF[Fatura]\nPrinter=Şube\n");
    EXPECT_EQ(get("Fatura", "Printer"), QString::fromUtf8("Şube"));
    ASSERT_TRUE(profile::write(ini(), "Fatura", "Printer", "LPT2"));
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF[Fatura]\nPrinter=LPT2\n"));
}

TEST_F(ProfileTest, BinaryAndMalformedFilesNeverCrash)
{
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char((i * 7919 + i / 13) & 0xFF));
    QByteArray yuksek;   // high bytes but no NUL: text in some code page
    for (int i = 0; i < 5000; ++i)
        yuksek.append(char(0x80 + (i * 31) % 0x7F));
    const QByteArray tail = "\n[Fatura]\nBasBosluk=5\n";
    const struct {
        QByteArray icerik;
        bool ayarDosyasi;   // read and written; else read as empty and never written
    } cases[] = {
        {binary, false},
        {binary + tail, false},
        {QByteArray(5000, '\0') + tail, false},
        {QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x') + tail, false},
        {"[Fatura]\n" + QByteArray(2 * 1024 * 1024, 'x') + "\nBasBosluk=5", false},   // over 1 MB
        {yuksek + tail, true},
        {"[Fatura\nBasBosluk=5\n", true},             // a section line without its bracket still names it
        {"[]\n=\n==\n[\n]\n\r\r\r\n" + tail, true},
        {"\xC3\x28\n[Fatura]\nBasBosluk=5\n", true},   // invalid UTF-8 from the first byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icerik.left(20).toHex().toStdString());
        put(c.icerik);
        const QString v = get("Fatura", "BasBosluk", "11");
        EXPECT_EQ(v, c.ayarDosyasi ? "5" : "11");
        EXPECT_EQ(profile::Document::load(ini()).state(),
                  c.ayarDosyasi ? profile::State::Ok : profile::State::NotSettings);
        QString neden;
        EXPECT_EQ(profile::write(ini(), "Fatura", "SonBosluk", "10", &neden), c.ayarDosyasi);
        if (c.ayarDosyasi) {
            EXPECT_EQ(get("Fatura", "SonBosluk"), "10");
            EXPECT_TRUE(bytes().startsWith(c.icerik.left(1000)));
        } else {
            EXPECT_TRUE(neden.contains("bir ayar dosyası değil")) << neden.toStdString();
            EXPECT_EQ(bytes(), c.icerik);
        }
    }
}

TEST_F(ProfileTest, TheOpenDatabaseIsNeverWrittenWhateverNameLeadsToIt)
{
    // A database file, by a link, by a hard link and by its own name.
    const QString vt = tmp.filePath("doruval.mdb");
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(vt).constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('Şişli')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    const QByteArray once = bytes(vt);
    ASSERT_TRUE(QFile::link(vt, tmp.filePath("bag.ini")));
    ASSERT_EQ(::link(QFile::encodeName(vt).constData(), QFile::encodeName(tmp.filePath("sert.ini")).constData()), 0);
    for (bool acik : {false, true}) {
        if (acik)
            db::Baglanti().open(vt);
        for (const QString& ad : {vt, tmp.filePath("bag.ini"), tmp.filePath("sert.ini")}) {
            SCOPED_TRACE(ad.toStdString() + (acik ? " open" : " closed"));
            QString neden;
            EXPECT_FALSE(profile::write(ad, "Sozlesme", "Printer", QString::fromUtf8("打印机"), &neden));
            EXPECT_FALSE(neden.isEmpty());
            EXPECT_EQ(profile::read(ad, "Sozlesme", "Printer", "LPT1"), "LPT1");
        }
    }
    db::Baglanti().close();
    EXPECT_EQ(bytes(vt), once);
    EXPECT_TRUE(QFileInfo(tmp.filePath("bag.ini")).isSymLink());
}

TEST_F(ProfileTest, NeverWritesThroughALink)
{
    // The settings name is a link to some other text file: that file must not grow a section.
    const QByteArray metin = "bir metin\n";
    put(metin, tmp.filePath("baska.txt"));
    ASSERT_TRUE(QFile::link(tmp.filePath("baska.txt"), ini()));
    QString neden;
    EXPECT_FALSE(profile::write(ini(), "Sozlesme", "Printer", "LPT2", &neden));
    EXPECT_TRUE(neden.contains(QString::fromUtf8("sembolik bağlantı"))) << neden.toStdString();
    EXPECT_EQ(bytes(tmp.filePath("baska.txt")), metin);
    EXPECT_TRUE(QFileInfo(ini()).isSymLink());
}

TEST_F(ProfileTest, HugeFileReadsAsEmptyAndIsNotRewritten)
{
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Fatura]\nBasBosluk=5\n");
        ASSERT_TRUE(f.resize(profile::maxFileSize + 1));   // sparse: cheap to make
    }
    EXPECT_EQ(get("Fatura", "BasBosluk", "11"), "11");
    EXPECT_FALSE(profile::write(ini(), "Fatura", "BasBosluk", "6"));
    EXPECT_EQ(QFile(ini()).size(), profile::maxFileSize + 1);
    // A device is no settings file either.
    EXPECT_EQ(profile::read("/dev/zero", "Fatura", "BasBosluk", "11"), "11");
}

} // namespace

namespace {

TEST_F(ProfileTest, OnlyWellFormedUtf8IsReadAsUtf8)
{
    const struct {
        QByteArray deger;
        bool utf8;
    } durumlar[] = {
        {"\xC5\x9E" "ube", true},                 // Şube
        {"\xE6\x89\x93\xE5\x8D\xB0", true},       // three-byte letters
        {"\xF0\x9F\x96\xA8", true},               // four bytes
        {"\xDE" "ube", false},                    // Windows-1254 Ş
        {"\xC0\xAF", false},                      // overlong
        {"\xED\xA0\x80", false},                  // a surrogate
        {"\xF4\x90\x80\x80", false},              // past U+10FFFF
        {"abc\xC5", false},                       // cut short at the end
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.deger.toHex().toStdString());
        put("[Fatura]\r\nAciklama=12345678" + d.deger + "\r\n");
        EXPECT_EQ(get("Fatura", "Aciklama"),
                  "12345678" + (d.utf8 ? QString::fromUtf8(d.deger) : cp::fromWindows1254(d.deger)));
    }
}

} // namespace
