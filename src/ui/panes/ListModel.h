#pragma once

#include <QAbstractTableModel>
#include <string_view>
#include <vector>

#include "forms/ListFilter.h"
#include "lists/RanglistenZeilen.h"

namespace korvane {

// The rows of the list pane: cells kept as record bytes and turned into QStrings only
// when a view asks for them, so that a large list fills quickly. The row's record id
// is its Qt::UserRole. A search text hides the rows that do not contain it; rows are
// then counted among the shown rows only, so views, selection and every row number of
// this interface see the shown rows alone.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    static constexpr int kIdRole = Qt::UserRole;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetColumns(std::vector<ColumnSpec> columns);
    // New rows, filtered by the search text that is set.
    void SetRows(std::vector<ListRow> rows);
    void ClearRows();
    // Sorts by a column (see SortRows); persistent indexes follow their rows.
    void Sort(int column, bool ascending);
    // Rewrites the cells of one row; it stays shown until the search text changes.
    void SetRowCells(int row, std::vector<std::string> cells);

    // Shows only the rows that contain the text (record bytes) in one of their cells;
    // the empty text shows every row. Persistent indexes (selection, current row) follow
    // their rows and become invalid where a row is hidden.
    void SetSearchText(std::string_view record);
    bool Searching() const { return filter_.Active(); }
    int AllRowCount() const { return static_cast<int>(rows_.size()); }

    const std::vector<ColumnSpec>& Columns() const { return columns_; }
    int RowOfId(int id) const;
    int IdAt(int row) const;
    QString CellText(int row, int column) const;

private:
    const ListRow& Shown(int row) const {
        return rows_[static_cast<size_t>(shown_[static_cast<size_t>(row)])];
    }
    // The shown row of a position in rows_, or -1.
    int ShownRowOf(int position) const;

    std::vector<ColumnSpec> columns_;
    std::vector<ListRow> rows_;
    ListFilter filter_;
    std::vector<int> shown_;  // the positions in rows_ of the shown rows, ascending
};

}  // namespace korvane
