// Maintenance commands: search-key rebuild, settings backup with the layout export, compaction.
#include "core/Ayarlar.h"
#include "core/Bakim.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/Windows.h"
#include "support/DoluDisk.h"
#include "support/Fixture.h"
#include "support/Seam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// First column of the first row. Without a row it returns an invalid QVariant, for which isNull()
// is true, so a null check fails for a missing row as well as for a Null.
QVariant deger(db::Connection& c, const QString& sql, const QVariantList& p = {})
{
    auto rs = c.query(sql, p);
    return rs->eof() ? QVariant() : rs->value(0);
}
QVariant deger(const QString& sql, const QVariantList& p = {}) { return deger(db::Baglanti(), sql, p); }

// An unreadable file yields a marker text instead of nothing, so it cannot be mistaken for an
// empty file in a comparison.
QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<okunamadı>");
}

// The search key starts as "eski", which no rebuild of these customers produces, so an untouched
// key can be recognised. The name parts are variants so that a test can pass Null.
void musteriEkle(qlonglong no, const QVariant& soyadi, const QVariant& adi, const QVariant& babaAdi)
{
    db::Baglanti().exec("INSERT INTO Musteri (MusteriNo, Soyadi, Adi, BabaAdi, Aranacak) VALUES (?, ?, ?, ?, ?)",
                        {no, soyadi, adi, babaAdi, QStringLiteral("eski")});
}

// The customers held by the database file at path, read on a connection of its own.
QStringList musteriler(const QString& yol)
{
    // A separate connection shows what is really in the file and works while the program's own
    // connection is closed, as after the killed runs below.
    db::Connection c;
    c.open(yol);
    QStringList adlar;
    for (auto rs = c.query("SELECT Soyadi FROM Musteri ORDER BY MusteriNo"); !rs->eof(); rs->moveNext())
        adlar << rs->value(0).toString();
    // Every read of a file also checks its structure, and a failure counts against the calling
    // test.
    EXPECT_EQ(deger(c, "PRAGMA integrity_check").toString(), "ok") << yol.toStdString();
    return adlar;
}

// The same list through the program's connection, to show that the connection works again after a
// run and sees the right data.
QStringList baglantiMusterileri()
{
    QStringList adlar;
    for (auto rs = db::Baglanti().query("SELECT Soyadi FROM Musteri ORDER BY MusteriNo"); !rs->eof(); rs->moveNext())
        adlar << rs->value(0).toString();
    return adlar;
}

// ---------------------------------------------------------------- search-key rebuild

TEST(AramaBilgisi, BosParcalarVeTirnakIleAnahtarlarYenidenYapilir)
{
    test::Env env;
    test::ScriptedSeam seam;
    // Surname, first name and father's name are joined without blanks or points, so this one
    // becomes "YılmazAliRızaH". The apostrophe in the next customer's name must survive and must
    // not break the update.
    musteriEkle(1, "Yılmaz", "Ali Rıza", "H.");
    musteriEkle(2, "O'Neil", "Mary", "");
    musteriEkle(3, QVariant(), "Veli", QVariant());   // Null parts count as empty, the rest go on
    musteriEkle(4, "Kaya", QVariant(), "M. Emin");
    musteriEkle(5, QVariant(), QVariant(), QVariant());

    AramaBilgisiGuncelle();

    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Müşterilerin Arama Bilgileri Güncellendi");
    EXPECT_EQ(seam.last().title, "Doruval");
    EXPECT_EQ(seam.last().icon, ui::Icon::None);
    const std::vector<std::pair<int, QString>> beklenen = {
        {1, "YılmazAliRızaH"}, {2, "O'NeilMary"}, {3, "Veli"}, {4, "KayaMEmin"}, {5, ""}};
    for (const auto& [no, anahtar] : beklenen) {
        const QVariant v = deger("SELECT Aranacak FROM Musteri WHERE MusteriNo = ?", {no});
        // A customer whose parts are all Null gets an empty key, not a Null one; toString() alone
        // would not tell the two apart.
        EXPECT_FALSE(v.isNull()) << no;
        EXPECT_EQ(v.toString(), anahtar) << no;
    }
}

TEST(AramaBilgisi, BasarisizGuncellemeHicbirAnahtariDegistirmez)
{
    test::Env env;
    test::ScriptedSeam seam;
    musteriEkle(1, "Yılmaz", "Ali", "");
    musteriEkle(2, "Kaya", "Veli", "");
    // The trigger rejects customer 2 alone. If the rows were committed one by one, customer 1
    // could keep a new key; the count of 2 at the end demands that the rebuild is undone as a
    // whole.
    db::Baglanti().exec("CREATE TRIGGER ret BEFORE UPDATE OF Aranacak ON Musteri WHEN NEW.MusteriNo = 2 "
                        "BEGIN SELECT RAISE(ABORT, 'kilitli'); END");

    AramaBilgisiGuncelle();

    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_TRUE(seam.last().text.startsWith("Bir Hata Oluştu\n")) << seam.last().text.toStdString();
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(deger("SELECT COUNT(*) FROM Musteri WHERE Aranacak = 'eski'").toInt(), 2);
}

// ---------------------------------------------------------------- settings backup and export

class AyarYedek : public ::testing::Test {
protected:
    // Fills the settings by hand instead of loading them. The numbers cover the forms the backup
    // has to write: positive, negative, zero and the lowest 16-bit value. HaftaSonu,
    // DetayBasBosluk, SadeceGoster, PulBedeli and DetayLimit are set too, although the backup must
    // leave them out.
    void SetUp() override
    {
        kayitli_ = ProgramAyarlari;
        ProgramAyarlariT a;
        a.BasBosluk = 11;
        a.SonBosluk = -5;
        a.IlaveGun = 0;
        a.HaftaSonu = true;
        a.SozlesmeYazici = "LPT1";
        a.FaturaYazici = "fatura.prn";
        a.IsimBas = 24;
        a.TarihAtla = 4;
        a.VergiAtla = 5;
        a.TarihBas = 59;
        a.VergiBas = 22;
        a.TutarSatirAtla = 4;
        a.TutarBas = 58;
        a.DetaySatirAtla = 9;
        a.YeniSayfaAtla = -32768;
        a.DetayBasBosluk = 3;
        a.Sayfabasi = false;
        a.MasrafGoster = true;
        a.SadeceGoster = true;
        a.PulBedeli = true;
        a.DetayLimit = 22;
        ProgramAyarlari = a;
        // Leaves the layout table empty, so the export holds just the rows a test adds.
        db::Baglanti().exec("DELETE FROM SozlesmeTanim");
    }
    // ProgramAyarlari is global to the process, so later tests would otherwise see these values.
    void TearDown() override { ProgramAyarlari = kayitli_; }

    // The list must hold eight values in the order of the columns named here.
    void satirEkle(const QVariantList& v)
    {
        db::Baglanti().exec("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)", v);
    }

    // Members are constructed before SetUp runs, so the test environment is in place when SetUp
    // uses the database.
    test::Env env;
    test::ScriptedSeam seam;
    ProgramAyarlariT kayitli_;
};

TEST_F(AyarYedek, AnahtarlarVeDuzenDosyasiBaytBayt)
{
    // The rows go in as ID 2, 1, 3 and must come out as 1, 3, 2. That matches neither the order of
    // insertion nor that of ID, so only the sort by SIRA and SUTUN gives it.
    satirEkle({2, 4, 1, "T", "Müşteri'nin Ünvanı: Şişli", 25, 0, "TURKCE"});
    satirEkle({1, 3, 1, "S", "AdSoyad", 30, 0, QVariant()});
    satirEkle({3, 3, 2, "N", "Tutar", 12, 2, ""});

    AyarYedekAl();

    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Ayarların Yedeği Alındı");
    EXPECT_EQ(seam.last().title, "TAMAM");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);

    // The settings file's own form (written through IniYaz): only the 16 keys, numbers with a
    // blank in place of a plus sign, the flags as 1 and 0.
    EXPECT_EQ(oku(env.dir() + "/Yedek_Doruval.ini"),
              QByteArray("[Fatura]\n"
                         "BasBosluk= 11\n"
                         "SonBosluk=-5\n"
                         "Printer=fatura.prn\n"
                         "IsimBas= 24\n"
                         "TarihAtla= 4\n"
                         "VergiAtla= 5\n"
                         "TarihBas= 59\n"
                         "VergiBas= 22\n"
                         "TutarSatirAtla= 4\n"
                         "TutarBas= 58\n"
                         "DetaySatirAtla= 9\n"
                         "YeniSayfaAtla=-32768\n"
                         "Sayfabasi=0\n"
                         "[Hesap]\n"
                         "IlaveGun= 0\n"
                         "[Sozlesme]\n"
                         "Printer=LPT1\n"
                         "MasrafGoster=1\n"));

    // Windows-1254 bytes, CR LF, rows by SIRA then SUTUN, Null as two quotes, quotes inside unchanged.
    const QByteArray beklenen =
        "'ID';'SIRA';'SUTUN';'TIP';'ALAN';'BOY';'DECIMAL';'FORMAT';\r\n"
        "'1';'3';'1';'S';'AdSoyad';'30';'0';'';\r\n"
        "'3';'3';'2';'N';'Tutar';'12';'2';'';\r\n"
        "'2';'4';'1';'T';'M\xFC\xFEteri'nin \xDCnvan\xFD: \xDEi\xFEli';'25';'0';'TURKCE';\r\n";
    EXPECT_EQ(oku(env.dir() + "/SozlesmeTanim.txt"), beklenen);
}

TEST_F(AyarYedek, BosDuzenTablosuYalnizBaslikSatiri)
{
    // An export from an earlier run has to be replaced, not extended.
    QFile eski(env.dir() + "/SozlesmeTanim.txt");
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.write("eski içerik, daha uzun bir satır\r\nve bir satır daha\r\n");
    eski.close();

    AyarYedekAl();

    EXPECT_EQ(seam.last().text, "Ayarların Yedeği Alındı");
    EXPECT_EQ(oku(env.dir() + "/SozlesmeTanim.txt"),
              QByteArray("'ID';'SIRA';'SUTUN';'TIP';'ALAN';'BOY';'DECIMAL';'FORMAT';\r\n"));
}

// The settings backup is written before the layout export. If the first is blocked, neither file
// appears; if the second is, the first stays behind although the command reports an error.
TEST_F(AyarYedek, YazilamayanYedekBildirilir)
{
    struct Durum {
        const char* engellenen;      // a folder stands where this file must go
        bool iniYazilir;             // whether the settings backup is there afterwards
    };
    for (const Durum d : {Durum{"Yedek_Doruval.ini", false}, Durum{"SozlesmeTanim.txt", true}}) {
        SCOPED_TRACE(d.engellenen);
        for (const char* ad : {"Yedek_Doruval.ini", "SozlesmeTanim.txt"}) {
            QFile::remove(env.dir() + "/" + ad);
            // The previous round may have left a file or a filled folder under either name, so
            // both kinds are cleared.
            QDir(env.dir() + "/" + ad).removeRecursively();
        }
        // The subfolder keeps the blocking folder from being empty, so it cannot be removed or
        // replaced by a plain rmdir or rename.
        QDir().mkpath(env.dir() + "/" + d.engellenen + "/dolu");
        seam.clear();

        AyarYedekAl();

        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_TRUE(seam.last().text.startsWith("Bir Hata Oluştu\n")) << seam.last().text.toStdString();
        // A reason has to follow the fixed first line of the message.
        EXPECT_GT(seam.last().text.size(), QString("Bir Hata Oluştu\n").size());
        EXPECT_EQ(seam.last().title, "HATA");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(QFileInfo(env.dir() + "/Yedek_Doruval.ini").isFile(), d.iniYazilir);
        EXPECT_FALSE(QFileInfo(env.dir() + "/SozlesmeTanim.txt").isFile());
    }
}

TEST_F(AyarYedek, DuzenDosyasiBaglantiyaBoruyaYazilmazDoluDiskteEskisiKalir)
{
    const QString tanim = env.dir() + "/SozlesmeTanim.txt";
    // Sixty rows of about 80 bytes make an export of some 4.9 KB, large enough to hit the limit
    // set further down, which the small settings backup stays under.
    for (int i = 1; i <= 60; ++i)
        satirEkle({i, i, 1, "T", QString(40, QChar('x')), 40, 0, "TURKCE"});
    // Taken after the inserts, so a later difference can only come from the run.
    const QByteArray vtOnce = oku(env.dbPath());
    struct Durum {
        const char* ad;
        std::function<void()> hazirla;
        const char* neden;            // in the message, in Turkish
        std::function<void()> sonra;  // what must hold afterwards
    } durumlar[] = {
        {"a link to the database",
         [&] { ASSERT_EQ(::symlink(QFile::encodeName(env.dbPath()).constData(), QFile::encodeName(tanim).constData()), 0); },
         "sembolik bağlantı",
         [&] {
             // The link must still be there, and nothing may have been written through it into the
             // database.
             EXPECT_TRUE(QFileInfo(tanim).isSymLink());
             EXPECT_EQ(oku(env.dbPath()), vtOnce);
         }},
        {"a FIFO without a reader", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(tanim).constData(), 0644), 0); }, "FIFO",
         [&] { EXPECT_FALSE(QFileInfo(tanim).isFile()); }},
        {"a full disk",
         [&] {
             // An earlier export that has to survive: a failed write may not cost the user the
             // last good copy.
             QFile f(tanim);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("önceki dışa aktarım\r\n");
         },
         "Dosya çok büyük", [&] { EXPECT_EQ(oku(tanim), QByteArray("önceki dışa aktarım\r\n")); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Removes a link itself and not its target, so the database outlives the first round.
        QFile::remove(tanim);
        d.hazirla();
        seam.clear();
        {
            // The block ends the disk limit right after the run, before the checks.
            test::DoluDisk dolu;   // the settings backup fits, the export does not
            AyarYedekAl();
        }

        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_TRUE(seam.last().text.startsWith("Bir Hata Oluştu\n")) << seam.last().text.toStdString();
        EXPECT_TRUE(seam.last().text.contains("SozlesmeTanim.txt")) << seam.last().text.toStdString();
        EXPECT_TRUE(seam.last().text.contains(QString::fromUtf8(d.neden))) << seam.last().text.toStdString();
        d.sonra();
        // The names start with a point, so QDir lists them only with the Hidden flag. No temporary
        // file may remain after a failure.
        EXPECT_EQ(QDir(env.dir()).entryList({".doruval-*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST_F(AyarYedek, IlerlemePenceresiNeYazildiginiSoyler)
{
    // The record outlives a single command, so it is cleared to hold this run's texts alone.
    ui::ilerlemeKaydiniSil();
    AyarYedekAl();
    EXPECT_EQ(ui::ilerlemeKaydi(), (QStringList{"Ayarların yedeği alınıyor: Yedek_Doruval.ini",
                                                "Sözleşme alanları yazılıyor: SozlesmeTanim.txt"}));
    EXPECT_EQ(ui::Ilerleme::acik(), nullptr);
    EXPECT_EQ(seam.last().text, "Ayarların Yedeği Alındı");
}

// ---------------------------------------------------------------- compaction

TEST(Bakim, DosyaAdlari)
{
    // The work file and the dated backup stay in the database's folder and keep its extension. The
    // date is written as day, month and year with leading zeros: 7 March 2005 gives 07032005.
    EXPECT_EQ(BakimIsDosyasi("/p/doruval.mdb"), "/p/doruval_new.mdb");
    EXPECT_EQ(BakimYedekDosyasi("/p/doruval.mdb", QDate(2005, 3, 7)), "/p/doruval_07032005.mdb");
    EXPECT_EQ(BakimYedekDosyasi("/p/doruval.mdb", QDate(2012, 11, 25)), "/p/doruval_25112012.mdb");
}

// The steps in the order the run passes them. The tests below fail or kill a run at each entry, so
// a new step has to be added here to be covered.
const BakimAdimi kAdimlar[] = {BakimAdimi::BaglantiKapat, BakimAdimi::Kilitle,    BakimAdimi::IsDosyasiSil,
                               BakimAdimi::Sikistir,      BakimAdimi::YedekBagla, BakimAdimi::YeniAdVer,
                               BakimAdimi::BaglantiAc};

class Sikistirma : public ::testing::Test {
protected:
    void SetUp() override
    {
        musteriEkle(1, "Birinci", "", "");
        // Some churn, so the compacted copy differs from its source.
        for (int i = 100; i < 400; ++i)
            musteriEkle(i, QString(20, QChar('x')), "", "");
        // Customers 100 to 399 go again, so each test starts with "Birinci" alone.
        db::Baglanti().exec("DELETE FROM Musteri WHERE MusteriNo >= 100");
    }
    // These paths are spelled out instead of asking BakimIsDosyasi and BakimYedekDosyasi, so the
    // tests do not depend on the functions that the run may use itself.
    QString vt() const { return env.dir() + "/doruval.mdb"; }
    QString is() const { return env.dir() + "/doruval_new.mdb"; }
    QString yedek() const { return env.dir() + "/doruval_07032005.mdb"; }
    // Files of a run that must not outlive it.
    QStringList artiklar() const
    {
        QStringList a;
        // exists() follows a link and is false when its target is gone, so a dangling link needs
        // the second question.
        for (const QString& y : {is(), BakimYedekGecici(vt())})
            if (QFileInfo(y).exists() || QFileInfo(y).isSymLink())
                a << y;
        return a;
    }
    // A fixed day makes the backup's name predictable; it has to match the date in yedek().
    const QDate gun{2005, 3, 7};

    test::Env env;
    test::ScriptedSeam seam;
};

TEST_F(Sikistirma, IlerlemePenceresiHerAdimiSayar)
{
    ui::ilerlemeKaydiniSil();
    std::vector<std::pair<long long, long long>> sayimlar;   // (done, total) at each step
    // The hook is called when a step begins, before that step is counted. The first call therefore
    // sees 0 of 7 and the last 6 of 7.
    VeriTabaniBakimi(gun, [&](BakimAdimi) {
        ASSERT_NE(ui::Ilerleme::acik(), nullptr);
        sayimlar.emplace_back(ui::Ilerleme::acik()->tamam(), ui::Ilerleme::acik()->toplam());
    });
    EXPECT_EQ(ui::Ilerleme::acik(), nullptr);   // closed before the closing message
    EXPECT_EQ(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    const std::vector<std::pair<long long, long long>> beklenen = {{0, 7}, {1, 7}, {2, 7}, {3, 7},
                                                                   {4, 7}, {5, 7}, {6, 7}};
    EXPECT_EQ(sayimlar, beklenen);
    const QStringList kayit = ui::ilerlemeKaydi();
    EXPECT_TRUE(kayit.contains("Veri tabanı bakımı: veri tabanı sıkıştırılıyor")) << kayit.join('|').toStdString();
    EXPECT_TRUE(kayit.contains("Veri tabanı bakımı: günün yedeği alınıyor")) << kayit.join('|').toStdString();
    EXPECT_EQ(musteriler(vt()), QStringList{"Birinci"});
}

TEST_F(Sikistirma, OncekiDosyaTarihliAdlaKalir)
{
    // The leftover is not a database, so a run that reused it instead of starting afresh would
    // fail.
    QFile artik(is());   // left over from a failed run
    ASSERT_TRUE(artik.open(QIODevice::WriteOnly));
    artik.write("yarım kalmış");
    artik.close();

    VeriTabaniBakimi(gun);

    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    EXPECT_EQ(seam.last().title, "BAKIM");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
    EXPECT_FALSE(QFileInfo::exists(is()));
    EXPECT_EQ(musteriler(yedek()), QStringList{"Birinci"});
    EXPECT_EQ(musteriler(vt()), QStringList{"Birinci"});
    // Not strictly smaller, since a compacted copy may end up the same size.
    EXPECT_LE(QFileInfo(vt()).size(), QFileInfo(yedek()).size());
    ASSERT_TRUE(db::Baglanti().isOpen());
    EXPECT_EQ(db::Baglanti().path(), vt());
    // Writes through the reopened connection and reads back through another, which shows that it
    // is attached to the new file and not to the one that became the backup.
    musteriEkle(2, "İkinci", "", "");   // the reopened connection writes
    EXPECT_EQ(musteriler(vt()), (QStringList{"Birinci", "İkinci"}));
}

TEST_F(Sikistirma, AyniGunIkinciBakimGununYedeginiYeniler)
{
    VeriTabaniBakimi(gun);
    musteriEkle(2, "İkinci", "", "");
    // The second run on the same day replaces that day's backup, so it now holds the customer
    // added in between. No second copy or work file may appear beside it.
    VeriTabaniBakimi(gun);

    EXPECT_EQ(seam.texts(), (std::vector<QString>{"Veri Tabanı Bakımı Yapıldı", "Veri Tabanı Bakımı Yapıldı"}));
    EXPECT_EQ(musteriler(yedek()), (QStringList{"Birinci", "İkinci"}));
    QStringList mdb = QDir(env.dir()).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    EXPECT_EQ(mdb, (QStringList{"doruval.mdb", "doruval_07032005.mdb"}));

    // Another day gets a file of its own and leaves the earlier backup alone.
    VeriTabaniBakimi(gun.addDays(1));
    EXPECT_TRUE(QFileInfo::exists(env.dir() + "/doruval_08032005.mdb"));
    EXPECT_TRUE(QFileInfo::exists(yedek()));
}

// An error at any step must leave the database in place, the connection open on it and no work
// files behind, with one message to the user.
TEST_F(Sikistirma, HerAdimdakiHatadaVeriTabaniKullanilirKalir)
{
    for (BakimAdimi hatali : kAdimlar) {
        SCOPED_TRACE(static_cast<int>(hatali));
        seam.clear();
        std::vector<BakimAdimi> gorulen;
        VeriTabaniBakimi(gun, [&](BakimAdimi a) {
            // Recorded before the throw, so that the last entry shows that the run stopped at the
            // failing step and went no further.
            gorulen.push_back(a);
            if (a == hatali)
                throw db::Error("deneme hatası");
        });

        EXPECT_EQ(gorulen.back(), hatali);
        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_EQ(seam.last().text, "Bir Problem Oldu, Program Kullanılıyor Olabilir, Çıkıp Tekrar Deneyin");
        EXPECT_EQ(seam.last().title, "UYARI");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(musteriler(vt()), QStringList{"Birinci"});
        // Only after the one rename has the run made its backup.
        EXPECT_EQ(QFileInfo::exists(yedek()), hatali == BakimAdimi::BaglantiAc);
        EXPECT_EQ(artiklar(), QStringList{});
        ASSERT_TRUE(db::Baglanti().isOpen());
        EXPECT_EQ(db::Baglanti().path(), vt());
        EXPECT_EQ(baglantiMusterileri(), QStringList{"Birinci"});
    }
    // Nothing left behind keeps the next run from working.
    seam.clear();
    // The backup left by the last failed round carries the same date, so this run also has to
    // replace it.
    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    EXPECT_EQ(musteriler(vt()), QStringList{"Birinci"});
}

TEST_F(Sikistirma, SilinemeyenGunYedegiDosyayaDokunmaz)
{
    // The folder is not empty, so it cannot simply be overwritten. The run has to give up before
    // the database itself is touched.
    QDir().mkpath(yedek() + "/dolu");   // a folder where the day's backup goes

    VeriTabaniBakimi(gun);

    EXPECT_EQ(seam.last().text, "Bir Problem Oldu, Program Kullanılıyor Olabilir, Çıkıp Tekrar Deneyin");
    EXPECT_EQ(musteriler(vt()), QStringList{"Birinci"});
    EXPECT_TRUE(QFileInfo(yedek()).isDir());
    ASSERT_TRUE(db::Baglanti().isOpen());
    EXPECT_EQ(baglantiMusterileri(), QStringList{"Birinci"});
}

TEST_F(Sikistirma, AcikPencereVarkenYapilmaz)
{
    QMainWindow frame;
    auto* alan = new QMdiArea(&frame);
    frame.setCentralWidget(alan);
    ui::setFrame(&frame, alan);
    auto* arka = new QLabel("arka");
    // The windows in this test are plain labels; the object name is what marks them as background,
    // settings, about box or customer window.
    arka->setObjectName("frmbackground");
    alan->addSubWindow(arka)->show();

    auto* pencere = new QLabel("müşteri");
    pencere->setObjectName("frmMusteri");
    QMdiSubWindow* alt = alan->addSubWindow(pencere);
    alt->show();

    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().title, "UYARI");
    // The exact wording is left open; what counts is that the run did not report success and made
    // no backup.
    EXPECT_NE(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    EXPECT_FALSE(QFileInfo::exists(yedek()));
    EXPECT_TRUE(db::Baglanti().isOpen());

    // The background, the settings window and the about box hold no result sets: they do not
    // keep the compaction from running.
    for (const char* ad : {"frmIni", "frmhakkinda"}) {
        auto* w = new QLabel(ad);
        w->setObjectName(ad);
        alan->addSubWindow(w)->show();
    }
    // Deleting the subwindow takes the customer window out of the area while the other three stay
    // open, so the next run shows that those do not block it.
    delete alt;
    seam.clear();
    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    EXPECT_TRUE(QFileInfo::exists(yedek()));
    // The frame is a local object, so the global pointers to it must be cleared before it is
    // destroyed.
    ui::setFrame(nullptr, nullptr);
}

TEST_F(Sikistirma, HerAdimdaOldurulenBakimSonrasiVeriTabaniTam)
{
    // A customer committed just before the run must be in doruval.mdb whatever moment the
    // process dies at; the dying process is a child, so the files are what a real kill leaves.
    int sira = 0;
    for (BakimAdimi oldurulen : kAdimlar) {
        SCOPED_TRACE(static_cast<int>(oldurulen));
        const QString ad = QStringLiteral("Son%1").arg(++sira);
        // The numbers rise from 1001, so the newest customer is the last in the list that
        // musteriler() returns.
        musteriEkle(1000 + sira, ad, "", "");
        // An SQLite connection must not be carried across a fork, so it is closed before the
        // process splits. This also means that the customer is committed by then.
        db::Baglanti().close();
        const pid_t cocuk = ::fork();
        ASSERT_GE(cocuk, 0);
        if (cocuk == 0) {
            // SIGKILL cannot be caught and runs no destructors, so the child gets no chance to
            // tidy up its files.
            VeriTabaniBakimi(gun, [&](BakimAdimi a) {
                if (a == oldurulen)
                    ::kill(::getpid(), SIGKILL);
            });
            ::_exit(3);   // never reached
        }
        int durum = 0;
        ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
        // Any other ending, such as exit code 3, would mean that the run never reached the step,
        // and the round would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(durum) && WTERMSIG(durum) == SIGKILL) << durum;

        const QStringList m = musteriler(vt());
        EXPECT_EQ(m.first(), "Birinci");
        EXPECT_EQ(m.last(), ad);
        // "Birinci" plus one customer for each round so far: none may be lost in an earlier kill
        // or appear twice.
        EXPECT_EQ(m.size(), sira + 1);
        // The next round inserts through the program's connection, which was closed before the
        // fork.
        db::Baglanti().open(vt());   // the program starts again on it
    }
    // What the killed runs left does not keep the next one from working, nor outlives it.
    seam.clear();
    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    EXPECT_EQ(musteriler(vt()).size(), sira + 1);
    EXPECT_EQ(artiklar(), QStringList{});
}

TEST_F(Sikistirma, IkinciYaziciVarkenYazilanKaybolmaz)
{
    // Another program's connection, opened before the run.
    db::Connection diger;
    // Stays open through both runs below, so it still refers to the file that the second run turns
    // into the backup.
    diger.open(vt());

    // It holds a write transaction: the run is refused and changes nothing; its commit lands
    // in doruval.mdb.
    diger.exec("BEGIN IMMEDIATE");
    // BEGIN IMMEDIATE has already taken the write lock, so this row is pending while the run tries
    // to start.
    diger.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Aranacak) VALUES (7, 'Diğer', 'Diğer')");
    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().text, "Bir Problem Oldu, Program Kullanılıyor Olabilir, Çıkıp Tekrar Deneyin");
    EXPECT_FALSE(QFileInfo::exists(yedek()));
    EXPECT_EQ(artiklar(), QStringList{});
    diger.exec("COMMIT");
    EXPECT_EQ(musteriler(vt()), (QStringList{"Birinci", "Diğer"}));
    ASSERT_TRUE(db::Baglanti().isOpen());
    EXPECT_EQ(baglantiMusterileri(), (QStringList{"Birinci", "Diğer"}));

    // Idle during the run, it writes afterwards: the write is refused rather than stored in
    // the file that became the backup, where nobody would see it.
    seam.clear();
    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    EXPECT_THROW(diger.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Aranacak) VALUES (8, 'Geç', 'Geç')"),
                 db::Error);
    diger.close();
    // Neither file may contain "Geç": the refused write must have left no trace in the backup or
    // in the database.
    EXPECT_EQ(musteriler(yedek()), (QStringList{"Birinci", "Diğer"}));
    EXPECT_EQ(musteriler(vt()), (QStringList{"Birinci", "Diğer"}));
}

TEST_F(Sikistirma, BaskaSurectekiYaziciIleDeAyni)
{
    // The same with the writer in a process of its own, the file locks those of the system.
    int ileri[2], geri[2];
    // ileri carries letters from parent to child, geri from child to parent. The sequence is h
    // (transaction held), g (go on), c (committed), g (go on), then the result. Each side waits
    // for the other's letter, so the steps interleave the same way every time.
    ASSERT_EQ(::pipe(ileri), 0);
    ASSERT_EQ(::pipe(geri), 0);
    // Blocks until a letter arrives. A failed read gives '?', which matches none of the expected
    // letters.
    auto bekle = [](int fd) {
        char c = 0;
        return ::read(fd, &c, 1) == 1 ? c : '?';
    };
    auto gonder = [](int fd, char c) { return ::write(fd, &c, 1) == 1; };
    const pid_t cocuk = ::fork();
    ASSERT_GE(cocuk, 0);
    // The child must leave through _exit. Returning would run the rest of the test, and the
    // destructors of the fixture it shares with the parent, a second time.
    if (cocuk == 0) {
        // Stays 'x' if something other than the late write fails, so the parent can tell that from
        // a refusal ('y') or an accepted write ('n').
        char sonuc = 'x';
        try {
            db::Connection diger;
            diger.open(vt());
            diger.exec("BEGIN IMMEDIATE");
            diger.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Aranacak) VALUES (7, 'Diğer', 'Diğer')");
            gonder(geri[1], 'h');   // holding its write transaction
            bekle(ileri[0]);
            diger.exec("COMMIT");
            // Sent after the commit, so the parent does not read the database before the row is in
            // it.
            gonder(geri[1], 'c');
            bekle(ileri[0]);        // the compaction has run meanwhile
            try {
                diger.exec("INSERT INTO Musteri (MusteriNo, Soyadi, Aranacak) VALUES (8, 'Geç', 'Geç')");
                sonuc = 'n';
            } catch (const db::Error&) {
                sonuc = 'y';
            }
        } catch (...) {
        }
        gonder(geri[1], sonuc);
        ::_exit(0);
    }
    ASSERT_EQ(bekle(geri[0]), 'h');
    // The child is waiting for its letter with the transaction open, so the lock is held during
    // this whole run.
    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().text, "Bir Problem Oldu, Program Kullanılıyor Olabilir, Çıkıp Tekrar Deneyin");
    EXPECT_FALSE(QFileInfo::exists(yedek()));
    gonder(ileri[1], 'g');
    ASSERT_EQ(bekle(geri[0]), 'c');
    EXPECT_EQ(musteriler(vt()), (QStringList{"Birinci", "Diğer"}));

    seam.clear();
    VeriTabaniBakimi(gun);
    EXPECT_EQ(seam.last().text, "Veri Tabanı Bakımı Yapıldı");
    // Sent after the second run has finished, so the child's write meets the exchanged files.
    gonder(ileri[1], 'g');
    EXPECT_EQ(bekle(geri[0]), 'y');   // its late write was refused
    int durum = 0;
    ::waitpid(cocuk, &durum, 0);
    for (int fd : {ileri[0], ileri[1], geri[0], geri[1]})
        ::close(fd);
    EXPECT_EQ(musteriler(yedek()), (QStringList{"Birinci", "Diğer"}));
    EXPECT_EQ(musteriler(vt()), (QStringList{"Birinci", "Diğer"}));
}

TEST_F(Sikistirma, DoluDiskDoluDiskOlarakBildirilir)
{
    // The work file is written to a device that is always full (ENOSPC on every write).
    ASSERT_TRUE(QFileInfo("/dev/full").exists());
    // The link is placed when the compaction step begins, after IsDosyasiSil has cleared that
    // name. Set up any earlier, it would be deleted with the leftovers.
    VeriTabaniBakimi(gun, [&](BakimAdimi a) {
        if (a == BakimAdimi::Sikistir) {
            ASSERT_TRUE(QFile::link("/dev/full", is()));
        }
    });

    ASSERT_EQ(seam.shown().size(), 1u);
    // A full disk gets a text of its own that tells the user what to do, instead of the general
    // one about the program being in use.
    EXPECT_EQ(seam.last().text, "Diskte yer kalmadı, Veri Tabanı Bakımı yapılamadı. Yer açıp tekrar deneyin.");
    EXPECT_EQ(seam.last().title, "UYARI");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    // The work file is a link here, and it must be removed like an ordinary one.
    EXPECT_EQ(artiklar(), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(yedek()));
    EXPECT_EQ(musteriler(vt()), QStringList{"Birinci"});
    ASSERT_TRUE(db::Baglanti().isOpen());
    EXPECT_EQ(baglantiMusterileri(), QStringList{"Birinci"});
}

} // namespace
