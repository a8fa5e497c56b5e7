// The transfer on a small book: the whole file byte for byte (and read back as XML), and the
// window's runs through the seam: messages, kept files, the error file, grid and check file.
#include "reports/MaliyeAktarim.h"
#include "reports/Pencereler.h"
#include "reports/frmMaliye.h"

#include "core/DefterUret.h"
#include "core/Genel.h"
#include "platform/Codepage.h"
#include "platform/Grid.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Windows.h"
#include "support/Events.h"
#include "support/Fixture.h"
#include "support/Frame.h"
#include "support/Seam.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

// A book, a home folder and a pinned today.
struct Ortam {
    // Declared first, so it is built before the constructor body runs its UPDATE and destroyed
    // after the destructor body.
    test::Env env;
    QTemporaryDir ev;
    Ortam()
    {
        // Points the files of a run, which the tests look up through homeFile, at the temporary
        // folder.
        ui::setHomeDir(ev.path());
        // The same day that istek() puts into its requests, so window runs and direct runs agree
        // on what today is.
        setBugun(QDate(2010, 12, 31));
        // An UPDATE, so it relies on a Firma row being there already; on an empty table it would
        // change nothing and the names expected below would be missing. The ampersand in the
        // surname makes the title need escaping in the XML, and the NULL is a field left unfilled.
        db::Baglanti().exec(
            "UPDATE Firma SET VergiKimlikNo = '1234567890', Soyadi = 'A & B', Adi = 'FİNANS', BabaAdi = NULL,"
            " Adres = 'Atatürk Bulvarı 5', Ilce = 'Çankaya', PostaKod = '06100', IlKod = 6");
    }
    // The home folder and today are global, so both are put back here. This runs before the
    // members go, so the home path is cleared before the temporary folder is removed.
    ~Ortam()
    {
        ui::setHomeDir(QString());
        setBugun(QDate());
    }
    // The path of a file of the run by its bare name, resolved through the home folder set above.
    QString yol(const char* ad) const { return ui::homeFile(ad); }
};

// An aggregate filled by position. Nearly all fields are QVariant, so two swapped values still
// compile and land in the wrong columns; keep the order when adding a field. A default QVariant()
// is stored as NULL, which the tests tell apart from an empty string.
struct Musteri {
    qlonglong no;
    QVariant vkn, soyadi, adi, baba, adres, ilce, pk, ilAd, ilKod, tckn, uyruk, hukuki;
    // Defaults for a customer without a representative, so the short initialisers can stop at
    // hukuki.
    QVariant vekil = 0, vekilVkn = QVariant(), vekilSoyadi = QVariant(), vekilAdi = QVariant();
};

// Binds the fields in the order of the column list; the two lists and the placeholders have to be
// changed together.
void musteri(const Musteri& m)
{
    db::Baglanti().exec("INSERT INTO Musteri (MusteriNo, VergiKimlikNo, Soyadi, Adi, BabaAdi, Adres, Ilce, PostaKod,"
                        " Il_Ad, IlKod, TCKimlikNo, Uyruk, HukukiDurum, VekilDurum, VekilVergiKimlik, VekilSoyadi,"
                        " VekilAdi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {m.no, m.vkn, m.soyadi, m.adi, m.baba, m.adres, m.ilce, m.pk, m.ilAd, m.ilKod, m.tckn, m.uyruk,
                         m.hukuki, m.vekil, m.vekilVkn, m.vekilSoyadi, m.vekilAdi});
}

// A customer whose numbers give no error text: ten digits for the tax number by default, and the
// first name ALİ, which is why the expected messages below read "A ALİ" or "KAYA ALİ". Tests of
// faulty numbers pass their own vkn.
void basitMusteri(qlonglong no, const char* soyadi, const char* vkn = "1111111111")
{
    musteri({no, vkn, QString::fromUtf8(soyadi), "ALİ", QVariant(), "Cad. 1", "Merkez", QVariant(), "Ankara", 6,
             "12345678901", 1, 1});
}

// The id is the key that belge() refers to, while seri and no form the number shown in the file.
// The date goes in as text, so a test can store one that is no real date.
void sozlesme(qlonglong id, const char* seri, qlonglong no, qlonglong mno, const char* tarih, double tutar,
              const QVariant& faiz, const char* doviz)
{
    db::Baglanti().exec("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar, FaizTutar,"
                        " Doviz) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        {id, seri, no, mno, tarih, tutar, faiz, doviz});
}

// A document of contract sid. Its due date and its payment date are separate: the tests expect a
// collection in the period of odenmesi, and QVariant() there means unpaid. Note that odenmesi is
// the third parameter but the last value bound.
void belge(qlonglong sid, const char* vade, const QVariant& odenmesi, double meblag, const char* doviz)
{
    db::Baglanti().exec("INSERT INTO SozlesmeDetay (SozlesmeID, Tip, Vadesi, Gun, Meblag, Doviz, Odenmesi)"
                        " VALUES (?, 'Çek', ?, 0, ?, ?, ?)",
                        {sid, vade, meblag, doviz, odenmesi});
}

// The rates of one currency for one day. As the expected amounts show, k turns an amount into lira
// and capraz turns it into dollars: 40 EUR at 3 and 1.5 gives 120.00 lira and 60.00 dollars.
void kur(const char* tarih, const char* doviz, const QVariant& k, const QVariant& capraz)
{
    db::Baglanti().exec("INSERT INTO Kur (Tarih, Doviz, Kur, CaprazKur) VALUES (?, ?, ?, ?)", {tarih, doviz, k, capraz});
}

// The two customers: the first with a loan and a collection, the second with one collection.
void ikiMusteri()
{
    // Nine digits for the tax number: the run reports its length and still writes it, filled to
    // 0123456789. The address carries the characters that XML has to escape.
    musteri({101, "123456789", "KAYA", "ALİ", "VELİ", "Kızılay <Mah.> & Sok.", "Çankaya", QVariant(), "Ankara", 6,
             "12345678901", 1, 1});
    // By position: NULL from the first name to the TCKimlikNo, then Uyruk 2, HukukiDurum 5,
    // VekilDurum 3, an empty tax number for the representative, no surname and the first name
    // MEHMET. The empty number is what yields the two messages about the representative.
    musteri({102, "9876543210", "ÖZ & TİC", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             QVariant(), QVariant(), 2, 5, 3, "", QVariant(), "MEHMET"});
    sozlesme(1, "A", 123, 101, "2005-03-10", 1000, 50.5, "TRL");
    belge(1, "2005-03-20", "2005-03-20", 1000, "TRL");
    sozlesme(2, "B", 7, 102, "2004-12-01", 300, 20, "TRL");      // before the period: its collection only
    // Due on the 31st but paid on the 15th, with a fraction that must survive: the period's
    // collections come to 1000 + 250.25 = 1250.25.
    belge(2, "2005-03-31", "2005-03-15", 250.25, "TRL");
    belge(2, "2005-03-25", QVariant(), 80, "TRL");                // unpaid: no row
    sozlesme(3, "A", 124, 101, "2005-04-01", 5000, 10, "TRL");    // after the period
    sozlesme(4, "A", 125, 999, "2005-03-11", 700, 7, "TRL");      // no customer row: no row
}

// Two euro loans, the second on a day without a euro rate. That makes one missing rate for the
// run, while the collection on the first loan is worked out as 40 x 3 = 120 lira.
void avro()
{
    basitMusteri(103, "DÖVİZ");
    sozlesme(10, "E", 1, 103, "2005-06-01", 100, 10, "EUR");
    kur("2005-06-01", "EUR", 3, 1.5);
    kur("2005-06-02", "USD", 2, 1);                               // another currency: no rate for the second
    sozlesme(11, "E", 2, 103, "2005-06-02", 200, 20, "EUR");
    belge(10, "2005-06-10", "2005-06-10", 40, "EUR");             // at its contract's rate
}

// Two collections alike in every stored value. They are two payments, so a selection that removed
// duplicates, such as UNION in place of UNION ALL, would lose one of them.
void esitTahsilat()
{
    basitMusteri(104, "ÇİFT");
    sozlesme(20, "C", 1, 104, "2005-07-05", 1000, 100, "TRL");
    belge(20, "2005-07-20", "2005-07-20", 500, "TRL");
    belge(20, "2005-07-20", "2005-07-20", 500, "TRL");
}

void donem2004()
{
    basitMusteri(105, "ESKİ");
    sozlesme(30, "D", 3, 105, "2004-12-05", 1.5, 0.25, "TRL");
    belge(30, "2004-12-20", "2004-12-20", 1.5, "TRL");
}

// Years travel as text, as the window's year lists give them, and months as 1 to 12. With the
// limit left at 0 no amount in these books is too small to be selected.
MaliyeIstek istek(int ilkYil, int ilkAy, int sonYil, int sonAy, double limit = 0)
{
    MaliyeIstek i;
    i.ilkYil = QString::number(ilkYil);
    i.sonYil = QString::number(sonYil);
    i.ilkAy = ilkAy;
    i.sonAy = sonAy;
    i.limit = limit;
    i.bugun = QDate(2010, 12, 31);
    return i;
}

// A file that cannot be opened gives a text of its own and not an empty array, so a missing golden
// file cannot pass as equal to empty output, nor a missing file as an empty one.
QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// ASSERT_TRUE needs a function returning void and leaves this helper only; the calling test goes
// on after a failure here. The folder must exist, since QFile does not create it.
void yazDosya(const QString& yol, const QByteArray& b)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// What the XML reader gets back: the texts of the leaf elements by tag, in order, and an
// empty entry per islem, kayit and kisi element.
std::map<QString, QStringList> geriOku(const QByteArray& xml, QString* hata)
{
    std::map<QString, QStringList> m;
    QXmlStreamReader r(xml);
    // Text gathered since the last start tag. It is appended to, because the reader may hand over
    // one element's text in several pieces.
    QString metin;
    // True from a start tag to the next end tag, so at an end tag it tells whether the element had
    // no child. For <a><b>x</b></a>, b is stored with x; at the end of a the flag is already false
    // and a is skipped.
    bool yaprak = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (r.documentEncoding() != u"UTF-8")
                *hata = QStringLiteral("encoding ") + r.documentEncoding().toString();
            break;
        case QXmlStreamReader::StartElement:
            // These hold other elements and would not be stored as leaves; the empty entry makes
            // the size of their list the number of such elements.
            if (r.name() == u"islem" || r.name() == u"kayit" || r.name() == u"kisi")
                m[r.name().toString()] << QString();
            metin.clear();
            yaprak = true;
            break;
        case QXmlStreamReader::Characters:
            metin += r.text();
            break;
        case QXmlStreamReader::EndElement:
            // An empty element adds an empty string, while an element that was not written adds
            // nothing. The tests depend on that difference: {""} means present but empty, {} means
            // absent.
            if (yaprak)
                m[r.name().toString()] << metin;
            yaprak = false;
            break;
        default:
            break;
        }
    }
    // Malformed XML ends the loop, since atEnd() turns true on an error, and its message replaces
    // a complaint about the encoding.
    if (r.hasError())
        *hata = r.errorString();
    return m;
}

double toplam(const QStringList& l)
{
    double t = 0;
    for (const QString& s : l)
        t += s.toDouble();
    return t;
}

using Etiketler = std::map<QString, QStringList>;

// The file of a run read back: no reader error, the header's count that of its islem elements
// and its totals the sums of its rows' amounts.
Etiketler okunan(const MaliyeSonuc& s)
{
    // The checks here are EXPECTs, so a faulty file is reported and its map still returned for the
    // caller's own checks.
    QString hata;
    auto m = geriOku(s.xml, &hata);
    EXPECT_TRUE(hata.isEmpty()) << qPrintable(hata);
    EXPECT_EQ(m["gonkayitsayisi"].value(0).toLong(), long(m["islem"].size()));
    // A row whose amount was left out, for want of a rate or of room, has no otutartl entry, so
    // this also checks that such an amount did not slip into the total.
    EXPECT_DOUBLE_EQ(m["odvertoplamtutar"].value(0).toDouble(), toplam(m["otutartl"]));
    EXPECT_DOUBLE_EQ(m["odtahtoplamtutar"].value(0).toDouble(), toplam(m["tahtutartl"]));
    return m;
}

// Compares each small book's file with a stored one. The byte comparison catches a change in
// layout, order or line ends; reading back checks that the stored file is itself sound XML with
// matching totals.
TEST(MaliyeDosya, GoldenFilesAndTheirReadingBack)
{
    struct Durum {
        const char* ad;
        std::function<void()> kur;
        MaliyeIstek istek;
        // The expected number of error texts and of missing rates.
        int hata, eksikKur;
    } tablo[] = {
        {"iki_musteri", ikiMusteri, istek(2005, 3, 2005, 3), 3, 0},
        {"bos_donem", ikiMusteri, istek(2006, 1, 2006, 2), 0, 0},
        {"avro", avro, istek(2005, 6, 2005, 6), 0, 1},
        {"esit_tahsilat", esitTahsilat, istek(2005, 7, 2005, 7), 0, 0},
        {"donem_2004", donem2004, istek(2004, 12, 2004, 12), 0, 0},
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.ad);
        // A new book for every case, so ikiMusteri can fill two of them without its keys meeting.
        Ortam o;
        d.kur();
        test::ScriptedSeam seam;
        const MaliyeSonuc s = MaliyeAktar(db::Baglanti(), d.istek);
        EXPECT_EQ(s.hatalar.size(), d.hata);
        EXPECT_EQ(s.eksikKur, d.eksikKur);
        const QString altin = QStringLiteral(DORUVAL_SOURCE_DIR "/tests/reports/maliye/") + QString::fromLatin1(d.ad)
                              + QStringLiteral(".xml");
        // With this variable set the golden file is overwritten by the current output before it is
        // read, so the comparison below compares the run with itself. Use it to renew the files
        // after an intended change, then look through their differences.
        if (qEnvironmentVariableIsSet("DORUVAL_ALTIN_YAZ"))
            yazDosya(altin, s.xml);
        EXPECT_EQ(s.xml, oku(altin));
        EXPECT_TRUE(s.xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));   // no byte-order mark

        auto m = okunan(s);
        // The header's count has to match the result's as well; for the period without rows both
        // are 0.
        EXPECT_EQ(m["gonkayitsayisi"].value(0).toLong(), s.satirSayisi);
    }
}

// Checks the escaping from the other side: what the reader returns must be the names and addresses
// as they stand in the book.
TEST(MaliyeDosya, ReaderGetsTheNamesBack)
{
    Ortam o;
    ikiMusteri();
    const MaliyeSonuc s = MaliyeAktar(db::Baglanti(), istek(2005, 3, 2005, 3));
    QString hata;
    auto m = geriOku(s.xml, &hata);
    ASSERT_TRUE(hata.isEmpty()) << qPrintable(hata);
    EXPECT_EQ(m["unvan"], QStringList{QString::fromUtf8("A & B FİNANS")});
    EXPECT_EQ(m["soyad"], (QStringList{"KAYA", QString::fromUtf8("ÖZ & TİC"), ""}));   // the representative's is empty
    // Two entries, for the company and customer 101. Customer 102 has a NULL address, and that
    // gives no element at all, unlike the missing surname of the representative, which gives an
    // empty one.
    EXPECT_EQ(m["mahcadkapidaire"], (QStringList{QString::fromUtf8("Atatürk Bulvarı 5"),
                                                 QString::fromUtf8("Kızılay <Mah.> & Sok.")}));
    // In file order: the company, 101 filled with a leading zero, 102 as stored, and the
    // representative, whose empty number is written as ten zeros.
    EXPECT_EQ(m["vkn"], (QStringList{"1234567890", "0123456789", "9876543210", "0000000000"}));
    // One block per customer, although 101 has two rows, a loan and a collection.
    EXPECT_EQ(m["kayit"].size(), 2u);
    // The two spaces after TİC come from the NULL first name: surname, space, nothing, space.
    EXPECT_EQ(s.hatalar, (QStringList{
                             QString::fromUtf8("101 Numaralı KAYA ALİ Müşterisinin Vergi numarasının uzunluğu hatalı."),
                             QString::fromUtf8("102 Numaralı ÖZ & TİC  Müşterisinin Vekil Vergi numarasının uzunluğu hatalı."),
                             QString::fromUtf8("102 Numaralı ÖZ & TİC  Müşterisinin Vekil Vergi numarası Hatalı"),
                         }));
    // The message uses Turkish number signs, unlike the file. Three rows: the loan of 1000, its
    // collection of 1000 and the one of 250.25.
    EXPECT_EQ(s.mesaj, QString::fromUtf8("Ödünç Tutar : 1.000,00\r\nTahsil Tutar:  1.250,25\r\n Aktarılan Kayıt: 3"));
}

// Each case names just the tags it is about, and okunan() checks the totals and the count of every
// file besides.
TEST(MaliyeDosya, LiraAndDollarAmountsOfLoansAndCollections)
{
    struct Durum {
        const char* ad;
        std::function<void()> kur;
        MaliyeIstek istek;
        Etiketler beklenen;   // the contents of these tags, in file order
        // Expected twice over: as the count in the result and as the number of calls to the
        // warning callback.
        long eksikKur;
    } tablo[] = {
        {"old lira: the factor on lira amounts only",
         [] {
             basitMusteri(1, "A");
             // At a rate of 2 this is 26300 x 2 x 1000000 = 52600000000 old lira, and at 1.25 it
             // is 32875 dollars without the factor. The interest gives 10 x 1.25 = 12.5 dollars,
             // shown as 13, since amounts of this period carry no decimals.
             sozlesme(1, "E", 1, 1, "2004-06-01", 26300, 10, "EUR");
             kur("2004-06-01", "EUR", 2, 1.25);
             // A lira loan: the factor applies, 1.5 to 1500000, and the dollar elements are
             // written as 0.
             sozlesme(2, "T", 2, 1, "2004-06-02", 1.5, 0.25, "TRL");
             belge(1, "2004-06-20", "2004-06-20", 100, "EUR");
         },
         istek(2004, 6, 2004, 6),
         {{"otutartl", {"52600000000", "1500000"}}, {"otutarabd", {"32875", "0"}},
          {"ftutartl", {"20000000", "250000"}}, {"ftutarabd", {"13", "0"}},
          {"tahtutartl", {"200000000"}}, {"tahtutarabd", {"125"}},
          {"odvertoplamtutar", {"52601500000"}}, {"odtahtoplamtutar", {"200000000"}}},
         0},
        {"a collection at its contract's rate, not its own day's; lira as stored",
         [] {
             basitMusteri(1, "A");
             sozlesme(1, "E", 1, 1, "2005-05-20", 100, 10, "EUR");   // before the period
             kur("2005-05-20", "EUR", 3, 1.5);
             // A decoy on the day of the collection: using it would give 360.00 lira and not the
             // 120.00 that the contract's rate of 3 gives.
             kur("2005-06-10", "EUR", 9, 9);
             belge(1, "2005-06-10", "2005-06-10", 40, "EUR");
             belge(1, "2005-06-11", "2005-06-11", 250.25, "TRL");
         },
         istek(2005, 6, 2005, 6),
         {{"otutartl", {}}, {"tahtutartl", {"120.00", "250.25"}}, {"tahtutarabd", {"60.00", "0"}},
          {"odtahtoplamtutar", {"370.25"}}},
         0},
        {"equal collections of two contracts, each at its own contract's rate",
         [] {
             // The two collections share date, amount and currency, so a rate looked up by those
             // would come out the same for both. Going by the contract gives 10 x 2 = 20.00 and 10
             // x 3 = 30.00.
             basitMusteri(1, "A");
             sozlesme(1, "D", 1, 1, "2005-05-02", 100, 0, "USD");
             sozlesme(2, "D", 2, 1, "2005-05-03", 100, 0, "USD");
             kur("2005-05-02", "USD", 2, 1);
             kur("2005-05-03", "USD", 3, 1);
             belge(1, "2005-06-10", "2005-06-10", 10, "USD");
             belge(2, "2005-06-10", "2005-06-10", 10, "USD");
         },
         istek(2005, 6, 2005, 6),
         {{"tahtutartl", {"20.00", "30.00"}}, {"tahtutarabd", {"10.00", "10.00"}}, {"odtahtoplamtutar", {"50.00"}}},
         0},
        {"no rate on the contract's day: the collection's amounts left out, a warning",
         [] {
             basitMusteri(1, "A");
             sozlesme(1, "E", 1, 1, "2005-05-20", 100, 0, "EUR");
             // Two rates that must not stand in for the missing one: dollars on the contract's
             // day, and euros on the day of the collection. The row stays, with its date but
             // without amounts.
             kur("2005-05-20", "USD", 3, 1.5);
             kur("2005-06-10", "EUR", 3, 1.5);
             belge(1, "2005-06-10", "2005-06-10", 40, "EUR");
         },
         istek(2005, 6, 2005, 6),
         {{"odtar", {"20050610"}}, {"tahtutartl", {}}, {"tahtutarabd", {}}, {"odtahtoplamtutar", {"0.00"}}},
         1},
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.ad);
        Ortam o;
        d.kur();
        // Counts the calls of the last argument, which the run makes once for each rate it cannot
        // find.
        int uyari = 0;
        const MaliyeSonuc s = MaliyeAktar(db::Baglanti(), d.istek, {}, [&] { ++uyari; });
        auto m = okunan(s);
        // An empty list in the table means that the tag must not occur. Tags not listed are not
        // compared.
        for (const auto& [etiket, icerik] : d.beklenen)
            EXPECT_EQ(m[etiket], icerik) << qPrintable(etiket);
        EXPECT_EQ(s.eksikKur, d.eksikKur);
        EXPECT_EQ(uyari, d.eksikKur);
    }
}

// An amount too long for its element must not be cut or written with an exponent, as it would then
// read as another number. The row is kept without its amounts, an error text names it, and the
// total leaves it out.
TEST(MaliyeDosya, AmountsThatDoNotFitAreErrorsNotShorterNumbers)
{
    // The contract number appears as in the file: the series, then the number filled with zeros to
    // nine digits, as in A000000001.
    const auto sozlesmeHatasi = [](const char* sozno) {
        return QString::fromUtf8("1 Numaralı A ALİ Müşterisinin ") + QString::fromLatin1(sozno)
               + QString::fromUtf8(" numaralı sözleşmesinin tutarı dosyaya sığmıyor.");
    };
    struct Durum {
        const char* ad;
        std::function<void()> kur;
        MaliyeIstek istek;
        Etiketler beklenen;
        QStringList hatalar;
    } tablo[] = {
        {"1e18 beside the longest that fits",
         [] {
             // The second amount takes 18 characters with its point and two decimals and is
             // written whole. The first would need more; its contract number still appears, but
             // neither its amount nor its interest does, so those lists have one entry for two
             // loans.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-05-02", 1e18, 0, "TRL");
             sozlesme(2, "A", 2, 1, "2005-05-03", 123456789012345.5, 1, "TRL");
         },
         istek(2005, 5, 2005, 5),
         {{"sozno", {"A000000001", "A000000002"}}, {"otutartl", {"123456789012345.50"}}, {"otutarabd", {"0"}},
          {"ftutartl", {"1.00"}}, {"odvertoplamtutar", {"123456789012345.50"}}},
         {sozlesmeHatasi("A000000001")}},
        {"1e300 and an infinite amount",
         [] {
             // Neither value can be written as a number of the file. Both loans are reported and
             // the total stays 0.00, where adding infinity would have spoilt it for good.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-05-02", 1e300, 0, "TRL");
             sozlesme(2, "A", 2, 1, "2005-05-03", INFINITY, 0, "TRL");
         },
         istek(2005, 5, 2005, 5), {{"otutartl", {}}, {"ftutartl", {}}, {"odvertoplamtutar", {"0.00"}}},
         {sozlesmeHatasi("A000000001"), sozlesmeHatasi("A000000002")}},
        {"old lira: a trillion less one fits, a trillion does not",
         [] {
             // The length that counts is the one after the factor: 999999999999 becomes
             // 999999999999000000, 18 digits, and 1e12 becomes a 1 with 18 zeros, one digit more.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2004-05-02", 999999999999, 0, "TRL");
             sozlesme(2, "A", 2, 1, "2004-05-03", 1e12, 0, "TRL");
         },
         istek(2004, 5, 2004, 5), {{"otutartl", {"999999999999000000"}}}, {sozlesmeHatasi("A000000002")}},
        {"the dollar element holds 14",
         [] {
             // The lira amount, 1e12 x 1, would fit by itself, but the dollar amount is 1e12 x
             // 1000 = 1e15. Both are left out together, so a row does not show one without the
             // other.
             basitMusteri(1, "A");
             sozlesme(1, "E", 1, 1, "2005-05-02", 1e12, 0, "EUR");
             kur("2005-05-02", "EUR", 1, 1000);
         },
         istek(2005, 5, 2005, 5), {{"otutartl", {}}, {"otutarabd", {}}}, {sozlesmeHatasi("E000000001")}},
        {"a collection",
         [] {
             // The loan lies in April, outside the period, leaving the collection as the one row.
             // Its message names the collection by its date, as a collection has no number of its
             // own.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-04-02", 1, 0, "TRL");
             belge(1, "2005-05-10", "2005-05-10", 1e16, "TRL");
         },
         istek(2005, 5, 2005, 5), {{"odtar", {"20050510"}}, {"tahtutartl", {}}, {"tahtutarabd", {}}},
         {QString::fromUtf8("1 Numaralı A ALİ Müşterisinin 10.05.2005 tarihli tahsilatının tutarı dosyaya sığmıyor.")}},
        {"a total beyond its element is written whole",
         [] {
             // Each loan fits with 18 characters, while the sum, 1800000000000000.00, takes 19. A
             // total cannot be dropped as a row's amount can, so it is written in full and
             // reported.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-05-02", 900000000000000, 0, "TRL");
             sozlesme(2, "A", 2, 1, "2005-05-03", 900000000000000, 0, "TRL");
         },
         istek(2005, 5, 2005, 5),
         {{"otutartl", {"900000000000000.00", "900000000000000.00"}}, {"odvertoplamtutar", {"1800000000000000.00"}}},
         {QString::fromUtf8("Dönemin ödünç toplamı dosyaya sığmıyor.")}},
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.ad);
        Ortam o;
        d.kur();
        const MaliyeSonuc s = MaliyeAktar(db::Baglanti(), d.istek);
        auto m = okunan(s);
        for (const auto& [etiket, icerik] : d.beklenen)
            EXPECT_EQ(m[etiket], icerik) << qPrintable(etiket);
        EXPECT_EQ(s.hatalar, d.hatalar);
        // Signs of a double written in its general form, with an exponent or as infinity, anywhere
        // in the file.
        EXPECT_FALSE(s.xml.contains("e+"));
        EXPECT_FALSE(s.xml.contains("inf"));
    }
}

// Dates can reach the book in forms the program does not write. A row with such a date stays in
// the file with an empty date element and an error text that quotes the stored value. The
// customer's fields are full of markup, so escaping is tested along with it.
TEST(MaliyeDosya, EveryDateCheckedAndTheFileWellFormed)
{
    struct Durum {
        const char* tarih;   // as an outside edit left it
        bool odunc;          // a loan's date, else a collection's
        const char* icerik;  // the soztar or odtar content
        const char* hata;    // the error text, or none
    } tablo[] = {
        {"2005-02-15", true, "20050215", nullptr},
        {"2005-02-15 10:30:00", true, "20050215", nullptr},
        {"2005-02-29", true, "", "1 Numaralı <K&A> ALİ Müşterisinin A000000001 numaralı sözleşmesinin tarihi hatalı: 2005-02-29"},
        {"2005-02-1<", true, "", "1 Numaralı <K&A> ALİ Müşterisinin A000000001 numaralı sözleşmesinin tarihi hatalı: 2005-02-1<"},
        {"2005-03-05", false, "20050305", nullptr},
        {"2005-03-1", false, "", "1 Numaralı <K&A> ALİ Müşterisinin 40,00 tutarlı tahsilatının tarihi hatalı: 2005-03-1"},
        {"2005-03-05&x", false, "", "1 Numaralı <K&A> ALİ Müşterisinin 40,00 tutarlı tahsilatının tarihi hatalı: 2005-03-05&x"},
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.tarih);
        Ortam o;
        // Markup in the company's own fields too, among it ]]>, which XML does not allow to stand
        // as it is in text.
        db::Baglanti().exec("UPDATE Firma SET Adres = '<a & b>', Ilce = ']]>', PostaKod = '<'");
        // Quotes, tags, a ready-made entity and control characters. The character 0x01 is not
        // allowed in XML 1.0 even when escaped, so the file is well formed only if it is not
        // passed on; okunan() reports the reader's error otherwise.
        musteri({1, "<1&2>", "<K&A>", QString::fromUtf8("ALİ"), "\"'\x01", "a\tb\r\n<c>", "&amp;", "<1>", ">", 6,
                 "&", 2, 1, 3, "<>", "&", "\x7f<"});
        // Turns off SQLite's CHECK constraints on this connection so that the faulty dates can be
        // stored. They are turned on again before the run, which then works under the usual
        // settings.
        db::Baglanti().exec("PRAGMA ignore_check_constraints = ON");
        if (d.odunc) {
            sozlesme(1, "A", 1, 1, d.tarih, 300, 3, "TRL");
        } else {
            // The loan lies before the period of February and March, so the collection is the only
            // row and its date the only one to check.
            sozlesme(1, "A", 1, 1, "2005-01-10", 300, 3, "TRL");
            belge(1, "2005-03-31", d.tarih, 40, "TRL");
        }
        db::Baglanti().exec("PRAGMA ignore_check_constraints = OFF");
        const MaliyeSonuc s = MaliyeAktar(db::Baglanti(), istek(2005, 2, 2005, 3));
        // The faulty dates still sort as text between 2005-02-01 and 2005-03-31, and the row must
        // not be lost because of them. An ASSERT, as the checks below need that row.
        ASSERT_EQ(s.satirSayisi, 1);
        auto m = okunan(s);
        // A time after the date is cut off: "2005-02-15 10:30:00" gives 20050215. 2005-02-29 has
        // the right form but is no day of that year, so the element is empty.
        EXPECT_EQ(m[d.odunc ? "soztar" : "odtar"], QStringList{QString::fromLatin1(d.icerik)});
        // Tab, carriage return and line feed each come back as a space, hence one space after a
        // and two after b.
        EXPECT_EQ(m["mahcadkapidaire"], (QStringList{"<a & b>", "a b  <c>"}));
        // The odd tax numbers of this customer raise errors too; the filter keeps those that speak
        // of a date.
        QStringList hatalar = s.hatalar.filter(QStringLiteral("tarihi"));
        EXPECT_EQ(hatalar, d.hata ? QStringList{QString::fromUtf8(d.hata)} : QStringList{});
    }
}

// Which loans and collections belong to a period, and what they add to the totals. Here the
// result's own numbers are checked, not the file.
TEST(MaliyeSecim, RowsAndTotals)
{
    // A document due on the period's last day and collected on the next day.
    const auto sinirda = [] {
        basitMusteri(1, "A");
        // In January, outside both periods tried, so the loan adds no row to either case.
        sozlesme(1, "A", 1, 1, "2005-01-15", 100, 0, "TRL");
        belge(1, "2005-05-31", "2005-06-01", 70, "TRL");
    };
    struct Durum {
        const char* ad;
        std::function<void()> kur;
        MaliyeIstek istek;
        // Rows selected, loans and collections together.
        long satir;
        // Expected totals in the unit of the file, so old lira for a period before 2005.
        double odunc, tahsil;
    } tablo[] = {
        {"minimum equal is in, below is out",
         [] {
             // With a minimum of 3, the loan and the collection of 3 are in and those of 2.99 are
             // out: two rows, and 3 in each total.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-05-02", 3, 0, "TRL");
             sozlesme(2, "A", 2, 1, "2005-05-03", 2.99, 0, "TRL");
             belge(1, "2005-05-04", "2005-05-04", 3, "TRL");
             belge(1, "2005-05-05", "2005-05-05", 2.99, "TRL");
         },
         istek(2005, 5, 2005, 5, 3), 2, 3, 3},
        {"dollar loan without a rate: a row, nothing in the total",
         [] {
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-05-02", 100, 0, "USD");
         },
         istek(2005, 5, 2005, 5), 1, 0, 0},
        {"due on the last day, collected the next: counted where it is collected", sinirda,
         istek(2005, 5, 2005, 5), 0, 0, 0},
        {"the next period", sinirda, istek(2005, 6, 2005, 6), 1, 0, 70},
        {"collected after today but in the period",
         [] {
             // Today is pinned to 2010-12-31, so this payment lies in the future; the period alone
             // decides. The loan of 2009 is outside it.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2009-01-15", 100, 0, "TRL");
             belge(1, "2011-02-01", "2011-02-01", 70, "TRL");
         },
         istek(2011, 2, 2011, 2), 1, 0, 70},
        {"no currency: a lira row, counted as lira; small trl is foreign",
         [] {
             // The empty currency counts 100 as it is, and "trl" goes through its rate, 50 x 2 =
             // 100, which makes 200. Comparing currencies without regard to case would give 150.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-05-02", 100, 0, "");
             sozlesme(2, "A", 2, 1, "2005-05-03", 50, 0, "trl");
             kur("2005-05-03", "trl", 2, 1);
         },
         istek(2005, 5, 2005, 5), 2, 200, 0},
        {"the total is the sum of the rounded amounts the rows show",
         [] {
             // Summing before rounding would give 0.375, shown as 0.38; the rows show 0.13 three
             // times, so the total has to be 0.39. The value 0.125 is exact in binary, so the
             // rounding of the half is not blurred.
             basitMusteri(1, "A");
             for (int i = 1; i <= 3; ++i)
                 sozlesme(i, "E", i, 1, "2005-05-02", 1, 0, "EUR");   // 1 x 0,125 shows as 0.13
             kur("2005-05-02", "EUR", 0.125, 0);
         },
         istek(2005, 5, 2005, 5), 3, 0.39, 0},
        {"rate of 0 is a rate",
         [] {
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2005-05-02", 100, 0, "EUR");
             kur("2005-05-02", "EUR", 0, 0);
         },
         istek(2005, 5, 2005, 5), 1, 0, 0},
        {"old lira before 2005",
         [] {
             // Before 2005 the factor of a million reaches the total too: 2 becomes 2000000.
             basitMusteri(1, "A");
             sozlesme(1, "A", 1, 1, "2004-05-02", 2, 0, "TRL");
         },
         istek(2004, 5, 2004, 5), 1, 2000000, 0},
        {"nothing in the period", [] { basitMusteri(1, "A"); }, istek(2005, 5, 2005, 5), 0, 0, 0},
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.ad);
        Ortam o;
        d.kur();
        test::ScriptedSeam seam;
        const MaliyeSonuc s = MaliyeAktar(db::Baglanti(), d.istek);
        EXPECT_EQ(s.satirSayisi, d.satir);
        EXPECT_DOUBLE_EQ(s.oduncToplam, d.odunc);
        EXPECT_DOUBLE_EQ(s.tahsilToplam, d.tahsil);
    }
}

TEST(MaliyeSecim, OrderedByCustomerThenLoansThenDate)
{
    Ortam o;
    // Customers made in reverse; every one has loans and collections spread over the month,
    // so date order and customer order differ.
    for (int m = 5; m >= 1; --m)
        basitMusteri(m, "A");
    // Counts the contracts made: ten days times five customers gives 50, each with one loan and
    // one collection.
    int id = 0;
    for (int gun = 28; gun >= 1; gun -= 3)
        for (int m = 1; m <= 5; ++m) {
            // Keeps the day between 1 and 28, so it is valid: for gun 28 and m 1 it is 29 % 28 + 1
            // = 2, giving 2005-05-02. The zero filling matters as dates are compared as text. The
            // array is named so that constData() stays valid for both calls.
            const QByteArray t = QStringLiteral("2005-05-%1").arg((gun + m) % 28 + 1, 2, 10, QLatin1Char('0')).toLatin1();
            ++id;
            // Spreads the contracts over the customers out of order: ids 1 to 5 go to customers 3,
            // 5, 2, 4 and 1, then the pattern repeats, so each customer gets ten.
            sozlesme(id, "A", id, (id * 7) % 5 + 1, t.constData(), 100 + id, 1, "TRL");
            belge(id, t.constData(), t.constData(), 50, "TRL");
        }
    const MaliyeSonuc s = MaliyeAktar(db::Baglanti(), istek(2005, 5, 2005, 5));
    // A reference into the result, so s has to outlive it.
    const db::Recordset& rs = *s.secim;
    ASSERT_EQ(rs.recordCount(), 2 * id);
    for (long r = 1; r < rs.recordCount(); ++r) {
        auto anahtar = [&](long i) {
            // Columns 1, 17 and 19 are the customer number, the TIP (1 for a loan, 2 for a
            // collection) and the date. The tuple compares them in that order, and ISO dates sort
            // correctly as text. Moving a column in the selection means changing these numbers.
            return std::tuple(rs.valueAt(i, 1).toLongLong(), rs.valueAt(i, 17).toInt(), rs.valueAt(i, 19).toString());
        };
        EXPECT_LE(anahtar(r - 1), anahtar(r)) << r;
    }
    EXPECT_EQ(s.xml.count("<kayit>"), 5);   // one block per customer
}

// The book has no loans either, so the exception shows that a missing company record is not passed
// over even when there is nothing to write.
TEST(MaliyeSecim, EmptyCompanyRecordStopsTheRun)
{
    Ortam o;
    db::Baglanti().exec("DELETE FROM Firma");
    EXPECT_THROW(MaliyeAktar(db::Baglanti(), istek(2005, 1, 2005, 1)), MaliyeHatasi);
}

// The window in a frame, with its lists set as the operator sets them.
struct Pencere {
    // Comes first, since the frame and the window need the book and the home folder, and goes
    // last.
    Ortam o;
    test::Frame cerceve{QSize(1024, 768)};
    // Set by the constructor and not deleted here; null if the window shown is of another type.
    frmMaliye* w = nullptr;
    explicit Pencere(QDate bugun = QDate())
    {
        // After Ortam has pinned its own day and before the window is made, because the year lists
        // are filled from today when it loads.
        if (bugun.isValid())
            setBugun(bugun);
        RaporPencereleriniKaydet();
        w = qobject_cast<frmMaliye*>(ui::showChild(QStringLiteral("frmMaliye")));
        QApplication::processEvents();
    }
    // Removes the registration, so the next Pencere can register the window anew.
    ~Pencere() { ui::unregisterWindow(QStringLiteral("frmMaliye")); }
    // Takes months as 1 to 12 and turns them into list positions from 0. Index 0 of the two arrays
    // is the start of the period, 1 its end.
    void donem(int ilkYil, int ilkAy, int sonYil, int sonAy)
    {
        w->cmbYear[0]->setCurrentText(QString::number(ilkYil));
        w->cmbAy[0]->setCurrentIndex(ilkAy - 1);
        w->cmbYear[1]->setCurrentText(QString::number(sonYil));
        w->cmbAy[1]->setCurrentIndex(sonAy - 1);
    }
    // Sets the minimum to 0 unless told otherwise; the window's default of 10.000 would drop most
    // of the small amounts used here. click() runs the whole job before it returns, and
    // processEvents() delivers what was left in the queue.
    void calistir(const QString& limit = QStringLiteral("0"))
    {
        w->txtLimit->setText(limit);
        w->cmdHazirla->click();
        QApplication::processEvents();
    }
};

// A seam that looks at the window while a box of the run is up.
struct Gozcu : test::ScriptedSeam {
    // May be left empty; calling an empty std::function would throw, hence the test before the
    // call.
    std::function<void()> bak;
    // Looks first and answers afterwards, so bak sees the window in the state in which the box
    // finds it. The base class still records the box.
    ui::Answer message(const ui::Shown& box) override
    {
        if (bak)
            bak();
        return ScriptedSeam::message(box);
    }
};

// Compared with the window's text letter by letter, so its spelling is part of the check.
const char kDikkat[] = "Arka Planda Açılmış Olan Notepad Uygulmasında XML Dosyası Bulunmaktadır.\r\n"
                       "Dosyayı Farklı Kaydet (Save As) yapın ve Kodlama (Encoding) olarak UTF-8 i seçin.\r\n"
                       "Bu işlemden sonra Dosya CD ye yazılarak Maliye ye gönderilmeye hazır olacaktır";
// Used for two boxes: the warning during the run, and the closing message, where the path of the
// file follows it.
const char kKur[] = "Tanımsız Döviz var, lütfen tanımladıktan sonra çalıştırın.";
const char kYazilmadi[] = "Dosya yazılamadı; hiçbir kayıt aktarılmadı.";

// A window just opened: the years 2000 to 2026 with the current one chosen, and no month chosen,
// so the operator has to pick the period. The grid and its export button stay hidden until a run
// has rows.
TEST(frmMaliyeTest, LoadDefaults)
{
    Pencere p(QDate(2026, 3, 5));
    ASSERT_TRUE(p.w);
    EXPECT_EQ(p.w->windowTitle(), QString::fromUtf8("Maliye Raporu Hazırla"));
    // Both lists, start and end, get the same contents; 2000 to 2026 is 27 entries.
    for (QComboBox* yil : p.w->cmbYear) {
        EXPECT_EQ(yil->count(), 27);
        EXPECT_EQ(yil->itemText(0), QStringLiteral("2000"));
        EXPECT_EQ(yil->currentText(), QStringLiteral("2026"));
    }
    for (QComboBox* ay : p.w->cmbAy) {
        EXPECT_EQ(ay->count(), 12);
        EXPECT_EQ(ay->itemText(1), QString::fromUtf8("Şubat"));
        EXPECT_EQ(ay->currentIndex(), -1);
    }
    EXPECT_EQ(p.w->txtLimit->text(), QStringLiteral("10.000"));
    EXPECT_EQ(p.w->lblAdres->text(),
              QString::fromUtf8("Gönderilecek Adres: \r\nGelirler Genel Müdürlüğü Vergi İstihbarat Merkezi\r\nAnkara"));
    EXPECT_FALSE(p.w->DataGrid1->isVisible());
    EXPECT_FALSE(p.w->cmdCSV->isVisible());
}

// For each way a run can end: the boxes shown, whether the old file was replaced, whether the new
// one was opened, and what the label says. A run that fails must leave the old file as it was.
TEST(frmMaliyeTest, MessagesOfARun)
{
    struct Durum {
        const char* ad;
        // Spoils one thing in a window and book that would otherwise give a clean run.
        std::function<void(Pencere&)> hazirla;
        std::vector<std::tuple<QString, QString, ui::Icon>> kutular;   // text, title, icon
        bool dosyaYeni;   // the old Doruval.xml replaced
        const char* etiket;   // how lblMesaj begins afterwards (empty: it stays empty)
    } tablo[] = {
        {"no month", [](Pencere& p) { p.w->cmbAy[0]->setCurrentIndex(-1); },
         {{QString::fromUtf8("Lütfen ilk olarak dönemi seçiniz."), "HATIRLATMA", ui::Icon::Information}}, false, ""},
        {"no last month", [](Pencere& p) { p.w->cmbAy[1]->setCurrentIndex(-1); },
         {{QString::fromUtf8("Lütfen ilk olarak dönemi seçiniz."), "HATIRLATMA", ui::Icon::Information}}, false, ""},
        {"start after end", [](Pencere& p) { p.donem(2006, 1, 2005, 12); },
         {{QString::fromUtf8("Başlangıç Tarihi Bitiş Tarihinden Küçük Olmalı"), "HATA", ui::Icon::Critical}}, false, ""},
        {"clean run", [](Pencere&) {}, {{QString::fromUtf8(kDikkat), QString::fromUtf8("DİKKAT"), ui::Icon::Information}},
         true, "Ödünç Tutar : 300,00"},
        {"missing rate: no ready to send",
         [](Pencere&) {
             // Two loans without a rate give a box each, and the closing box carries the same
             // text, which makes three. The total stays 300,00 from the lira loan alone.
             sozlesme(11, "E", 2, 1, "2005-05-06", 200, 20, "EUR");
             sozlesme(12, "E", 3, 1, "2005-05-07", 200, 20, "USD");
         },
         {{QString::fromUtf8(kKur), "UYARI", ui::Icon::Critical},
          {QString::fromUtf8(kKur), "UYARI", ui::Icon::Critical},
          {QString::fromUtf8(kKur), "UYARI", ui::Icon::Critical}},
         true, "Ödünç Tutar : 300,00"},
        {"empty company record", [](Pencere&) { db::Baglanti().exec("DELETE FROM Firma"); },
         {{QString::fromUtf8("Firma bilgileri girilmemiş; dosya hazırlanamadı."), "HATA", ui::Icon::Critical}}, false,
         kYazilmadi},
        {"a statement failing halfway",
         [](Pencere&) {
             // The euro loan makes the run ask for a rate, so the missing table is met in the
             // middle of the work, after the selection has succeeded.
             sozlesme(11, "E", 2, 1, "2005-05-06", 200, 20, "EUR");
             db::Baglanti().exec("DROP TABLE Kur");
         },
         {{"no such table: Kur", "HATA", ui::Icon::Critical}}, false, kYazilmadi},
        {"the selection failing off the window thread",
         [](Pencere&) { db::Baglanti().exec("DROP TABLE SozlesmeDetay"); },
         {{"no such table", "HATA", ui::Icon::Critical}}, false, kYazilmadi},
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.ad);
        Pencere p;
        basitMusteri(1, "A");
        sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, "TRL");
        // Known contents, so that below anything else in the file shows that the run replaced it.
        yazDosya(p.o.yol(ui::kMaliyeDosyasi), "eski");
        p.donem(2005, 5, 2005, 5);
        // After donem(), because several cases undo or change the period just set.
        d.hazirla(p);
        test::ScriptedSeam seam;
        p.calistir();
        ASSERT_EQ(seam.shown().size(), d.kutular.size());
        for (size_t i = 0; i < d.kutular.size(); ++i) {
            const auto& [metin, baslik, simge] = d.kutular[i];
            // A part of the text is enough here: the closing boxes go on with the path, and a
            // database error may say more.
            EXPECT_TRUE(seam.shown()[i].text.contains(metin)) << qPrintable(seam.shown()[i].text);
            EXPECT_EQ(seam.shown()[i].title, baslik);
            EXPECT_EQ(seam.shown()[i].icon, simge) << i;
            EXPECT_EQ(seam.shown()[i].buttons, ui::Buttons::Ok) << i;
        }
        EXPECT_EQ(oku(p.o.yol(ui::kMaliyeDosyasi)) != "eski", d.dosyaYeni);
        EXPECT_EQ(seam.openedFiles(), d.dosyaYeni ? std::vector<QString>{p.o.yol(ui::kMaliyeDosyasi)}
                                                  : std::vector<QString>{});
        // The button must come back after a failed run too, or the operator could not try again.
        EXPECT_TRUE(p.w->cmdHazirla->isEnabled());
        const QString etiket = p.w->lblMesaj->text();
        // Every text starts with the empty string, so an empty expectation needs isEmpty() to mean
        // anything.
        EXPECT_TRUE(*d.etiket ? etiket.startsWith(QString::fromUtf8(d.etiket)) : etiket.isEmpty()) << qPrintable(etiket);
    }
}

// Covers the four combinations of opening or not and of a complete or missing rate. The path is
// named in each, so the operator can find the file even when no application starts.
TEST(frmMaliyeTest, ClosingMessageNamesTheFile)
{
    const QString yok = QString::fromUtf8("\r\nDosyayı açacak bir uygulama başlatılamadı.");
    struct Durum {
        const char* ad;
        bool acilir;     // an application can be started for the file
        bool kurEksik;   // the run closes with the missing-rate warning
    } tablo[] = {
        {"opened", true, false},
        {"no application", false, false},
        {"missing rate, opened", true, true},
        {"missing rate, no application", false, true},
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.ad);
        Pencere p;
        basitMusteri(1, "A");
        // No rates are stored in this book, so the euro loan alone is enough to raise the warning.
        sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, d.kurEksik ? "EUR" : "TRL");
        p.donem(2005, 5, 2005, 5);
        test::ScriptedSeam seam;
        if (!d.acilir)
            seam.failOpening();
        p.calistir();
        const QString yol = p.o.yol(ui::kMaliyeDosyasi);
        // The attempt is recorded even when it fails, so the file must have been handed over in
        // all four cases.
        EXPECT_EQ(seam.openedFiles(), std::vector<QString>{yol});
        // Looks at the last box, as a missing rate has already shown one during the run.
        EXPECT_EQ(seam.last().text, QString::fromUtf8(d.kurEksik ? kKur : kDikkat) + QStringLiteral("\r\nDosya: ") + yol
                                        + (d.acilir ? QString() : yok));
        EXPECT_EQ(seam.last().title, QString::fromUtf8(d.kurEksik ? "UYARI" : "DİKKAT"));
    }
}

TEST(frmMaliyeTest, ProgressWindowWhileTheRunWorks)
{
    Pencere p;
    basitMusteri(1, "A");
    sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, "TRL");
    sozlesme(2, "E", 2, 1, "2005-05-03", 300, 3, "EUR");   // no rate: a box in the middle of the run
    belge(1, "2005-05-10", "2005-05-10", 100, "TRL");
    p.donem(2005, 5, 2005, 5);
    // Copies of what the progress window showed, since the window itself is gone by the time the
    // checks run.
    struct Bakis {
        bool acik;
        long long toplam;
        QString metin;
    };
    std::vector<Bakis> bakislar;
    Gozcu seam;
    // acik() gives null when no progress window stands; -1 then marks a total that was not there
    // to be read.
    seam.bak = [&] {
        const ui::Ilerleme* i = ui::Ilerleme::acik();
        bakislar.push_back({i != nullptr, i ? i->toplam() : -1, i ? i->metin() : QString()});
    };
    // Empties the log of progress texts, so that the list compared below holds this run's alone.
    ui::ilerlemeKaydiniSil();
    p.calistir();
    // The rate's warning comes while the window counts the rows; the closing one after it has gone.
    ASSERT_EQ(bakislar.size(), 2u);
    EXPECT_TRUE(bakislar[0].acik);
    // Two loans and one collection.
    EXPECT_EQ(bakislar[0].toplam, 3);
    EXPECT_EQ(bakislar[0].metin, QString::fromUtf8("Maliye dosyası hazırlanıyor: 3 kayıt yazılıyor"));
    EXPECT_FALSE(bakislar[1].acik);
    // The steps in order: selecting, writing the counted rows, saving. The count is not known
    // until the selection has finished, so the first text has none.
    EXPECT_EQ(ui::ilerlemeKaydi(), (QStringList{QString::fromUtf8("Maliye dosyası hazırlanıyor: dönemin kayıtları seçiliyor"),
                                                QString::fromUtf8("Maliye dosyası hazırlanıyor: 3 kayıt yazılıyor"),
                                                QString::fromUtf8("Maliye dosyası kaydediliyor")}));
    EXPECT_TRUE(p.w->lblMesaj->text().endsWith(QString::fromUtf8("Aktarılan Kayıt: 3")));
}

// The selection is one statement that cannot count: on a large book it runs for a second
// and more, and the window must stand through it rather than after it.
// The selection is read on a connection of its own; every connection opened while this
// stands sees the contracts through a view that keeps a statement busy for 600 ms.
std::atomic<int> g_yavasMs{0};

// Has the form of an SQLite extension entry point, which SQLite calls for every connection opened
// while it is registered.
int yavasKur(sqlite3* h, char**, const void*)
{
    // Not declared deterministic, so SQLite has to call the function again for each step of the
    // recursion and may not reuse its first answer.
    sqlite3_create_function(
        h, "yavas_bitti", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* c, int, sqlite3_value**) {
            // Started by the first call and made invalid when the time is up, so a later statement
            // on the same thread is timed from its own start.
            thread_local QElapsedTimer sure;
            if (!sure.isValid())
                sure.start();
            // Returns 0 until g_yavasMs have passed and then 1, which ends the recursion in the
            // view.
            const bool bitti = sure.elapsed() >= g_yavasMs;
            if (bitti)
                sure.invalidate();
            sqlite3_result_int(c, bitti);
        },
        nullptr, nullptr);
    // A temp view hides the table of the same name for unqualified names, so the run's own SQL
    // needs no change. The condition is true for every row, as n starts at 0, but max(n) cannot be
    // known until the recursion ends; the rows are those of main.Sozlesme, merely late.
    sqlite3_exec(h,
                 "CREATE TEMP VIEW Sozlesme AS"
                 " WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE yavas_bitti() = 0)"
                 " SELECT S.* FROM main.Sozlesme S WHERE (SELECT max(n) FROM d) >= 0",
                 nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

// If the window's thread itself waited for the statement, the timer below could not fire until the
// run was over, when the progress window has gone.
TEST(frmMaliyeTest, ProgressWindowStandsThroughALongSelection)
{
    Pencere p;
    basitMusteri(1, "A");
    sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, "TRL");
    p.donem(2005, 5, 2005, 5);
    g_yavasMs = 600;
    using Giris = void (*)();
    // The connection opened with the book is older than this registration and stays fast; it is
    // the one the selection opens that gets the view. SQLite's interface takes a plain void
    // function, hence the cast.
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<Giris>(&yavasKur)), SQLITE_OK);
    // Half way through the selection the window thread notes whether the progress window
    // is on the screen, and that the frame's timers still run.
    bool pencereGorundu = false;
    // 450 ms falls inside the 600 ms during which the selection is busy.
    QTimer::singleShot(450, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("frmIlerleme") && t->isVisible())
                pencereGorundu = true;
    });
    QElapsedTimer sure;
    sure.start();
    test::ScriptedSeam seam;
    p.calistir();
    const qint64 gecen = sure.elapsed();
    // Taken back before the checks, so connections opened by later tests do not get the slow view.
    sqlite3_cancel_auto_extension(reinterpret_cast<Giris>(&yavasKur));
    // Guards the test itself: a shorter run would mean that the view was not used and the check on
    // the window proved nothing.
    EXPECT_GE(gecen, 600) << "the selection went through the slow view";
    EXPECT_TRUE(pencereGorundu);
    EXPECT_TRUE(p.w->lblMesaj->text().endsWith(QString::fromUtf8("Aktarılan Kayıt: 1")));
}

// When the XML cannot be written the run has failed as a whole: one box, no error file, nothing
// opened.
TEST(frmMaliyeTest, UnwritableFileKeepsWhatIsThere)
{
    Pencere p;
    // The empty tax number would give an error text, so the missing error file below is due to the
    // failed save and not to a faultless book.
    basitMusteri(1, "A", "");
    sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, "TRL");
    QDir(p.o.ev.path()).mkdir(QString::fromLatin1(ui::kMaliyeDosyasi));   // a folder in the file's place
    p.donem(2005, 5, 2005, 5);
    test::ScriptedSeam seam;
    p.calistir();
    ASSERT_EQ(seam.shown().size(), 1u);
    EXPECT_EQ(seam.last().title, QStringLiteral("HATA"));
    EXPECT_TRUE(seam.last().text.startsWith(p.o.yol(ui::kMaliyeDosyasi)));
    EXPECT_FALSE(QFile::exists(p.o.yol(ui::kHataliKayitDosyasi)));   // nothing else written
    EXPECT_TRUE(seam.openedFiles().empty());
    EXPECT_EQ(p.w->lblMesaj->text(), QString::fromUtf8(kYazilmadi));
}

// Checks the contents of the error file, and that a run without errors does not touch it.
TEST(frmMaliyeTest, ErrorFileOnlyFromARunWithErrors)
{
    Pencere p;
    // One number of the wrong length and one of the right length that is still refused, so both
    // texts occur.
    basitMusteri(1, "KAYA", "12345");
    basitMusteri(2, "ŞEN", "0000000000");
    sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, "TRL");
    sozlesme(2, "A", 2, 2, "2005-05-03", 300, 3, "TRL");
    p.donem(2005, 5, 2005, 5);
    test::ScriptedSeam seam;
    p.calistir();
    // Two faulty numbers: one box with both texts, the file with both lines and an empty third.
    const QString beklenen = QString::fromUtf8("1 Numaralı KAYA ALİ Müşterisinin Vergi numarasının uzunluğu hatalı.\r\n"
                                               "2 Numaralı ŞEN ALİ Müşterisinin Vergi numarası Hatalı\r\n");
    ASSERT_EQ(seam.shown().size(), 2u);
    EXPECT_EQ(seam.shown()[0].text, beklenen);
    EXPECT_EQ(seam.shown()[0].title, QStringLiteral("Doruval"));
    EXPECT_EQ(seam.shown()[0].icon, ui::Icon::None);
    // Written in Windows-1254, unlike the XML, which is UTF-8. The text already ends its last
    // line, so the added line end makes the empty third line.
    EXPECT_EQ(oku(p.o.yol(ui::kHataliKayitDosyasi)), cp::toWindows1254(beklenen + QStringLiteral("\r\n")));

    // A clean run leaves the last error file as it was.
    db::Baglanti().exec("UPDATE Musteri SET VergiKimlikNo = '1111111111'");
    // Forgets the first run's boxes, so the list compared below is the second run's alone.
    seam.clear();
    p.calistir();
    EXPECT_EQ(seam.texts(), std::vector<QString>{QString::fromUtf8(kDikkat) + QStringLiteral("\r\nDosya: ")
                                                 + p.o.yol(ui::kMaliyeDosyasi)});
    EXPECT_EQ(oku(p.o.yol(ui::kHataliKayitDosyasi)), cp::toWindows1254(beklenen + QStringLiteral("\r\n")));
}

// The file of errors has to exist by the time the list is shown. If it cannot be written, that is
// said after the list, and the run still closes as usual.
TEST(frmMaliyeTest, ErrorFileIsOnDiskBeforeTheListAndItsFailureComesAfterIt)
{
    struct Durum {
        const char* ad;
        bool yazilamaz;   // a folder in the error file's place
    } tablo[] = {{"written", false}, {"cannot be written", true}};
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.ad);
        Pencere p;
        basitMusteri(1, "KAYA", "12345");
        sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, "TRL");
        const QString hataYolu = p.o.yol(ui::kHataliKayitDosyasi);
        // A file cannot be opened for writing where a folder of that name stands.
        if (d.yazilamaz)
            QDir(p.o.ev.path()).mkdir(QString::fromLatin1(ui::kHataliKayitDosyasi));
        p.donem(2005, 5, 2005, 5);
        Gozcu seam;
        std::vector<bool> dosyaVar;
        // One entry per box, in order, so the first belongs to the list of errors. isFile() is
        // false for the folder put in the file's place.
        seam.bak = [&] { dosyaVar.push_back(QFileInfo(hataYolu).isFile()); };
        p.calistir();
        const std::vector<QString> basliklar = [&] {
            std::vector<QString> b;
            for (const ui::Shown& k : seam.shown())
                b.push_back(k.title);
            return b;
        }();
        if (d.yazilamaz) {
            // The failure gets a box of its own between the list and the closing message, which
            // still comes because the XML itself was saved.
            EXPECT_EQ(basliklar, (std::vector<QString>{"Doruval", "HATA", QString::fromUtf8("DİKKAT")}));
            ASSERT_EQ(seam.shown().size(), 3u);
            EXPECT_TRUE(seam.shown()[1].text.startsWith(hataYolu + QString::fromUtf8(" yazılamadı: ")))
                << qPrintable(seam.shown()[1].text);
        } else {
            EXPECT_EQ(basliklar, (std::vector<QString>{"Doruval", QString::fromUtf8("DİKKAT")}));
            ASSERT_FALSE(dosyaVar.empty());
            EXPECT_TRUE(dosyaVar[0]) << "written while the progress window stood";
        }
        EXPECT_TRUE(p.w->DataGrid1->isVisible());
    }
}

// Follows one book through the grid, the check file and then a run without rows, which has to
// clear away what the first one left visible.
TEST(frmMaliyeTest, GridCheckFileAndAnEmptyRunAfter)
{
    Pencere p;
    // The tab in the first name would split the field in the tab-separated check file; there it
    // has to come out as a space.
    musteri({7, "1111111111", QString::fromUtf8("ŞAHİN"), "AY\tŞE", QVariant(), "Cad.", "Merkez", QVariant(), "Ankara",
             6, "12345678901", 1, 1});
    sozlesme(1, "A", 1, 7, "2005-05-02", 1234.5, 12, "TRL");
    belge(1, "2005-05-10", "2005-05-10", 600, "TRL");
    belge(1, "2005-05-11", "2005-05-11", 634.5, "TRL");
    p.donem(2005, 5, 2005, 5);
    test::ScriptedSeam seam;
    p.calistir();
    EXPECT_TRUE(p.w->lblMesaj->text().endsWith(QString::fromUtf8("\r\n Aktarılan Kayıt: 3")));
    ASSERT_TRUE(p.w->DataGrid1->isVisible());
    ASSERT_TRUE(p.w->cmdCSV->isVisible());
    // Counts the columns left visible: the recordset has 24, as the header of the check file
    // shows, and the operator sees 13.
    int gorunen = 0;
    for (int i = 0; i < p.w->DataGrid1->columnCount(); ++i)
        gorunen += p.w->DataGrid1->column(i).visible ? 1 : 0;
    EXPECT_EQ(gorunen, 13);
    EXPECT_EQ(p.w->DataGrid1->captionText(21), QStringLiteral("Faiz Tutar"));
    // The grid shows whole lira with Turkish grouping, so 1234.5 appears as 1.235; the check file
    // below keeps 1234,5.
    EXPECT_EQ(p.w->DataGrid1->cellText(0, 20), QStringLiteral("1.235"));
    // Blank in the grid, while the check file has the stored 0.
    EXPECT_EQ(p.w->DataGrid1->cellText(1, 21), QString());   // a collection's interest

    // Leaves the cursor on the last row; an export starting from the current row would then lose
    // the rows before it.
    p.w->DataGrid1->dataSource()->moveLast();
    seam.clear();
    p.w->cmdCSV->click();
    EXPECT_EQ(seam.texts(), std::vector<QString>{QString::fromUtf8("Kontrol dosyası kaydedildi: ")
                                                 + p.o.yol(ui::kMaliyeKontrolDosyasi)});
    const QByteArray ilk = oku(p.o.yol(ui::kMaliyeKontrolDosyasi));
    // Exporting again must give the same bytes, so the first export may not leave the recordset in
    // a state that changes the second. Afterwards the cursor stands on the first row.
    p.w->cmdCSV->click();
    EXPECT_EQ(oku(p.o.yol(ui::kMaliyeKontrolDosyasi)), ilk);
    EXPECT_EQ(p.w->DataGrid1->dataSource()->currentRow(), 0);
    // Splitting at the line feed leaves the carriage return at the end of each piece, which is why
    // the expected lines end in \r.
    const QList<QByteArray> satirlar = ilk.split('\n');
    ASSERT_EQ(satirlar.size(), 5);   // header, three rows, nothing after the last CR LF
    // Each field is followed by a tab, the last one included. Names and order are those of the
    // selection's columns.
    EXPECT_EQ(satirlar[0], "VergiKimlikNo\tMusteriNo\tSoyadi\tAdi\tBabaAdi\tAdres\tIlce\tPostaKod\tIl_Ad\tIlKod\t"
                           "TCKimlikNo\tVekilDurum\tVekilVergiKimlik\tVekilSoyadi\tVekilAdi\tUyruk\tHukukiDurum\tTIP\t"
                           "Doviz\tTarih\tTutar\tFaizTutar\tSozlesmeSeri\tSozlesmeNo\t\r");
    // Dates as day.month.year and a decimal comma, without grouping. NULL fields are empty between
    // their tabs.
    EXPECT_EQ(satirlar[1], cp::toWindows1254(QString::fromUtf8(
                               "1111111111\t7\tŞAHİN\tAY ŞE\t\tCad.\tMerkez\t\tAnkara\t6\t12345678901\t0\t\t\t\t1\t1\t1\t"
                               "TRL\t02.05.2005\t1234,5\t12\tA\t1\t\r")));
    // A collection has no contract number in the selection but a single space in each of the two
    // fields, and the file passes these on.
    EXPECT_EQ(satirlar[2], cp::toWindows1254(QString::fromUtf8(
                               "1111111111\t7\tŞAHİN\tAY ŞE\t\tCad.\tMerkez\t\tAnkara\t6\t12345678901\t0\t\t\t\t1\t1\t2\t"
                               "TRL\t10.05.2005\t600\t0\t \t \t\r")));
    EXPECT_TRUE(satirlar[4].isEmpty());

    // An empty run afterwards hides the grid and the button; the editor still gets the file.
    p.donem(2006, 5, 2006, 5);
    seam.clear();
    p.calistir();
    EXPECT_FALSE(p.w->DataGrid1->isVisible());
    EXPECT_FALSE(p.w->cmdCSV->isVisible());
    // Without rows the label ends after the totals; the line with the count is missing.
    EXPECT_EQ(p.w->lblMesaj->text(), QString::fromUtf8("Ödünç Tutar : 0,00\r\nTahsil Tutar:  0,00"));
    EXPECT_EQ(seam.openedFiles(), std::vector<QString>{p.o.yol(ui::kMaliyeDosyasi)});
}

// The minimum is checked when the focus leaves its box. These clicks therefore go through
// test::click, which moves the focus as the mouse would, where calistir() sets the text and clicks
// directly.
TEST(frmMaliyeTest, MinimumBoxOnLeaving)
{
    Pencere p;
    // Focus changes, on which this check depends, need the window to be the active one.
    test::activate(p.w);
    basitMusteri(1, "A");
    sozlesme(1, "A", 1, 1, "2005-05-02", 3, 0, "TRL");
    sozlesme(2, "A", 2, 1, "2005-05-03", 2.5, 0, "TRL");
    p.donem(2005, 5, 2005, 5);
    test::ScriptedSeam seam;
    p.w->txtLimit->setFocus();
    p.w->txtLimit->setText(QStringLiteral("abc"));
    test::click(p.w->cmdHazirla);
    EXPECT_EQ(seam.texts(), std::vector<QString>{QStringLiteral("Bir Miktar Girmelisiniz")});
    EXPECT_TRUE(p.w->txtLimit->hasFocus());
    EXPECT_FALSE(QFile::exists(p.o.yol(ui::kMaliyeDosyasi)));   // the button did not act

    seam.clear();
    p.w->txtLimit->setText(QStringLiteral("3.000.000"));
    test::click(p.w->cmdHazirla);
    // Typed in old lira: 3.000.000 is divided by a million. With a minimum of 3, the loan of 3 is
    // kept and the one of 2.5 left out, hence the single row below.
    EXPECT_EQ(p.w->txtLimit->text(), QStringLiteral("3"));
    EXPECT_TRUE(p.w->lblMesaj->text().endsWith(QString::fromUtf8("Aktarılan Kayıt: 1")));
}

// The largest minimum accepted is 999.999.999.999. The table lies just at the limit, just above it
// and far beyond it.
TEST(frmMaliyeTest, MinimumBoxTakesNoAmountBeyondTheLargest)
{
    // Typed old lira is looked at as the box would show it, divided by a million.
    struct Durum {
        const char* yazilan;
        const char* gosterilen;   // nullptr: refused
    } durumlar[] = {
        {"999999999999000000", "999.999.999.999"},
        {"1000000000000000000", nullptr},
        {"999999999999990000", nullptr},   // 999.999.999.999,99 shown whole is 1.000.000.000.000
        {"1e300", nullptr},
    };
    Pencere p;
    test::activate(p.w);
    p.donem(2005, 5, 2005, 5);
    test::ScriptedSeam seam;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.yazilan);
        seam.clear();
        p.w->txtLimit->setFocus();
        QApplication::processEvents();
        p.w->txtLimit->setText(QString::fromUtf8(d.yazilan));
        // Moves the focus away as the Tab key does, which sets off the check; the following
        // processEvents() lets a refusal bring the focus back.
        p.w->cmbYear[0]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // A refused amount holds the focus, so the year list gets it only when the amount was
        // taken.
        EXPECT_EQ(p.w->cmbYear[0]->hasFocus(), d.gosterilen != nullptr);
        if (d.gosterilen) {
            EXPECT_EQ(p.w->txtLimit->text(), QString::fromUtf8(d.gosterilen));
            EXPECT_TRUE(seam.texts().empty());
        } else {
            EXPECT_EQ(seam.texts(), std::vector<QString>{QStringLiteral("Bir Miktar Girmelisiniz")});
        }
    }
    // Nor does the run take one it was left with.
    seam.clear();
    p.w->txtLimit->setText(QStringLiteral("1000000000000000000"));
    // Calls the handler directly, without a change of focus, so the run has to check the amount
    // itself.
    p.w->cmdHazirla_Click();
    EXPECT_EQ(seam.texts(), std::vector<QString>{QStringLiteral("Bir Miktar Girmelisiniz")});
    EXPECT_FALSE(QFile::exists(p.o.yol(ui::kMaliyeDosyasi)));
}

// The boxes of a run let the operator's clicks through, so the window has to refuse a second run
// and its own closing until the first is done.
TEST(frmMaliyeTest, NoSecondRunNorClosingDuringARun)
{
    Pencere p;
    basitMusteri(1, "A");
    // There is no euro rate, so a box comes up in the middle of the run and gives bak its moment
    // to look.
    sozlesme(1, "A", 1, 1, "2005-05-02", 300, 3, "EUR");
    p.donem(2005, 5, 2005, 5);
    Gozcu seam;
    int bakilan = 0;
    seam.bak = [&] {
        // Just the first box is used; the second is the closing message, and starting a run from
        // there is not what is tested.
        if (bakilan++ > 0)
            return;
        EXPECT_TRUE(p.w->Calisiyor());
        EXPECT_FALSE(p.w->cmdHazirla->isEnabled());
        EXPECT_FALSE(p.w->cmdExit->isEnabled());
        EXPECT_FALSE(p.w->txtLimit->isEnabled());
        // close() returns false when the window refuses the request.
        EXPECT_FALSE(p.w->close());
        // Calls the handler itself, as the disabled button would not pass a click on.
        p.w->cmdHazirla_Click();   // ignored: no second run inside this one
    };
    p.calistir();
    // Two boxes and one opened file: a second run inside the first would have added its own.
    EXPECT_EQ(seam.texts(), (std::vector<QString>{QString::fromUtf8(kKur), QString::fromUtf8(kKur) + QStringLiteral("\r\nDosya: ")
                                                                               + p.o.yol(ui::kMaliyeDosyasi)}));
    EXPECT_EQ(seam.openedFiles().size(), 1u);
    EXPECT_FALSE(p.w->Calisiyor());
    EXPECT_TRUE(p.w->cmdHazirla->isEnabled());
    EXPECT_TRUE(ui::openWindow(QStringLiteral("frmMaliye")));
}

// On a generated book the window's selection, filled in the background, gives the rows (every
// cell, in order) of the selection made through a sorted work table, and the file from them.
TEST(frmMaliyeTest, SelectionInTheBackgroundAsThroughAWorkTable)
{
    // Opened by hand here: the book is generated at the path first and the connection opened on
    // the finished file.
    test::Env env(false, false);
    DefterOlcu olcu;
    olcu.musteri = 200;
    olcu.sozlesme = 1500;
    olcu.belge = 6000;
    olcu.serbestFatura = 10;
    DefterUret(env.dbPath(), olcu);
    db::Baglanti().open(env.dbPath());
    QTemporaryDir ev;
    ui::setHomeDir(ev.path());
    // Today lies after the period, so the whole of 2010 is in the past.
    setBugun(QDate(2011, 1, 5));
    test::ScriptedSeam seam;
    {
        // The block ends before the connection is closed below, so the window and both recordsets
        // are gone by then.
        MaliyeIstek istek;
        istek.ilkYil = istek.sonYil = "2010";
        istek.limit = 0;
        istek.bugun = QDate(2011, 1, 5);
        db::Connection& c = db::Baglanti();
        // Sira is the row number that SQLite gives out in order of insertion, which keeps the
        // sorting of the INSERT for the query that follows.
        c.exec("CREATE TEMP TABLE Secim (Sira INTEGER PRIMARY KEY, MusteriNo, TIP, Doviz, Tarih, Tutar, FaizTutar,"
               " SozlesmeSeri, SozlesmeNo)");
        // The reference selection. The numbered parameters serve both halves: the period, the
        // factor, which is 1 for a period after 2004, and the minimum. The order is by customer,
        // TIP, date, series, number and amount.
        c.exec("INSERT INTO temp.Secim (MusteriNo, TIP, Doviz, Tarih, Tutar, FaizTutar, SozlesmeSeri, SozlesmeNo)"
               " SELECT S.MusteriNo, 1, S.Doviz, S.Tarih, S.Tutar * ?3, S.FaizTutar * ?3, S.SozlesmeSeri, S.SozlesmeNo"
               " FROM Sozlesme S WHERE S.Tarih BETWEEN ?1 AND ?2 AND S.Tutar >= ?4 UNION ALL"
               " SELECT S.MusteriNo, 2, SD.Doviz, SD.Odenmesi, SD.Meblag * ?3, 0, ' ', ' '"
               " FROM Sozlesme S INNER JOIN SozlesmeDetay SD ON S.SozlesmeID = SD.SozlesmeID"
               " WHERE SD.Odenmesi BETWEEN ?1 AND ?2 AND SD.Meblag >= ?4 ORDER BY 1, 2, 4, 7, 8, 5",
               {"2010-01-01", "2010-12-31", 1, 0.0});
        // In SQLite a CROSS JOIN also fixes the order of the tables, here the work table first.
        // The join leaves out rows whose customer does not exist, as the run does. The columns
        // must stand in the same order as in the run's selection, because they are compared by
        // position.
        const db::RecordsetPtr eski = c.query(
            "SELECT M.VergiKimlikNo, M.MusteriNo, M.Soyadi, M.Adi, M.BabaAdi, M.Adres, M.Ilce, M.PostaKod,"
            " M.Il_Ad, M.IlKod, M.TCKimlikNo, M.VekilDurum, M.VekilVergiKimlik, M.VekilSoyadi, M.VekilAdi,"
            " M.Uyruk, M.HukukiDurum, X.TIP AS TIP, X.Doviz AS Doviz, X.Tarih AS Tarih, X.Tutar AS Tutar,"
            " X.FaizTutar AS FaizTutar, X.SozlesmeSeri AS SozlesmeSeri, X.SozlesmeNo AS SozlesmeNo"
            " FROM temp.Secim X CROSS JOIN Musteri M ON M.MusteriNo = X.MusteriNo ORDER BY X.Sira");
        // The work table goes before the window runs; eski keeps its rows and is still used below.
        c.exec("DROP TABLE temp.Secim");
        ASSERT_GT(eski->recordCount(), 256);

        // A window of its own, without the frame and the registration that Pencere uses.
        frmMaliye w;
        w.show();
        w.cmbYear[0]->setCurrentText("2010");
        w.cmbYear[1]->setCurrentText("2010");
        w.cmbAy[0]->setCurrentIndex(0);
        w.cmbAy[1]->setCurrentIndex(11);
        w.txtLimit->setText("0");
        w.cmdHazirla->click();
        const db::RecordsetPtr rs = w.DataGrid1->dataSource();
        ASSERT_TRUE(rs);
        ASSERT_EQ(rs->recordCount(), eski->recordCount());
        ASSERT_EQ(rs->fieldCount(), eski->fieldCount());
        // Differences are counted and checked once, so one shifted row does not bring thousands of
        // failure messages.
        long farkli = 0;
        for (long r = 0; r < rs->recordCount(); ++r)
            for (int k = 0; k < rs->fieldCount(); ++k) {
                const QVariant v = rs->valueAt(r, k), e = eski->valueAt(r, k);
                // The type is compared too, because QVariant can find values of different number
                // types equal, such as 1 and 1.0.
                farkli += v.typeId() != e.typeId() || v != e;
            }
        EXPECT_EQ(farkli, 0);
        QFile f(ui::homeFile(ui::kMaliyeDosyasi));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Writes the file again from the reference rows and compares the bytes. EXPECT_TRUE on the
        // comparison keeps two whole files out of the failure message.
        EXPECT_TRUE(f.readAll() == MaliyeDosyasiYaz(c, eski, istek).xml);
    }
    // This test has no Ortam, so it closes the connection and puts back the home folder and today
    // itself.
    db::Baglanti().close();
    ui::setHomeDir(QString());
    setBugun(QDate());
}

} // namespace
