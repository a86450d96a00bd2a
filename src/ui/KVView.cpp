/*
 * Navigation tree of the main window. Build clears the tree and rebuilds a fixed hierarchy of
 * entry and ranking nodes, with one node per section of the host's document. Each item stores its
 * node code under kNodeCodeRole, and NodeCode and FindNode read it back. A user selection is
 * turned into a list mode and node code for the list pane, which is then refilled. Folder icons
 * follow expand and collapse through signals, and Build sets them by hand. host_ and list_ may be
 * null; each use checks them first.
 */
#include "ui/KVView.h"

#include <QCollator>
#include <QHeaderView>
#include <algorithm>

#include "core/KVDoc.h"
#include "scoring/RanglistenZeilen.h"
#include "ui/ListModel.h"
#include "ui/ViewHost.h"
#include "ui/ViewList.h"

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
    closedIcon_.addPixmap(closed, QIcon::Normal);
    // A selected closed folder shows the open pixmap.
    closedIcon_.addPixmap(open, QIcon::Selected);
    openIcon_.addPixmap(open, QIcon::Normal);
    openIcon_.addPixmap(open, QIcon::Selected);

    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, openIcon_); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, closedIcon_); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CKVView::OnSelectionChanged);
}

NodeCode CKVView::NodeCode(const QTreeWidgetItem* item) {
    // A null item gives 0.
    return item ? item->data(0, kNodeCodeRole).toLongLong() : 0;
}

QTreeWidgetItem* CKVView::AddNode(QTreeWidgetItem* parent, const QString& text,
                                  korvane::NodeCode nodeCode) {
    // Without a parent the item becomes a top-level item of this tree.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, kNodeCodeRole, static_cast<qlonglong>(nodeCode));
    item->setIcon(0, closedIcon_);
    // These flags leave out ItemIsEditable, so names cannot be edited in the tree.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void CKVView::Build() {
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

    // One node per section, in a case-insensitive alphabetical order of their names.
    struct Entry {
        QString name;
        int id;
    };
    std::vector<Entry> sections;
    sections.reserve(doc->SektionCount());
    for (const auto& s : doc->Sektionen()) sections.push_back({RecordText(s->name), s->id});
    // Sorting runs only for two or more sections. stable_sort keeps document order for names the
    // collator calls equal, for example "Bern" and "bern".
    if (sections.size() > 1) {
        // The names are compared with German (Switzerland) collation rules, ignoring case.
        QCollator collator(QLocale(QLocale::German, QLocale::Switzerland));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(sections.begin(), sections.end(), [&](const Entry& a, const Entry& b) {
            return collator.compare(a.name, b.name) < 0;
        });
    }
    for (const Entry& e : sections) AddNode(einzel, e.name, SektionNode(e.id));
    // The entry for all sections always comes after the section nodes.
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
    // The rebuilt tree starts with no current item, so the user has to choose a node before any
    // list is shown.
    setCurrentItem(nullptr);
    clearSelection();
}

QTreeWidgetItem* CKVView::FindNode(korvane::NodeCode nodeCode) const {
    // QTreeWidgetItemIterator needs a non-const tree. The search is linear and returns the first
    // item with the code, or null.
    for (QTreeWidgetItemIterator it(const_cast<CKVView*>(this)); *it; ++it)
        if (NodeCode(*it) == nodeCode) return *it;
    return nullptr;
}

void CKVView::OnSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty() || !list_) return;
    QTreeWidgetItem* item = selected.front();
    QTreeWidgetItem* parent = item->parent();
    // Top-level items are ignored.
    if (!parent) return;
    const korvane::NodeCode code = NodeCode(item);
    // The two group nodes have no list of their own.
    if (code == node::kErfassen || code == node::kAuswertung) return;
    const korvane::NodeCode parentCode = NodeCode(parent);
    // Children of the entry node open the entry lists. Children of the ranking node, and the
    // section nodes under Einzelrangliste, open ranking lists. Any other parent does nothing.
    if (parentCode == node::kErfassen) {
        list_->SetModeAndNode(ListMode::Erfassen, code);
    } else if (parentCode == node::kAuswertung || parentCode == node::kEinzelrangliste) {
        list_->SetModeAndNode(ListMode::Auswertung, code);
    } else {
        return;
    }
    list_->Fill(false);
    // Runs after the refill, so the command state matches the list now shown.
    if (host_) host_->CommandStateChanged();
}

}  // namespace korvane
