// The heavy listings on a generated book of some thousands of documents, filled in the
// background: every cell as SQLite steps the listing's own statement, and the totals as the
// database counts and sums them.
#include "contracts/frmTahsilat.h"
#include "core/DefterUret.h"
#include "core/Genel.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/Liste.h"
#include "reports/frmKesideciBilgi.h"
#include "reports/frmMusteriBilgi.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A letter for the kind goes before the value, so integer 1, real 1 and text "1" give different
// bytes. Anything that is not a number or text becomes "n".
QByteArray hucre(int tur, qint64 i, double d, const QString& metin)
{
    switch (tur) {
    case SQLITE_INTEGER: return "i" + QByteArray::number(i);
    // Seventeen significant digits are enough to tell any two doubles apart.
    case SQLITE_FLOAT: return "r" + QByteArray::number(d, 'g', 17);
    case SQLITE_TEXT: return "t" + metin.toUtf8();
    default: return "n";
    }
}

// Every cell of a statement as the engine steps it, one digest.
QByteArray motorOzeti(const QString& sql, const QVariantList& p, long& satir)
{
    sqlite3* h = db::Baglanti().handle();
    sqlite3_stmt* s = nullptr;
    const QByteArray u = sql.toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(h, u.constData(), int(u.size()), &s, nullptr), SQLITE_OK);
    // SQLITE_STATIC tells SQLite not to copy the texts, so they are kept here until the statement
    // is finalized. A growing vector moves the QByteArray objects but not the bytes they point to.
    std::vector<QByteArray> tut;
    for (int i = 0; i < p.size(); ++i) {
        if (p[i].typeId() == QMetaType::LongLong || p[i].typeId() == QMetaType::Int) {
            // Parameters count from 1 in SQLite and from 0 in the list.
            sqlite3_bind_int64(s, i + 1, p[i].toLongLong());
            continue;
        }
        // Dates are bound as ISO text, and other kinds that are not whole numbers as their plain
        // text.
        tut.push_back(p[i].typeId() == QMetaType::QDate ? p[i].toDate().toString("yyyy-MM-dd").toUtf8()
                                                       : p[i].toString().toUtf8());
        sqlite3_bind_text(s, i + 1, tut.back().constData(), int(tut.back().size()), SQLITE_STATIC);
    }
    QCryptographicHash o(QCryptographicHash::Sha1);
    satir = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++satir;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // NULL comes back as a null pointer and is passed on as an empty text. Its letter "n"
            // keeps it apart from a real empty text.
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            o.addData(hucre(sqlite3_column_type(s, c), sqlite3_column_int64(s, c), sqlite3_column_double(s, c),
                            t ? QString::fromUtf8(t, sqlite3_column_bytes(s, c)) : QString()) + '\x1f');
        }
    }
    sqlite3_finalize(s);
    return o.result();
}

// Cells go through hucre() in the same row and column order as in motorOzeti(), with the same
// separator, since one differing byte changes the whole digest.
QByteArray ozet(const db::Recordset& rs)
{
    QCryptographicHash o(QCryptographicHash::Sha1);
    for (long r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.valueAt(r, c);
            // The kind is read from the variant: a whole number must arrive as LongLong to count
            // as an integer, and whatever is left counts as text.
            const int tur = v.isNull() ? SQLITE_NULL
                            : v.typeId() == QMetaType::LongLong ? SQLITE_INTEGER
                            : v.typeId() == QMetaType::Double   ? SQLITE_FLOAT
                                                                : SQLITE_TEXT;
            o.addData(hucre(tur, v.toLongLong(), v.toDouble(), v.toString()) + '\x1f');
        }
    return o.result();
}

// The listing as its window holds it once filled, against its statement stepped by SQLite.
void ayni(db::Recordset& rs, const char* ne)
{
    // The wait brings in the last row, and the event loop then lets the window act on it before
    // its totals are read.
    rs.waitFilled();
    QApplication::processEvents();
    long satir = 0;
    const QByteArray beklenen = motorOzeti(rs.sql(), rs.params(), satir);
    EXPECT_GT(satir, 8192) << ne << ": more rows than one batch";
    EXPECT_EQ(rs.recordCount(), satir) << ne;
    // The digest depends on order, so the same rows in another order fail too.
    EXPECT_EQ(ozet(rs), beklenen) << ne;
}

// First column of the first row, which is all that a count or a sum returns.
QVariant deger(const char* sql) { return db::Baglanti().query(QString::fromUtf8(sql))->value(0); }

QString tutar(double t) { return ui::formatPattern(t, QStringLiteral("###,###,###,###,###.00")); }

// The book is generated once and shared by the tests, so a test that changed it would change what
// the others count.
class Listeler : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        env = new test::Env(false, false);
        DefterOlcu olcu;
        olcu.musteri = 400;
        olcu.sozlesme = 2000;
        // Each listing has to pass the 8192 rows that ayni() asks for, and that includes the
        // search for names with an "a". A much smaller book would fail there.
        olcu.belge = 20000;
        olcu.serbestFatura = 20;
        DefterUret(env->dbPath(), olcu);
        db::Baglanti().open(env->dbPath());
        // A fixed day keeps whatever depends on today the same on each run.
        setBugun(QDate(2014, 6, 15));
        // The listings come as the program has them: their first rows, the rest later.
        db::setFirstRowsWait(0);
    }
    static void TearDownTestSuite()
    {
        // The wait set to 0 above is put back for the suites that follow, and the connection is
        // closed before the environment that gave the file's path goes.
        db::setFirstRowsWait(-1);
        db::Baglanti().close();
        delete env;
    }
    static test::Env* env;
};
test::Env* Listeler::env = nullptr;

TEST_F(Listeler, CollectionListWithoutDates)
{
    frmTahsilat w;
    w.Form_Load();
    // The listing begun by Form_Load is finished first, so that it doesn't run into the one
    // started below.
    w.liste()->waitFilled();
    w.txtTarih[0]->clear();
    w.txtTarih[1]->clear();
    w.cmdListe_Click();
    // Read straight after the click, while rows are still to come. A total shown now would cover
    // only part of them.
    EXPECT_TRUE(w.txtTopAdet->text().isEmpty()) << "the totals wait for the last row";
    ayni(*w.liste(), "tahsilat");
    EXPECT_EQ(w.grdCek->rowCount(), w.liste()->recordCount());
    EXPECT_EQ(w.txtTopAdet->text(),
              ui::formatPattern(deger("SELECT count(*) FROM SozlesmeDetay WHERE Odenmesi IS NOT NULL").toLongLong(),
                                "###,###,###,###,###"));
    EXPECT_EQ(w.txtTopTutar->text(), tutar(deger("SELECT sum(Meblag) FROM SozlesmeDetay WHERE Odenmesi IS NOT NULL").toDouble()));
    // Documents not collected have a sum of their own, though they are outside the count and the
    // first total.
    EXPECT_EQ(w.txtSizTutar->text(), tutar(deger("SELECT sum(Meblag) FROM SozlesmeDetay WHERE Odenmesi IS NULL").toDouble()));
}

TEST_F(Listeler, CustomerDocumentReportOverEveryone)
{
    frmMusteriBilgi w;
    w.show();
    w.Goster(0);
    ayni(*w.rapor(), "musteri bilgi");
    EXPECT_EQ(w.dGridDetay->rowCount(), w.rapor()->recordCount());
    // Grouped the Turkish way: 20000 reads "20.000".
    EXPECT_EQ(w.txtAdet->text(), QLocale(QLocale::Turkish).toString(deger("SELECT count(*) FROM SozlesmeDetay").toLongLong()));
    EXPECT_EQ(w.txtToplam->text(), tutar(deger("SELECT sum(Meblag) FROM SozlesmeDetay").toDouble()));
    EXPECT_TRUE(w.lblDetayDurum->text().startsWith("Ortalama Tutar: ")) << w.lblDetayDurum->text().toStdString();
}

TEST_F(Listeler, DrawerSearchAndTheReportOverEveryDrawerFound)
{
    frmKesideciBilgi w;
    w.show();
    w.txtAranacak->setText("a");
    w.cmdDoldur->click();
    const db::RecordsetPtr adlar = w.lstKesideci->listModel()->source();
    ASSERT_TRUE(adlar);
    adlar->waitFilled();
    QApplication::processEvents();
    // An entry a document, as the plain statement over every document steps them.
    long satir = 0;
    // The window's list is compared entry by entry and in order with this statement, so a name
    // with several documents appears as many times.
    const QByteArray beklenen = motorOzeti("SELECT Kesideci FROM SozlesmeDetay WHERE Kesideci LIKE ?", {"%a%"}, satir);
    EXPECT_GT(satir, 8192);
    // Stops here if the counts differ, as the digests could not agree then.
    ASSERT_EQ(w.lstKesideci->count(), satir);
    QCryptographicHash liste(QCryptographicHash::Sha1);
    for (int i = 0; i < w.lstKesideci->count(); ++i)
        liste.addData(hucre(SQLITE_TEXT, 0, 0, w.lstKesideci->text(i)) + '\x1f');
    EXPECT_EQ(liste.result(), beklenen) << "keşideci listesi";
    // Goster() reports on the names chosen at that moment, so the choice comes first.
    w.lstKesideci->selectAll();
    w.Goster(0);
    ayni(*w.rapor(), "keşideci raporu");
    // The report's own record count serves as the measure, since ayni() has just checked it
    // against SQLite.
    EXPECT_EQ(w.txtAdet->text(), QLocale(QLocale::Turkish).toString(qlonglong(w.rapor()->recordCount())));
}

} // namespace
