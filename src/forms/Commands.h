#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "forms/CommandState.h"

namespace korvane {

// Numeric command identifiers; menu, toolbar, shortcuts and context menus all send them.
namespace cmd {
enum : int {
    kNeu = 57600,
    kOeffnen = 57601,
    kSpeichern = 32775,
    kSpeichernUnter = 32776,
    kLetzteDatei = 57616,
    kBeenden = 57665,
    kDurchfuehrung = 32774,
    kSektionen = 32771,
    kGruppen = 32772,
    kSchuetzen = 32773,
    kResultateErfassen = 32792,
    kRanglistenAnzeigen = 32793,
    kSektionsblaetterPdf = 32794,
    kLiveSeite = 32795,
    kUrkundenDrucken = 32796,
    kStationen = 32797,
    kRanglistenDrucken = 32779,
    kStatistik = 32787,
    kDruckereinrichtung = 57606,
    kAnpassen = 35001,
    kSymbolleiste = 59392,
    kStatusleiste = 59393,
    kSuchen = 57636,
    kUpdates = 1033,
    kInfo = 57664,
    kHilfe = 57670,
    kEditieren = 1034,
    kLoeschen = 57632,
    kNeuerDatensatz = 32785,
    kDrucken = 57607,
    kSeitenansicht = 57609,
    kAlsPdf = 32790,
    kExportieren = 32791,
    kNaechsterBereich = 57680,
    kVorherigerBereich = 57681,
    kRueckgaengig = 57643,
    kWiederherstellen = 57644,
    kImportieren = 32798,  // the submenu "Importieren"
    kImportAnmeldungen = 32799,
    kImportResultate = 32800,
    kZusammenfuehren = 32801,
};
}  // namespace cmd

// How the window goes on after a command.
enum class CommandFlow {
    Step,     // what it changed in the competition becomes one step of the undo history
    History,  // it moves through the undo history itself (Rückgängig, Wiederherstellen)
    Closes,   // it closes the window: nothing runs after it
    Reads,    // it changes nothing: no step is taken, not even while a dialog has changes
              // no step holds yet (it also runs from inside a dialog)
};

// One command, all that is decided about it outside the window: its menu text, shortcut,
// status bar prompt (text before "\n") and tooltip (after it), the objectName of its
// action, when it is enabled and how its step is named. The window binds its handler.
struct CommandInfo {
    int id;
    const char* text;        // menu text with '&' mnemonic; empty for commands without menu
    const char* shortcut;    // portable key sequence text, empty for none
    const char* prompt;      // "status text\ntooltip", empty for none
    const char* objectName;  // "actionSpeichern" ...
    const char* icon;        // resource name of its 16x16 icon, empty for none
    bool checkable;
    bool (*enabled)(const CommandContext&);
    // The name of its step from the list pane's node and number of selected rows; null
    // or empty: its menu text (see StepName).
    std::string (*stepName)(long long listNode, int listSelected) = nullptr;
    CommandFlow flow = CommandFlow::Step;
};

// Every command of the main window, in menu order. A new command is one entry here
// and its handler bound in CMainFrame::BindCommands.
std::span<const CommandInfo> AllCommands();
const CommandInfo* FindCommand(int id);

// One menu of the menu bar: its title and its items (0 is a separator; cmd::kLetzteDatei
// stands for the recent-file submenu).
struct MenuInfo {
    const char* title;
    const char* objectName;
    std::span<const int> items;
};
std::span<const MenuInfo> MainMenus();

// The items of a submenu that stands as one id in a menu ("Importieren"); empty for any
// other id.
std::span<const int> SubmenuItems(int id);

// The toolbar "Standard" (0 is a separator).
std::span<const int> ToolbarCommands();

// The name of the change a command makes, as "Rückgängig: ..." shows it. The list's
// commands name the kind of record the list shows (and their number).
std::string StepName(int id, long long listNode, int listSelected);

// The status bar text of a prompt (the part before the line break) and its tooltip (the
// part after it).
std::string PromptStatusText(const char* prompt);
std::string PromptTooltip(const char* prompt);

}  // namespace korvane
