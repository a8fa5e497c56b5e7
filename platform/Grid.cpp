/*
 * Puts a recordset's rows on screen in a Qt table view and keeps the current row of both in step.
 * A cell is read on demand: the view asks data(), text() finds the field through the index table
 * made by resolveFields(), and the recordset's value is formatted. Three listeners bring news the
 * other way: a reset rebuilds the view, a move selects the recordset's row, and growth appends
 * rows. A click or key in the view goes back through currentChanged() as a new recordset position,
 * and syncing_ keeps the two directions from calling each other in a loop. The column records in
 * the model hold the layout, from which the view's widths and visibility are set again after a
 * model reset.
 */
#include "platform/Grid.h"

#include "platform/Format.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionHeader>

namespace ui {

namespace {

// The cells and captions keep the narrow padding of the Windows grid, so a date fits
// the columns that were laid out for it.
class GridStyle : public QProxyStyle {
public:
    // Built from the application style's name, so the proxy gets a base style of its own; handing
    // it the application's style object would make the proxy its owner.
    GridStyle() : QProxyStyle(QApplication::style()->name()) {}
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override
    {
        // columnPixels() reads these two metrics back, so a change here also changes the computed
        // column widths.
        if (m == PM_FocusFrameHMargin) return 0;
        if (m == PM_HeaderMargin) return 1;
        return QProxyStyle::pixelMetric(m, o, w);
    }
    // A caption wider than its column keeps its start.
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(o);
        if (e != CE_HeaderLabel || !h) return QProxyStyle::drawControl(e, o, p, w);
        // The option comes in as const, so the shortened caption goes into a copy.
        QStyleOptionHeader kisa(*h);
        kisa.text = h->fontMetrics.elidedText(h->text, Qt::ElideRight, h->rect.width());
        QProxyStyle::drawControl(e, &kisa, p, w);
    }
};

// A column's width in pixels: as laid out, and never narrower than its format's typical text
// or its caption.
int columnPixels(const QTableView* g, const GridColumn& c)
{
    int w = ui::twipsToPixels(c.widthTwips);
    // A column laid out without width stays hidden, whatever its caption.
    if (w > 0 && !c.caption.isEmpty()) {
        // The header elides a caption longer than its label's room less four pixels.
        const QHeaderView* h = g->horizontalHeader();
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // With the header margin of 1, a caption 60 pixels wide asks for 60 + 2 + 4 = 66 pixels.
        w = std::max(w, h->fontMetrics().horizontalAdvance(c.caption) + 2 * margin + 4);
    }
    const QString typical = c.typical.isEmpty() ? typicalCellText(c.format) : c.typical;
    if (typical.isEmpty())
        return w;
    // The text keeps the focus margin and a pixel on each side, and the grid line takes one.
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    // The focus margin is 0 in GridStyle, so margin is 1 here, and a typical text of 70 pixels
    // asks for 70 + 2 + 1 + 1 = 74.
    return std::max(w, g->fontMetrics().horizontalAdvance(typical) + 2 * margin + 1 + 1);
}

} // namespace

// Finds the text by running a sample value through the formatter itself, so it carries the
// separators and literals a real cell would have.
QString typicalCellText(const QString& format)
{
    const QString f = format.trimmed();
    if (f.isEmpty())
        return QString();
    const bool digits = f.contains(u'0') || f.contains(u'#');
    if (!digits) {
        // The sample day and month both have two digits. "dd.MM.yyyy" gives "28.12.2000", and
        // after the digits are evened out "00.00.0000". A pattern that comes back unchanged holds
        // no date part, so it sets no minimum width.
        QString d = formatPattern(QDate(2000, 12, 28), f);
        return d == f ? QString() : d.replace(QRegularExpression(QStringLiteral("[1-9]")), QStringLiteral("0"));
    }
    if (f.contains(u'.') || f.contains(u','))
        return formatPattern(999999999.99, f);
    // A plain digit pattern such as "0" has no typical length, so the column keeps its laid out
    // width.
    return QString();
}

// ---- model ----

DataGridModel::DataGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The listeners capture this, so they must be gone before the model is; the recordset may still be
// held elsewhere.
DataGridModel::~DataGridModel() { detach(); }

// Leaves rs_ in place: setRecordset() replaces it right afterwards, and the listener ids are valid
// just for the recordset that gave them out.
void DataGridModel::detach()
{
    if (rs_) {
        rs_->removeListener(resetId_);
        rs_->removeListener(moveId_);
        rs_->removeListener(growId_);
    }
    resetId_ = moveId_ = growId_ = 0;
    shown_ = 0;
}

// The old listeners are removed before rs_ changes, and fields are resolved after both rs_ and
// cols_ are final. The whole change sits inside one model reset, so the view sees no half-bound
// state. A null recordset leaves no rows and, in the automatic layout, no columns.
void DataGridModel::setRecordset(const db::RecordsetPtr& rs)
{
    beginResetModel();
    detach();
    rs_ = rs;
    if (rs_) {
        resetId_ = rs_->onReset([this] { rowsReplaced(); });
        // The callback is tested when the move happens, not here, because the grid sets it after
        // construction and clears it when it goes.
        moveId_ = rs_->onMove([this] { if (moved) moved(); });
        // Rows of a fill in the background join the view at its end as they come.
        growId_ = rs_->onGrow([this](long, long last) { rowsCame(last + 1); });
        shown_ = rs_->recordCount();
    }
    // A fixed layout survives a new recordset. Automatic columns are made afresh, so widths,
    // formats and captions set on them earlier are lost and have to be set again after binding.
    if (!fixed_) {
        // One column per field, captioned by its name.
        cols_.clear();
        if (rs_) {
            for (int i = 0; i < rs_->fieldCount(); ++i) {
                GridColumn c;
                c.field = rs_->fieldName(i);
                c.caption = c.field;
                cols_.push_back(c);
            }
        }
    }
    resolveFields();
    endResetModel();
}

void DataGridModel::setColumns(const std::vector<GridColumn>& columns, bool fixed)
{
    // Going back to the automatic layout ignores the columns passed in and binds the same
    // recordset again to build them.
    if (!fixed) {
        fixed_ = false;
        // The copy keeps the argument from being a reference to rs_ itself, which setRecordset()
        // assigns to.
        setRecordset(db::RecordsetPtr(rs_));
        return;
    }
    beginResetModel();
    fixed_ = true;
    cols_ = columns;
    resolveFields();
    endResetModel();
}

// Looks the names up once, so painting a cell needs no search. It must run after each change of
// cols_ or rs_. A column without a field name takes the field at its own position: column 2 shows
// field 2, or stays blank (-1) when the recordset has just two fields.
void DataGridModel::resolveFields()
{
    fieldIdx_.assign(cols_.size(), -1);
    if (!rs_) return;
    for (size_t i = 0; i < cols_.size(); ++i) {
        if (cols_[i].field.isEmpty())
            fieldIdx_[i] = int(i) < rs_->fieldCount() ? int(i) : -1;
        else
            fieldIdx_[i] = rs_->fieldIndex(cols_[i].field);
    }
}

// Takes the new total, not the number added: with 50 rows shown and a count of 80, rows 50 to 79
// are inserted. A total already reached is ignored, as Qt must not be told of an empty insertion.
void DataGridModel::rowsCame(long count)
{
    if (count <= shown_)
        return;
    beginInsertRows(QModelIndex(), int(shown_), int(count - 1));
    // Raised between the begin and end calls, so rowCount() agrees with what Qt has been told at
    // either end.
    shown_ = count;
    endInsertRows();
}

// The new rows may have their fields in another order, so the names are looked up again, while the
// columns themselves stay as they are. moved() comes after the reset has ended, because the reset
// drops the view's current row.
void DataGridModel::rowsReplaced()
{
    beginResetModel();
    resolveFields();
    shown_ = rs_ ? rs_->recordCount() : 0;
    endResetModel();
    if (moved) moved();
}

int DataGridModel::fieldOf(int col) const
{
    return col >= 0 && col < int(fieldIdx_.size()) ? fieldIdx_[col] : -1;
}

QString DataGridModel::text(long row, int col) const
{
    const int f = fieldOf(col);
    // The limit is shown_, not the recordset's own count, so a row not yet announced to the view
    // reads as empty.
    if (!rs_ || f < 0 || row < 0 || row >= shown_) return QString();
    return formatValue(rs_->valueAt(row, f), cols_[col].format);
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !rs_) return 0;
    return int(shown_);
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cols_.size());
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !rs_ || index.row() >= shown_) return QVariant();
    const int col = index.column();
    if (role == Qt::DisplayRole) return text(index.row(), col);
    if (role == Qt::TextAlignmentRole) {
        switch (cols_[col].alignment) {
        case GridAlign::Left: return int(Qt::AlignLeft | Qt::AlignVCenter);
        case GridAlign::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
        case GridAlign::Center: return int(Qt::AlignHCenter | Qt::AlignVCenter);
        case GridAlign::General: break;
        }
        // General alignment goes by the type of this very cell's value, so a number stored as
        // text, or a null, stands left even in a column of numbers.
        const int f = fieldOf(col);
        if (f < 0) return int(Qt::AlignLeft | Qt::AlignVCenter);
        switch (rs_->valueAt(index.row(), f).typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return QVariant();
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < int(cols_.size()))
        return cols_[section].caption;
    return QVariant();
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Captions are changed directly in cols_, past the model, so the header has to be told to redraw.
void DataGridModel::refreshHeader(int col)
{
    emit headerDataChanged(Qt::Horizontal, col, col);
}

// ---- view ----

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DataGridModel(this))
{
    setModel(model_);
    auto* style = new GridStyle;
    // setStyle() does not take ownership, hence the parent. A widget's style does not pass to its
    // children either, so the header is given the same one below.
    style->setParent(this);
    setStyle(style);
    horizontalHeader()->setStyle(style);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setSortingEnabled(false);
    // Fixed row heights keep scrolling and layout independent of the row count.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    // Connected after setModel(), so the view's own handling of the reset runs first and the
    // widths are set on the new columns.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyLayout(); });
    model_->moved = [this] { followRecordset(); };
}

DataGrid::~DataGrid()
{
    // The model is a child object, deleted after this destructor has run; a recordset move in
    // between would otherwise call into a grid already gone.
    model_->moved = nullptr;
}

void DataGrid::setDataSource(const db::RecordsetPtr& rs)
{
    // The reset inside clears the current row, so the recordset's row is selected again
    // afterwards.
    model_->setRecordset(rs);
    followRecordset();
}

db::RecordsetPtr DataGrid::dataSource() const { return model_->recordset(); }

void DataGrid::swapDataSource(const db::RecordsetPtr& rs)
{
    // The row and the scroll are read before the new source is bound, since binding resets the
    // view and followRecordset() scrolls to the current row.
    const db::RecordsetPtr& shown = model_->recordset();
    const long row = shown ? shown->currentRow() : -1;
    const int top = verticalScrollBar()->value(), left = horizontalScrollBar()->value();
    // currentRow() counts from 0 and setAbsolutePosition() from 1, so row 4 becomes position 5.
    // When the new rows are too few, their own position stays.
    if (rs && row >= 0 && row < rs->recordCount())
        rs->setAbsolutePosition(row + 1);
    setDataSource(rs);
    // The scroll bars take the new rows' range at once, not at the next layout.
    updateGeometries();
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
}

void DataGrid::setColumns(const std::vector<GridColumn>& columns)
{
    model_->setColumns(columns, true);
    followRecordset();
}

void DataGrid::clearColumns()
{
    model_->setColumns({}, false);
    followRecordset();
}

int DataGrid::columnCount() const { return int(model_->columns().size()); }

// An index outside the columns throws std::out_of_range, here and in the setters below.
const GridColumn& DataGrid::column(int col) const { return model_->columns().at(size_t(col)); }

// Compares through fieldName(), so columns bound by position are found too. With duplicate names
// the first column wins.
int DataGrid::columnIndex(const QString& field) const
{
    const auto& cols = model_->columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (fieldName(int(i)).compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QString DataGrid::fieldName(int col) const
{
    const auto& cols = model_->columns();
    if (col < 0 || col >= int(cols.size())) return QString();
    if (!cols[col].field.isEmpty()) return cols[col].field;
    const int f = model_->fieldOf(col);
    // A found index implies a bound recordset, since without one resolveFields() leaves -1 in each
    // place.
    return f >= 0 ? model_->recordset()->fieldName(f) : QString();
}

void DataGrid::setColumnCaption(int col, const QString& caption)
{
    auto& c = model_->columns().at(size_t(col));
    c.caption = caption;
    model_->refreshHeader(col);
    // A width of -1 means the view's default width was left alone, and a new caption does not
    // change that.
    if (c.widthTwips >= 0) setColumnWidth(col, columnPixels(this, c));
}

// The width asked for is a lower bound: where the caption or the typical text needs more, the
// column comes out wider.
void DataGrid::setColumnWidthTwips(int col, int twips)
{
    auto& c = model_->columns().at(size_t(col));
    c.widthTwips = twips;
    setColumnWidth(col, columnPixels(this, c));
}

void DataGrid::setColumnFormat(int col, const QString& format)
{
    auto& c = model_->columns().at(size_t(col));
    c.format = format;
    if (c.widthTwips >= 0) setColumnWidth(col, columnPixels(this, c));
    // The format went into the column record without a model signal, so the cells must be
    // repainted by hand.
    viewport()->update();
}

void DataGrid::setColumnAlignment(int col, GridAlign alignment)
{
    model_->columns().at(size_t(col)).alignment = alignment;
    viewport()->update();
}

void DataGrid::setColumnVisible(int col, bool visible)
{
    // Kept in the record as well, so applyLayout() can hide the column again after a reset.
    model_->columns().at(size_t(col)).visible = visible;
    setColumnHidden(col, !visible);
}

// Asks the recordset itself, whereas cellText() answers for the rows the model has announced to
// the view.
long DataGrid::rowCount() const
{
    const auto& rs = model_->recordset();
    return rs ? rs->recordCount() : 0;
}

QString DataGrid::cellText(long row, int col) const { return model_->text(row, col); }

QString DataGrid::captionText(int col) const
{
    return model_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DataGrid::applyLayout()
{
    const auto& cols = model_->columns();
    for (int i = 0; i < int(cols.size()); ++i) {
        setColumnHidden(i, !cols[i].visible);
        if (cols[i].widthTwips >= 0) setColumnWidth(i, columnPixels(this, cols[i]));
    }
}

void DataGrid::followRecordset()
{
    // Selecting a row below triggers currentChanged(), and moving the recordset there triggers
    // this method; whichever started first holds the flag and the other returns at once.
    if (syncing_) return;
    syncing_ = true;
    const auto& rs = model_->recordset();
    const long row = rs ? rs->currentRow() : -1;
    if (rs && row >= 0 && row < rs->recordCount() && selectionModel()) {
        // The current cell goes to the first visible column: with columns 0 and 1 hidden it is
        // column 2. If all are hidden the search stops at the last.
        int col = 0;
        while (col < columnCount() - 1 && isColumnHidden(col)) ++col;
        const QModelIndex idx = model_->index(int(row), col);
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    } else if (selectionModel()) {
        selectionModel()->clear();
    }
    syncing_ = false;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    const auto& rs = model_->recordset();
    // Moving sideways within a row also changes the current cell, but must not set the recordset's
    // position again.
    if (!rs || rs->currentRow() == current.row()) return;
    syncing_ = true;
    rs->setAbsolutePosition(current.row() + 1);
    syncing_ = false;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The row is taken before the base class handles the event, as its signals may run code that
    // changes the rows.
    const QModelIndex idx = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (!idx.isValid()) return;
    const auto& rs = model_->recordset();
    // The press has normally moved the recordset already through currentChanged(); this covers the
    // case where it has not, so the signal finds the recordset on the clicked row.
    if (rs && rs->currentRow() != idx.row()) {
        syncing_ = true;
        rs->setAbsolutePosition(idx.row() + 1);
        syncing_ = false;
        // Called after the flag is cleared, since it does nothing while the flag is set.
        followRecordset();
    }
    emit rowDoubleClicked(idx.row());
}

} // namespace ui
