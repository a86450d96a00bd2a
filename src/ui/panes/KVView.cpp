/*
 * Builds and draws the navigation tree. Build fills a fixed outline from the host's document, with
 * one node per section under the individual ranking, and every node stores its code under
 * kNodeCodeRole. Selecting a node whose parent is the entry heading, the evaluation heading or the
 * individual ranking sets the list pane's mode and node, refills the pane and tells the host to
 * update its command states. drawBranches paints the connecting lines and expand boxes itself.
 * Build does nothing without a host, and a selection does nothing without a list pane.
 */
#include "ui/panes/KVView.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "core/Collation.h"
#include "core/KVDoc.h"
#include "lists/RanglistenZeilen.h"
#include "ui/adapters/QtText.h"
#include "ui/panes/ViewHost.h"
#include "ui/panes/ViewList.h"

namespace korvane {

CKVView::CKVView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("treePane"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    // Long names scroll sideways instead of being cut.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);

    const QPixmap closed(QStringLiteral(":/icons/folder-closed.png"));
    const QPixmap open(QStringLiteral(":/icons/folder-open.png"));
    // The closed icon switches to the open-folder picture while its node is selected.
    closedIcon_.addPixmap(closed, QIcon::Normal);
    closedIcon_.addPixmap(open, QIcon::Selected);
    openIcon_.addPixmap(open, QIcon::Normal);
    openIcon_.addPixmap(open, QIcon::Selected);

    // Icons follow the user's expand and collapse actions through these two signals.
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, openIcon_); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, closedIcon_); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CKVView::OnSelectionChanged);
}

NodeCode CKVView::NodeCode(const QTreeWidgetItem* item) {
    // A null item yields code 0.
    return item ? item->data(0, kNodeCodeRole).toLongLong() : 0;
}

QTreeWidgetItem* CKVView::AddNode(QTreeWidgetItem* parent, const QString& text,
                                  korvane::NodeCode nodeCode) {
    // A null parent makes the node top-level.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, kNodeCodeRole, static_cast<qlonglong>(nodeCode));
    item->setIcon(0, closedIcon_);
    // The flags are replaced outright, so nodes cannot be edited, dragged or checked.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void CKVView::Build() {
    // Without a host or a document the tree is left as it was.
    CKVDoc* doc = host_ ? host_->Document() : nullptr;
    if (!doc) return;
    // Clearing would select nothing, but the list pane must not hear of it.
    const QSignalBlocker block(this);
    clear();

    QTreeWidgetItem* top = AddNode(nullptr, QStringLiteral("Wettschiessen"), node::kWettschiessen);
    QTreeWidgetItem* erfassen = AddNode(top, QStringLiteral("Erfassen"), node::kErfassen);
    AddNode(erfassen, QStringLiteral("Sektionen"), node::kSektionen);
    AddNode(erfassen, QStringLiteral("Gruppen"), node::kGruppen);
    AddNode(erfassen, QStringLiteral("Schützen"), node::kSchuetzen);
    QTreeWidgetItem* auswertung = AddNode(top, QStringLiteral("Auswertung"), node::kAuswertung);
    AddNode(auswertung, QStringLiteral("Sektionsrangliste"), node::kSektionsrangliste);
    AddNode(auswertung, QStringLiteral("Gruppenrangliste"), node::kGruppenrangliste);
    QTreeWidgetItem* einzel =
        AddNode(auswertung, QStringLiteral("Einzelrangliste"), node::kEinzelrangliste);

    // One node per section, in the German order of their names.
    std::vector<const _sektion*> sections;
    sections.reserve(doc->SektionCount());
    for (const auto& s : doc->Sektionen()) sections.push_back(s.get());
    // A stable sort keeps the document's order for names that collate as equal.
    std::stable_sort(sections.begin(), sections.end(), [](const _sektion* a, const _sektion* b) {
        return CollatesBefore(a->name, b->name);
    });
    for (const _sektion* s : sections)
        AddNode(einzel, QStringFromRecord(s->name), SektionNode(s->id));
    AddNode(einzel, QStringLiteral("Alle Sektionen"), node::kAlleSektionen);

    AddNode(auswertung, QStringLiteral("Leiterrangliste"), node::kLeiterrangliste);
    AddNode(auswertung, QStringLiteral("Gruppenrangliste Jugendliche"),
            node::kGruppenranglisteJugend);
    AddNode(auswertung, QStringLiteral("Einzelrangliste Jugendliche"),
            node::kEinzelranglisteJugend);

    expandAll();
    // expandAll does not signal itemExpanded; the icons follow by hand.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->childCount() > 0) (*it)->setIcon(0, openIcon_);
    // Clearing both the current item and the selection leaves nothing picked, which
    // OnSelectionChanged would otherwise act on once signals resume.
    setCurrentItem(nullptr);
    clearSelection();
}

void CKVView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    const int indent = indentation();
    // Draws nothing when there is no indentation or the rect cannot hold even one branch column.
    if (indent <= 0 || rect.width() < indent) return;
    const QAbstractItemModel* m = model();
    auto hasSiblingBelow = [m](const QModelIndex& i) {
        // An index has a sibling below when its parent holds another row after it.
        return i.row() + 1 < m->rowCount(i.parent());
    };
    painter->save();
    QPen pen(palette().color(QPalette::Dark));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);

    // The item's own column: a line up to its parent or previous sibling, on to the next
    // sibling, and across to the item.
    const int midY = rect.top() + rect.height() / 2;
    // The item's own branch column is the last indent-wide slot of the rect. For example, a rect
    // from x 0 to 39 with indent 20 gives left 20 and midX 30.
    int left = rect.right() + 1 - indent;
    const int midX = left + indent / 2;
    // Only the first top-level row has no line coming down from above.
    const bool above = index.row() > 0 || index.parent().isValid();
    painter->drawLine(midX, above ? rect.top() : midY, midX,
                      hasSiblingBelow(index) ? rect.bottom() : midY);
    // The horizontal stub stops 2 px short of the item's icon.
    painter->drawLine(midX, midY, left + indent - 2, midY);

    // The columns of the ancestors: a line passes where an ancestor has a later sibling.
    for (QModelIndex a = index.parent(); a.isValid() && left - indent >= rect.left();
         a = a.parent()) {
        left -= indent;
        if (hasSiblingBelow(a))
            painter->drawLine(left + indent / 2, rect.top(), left + indent / 2, rect.bottom());
    }

    if (m->hasChildren(index)) {
        // The button: a small box with minus when expanded, plus when collapsed.
        const int half = 4;
        // The box is an 8-pixel square centred on the line crossing.
        const QRect box(midX - half, midY - half, 2 * half, 2 * half);
        painter->setPen(palette().color(QPalette::Dark));
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(palette().color(QPalette::Text));
        painter->drawLine(box.left() + 2, midY, box.right() - 2, midY);
        // The vertical stroke is drawn only when collapsed, turning the minus into a plus.
        if (!isExpanded(index)) painter->drawLine(midX, box.top() + 2, midX, box.bottom() - 2);
    }
    painter->restore();
}

QTreeWidgetItem* CKVView::FindNode(korvane::NodeCode nodeCode) const {
    // The iterator needs a non-const tree. The search is linear and returns the first node with a
    // matching code.
    for (QTreeWidgetItemIterator it(const_cast<CKVView*>(this)); *it; ++it)
        if (NodeCode(*it) == nodeCode) return *it;
    return nullptr;
}

void CKVView::OnSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // An empty selection, such as after clearSelection in Build, changes nothing.
    if (selected.isEmpty() || !list_) return;
    QTreeWidgetItem* item = selected.front();
    QTreeWidgetItem* parent = item->parent();
    // The root node "Wettschiessen" has no parent and selects nothing.
    if (!parent) return;
    const korvane::NodeCode code = NodeCode(item);
    // The two headings themselves select nothing, only their children do.
    if (code == node::kErfassen || code == node::kAuswertung) return;
    const korvane::NodeCode parentCode = NodeCode(parent);
    // Children of "Erfassen" open the entry mode. Children of "Auswertung", "Einzelrangliste"
    // among them, and the section nodes under "Einzelrangliste" open the evaluation mode.
    if (parentCode == node::kErfassen) {
        list_->SetModeAndNode(ListMode::Erfassen, code);
    } else if (parentCode == node::kAuswertung || parentCode == node::kEinzelrangliste) {
        list_->SetModeAndNode(ListMode::Auswertung, code);
    } else {
        return;
    }
    // The list is refilled only after the mode and node are set, and the host is told afterwards
    // so the commands match the new list.
    list_->Fill(false);
    if (host_) host_->CommandStateChanged();
}

}  // namespace korvane
