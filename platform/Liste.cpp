#include "platform/Liste.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <algorithm>
#include <unordered_set>

namespace ui {

StringListModel::~StringListModel() { detach(); }

void StringListModel::detach()
{
    if (rows_ && growId_)
        rows_->removeListener(growId_);
    growId_ = 0;
    rows_.reset();
    shown_ = 0;
}

void StringListModel::fill(std::vector<QString> texts, std::vector<qint64> data)
{
    beginResetModel();
    detach();
    texts_ = std::move(texts);
    data_ = std::move(data);
    endResetModel();
}

void StringListModel::fill(const db::RecordsetPtr& rows, int column)
{
    beginResetModel();
    detach();
    texts_.clear();
    data_.clear();
    rows_ = rows;
    column_ = column;
    if (rows_) {
        shown_ = int(rows_->recordCount());
        // Entries of a fill in the background join the list as they come.
        growId_ = rows_->onGrow([this](long, long last) {
            if (last + 1 <= shown_)
                return;
            beginInsertRows(QModelIndex(), shown_, int(last));
            shown_ = int(last + 1);
            endInsertRows();
        });
    }
    endResetModel();
}

void StringListModel::clear() { fill(std::vector<QString>{}, {}); }

int StringListModel::count() const { return rows_ ? shown_ : int(texts_.size()); }

QString StringListModel::text(int row) const
{
    if (rows_)
        return rows_->valueAt(row, column_).toString();
    return texts_[size_t(row)];
}

int StringListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant StringListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text(index.row());
    if (role == Qt::UserRole)
        return itemData(index.row());
    return {};
}

MultiList::MultiList(QWidget* parent) : QTableView(parent), model_(new StringListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);   // Tab leaves the list, as from a list box
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // Equal rows: the view never measures the entries one by one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
}

void MultiList::fill(std::vector<QString> texts)
{
    model_->fill(std::move(texts));
}

void MultiList::fill(const db::RecordsetPtr& rows, int column) { model_->fill(rows, column); }

void MultiList::clear() { model_->clear(); }

void MultiList::setSelected(int row, bool selected)
{
    selectionModel()->select(model_->index(row),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool MultiList::isSelected(int row) const { return selectionModel()->isSelected(model_->index(row)); }

std::vector<int> MultiList::selectedRows() const
{
    // By the selection's ranges: a choice of every entry of a long list is one range.
    std::vector<int> rows;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int i = r.top(); i <= r.bottom(); ++i)
            rows.push_back(i);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QStringList MultiList::selectedTexts() const
{
    const std::vector<int> rows = selectedRows();
    QStringList out;
    out.reserve(qsizetype(rows.size()));
    for (int i : rows)
        out << model_->text(i);
    return out;
}

int MultiList::selectedCount() const
{
    int n = 0;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        n += r.height();
    return n;
}

bool MultiList::unselectedTexts(int most, QStringList& out) const
{
    out.clear();
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        ranges.emplace_back(r.top(), r.bottom());
    std::sort(ranges.begin(), ranges.end());
    // The gaps between the chosen ranges, which may overlap.
    int next = 0;   // the first row not yet known to be chosen or not
    auto gap = [&](int end) {
        for (; next < end; ++next) {
            if (out.size() >= most)
                return false;
            out << model_->text(next);
        }
        return true;
    };
    for (const auto& [top, bottom] : ranges) {
        if (!gap(top))
            return false;
        next = std::max(next, bottom + 1);
    }
    return gap(count());
}

QStringList MultiList::selectedDistinctTexts() const
{
    QStringList out;
    if (const db::RecordsetPtr& rs = model_->source()) {
        // Over a result set by the texts' bytes: a text is made once per name, not per entry.
        std::unordered_set<std::string_view> seen;
        for (int i : selectedRows())
            if (seen.insert(rs->textBytesAt(i, model_->column())).second)
                out << model_->text(i);
        return out;
    }
    QSet<QString> seen;
    for (int i : selectedRows()) {
        QString t = model_->text(i);
        if (!seen.contains(t)) {
            seen.insert(t);
            out << std::move(t);
        }
    }
    return out;
}

} // namespace ui
