#pragma once
// The database's structure as SQL text, and the delivered database.
//
// Tables are STRICT and carry CHECK constraints, so that the file refuses what the old engine
// refused: an over-long text, a 16-bit Integer out of range, a non-number in a number column,
// a date that is not ISO text, a duplicate or Null key.
// Dates are "YYYY-MM-DD" text. No table, index, view or trigger names a collation or a function
// of the program's own: the file opens, checks and reads in any SQLite tool.
#include <QString>
#include <QStringList>

struct sqlite3;

// Creates a new database file at path: schema, reference rows, print layout, one Firma row,
// all in one transaction. db::Error when the file exists or anything fails (nothing is left behind).
void VeritabaniOlustur(const QString& path);

// A file made before the schema declared no collation of its own has Musteri.Aranacak
// declared COLLATE TR_NOCASE: the table is rebuilt as a new file has it, in one transaction.
// True when it was; db::Error when the rebuild fails (the file then stays as it was).
namespace db { class Connection; }
bool SemaOnar(db::Connection& c);

// The whole schema (tables, indexes, views) as one script, without the delivered rows.
QString SemaSql();
// The CREATE INDEX statements of the schema (bulk loaders drop and remake them).
QStringList IndexSql();

// The duplicate key's index: Turkish case folding written with SQLite's built-in functions
// (exact for ASCII and the Turkish letters). A statement that names this expression with the
// key's folding (tr::fold) uses the index; AranacakDizindeAranir tells when that finds every
// row that folds alike, and the statement still compares COLLATE TR_NOCASE.
QString AranacakDizinIfadesi(const QString& kolon = QStringLiteral("Aranacak"));
bool AranacakDizindeAranir(const QString& anahtar);

// Pieces the schema upgrades use; each is the exact text the new database is made from.
QString SozlesmePrintSql();            // CREATE VIEW SozlesmePrint ...
QString HesapTabloSql();               // CREATE TABLE Hesap ...
QString HesapDetayTabloSql();          // CREATE TABLE HesapDetay ...
QStringList FaturaTLKolonlari();       // TutarTL, BMVergisiTL, TahsilMasrafiTL, ToplamMasrafTL, ToplamTutarTL
QStringList SozlesmeTLKolonlari();     // TutarTL, FaizTutarTL
QStringList SozlesmeDetayTLKolonlari();// MeblagTL

// A column's definition as it stands in its CREATE TABLE, e.g. "PulBedeli REAL", for
// ALTER TABLE <tablo> ADD COLUMN <definition>. Empty when the table has no such column.
QString KolonTanimi(const QString& tablo, const QString& kolon);
QString PulBedeliKolonSql();           // KolonTanimi("Fatura", "PulBedeli")
