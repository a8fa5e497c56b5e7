#pragma once
// The database's structure as SQL text, and the delivered database.
//
// Tables are STRICT and carry CHECK constraints, so that the file refuses what the old engine
// refused: an over-long text, a 16-bit Integer out of range, a non-number in a number column,
// a date that is not ISO text, a duplicate or Null key.
// Dates are "YYYY-MM-DD" text. Musteri.Aranacak compares with COLLATE TR_NOCASE, so every
// connection that writes Musteri needs the Turkish collations registered (db::registerTurkish).
#include <QString>
#include <QStringList>

struct sqlite3;

// Creates a new database file at path: schema, reference rows, print layout, one Firma row,
// all in one transaction. db::Error when the file exists or anything fails (nothing is left behind).
void VeritabaniOlustur(const QString& path);

// The whole schema (tables, indexes, views) as one script, without the delivered rows.
QString SemaSql();
// The CREATE INDEX statements of the schema (bulk loaders drop and remake them).
QStringList IndexSql();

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
