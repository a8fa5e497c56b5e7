// Whole-file writes, the home folder's files, files handed to the desktop and boxes taller
// than the screen.
#include "platform/Dialogs.h"
#include "platform/Dosya.h"
#include "platform/Paths.h"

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

namespace {

QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

TEST(Dosya, WholeFileOrTheOldOne)
{
    QTemporaryDir dir;
    const QString yol = dir.filePath("a.txt");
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
        EXPECT_EQ(neden.isEmpty(), t.tamam) << t.ad;
    }
    // A folder in the file's place: refused, the folder stays.
    QDir(dir.path()).mkdir("klasor");
    EXPECT_FALSE(dosya::Yaz(dir.filePath("klasor"), "q"));
    EXPECT_TRUE(QFileInfo(dir.filePath("klasor")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});   // no work file left behind
}

TEST(Paths, HomeFilesByTheirOneName)
{
    const QString eski = qEnvironmentVariable("HOME");
    QTemporaryDir dir;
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
    EXPECT_EQ(seam.openedFiles(), (std::vector<QString>{"/tmp/a.xml", "/tmp/b.csv"}));
    EXPECT_TRUE(seam.shown().empty());
}

// The box on screen when it comes up; its button pressed.
struct Bakis {
    bool kaydirir = false;
    QString metin;
};

Bakis goster(const QString& metin, ui::Buttons b, ui::Answer* cevap)
{
    Bakis bakis;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* kutu = QApplication::activeModalWidget();
        if (!kutu)
            return;
        t.stop();
        if (auto* alan = kutu->findChild<QPlainTextEdit*>()) {
            bakis.kaydirir = true;
            bakis.metin = alan->toPlainText();
        }
        for (QLabel* l : kutu->findChildren<QLabel*>())
            if (l->text().size() > bakis.metin.size())
                bakis.metin = l->text();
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
    for (int i = 0; i < 12204; ++i)
        uzun += QString::number(i) + QStringLiteral(" Numaralı Müşterisinin Vergi numarası Hatalı\r\n");
    struct { const char* ad; QString metin; ui::Buttons b; bool kaydirir; ui::Answer cevap; } tablo[] = {
        {"short", "kisa", ui::Buttons::Ok, false, ui::Answer::Ok},
        {"tall", uzun, ui::Buttons::Ok, true, ui::Answer::Ok},
        {"tall question", uzun, ui::Buttons::YesNo, true, ui::Answer::No},
    };
    for (const auto& t : tablo) {
        ui::Answer cevap = ui::Answer::Cancel;
        const Bakis b = goster(t.metin, t.b, &cevap);
        EXPECT_EQ(b.kaydirir, t.kaydirir) << t.ad;
        // The view shows CR LF as one line end.
        EXPECT_EQ(b.metin, t.kaydirir ? QString(t.metin).replace("\r\n", "\n") : t.metin) << t.ad;
        EXPECT_EQ(cevap, t.cevap) << t.ad;
    }
}

} // namespace
