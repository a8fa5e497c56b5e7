#pragma once
// A read-only table view over a recordset, in place of the bound data grid.
// The model reads cells straight from the recordset (no widget, no copy per cell),
// so result sets of any size open at once. The recordset's current row and the
// grid's current row follow each other both ways.
#include "platform/Database.h"

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

namespace ui {

// General: numbers right, everything else left (as the data grid did).
enum class GridAlign { General, Left, Right, Center };

struct GridColumn {
    QString field;          // recordset column shown; empty: the field at this column's position
    QString caption;        // empty in an automatic layout: the field name
    int widthTwips = -1;    // -1: the view's default width
    QString format;         // "" general display; else a pattern for ui::formatValue (Format.h)
    GridAlign alignment = GridAlign::General;
    bool visible = true;
    QString typical{};      // what the column must show whole; "" the format's (typicalCellText)
};

// What a column of that display format must show whole: a date for a date pattern, the
// amount 999.999.999,99 for a number pattern with decimals or digit grouping; "" otherwise.
QString typicalCellText(const QString& format);

class DataGridModel;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binds the grid to rows (replacing the previous source; nullptr unbinds).
    // With a fixed layout (setColumns) the columns stay and find their fields by name;
    // otherwise the grid shows every field in order, captioned by its name, and each
    // column can be laid out by index after binding.
    void setDataSource(const db::RecordsetPtr& rs);
    db::RecordsetPtr dataSource() const;
    // Binds rows that stand in for the ones shown (the whole listing for its first rows):
    // the current row stays by its place, when the new rows have it, and so does the scroll.
    void swapDataSource(const db::RecordsetPtr& rs);

    void setColumns(const std::vector<GridColumn>& columns); // fixed layout
    void clearColumns();                                      // back to the automatic layout
    int columnCount() const;
    const GridColumn& column(int col) const;
    int columnIndex(const QString& field) const;  // without regard to case; -1 when absent
    QString fieldName(int col) const;             // the recordset field the column shows

    void setColumnCaption(int col, const QString& caption);
    void setColumnWidthTwips(int col, int twips);
    void setColumnFormat(int col, const QString& format);
    void setColumnAlignment(int col, GridAlign alignment);
    void setColumnVisible(int col, bool visible);

    long rowCount() const;
    QString cellText(long row, int col) const;    // as the grid shows it
    QString captionText(int col) const;

    DataGridModel* gridModel() const { return model_; }

signals:
    // A double click on a data row; the recordset already stands on that row.
    void rowDoubleClicked(long row);
    // A click on a column header (the grid column's index). The grid does not sort by
    // itself; the window sorts the recordset when it wants to.
    void headerClicked(int col);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyLayout();
    void followRecordset();

    DataGridModel* model_;
    bool syncing_ = false;
};

// The table model over a recordset; DataGrid owns one.
class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataGridModel(QObject* parent = nullptr);
    ~DataGridModel() override;

    void setRecordset(const db::RecordsetPtr& rs);
    const db::RecordsetPtr& recordset() const { return rs_; }

    void setColumns(const std::vector<GridColumn>& columns, bool fixed);
    bool fixedLayout() const { return fixed_; }
    std::vector<GridColumn>& columns() { return cols_; }
    const std::vector<GridColumn>& columns() const { return cols_; }
    int fieldOf(int col) const;   // recordset column index, -1 when the field is missing

    QString text(long row, int col) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Called by the grid when the recordset moves (listener of the recordset).
    std::function<void()> moved;

    void refreshHeader(int col);

private:
    void detach();
    void resolveFields();
    void rowsReplaced();
    void rowsCame(long count);

    db::RecordsetPtr rs_;
    long shown_ = 0; // the recordset's rows the view knows of
    std::vector<GridColumn> cols_;
    std::vector<int> fieldIdx_;
    bool fixed_ = false;
    int resetId_ = 0, moveId_ = 0, growId_ = 0;
};

} // namespace ui
