// Schema upgrades and the currency conversion, each on an old database and again on its result.
#include "core/Bakim.h"
#include "core/Sema.h"
#include "core/Yukselt.h"
#include "core/frmMain.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/Windows.h"
#include "support/Fixture.h"
#include "support/Seam.h"

#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The frame's title at rest. Commands change it while they work, and the tests expect it back once
// they end.
const QString kBaslik = "Firma - YTL Doruval Bilgi İşlem Sistemi. V.2.3";

// First column of the first row. No row and a stored Null both give a null QVariant, so a test
// that must tell them apart has to count rows.
QVariant deger(const QString& sql, const QVariantList& p = {})
{
    auto rs = db::Baglanti().query(sql, p);
    return rs->eof() ? QVariant() : rs->value(0);
}

void exec(const QString& sql, const QVariantList& p = {}) { db::Baglanti().exec(sql, p); }

QStringList kolonlar(const QString& tablo)
{
    QStringList k;
    for (auto rs = db::Baglanti().query("SELECT name || ' ' || type FROM pragma_table_info(?)", {tablo});
         !rs->eof(); rs->moveNext())
        k << rs->value(0).toString();
    return k;
}

QString nesneSql(const QString& ad)
{
    // SQLite keeps the text of each CREATE statement, so equal strings mean an identical
    // definition. A missing object gives an empty string.
    return deger("SELECT sql FROM sqlite_master WHERE name = ?", {ad}).toString();
}

// Every row of a table as text, to see that a command changed nothing.
QString tabloMetni(const QString& tablo)
{
    QString s;
    // The fixed order makes two snapshots comparable. The table name is joined in as text because
    // SQL cannot bind an identifier.
    for (auto rs = db::Baglanti().query("SELECT * FROM " + tablo + " ORDER BY 1, 2"); !rs->eof(); rs->moveNext()) {
        // The column name goes in with each value, so an added column shows up as a difference
        // too, and Null is spelled out to tell it from an empty text.
        for (int i = 0; i < rs->fieldCount(); ++i)
            s += rs->fieldName(i) + "=" + (rs->value(i).isNull() ? "Null" : rs->value(i).toString()) + ";";
        s += "\n";
    }
    return s;
}

QString semaMetni()
{
    QString s;
    // Sorted by name, so an object dropped and made again with the same text leaves the snapshot
    // equal, whatever its place in the catalogue.
    for (auto rs = db::Baglanti().query("SELECT name, sql FROM sqlite_master ORDER BY name"); !rs->eof(); rs->moveNext())
        s += rs->value(0).toString() + ":" + rs->value(1).toString() + "\n";
    return s;
}

// Records, with every box, the frame's title at that moment; runs a step while a question is open.
class Seam : public test::ScriptedSeam {
public:
    ui::Answer message(const ui::Shown& box) override
    {
        // Taken before the base class answers, so it is the title the user would see behind the
        // open box. It is empty when no frame is set.
        basliklar.push_back(ui::frame() ? ui::frame()->windowTitle() : QString());
        // Runs before the answer is given, hence inside the command that asked, which is how a
        // test tries to start a second command during the first.
        if (box.buttons == ui::Buttons::YesNo && soruda)
            soruda();
        return test::ScriptedSeam::message(box);
    }
    // One entry for each box. In a test that runs one confirmed command, index 0 goes with the
    // question and index 1 with the closing message.
    std::vector<QString> basliklar;
    std::function<void()> soruda;
};

// The command's Yes/No question, then "İşlem Tamamlandı", both titled "DİKKAT".
void soruVeTamam(const Seam& seam, const QString& soru)
{
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(seam.shown()[0].text, soru);
    EXPECT_EQ(seam.shown()[0].title, "DİKKAT");
    EXPECT_EQ(seam.shown()[0].icon, ui::Icon::Question);
    EXPECT_EQ(seam.shown()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(seam.shown()[1].text, "İşlem Tamamlandı");
    EXPECT_EQ(seam.shown()[1].title, "DİKKAT");
    EXPECT_EQ(seam.shown()[1].icon, ui::Icon::Information);
}

class Yukselt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame takes ownership of the area, which is why alan is a plain pointer that nobody
        // deletes.
        frame.setCentralWidget(alan);
        frame.setWindowTitle(kBaslik);
        ui::setFrame(&frame, alan);
        // Connected after the title is set, so the list holds only the changes that the commands
        // make.
        QObject::connect(&frame, &QWidget::windowTitleChanged, [this](const QString& t) { basliklar << t; });
    }
    // The frame is a member and is about to be destroyed, so ui must not keep a pointer to it.
    void TearDown() override { ui::setFrame(nullptr, nullptr); }

    test::Env env;
    Seam seam;
    QMainWindow frame;
    QMdiArea* alan = new QMdiArea;
    // Every title change in order, while seam.basliklar samples the title only when a box appears.
    QStringList basliklar;
};

// ---------------------------------------------------------------- start-up

TEST_F(Yukselt, BaslangictaEksikDizinlerBirKezYapilir)
{
    // Taken before the indexes are dropped, so the repaired schema is compared with that of a new
    // database, statement text included.
    const QString sema = semaMetni();
    const QStringList adlar{"Sozlesme_Gelir", "Fatura_Vergi", "Sozlesme_Gun", "SozlesmeDetay_Banka",
                            "SozlesmeDetay_Liste"};
    for (const QString& ad : adlar)
        exec("DROP INDEX " + ad);
    ui::ilerlemeKaydiniSil();
    BaslangicYukselt();
    // Each made as a new file has it, under a window that names what is being made.
    EXPECT_EQ(semaMetni(), sema);
    const QString kayit = ui::ilerlemeKaydi().join(QLatin1Char('\n'));
    EXPECT_TRUE(kayit.contains("dizinleri oluşturuluyor")) << kayit.toStdString();
    for (const QString& ad : adlar)
        EXPECT_TRUE(kayit.contains(ad)) << ad.toStdString();
    EXPECT_TRUE(seam.shown().empty());
    EXPECT_EQ(frame.windowTitle(), kBaslik);

    // With nothing missing, the second run must open no progress window at all, so the log stays
    // empty.
    ui::ilerlemeKaydiniSil();
    BaslangicYukselt();
    EXPECT_TRUE(ui::ilerlemeKaydi().isEmpty());
    EXPECT_EQ(semaMetni(), sema);
}

// The program's own start-up runs it on the file it opens.
TEST(BaslangicYukseltmesi, EskiDosyaAcilistaDizinleriniAlir)
{
    test::Env env;
    test::ScriptedSeam seam;
    exec("DROP INDEX Sozlesme_Gelir");
    // Closed so that the main window has to open the file itself. The index is already gone from
    // that file, so finding it afterwards shows that start-up made it.
    db::Baglanti().close();
    frmMain ana;
    ASSERT_TRUE(db::Baglanti().isOpen());
    EXPECT_EQ(deger("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'Sozlesme_Gelir'").toInt(), 1);
}

// ---------------------------------------------------------------- version upgrade

TEST_F(Yukselt, VersiyonEskiVeriTabanindaIkiKez)
{
    const QString hesap = nesneSql("Hesap"), hesapDetay = nesneSql("HesapDetay");
    // An empty definition here would later match a table that was never made again, and the
    // comparison would pass for nothing.
    ASSERT_FALSE(hesap.isEmpty());
    exec("DROP TABLE Hesap");
    exec("DROP TABLE HesapDetay");
    exec("DROP VIEW SozlesmePrint");
    // An old view with a single column. The upgrade has to replace its definition, not just find
    // that a view of this name exists.
    exec("CREATE VIEW SozlesmePrint AS SELECT Sozlesme.SozlesmeNo AS SozlesmeNo FROM Sozlesme");

    VersiyonYukselt();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Versiyon Güncellemesi Yapıldı");
    EXPECT_EQ(seam.last().title, "Doruval");
    EXPECT_EQ(seam.last().icon, ui::Icon::None);
    EXPECT_EQ(nesneSql("SozlesmePrint"), SozlesmePrintSql());
    EXPECT_EQ(nesneSql("Hesap"), hesap);
    EXPECT_EQ(nesneSql("HesapDetay"), hesapDetay);
    // Doviz and Karsilik are left out, so "TRLVar" can only come from the column defaults of the
    // new table. Without either default the joined text would be Null.
    exec("INSERT INTO HesapDetay (SozlesmeID, Tip) VALUES (1, 'Çek')");
    EXPECT_EQ(deger("SELECT Doviz || Karsilik FROM HesapDetay").toString(), "TRLVar");

    const QString sema = semaMetni();
    seam.clear();
    VersiyonYukselt();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().text, "Versiyon Güncellemesi Daha Önce Çalışmış.");
    EXPECT_EQ(seam.last().title, "BİLGİ");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
    EXPECT_EQ(semaMetni(), sema);
    // The row added between the runs is still there, so the second run did not make the table
    // again.
    EXPECT_EQ(deger("SELECT COUNT(*) FROM HesapDetay").toInt(), 1);
}

TEST_F(Yukselt, VersiyonEksikTabloyuTekBasinaYapar)
{
    struct Durum {
        const char* eksik;     // the table dropped
        const char* kalan;     // the table kept, with a row that must survive
        const char* satir;
    };
    // Both directions, since each table has to be checked on its own: finding one must neither
    // stand for the other nor cause it to be replaced.
    const Durum durumlar[] = {
        {"HesapDetay", "Hesap", "INSERT INTO Hesap (SozlesmeID, SozlesmeNo) VALUES (1, 1)"},
        {"Hesap", "HesapDetay", "INSERT INTO HesapDetay (SozlesmeID, Tip) VALUES (1, 'Çek')"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.eksik);
        // The connection is closed before the file is written again and opened after, so no handle
        // stays on the old contents.
        db::Baglanti().close();   // a fresh database for each case
        test::TeslimVeritabani(env.dbPath());
        db::Baglanti().open(env.dbPath());
        seam.clear();
        const QString tanim = nesneSql(d.eksik);
        exec(QString("DROP TABLE ") + d.eksik);
        exec(d.satir);

        VersiyonYukselt();
        EXPECT_EQ(seam.texts(), std::vector<QString>{"Versiyon Güncellemesi Yapıldı"});
        EXPECT_EQ(nesneSql(d.eksik), tanim);
        // One row left means the table that was present was not dropped and made anew together
        // with the missing one.
        EXPECT_EQ(deger(QString("SELECT COUNT(*) FROM ") + d.kalan).toInt(), 1);
    }
}

TEST_F(Yukselt, VersiyonTeslimVeriTabanindaYapilmisBulur)
{
    // In the delivered database both tables and the view are already current, so the upgrade has
    // nothing to do on its very first run.
    const QString sema = semaMetni();
    VersiyonYukselt();
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Versiyon Güncellemesi Daha Önce Çalışmış."});
    EXPECT_EQ(semaMetni(), sema);
}

TEST_F(Yukselt, VersiyonHatasiHepsiniGeriAlir)
{
    struct Durum {
        const char* ad;
        std::function<void()> hazirla;
        // Only the start of the message is compared; what follows it is not part of the check.
        const char* mesajBasi;
    };
    const std::vector<Durum> durumlar = {
        // An index holding the name makes the second table's creation fail after the first was made.
        {"ikinci tablo yapılamaz",
         [] {
             exec("DROP TABLE Hesap");
             exec("DROP TABLE HesapDetay");
             exec("DROP VIEW SozlesmePrint");
             // Its text differs from the current view, so a replacement that was not rolled back
             // would show in the schema snapshot.
             exec("CREATE VIEW SozlesmePrint AS SELECT 1 AS Eski");
             exec("CREATE INDEX HesapDetay ON Kur (Doviz)");
         },
         "Bir Hata Oluştu\n"},
        {"kayıtlı sorgu yok",
         [] {
             // HesapDetay stays, so one table is missing along with the view. The message then has
             // to name the view, and Hesap must not remain behind.
             exec("DROP TABLE Hesap");
             exec("DROP VIEW SozlesmePrint");
         },
         "SozlesmePrint"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        db::Baglanti().close();   // a fresh database for each case
        test::TeslimVeritabani(env.dbPath());
        db::Baglanti().open(env.dbPath());
        seam.clear();
        d.hazirla();
        // Taken after hazirla, because a failed upgrade has to leave the damaged state it found,
        // not the delivered one.
        const QString sema = semaMetni();

        VersiyonYukselt();

        ASSERT_EQ(seam.shown().size(), 1u);
        EXPECT_TRUE(seam.last().text.startsWith(d.mesajBasi)) << seam.last().text.toStdString();
        EXPECT_EQ(seam.last().title, "HATA");
        EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
        EXPECT_EQ(semaMetni(), sema);
        // The running mark must be released on the error path as well, or no other command could
        // start afterwards.
        EXPECT_FALSE(KomutCalisiyor());
    }
}

// ---------------------------------------------------------------- stamp-duty column

TEST_F(Yukselt, PulBedeliEskiVeriTabanindaIkiKez)
{
    // Read while the column still exists, as the model for the upgraded table.
    const QStringList yeniKolonlar = kolonlar("Fatura");
    exec("ALTER TABLE Fatura DROP COLUMN PulBedeli");
    // Rows that exist before the column does, to show that the upgrade fills them too.
    exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tutar) VALUES ('A', 1, 100), ('A', 2, 200)");

    seam.answer(ui::Answer::Yes);
    PulBedeliGuncelle();

    soruVeTamam(seam, "Pul Bedeli düzenlemesi yapılacaktır. Emin misiniz?");
    // An ASSERT inside soruVeTamam returns only from that helper, so the test has to stop by
    // itself before it relies on a second box.
    if (::testing::Test::HasFatalFailure())
        return;
    // The title is already restored when the closing message appears, not just after it is
    // dismissed.
    EXPECT_EQ(seam.basliklar[1], kBaslik);
    EXPECT_EQ(basliklar, (QStringList{"Fatura Tablosu Tanımlanıyor", "Fatura Tablosu Ayarlanıyor", kBaslik}));
    // Null is not equal to 0 in SQL, so a count of two shows that both old rows were given a
    // value.
    EXPECT_EQ(deger("SELECT COUNT(*) FROM Fatura WHERE PulBedeli = 0").toInt(), 2);
    QStringList beklenen = yeniKolonlar;
    // SQLite puts an added column last, while a new database has it elsewhere, so the expected
    // list is the model with that one entry moved.
    beklenen.move(beklenen.indexOf("PulBedeli REAL"), beklenen.size() - 1);   // added at the end
    EXPECT_EQ(kolonlar("Fatura"), beklenen);

    // A value that a second fill with 0 would wipe out.
    exec("UPDATE Fatura SET PulBedeli = 1.5 WHERE FaturaNo = 2");
    seam.clear();
    basliklar.clear();
    // No answer is scripted, because the command must report that the work is done without asking.
    PulBedeliGuncelle();
    EXPECT_EQ(seam.texts(), std::vector<QString>{"Bu işlem daha önce yapılmış"});
    EXPECT_EQ(seam.last().title, "UYARI");
    EXPECT_EQ(seam.last().icon, ui::Icon::Information);
    EXPECT_TRUE(basliklar.isEmpty());
    EXPECT_EQ(deger("SELECT PulBedeli FROM Fatura WHERE FaturaNo = 2").toDouble(), 1.5);
}

TEST_F(Yukselt, PulBedeliHayirVeHata)
{
    exec("ALTER TABLE Fatura DROP COLUMN PulBedeli");
    // A row is needed for the failure below: SQLite triggers fire for each updated row, so an
    // empty table would let the UPDATE pass.
    exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tutar) VALUES ('A', 1, 100)");
    const QString sema = semaMetni();

    seam.answer(ui::Answer::No);
    PulBedeliGuncelle();
    EXPECT_EQ(seam.shown().size(), 1u);
    EXPECT_TRUE(basliklar.isEmpty());
    EXPECT_EQ(semaMetni(), sema);

    // The second statement fails: the column added by the first goes too.
    exec("CREATE TRIGGER ret BEFORE UPDATE ON Fatura BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    // A new snapshot, because the trigger is now part of the schema that has to survive.
    const QString sema2 = semaMetni();
    seam.clear();
    seam.answer(ui::Answer::Yes);
    PulBedeliGuncelle();
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_TRUE(seam.last().text.startsWith("Bir Hata Oluştu\n")) << seam.last().text.toStdString();
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.basliklar[1], kBaslik);
    EXPECT_EQ(frame.windowTitle(), kBaslik);
    EXPECT_EQ(semaMetni(), sema2);
}

// ---------------------------------------------------------------- currency conversion

class YTL : public Yukselt {
protected:
    void SetUp() override
    {
        Yukselt::SetUp();
        // The column lists are taken from the new database first. The old-lira columns are then
        // dropped, which turns it into an old one for the conversion to upgrade.
        yeniFatura = kolonlar("Fatura");
        yeniSozlesme = kolonlar("Sozlesme");
        yeniDetay = kolonlar("SozlesmeDetay");
        for (const QString& k : FaturaTLKolonlari())
            exec("ALTER TABLE Fatura DROP COLUMN " + k);
        for (const QString& k : SozlesmeTLKolonlari())
            exec("ALTER TABLE Sozlesme DROP COLUMN " + k);
        exec("ALTER TABLE SozlesmeDetay DROP COLUMN MeblagTL");

        // Old-lira rows: contracts dated before 2005, their invoices.
        exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID, Tutar, BMVergisi, TahsilMasrafi, ToplamMasraf, "
             "PulBedeli, ToplamTutar) VALUES "
             "('A', 1, 1, 5000000, 250000, 100000, 350000, 700000, 5350000), "
             "('A', 2, 2, 200000, 10000, 0, 10000, 5000, 300000)");
        // Contract 2 sits exactly on the threshold with 250000, and its FaizTutar of 900000 must
        // not make it convert.
        exec("INSERT INTO Sozlesme (SozlesmeID, Tarih, Tutar, FaizTutar) VALUES (1, '2004-12-31', 3000000, 150000), "
             "(2, '2003-02-01', 250000, 900000)");
        // The first two amounts are one lira apart on either side of the limit: 250000 stays and
        // 250001 converts.
        exec("INSERT INTO SozlesmeDetay (SozlesmeID, Meblag) VALUES (1, 250000), (1, 250001), (1, 2750000)");
        exec("DELETE FROM SozlesmeTanim");
        // One numeric and one text field, both with 0 decimals, to show that only the numeric one
        // is given decimals.
        exec("INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL]) VALUES "
             "(1, 1, 1, 'N', 'Tutar', 12, 0), (2, 1, 2, 'S', 'AdSoyad', 30, 0)");
    }
    QStringList yeniFatura, yeniSozlesme, yeniDetay;
};

TEST_F(YTL, EskiVeriTabanindaIkiKez)
{
    seam.answer(ui::Answer::Yes);
    YTLDonusturme();

    soruVeTamam(seam, "YTL ile ilgili Tablo Dönüştürmeleri Çalışacaktır. Emin misiniz?");
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(seam.basliklar[1], kBaslik);
    // All columns are defined before any amount is converted, and the last entry is the frame's
    // own title coming back.
    EXPECT_EQ(basliklar, (QStringList{"Fatura Tablosu Tanımlanıyor", "Sözleşme Tablosu Tanımlanıyor",
                                      "Çek Bilgileri Tanımlanıyor", "Fatura Tablosu Ayarlanıyor",
                                      "Sözleşme Tablosu Ayarlanıyor", "Çek Bilgileri Ayarlanıyor", kBaslik}));

    // The columns come as a new database has them (added at the end of each table).
    const QStringList fatura = kolonlar("Fatura");
    // Compared as sets because the order of the columns in Fatura may differ from a new database.
    // The other two tables are compared in order.
    EXPECT_EQ(QSet<QString>(fatura.begin(), fatura.end()), QSet<QString>(yeniFatura.begin(), yeniFatura.end()));
    EXPECT_EQ(kolonlar("Sozlesme"), yeniSozlesme);
    EXPECT_EQ(kolonlar("SozlesmeDetay"), yeniDetay);

    // The state after the first run, kept to show later that the edits made before the second run
    // really took effect.
    const QString donusmus =
        tabloMetni("Fatura") + tabloMetni("Sozlesme") + tabloMetni("SozlesmeDetay") + tabloMetni("SozlesmeTanim");
    auto sayi = [](const QString& sql) { return deger(sql); };
    EXPECT_DOUBLE_EQ(sayi("SELECT Tutar FROM Fatura WHERE FaturaNo = 1").toDouble(), 5);
    EXPECT_DOUBLE_EQ(sayi("SELECT BMVergisi FROM Fatura WHERE FaturaNo = 1").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(sayi("SELECT TahsilMasrafi FROM Fatura WHERE FaturaNo = 1").toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(sayi("SELECT ToplamMasraf FROM Fatura WHERE FaturaNo = 1").toDouble(), 0.35);
    EXPECT_DOUBLE_EQ(sayi("SELECT ToplamTutar FROM Fatura WHERE FaturaNo = 1").toDouble(), 5.35);
    // Stamp duty is not among the converted amounts: 700000 stays, where a division by a million
    // would leave 0.7.
    EXPECT_DOUBLE_EQ(sayi("SELECT PulBedeli FROM Fatura WHERE FaturaNo = 1").toDouble(), 700000);
    // Each copy keeps the amount from before the division: Tutar is now 5 and TutarTL holds
    // 5000000.
    EXPECT_EQ(sayi("SELECT TutarTL || '/' || BMVergisiTL || '/' || TahsilMasrafiTL || '/' || ToplamMasrafTL || '/' "
                   "|| ToplamTutarTL FROM Fatura WHERE FaturaNo = 1").toString(),
              "5000000.0/250000.0/100000.0/350000.0/5350000.0");
    // At or below the threshold the whole row stays, a larger total included; its copies are Null.
    EXPECT_DOUBLE_EQ(sayi("SELECT Tutar FROM Fatura WHERE FaturaNo = 2").toDouble(), 200000);
    EXPECT_DOUBLE_EQ(sayi("SELECT ToplamTutar FROM Fatura WHERE FaturaNo = 2").toDouble(), 300000);
    // coalesce gives Null only if all five copies are Null, so one condition covers them all.
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM Fatura WHERE FaturaNo = 2 AND coalesce(TutarTL, BMVergisiTL, "
                   "TahsilMasrafiTL, ToplamMasrafTL, ToplamTutarTL) IS NULL").toInt(), 1);
    EXPECT_DOUBLE_EQ(sayi("SELECT Tutar FROM Sozlesme WHERE SozlesmeID = 1").toDouble(), 3);
    EXPECT_DOUBLE_EQ(sayi("SELECT FaizTutar FROM Sozlesme WHERE SozlesmeID = 1").toDouble(), 0.15);
    EXPECT_DOUBLE_EQ(sayi("SELECT FaizTutarTL FROM Sozlesme WHERE SozlesmeID = 1").toDouble(), 150000);
    // Left whole, because the contract's Tutar of 250000 did not pass the limit.
    EXPECT_DOUBLE_EQ(sayi("SELECT FaizTutar FROM Sozlesme WHERE SozlesmeID = 2").toDouble(), 900000);
    EXPECT_TRUE(sayi("SELECT TutarTL FROM Sozlesme WHERE SozlesmeID = 2").isNull());
    // ifnull is needed because group_concat skips a Null, which would hide the unconverted first
    // row. The second shows the division at the edge: 250001 becomes 0.250001.
    EXPECT_EQ(sayi("SELECT group_concat(Meblag || ':' || ifnull(MeblagTL, 'Null'), ' ') FROM "
                   "(SELECT * FROM SozlesmeDetay ORDER BY GirisNo)").toString(),
              "250000.0:Null 0.250001:250001.0 2.75:2750000.0");
    EXPECT_EQ(sayi("SELECT group_concat(TIP || [DECIMAL], ' ') FROM (SELECT * FROM SozlesmeTanim ORDER BY ID)")
                  .toString(), "N2 S0");

    // A second run adds nothing and leaves the layout rows and the converted rows alone; a row
    // converted before whose amount is still above the threshold is not divided again.
    exec("UPDATE SozlesmeTanim SET [DECIMAL] = 3 WHERE ID = 1");
    // Over 250000 and on a contract of 2004, so by amount and date it would be divided again, to
    // 0.4. Its filled TutarTL marks it as converted.
    exec("UPDATE Sozlesme SET Tutar = 400000 WHERE SozlesmeID = 1");
    const QString sema = semaMetni();
    const QString oncesi =
        tabloMetni("Fatura") + tabloMetni("Sozlesme") + tabloMetni("SozlesmeDetay") + tabloMetni("SozlesmeTanim");
    // Guards the comparison below: if the two edits had changed nothing, an unchanged result would
    // prove little.
    EXPECT_NE(oncesi, donusmus);
    seam.clear();
    // seam.clear() belongs to the base class and does not reach this list, so it is emptied
    // separately.
    seam.basliklar.clear();
    basliklar.clear();
    seam.answer(ui::Answer::Yes);
    YTLDonusturme();
    EXPECT_EQ(seam.last().text, "İşlem Tamamlandı");
    // The columns exist now, so the three defining steps are skipped, while the amounts are still
    // gone through.
    EXPECT_EQ(basliklar, (QStringList{"Fatura Tablosu Ayarlanıyor", "Sözleşme Tablosu Ayarlanıyor",
                                      "Çek Bilgileri Ayarlanıyor", kBaslik}));
    EXPECT_EQ(semaMetni(), sema);
    EXPECT_EQ(tabloMetni("Fatura") + tabloMetni("Sozlesme") + tabloMetni("SozlesmeDetay") + tabloMetni("SozlesmeTanim"),
              oncesi);
}

TEST_F(YTL, YalnizYeniLiradanOncekiSozlesmelerDonusur)
{
    // New lira from 01.01.2005 on: large amounts of later contracts are new lira, never divided.
    exec("DELETE FROM Fatura");
    exec("DELETE FROM SozlesmeDetay");
    exec("DELETE FROM Sozlesme");
    const struct {
        int id;
        const char* tarih;   // nullptr: Null
        bool doner;
    } sozlesmeler[] = {
        {11, "2004-12-31", true},
        {12, "2005-01-01", false},
        {13, "2024-03-15", false},
        {14, nullptr, false},   // no date: not known to be old lira
    };
    for (const auto& s : sozlesmeler) {
        // Every amount is the same and far over the threshold, so only the contract's date can
        // make the difference.
        db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, Tarih, Tutar, FaizTutar) VALUES (?, ?, 4000000, 400000)",
                            {s.id, s.tarih ? QVariant(QString::fromLatin1(s.tarih)) : QVariant()});
        db::Baglanti().exec("INSERT INTO SozlesmeDetay (SozlesmeID, Meblag) VALUES (?, 4000000)", {s.id});
        // The invoices are all dated 2024, yet the one of contract 11 must be converted: an
        // invoice tied to a contract follows the contract's date and not its own.
        db::Baglanti().exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, SozlesmeID, Tarih, Tutar) "
                            "VALUES ('S', ?, ?, '2024-03-15', 4000000)", {s.id, s.id});
    }
    // Free invoices go by their own date.
    exec("INSERT INTO Fatura (FaturaSeri, FaturaNo, Tarih, Tutar) VALUES ('F', 1, '2004-06-01', 4000000), "
         "('F', 2, '2005-01-01', 4000000), ('F', 3, NULL, 4000000)");

    seam.answer(ui::Answer::Yes);
    YTLDonusturme();
    EXPECT_EQ(seam.last().text, "İşlem Tamamlandı");
    for (const auto& s : sozlesmeler) {
        SCOPED_TRACE(s.id);
        // 4000000 divided by a million is 4. A row that is not converted keeps its full amount.
        const double beklenen = s.doner ? 4 : 4000000;
        EXPECT_DOUBLE_EQ(deger("SELECT Tutar FROM Sozlesme WHERE SozlesmeID = ?", {s.id}).toDouble(), beklenen);
        EXPECT_DOUBLE_EQ(deger("SELECT Meblag FROM SozlesmeDetay WHERE SozlesmeID = ?", {s.id}).toDouble(), beklenen);
        EXPECT_DOUBLE_EQ(deger("SELECT Tutar FROM Fatura WHERE SozlesmeID = ?", {s.id}).toDouble(), beklenen);
        // The old-lira copy is filled exactly where the amount was divided, so it also tells later
        // runs which rows are done.
        EXPECT_EQ(deger("SELECT TutarTL FROM Sozlesme WHERE SozlesmeID = ?", {s.id}).isNull(), !s.doner);
    }
    // The inner query sets the order in which the amounts are joined, so each position in the text
    // matches an invoice number.
    EXPECT_EQ(deger("SELECT group_concat(Tutar, ' ') FROM (SELECT Tutar FROM Fatura WHERE FaturaSeri = 'F' "
                    "ORDER BY FaturaNo)").toString(), "4.0 4000000.0 4000000.0");
}

TEST_F(YTL, HayirHicbirSeyDegistirmez)
{
    const QString sema = semaMetni();
    const QString veri = tabloMetni("Fatura") + tabloMetni("Sozlesme") + tabloMetni("SozlesmeDetay");
    seam.answer(ui::Answer::No);
    YTLDonusturme();
    EXPECT_EQ(seam.shown().size(), 1u);
    // A title change would mean that work had begun in spite of the refusal.
    EXPECT_TRUE(basliklar.isEmpty());
    EXPECT_EQ(frame.windowTitle(), kBaslik);
    EXPECT_EQ(semaMetni(), sema);
    EXPECT_EQ(tabloMetni("Fatura") + tabloMetni("Sozlesme") + tabloMetni("SozlesmeDetay"), veri);
}

TEST_F(YTL, YaridaKalanDonusumVeriyiOlduguGibiBirakir)
{
    // The documents are the last table converted: invoices and contracts are done when it fails.
    exec("CREATE TRIGGER ret BEFORE UPDATE ON SozlesmeDetay BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    // Taken with the old-lira columns missing and the trigger in place. The conversion adds
    // columns before it fails, so equality shows that they were rolled back along with the
    // amounts.
    const QString sema = semaMetni();
    const QString veri =
        tabloMetni("Fatura") + tabloMetni("Sozlesme") + tabloMetni("SozlesmeDetay") + tabloMetni("SozlesmeTanim");

    seam.answer(ui::Answer::Yes);
    YTLDonusturme();

    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_TRUE(seam.last().text.startsWith("Bir Hata Oluştu\n")) << seam.last().text.toStdString();
    EXPECT_EQ(seam.last().title, "HATA");
    EXPECT_EQ(seam.last().icon, ui::Icon::Critical);
    EXPECT_EQ(seam.basliklar[1], kBaslik);
    EXPECT_EQ(semaMetni(), sema);
    EXPECT_EQ(tabloMetni("Fatura") + tabloMetni("Sozlesme") + tabloMetni("SozlesmeDetay") + tabloMetni("SozlesmeTanim"),
              veri);
    // A transaction left open would swallow the statements of the next command or make its own
    // begin fail.
    EXPECT_FALSE(db::Baglanti().inTransaction());
}

// Built on Yukselt and not on YTL, so the old-lira columns are still there as in the delivered
// database.
TEST_F(Yukselt, YTLTeslimVeriTabanindaKolonEklemez)
{
    // Amounts of a size usual in new lira, far below the limit, which have to come through
    // unchanged.
    exec("INSERT INTO Sozlesme (SozlesmeID, Tutar, FaizTutar) VALUES (1, 1500, 45)");
    const QString sema = semaMetni();
    const QString tanim = tabloMetni("SozlesmeTanim");
    seam.answer(ui::Answer::Yes);
    YTLDonusturme();
    EXPECT_EQ(seam.last().text, "İşlem Tamamlandı");
    EXPECT_EQ(semaMetni(), sema);
    EXPECT_EQ(tabloMetni("SozlesmeTanim"), tanim);
    EXPECT_DOUBLE_EQ(deger("SELECT Tutar FROM Sozlesme").toDouble(), 1500);
}

// ---------------------------------------------------------------- one command at a time

TEST_F(Yukselt, CalisanKomutVarkenIkincisiBaslamaz)
{
    // Makes the stamp-duty command have something to do. With the column present it would report
    // at once and never ask, so the nested step would not run.
    exec("ALTER TABLE Fatura DROP COLUMN PulBedeli");
    const QString sema = semaMetni();
    bool calisiyor = false;
    // Called from the open question of the outer command. Each of these must return without a box
    // or any change, because the outer command still holds the running mark.
    seam.soruda = [&] {
        calisiyor = KomutCalisiyor();
        VersiyonYukselt();
        YTLDonusturme();
        PulBedeliGuncelle();
        AramaBilgisiGuncelle();
        AyarYedekAl();
        VeriTabaniBakimi();
    };
    // Refused, so the outer command alters nothing either and any difference in the schema would
    // come from a nested one.
    seam.answer(ui::Answer::No);
    PulBedeliGuncelle();

    // Also proves that the nested step ran; without it the checks below would pass even if no
    // second command had been tried.
    EXPECT_TRUE(calisiyor);
    EXPECT_EQ(seam.shown().size(), 1u);   // the question only
    EXPECT_EQ(semaMetni(), sema);
    // A refused question has to release the running mark too, not only a finished or failed
    // command.
    EXPECT_FALSE(KomutCalisiyor());
    EXPECT_TRUE(db::Baglanti().isOpen());
    // The settings backup was one of the nested commands, and this file would be its trace.
    EXPECT_FALSE(QFile::exists(env.dir() + "/Yedek_Doruval.ini"));
}

} // namespace
