#pragma once
// Turkish letter case and order, for the program and for the SQL functions
// registered on every connection:
//   COLLATE TURKCE     Turkish alphabetical order (ç after c, ğ after g, ı before i, ...),
//                      letter case ignored first, then lower before upper as a tie-break
//   COLLATE TR_NOCASE  equal when equal after Turkish case folding; ordered letter by
//                      letter in the Turkish alphabet (cheap; for sorting use TURKCE)
//   trfold(x)          the folded text (upper case by Turkish rules)
//   x LIKE y [ESCAPE z] overridden: case folded by Turkish rules
#include <QByteArray>
#include <QString>

namespace tr {

QString upper(const QString& s);     // i -> İ, ı -> I, then the usual rules
QString lower(const QString& s);     // İ -> i, I -> ı
QString fold(const QString& s);      // the key that case-insensitive comparisons use
int compare(const QString& a, const QString& b); // Turkish collation, <0, 0, >0
bool equalNoCase(const QString& a, const QString& b);
// A byte key whose memcmp order is compare()'s order; for sorting many rows.
QByteArray sortKey(const QString& s);

} // namespace tr
