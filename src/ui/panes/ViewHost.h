#pragma once

#include "forms/RecordCommands.h"

class QWidget;

namespace korvane {

class CKVDoc;
class RecordDialogs;
class UserPrompt;

// What the two panes reach through the main window: the document, the owner of
// dialogs and message boxes, the other pane (as the panes a record dialog refreshes),
// and the command routing.
class ViewHost : public RecordPanes {
public:
    virtual ~ViewHost() = default;
    virtual CKVDoc* Document() = 0;
    virtual UserPrompt& Prompt() = 0;
    virtual QWidget* Owner() = 0;
    virtual RecordDialogs* Dialogs() = 0;
    // Something the command enabling depends on changed (selection, focus, records).
    virtual void CommandStateChanged() = 0;
    // Sends a command along the normal route, and asks whether it is enabled.
    virtual void RunCommand(int id) = 0;
    virtual bool IsEnabled(int id) = 0;
};

}  // namespace korvane
