/*
 * Describes the database once, as a list of tables and columns, and derives the SQL for it from
 * that list. VeritabaniOlustur runs the whole schema and the delivered rows on a new file;
 * SemaOnar rebuilds one table of an existing file from the same list; KolonTanimi gives the text
 * of a single column. Triggers on Musteri keep the name table behind the MusteriQry view in step.
 * The search index and the queries that want to use it must share the expression made by
 * AranacakDizinIfadesi, or SQLite will not use the index.
 */
#include "core/Sema.h"

#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QVariant>
#include <sqlite3.h>
#include <vector>

namespace {

// The kind of a column decides both its SQL type and its CHECK in kolonSql. Integer and Long are
// both INTEGER to SQLite and differ in the range they accept, 16 or 32 bits; Tarih is text in the
// form yyyy-mm-dd, so comparing texts also orders the dates.
enum class Tur { Metin, Memo, Long, Integer, Double, Tarih, Sayac };

// The pointers refer to string literals and own nothing. A Metin column must give its width: left
// at 0, its CHECK would accept the empty text and Null alone. A default carries its own SQL
// quotes, as in "'TRL'".
struct Kolon {
    const char* ad;
    Tur tur;
    int boy = 0;                       // Metin: at most this many characters
    const char* varsayilan = nullptr;  // SQL literal
    const char* ek = nullptr;          // further column constraint (PRIMARY KEY, UNIQUE, COLLATE ...)
};

// A table marked rowidsiz must have a primary key, either on a column or in anahtar, because
// SQLite refuses WITHOUT ROWID without one.
struct Tablo {
    const char* ad;
    std::vector<Kolon> kolonlar;
    const char* anahtar = nullptr;     // table constraint, e.g. "PRIMARY KEY (FaturaSeri, FaturaNo)"
    bool rowidsiz = false;             // WITHOUT ROWID: the key itself orders the rows and refuses Null
};

// Text without a width of its own takes the old engine's longest text.
constexpr int kUzunMetin = 255;

// The single source for table and column names, types and limits. It is built at the first call
// and then stays in memory unchanged, so the Tablo pointers handed out by tabloBul remain valid.
// Changing an entry here changes what new files get; a file already made keeps its own table until
// something alters it.
const std::vector<Tablo>& tablolar()
{
    static const std::vector<Tablo> t = {
        {"Firma", {
            {"Kuruluskod", Tur::Metin, 2},
            {"VergiKimlikNo", Tur::Metin, 10},
            {"Tur", Tur::Integer},
            {"Soyadi", Tur::Metin, 20},
            {"Adi", Tur::Metin, 16},
            {"BabaAdi", Tur::Metin, 16},
            {"Adres", Tur::Metin, 50},
            {"Ilce", Tur::Metin, 15},
            {"PostaKod", Tur::Metin, 5},
            {"IlKod", Tur::Integer},
            {"FaturaSeri", Tur::Metin, 2},
            {"SozlesmeSeri", Tur::Metin, 2},
        }},
        {"Musteri", {
            {"MusteriNo", Tur::Long, 0, nullptr, "PRIMARY KEY"},
            {"VergiKimlikNo", Tur::Metin, 10},
            {"Soyadi", Tur::Metin, 20},
            {"Adi", Tur::Metin, 16},
            {"BabaAdi", Tur::Metin, 16},
            {"Adres", Tur::Metin, 50},
            {"Ilce", Tur::Metin, 15},
            {"PostaKod", Tur::Metin, 5},
            {"IlKod", Tur::Integer},
            {"Il_Ad", Tur::Metin, 15},
            {"UlkeKod", Tur::Metin, 3},
            {"TCKimlikNo", Tur::Metin, 11},
            {"Uyruk", Tur::Integer},
            {"VekilDurum", Tur::Integer},
            {"VekilVergiKimlik", Tur::Metin, 10},
            {"VekilSoyadi", Tur::Metin, 20},
            {"VekilAdi", Tur::Metin, 16},
            {"VergiDairesi", Tur::Metin, 20},
            {"HukukiDurum", Tur::Integer},
            // Compared without regard to Turkish letter case by the program's statements; the
            // file declares no collation of its own, so that any SQLite tool reads it.
            {"Aranacak", Tur::Metin, kUzunMetin},
        }, nullptr, true},
        {"HukukiDurum", {
            {"Kategori", Tur::Metin, 50},
            {"DurumKod", Tur::Integer, 0, nullptr, "UNIQUE"},
            {"Durum", Tur::Metin, 100},
        }},
        {"Il_Trafik_Kodu", {
            // The rowid key keeps the stored order that of the plate code.
            {"IlKod", Tur::Integer, 0, nullptr, "PRIMARY KEY"},
            {"Il", Tur::Metin, 15},
        }},
        {"DOVIZKOD", {
            {"KOD", Tur::Metin, 3, nullptr, "UNIQUE"},
        }},
        {"Kur", {
            {"Tarih", Tur::Tarih},
            {"Doviz", Tur::Metin, 3},
            {"Kur", Tur::Double},
            {"CaprazKur", Tur::Double},
        }},
        {"Sozlesme", {
            {"SozlesmeSeri", Tur::Metin, 2},
            {"SozlesmeNo", Tur::Long},
            {"MusteriNo", Tur::Long},
            {"Tarih", Tur::Tarih},
            {"Tutar", Tur::Double},
            {"FaizOran", Tur::Double},
            {"GecikmeOran", Tur::Double},
            {"IskontoOran", Tur::Double},
            {"FaizTutar", Tur::Double},
            {"Yaziyla", Tur::Memo},
            {"Gun", Tur::Metin, 10},
            {"ilaveGun", Tur::Integer},
            {"SozlesmeID", Tur::Long, 0, nullptr, "PRIMARY KEY"},
            {"Doviz", Tur::Metin, 3},
            {"Hesapla", Tur::Integer},
            {"TutarTL", Tur::Double},
            {"FaizTutarTL", Tur::Double},
        }, nullptr, true},
        {"SozlesmeDetay", {
            {"GirisNo", Tur::Sayac},
            {"SozlesmeID", Tur::Long},
            {"SozlesmeSeri", Tur::Metin, 2},
            {"SozlesmeNo", Tur::Long},
            {"Tip", Tur::Metin, 5},
            {"Kesideci", Tur::Metin, 100},
            {"Banka", Tur::Metin, 20},
            {"Sube", Tur::Metin, 40},
            {"HesapNo", Tur::Metin, 20},
            {"CekNo", Tur::Metin, 20},
            {"Vadesi", Tur::Tarih},
            {"Gun", Tur::Integer},
            {"Meblag", Tur::Double},
            {"Doviz", Tur::Metin, 3, "'TRL'"},
            {"Karsilik", Tur::Metin, 3, "'Var'"},
            {"Odenmesi", Tur::Tarih},
            {"MeblagTL", Tur::Double},
        }},
        {"SozlesmeTanim", {
            {"ID", Tur::Long, 0, nullptr, "UNIQUE"},
            {"SIRA", Tur::Integer},
            {"SUTUN", Tur::Integer},
            {"TIP", Tur::Metin, 1},
            {"ALAN", Tur::Metin, kUzunMetin},
            {"BOY", Tur::Integer},
            {"DECIMAL", Tur::Integer},
            {"FORMAT", Tur::Metin, 50},
        }},
        {"Hesap", {
            {"SozlesmeSeri", Tur::Metin, 2},
            {"SozlesmeNo", Tur::Long},
            {"Tarih", Tur::Tarih},
            {"MusteriNo", Tur::Long},
            {"Tutar", Tur::Double},
            {"Yaziyla", Tur::Memo},
            {"FaizOran", Tur::Double},
            {"GecikmeOran", Tur::Double},
            {"IskontoOran", Tur::Double},
            {"FaizTutar", Tur::Double},
            {"Gun", Tur::Metin, 10},
            {"ilaveGun", Tur::Integer},
            {"SozlesmeID", Tur::Long, 0, nullptr, "PRIMARY KEY"},
            {"Doviz", Tur::Metin, 3},
            {"Masraf", Tur::Double},
        }, nullptr, true},
        {"HesapDetay", {
            {"GirisNo", Tur::Sayac},
            {"SozlesmeNo", Tur::Long},
            {"Tip", Tur::Metin, 5},
            {"Kesideci", Tur::Metin, 100},
            {"Banka", Tur::Metin, 20},
            {"Sube", Tur::Metin, 40},
            {"HesapNo", Tur::Metin, 20},
            {"CekNo", Tur::Metin, 20},
            {"Vadesi", Tur::Tarih},
            {"Gun", Tur::Integer},
            {"Meblag", Tur::Double},
            {"Doviz", Tur::Metin, 3, "'TRL'"},
            {"Karsilik", Tur::Metin, 3, "'Var'"},
            {"Odenmesi", Tur::Tarih},
            {"SozlesmeSeri", Tur::Metin, 2},
            {"SozlesmeID", Tur::Long},
        }},
        {"Fatura", {
            {"FaturaSeri", Tur::Metin, 2},
            {"FaturaNo", Tur::Long},
            {"Tarih", Tur::Tarih},
            {"MusteriNo", Tur::Long},
            {"SozlesmeSeri", Tur::Metin, 2},
            {"SozlesmeNo", Tur::Long},
            {"SozlesmeID", Tur::Long},
            {"Aciklama", Tur::Metin, kUzunMetin},
            {"Tutar", Tur::Double},
            {"BMVergisiYuzde", Tur::Double},
            {"BMVergisi", Tur::Double},
            {"TahsilMasrafi", Tur::Double},
            {"ToplamMasraf", Tur::Double},
            {"PulBedeli", Tur::Double},
            {"ToplamTutar", Tur::Double},
            {"Yaziyla", Tur::Metin, kUzunMetin},
            {"TutarTL", Tur::Double},
            {"BMVergisiTL", Tur::Double},
            {"TahsilMasrafiTL", Tur::Double},
            {"ToplamMasrafTL", Tur::Double},
            {"ToplamTutarTL", Tur::Double},
        }, "PRIMARY KEY (FaturaSeri, FaturaNo)", true},
    };
    return t;
}

// The other names go into the SQL without quotes, so a new column named like an SQL keyword would
// need the same treatment here.
QString ad(const char* kolon)
{
    // DECIMAL is written in brackets everywhere, as the statements of the program write it.
    const QString a = QString::fromLatin1(kolon);
    return a == QLatin1String("DECIMAL") ? QStringLiteral("[DECIMAL]") : a;
}

// Writes one column in the order type, constraint, default, check. {"Doviz", Tur::Metin, 3,
// "'TRL'"} becomes "Doviz TEXT DEFAULT 'TRL' CHECK (length(Doviz) <= 3)". No NOT NULL is added,
// and a CHECK that comes out as Null passes in SQLite, so the limits leave Null alone; where Null
// is refused, a key does it.
QString kolonSql(const Kolon& k)
{
    const QString n = ad(k.ad);
    QString s = n;
    switch (k.tur) {
    case Tur::Metin:
        s += QStringLiteral(" TEXT");
        break;
    case Tur::Memo:
        s += QStringLiteral(" TEXT");
        break;
    case Tur::Long:
    case Tur::Integer:
        s += QStringLiteral(" INTEGER");
        break;
    case Tur::Double:
        s += QStringLiteral(" REAL");
        break;
    case Tur::Tarih:
        s += QStringLiteral(" TEXT");
        break;
    case Tur::Sayac:
        s += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        break;
    }
    if (k.ek)
        s += QLatin1Char(' ') + QString::fromLatin1(k.ek);
    if (k.varsayilan)
        s += QStringLiteral(" DEFAULT ") + QString::fromLatin1(k.varsayilan);
    // STRICT tables check the type but not the size, so widths and ranges need these conditions.
    // length() counts characters, not bytes: a Turkish letter takes one place of the width
    // although it is two bytes in UTF-8.
    switch (k.tur) {
    case Tur::Metin:
        s += QStringLiteral(" CHECK (length(%1) <= %2)").arg(n).arg(k.boy);
        break;
    case Tur::Long:
    case Tur::Sayac:
        s += QStringLiteral(" CHECK (%1 BETWEEN -2147483648 AND 2147483647)").arg(n);
        break;
    case Tur::Integer:
        s += QStringLiteral(" CHECK (%1 BETWEEN -32768 AND 32767)").arg(n);
        break;
    case Tur::Tarih:
        // A real calendar day: date() with a modifier normalises 2023-02-30, so it differs.
        s += QStringLiteral(" CHECK (%1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"
                            " AND date(%1, '+0 days') IS %1)").arg(n);
        break;
    case Tur::Memo:
    // Long text and floating values have no limit beyond their type.
    case Tur::Double:
        break;
    }
    return s;
}

// Letter case is ignored, as SQLite itself does for table names. Returns null for a name that is
// not in the list.
const Tablo* tabloBul(const QString& tablo)
{
    for (const Tablo& t : tablolar())
        if (tablo.compare(QLatin1String(t.ad), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The name must be one of tablolar(), since the search result is used without a test. Column
// definitions come first and the table constraint last, the order SQLite's grammar demands.
QString tabloSql(const char* adi)
{
    const Tablo* t = tabloBul(QString::fromLatin1(adi));
    QStringList parcalar;
    for (const Kolon& k : t->kolonlar)
        parcalar << QStringLiteral("    ") + kolonSql(k);
    if (t->anahtar)
        parcalar << QStringLiteral("    ") + QString::fromLatin1(t->anahtar);
    // SemaOnar looks for the exact opening "CREATE TABLE Musteri (" in this text to put another
    // name in it, so a change of the spacing here must be made there as well.
    return QStringLiteral("CREATE TABLE %1 (\n%2\n) STRICT%3")
        .arg(QString::fromLatin1(t->ad), parcalar.join(QStringLiteral(",\n")),
             t->rowidsiz ? QStringLiteral(", WITHOUT ROWID") : QString());
}

// Display name: a person first name first, anyone else surname first; a Null part is empty.
QString gorunenAd(const QString& m)
{
    // The parameter is the row's qualifier: "NEW" inside the triggers, "Musteri" in the print
    // view. Code 1 is the natural person in kHukuki. A Null code makes the comparison Null and so
    // falls to ELSE, surname first. Without ifnull one missing part would make the whole name
    // Null, because || with Null gives Null.
    return QStringLiteral("CASE WHEN %1.HukukiDurum = 1"
                          " THEN ifnull(%1.Adi, '') || ' ' || ifnull(%1.Soyadi, '')"
                          " ELSE ifnull(%1.Soyadi, '') || ' ' || ifnull(%1.Adi, '') END").arg(m);
}

// Day or month as the old engine's Str wrote it: below 10 "0" and the digit, else a blank and the number.
QString ikiHaneStr(int bas)
{
    // The argument is the position, counted from 1, in a yyyy-mm-dd text: 9 for the day, 6 for the
    // month. For 2005-05-12 the month gives "05" and the day " 12", with a leading blank. The CAST
    // drops the stored zero and makes the comparison with 10 a numeric one. A Null date gives
    // Null.
    return QStringLiteral("CASE WHEN CAST(substr(Sozlesme.Tarih, %1, 2) AS INTEGER) < 10"
                          " THEN '0' || CAST(substr(Sozlesme.Tarih, %1, 2) AS INTEGER)"
                          " ELSE ' ' || CAST(substr(Sozlesme.Tarih, %1, 2) AS INTEGER) END").arg(bas);
}

// The display names of MusteriQry, kept up to date by triggers: the list and the name search read
// every customer, and building each name anew on every read made both several times slower.
QString musteriQryVeriSql()
{
    // Filled by the triggers on Musteri alone, so it repeats none of that table's length checks.
    // Its integer key is the rowid, which gives one name row for a customer and lets MusteriQry
    // read in number order without sorting.
    return QStringLiteral("CREATE TABLE MusteriQryVeri (\n"
                          "    MusteriNo INTEGER PRIMARY KEY,\n"
                          "    Soyadi TEXT,\n"
                          "    Adi TEXT,\n"
                          "    Bulunacak TEXT\n"
                          ") STRICT");
}

QStringList musteriQryTetikSql()
{
    // A REPLACE on Musteri removes the old row without firing the delete trigger unless recursive
    // triggers are on. OR REPLACE then overwrites the name row left behind instead of failing on
    // its key.
    const QString ekle = QStringLiteral("INSERT OR REPLACE INTO MusteriQryVeri (MusteriNo, Soyadi, Adi, Bulunacak)"
                                        " VALUES (NEW.MusteriNo, NEW.Soyadi, NEW.Adi, %1);")
                             .arg(gorunenAd(QStringLiteral("NEW")));
    // The update trigger deletes by the old number before it inserts by the new one; when customer
    // 5 becomes 7, row 5 would otherwise stay in the list. It names just the columns that make up
    // the name row, so saving a new address costs nothing here. A column added to gorunenAd must
    // be added to that list too.
    return {
        QStringLiteral("CREATE TRIGGER MusteriQryVeri_Ekle AFTER INSERT ON Musteri BEGIN\n    %1\nEND").arg(ekle),
        QStringLiteral("CREATE TRIGGER MusteriQryVeri_Degis AFTER UPDATE OF MusteriNo, Soyadi, Adi, HukukiDurum"
                       " ON Musteri BEGIN\n"
                       "    DELETE FROM MusteriQryVeri WHERE MusteriNo = OLD.MusteriNo;\n    %1\nEND").arg(ekle),
        QStringLiteral("CREATE TRIGGER MusteriQryVeri_Sil AFTER DELETE ON Musteri BEGIN\n"
                       "    DELETE FROM MusteriQryVeri WHERE MusteriNo = OLD.MusteriNo;\nEND"),
    };
}

// Takes the ready names from MusteriQryVeri and never touches Musteri, so a customer whose name
// row is missing would not be shown.
QString musteriQrySql()
{
    return QStringLiteral("CREATE VIEW MusteriQry AS\n"
                          "SELECT MusteriNo AS MusteriNo, Soyadi AS Soyadi, Adi AS Adi, Bulunacak AS Bulunacak\n"
                          "FROM MusteriQryVeri\n"
                          "ORDER BY MusteriNo");
}

// Durum is worked out on reading from Odenmesi: no date gives "Yok", a date gives "Var". Nothing
// has to be updated when a payment is entered.
QString cekDurumSql()
{
    return QStringLiteral("CREATE VIEW CekDurum AS\n"
                          "SELECT GirisNo, Vadesi, Banka, Meblag, Odenmesi,\n"
                          "    CASE WHEN Odenmesi IS NULL THEN 'Yok' ELSE 'Var' END AS Durum,\n"
                          "    Kesideci, CekNo\n"
                          "FROM SozlesmeDetay");
}

// In several of these the later columns are there to be read, not searched: when an index holds
// every column a query uses, SQLite answers from the index without visiting the table. Dropping
// such a column keeps results the same but brings the row visits back. The index on Musteri is not
// in this list, since its expression is built in IndexSql.
const char* const kIndexler[] = {
    "CREATE INDEX SozlesmeDetay_SozlesmeID ON SozlesmeDetay (SozlesmeID)",
    "CREATE INDEX SozlesmeDetay_Vadesi ON SozlesmeDetay (Vadesi)",
    "CREATE INDEX SozlesmeDetay_SeriNo ON SozlesmeDetay (SozlesmeSeri, SozlesmeNo)",
    "CREATE INDEX SozlesmeDetay_Odenmesi ON SozlesmeDetay (Odenmesi, SozlesmeID, Meblag, Doviz)",
    "CREATE INDEX SozlesmeDetay_Kesideci ON SozlesmeDetay (Kesideci)",
    "CREATE INDEX Sozlesme_MusteriNo ON Sozlesme (MusteriNo)",
    "CREATE INDEX Sozlesme_Tarih ON Sozlesme (Tarih)",
    "CREATE INDEX Sozlesme_SeriNo ON Sozlesme (SozlesmeSeri, SozlesmeNo)",
    "CREATE INDEX Fatura_SozlesmeID ON Fatura (SozlesmeID)",
    "CREATE INDEX Fatura_SozlesmeSeriNo ON Fatura (SozlesmeSeri, SozlesmeNo)",
    "CREATE INDEX Fatura_Tarih ON Fatura (Tarih)",
    "CREATE INDEX Kur_TarihDoviz ON Kur (Tarih, Doviz)",
    "CREATE INDEX Sozlesme_Sira ON Sozlesme (Tarih, SozlesmeSeri, SozlesmeNo)",   // the contract window's order
    "CREATE INDEX SozlesmeDetay_Banka ON SozlesmeDetay (Banka)",
    "CREATE INDEX Sozlesme_No ON Sozlesme (SozlesmeNo)",
    "CREATE INDEX SozlesmeDetay_Liste ON SozlesmeDetay (Vadesi, SozlesmeNo, Tip, Kesideci, Banka, Sube, HesapNo, CekNo, Meblag, Doviz, Odenmesi, Gun, SozlesmeID)",
    // The income report reads its contracts in date order and their tax from these alone,
    // never from the wide rows; contracts of one date and number keep the order of their key.
    "CREATE INDEX Sozlesme_Gelir ON Sozlesme (Tarih, SozlesmeNo, SozlesmeID, SozlesmeSeri, MusteriNo, Tutar, FaizTutar)",
    "CREATE INDEX Fatura_Vergi ON Fatura (SozlesmeID, BMVergisi)",
    // A document's day count needs only its contract's date and extra days.
    "CREATE INDEX Sozlesme_Gun ON Sozlesme (SozlesmeID, Tarih, ilaveGun)",
};

// ---- delivered rows ----

const char* const kIller[81] = {
    "Adana", "Adıyaman", "Afyonkarahisar", "Ağrı", "Amasya", "Ankara", "Antalya", "Artvin",
    "Aydın", "Balıkesir", "Bilecik", "Bingöl", "Bitlis", "Bolu", "Burdur", "Bursa",
    "Çanakkale", "Çankırı", "Çorum", "Denizli", "Diyarbakır", "Edirne", "Elazığ", "Erzincan",
    "Erzurum", "Eskişehir", "Gaziantep", "Giresun", "Gümüşhane", "Hakkari", "Hatay", "Isparta",
    "Mersin", "İstanbul", "İzmir", "Kars", "Kastamonu", "Kayseri", "Kırklareli", "Kırşehir",
    "Kocaeli", "Konya", "Kütahya", "Malatya", "Manisa", "Kahramanmaraş", "Mardin", "Muğla",
    "Muş", "Nevşehir", "Niğde", "Ordu", "Rize", "Sakarya", "Samsun", "Siirt",
    "Sinop", "Sivas", "Tekirdağ", "Tokat", "Trabzon", "Tunceli", "Şanlıurfa", "Uşak",
    "Van", "Yozgat", "Zonguldak", "Aksaray", "Bayburt", "Karaman", "Kırıkkale", "Batman",
    "Şırnak", "Bartın", "Ardahan", "Iğdır", "Yalova", "Karabük", "Kilis", "Osmaniye",
    "Düzce",
};

// The code is what a customer's HukukiDurum column stores; the two texts describe it.
struct HukukiSatir { const char* kategori; int kod; const char* durum; };
// The codes must differ, as DurumKod is UNIQUE. Code 1 must stay the natural person, because
// gorunenAd tests for that number to choose the order of the names.
const HukukiSatir kHukuki[] = {
    {"Gerçek Kişi", 1, "Gerçek Kişi"},
    {"Şahıs Şirketi", 2, "Adi Ortaklık"},
    {"Şahıs Şirketi", 3, "Kollektif Şirket"},
    {"Şahıs Şirketi", 4, "Adi Komandit Şirket"},
    {"Sermaye Şirketi", 5, "Anonim Şirket"},
    {"Sermaye Şirketi", 6, "Limited Şirket"},
    {"Sermaye Şirketi", 7, "Sermayesi Paylara Bölünmüş Komandit Şirket"},
    {"Diğer Tüzel Kişi", 8, "Kooperatif"},
    {"Diğer Tüzel Kişi", 9, "Dernek"},
    {"Diğer Tüzel Kişi", 10, "Vakıf"},
    {"Diğer Tüzel Kişi", 11, "Dernek veya Vakıf İktisadi İşletmesi"},
    {"Diğer Tüzel Kişi", 12, "Kamu Kurum ve Kuruluşu"},
    {"Diğer Tüzel Kişi", 13, "Yabancı Şirket"},
    {"Diğer Tüzel Kişi", 14, "Diğer"},
};

// The lira first; then the currencies the central bank quotes daily.
const char* const kDovizler[] = {
    "TRL", "USD", "EUR", "GBP", "CHF", "JPY", "AUD", "CAD", "DKK", "NOK", "SEK", "SAR", "KWD",
};

// The contract print layout: SIRA, SUTUN, TIP, ALAN, BOY, DECIMAL, FORMAT (null pointer or -1: Null).
// Literal texts print unconverted, so they keep to letters every printer has.
struct TanimSatir { int sira, sutun; const char* tip; const char* alan; int boy, decimal; const char* format; };
// The order of the entries matters: teslimSatirlari numbers them from 1 as ID. SIRA and SUTUN give
// the line and the place in it, so an entry put into the middle of a line means renumbering those
// after it. The field names in the "B" and "N" entries, such as AdSoyad, TarihGun and Odenecek,
// are columns of the SozlesmePrint view and must be renamed together with it.
const TanimSatir kTanim[] = {
    {1, 1, "C", nullptr, 18, -1, nullptr},
    {1, 2, "S", nullptr, 24, -1, nullptr},
    {1, 3, "T", "ODUNC PARA VERME SOZLESMESI", -1, -1, nullptr},
    {2, 1, "P", nullptr, 1, -1, nullptr},
    {3, 1, "T", "Sozlesme No  :", -1, -1, nullptr},
    {3, 2, "S", nullptr, 1, -1, nullptr},
    {3, 3, "B", "SozlesmeSeri", -1, -1, "TURKCE"},
    {3, 4, "T", "-", -1, -1, nullptr},
    {3, 5, "B", "SozlesmeNo", -1, -1, nullptr},
    {3, 6, "A", nullptr, 50, -1, nullptr},
    {3, 7, "T", "Tarih :", -1, -1, nullptr},
    {3, 8, "S", nullptr, 1, -1, nullptr},
    {3, 9, "B", "TarihGun", -1, -1, nullptr},
    {3, 10, "T", ".", -1, -1, nullptr},
    {3, 11, "B", "TarihAy", -1, -1, nullptr},
    {3, 12, "T", ".", -1, -1, nullptr},
    {3, 13, "B", "TarihYil", -1, -1, nullptr},
    {4, 1, "T", "Borclu       :", -1, -1, nullptr},
    {4, 2, "S", nullptr, 1, -1, nullptr},
    {4, 3, "B", "AdSoyad", -1, -1, "TURKCE"},
    {5, 1, "T", "Adres        :", -1, -1, nullptr},
    {5, 2, "S", nullptr, 1, -1, nullptr},
    {5, 3, "B", "Adres", -1, -1, "TURKCE"},
    {6, 1, "S", nullptr, 15, -1, nullptr},
    {6, 2, "B", "PostaKod", -1, -1, nullptr},
    {6, 3, "S", nullptr, 1, -1, nullptr},
    {6, 4, "B", "Ilce", -1, -1, "TURKCE"},
    {6, 5, "T", "/", -1, -1, nullptr},
    {6, 6, "B", "Il_Ad", -1, -1, "TURKCE"},
    {7, 1, "T", "Vergi Dairesi:", -1, -1, nullptr},
    {7, 2, "S", nullptr, 1, -1, nullptr},
    {7, 3, "B", "VergiDairesi", -1, -1, "TURKCE"},
    {7, 4, "A", nullptr, 50, -1, nullptr},
    {7, 5, "T", "Vergi No :", -1, -1, nullptr},
    {7, 6, "S", nullptr, 1, -1, nullptr},
    {7, 7, "B", "VergiKimlikNo", -1, -1, nullptr},
    {8, 1, "P", nullptr, 1, -1, nullptr},
    {9, 1, "T", "Asagida dokumu yazili cek ve senetler karsiliginda odunc para verilmistir:", -1, -1, nullptr},
    // Tip, drawer, bank, branch, cheque number, due date; the amount column follows by itself.
    {10, 1, "D", "T7,K37,B53,S69,C85,V97", 1, 12, nullptr},
    {11, 1, "P", nullptr, 1, -1, nullptr},
    {12, 1, "T", "Toplam Tutar          :", -1, -1, nullptr},
    {12, 2, "N", "Tutar", 18, 2, "NUMR"},
    {13, 1, "T", "Faiz Orani (Aylik %)  :", -1, -1, nullptr},
    {13, 2, "N", "FaizOran", 18, 2, "NUMR"},
    {14, 1, "T", "Gun                   :", -1, -1, nullptr},
    {14, 2, "S", nullptr, 1, -1, nullptr},
    {14, 3, "B", "Gun", -1, -1, "TURKCE"},
    {15, 1, "T", "Faiz Tutari           :", -1, -1, nullptr},
    {15, 2, "N", "FaizTutar", 18, 2, "NUMR"},
    {16, 1, "T", "BSMV                  :", -1, -1, nullptr},
    {16, 2, "N", "BMVergisi", 18, 2, "NUMR"},
    {17, 1, "T", "Odenecek Tutar        :", -1, -1, nullptr},
    {17, 2, "N", "Odenecek", 18, 2, "NUMR"},
    {18, 1, "T", "Damga Vergisi         :", -1, -1, nullptr},
    {18, 2, "N", "DamgaVergi", 18, 2, "NUMR"},
    {19, 1, "T", "Gecikme Faizi (%)     :", -1, -1, nullptr},
    {19, 2, "N", "GecikmeOran", 18, 2, "NUMR"},
    {20, 1, "T", "Iskonto Orani (%)     :", -1, -1, nullptr},
    {20, 2, "N", "IskontoOran", 18, 2, "NUMR"},
    {21, 1, "P", nullptr, 1, -1, nullptr},
    // The amount in words can be long: condensed print for that line.
    {22, 1, "C", nullptr, 15, -1, nullptr},
    {22, 2, "T", "Yalniz :", -1, -1, nullptr},
    {22, 3, "S", nullptr, 1, -1, nullptr},
    {22, 4, "B", "Yaziyla", -1, -1, "TURKCE"},
    {22, 5, "C", nullptr, 18, -1, nullptr},
    {23, 1, "P", nullptr, 1, -1, nullptr},
    {24, 1, "T", "Yukarida yazili net tutari nakden ve tamamen teslim aldim.", -1, -1, nullptr},
    {25, 1, "P", nullptr, 2, -1, nullptr},
    {26, 1, "S", nullptr, 5, -1, nullptr},
    {26, 2, "T", "ODUNC VEREN", -1, -1, nullptr},
    {26, 3, "A", nullptr, 50, -1, nullptr},
    {26, 4, "T", "ODUNC ALAN", -1, -1, nullptr},
    {27, 1, "A", nullptr, 50, -1, nullptr},
    {27, 2, "B", "AdSoyad", -1, -1, "TURKCE"},
    {28, 1, "P", nullptr, 3, -1, nullptr},
    {29, 1, "Y", nullptr, -1, -1, nullptr},
};

// ---- a raw handle for the new file ----

[[noreturn]] void hata(sqlite3* h, const QString& ne)
{
    // SQLite keeps the error of the latest call on the handle, so this must run straight after the
    // failure and before the handle is closed. The handle is null when opening could not even
    // allocate it; a general error code stands in then.
    const int kod = h ? sqlite3_extended_errcode(h) : SQLITE_ERROR;
    const QString mesaj = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString();
    throw db::Error(ne + QStringLiteral(": ") + db::engineDescription(kod, mesaj), kod);
}

// sqlite3_exec runs a text of many statements one after another and stops at the first that fails,
// which is why the whole of SemaSql can be passed at once.
void calistir(sqlite3* h, const QString& sql)
{
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        hata(h, QStringLiteral("Veritabanı oluşturulamadı"));
}

// Owns one prepared statement and runs it again for row after row, so the SQL is parsed once. It
// must be gone before the connection is closed, since sqlite3_close refuses while a statement is
// open; the blocks in teslimSatirlari see to that, also when an exception passes through. Copying
// is forbidden because two owners would finalize the same statement.
class Komut {
public:
    Komut(sqlite3* h, const char* sql) : h_(h)
    {
        // A throw here skips the destructor, but nothing leaks: SQLite leaves the statement null
        // when preparing fails.
        if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK)
            hata(h, QStringLiteral("Veritabanı oluşturulamadı"));
    }
    ~Komut() { sqlite3_finalize(st_); }
    Komut(const Komut&) = delete;
    Komut& operator=(const Komut&) = delete;

    // The index counts from 1, as SQLite's parameters do. Int and LongLong values are bound as
    // integers, and any other value that is not null as UTF-8 text, so a floating value would
    // arrive as text.
    void bagla(int i, const QVariant& v)
    {
        int r;
        if (v.isNull())
            r = sqlite3_bind_null(st_, i);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            r = sqlite3_bind_int64(st_, i, v.toLongLong());
        else {
            const QByteArray b = v.toString().toUtf8();
            // The byte array ends with this block while the statement runs later; SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            r = sqlite3_bind_text(st_, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        }
        if (r != SQLITE_OK)
            hata(h_, QStringLiteral("Veritabanı oluşturulamadı"));
    }
    void yap(const QVariantList& degerler)
    {
        // A statement that has run must be reset before new values can be bound. Clearing the old
        // ones makes a parameter missing from a shorter list Null instead of the previous row's
        // value.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        for (int i = 0; i < degerler.size(); ++i)
            bagla(i + 1, degerler[i]);
        // An INSERT returns no rows, so anything but SQLITE_DONE is a failure, a broken CHECK or
        // UNIQUE included.
        if (sqlite3_step(st_) != SQLITE_DONE)
            hata(h_, QStringLiteral("Veritabanı oluşturulamadı"));
    }

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

// A null pointer becomes Null, while an empty text stays an empty text.
QVariant metinYaDaNull(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }
// Negative numbers, -1 in the layout table, become Null; 0 is kept as a value.
QVariant sayiYaDaNull(int n) { return n < 0 ? QVariant() : QVariant(qlonglong(n)); }

// Writes the rows a new file starts with. It needs the tables to exist and opens no transaction
// itself; VeritabaniOlustur puts it inside its own.
void teslimSatirlari(sqlite3* h)
{
    {
        Komut k(h, "INSERT INTO Il_Trafik_Kodu (IlKod, Il) VALUES (?, ?)");
        // The plate code is the place in the list plus one: İstanbul at index 33 gets 34, the
        // province the company row below starts with. The names must therefore keep their order.
        for (int i = 0; i < 81; ++i)
            k.yap({qlonglong(i + 1), QString::fromUtf8(kIller[i])});
    }
    {
        Komut k(h, "INSERT INTO HukukiDurum (Kategori, DurumKod, Durum) VALUES (?, ?, ?)");
        for (const HukukiSatir& s : kHukuki)
            k.yap({QString::fromUtf8(s.kategori), qlonglong(s.kod), QString::fromUtf8(s.durum)});
    }
    {
        Komut k(h, "INSERT INTO DOVIZKOD (KOD) VALUES (?)");
        for (const char* d : kDovizler)
            k.yap({QString::fromLatin1(d)});
    }
    {
        Komut k(h, "INSERT INTO SozlesmeTanim (ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        qlonglong id = 0;
        // Values in braces are evaluated from left to right, and id is raised once for an entry,
        // so the first one gets 1.
        for (const TanimSatir& s : kTanim)
            k.yap({++id, qlonglong(s.sira), qlonglong(s.sutun), QString::fromLatin1(s.tip),
                   metinYaDaNull(s.alan), sayiYaDaNull(s.boy), sayiYaDaNull(s.decimal),
                   metinYaDaNull(s.format)});
    }
    {
        // Empty texts, not Nulls: start-up refuses a Null name or series. Kind and province are
        // what the company window shows for a row without them.
        Komut k(h, "INSERT INTO Firma (Kuruluskod, VergiKimlikNo, Tur, Soyadi, Adi, BabaAdi, Adres,"
                   " Ilce, PostaKod, IlKod, FaturaSeri, SozlesmeSeri)"
                   " VALUES ('', '', 2, '', '', '', '', '', '', 34, '', '')");
        // The statement has its values written out and takes no parameters, hence the empty list.
        k.yap({});
    }
}

} // namespace

// The statements run in this order. Tables come first because SQLite creates an index or a trigger
// only on a table that exists; views come last. The trigger bodies contain semicolons of their
// own, which SQLite's parser handles, but splitting this text at ";" would cut them apart.
QString SemaSql()
{
    QStringList s;
    for (const Tablo& t : tablolar())
        s << tabloSql(t.ad);
    s << musteriQryVeriSql();
    s << IndexSql();
    s << musteriQryTetikSql();
    s << musteriQrySql() << cekDurumSql() << SozlesmePrintSql();
    return s.join(QStringLiteral(";\n\n")) + QStringLiteral(";\n");
}

// Also used by SemaOnar, which picks the statements for Musteri out of the list by their text.
QStringList IndexSql()
{
    QStringList s;
    for (const char* i : kIndexler)
        s << QString::fromLatin1(i);
    // The index stores the folded text, not the column. SQLite uses it just for a condition
    // written with the same expression, so after a change to the folding the index in existing
    // files has to be made anew.
    s << QStringLiteral("CREATE INDEX Musteri_Aranacak ON Musteri (%1)").arg(AranacakDizinIfadesi());
    return s;
}

namespace {
// Letters whose Turkish folding the built-in upper() (ASCII only) misses, in the order the
// replacements must run: i before upper() makes it I.
const std::pair<const char16_t*, const char16_t*> kKatlama[] = {
    {u"i", u"İ"}, {u"ı", u"I"}, {u"ç", u"Ç"}, {u"ğ", u"Ğ"}, {u"ö", u"Ö"}, {u"ş", u"Ş"},
    {u"ü", u"Ü"}, {u"â", u"Â"}, {u"î", u"Î"}, {u"û", u"Û"}, {u"ſ", u"S"},
};
}

QString AranacakDizinIfadesi(const QString& kolon)
{
    QString e = kolon;
    // Each round wraps the expression so far, so the first pair of the table ends up innermost and
    // runs first. "ali" becomes "alİ" and then "ALİ" through upper(); had upper() come first, its
    // plain "I" could not be told from the capital of "ı". The two-step form arg(e, ...) fills the
    // marks at once and does not search the inserted text again.
    for (const auto& [kucuk, buyuk] : kKatlama)
        e = QStringLiteral("replace(%1, '%2', '%3')").arg(e, QString::fromUtf16(kucuk), QString::fromUtf16(buyuk));
    return QStringLiteral("upper(%1)").arg(e);
}

// Tells whether a search key may use the folded index. "Özkan" may; a key with "é" may not, since
// upper() leaves that letter as it is and a text with "É" would be missed. The empty key gives
// true.
bool AranacakDizindeAranir(const QString& anahtar)
{
    // For a key of these letters alone, every text that folds to its folding has the same
    // value of the expression as the key's folding: the index finds all of them.
    static const QString turkce = QStringLiteral("çÇğĞıİöÖşŞüÜâÂîÎûÛſ");
    for (QChar ch : anahtar)
        if (ch.unicode() >= 0x80 && !turkce.contains(ch))
            return false;
    return true;
}

// Gives one row for a contract and its invoice, with the columns the print layout names. A
// contract without a customer is left out. One without an invoice stays, but its BMVergisi and
// Odenecek are Null; Odenecek2 does not need the invoice. With Tutar 1000, FaizTutar 100 and
// BMVergisi 5, Odenecek is 895, Odenecek2 is 900 and DamgaVergi 7.5. A contract with two invoices
// appears twice.
QString SozlesmePrintSql()
{
    return QStringLiteral(
        "CREATE VIEW SozlesmePrint AS\n"
        "SELECT Sozlesme.SozlesmeNo AS SozlesmeNo, Sozlesme.SozlesmeSeri AS SozlesmeSeri,"
        " Sozlesme.MusteriNo AS MusteriNo,\n"
        "    %1 AS AdSoyad,\n"
        "    Musteri.Adres AS Adres, Musteri.Ilce AS Ilce, Musteri.PostaKod AS PostaKod,"
        " Musteri.Il_Ad AS Il_Ad,\n"
        "    Sozlesme.Tarih AS Tarih, Sozlesme.Tutar AS Tutar, Sozlesme.Yaziyla AS Yaziyla,\n"
        "    Sozlesme.FaizOran AS FaizOran, Sozlesme.GecikmeOran AS GecikmeOran,"
        " Sozlesme.IskontoOran AS IskontoOran, Sozlesme.FaizTutar AS FaizTutar,\n"
        "    Sozlesme.Tutar - Sozlesme.FaizTutar - Fatura.BMVergisi AS Odenecek,\n"
        "    Sozlesme.Gun AS Gun, Fatura.BMVergisi AS BMVergisi,"
        " Musteri.VergiDairesi AS VergiDairesi, Musteri.VergiKimlikNo AS VergiKimlikNo,\n"
        "    Sozlesme.Tutar - Sozlesme.FaizTutar AS Odenecek2,\n"
        "    %2 AS TarihGun,\n"
        "    %3 AS TarihAy,\n"
        "    CAST(CAST(substr(Sozlesme.Tarih, 1, 4) AS INTEGER) AS TEXT) AS TarihYil,\n"
        "    Sozlesme.SozlesmeID AS SozlesmeID,\n"
        "    Sozlesme.Tutar * 0.0075 AS DamgaVergi\n"
        "FROM Musteri INNER JOIN Sozlesme ON Musteri.MusteriNo = Sozlesme.MusteriNo\n"
        "    LEFT JOIN Fatura ON Sozlesme.SozlesmeID = Fatura.SozlesmeID\n"
        "ORDER BY Sozlesme.MusteriNo, Sozlesme.SozlesmeID")
        .arg(gorunenAd(QStringLiteral("Musteri")), ikiHaneStr(9), ikiHaneStr(6));
}

// Rebuilds Musteri when its stored definition still names the TR_NOCASE collation, and returns
// true if it did so. A file without the table, or with a definition free of that name, is left as
// it is, so calling it again does no harm.
bool SemaOnar(db::Connection& c)
{
    auto rs = c.query(QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'Musteri'"));
    if (rs->eof() || !rs->value(0).toString().contains(QLatin1String("TR_NOCASE"), Qt::CaseInsensitive))
        return false;
    // The table as a new file has it, its rows copied, its index and triggers made again;
    // the views that name it are not checked while it is briefly missing.
    QStringList kolonlar;
    // The copy names its columns, so the old table may have them in another order. Each must exist
    // there, and the rows have to satisfy the new table's checks or the copy fails.
    for (const Kolon& k : tabloBul(QStringLiteral("Musteri"))->kolonlar)
        kolonlar << ad(k.ad);
    const QString liste = kolonlar.join(QStringLiteral(", "));
    // Set before the transaction and put back on both ways out. With the newer behaviour the
    // rename would check the SozlesmePrint view, which names Musteri, and fail while no table has
    // that name.
    c.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        db::Transaction t(c);
        c.exec(tabloSql("Musteri").replace(QStringLiteral("CREATE TABLE Musteri ("),
                                           QStringLiteral("CREATE TABLE Musteri_yeni (")));
        c.exec(QStringLiteral("INSERT INTO Musteri_yeni (%1) SELECT %1 FROM Musteri").arg(liste));
        // Dropping a table removes its indexes and triggers too, so they can be created again
        // below under the same names. It fires no delete triggers, and the copy went into a table
        // without triggers, so the rows in MusteriQryVeri stay as they were.
        c.exec(QStringLiteral("DROP TABLE Musteri"));
        c.exec(QStringLiteral("ALTER TABLE Musteri_yeni RENAME TO Musteri"));
        // The blank after the table name belongs to the test: it matches "ON Musteri (" in the
        // search index and no index of another table.
        for (const QString& ix : IndexSql())
            if (ix.contains(QLatin1String(" ON Musteri ")))
                c.exec(ix);
        for (const QString& tetik : musteriQryTetikSql())
            c.exec(tetik);
        t.commit();
    } catch (...) {
        // The transaction object is already destroyed when this handler runs, so the setting is
        // changed outside it, and the first error is then passed on.
        c.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    c.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    return true;
}

// These two give the same text as SemaSql does for the tables, so a table made separately matches
// one in a new file.
QString HesapTabloSql() { return tabloSql("Hesap"); }
QString HesapDetayTabloSql() { return tabloSql("HesapDetay"); }

// The names must agree with the Fatura entry in tablolar(); KolonTanimi gives an empty text for
// one that does not.
QStringList FaturaTLKolonlari()
{
    return {QStringLiteral("TutarTL"), QStringLiteral("BMVergisiTL"), QStringLiteral("TahsilMasrafiTL"),
            QStringLiteral("ToplamMasrafTL"), QStringLiteral("ToplamTutarTL")};
}

QStringList SozlesmeTLKolonlari() { return {QStringLiteral("TutarTL"), QStringLiteral("FaizTutarTL")}; }
QStringList SozlesmeDetayTLKolonlari() { return {QStringLiteral("MeblagTL")}; }

// Returns the column as it stands in CREATE TABLE, for example "PulBedeli REAL", or a null text
// for an unknown table or column, which the caller has to test. SQLite does not accept a PRIMARY
// KEY or UNIQUE column in ALTER TABLE ADD COLUMN, so the text of such a column is of no use there.
QString KolonTanimi(const QString& tablo, const QString& kolon)
{
    const Tablo* t = tabloBul(tablo);
    if (!t)
        return QString();
    for (const Kolon& k : t->kolonlar)
        if (kolon.compare(QLatin1String(k.ad), Qt::CaseInsensitive) == 0)
            return kolonSql(k);
    return QString();
}

QString PulBedeliKolonSql() { return KolonTanimi(QStringLiteral("Fatura"), QStringLiteral("PulBedeli")); }

// Makes a complete new database at the path or throws; it never replaces what is there. Schema and
// rows go into a hidden work file first, and the rename is the step that makes the result visible.
void VeritabaniOlustur(const QString& path)
{
    // exists() follows a link and is false when its target is missing, so a dangling link has to
    // be asked for separately.
    const QFileInfo hedef(path);
    if (hedef.exists() || hedef.isSymLink())
        throw db::Error(QStringLiteral("Veritabanı dosyası zaten var: %1").arg(path));

    // Built beside the target under a work name and renamed at the end, so that a failure
    // never leaves a half-made "doruval.mdb" that the program would then try to open.
    const QString is = hedef.absolutePath() + QStringLiteral("/.") + hedef.fileName() + QStringLiteral(".")
                       + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp");
    sqlite3* h = nullptr;
    // The work file lies in the target's own folder, which keeps the rename within one file
    // system. SQLite usually returns a handle even when opening fails; it carries the message and
    // still has to be closed, so the result is tested inside the try block.
    const int r = sqlite3_open_v2(QFile::encodeName(is).constData(), &h,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Closing comes before removing, since Windows does not delete an open file. sqlite3_close
    // accepts null, so this can also run after the normal close. The journal exists if the
    // transaction was broken off, and removing a file that is not there does nothing.
    auto temizle = [&] {
        sqlite3_close(h);
        h = nullptr;
        QFile::remove(is);
        QFile::remove(is + QStringLiteral("-journal"));
    };
    try {
        if (r != SQLITE_OK)
            hata(h, QStringLiteral("Veritabanı dosyası açılamadı"));
        db::registerTurkish(h);
        // One transaction for everything spares a separate commit, with its write to disk, for
        // each of the many statements.
        calistir(h, QStringLiteral("BEGIN"));
        calistir(h, SemaSql());
        teslimSatirlari(h);
        calistir(h, QStringLiteral("COMMIT"));
        // A failed close leaves the handle usable, so its message can still be read and the
        // cleanup can try again. After success h is set to null, so that no later step closes it
        // twice.
        if (sqlite3_close(h) != SQLITE_OK)
            hata(h, QStringLiteral("Veritabanı kapatılamadı"));
        h = nullptr;
    } catch (...) {
        temizle();
        throw;
    }
    // QFile::rename does not overwrite, so a file that appeared at the path in the meantime is
    // kept; the work file is removed and the caller gets an error.
    if (!QFile::rename(is, path)) {
        temizle();
        throw db::Error(QStringLiteral("Veritabanı dosyası yazılamadı: %1").arg(path));
    }
}
