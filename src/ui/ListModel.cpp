/*
 * Serves a flat table to Qt views from column specs and rows held in two vectors, keeping cells as
 * record strings and converting them with QStringFromRecord only when data() is asked for display
 * or tooltip text. The setters reset the whole model. Sort reorders rows inside a layout change
 * and carries persistent indexes along. SetRowCells updates one row in place. Rows are found by
 * their record id with a linear scan, and the id is served under kIdRole.
 */
#include "ui/ListModel.h"

#include "core/Text.h"
#include "ui/ListSort.h"
#include "ui/QtText.h"

namespace korvane {

int ListModel::rowCount(const QModelIndex& parent) const {
    // Flat table: only the invisible root has children, so a valid parent gets 0 and views never
    // look for nested rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // An index outside the current vectors, for example one held across a reset that shrank rows_,
    // yields an empty QVariant instead of a read past the end.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) ||
        index.column() >= static_cast<int>(columns_.size()))
        return {};
    const ListRow& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole: {
            const auto c = static_cast<size_t>(index.column());
            // A row may carry fewer cells than there are columns. A row with 2 cells in a 4-column
            // list shows empty text in columns 2 and 3.
            return c < row.cells.size() ? QStringFromRecord(row.cells[c]) : QString();
        }
        case Qt::TextAlignmentRole:
            // Uses the same alignment mapping as headerData, so titles line up with their cells.
            switch (columns_[static_cast<size_t>(index.column())].align) {
                case ColumnAlign::Left:
                    return int(Qt::AlignLeft | Qt::AlignVCenter);
                case ColumnAlign::Right:
                    return int(Qt::AlignRight | Qt::AlignVCenter);
                case ColumnAlign::Center:
                    return int(Qt::AlignHCenter | Qt::AlignVCenter);
            }
            break;
        case kIdRole:
            return row.id;
    }
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnSpec& c = columns_[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return QString::fromStdString(c.title);
    if (role == Qt::TextAlignmentRole) {
        switch (c.align) {
            case ColumnAlign::Left:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            case ColumnAlign::Right:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            case ColumnAlign::Center:
                return int(Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Never editable: the cells show what the dialogs stored.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListModel::SetColumns(std::vector<ColumnSpec> columns) {
    beginResetModel();
    // Rows are dropped together with the columns because their cells belong to the old column set,
    // so rows must be set again afterwards.
    rows_.clear();
    columns_ = std::move(columns);
    endResetModel();
}

void ListModel::SetRows(std::vector<ListRow> rows) {
    beginResetModel();
    // A full reset: views drop their selection and persistent indexes.
    rows_ = std::move(rows);
    endResetModel();
}

void ListModel::ClearRows() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ListModel::Sort(int column, bool ascending) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    // Views are told before the rows move, so persistent indexes can be remapped between this
    // signal and layoutChanged.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // order[k] is the old position of the row that becomes row k.
    const std::vector<size_t> order = SortOrder(rows_, column, ascending);
    std::vector<ListRow> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newRowOf(rows_.size());
    for (size_t newRow = 0; newRow < order.size(); ++newRow) {
        sorted.push_back(std::move(rows_[order[newRow]]));
        // newRowOf inverts order. For order {2,0,1} it becomes {1,2,0}: old row 2 lands at row 0,
        // old row 0 at row 1.
        newRowOf[order[newRow]] = static_cast<int>(newRow);
    }
    rows_ = std::move(sorted);
    // Selection and current row follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from)
        to << index(newRowOf[static_cast<size_t>(idx.row())], idx.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::SetRowCells(int row, std::vector<std::string> cells) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    rows_[static_cast<size_t>(row)].cells = std::move(cells);
    // With zero columns the range collapses to column 0 instead of column -1.
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

// Returns the first row with this id, or -1 when no row has it.
int ListModel::RowOfId(int id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return static_cast<int>(i);
    return -1;
}

int ListModel::IdAt(int row) const {
    // An out-of-range row gives 0, the same value CurrentId uses for "no record".
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    return rows_[static_cast<size_t>(row)].id;
}

QString ListModel::CellText(int row, int column) const {
    // Goes through data(), so an out-of-range row or column yields an empty string.
    return data(index(row, column), Qt::DisplayRole).toString();
}

}  // namespace korvane
