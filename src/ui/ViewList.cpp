/*
 * Shows the records of one tree node in a sortable, multi-select list and turns list actions into
 * document changes. Fill rebuilds the columns only when the mode or node changed, reloads all
 * rows, and keeps the current record selected; RefreshAfterEdit rewrites just the edited row.
 * Edit, NewRecord and Delete act only in entry mode. They open dialogs or a confirmation through
 * the host, then refill and tell the host that command states changed. The context menu is rebuilt
 * from the selection and node each time it opens, and its actions run back through the host's
 * command dispatch. Header clicks sort through the model, and a repeated click flips the
 * direction.
 */
#include "ui/ViewList.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "ui/Commands.h"
#include "ui/ListSort.h"
#include "ui/UiServices.h"
#include "ui/ViewHost.h"

namespace korvane {

namespace {

// Sets the wait cursor for one scope and restores it when the scope ends, early return included.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Appended to the group deletion question, both for one group and for several.
constexpr const char* kGruppeFolgen =
    "\r\n\r\nEs werden keine Schützen gelöscht, die entsprechenden Schützen sind "
    "anschliessend keiner Gruppe mehr zugeordnet.";
// Appended only to the single-section question; the plural text carries its own version.
constexpr const char* kSektionFolgen =
    "\r\n\r\nAlle Gruppen und Schützen dieser Sektion werden ebenfalls gelöscht!";

std::string Ui(const std::string& recordText) {
    return Cp1252ToUtf8(recordText);
}

// The confirmation of Löschen: heading and text for the selected records.
PromptMessage DeleteQuestion(const CKVDoc& doc, NodeCode node, const std::vector<int>& ids) {
    PromptMessage m;
    m.icon = PromptIcon::Exclamation;
    m.buttons = PromptButtons::YesNo;
    // No is the default answer, so accepting the default keeps the records.
    m.defaultAnswer = PromptAnswer::No;
    // For several ids the text names no records; any node other than sections or groups gets the
    // shooter text.
    if (ids.size() > 1) {
        switch (node) {
            case node::kSektionen:
                m.heading = "Sektionen löschen";
                m.text =
                    "Sind sie sicher, dass sie alle ausgewählten Sektionen löschen wollen?"
                    "\r\n\r\nAlle Gruppen und Schützen dieser Sektionen werden ebenfalls "
                    "gelöscht!";
                break;
            case node::kGruppen:
                m.heading = "Gruppen löschen";
                m.text = std::string(
                             "Sind sie sicher, dass sie alle ausgewählten Gruppen löschen "
                             "wollen?") +
                         kGruppeFolgen;
                break;
            default:
                m.heading = "Schützen löschen";
                m.text = "Sind sie sicher, dass sie alle ausgewählten Schützen löschen wollen?";
                break;
        }
        return m;
    }
    // Delete returns on an empty selection before calling here, so front() has an element.
    const int id = ids.front();
    switch (node) {
        case node::kSektionen:
            m.heading = "Sektion löschen";
            // A section that can no longer be found still gets a question, just without its name.
            if (const _sektion* s = doc.FindSektion(id))
                m.text = "Sind sie sicher, dass sie die Sektion '" + Ui(s->name) +
                         "' löschen wollen?" + kSektionFolgen;
            else
                m.text = std::string("Sind sie sicher, dass sie diese Sektion löschen wollen?") +
                         kSektionFolgen;
            break;
        case node::kGruppen:
            m.heading = "Gruppe löschen";
            if (const _gruppe* g = doc.FindGruppe(id)) {
                // A group whose section is missing is named without its section.
                if (const _sektion* s = doc.FindSektion(g->sektion))
                    m.text = "Sind sie sicher, dass sie die Gruppe '" + Ui(g->name) +
                             "'\r\nder Sektion '" + Ui(s->name) + "' löschen wollen?" +
                             kGruppeFolgen;
                else
                    m.text = "Sind sie sicher, dass sie die Gruppe '" + Ui(g->name) +
                             "' löschen wollen?" + kGruppeFolgen;
            } else {
                m.text = std::string("Sind sie sicher, dass sie diese Gruppe löschen wollen?") +
                         kGruppeFolgen;
            }
            break;
        default:
            m.heading = "Schütze löschen";
            if (const _schuetze* s = doc.FindSchuetze(id))
                m.text = "Sind sie sicher, dass sie den Schützen '" + Ui(s->name) + " " +
                         Ui(s->vorname) + "' löschen wollen?";
            else
                m.text = "Sind sie sicher, dass sie diesen Schützen löschen wollen?";
            break;
    }
    return m;
}

}  // namespace

CViewList::CViewList(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("listPane"));
    // The model is a member, so view and model share one lifetime.
    setModel(&model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole rows are selected, so selectedRows() in SelectedCount and SelectedIds sees each chosen
    // record once.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Together with the model's flags, cells are never edited in place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    // Header clicks sort through SortByColumn and the model, not through QTreeView's own sorting.
    connect(header(), &QHeaderView::sectionClicked, this, &CViewList::SortByColumn);
    // Both selection and current-index changes raise SelectionStateChanged, because CurrentId
    // depends on both.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CViewList::SelectionStateChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CViewList::SelectionStateChanged);
}

void CViewList::SetModeAndNode(ListMode mode, korvane::NodeCode nodeCode) {
    // Only stored here; nothing changes on screen until Fill compares these with shownMode_ and
    // shownNode_.
    mode_ = mode;
    nodeCode_ = nodeCode;
}

void CViewList::ApplyColumnWidths() {
    // The widths of the column sets, widened where this font needs more for a title.
    const auto& columns = model_.Columns();
    const QFontMetrics fm(header()->font());
    for (size_t i = 0; i < columns.size(); ++i) {
        // Title width plus 16 pixels. The column gets the larger of this and the spec width: a
        // spec of 60 with a title measuring 70 gives 86.
        const int title = fm.horizontalAdvance(QString::fromStdString(columns[i].title)) + 16;
        header()->resizeSection(static_cast<int>(i), std::max(columns[i].width, title));
    }
}

void CViewList::UpdateSortIndicator() {
    // The indicator is shown only for a known sort on a column that exists in the current set.
    if (sortIndicatorValid_ && sortColumn_ >= 0 && sortColumn_ < model_.columnCount()) {
        header()->setSortIndicatorShown(true);
        header()->setSortIndicator(sortColumn_,
                                   ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        header()->setSortIndicatorShown(false);
    }
}

void CViewList::Fill(bool force) {
    CKVDoc* doc = host_ ? host_->Document() : nullptr;
    // Without a host or document, the list is left as it is.
    if (!doc) return;
    // The current record stays current; a list of another kind has other ids.
    const int keepId = mode_ == ListMode::Erfassen && nodeCode_ == shownNode_ ? CurrentId() : 0;
    model_.ClearRows();
    // Columns and widths are rebuilt only when forced or when the mode or node changed.
    if (force || static_cast<int>(mode_) != shownMode_ || nodeCode_ != shownNode_) {
        model_.SetColumns(ColumnsFor(nodeCode_, *doc));
        ApplyColumnWidths();
        shownMode_ = static_cast<int>(mode_);
        shownNode_ = nodeCode_;
    }
    {
        WaitCursor wait;
        std::vector<ListRow> rows = RowsFor(nodeCode_, *doc);
        if (nodeCode_ == node::kSchuetzen) {
            // Shooter rows start sorted by column 1 ascending, and sortColumn_ and ascending_ are
            // set to match, so a later click on column 1 flips to descending.
            SortRows(rows, 1, true);
            sortColumn_ = 1;
            ascending_ = true;
        }
        model_.SetRows(std::move(rows));
    }
    // The rows of a fill are in their own order; only the shooter list is sorted.
    sortIndicatorValid_ = nodeCode_ == node::kSchuetzen;
    UpdateSortIndicator();
    // A keepId of 0, or an id no longer in the list such as a deleted record, leaves nothing
    // selected.
    if (keepId != 0) {
        const int row = model_.RowOfId(keepId);
        if (row >= 0) {
            SelectOnly(row);
            scrollTo(model_.index(row, 0));
        }
    }
    // Raised even when nothing was reselected, since the reset cleared the selection.
    emit SelectionStateChanged();
}

void CViewList::RefreshAfterEdit(int id) {
    // If the list on screen is of another mode or node than the one set, the whole list is
    // refilled instead of one row.
    if (static_cast<int>(mode_) != shownMode_ || nodeCode_ != shownNode_) {
        Fill(false);
        return;
    }
    const int row = model_.RowOfId(id);
    CKVDoc* doc = host_ ? host_->Document() : nullptr;
    if (row < 0 || !doc) return;
    std::vector<std::string> cells = EntryCells(shownNode_, id, *doc);
    if (cells.empty()) return;  // the record has vanished
    model_.SetRowCells(row, std::move(cells));
}

int CViewList::SelectedCount() const {
    // Counts selected rows, not cells.
    return static_cast<int>(selectionModel()->selectedRows().size());
}

int CViewList::CurrentId() const {
    const QModelIndex cur = currentIndex();
    // The current index counts only if its row is selected; a current but unselected row yields 0,
    // which makes Edit do nothing.
    if (!cur.isValid() || !selectionModel()->isRowSelected(cur.row(), QModelIndex())) return 0;
    return model_.IdAt(cur.row());
}

std::vector<int> CViewList::SelectedIds() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    // selectedRows() follows selection order; sorting by row makes the ids follow list order.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(rows.size()));
    for (const QModelIndex& r : rows) ids.push_back(model_.IdAt(r.row()));
    return ids;
}

void CViewList::SelectOnly(int row) {
    const QModelIndex idx = model_.index(row, 0);
    // Selects this one whole row and makes it current.
    selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CViewList::Edit() {
    // Editing needs entry mode and a dialog service.
    if (mode_ != ListMode::Erfassen || !host_ || !host_->Dialogs()) return;
    CKVDoc* doc = host_->Document();
    const int id = CurrentId();
    if (!doc || id == 0) return;
    RecordDialogs& dialogs = *host_->Dialogs();
    // Switches on shownNode_, because the id comes from the list on screen; each case checks that
    // the record still exists before opening its dialog.
    switch (shownNode_) {
        case node::kSektionen:
            if (!doc->FindSektion(id)) return;
            dialogs.Sektion(host_->Owner(), *doc, id);
            // Only section edits rebuild the host's tree.
            host_->RebuildTree();
            break;
        case node::kGruppen:
            if (!doc->FindGruppe(id)) return;
            dialogs.Gruppe(host_->Owner(), *doc, id);
            break;
        case node::kSchuetzen:
            if (!doc->FindSchuetze(id)) return;
            dialogs.Schuetze(host_->Owner(), *doc, id);
            break;
        default:
            return;
    }
    // Rewrites the edited row's cells, then lets the host update its command states.
    RefreshAfterEdit(id);
    host_->CommandStateChanged();
}

void CViewList::NewRecord() {
    if (mode_ != ListMode::Erfassen || !host_ || !host_->Dialogs()) return;
    CKVDoc* doc = host_->Document();
    if (!doc) return;
    RecordDialogs& dialogs = *host_->Dialogs();
    // Uses nodeCode_ and passes id 0; Edit never reaches a dialog with 0, because a CurrentId of 0
    // stops it first.
    switch (nodeCode_) {
        case node::kSektionen:
            dialogs.Sektion(host_->Owner(), *doc, 0);
            break;
        case node::kGruppen:
            dialogs.Gruppe(host_->Owner(), *doc, 0);
            break;
        case node::kSchuetzen:
            dialogs.Schuetze(host_->Owner(), *doc, 0);
            break;
        default:
            return;
    }
    // A full refill, since the row count may have changed; the current record stays selected if it
    // is still there.
    Fill(false);
    host_->RebuildTree();
    host_->CommandStateChanged();
}

void CViewList::Delete() {
    if (mode_ != ListMode::Erfassen || !host_) return;
    CKVDoc* doc = host_->Document();
    const std::vector<int> ids = SelectedIds();
    if (!doc || ids.empty()) return;
    const korvane::NodeCode node = shownNode_;
    // Only the three record kinds can be deleted; any other node returns before asking.
    if (node != node::kSektionen && node != node::kGruppen && node != node::kSchuetzen) return;
    if (host_->Prompt().Show(DeleteQuestion(*doc, node, ids)).answer != PromptAnswer::Yes) return;
    // Deletes the ids one by one in list order.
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
    // Only section deletions rebuild the tree.
    if (node == node::kSektionen) host_->RebuildTree();
    host_->CommandStateChanged();
}

QMenu* CViewList::BuildContextMenu() {
    const bool entry = mode_ == ListMode::Erfassen;
    const int selected = SelectedCount();
    const korvane::NodeCode node = shownNode_;
    const char* singular[] = {"Sektion", "Gruppe", "Schütze"};
    const char* plural[] = {"Sektionen", "Gruppen", "Schützen"};
    // Node codes 1 to 3 index the singular and plural names in that order; any other node keeps
    // the generic texts.
    const int kind = node >= 1 && node <= 3 ? node - 1 : -1;

    // Items in menu order; 0 is a separator.
    struct Item {
        int id;
        std::string text;
    };
    std::vector<Item> items{
        {cmd::kNeuerDatensatz, "Neu..."}, {0, ""}, {cmd::kEditieren, "Editieren..."},
        {cmd::kLoeschen, "Löschen..."},   {0, ""}, {cmd::kDrucken, "Drucken..."}};
    auto find = [&items](int id) -> Item* {
        for (Item& i : items)
            if (i.id == id) return &i;
        return nullptr;
    };
    auto remove = [&items](int id) {
        items.erase(
            std::remove_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; }),
            items.end());
    };
    if (entry) {
        if (kind >= 0) {
            if (selected == 1) {
                // find() cannot return null here because nothing has been removed yet.
                find(cmd::kEditieren)->text = std::string(singular[kind]) + " editieren...";
                find(cmd::kLoeschen)->text = std::string(singular[kind]) + " löschen...";
            } else if (selected > 1) {
                find(cmd::kLoeschen)->text = std::string(plural[kind]) + " löschen...";
            }
            find(cmd::kNeuerDatensatz)->text = "Neue " + std::string(plural[kind]) + " erfassen...";
        }
        // With no selection, Editieren and Löschen are dropped; with several rows selected, only
        // Editieren is dropped.
        if (selected == 0) {
            remove(cmd::kEditieren);
            remove(cmd::kLoeschen);
        } else if (selected > 1) {
            remove(cmd::kEditieren);
        }
    } else {
        remove(cmd::kNeuerDatensatz);
        remove(cmd::kEditieren);
        remove(cmd::kLoeschen);
    }
    // Drucken is dropped for group and shooter lists.
    if (node == node::kGruppen || node == node::kSchuetzen) remove(cmd::kDrucken);

    // No separator at either end, never two in a row.
    std::vector<Item> tidy;
    for (const Item& i : items) {
        // For example, with nothing selected the items Neu, separator, separator, Drucken become
        // Neu, separator, Drucken.
        if (i.id == 0 && (tidy.empty() || tidy.back().id == 0)) continue;
        tidy.push_back(i);
    }
    while (!tidy.empty() && tidy.back().id == 0) tidy.pop_back();
    // Null when no item is left; ShowContextMenuAt checks for it.
    if (tidy.empty()) return nullptr;

    // Parented to the view, but the caller's unique_ptr deletes it once exec returns.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("listContextMenu"));
    for (const Item& i : tidy) {
        if (i.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromStdString(i.text));
        a->setData(i.id);
        // Each item's enabled state comes from the host; without a host every item is disabled.
        a->setEnabled(host_ && host_->IsEnabled(i.id));
        // With one record selected in entry mode, Editieren is the default action, matching what a
        // double-click runs.
        if (i.id == cmd::kEditieren && entry && selected == 1) menu->setDefaultAction(a);
        const int id = i.id;
        connect(a, &QAction::triggered, this, [this, id] {
            // host_ is checked again when the action fires, not only when the menu is built.
            if (host_) host_->RunCommand(id);
        });
    }
    return menu;
}

void CViewList::ShowContextMenuAt(const QPoint& pos) {
    // A click on empty space clears the selection; a click on a selected row keeps a
    // multi-selection and only moves the current index; any other row becomes the sole selection.
    const QModelIndex hit = indexAt(pos);
    if (!hit.isValid()) {
        selectionModel()->clearSelection();
    } else if (selectionModel()->isRowSelected(hit.row(), QModelIndex())) {
        selectionModel()->setCurrentIndex(model_.index(hit.row(), 0),
                                          QItemSelectionModel::NoUpdate);
    } else {
        SelectOnly(hit.row());
    }
    // Command states are updated before the menu is built, because each item reads its enabled
    // state from the host.
    if (host_) host_->CommandStateChanged();
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    // exec blocks until the menu closes, and the menu is deleted at the end of scope.
    if (menu) menu->exec(viewport()->mapToGlobal(pos));
}

void CViewList::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu opens near the pane's top-left corner.
    const QPoint pos = event->reason() == QContextMenuEvent::Mouse
                           ? viewport()->mapFrom(this, event->pos())
                           : QPoint(5, 5);
    ShowContextMenuAt(pos);
    event->accept();
}

void CViewList::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the same menu as a keyboard context-menu request.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        ShowContextMenuAt(QPoint(5, 5));
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CViewList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    // The base handler runs first, so the selection follows the click before Editieren reads it.
    QTreeView::mouseDoubleClickEvent(event);
    // Only an entry list opens its dialog; rankings ignore double-clicks.
    if (hit.isValid() && mode_ == ListMode::Erfassen && host_ && host_->IsEnabled(cmd::kEditieren))
        host_->RunCommand(cmd::kEditieren);
}

void CViewList::SortByColumn(int column) {
    if (column < 0 || column >= model_.columnCount()) return;
    // A repeated click on the same column flips the direction; a new column starts ascending.
    if (column == sortColumn_) {
        ascending_ = !ascending_;
    } else {
        sortColumn_ = column;
        ascending_ = true;
    }
    WaitCursor wait;
    model_.Sort(sortColumn_, ascending_);
    sortIndicatorValid_ = true;
    UpdateSortIndicator();
}

}  // namespace korvane
