#pragma once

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

}  // namespace korvane
