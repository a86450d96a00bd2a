/*
 * A table model over rows_, of which only the positions listed in shown_ are exposed. Every row
 * number passed in or out indexes shown_ and is mapped to rows_ through Shown. The ListFilter
 * judges which rows match the search text and is kept in step with each change to rows_ through
 * Invalidate, Reorder or UpdateRow. SetColumns and SetRows reset the model, while Sort and
 * SetSearchText rearrange it as a layout change and move the persistent indexes themselves. Marked
 * ids are painted red and carry a hint as their tooltip.
 */
#include "ui/panes/ListModel.h"

#include <QColor>
#include <algorithm>

#include "core/Text.h"
#include "forms/ListSort.h"
#include "ui/adapters/QtText.h"

namespace korvane {

namespace {
// Cells and their column title align alike.
int Alignment(ColumnAlign align) {
    // Left breaks out of the switch to the shared default, which also serves any value not listed.
    switch (align) {
        case ColumnAlign::Right:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case ColumnAlign::Center:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        case ColumnAlign::Left:
            break;
    }
    return int(Qt::AlignLeft | Qt::AlignVCenter);
}
}  // namespace

int ListModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat table, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the shown rows, not against every row.
    if (!index.isValid() || index.row() >= rowCount() ||
        index.column() >= static_cast<int>(columns_.size()))
        return {};
    const ListRow& row = Shown(index.row());
    switch (role) {
        case Qt::ForegroundRole:
            // The empty check skips the hash lookup when no ids are marked.
            if (!marked_.empty() && marked_.contains(row.id)) return QColor(Qt::red);
            break;
        case Qt::ToolTipRole:
            if (!marked_.empty() && marked_.contains(row.id)) return markHint_;
            // For an unmarked row the tooltip falls through to the cell text itself.
            [[fallthrough]];
        case Qt::DisplayRole: {
            const auto c = static_cast<size_t>(index.column());
            // A row with fewer cells than there are columns shows empty text in the missing ones.
            return c < row.cells.size() ? QStringFromRecord(row.cells[c]) : QString();
        }
        case Qt::TextAlignmentRole:
            return Alignment(columns_[static_cast<size_t>(index.column())].align);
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
        return Alignment(c.align);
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
    // The old rows are dropped together with the old columns, so the table stays empty until
    // SetRows is called.
    rows_.clear();
    shown_.clear();
    filter_.Invalidate();
    columns_ = std::move(columns);
    endResetModel();
}

void ListModel::SetRows(std::vector<ListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    filter_.Invalidate();
    // The search text that is set is kept and applied to the new rows.
    shown_ = filter_.Matching(rows_);
    endResetModel();
}

void ListModel::ClearRows() {
    SetRows({});
}

void ListModel::Sort(int column, bool ascending) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    // The layout change is announced before any vector is touched.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Hidden rows are sorted too; the same rows stay shown.
    const std::vector<size_t> order = SortOrder(rows_, column, ascending);
    std::vector<char> wasShown(rows_.size(), 0);
    for (int p : shown_) wasShown[static_cast<size_t>(p)] = 1;
    std::vector<ListRow> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newShown;
    newShown.reserve(shown_.size());
    // For example, with rows 0 to 2, shown_ {0, 2} and order [2, 1, 0], old 2 becomes shown row 0
    // at position 0 and old 0 becomes shown row 1 at position 2. newShown becomes {0, 2} and stays
    // ascending because newPos only grows.
    std::vector<int> newShownRowOf(rows_.size(), -1);  // old position -> new shown row
    for (size_t newPos = 0; newPos < order.size(); ++newPos) {
        const size_t old = order[newPos];
        sorted.push_back(std::move(rows_[old]));
        if (wasShown[old]) {
            newShownRowOf[old] = static_cast<int>(newShown.size());
            newShown.push_back(static_cast<int>(newPos));
        }
    }
    rows_ = std::move(sorted);
    // The filter's per-row state is reordered to match rows_.
    filter_.Reorder(order);
    // Selection and current row follow their rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from) {
        // This still reads the old shown_, which is why shown_ is replaced only after the loop.
        const auto old = static_cast<size_t>(shown_[static_cast<size_t>(idx.row())]);
        to << createIndex(newShownRowOf[old], idx.column());
    }
    shown_ = std::move(newShown);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::SetRowCells(int row, std::vector<std::string> cells) {
    if (row < 0 || row >= rowCount()) return;
    // The row number is a shown row and is mapped to its position in rows_.
    const auto position = static_cast<size_t>(shown_[static_cast<size_t>(row)]);
    rows_[position].cells = std::move(cells);
    // shown_ is not recomputed here, so the edited row stays visible even when it no longer
    // matches.
    filter_.UpdateRow(rows_, position);
    emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void ListModel::SetSearchText(std::string_view record) {
    // SetText returning false means nothing changed, and no relayout happens.
    if (!filter_.SetText(record)) return;
    std::vector<int> newShown = filter_.Matching(rows_);
    emit layoutAboutToBeChanged();
    const std::vector<int> oldShown = std::move(shown_);
    shown_ = std::move(newShown);
    // Selection and current row stay on their records; hidden ones drop out.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from) {
        // The old shown row is mapped to its position, then to its new shown row. A -1 result
        // yields an invalid index, which drops the row from the selection.
        const int row = ShownRowOf(oldShown[static_cast<size_t>(idx.row())]);
        to << (row < 0 ? QModelIndex() : createIndex(row, idx.column()));
    }
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

int ListModel::ShownRowOf(int position) const {
    // The binary search relies on shown_ being ascending. With shown_ {0, 2, 5}, position 2 gives
    // row 1 and position 3 gives -1.
    const auto it = std::lower_bound(shown_.begin(), shown_.end(), position);
    return it != shown_.end() && *it == position ? static_cast<int>(it - shown_.begin()) : -1;
}

int ListModel::RowOfId(int id) const {
    // The search runs over every row, so an id whose row is hidden yields -1.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return ShownRowOf(static_cast<int>(i));
    return -1;
}

int ListModel::IdAt(int row) const {
    if (row < 0 || row >= rowCount()) return 0;
    return Shown(row).id;
}

QString ListModel::CellText(int row, int column) const {
    // Reading through data means missing cells and out-of-range positions give an empty string.
    return data(index(row, column), Qt::DisplayRole).toString();
}

void ListModel::SetMarkedIds(std::unordered_set<int> ids, const QString& hint) {
    // When no ids are marked and none were before, the repaint is skipped. Any other call repaints
    // every row, even with an unchanged set.
    if (ids.empty() && marked_.empty()) return;
    marked_ = std::move(ids);
    markHint_ = hint;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::ToolTipRole});
}

}  // namespace korvane
