/*
 * Shows the records of one tree node as rows of the member ListModel, and turns selection, search,
 * header clicks and the context menu into document changes through the ViewHost. SetModeAndNode
 * only stores the request; Fill compares it with shownMode_ and shownNode_ to decide whether
 * columns are rebuilt and the search dropped. BeginSearch, SetSearchText and EndSearch run in that
 * order, so EndSearch can restore the ids remembered at the start. Rows are addressed by record
 * id, not row number, so selection and commands survive refills and filtering; every change that
 * affects command enabling is reported through SelectionStateChanged or
 * host_->CommandStateChanged.
 */
#include "ui/panes/ViewList.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <memory>
#include <unordered_set>

#include "core/KVDoc.h"
#include "core/UserPrompt.h"
#include "forms/Commands.h"
#include "forms/ListPaneRules.h"
#include "forms/ListSort.h"
#include "forms/UiServices.h"
#include "ui/adapters/QtText.h"
#include "ui/adapters/WaitCursor.h"
#include "ui/panes/ViewHost.h"

namespace korvane {

CViewList::CViewList(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("listPane"));
    // The view never owns another model: it always shows model_, whose rows and columns are
    // replaced in place.
    setModel(&model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &CViewList::SortByColumn);
    // selectionModel() exists only after setModel, so these connections must follow it; both a new
    // selection and a moved current row are reported, because CurrentId depends on both.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CViewList::SelectionStateChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CViewList::SelectionStateChanged);
}

// Nothing is shown yet; Fill compares these values with shownMode_ and shownNode_.
void CViewList::SetModeAndNode(ListMode mode, korvane::NodeCode nodeCode) {
    mode_ = mode;
    nodeCode_ = nodeCode;
}

void CViewList::ApplyColumnWidths() {
    // The widths of the column sets, widened where this font needs more for a title.
    const auto& columns = model_.Columns();
    const QFontMetrics fm(header()->font());
    for (size_t i = 0; i < columns.size(); ++i) {
        // Example: a title 60 pixels wide in the header font needs 76, so a set width of 50
        // becomes 76 while a set width of 120 stays 120.
        const int title = fm.horizontalAdvance(QString::fromStdString(columns[i].title)) + 16;
        header()->resizeSection(static_cast<int>(i), std::max(columns[i].width, title));
    }
}

void CViewList::UpdateSortIndicator() {
    // The indicator shows only after the current rows were sorted and while sortColumn_ is still a
    // column of the model; a smaller column set hides it.
    if (sortIndicatorValid_ && sortColumn_ >= 0 && sortColumn_ < model_.columnCount()) {
        header()->setSortIndicatorShown(true);
        header()->setSortIndicator(sortColumn_,
                                   ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        header()->setSortIndicatorShown(false);
    }
}

void CViewList::Fill(bool force) {
    // Without a host or document the rows on screen are left untouched.
    CKVDoc* doc = host_ ? host_->Document() : nullptr;
    if (!doc) return;
    // The current record stays current; a list of another kind has other ids.
    const int keepId = mode_ == ListMode::Erfassen && nodeCode_ == shownNode_ ? CurrentId() : 0;
    const bool otherList = static_cast<int>(mode_) != shownMode_ || nodeCode_ != shownNode_;
    model_.ClearRows();
    // The search belongs to the list it was typed in.
    if (otherList) DropSearch();
    // shownMode_ and shownNode_ change only here, which is how RefreshAfterEdit and Delete know
    // the kind of the rows on screen; force rebuilds the columns for the same list too.
    if (force || otherList) {
        model_.SetColumns(ColumnsFor(nodeCode_, *doc));
        ApplyColumnWidths();
        shownMode_ = static_cast<int>(mode_);
        shownNode_ = nodeCode_;
    }
    {
        // The wait cursor lives only for this block, covering the row build and the sort.
        const WaitCursor wait;
        std::vector<ListRow> rows = RowsFor(nodeCode_, *doc);
        // For kSchuetzen the rows reach the model already sorted ascending by column 1, and
        // sortColumn_ and ascending_ are set to match, so the next click on column 1 reverses it.
        if (nodeCode_ == node::kSchuetzen) {
            SortRows(rows, 1, true);
            sortColumn_ = 1;
            ascending_ = true;
        }
        model_.SetRows(std::move(rows));
    }
    // The rows of a fill are in their own order; only the shooter list is sorted.
    sortIndicatorValid_ = nodeCode_ == node::kSchuetzen;
    UpdateSortIndicator();
    // Reselects by id, because row numbers differ after a refill; a record that is no longer
    // listed gives a negative row and leaves nothing selected.
    if (keepId != 0) {
        const int row = model_.RowOfId(keepId);
        if (row >= 0) {
            SelectOnly(row);
            scrollTo(model_.index(row, 0));
        }
    }
    // Emitted even when nothing was reselected, since the old selection vanished with ClearRows.
    emit SelectionStateChanged();
}

void CViewList::RefreshAfterEdit(int id) {
    // If the rows on screen are not the requested list, a full fill replaces the single-row
    // update.
    if (static_cast<int>(mode_) != shownMode_ || nodeCode_ != shownNode_) {
        Fill(false);
        return;
    }
    const int row = model_.RowOfId(id);
    CKVDoc* doc = host_ ? host_->Document() : nullptr;
    // An id not on screen, or a missing host or document, leaves the list as it is.
    if (row < 0 || !doc) return;
    std::vector<std::string> cells = EntryCells(shownNode_, id, *doc);
    if (cells.empty()) return;  // the record has vanished
    model_.SetRowCells(row, std::move(cells));
}

void CViewList::SetSearchText(const QString& text) {
    model_.SetSearchText(RecordFromQString(text));
    // Filtering can hide the current row; moving current onto a still-selected row keeps CurrentId
    // nonzero while a selection remains.
    KeepCurrentInSelection();
    emit SelectionStateChanged();
}

// Picks the topmost selected row: with rows 7 and 3 selected and the current row hidden, row 3
// becomes current. NoUpdate leaves the selection itself as it is; nothing happens when current is
// already selected or nothing is selected.
void CViewList::KeepCurrentInSelection() {
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && selectionModel()->isRowSelected(cur.row(), QModelIndex())) return;
    QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    const auto first = std::min_element(
        rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    selectionModel()->setCurrentIndex(*first, QItemSelectionModel::NoUpdate);
}

void CViewList::BeginSearch() {
    // Ids, not rows, are stored, because the search changes row numbers.
    idsBeforeSearch_ = SelectedIds();
    currentBeforeSearch_ = CurrentId();
}

void CViewList::EndSearch() {
    // Checked before the filter is cleared: only a selection made among the found rows counts.
    const bool foundSelected = SelectedCount() > 0;
    model_.SetSearchText({});
    if (!foundSelected && !idsBeforeSearch_.empty()) {
        // One pass over the rows, runs of selected rows as one range: a whole list of
        // 20,000 selected rows comes back at once.
        const std::unordered_set<int> ids(idsBeforeSearch_.begin(), idsBeforeSearch_.end());
        QItemSelection selection;
        const int rows = model_.rowCount();
        // Example: ids before the search {4, 5, 9}, rows now holding ids 4, 5, 6, 9: rows 0 to 1
        // become one range, row 2 is skipped, row 3 is a second range.
        for (int row = 0; row < rows;) {
            if (!ids.contains(model_.IdAt(row))) {
                ++row;
                continue;
            }
            const int first = row;
            while (row < rows && ids.contains(model_.IdAt(row))) ++row;
            selection.select(model_.index(first, 0), model_.index(row - 1, 0));
        }
        selectionModel()->select(selection,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // When the earlier current record is no longer listed, RowOfId gives a negative row and
        // KeepCurrentInSelection chooses the current row instead.
        const int row = model_.RowOfId(currentBeforeSearch_);
        if (row >= 0)
            selectionModel()->setCurrentIndex(model_.index(row, 0), QItemSelectionModel::NoUpdate);
    }
    // Runs in both branches, so a kept found selection also gets a selected current row.
    KeepCurrentInSelection();
    // Cleared so that a later EndSearch without BeginSearch restores nothing.
    idsBeforeSearch_.clear();
    currentBeforeSearch_ = 0;
    if (currentIndex().isValid()) scrollTo(currentIndex());
    emit SelectionStateChanged();
}

// Unlike EndSearch it emits SearchDropped, so the owner of the search field learns that the list
// cleared the search itself; Fill calls it when another list is chosen.
void CViewList::DropSearch() {
    idsBeforeSearch_.clear();
    currentBeforeSearch_ = 0;
    model_.SetSearchText({});
    emit SearchDropped();
}

int CViewList::SelectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

int CViewList::CurrentId() const {
    const QModelIndex cur = currentIndex();
    // A current row that is not selected, as after deselecting it with the keyboard or mouse,
    // yields 0, so Edit does nothing for it.
    if (!cur.isValid() || !selectionModel()->isRowSelected(cur.row(), QModelIndex())) return 0;
    return model_.IdAt(cur.row());
}

std::vector<int> CViewList::SelectedIds() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    // Sorted by row so the ids come in display order, whatever order the rows were selected in.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(rows.size()));
    for (const QModelIndex& r : rows) ids.push_back(model_.IdAt(r.row()));
    return ids;
}

void CViewList::SelectOnly(int row) {
    const QModelIndex idx = model_.index(row, 0);
    // ClearAndSelect with Rows both moves the current row and makes it the only selected row.
    selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CViewList::Edit() {
    if (mode_ != ListMode::Erfassen || !host_ || !host_->Dialogs()) return;
    CKVDoc* doc = host_->Document();
    const int id = CurrentId();
    if (!doc || id == 0) return;
    // Uses shownNode_, the kind of the rows on screen, because the id comes from those rows.
    OpenDialog(shownNode_, id);
}

void CViewList::NewRecord() {
    if (mode_ != ListMode::Erfassen || !host_ || !host_->Dialogs() || !host_->Document()) return;
    // Id 0 asks for a new record of the requested node, nodeCode_.
    OpenDialog(nodeCode_, 0);
}

// Callers have checked host_, Dialogs() and Document(), since all three are dereferenced here;
// nodes other than the three entry kinds return without CommandStateChanged.
void CViewList::OpenDialog(korvane::NodeCode node, int id) {
    RecordDialogs& dialogs = *host_->Dialogs();
    CKVDoc& doc = *host_->Document();
    switch (node) {
        case node::kSektionen:
            // The host is passed as the RecordPanes the dialog refreshes after saving.
            OpenSektionDialog(dialogs, host_->Owner(), doc, *host_, id);
            break;
        case node::kGruppen:
            OpenGruppeDialog(dialogs, host_->Owner(), doc, *host_, id);
            break;
        case node::kSchuetzen:
            OpenSchuetzeDialog(dialogs, host_->Owner(), doc, *host_, id);
            break;
        default:
            return;
    }
    host_->CommandStateChanged();
}

void CViewList::Delete() {
    if (mode_ != ListMode::Erfassen || !host_) return;
    CKVDoc* doc = host_->Document();
    const std::vector<int> ids = SelectedIds();
    if (!doc || ids.empty()) return;
    const korvane::NodeCode node = shownNode_;
    // Only the three entry kinds can be deleted; for any other node the user is not even asked.
    if (node != node::kSektionen && node != node::kGruppen && node != node::kSchuetzen) return;
    // Any answer but Yes cancels, and nothing is deleted before that answer.
    if (host_->Prompt().Show(ListDeleteQuestion(*doc, node, ids)).answer != PromptAnswer::Yes)
        return;
    // Records are deleted one by one in display order; the list is refilled once, after all of
    // them.
    for (int id : ids) {
        switch (node) {
            case node::kSektionen:
                doc->DeleteSektion(id);
                break;
            case node::kGruppen:
                doc->DeleteGruppe(id);
                break;
            case node::kSchuetzen:
                doc->DeleteSchuetze(id);
                break;
        }
    }
    Fill(false);
    // Only deleting kSektionen also has the host rebuild the tree.
    if (node == node::kSektionen) host_->RebuildTree();
    host_->CommandStateChanged();
}

QMenu* CViewList::BuildContextMenu() {
    // The items depend on mode, the kind on screen and the selection count; an item with id 0
    // becomes a separator.
    const std::vector<ListMenuItem> items =
        ListContextMenuItems(mode_, shownNode_, SelectedCount());
    if (items.empty()) return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("listContextMenu"));
    for (const ListMenuItem& i : items) {
        if (i.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QStringFromProgram(i.text));
        a->setData(i.id);
        // Enabling is read once, when the menu is built, and every action is disabled without a
        // host.
        a->setEnabled(host_ && host_->IsEnabled(i.id));
        if (i.isDefault) menu->setDefaultAction(a);
        const int id = i.id;
        // Each action sends its command along the host's normal route, so the menu and other
        // command sources share one handler; id is copied because i does not outlive the loop.
        connect(a, &QAction::triggered, this, [this, id] {
            if (host_) host_->RunCommand(id);
        });
    }
    return menu;
}

void CViewList::ShowContextMenu(const QPoint& viewportPos, bool fromKeyboard) {
    // The mouse acts on the row under the pointer, the keyboard on the current row.
    QModelIndex row = fromKeyboard ? currentIndex() : indexAt(viewportPos);
    // Moved to column 0 so the selection calls act on the row whatever column was hit.
    if (row.isValid()) row = model_.index(row.row(), 0);
    // ListMenuSelectionFor decides from whether a row was hit and whether it is already selected.
    switch (ListMenuSelectionFor(row.isValid(),
                                 row.isValid() && selectionModel()->isRowSelected(row.row()))) {
        case ListMenuSelection::ClearAll:
            selectionModel()->clearSelection();
            break;
        case ListMenuSelection::KeepSelection:
            selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
            break;
        case ListMenuSelection::SelectOnly:
            SelectOnly(row.row());
            break;
    }
    QPoint global;
    if (!fromKeyboard) {
        global = viewport()->mapToGlobal(viewportPos);
    } else if (row.isValid()) {
        scrollTo(row);
        const QRect r = visualRect(row);
        global = viewport()->mapToGlobal(QPoint(r.left() + 5, r.bottom()));
    } else {
        global = mapToGlobal(QPoint(5, 5));
    }
    // Announced after the selection change and before the menu is built, since BuildContextMenu
    // reads IsEnabled.
    if (host_) host_->CommandStateChanged();
    // The menu is deleted once exec returns; a null menu means no item applied and nothing opens.
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    if (menu) menu->exec(global);
}

void CViewList::contextMenuEvent(QContextMenuEvent* event) {
    // A scroll area gets the viewport's event unchanged: the position is the viewport's.
    ShowContextMenu(event->pos(), event->reason() != QContextMenuEvent::Mouse);
    event->accept();
}

void CViewList::keyPressEvent(QKeyEvent* event) {
    // Only Shift alone with F10 opens the menu; any other combination goes to QTreeView.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        ShowContextMenu(QPoint(), true);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CViewList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    // Without the focus the selection is drawn in the button face, so the user sees
    // which pane is active.
    if (hasFocus()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    opt.palette.setColor(QPalette::Highlight, opt.palette.color(QPalette::Button));
    opt.palette.setColor(QPalette::HighlightedText, opt.palette.color(QPalette::ButtonText));
    QTreeView::drawRow(painter, opt, index);
}

void CViewList::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    // Repaints the rows so drawRow switches between the two highlight colours at once.
    viewport()->update();
}

void CViewList::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void CViewList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The hit is taken from the click position before the base handler runs; a double-click below
    // the last row gives an invalid index and opens nothing.
    const QModelIndex hit = indexAt(event->position().toPoint());
    QTreeView::mouseDoubleClickEvent(event);
    // Only an entry list opens its dialog; rankings ignore double-clicks.
    if (hit.isValid() && mode_ == ListMode::Erfassen && host_ && host_->IsEnabled(cmd::kEditieren))
        host_->RunCommand(cmd::kEditieren);
}

void CViewList::SortByColumn(int column) {
    if (column < 0 || column >= model_.columnCount()) return;
    // Example: column 2 ascending, a click on 2 makes it descending; a click on 3 then sorts
    // column 3 ascending.
    if (column == sortColumn_) {
        ascending_ = !ascending_;
    } else {
        sortColumn_ = column;
        ascending_ = true;
    }
    const WaitCursor wait;
    // Sorts the model's current rows only; the next fill brings back their own order, and the
    // indicator is hidden again except for kSchuetzen.
    model_.Sort(sortColumn_, ascending_);
    sortIndicatorValid_ = true;
    UpdateSortIndicator();
}

}  // namespace korvane
