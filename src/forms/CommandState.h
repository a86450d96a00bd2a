#pragma once

#include "lists/RanglistenZeilen.h"

namespace korvane {

// List pane modes.
enum class ListMode { Erfassen = 1, Auswertung = 2 };

// Which pane holds the keyboard focus (the frame remembers the last one that had it).
enum class ActivePane { Tree, List };

// Everything the enabling of the main window's commands depends on.
struct CommandContext {
    bool hasVerein = false;    // the document has an organising section
    bool hasSections = false;  // the document has at least one section
    bool treeExists = true;
    bool listExists = true;
    ActivePane active = ActivePane::Tree;
    ListMode listMode = ListMode::Erfassen;
    NodeCode listNode = node::kSektionen;
    int listSelected = 0;  // selected rows in the list pane
    int recentFiles = 0;
    bool canUndo = false;  // the undo history has a step to take back
    bool canRedo = false;  // ... or one to do again
    // The services the window was given; a command whose service is missing is disabled
    // (tests build windows with some of them left out).
    bool recordDialogs = false;  // event data, section, group and shooter dialogs
    bool stations = false;       // the stations' service
    bool printing = false;       // print selection and printing of the shown list
    bool statistics = false;     // statistics dialog
    bool exporting = false;      // export of the rankings
};

// Whether the command is enabled; unknown commands are disabled.
bool IsCommandEnabled(int id, const CommandContext& c);

// The list pane's own rules for Editieren, Löschen and Neu (whatever pane is active).
bool ListCanEdit(const CommandContext& c);
bool ListCanDelete(const CommandContext& c);
bool ListCanCreate(const CommandContext& c);
// Drucken: sections exist, the list pane exists and does not show an entry list of
// groups or shooters.
bool CanPrintShownList(const CommandContext& c);

}  // namespace korvane
