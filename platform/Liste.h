#pragma once
// Lists over a string model, in place of list and combo boxes filled item by item: a list
// of a million entries fills at once, and each entry may carry a number (its item data).
#include <QAbstractListModel>
#include <QTableView>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/Database.h"

namespace ui {

// Texts with an optional number each (Qt::UserRole).
class StringListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    ~StringListModel() override;

    // Replaces every entry; data, when given, holds one number per text.
    void fill(std::vector<QString> texts, std::vector<qint64> data = {});
    // The texts of one column of a result set, read from it when shown: a million entries
    // fill without a string each.
    void fill(const db::RecordsetPtr& rows, int column);
    void clear();
    int count() const;
    QString text(int row) const;
    qint64 itemData(int row) const { return row < int(data_.size()) ? data_[size_t(row)] : 0; }
    const db::RecordsetPtr& source() const { return rows_; }   // the result set shown, if any
    int column() const { return column_; }                     // and its column shown

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void detach();

    std::vector<QString> texts_;
    std::vector<qint64> data_;
    db::RecordsetPtr rows_;
    int column_ = 0;
    int shown_ = 0;     // the recordset's entries the view knows of
    int growId_ = 0;
};

// A list box whose entries can be chosen several at once (Shift and Ctrl extend the choice).
// A one-column table without headers: its rows are all of one height, so entries joining a
// list of a million cost the view nothing (a list view lays every entry out again).
class MultiList : public QTableView {
    Q_OBJECT
public:
    explicit MultiList(QWidget* parent = nullptr);

    void fill(std::vector<QString> texts);   // nothing chosen afterwards
    void fill(const db::RecordsetPtr& rows, int column);
    void clear();
    int count() const { return model_->count(); }
    QString text(int row) const { return model_->text(row); }
    StringListModel* listModel() const { return model_; }

    void setSelected(int row, bool selected);
    bool isSelected(int row) const;
    // The chosen entries' texts, in list order.
    QStringList selectedTexts() const;
    // The same, each text once (where it is first chosen): a choice of a million entries
    // of a few thousand names is a few thousand texts.
    QStringList selectedDistinctTexts() const;
    int selectedCount() const;
    // The entries not chosen, in list order (a text once per entry), when there are at most
    // `most` of them; otherwise false: a choice of nearly all is told by what it leaves out.
    bool unselectedTexts(int most, QStringList& out) const;

private:
    std::vector<int> selectedRows() const;   // in list order

    StringListModel* model_;
};

} // namespace ui
