#include "platform/Liste.h"

#include <QItemSelectionModel>
#include <algorithm>

namespace ui {

void StringListModel::fill(std::vector<QString> texts, std::vector<qint64> data)
{
    beginResetModel();
    texts_ = std::move(texts);
    data_ = std::move(data);
    endResetModel();
}

void StringListModel::clear() { fill({}, {}); }

int StringListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(texts_.size());
}

QVariant StringListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(texts_.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return texts_[size_t(index.row())];
    if (role == Qt::UserRole)
        return itemData(index.row());
    return {};
}

MultiList::MultiList(QWidget* parent) : QListView(parent), model_(new StringListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Equal rows: the view never measures the entries one by one.
    setUniformItemSizes(true);
}

void MultiList::fill(std::vector<QString> texts)
{
    model_->fill(std::move(texts));
}

void MultiList::clear() { model_->clear(); }

void MultiList::setSelected(int row, bool selected)
{
    selectionModel()->select(model_->index(row),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool MultiList::isSelected(int row) const { return selectionModel()->isSelected(model_->index(row)); }

QStringList MultiList::selectedTexts() const
{
    // By the selection's ranges: a choice of every entry of a long list is one range.
    std::vector<int> rows;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int i = r.top(); i <= r.bottom(); ++i)
            rows.push_back(i);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList out;
    out.reserve(qsizetype(rows.size()));
    for (int i : rows)
        out << model_->text(i);
    return out;
}

} // namespace ui
