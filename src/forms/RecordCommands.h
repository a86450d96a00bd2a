#pragma once

#include <vector>

#include "lists/RanglistenZeilen.h"

class QWidget;

namespace korvane {

class CKVDoc;
class RecordDialogs;

// The panes a record dialog refreshes once it has closed.
class RecordPanes {
public:
    virtual ~RecordPanes() = default;
    // Rebuilds the navigation tree.
    virtual void RebuildTree() = 0;
    // Refills the list pane without forcing new columns.
    virtual void FillList() = 0;
    // Rewrites the list row of an edited record.
    virtual void RefreshListRow(int id) = 0;
};

// The one way to a record dialog, for the main window's commands and the list pane's
// alike. Id 0 opens the dialog for new records; afterwards, whatever happened in it, the
// tree is rebuilt and the list refilled (new records appear). An existing record's
// dialog refreshes only its row (a section also the tree, which shows section names);
// an id no record has opens nothing.
void OpenSektionDialog(RecordDialogs& dialogs, QWidget* owner, CKVDoc& doc, RecordPanes& panes,
                       int sektionId);
void OpenGruppeDialog(RecordDialogs& dialogs, QWidget* owner, CKVDoc& doc, RecordPanes& panes,
                      int gruppeId);
void OpenSchuetzeDialog(RecordDialogs& dialogs, QWidget* owner, CKVDoc& doc, RecordPanes& panes,
                        int schuetzeId);

// What the window does with one kind of record (section, group, shooter), for the main
// window's "Erfassen" commands and the list pane alike.
struct RecordKind {
    NodeCode node;  // the entry list that shows the records
    int command;    // the "Erfassen" command that creates one
    void (*open)(RecordDialogs&, QWidget* owner, CKVDoc&, RecordPanes&, int id);
    bool (*remove)(CKVDoc&, int id);
    bool inTree;  // the tree shows these records: a delete rebuilds it
};

// The kind an entry list or an "Erfassen" command stands for; null for any other.
const RecordKind* RecordKindOfNode(NodeCode node);
const RecordKind* RecordKindOfCommand(int command);

// Deletes the records of one kind (asked before); false when the node shows no records
// that can be deleted.
bool DeleteRecords(CKVDoc& doc, NodeCode node, const std::vector<int>& ids);

}  // namespace korvane
