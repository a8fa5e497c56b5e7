#pragma once
// What the report windows share: the date boxes and their check, the date-range
// condition, the totals' texts and the message of a failed statement.
#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Database.h"
#include "platform/Grid.h"

class QLineEdit;
class QWidget;
namespace db { class Error; }

// The check on leaving a date box: empty or a date is accepted; anything else shows
// "Lütfen Geçerli Bir Tarih Girin" and keeps the focus with the text selected. The box is
// never rewritten.
bool RaporTarihKontrol(QLineEdit* kutu);
// Installs that check on the box (a box of at most 10 characters).
void RaporTarihKutusu(QLineEdit* kutu);

// Appends " AND <kolon> >= ?" for a filled first box and " AND <kolon> <= ?" for a filled
// last box, binding the dates (kolon is the program's own column name, never typed text).
void TarihAraligiEkle(const QString& kolon, const QLineEdit* bas, const QLineEdit* son, QString& kosul,
                      QVariantList& degerler);

// A total under a list: 2 decimals and grouping without a zero before the decimals (",50").
QString ToplamMetni(double toplam);
// A count: no decimals, grouping.
QString AdetMetni(long long adet);

// A report statement that failed: its description, "HATA".
void RaporHatasi(const db::Error& e);

// Sizes a child window (twips, outer size) and centres it on the frame's outer size.
void PencereOrtala(QWidget* pencere, int yukseklik, int genislik);
// The window's background colour (the window and the frames that take it).
void ArkaPlan(QWidget* w, int kirmizi, int yesil, int mavi);

class QLabel;
class QPushButton;
// A button of a report window (Enter does not press it by itself).
QPushButton* RaporDugmesi(QWidget* ebeveyn, const char* ad, const QString& yazi);
// A read-only right-aligned box for a total.
QLineEdit* ToplamKutusu(QWidget* ebeveyn, const char* ad);
// The two date boxes "txtBastar" and "txtSonTar" (10 characters, checked when left) with
// their labels "Label2_0" "Başlangıç Tarihi:" and "Label2_1" "Bitiş Tarihi:".
void TarihKutulari(QWidget* ebeveyn, QLabel* etiketler[2], QLineEdit*& bas, QLineEdit*& son);

// The row of the date boxes with their labels, the boxes as wide as a date.
class QHBoxLayout;
QHBoxLayout* TarihSatiri(QLabel* etiketler[2], QLineEdit* bas, QLineEdit* son);
// The tab order of a window, control after control.
void SekmeSirasi(std::initializer_list<QWidget*> sira);
// The count of a listing's rows and the total of one of its columns in their boxes, once the
// last row has come (the boxes stay empty meanwhile); the sum is kept as the rows come. her
// sees each batch of rows, bitti the total at the end. A failed fill shows its message; a
// stopped one, nothing.
void ToplamlariIzle(db::FillWatch& izle, const db::RecordsetPtr& rs, const QString& alan, QLineEdit* toplam,
                    QLineEdit* adet, std::function<void(long ilk, long son)> her = {},
                    std::function<void(double toplam)> bitti = {});

// A grid column of a report window.
ui::GridColumn Kolon(const char* alan, const char* baslik, int genislik, const char* bicim = "",
                     ui::GridAlign hiza = ui::GridAlign::General, bool gorunur = true);
// The columns of a document from its type to its cheque number, account and cheque number
// shown or hidden.
void BelgeKolonlari(std::vector<ui::GridColumn>& kolonlar, bool hesapGorunur);
