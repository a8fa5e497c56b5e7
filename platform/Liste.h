#pragma once
// Lists over a string model, in place of list and combo boxes filled item by item: a list
// of a million entries fills at once, and each entry may carry a number (its item data).
#include <QAbstractItemView>
#include <QAbstractListModel>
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
    // fill without a string each. With a count column each row stands for that many entries
    // of its text, one after another (a name and the number of its documents).
    void fill(const db::RecordsetPtr& rows, int column, int countColumn = -1);
    void clear();
    int count() const;
    QString text(int row) const;
    qint64 itemData(int row) const { return row < int(data_.size()) ? data_[size_t(row)] : 0; }
    const db::RecordsetPtr& source() const { return rows_; }   // the result set shown, if any
    int column() const { return column_; }                     // and its column shown

    // The rows behind the entries: of the result set shown, else the entries themselves.
    int sourceRowCount() const;
    int sourceRow(int entry) const;
    int entryCount(int sourceRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void detach();
    int counted(long last);

    std::vector<QString> texts_;
    std::vector<qint64> data_;
    db::RecordsetPtr rows_;
    int column_ = 0;
    int countColumn_ = -1;
    std::vector<int> ends_;   // with a count column: the entries up to and with each row
    int shown_ = 0;           // the entries the view knows of
    int growId_ = 0, resetId_ = 0;
};

// A list box whose entries can be chosen several at once (Shift and Ctrl extend the choice).
// Its entries are all of one height and laid out by arithmetic: a list of a million costs
// the view nothing per entry, and entries joining it cost nothing (a list or table view keeps
// a place for each one).
class MultiList : public QAbstractItemView {
    Q_OBJECT
public:
    explicit MultiList(QWidget* parent = nullptr);

    void fill(std::vector<QString> texts);   // nothing chosen afterwards
    void fill(const db::RecordsetPtr& rows, int column, int countColumn = -1);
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
    // For each row behind the entries (StringListModel::sourceRow), whether any of its
    // entries is chosen; read from the choice's ranges, not entry by entry.
    std::vector<char> chosenSourceRows() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    int rowHeight() const;
    int visibleRows() const;   // wholly shown, at least one
    int firstRow() const;
    int rowAt(int y) const;    // by a viewport position; may lie outside the entries

    StringListModel* model_;
};

} // namespace ui
