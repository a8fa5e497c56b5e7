/*
 * Checks printer output from its building to its delivery: the byte stream a Cikti collects, the
 * target HedefCoz makes of a name, and what Yazdir sends there or tells the operator. Files, links
 * and FIFOs are made in the test environment's folder, and ScriptedSeam records the messages
 * shown. The queue test starts a private CUPS server and compares the bytes that its device
 * receives. The protected-file list and the pause function outlive a single test, so tests that
 * set them put a neutral value back at the end.
 */
#include "platform/Printer.h"

#include "support/Fixture.h"
#include "support/Seam.h"

#include "platform/Dosya.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unreadable file gives "<yok>", so a comparison can tell a missing file from an empty one.
QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

TEST(Cikti, BuildsLinesColumnsAndPauses)
{
    prn::Cikti c;
    // Byte 15 goes out as it is. Then Ş, two blanks and x make column 4, sutunaKadar(6) adds two
    // blanks, and sagaYasli sets "12" in a field of four with two more: four blanks between x and
    // 12.
    c.bayt(15).satir();
    c.metin(QStringLiteral("Ş")).bosluk(2).ham("x");
    EXPECT_EQ(c.sutun(), 4);
    c.sutunaKadar(6).sagaYasli("12", 4).satir();
    c.metin(QStringLiteral("a")).bekle().metin(QStringLiteral("b"));
    EXPECT_EQ(c.sutun(), 2);  // the line goes on across the pause
    c.satir();
    // One bekle() cuts the stream into two pieces. tumu() joins them with no trace of the pause,
    // hence "ab" on one line.
    EXPECT_EQ(c.parcalar().size(), 2);
    EXPECT_EQ(c.tumu(), QByteArray("\x0f\r\n\xde  x    12\r\nab\r\n"));
    EXPECT_EQ(c.satirSayisi(), 3);
}

TEST(Cikti, CountsThatCannotBePrintedThrow)
{
    prn::Cikti c;
    EXPECT_THROW(c.bosluk(-1), prn::CiktiHatasi);
    c.metin(QStringLiteral("abcdef"));
    // Six letters put the column at 6, so column 3 lies behind it. The next call has five
    // characters for a field of four: it must throw, not cut the number short.
    EXPECT_THROW(c.sutunaKadar(3), prn::CiktiHatasi);
    EXPECT_THROW(c.sagaYasli("12345", 4), prn::CiktiHatasi);
}

TEST(Cikti, DataNeverCarriesAControlByte)
{
    // A pasted or stored ESC [2J must not clear the printer; a blank keeps the columns.
    struct Durum {
        const char* ad;
        std::function<void(prn::Cikti&)> yap;
        // Inputs or results holding a NUL need an explicit length, since a C string would end
        // there. The sagaYasli input is split into two literals because "\x1b1" would be read as
        // one longer hex escape. The last row is the contrast: bayt is the way to send real
        // control bytes.
        QByteArray beklenen;
    } durumlar[] = {
        {"metin", [](prn::Cikti& c) { c.metin(QStringLiteral("a\x1b[2Jb")); }, "a [2Jb"},
        {"ham", [](prn::Cikti& c) { c.ham(QByteArray("x\0y\x0c\x1f", 5)); }, "x y  "},
        {"sagaYasli", [](prn::Cikti& c) { c.sagaYasli("\x1b" "1", 4); }, "   1"},
        {"bayt", [](prn::Cikti& c) { c.bayt(27).bayt(0).bayt(12); }, QByteArray("\x1b\0\x0c", 3)},
    };
    for (const Durum& d : durumlar) {
        prn::Cikti c;
        d.yap(c);
        EXPECT_EQ(c.tumu(), d.beklenen) << d.ad;
    }
}

QString fifoYap(const QString& yol)
{
    // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(::mkfifo(QFile::encodeName(yol).constData(), 0644), 0);
    return yol;
}

TEST(Port, NamesResolveOrAreRefused)
{
    test::Env env;
    const QString yeniAyar = env.configDir() + QStringLiteral("/yeni.ini");   // not written yet
    // Entries are full paths, and one is a pattern: the eight question marks cover the digits of
    // doruval_01022026.mdb. The table also expects doruval.mdb and its journal to be refused,
    // though neither is listed here.
    dosya::setKorunanDosyalar({env.iniPath(), yeniAyar, env.dir() + QStringLiteral("/doruval_????????.mdb"),
                               env.dir() + QStringLiteral("/Yedek_Doruval.ini"),
                               env.dir() + QStringLiteral("/SozlesmeTanim.txt")});
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(env.iniPath()).open(QIODevice::WriteOnly);
    QFile(env.dir() + QStringLiteral("/baska.txt")).open(QIODevice::WriteOnly);
    // A failed ASSERT leaves only this lambda; the test records the failure and goes on.
    auto bag = [&](const QString& hedef, const char* ad) {
        ASSERT_EQ(::symlink(QFile::encodeName(hedef).constData(), QFile::encodeName(env.dir() + "/" + ad).constData()), 0);
    };
    // symlink() does not need its target to exist, so this link dangles until the settings file is
    // written.
    bag(yeniAyar, "ayar_bagi");
    bag(env.dbPath(), "baglanti");
    bag(env.dir() + QStringLiteral("/baska.txt"), "dosya_bagi");
    bag(QStringLiteral("/dev/null"), "aygit_bagi");
    QDir(env.dir()).mkdir(QStringLiteral("klasor"));
    fifoYap(env.dir() + QStringLiteral("/boru"));
    using T = prn::HedefTuru;

    // yol and tur are compared for accepted names only, so refused rows leave the path empty. LPT
    // numbers count from one and the devices from zero: LPT1 is /dev/lp0 and lpt3 is /dev/lp2, in
    // either letter case. A device that does not exist still resolves; its absence shows up when
    // printing.
    struct Durum {
        QString ad, yol;
        bool gecerli;
        T tur;
    } durumlar[] = {
        {QStringLiteral("LPT1"), QStringLiteral("/dev/lp0"), true, T::Port},
        {QStringLiteral("lpt3"), QStringLiteral("/dev/lp2"), true, T::Port},
        {QStringLiteral("/dev/null"), QStringLiteral("/dev/null"), true, T::Port},
        {QStringLiteral("aygit_bagi"), env.dir() + QStringLiteral("/aygit_bagi"), true, T::Port},
        {QStringLiteral("/dev/doruval_yok"), QStringLiteral("/dev/doruval_yok"), true, T::Port},   // never created
        {QStringLiteral("cikti.txt"), env.dir() + QStringLiteral("/cikti.txt"), true, T::Dosya},
        {QStringLiteral("doruval.mdb"), {}, false, T::Dosya},
        {QStringLiteral("doruval.mdb-journal"), {}, false, T::Dosya},
        {QStringLiteral("doruval_01022026.mdb"), {}, false, T::Dosya},
        {QStringLiteral("Yedek_Doruval.ini"), {}, false, T::Dosya},
        {env.dir() + QStringLiteral("/klasor/../SozlesmeTanim.txt"), {}, false, T::Dosya},
        {QStringLiteral("baglanti"), {}, false, T::Dosya},
        {env.iniPath(), {}, false, T::Dosya},
        {QStringLiteral("klasor"), {}, false, T::Dosya},
        {QStringLiteral("boru"), {}, false, T::Dosya},
        {QStringLiteral("dosya_bagi"), {}, false, T::Dosya},
        {QStringLiteral("/dev/shm"), {}, false, T::Dosya},
        {QStringLiteral(""), {}, false, T::Dosya},
        {QStringLiteral("ayar_bagi"), {}, false, T::Dosya},   // a link to the settings file before it exists
    };
    for (const Durum& d : durumlar) {
        const prn::Hedef h = prn::HedefCoz(d.ad);
        EXPECT_EQ(h.gecerli(), d.gecerli) << d.ad.toStdString() << ": " << h.hata.toStdString();
        if (d.gecerli) {
            EXPECT_EQ(h.yol, d.yol) << d.ad.toStdString();
            EXPECT_EQ(h.tur, d.tur) << d.ad.toStdString();
        }
    }
    // Not every machine has this disk device, so it is checked only where present.
    if (QFileInfo::exists(QStringLiteral("/dev/sda"))) {
        EXPECT_FALSE(prn::HedefCoz(QStringLiteral("/dev/sda")).gecerli());
    }
    dosya::setKorunanDosyalar({});
}

TEST(Port, WritesWholeStreamOrSaysWhy)
{
    test::Env env;
    test::ScriptedSeam seam;
    int bekleme = 0;
    // Counts the pauses in place of the function set before. The lambda refers to a local
    // variable, so it must be replaced before the test returns.
    prn::setBekleme([&] { ++bekleme; });
    prn::Cikti c;
    c.metin(QStringLiteral("bir")).satir().bekle().metin(QStringLiteral("iki")).satir();

    // The old content is 33 bytes and the printout 10, so a file that was not truncated would show
    // leftovers.
    QFile eski(env.dir() + QStringLiteral("/cikti.txt"));
    eski.open(QIODevice::WriteOnly);
    eski.write("eski uzun icerik eski uzun icerik");
    eski.close();
    EXPECT_TRUE(prn::Yazdir(QStringLiteral("cikti.txt"), c));
    EXPECT_EQ(oku(env.dir() + QStringLiteral("/cikti.txt")), QByteArray("bir\r\niki\r\n"));
    EXPECT_EQ(bekleme, 1);
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_TRUE(prn::Yazdir(QStringLiteral("/dev/null"), c));
    EXPECT_TRUE(seam.shown().empty());

    // Each refused or failing name: the message names it and says why in Turkish; nothing is made.
    fifoYap(env.dir() + QStringLiteral("/boru"));   // no reader: must not wait for one
    // Empty on purpose: a single byte in it later would mean that the link had been written
    // through.
    QFile(env.dir() + QStringLiteral("/hedef.txt")).open(QIODevice::WriteOnly);
    ASSERT_EQ(::symlink(QFile::encodeName(env.dir() + "/hedef.txt").constData(),
                        QFile::encodeName(env.dir() + "/bag.txt").constData()), 0);
    struct Durum {
        // neden is a piece of the expected reason, looked for anywhere in the message.
        QString ad, neden;
    } durumlar[] = {
        {QStringLiteral("yok/cikti.txt"), QStringLiteral("Klasör bulunamadı")},
        {QStringLiteral("doruval.mdb"), QStringLiteral("programın kendi dosyası")},
        {QStringLiteral("boru"), QStringLiteral("FIFO")},
        {QStringLiteral("bag.txt"), QStringLiteral("sembolik bağlantı")},
        {QStringLiteral("/dev/doruval_yok"), QStringLiteral("/dev/doruval_yok aygıtı yok")},
        {QStringLiteral("LPT2"), QStringLiteral("/dev/lp1 aygıtı yok")},
    };
    for (const Durum& d : durumlar) {
        // On a machine that has this port the row would really print, so it is left out.
        if (d.ad == QStringLiteral("LPT2") && QFileInfo::exists(QStringLiteral("/dev/lp1")))
            continue;
        // Without this, a message from the row before could satisfy the checks.
        seam.clear();
        EXPECT_FALSE(prn::Yazdir(d.ad, c)) << d.ad.toStdString();
        ASSERT_FALSE(seam.shown().empty()) << d.ad.toStdString();
        EXPECT_TRUE(seam.last().text.startsWith(QStringLiteral("Yazıcıya yazılamadı: ") + d.ad + QStringLiteral("\n")));
        EXPECT_TRUE(seam.last().text.contains(d.neden)) << seam.last().text.toStdString();
        EXPECT_EQ(seam.last().title, QStringLiteral("HATA"));
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    }
    // These are the first six bytes of the printout; a database overwritten by it would begin with
    // them.
    EXPECT_NE(oku(env.dbPath()).left(6), QByteArray("bir\r\ni"));
    EXPECT_TRUE(QFileInfo(env.dir() + QStringLiteral("/bag.txt")).isSymLink());
    EXPECT_EQ(oku(env.dir() + QStringLiteral("/hedef.txt")), QByteArray());
    // Opening a missing device for writing must not leave an ordinary file under /dev.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/doruval_yok")));
    prn::setBekleme([] {});
}

// A print server of the test's own: its own folders and port, and a raw queue "q" whose
// device puts every job's bytes into one file. (A file: device prints nothing for a raw
// queue, so the device is a backend of the test's own.)
class Sunucu {
public:
    QString neden;   // why it could not be started
    QString cikti;   // the file the queue's device writes
    QString adres;   // 127.0.0.1:port

    // True only once the server answers for queue "q"; otherwise false with the reason in neden.
    // The folders and configuration must be complete before the process starts, because cupsd
    // reads them at startup.
    bool basla()
    {
        // The system folders are named because an ordinary user's PATH often lacks sbin.
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin", "/usr/bin"});
        if (cupsd.isEmpty()) {
            neden = QStringLiteral("cupsd is not installed");
            return false;
        }
        const QString k = klasor.path();
        for (const char* d : {"conf", "spool", "cache", "state", "log", "tmp", "bin/backend", "out"})
            QDir(k).mkpath(QString::fromLatin1(d));
        // ServerBin will point at this folder, so the installed helpers are linked in. bin/backend
        // stays a real folder for the test's own backend. QTemporaryDir makes its folder for the
        // owner alone, hence the wider modes set next for a server that runs its helpers as
        // another user.
        for (const char* d : {"filter", "daemon", "cgi-bin", "driver", "monitor", "notifier"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + d, k + "/bin/" + d);
        ::chmod(QFile::encodeName(k).constData(), 0755);
        ::chmod(QFile::encodeName(k + "/out").constData(), 0777);
        cikti = k + QStringLiteral("/out/q.prn");
        const int port = bosPort();
        adres = QStringLiteral("127.0.0.1:%1").arg(port);
        // Listens on the loopback address alone and asks for no login, so that cupsreject can
        // later change the queue without a password.
        yaz(k + "/conf/cupsd.conf",
            QStringLiteral("LogLevel warn\nListen %1\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(adres));
        QString dosyalar = QStringLiteral("FileDevice Yes\nServerRoot %1/conf\nStateDir %1/state\nCacheDir %1/cache\n"
                                          "RequestRoot %1/spool\nTempDir %1/tmp\nServerBin %1/bin\n"
                                          "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                               .arg(k);
        // Without root the server cannot switch to another account, so it is given the one running
        // the test.
        if (::geteuid() != 0)
            dosyalar += QStringLiteral("User %1\nGroup %2\nSystemGroup %2\n").arg(kullaniciAdi(), grupAdi());
        yaz(k + "/conf/cups-files.conf", dosyalar);
        // No driver is given for the queue, which makes it raw. The scheme of the URI, testdosya,
        // names the backend program to run, and the rest is the file it writes.
        yaz(k + "/conf/printers.conf",
            QStringLiteral("<Printer q>\nInfo q\nDeviceURI testdosya:%1\nState Idle\nAccepting Yes\nShared No\n</Printer>\n")
                .arg(cikti));
        // CUPS runs a backend without arguments to list its devices, with five to print from
        // standard input and with six to print the named file. The script strips the scheme to get
        // the path and appends, so a later job does not erase an earlier one. Mode 0700 makes a
        // root cupsd run it as root.
        const QString arka = k + QStringLiteral("/bin/backend/testdosya");
        yaz(arka, QStringLiteral("#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct testdosya \"Unknown\" \"Test\"'; exit 0; }\n"
                                 "hedef=${DEVICE_URI#testdosya:}\n"
                                 "if [ $# -ge 6 ]; then cat \"$6\" >> \"$hedef\"; else cat >> \"$hedef\"; fi\n"));
        ::chmod(QFile::encodeName(arka).constData(), 0700);

        sunucu.setWorkingDirectory(k);
        sunucu.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so this QProcess stays the server's own process and
        // can stop it.
        sunucu.start(cupsd, {"-f", "-c", k + "/conf/cupsd.conf", "-s", k + "/conf/cups-files.conf"});
        if (!sunucu.waitForStarted(5000)) {
            neden = QStringLiteral("cupsd could not be started: ") + sunucu.errorString();
            return false;
        }
        qputenv("CUPS_SERVER", adres.toUtf8());
        cupsSetServer(nullptr);   // read CUPS_SERVER again, dropping any cached connection
        // Asks up to a hundred times, 100 ms apart, as cupsd needs a moment before it listens. A
        // server that has already exited ends the wait early.
        for (int i = 0; i < 100; ++i) {
            if (cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "q", nullptr)) {
                cupsFreeDests(1, d);
                return true;
            }
            if (sunucu.state() != QProcess::Running)
                break;
            QThread::msleep(100);
        }
        neden = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(sunucu.readAll()) +
                QString::fromLocal8Bit(okuDosya(k + "/log/error_log"));
        return false;
    }

    // The device file once it holds n bytes (or what it holds after ten seconds).
    QByteArray bekle(qsizetype n) const
    {
        // A new QFileInfo each round, because one object may cache the size. A file not yet made
        // counts as 0 bytes.
        for (int i = 0; i < 100 && QFileInfo(cikti).size() < n; ++i)
            QThread::msleep(100);
        // The extra wait lets surplus bytes arrive, so that they fail the caller's comparison.
        QThread::msleep(200);   // nothing more comes
        return okuDosya(cikti);
    }

    void komut(const QString& ad, const QStringList& args)
    {
        QProcess p;
        // -h comes first so that the command reaches this server and not the system's.
        p.start(ad, QStringList{"-h", adres} + args);
        p.waitForFinished(10000);
    }

    ~Sunucu()
    {
        // The server has to be gone before its folder is removed: it is asked to end, and killed
        // after five seconds.
        if (sunucu.state() == QProcess::Running) {
            sunucu.terminate();
            if (!sunucu.waitForFinished(5000))
                sunucu.kill();
            sunucu.waitForFinished(2000);
        }
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

private:
    // Declared before the process, so it is destroyed after it.
    QTemporaryDir klasor{QDir::tempPath() + QStringLiteral("/doruval-cups-XXXXXX")};
    QProcess sunucu;

    static QByteArray okuDosya(const QString& yol)
    {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void yaz(const QString& yol, const QString& metin)
    {
        // The destructor closes and flushes the file on return, so cupsd finds it complete.
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(metin.toUtf8());
    }
    static int bosPort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port lets the kernel choose a free one, which getsockname reads back. The
        // socket is then closed so that cupsd can take that port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        ::close(s);
        return ntohs(a.sin_port);
    }
    static QString kullaniciAdi()
    {
        const passwd* p = ::getpwuid(::geteuid());
        // An account without a passwd entry, as in some containers, is given by its number.
        return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(::geteuid());
    }
    static QString grupAdi()
    {
        const group* g = ::getgrgid(::getegid());
        return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(::getegid());
    }
};

TEST(Kuyruk, APrinterQueueGetsTheBytesAsTheyAre)
{
    Sunucu sunucu;
    // A machine without a working cupsd skips this test instead of failing it.
    if (!sunucu.basla())
        GTEST_SKIP() << sunucu.neden.toStdString();
    test::Env env;
    test::ScriptedSeam seam;
    int bekleme = 0;
    prn::setBekleme([&] { ++bekleme; });

    // The name the settings window checks and the printout uses.
    const prn::Hedef h = prn::HedefCoz(QStringLiteral("q"));
    EXPECT_TRUE(h.gecerli()) << h.hata.toStdString();
    EXPECT_EQ(h.tur, prn::HedefTuru::Kuyruk);
    // A plain name that matches no queue is taken as a file name.
    EXPECT_EQ(prn::HedefCoz(QStringLiteral("baska")).tur, prn::HedefTuru::Dosya);

    prn::Cikti c;
    c.bayt(27).bayt('@').metin(QStringLiteral("Şişli")).satir().bekle().bayt(0).bayt(12);
    ASSERT_TRUE(prn::Yazdir(QStringLiteral("q"), c)) << seam.last().text.toStdString();
    // Eleven bytes, counted because one is NUL: ESC @, five Windows-1254 letters, CR LF, NUL and
    // form feed. The queue must pass the control bytes on unchanged.
    const QByteArray beklenen("\x1b@\xde\x69\xfe\x6c\x69\r\n\0\x0c", 11);
    EXPECT_EQ(sunucu.bekle(beklenen.size()), beklenen);
    EXPECT_EQ(bekleme, 1);
    EXPECT_TRUE(seam.shown().empty());
    // Had "q" been taken for a file name, the printout would be here.
    EXPECT_FALSE(QFileInfo::exists(env.dir() + QStringLiteral("/q")));

    // A queue that takes no jobs: the operator is told, in Turkish first.
    sunucu.komut(QStringLiteral("cupsreject"), {QStringLiteral("q")});
    EXPECT_FALSE(prn::Yazdir(QStringLiteral("q"), c));
    // Only the start is compared, leaving open whatever follows the Turkish text.
    EXPECT_TRUE(seam.last().text.startsWith(QStringLiteral("Yazıcıya yazılamadı: q\nYazdırma kuyruğu işi almadı")))
        << seam.last().text.toStdString();
    prn::setBekleme([] {});
}

} // namespace
