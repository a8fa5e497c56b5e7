#pragma once
// What the contract windows share of their screens: the documents grid's columns, its
// collection-status column, the customer name list, small control makers and the distinct
// texts of an indexed column.
#include <QColor>
#include <QString>
#include <vector>

#include "platform/Grid.h"

namespace db { class Connection; }

class MusteriListeModeli;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The twelve columns of the documents grid, every one shown.
std::vector<ui::GridColumn> BelgeSutunlari();

// The Durum column as SQL: "Tahsil" for a collection date on or before today, "Ksız" for
// none, else empty. One "?" for today's date (bind Bugun()).
QString DurumIfadesi(const QString& odenmesi = QStringLiteral("Odenmesi"));

// An editable, sorted customer name list over the model: no completer, and the list's own
// end-of-edit handling (which picks the first entry with the typed text) switched off.
// The inner editor is named "cmbAdText".
void AdListesiKur(QComboBox* liste, MusteriListeModeli* model);

// A button that is no default button; a text box whose limit is what the operator may
// type (0: none); a widget filled with its own background colour.
QPushButton* Dugme(QWidget* ebeveyn, const char* ad, const QString& yazi);
QLineEdit* Kutu(QWidget* ebeveyn, const char* ad, int limit = 0);
void ArkaPlan(QWidget* w, const QColor& renk);

// A date box: getting the focus selects its first 15 characters; Esc empties it.
void TarihKutusuKur(QLineEdit* kutu);
// The distinct texts of a column that are neither Null nor empty, in byte order: one seek
// of the column's index for each, instead of reading every row. db::Error on failure.
std::vector<QString> FarkliMetinler(db::Connection& c, const QString& tablo, const QString& kolon);
