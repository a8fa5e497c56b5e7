/*
 * Supplies the parts from which contract windows build their document grids and entry boxes, and
 * two pieces of SQL work. The functions keep no state between calls: they return a value or set up
 * the widget they are given. DurumIfadesi returns only text, so its caller has to place it in a
 * statement and bind the date, while FarkliMetinler runs its own query and returns the texts.
 */
#include "contracts/BelgeListesi.h"

#include "platform/Database.h"

#include "customers/MusteriListeModeli.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <algorithm>

std::vector<ui::GridColumn> BelgeSutunlari()
{
    const auto s = [](const char* alan, const char* baslik, int gen, const char* bicim = "") {
        return ui::GridColumn{QString::fromLatin1(alan), QString::fromUtf8(baslik), gen, QString::fromLatin1(bicim),
                              ui::GridAlign::General, true};
    };
    return {
        s("GirisNo", "GirisNo", 915), s("SozlesmeNo", "SozlesmeNo", 915), s("Tip", "Tip", 495),
        s("Kesideci", "Keşideci", 1005), s("Banka", "Banka", 795), s("Sube", "Şube", 1200),
        s("HesapNo", "Hesap No", 1155), s("CekNo", "Çek No", 1005), s("Vadesi", "Vadesi", 1005, "dd.MM.yyyy"),
        s("Gunu", "Gün", 495), s("Meblag", "Meblağ", 1200, "###,###,###,###,###.00"), s("Durum", "Durum", 600),
    };
}

QString DurumIfadesi(const QString& odenmesi)
{
    // Null is tested first because a comparison with Null is not true and would end in the ELSE
    // branch. The column text is inserted in both places, but there is only one value to bind.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 'Ksız' WHEN %1 <= ? THEN 'Tahsil' ELSE '' END").arg(odenmesi);
}

void AdListesiKur(QComboBox* liste, MusteriListeModeli* model)
{
    // Must come first: the inner editor exists only from here on, and the completer, the object
    // name and the disconnects below need it.
    liste->setEditable(true);
    liste->setInsertPolicy(QComboBox::NoInsert);
    liste->setCompleter(nullptr);
    liste->setModel(model);
    liste->lineEdit()->setObjectName(QStringLiteral("cmbAdText"));
    // Uniform rows: the drop-down opens at once over tens of thousands of customers.
    if (auto* v = qobject_cast<QListView*>(liste->view()))
        v->setUniformItemSizes(true);
    // The combo box makes these connections to itself when it becomes editable, so they can only
    // be cut afterwards. Making it editable anew would bring them back.
    QObject::disconnect(liste->lineEdit(), SIGNAL(editingFinished()), liste, nullptr);
    QObject::disconnect(liste->lineEdit(), SIGNAL(returnPressed()), liste, nullptr);
}

QPushButton* Dugme(QWidget* ebeveyn, const char* ad, const QString& yazi)
{
    auto* b = ui::named<QPushButton>(ebeveyn, ad, yazi);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* Kutu(QWidget* ebeveyn, const char* ad, int limit)
{
    auto* k = ui::named<QLineEdit>(ebeveyn, ad);
    if (limit > 0)
        ui::setTypingLimit(k, limit);
    return k;
}

void ArkaPlan(QWidget* w, const QColor& renk)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, renk);
    w->setPalette(p);
    // Without this a plain child widget would not paint the Window colour.
    w->setAutoFillBackground(true);
}

void TarihKutusuKur(QLineEdit* kutu)
{
    ui::onFocusIn(kutu, [kutu] { kutu->setSelection(0, std::min<int>(15, int(kutu->text().size()))); });
    ui::setKeyFilter(kutu, [kutu](int16_t k) -> int16_t {
        if (k == 27) {
            kutu->clear();
            return 0;
        }
        return k;
    });
}

std::vector<QString> FarkliMetinler(db::Connection& c, const QString& tablo, const QString& kolon)
{
    // Starts at the smallest text above '' and steps to the next larger one; the step past the
    // last gives Null, which ends the recursion and is filtered out. For '', A, A, B the steps are
    // A, B, Null and the result is A, B. Table and column names cannot be bound and go into the
    // text as they are, so pass only names fixed in the code.
    const auto rs = c.query(QStringLiteral("WITH RECURSIVE b(d) AS (SELECT MIN(%2) FROM %1 WHERE %2 > '' "
                                           "UNION ALL SELECT (SELECT MIN(%2) FROM %1 WHERE %2 > b.d) FROM b "
                                           "WHERE b.d IS NOT NULL) SELECT d FROM b WHERE d IS NOT NULL")
                                .arg(tablo, kolon));
    std::vector<QString> v;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        v.push_back(rs->value(0).toString());
    return v;
}
