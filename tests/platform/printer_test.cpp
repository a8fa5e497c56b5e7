#include "platform/Printer.h"

#include "support/Fixture.h"
#include "support/Seam.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

TEST(Cikti, BuildsLinesColumnsAndPauses)
{
    prn::Cikti c;
    c.bayt(15).satir();
    c.metin(QStringLiteral("Ş")).bosluk(2).ham("x");
    EXPECT_EQ(c.sutun(), 4);
    c.sutunaKadar(6).sagaYasli("12", 4).satir();
    c.metin(QStringLiteral("a")).bekle().metin(QStringLiteral("b"));
    EXPECT_EQ(c.sutun(), 2);  // the line goes on across the pause
    c.satir();
    EXPECT_EQ(c.parcalar().size(), 2);
    EXPECT_EQ(c.tumu(), QByteArray("\x0f\r\n\xde  x    12\r\nab\r\n"));
    EXPECT_EQ(c.satirSayisi(), 3);
}

TEST(Cikti, CountsThatCannotBePrintedThrow)
{
    prn::Cikti c;
    EXPECT_THROW(c.bosluk(-1), prn::CiktiHatasi);
    c.metin(QStringLiteral("abcdef"));
    EXPECT_THROW(c.sutunaKadar(3), prn::CiktiHatasi);
    EXPECT_THROW(c.sagaYasli("12345", 4), prn::CiktiHatasi);
}

TEST(Port, NamesResolveOrAreRefused)
{
    test::Env env;
    const QString yeniAyar = env.configDir() + QStringLiteral("/yeni.ini");   // not written yet
    prn::setKorunanDosyalar({env.iniPath(), yeniAyar});
    QFile(env.iniPath()).open(QIODevice::WriteOnly);
    ASSERT_EQ(::symlink(QFile::encodeName(yeniAyar).constData(),
                        QFile::encodeName(env.dir() + QStringLiteral("/ayar_bagi")).constData()), 0);
    QDir(env.dir()).mkdir(QStringLiteral("klasor"));
    const QString baglanti = env.dir() + QStringLiteral("/baglanti");
    ASSERT_EQ(::symlink(QFile::encodeName(env.dbPath()).constData(), QFile::encodeName(baglanti).constData()), 0);

    struct Durum {
        QString ad, yol;
        bool gecerli;
    } durumlar[] = {
        {QStringLiteral("LPT1"), QStringLiteral("/dev/lp0"), true},
        {QStringLiteral("lpt3"), QStringLiteral("/dev/lp2"), true},
        {QStringLiteral("cikti.txt"), env.dir() + QStringLiteral("/cikti.txt"), true},
        {QStringLiteral("doruval.mdb"), {}, false},
        {QStringLiteral("baglanti"), {}, false},
        {env.iniPath(), {}, false},
        {QStringLiteral("klasor"), {}, false},
        {QStringLiteral(""), {}, false},
        {QStringLiteral("ayar_bagi"), {}, false},   // a link to the settings file before it exists
    };
    for (const Durum& d : durumlar) {
        const prn::Hedef h = prn::HedefCoz(d.ad);
        EXPECT_EQ(h.gecerli(), d.gecerli) << d.ad.toStdString() << ": " << h.hata.toStdString();
        if (d.gecerli) {
            EXPECT_EQ(h.yol, d.yol);
        }
    }
    if (QFileInfo::exists(QStringLiteral("/dev/sda"))) {
        EXPECT_FALSE(prn::HedefCoz(QStringLiteral("/dev/sda")).gecerli());
    }
    prn::setKorunanDosyalar({});
}

TEST(Port, WritesWholeStreamOrSaysWhy)
{
    test::Env env;
    test::ScriptedSeam seam;
    int bekleme = 0;
    prn::setBekleme([&] { ++bekleme; });
    prn::Cikti c;
    c.metin(QStringLiteral("bir")).satir().bekle().metin(QStringLiteral("iki")).satir();

    QFile eski(env.dir() + QStringLiteral("/cikti.txt"));
    eski.open(QIODevice::WriteOnly);
    eski.write("eski uzun icerik eski uzun icerik");
    eski.close();
    EXPECT_TRUE(prn::Yazdir(QStringLiteral("cikti.txt"), c));
    EXPECT_EQ(oku(env.dir() + QStringLiteral("/cikti.txt")), QByteArray("bir\r\niki\r\n"));
    EXPECT_EQ(bekleme, 1);
    EXPECT_TRUE(seam.shown().empty());

    const QString cevap[] = {QStringLiteral("yok/cikti.txt"), QStringLiteral("doruval.mdb")};
    for (const QString& ad : cevap) {
        EXPECT_FALSE(prn::Yazdir(ad, c));
        ASSERT_FALSE(seam.shown().empty());
        EXPECT_TRUE(seam.last().text.startsWith(QStringLiteral("Yazıcıya yazılamadı: ") + ad + QStringLiteral("\n")));
        EXPECT_EQ(seam.last().title, QStringLiteral("HATA"));
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    }
    EXPECT_NE(oku(env.dbPath()).left(6), QByteArray("bir\r\ni"));
    prn::setBekleme([] {});
}

} // namespace
