#pragma once

#include <QIcon>
#include <QTreeWidget>

#include "lists/RanglistenZeilen.h"

namespace korvane {

class CViewList;
class ViewHost;

// The navigation tree: a fixed outline of the entry lists and rankings with one node
// per section under the individual ranking. Each node carries its node code; selecting
// a node tells the list pane what to show.
class CKVView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kNodeCodeRole = Qt::UserRole;

    explicit CKVView(QWidget* parent = nullptr);

    void SetHost(ViewHost* host) { host_ = host; }
    void SetListPane(CViewList* list) { list_ = list; }

    // Clears the tree and builds it anew from the document; no node is selected after.
    void Build();

    // The node with a code, or null.
    QTreeWidgetItem* FindNode(korvane::NodeCode nodeCode) const;
    static korvane::NodeCode NodeCode(const QTreeWidgetItem* item);

protected:
    // Buttons and dotted connecting lines in every style, not only where the style
    // draws them.
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    void OnSelectionChanged();
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text,
                             korvane::NodeCode nodeCode);

    ViewHost* host_ = nullptr;
    CViewList* list_ = nullptr;
    QIcon closedIcon_;  // closed folder, open folder while selected
    QIcon openIcon_;    // open folder in both states
};

}  // namespace korvane
