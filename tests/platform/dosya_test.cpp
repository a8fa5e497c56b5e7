// Whole-file writes, the home folder's files, files handed to the desktop and boxes taller
// than the screen.
#include "platform/Dialogs.h"
#include "platform/Dosya.h"
#include "platform/Hata.h"
#include "platform/Paths.h"

#include "support/DoluDisk.h"
#include "support/Seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marker "<yok>" tells a file that cannot be opened from one that is merely empty.
QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

TEST(Dosya, WholeFileOrTheOldOne)
{
    QTemporaryDir dir;
    const QString yol = dir.filePath("a.txt");
    // The first four rows write to the same path and build on one another. Writing "x" over
    // "ikinci" must leave "x"; overwriting in place without truncating would leave "xkinci".
    struct { const char* ad; QString yol; QByteArray yeni; bool tamam; QByteArray sonra; } tablo[] = {
        {"new file", yol, "ilk", true, "ilk"},
        {"replaced whole", yol, "ikinci", true, "ikinci"},
        {"shorter content leaves nothing of the longer", yol, "x", true, "x"},
        {"empty content", yol, "", true, ""},
        {"missing folder", dir.filePath("yok/a.txt"), "z", false, "<yok>"},
    };
    for (const auto& t : tablo) {
        QString neden;
        EXPECT_EQ(dosya::Yaz(t.yol, t.yeni, &neden), t.tamam) << t.ad;
        EXPECT_EQ(oku(t.yol), t.sonra) << t.ad;
        // A reason is given exactly when the write fails: the string stays empty on success and is
        // filled on failure. It is declared inside the loop, so nothing carries over from an
        // earlier row.
        EXPECT_EQ(neden.isEmpty(), t.tamam) << t.ad;
    }
    // A folder in the file's place: refused, the folder stays.
    QDir(dir.path()).mkdir("klasor");
    // The reason pointer may be left out.
    EXPECT_FALSE(dosya::Yaz(dir.filePath("klasor"), "q"));
    EXPECT_TRUE(QFileInfo(dir.filePath("klasor")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});   // no work file left behind
}

// Writes with plain QFile instead of dosya::Yaz, so the starting files do not depend on the code
// under test. The file is closed when f goes out of scope, which flushes the text before anyone
// reads it.
void koy(const QString& yol, const QByteArray& icerik)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}

// The target need not exist, which is how the link to nothing is made. Returns the link's own
// path, so that a table row can create the link and name it in one expression.
QString bagla(const QString& hedef, const QString& ad)
{
    EXPECT_EQ(::symlink(QFile::encodeName(hedef).constData(), QFile::encodeName(ad).constData()), 0);
    return ad;
}

TEST(Dosya, NeverThroughALinkNorOntoAnotherOfTheProgramsFiles)
{
    QTemporaryDir dir;
    const QString vt = dir.filePath("doruval.mdb");
    const QString ayar = dir.filePath("doruval.ini");
    for (const QString& y : {vt, ayar, dir.filePath("metin.txt")})
        koy(y, "onceki");
    // The two lists behave differently below: the settings file from the first may be written
    // under its own name, while names matching the second are refused. The eight question marks
    // stand for one character each, so doruval_07032005.mdb matches although no such file exists.
    dosya::setKorunanDosyalar({ayar}, {vt, vt + "-journal", dir.filePath("doruval_????????.mdb")});
    QDir(dir.path()).mkdir("klasor");
    // The link points at the folder it lies in, so klasor_bagi/doruval.mdb is the database under
    // another spelling. The last part of that path is no link itself; the path has to be resolved
    // before the match shows.
    bagla(dir.path(), dir.filePath("klasor_bagi"));
    // Opening a FIFO for writing normally waits until someone reads from it. Yaz has to notice
    // what it is and refuse, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("boru")).constData(), 0644), 0);

    // neden is a fragment looked for inside the reason, not the whole message. The bagla calls run
    // while the table is being filled, so the links exist before the first write. The name of 300
    // letters is over the 255 bytes that common file systems allow for one name.
    struct Durum {
        const char* ad;
        QString yol;
        bool yazilir;
        const char* neden;
    } tablo[] = {
        {"a link to the database", bagla(vt, dir.filePath("Doruval.xml")), false, "sembolik bağlantı"},
        {"a link to a text file", bagla(dir.filePath("metin.txt"), dir.filePath("HataliKayit.txt")), false,
         "sembolik bağlantı"},
        {"a link to nothing", bagla(dir.filePath("yok.txt"), dir.filePath("bos_bag.txt")), false, "sembolik bağlantı"},
        {"a FIFO without a reader", dir.filePath("boru"), false, "FIFO"},
        {"a device", "/dev/null", false, "aygıt"},
        {"a folder", dir.filePath("klasor"), false, "klasör"},
        {"the database by another way", dir.filePath("klasor_bagi/doruval.mdb"), false, "programın başka bir dosyası"},
        {"the journal", vt + "-journal", false, "programın başka bir dosyası"},
        {"a dated backup", dir.filePath("doruval_07032005.mdb"), false, "programın başka bir dosyası"},
        {"the settings file by its own name", ayar, true, ""},
        {"a name too long", dir.filePath(QString(300, QChar('a'))), false, "Dosya adı çok uzun"},
        {"a plain new file", dir.filePath("MaliyeBilgiKontrol.csv"), true, ""},
    };
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.ad);
        QString neden;
        EXPECT_EQ(dosya::Yaz(t.yol, "YENI", &neden), t.yazilir);
        EXPECT_TRUE(neden.contains(QString::fromUtf8(t.neden))) << neden.toStdString();
        if (t.yazilir) {
            EXPECT_EQ(oku(t.yol), "YENI");
        }
    }
    // Writing through either link would have changed these two files, whatever Yaz returned.
    EXPECT_EQ(oku(vt), "onceki");
    EXPECT_EQ(oku(dir.filePath("metin.txt")), "onceki");
    // Still a link: renaming a finished work file over it would have left the database intact but
    // put a plain file in the link's place, which the content checks above would not notice.
    EXPECT_TRUE(QFileInfo(dir.filePath("Doruval.xml")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("yok.txt")));
    struct stat st;
    // lstat looks at the entry itself. A rename over the FIFO would show up here as a regular
    // file.
    ASSERT_EQ(::lstat(QFile::encodeName(dir.filePath("boru")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The work files' names start with a dot, so they are listed only when QDir::Hidden is given.
    EXPECT_EQ(QDir(dir.path()).entryList({".doruval-*"}, QDir::Files | QDir::Hidden), QStringList());
    // The lists outlive the test, so they are emptied for the tests that follow.
    dosya::setKorunanDosyalar({});
}

TEST(Dosya, AFailedWriteKeepsTheOldFileAndItsPermissions)
{
    QTemporaryDir dir;
    const QString yol = dir.filePath("SozlesmeTanim.txt");
    koy(yol, "eski");
    // Owner-only rights, stricter than a newly created file usually gets, so that losing them
    // shows in the last check.
    ASSERT_EQ(::chmod(QFile::encodeName(yol).constData(), 0600), 0);

    QString neden;
    bool yazildi;
    {
        // Confined to a block: the checks and the second write below need a disk that works again.
        test::DoluDisk dolu;   // the disk fills in the middle
        yazildi = dosya::Yaz(yol, QByteArray(4000, 'x'), &neden);
    }
    EXPECT_FALSE(yazildi);
    // The failure is reported as a file that is too large, which has a text of its own, apart from
    // "Diskte yer kalmadı" for ENOSPC.
    EXPECT_EQ(neden, QString::fromUtf8("Dosya çok büyük"));
    EXPECT_EQ(oku(yol), "eski");
    // Hidden files are listed too, so a half-written work file would make this fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SozlesmeTanim.txt"});

    ASSERT_TRUE(dosya::Yaz(yol, "yeni"));
    EXPECT_EQ(oku(yol), "yeni");
    // The new content must take over the old file's 0600. A file made afresh with the common 0644
    // would have both read bits in this mask set.
    EXPECT_EQ(QFileInfo(yol).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther), 0);
}

TEST(Hata, EveryReasonIsTurkish)
{
    // The reasons the operator met in English; any unknown one at least starts in Turkish.
    for (int e : {EISDIR, ENOSPC, ENAMETOOLONG, EACCES, EROFS, EFBIG, ENOENT, ENXIO, EIO, ELOOP, EPIPE, EAGAIN}) {
        const QString t = ui::sistemHatasi(e);
        EXPECT_FALSE(t.isEmpty());
        // Compared with the C library's own text for the same number, so an error passed through
        // untranslated is caught.
        EXPECT_NE(t, QString::fromLocal8Bit(std::strerror(e))) << e;
    }
    // An error without a wording of its own still gets the Turkish opening.
    EXPECT_TRUE(ui::sistemHatasi(EHWPOISON).startsWith(QString::fromUtf8("Sistem hatası")));
    for (auto tur : {QFileDevice::ReadError, QFileDevice::WriteError, QFileDevice::OpenError, QFileDevice::ResourceError,
                     QFileDevice::RenameError, QFileDevice::UnspecifiedError}) {
        EXPECT_NE(ui::dosyaHatasi(tur), QString()) << tur;
    }
    // When an errno is given as well, it decides: the text names the full disk, more exact than a
    // general write error.
    EXPECT_EQ(ui::dosyaHatasi(QFileDevice::WriteError, ENOSPC), QString::fromUtf8("Diskte yer kalmadı"));
}

TEST(Paths, HomeFilesByTheirOneName)
{
    const QString eski = qEnvironmentVariable("HOME");
    QTemporaryDir dir;
    // The home folder follows HOME until setHomeDir names another, and a null string there goes
    // back to HOME. The old value is put back at the end, since the environment is shared by the
    // whole process.
    qputenv("HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(ui::homeFile(ui::kMaliyeDosyasi), dir.path() + "/Doruval.xml");
    ui::setHomeDir("/baska");
    EXPECT_EQ(ui::homeFile(ui::kHataliKayitDosyasi), QStringLiteral("/baska/HataliKayit.txt"));
    EXPECT_EQ(ui::homeFile(ui::kMaliyeKontrolDosyasi), QStringLiteral("/baska/MaliyeBilgiKontrol.csv"));
    ui::setHomeDir(QString());
    EXPECT_EQ(ui::homeDir(), dir.path());
    qputenv("HOME", QFile::encodeName(eski));
}

TEST(Dialogs, OpeningAFileGoesThroughTheSeam)
{
    test::ScriptedSeam seam;
    ui::openFile("/tmp/a.xml");
    ui::openFile("/tmp/b.csv");
    // The seam takes the paths in call order, and no program is started for them.
    EXPECT_EQ(seam.openedFiles(), (std::vector<QString>{"/tmp/a.xml", "/tmp/b.csv"}));
    EXPECT_TRUE(seam.shown().empty());
}

// The box on screen when it comes up; its button pressed.
struct Bakis {
    // Set when the box holds a text area in place of a plain label.
    bool kaydirir = false;
    QString metin;
};

// MsgBox blocks until a button is pressed, so the looking and the pressing are done by a timer
// that fires inside the box's event loop. It asks again every 10 ms until a modal widget is there.
Bakis goster(const QString& metin, ui::Buttons b, ui::Answer* cevap)
{
    Bakis bakis;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* kutu = QApplication::activeModalWidget();
        if (!kutu)
            return;
        // Stopped before anything else, so the box is read and answered once.
        t.stop();
        if (auto* alan = kutu->findChild<QPlainTextEdit*>()) {
            bakis.kaydirir = true;
            bakis.metin = alan->toPlainText();
        }
        // The longest text wins. In a short box that is the message label; in a scrolling box the
        // text area has already supplied more than the labels hold.
        for (QLabel* l : kutu->findChildren<QLabel*>())
            if (l->text().size() > bakis.metin.size())
                bakis.metin = l->text();
        // "Hayır" is pressed wherever it exists, "Tamam" just in a box with that one button. The
        // return after the click leaves the list of buttons alone once the box has been answered.
        for (QAbstractButton* d : kutu->findChildren<QAbstractButton*>())
            if (d->text() == QString::fromUtf8("Hayır") || (b == ui::Buttons::Ok && d->text() == u"Tamam")) {
                d->click();
                return;
            }
    });
    t.start();
    *cevap = ui::MsgBox(metin, b, ui::Icon::Information, "T");
    return bakis;
}

TEST(Dialogs, ATallBoxScrollsAndKeepsItsText)
{
    ASSERT_EQ(ui::seam(), nullptr);
    QString uzun;
    // 12204 lines, far taller than a screen, with CR LF ends as in a Windows text.
    for (int i = 0; i < 12204; ++i)
        uzun += QString::number(i) + QStringLiteral(" Numaralı Müşterisinin Vergi numarası Hatalı\r\n");
    struct { const char* ad; QString metin; ui::Buttons b; bool kaydirir; ui::Answer cevap; } tablo[] = {
        {"short", "kisa", ui::Buttons::Ok, false, ui::Answer::Ok},
        {"tall", uzun, ui::Buttons::Ok, true, ui::Answer::Ok},
        {"tall question", uzun, ui::Buttons::YesNo, true, ui::Answer::No},
    };
    for (const auto& t : tablo) {
        // Cancel is expected by no row, so an answer that was not filled in fails the check.
        ui::Answer cevap = ui::Answer::Cancel;
        const Bakis b = goster(t.metin, t.b, &cevap);
        EXPECT_EQ(b.kaydirir, t.kaydirir) << t.ad;
        // The view shows CR LF as one line end.
        EXPECT_EQ(b.metin, t.kaydirir ? QString(t.metin).replace("\r\n", "\n") : t.metin) << t.ad;
        EXPECT_EQ(cevap, t.cevap) << t.ad;
    }
}

} // namespace
