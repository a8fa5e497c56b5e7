/*
 * Feeds a list view with a great many entries from either a plain vector of texts or a recordset,
 * and lets several of them be chosen. Over a recordset, a count column can make one source row
 * stand for several entries or for none; ends_ keeps the running totals that translate between the
 * two. MultiList gives its rows one common height and counts its scroll bar in rows, so painting,
 * hit testing and scrolling are plain arithmetic whatever the length. Choices are kept as ranges
 * of entries and mapped back to source rows when the distinct texts are asked for.
 */
#include "platform/Liste.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace ui {

// The listeners capture this, so they must not outlive the model.
StringListModel::~StringListModel() { detach(); }

// Also lets go of the recordset, after which count() and text() fall back on texts_.
void StringListModel::detach()
{
    if (rows_) {
        if (growId_)
            rows_->removeListener(growId_);
        if (resetId_)
            rows_->removeListener(resetId_);
    }
    growId_ = resetId_ = 0;
    rows_.reset();
    ends_.clear();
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

void StringListModel::fill(const db::RecordsetPtr& rows, int column, int countColumn)
{
    beginResetModel();
    detach();
    texts_.clear();
    data_.clear();
    rows_ = rows;
    column_ = column;
    countColumn_ = countColumn;
    if (rows_) {
        // counted() depends on countColumn_ and on ends_ having been emptied by detach(), so it
        // comes after both. An empty recordset asks for the rows up to -1 and gets 0.
        shown_ = counted(rows_->recordCount() - 1);
        // Entries of a fill in the background join the list as they come.
        growId_ = rows_->onGrow([this](long, long last) {
            // New rows whose counts are zero add no entries, yet counted() has still recorded them
            // in ends_. Going from 5 entries to 8 inserts entries 5 to 7.
            const int after = counted(last);
            if (after <= shown_)
                return;
            beginInsertRows(QModelIndex(), shown_, after - 1);
            shown_ = after;
            endInsertRows();
        });
        // Rows read again (a requery) are other entries.
        resetId_ = rows_->onReset([this] {
            beginResetModel();
            // The old totals belong to the old rows; if kept, counted() would carry on from them
            // instead of reading the new counts.
            ends_.clear();
            shown_ = counted(rows_->recordCount() - 1);
            endResetModel();
        });
    }
    endResetModel();
}

// The entries of the source's rows up to and with `last`.
int StringListModel::counted(long last)
{
    if (countColumn_ < 0)
        return int(last + 1);
    // Carries on after the last row already totalled, so a growing source has each row's count
    // read once. Counts 2, 0, 3 give the totals 2, 2, 5. A negative count is taken as 0, which
    // keeps the totals from falling, as the binary search in sourceRow() requires.
    int n = ends_.empty() ? 0 : ends_.back();
    for (long r = long(ends_.size()); r <= last; ++r) {
        n += int(std::max<qint64>(0, rows_->integerAt(r, countColumn_)));
        ends_.push_back(n);
    }
    return n;
}

// The named vector type picks the overload for plain texts.
void StringListModel::clear() { fill(std::vector<QString>{}, {}); }

int StringListModel::count() const { return rows_ ? shown_ : int(texts_.size()); }

int StringListModel::sourceRowCount() const
{
    if (!rows_)
        return int(texts_.size());
    // With a count column this includes the rows that have no entries.
    return countColumn_ < 0 ? shown_ : int(ends_.size());
}

int StringListModel::sourceRow(int entry) const
{
    if (!rows_ || countColumn_ < 0)
        return entry;
    // The first total greater than the entry marks its row. With totals 2, 2, 5, entry 1 is in row
    // 0 and entry 2 in row 2; row 1, without entries, is passed over.
    return int(std::upper_bound(ends_.begin(), ends_.end(), entry) - ends_.begin());
}

int StringListModel::entryCount(int sourceRow) const
{
    if (!rows_ || countColumn_ < 0)
        return 1;
    // A row's total less the one before it: with totals 2, 2, 5, row 1 has 0 entries and row 2 has
    // 3.
    return ends_[size_t(sourceRow)] - (sourceRow > 0 ? ends_[size_t(sourceRow) - 1] : 0);
}

// Does not check the row, which must lie between 0 and count() - 1; data() tests that before
// calling.
QString StringListModel::text(int row) const
{
    if (rows_)
        return rows_->valueAt(sourceRow(row), column_).toString();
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

MultiList::MultiList(QWidget* parent) : QAbstractItemView(parent), model_(new StringListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);   // Tab leaves the list, as from a list box
    // Rows are drawn exactly as wide as the viewport, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MultiList::fill(std::vector<QString> texts) { model_->fill(std::move(texts)); }

void MultiList::fill(const db::RecordsetPtr& rows, int column, int countColumn)
{
    model_->fill(rows, column, countColumn);
}

void MultiList::clear() { model_->clear(); }

int MultiList::rowHeight() const { return fontMetrics().height() + 2; }

// Counts whole rows: 100 pixels at a row height of 18 give 5, though part of a sixth shows. The
// minimum of 1 keeps page steps from becoming zero in a very low window.
int MultiList::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

int MultiList::firstRow() const { return verticalScrollBar()->value(); }

int MultiList::rowAt(int y) const
{
    const int h = rowHeight();
    // Rounds down above the top edge too. At a height of 18, y = -1 gives the row before the first
    // one shown, where plain division would give the first row itself. The result may lie outside
    // the list, so callers limit it.
    return firstRow() + (y >= 0 ? y / h : -((-y + h - 1) / h));
}

// The scroll bar counts rows, but the base class expects this offset in pixels.
int MultiList::verticalOffset() const { return firstRow() * rowHeight(); }

QRect MultiList::visualRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const int h = rowHeight();
    return QRect(0, (index.row() - firstRow()) * h, viewport()->width(), h);
}

QModelIndex MultiList::indexAt(const QPoint& point) const
{
    const int row = rowAt(point.y());
    return row >= 0 && row < count() ? model_->index(row) : QModelIndex();
}

void MultiList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row(), shown = visibleRows(), top = firstRow();
    int to = top;
    switch (hint) {
    case EnsureVisible:
        // Scrolls no further than needed: with 5 rows from row 10 on screen, row 17 brings row 13
        // to the top, and 13 to 17 show.
        if (row < top)
            to = row;
        else if (row >= top + shown)
            to = row - shown + 1;
        break;
    case PositionAtTop: to = row; break;
    case PositionAtBottom: to = row - shown + 1; break;
    case PositionAtCenter: to = row - shown / 2; break;
    }
    // The target may be negative or too large here; the scroll bar limits it to its range.
    verticalScrollBar()->setValue(to);
}

QModelIndex MultiList::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int n = count();
    if (n == 0)
        return {};
    // Without a current row, -1 makes a step down land on row 0, and the final clamp does the same
    // for the other moves that would fall before the list.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    int row = current;
    switch (action) {
    case MoveUp:
    case MovePrevious: row = current < 0 ? 0 : current - 1; break;
    case MoveDown:
    case MoveNext: row = current + 1; break;
    case MovePageUp: row = current - visibleRows(); break;
    case MovePageDown: row = std::max(current, 0) + visibleRows(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = n - 1; break;
    default: break;
    }
    return model_->index(std::clamp(row, 0, n - 1));
}

void MultiList::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect r = rect.normalized();
    // Rows beyond either end are cut off. If nothing remains, an empty selection is still passed
    // on, so a command that clears takes effect on a click below the last entry.
    const int top = std::max(0, rowAt(r.top())), bottom = std::min(count() - 1, rowAt(r.bottom()));
    // A range of rows as one range, however long.
    selectionModel()->select(top <= bottom ? QItemSelection(model_->index(top), model_->index(bottom)) : QItemSelection(),
                             command);
}

QRegion MultiList::visualRegionForSelection(const QItemSelection& selection) const
{
    // Only the part on screen: a choice of a million entries is a few rectangles.
    const int first = firstRow(), last = first + visibleRows();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        // The limit last is one past the whole rows, so the partly visible row at the bottom is
        // included.
        const int top = std::max(range.top(), first), bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            region += visualRect(model_->index(top)).united(visualRect(model_->index(bottom)));
    }
    return region;
}

void MultiList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The option object is reused for the rows, so its state starts afresh from this one;
    // otherwise one selected row would make those after it look selected.
    const QStyle::State base = option.state;
    const int h = rowHeight();
    // Just the rows touching the exposed area are drawn. In an empty list last is -1 and the loop
    // does not run.
    const int first = std::max(firstRow(), rowAt(event->rect().top()));
    const int last = std::min(count() - 1, rowAt(event->rect().bottom()));
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_->index(row);
        option.rect = QRect(0, (row - firstRow()) * h, viewport()->width(), h);
        option.state = base;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void MultiList::updateGeometries()
{
    const int shown = visibleRows();
    // With 100 entries and 5 visible the range is 0 to 95, and 95 puts the last entry at the
    // bottom. A list that fits gets the range 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, count() - shown));
    verticalScrollBar()->setPageStep(shown);
    verticalScrollBar()->setSingleStep(1);
    QAbstractItemView::updateGeometries();
}

// The distances passed in are in rows, not pixels, so the picture cannot simply be shifted by them
// and is repainted.
void MultiList::scrollContentsBy(int, int) { viewport()->update(); }

void MultiList::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // The scroll range depends on the entry count, so it has to follow, even when the new rows are
    // out of sight.
    updateGeometries();
    // With 5 whole rows from row 10, row 15 may show in part and is repainted; entries from 16 on
    // leave the screen as it is.
    if (start <= firstRow() + visibleRows())
        viewport()->update();
}

void MultiList::setSelected(int row, bool selected)
{
    selectionModel()->select(model_->index(row),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool MultiList::isSelected(int row) const { return selectionModel()->isSelected(model_->index(row)); }

QStringList MultiList::selectedTexts() const
{
    // By the selection's ranges (a choice of every entry of a long list is one range); they
    // may overlap.
    std::vector<char> chosen(size_t(count()), 0);
    // Marking the rows first gives list order and lists a row once even where ranges overlap.
    for (const QItemSelectionRange& r : selectionModel()->selection())
        std::fill(chosen.begin() + r.top(), chosen.begin() + r.bottom() + 1, 1);
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (chosen[size_t(i)])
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

std::vector<char> MultiList::chosenSourceRows() const
{
    // How many ranges begin less how many have ended, row after row.
    std::vector<int> edge(size_t(model_->sourceRowCount()) + 1, 0);
    // Ranges over source rows 1 to 3 and 3 to 4 add one at 1 and 3 and take one off at 4 and 5, so
    // the running sum is 1, 1, 2, 1 over rows 1 to 4 and 0 from row 5. The extra slot in edge
    // takes the end of a range that reaches the last row.
    for (const QItemSelectionRange& r : selectionModel()->selection()) {
        ++edge[size_t(model_->sourceRow(r.top()))];
        --edge[size_t(model_->sourceRow(r.bottom())) + 1];
    }
    std::vector<char> out(edge.size() - 1, 0);
    int open = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        open += edge[i];
        // A row without entries can lie inside a chosen range, but the user never saw it, so it
        // does not count as chosen.
        out[i] = open > 0 && model_->entryCount(int(i)) > 0;
    }
    return out;
}

// Gives the texts in the order of their first chosen row.
QStringList MultiList::selectedDistinctTexts() const
{
    const std::vector<char> chosen = chosenSourceRows();
    QStringList out;
    if (const db::RecordsetPtr& rs = model_->source()) {
        // Over a result set by the texts' bytes: a text is made once per name, not per row.
        std::unordered_set<std::string_view> seen;
        // The set holds views of the bytes, not copies, so the recordset's texts must stay in
        // place until the loop ends.
        for (size_t r = 0; r < chosen.size(); ++r)
            if (chosen[r] && seen.insert(rs->textBytesAt(long(r), model_->column())).second)
                out << rs->valueAt(long(r), model_->column()).toString();
        return out;
    }
    QSet<QString> seen;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (!chosen[i])
            continue;
        // Without a recordset a source row and an entry are the same number, so it can be passed
        // to text() directly.
        QString t = model_->text(int(i));
        if (!seen.contains(t)) {
            // Goes into the set before the move below, which leaves t without its text.
            seen.insert(t);
            out << std::move(t);
        }
    }
    return out;
}

} // namespace ui
