#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "scoring/RanglistenZeilen.h"

namespace korvane {

// The rows of the list pane: cells kept as record bytes and turned into QStrings only
// when a view asks for them, so that a large list fills quickly. The row's record id
// is its Qt::UserRole.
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
    void SetRows(std::vector<ListRow> rows);
    void ClearRows();
    // Sorts by a column (see SortRows); persistent indexes follow their rows.
    void Sort(int column, bool ascending);
    // Rewrites the cells of one row.
    void SetRowCells(int row, std::vector<std::string> cells);

    const std::vector<ColumnSpec>& Columns() const { return columns_; }
    int RowOfId(int id) const;
    int IdAt(int row) const;
    QString CellText(int row, int column) const;

private:
    std::vector<ColumnSpec> columns_;
    std::vector<ListRow> rows_;
};

}  // namespace korvane
