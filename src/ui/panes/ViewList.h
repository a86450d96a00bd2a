#pragma once

#include <QTreeView>
#include <memory>
#include <vector>

#include "forms/CommandState.h"
#include "ui/panes/ListModel.h"

class QMenu;

namespace korvane {

class ViewHost;

// The list pane: one row per record of what the tree's node stands for, over a model of
// our own. Entry lists (sections, groups, shooters) are edited through the dialogs and
// the context menu; rankings are read-only.
class CViewList : public QTreeView {
    Q_OBJECT
public:
    explicit CViewList(QWidget* parent = nullptr);

    void SetHost(ViewHost* host) { host_ = host; }

    // Set by the tree before it asks for a fill.
    void SetModeAndNode(ListMode mode, korvane::NodeCode nodeCode);
    // Rebuilds the rows, and the columns when forced or when mode or node changed.
    void Fill(bool force);
    // Rewrites the one row of an edited record (entry lists only).
    void RefreshAfterEdit(int id);

    // The search: only rows that contain the text in one of their cells are shown. A
    // fill of the same list keeps it; choosing another list drops it (SearchDropped).
    void SetSearchText(const QString& text);
    bool Searching() const { return model_.Searching(); }
    // Remembers the selection when the search field opens.
    void BeginSearch();
    // Clears the search and shows every row. The records selected among the found rows
    // stay selected; without such a selection, the one from before the search returns.
    void EndSearch();
    // Clears the search without restoring a selection (the document was replaced).
    void DropSearch();

    // The pane's commands.
    void Edit();
    void Delete();
    void NewRecord();

    // The context menu for the current selection, adapted to mode, node and selection
    // count (the caller owns it); null when no item remains.
    std::unique_ptr<QMenu> BuildContextMenu();
    // Sets the selection as the context menu asks and shows the menu: from the mouse
    // for the row at the point (viewport coordinates) and there, from the keyboard for
    // the current row and next to it.
    void ShowContextMenu(const QPoint& viewportPos, bool fromKeyboard);

    // Header click: the clicked column becomes the sort column (ascending), a second
    // click reverses the direction.
    void SortByColumn(int column);

    ListMode Mode() const { return mode_; }
    korvane::NodeCode NodeCode() const { return nodeCode_; }
    korvane::NodeCode ShownNodeCode() const { return shownNode_; }
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    int SelectedCount() const;
    // The record id of the row that is both selected and current; 0 for none.
    int CurrentId() const;
    std::vector<int> SelectedIds() const;
    ListModel& Model() { return model_; }

signals:
    void SelectionStateChanged();
    // The list cleared the search itself: another list was chosen or the document replaced.
    void SearchDropped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SelectOnly(int row);
    // The record dialog of the node's kind (id 0: new records) and the refresh after it.
    void OpenDialog(korvane::NodeCode node, int id);
    void ApplyColumnWidths();
    // Sections whose result cannot count are marked in the section lists.
    void MarkSektionenOhneKursbestand();
    void UpdateSortIndicator();
    // After rows were hidden: a selected row becomes current where the current one went.
    void KeepCurrentInSelection();

    ViewHost* host_ = nullptr;
    ListModel model_;
    ListMode mode_ = ListMode::Erfassen;
    korvane::NodeCode nodeCode_ = node::kSektionen;
    int shownMode_ = -1;
    korvane::NodeCode shownNode_ = -1;
    int sortColumn_ = -1;
    bool ascending_ = true;
    bool sortIndicatorValid_ = false;
    // The selection when the search field opened.
    std::vector<int> idsBeforeSearch_;
    int currentBeforeSearch_ = 0;
};

}  // namespace korvane
