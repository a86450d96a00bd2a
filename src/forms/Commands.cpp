/*
 * Holds the main window's commands, menus and toolbar as constant tables, and the lookups over
 * them. Each CommandInfo entry pairs an id with its texts, an enabled predicate read from a
 * CommandContext, and optionally a function that names its undo step. Menus and the toolbar are
 * plain id lists in which 0 is a separator. FindCommand searches the table by id, and StepName
 * asks the found entry for a step name, falling back to its menu text. The prompt helpers split an
 * entry's prompt at its first line break into status text and tooltip.
 */
#include "forms/Commands.h"

namespace korvane {

namespace {

// When the commands are enabled.
bool Always(const CommandContext&) {
    return true;
}
// The recent-file entry is enabled only while at least one file is listed; a count of 0 disables
// it.
bool HasRecentFiles(const CommandContext& c) {
    return c.recentFiles > 0;
}
bool CanUndo(const CommandContext& c) {
    return c.canUndo;
}
bool CanRedo(const CommandContext& c) {
    return c.canRedo;
}
bool HasRecordDialogs(const CommandContext& c) {
    return c.recordDialogs;
}
// The record dialogs also need a Verein. HasRecordDialogs alone gates only Durchführung, which
// stays enabled while hasVerein is false.
bool CanEnterRecords(const CommandContext& c) {
    return c.recordDialogs && c.hasVerein;
}
// Finds and creates shooters only in the sections there are.
bool CanEnterResults(const CommandContext& c) {
    return c.recordDialogs && c.hasVerein && c.hasSections;
}
// The stations enter results into the sections there are, as the fast entry does.
bool CanRunStations(const CommandContext& c) {
    return c.stations && c.hasVerein && c.hasSections;
}
// All the evaluation commands need the tree and a Verein. Printing, statistics and exporting each
// add their own flag, while showing rankings needs none.
bool CanPrintRankings(const CommandContext& c) {
    return c.printing && c.treeExists && c.hasVerein;
}
bool CanShowStatistics(const CommandContext& c) {
    return c.statistics && c.treeExists && c.hasVerein;
}
bool CanShowRankings(const CommandContext& c) {
    return c.treeExists && c.hasVerein;
}
bool CanExport(const CommandContext& c) {
    return c.exporting && c.treeExists && c.hasVerein;
}
// Only the list pane carries these out, so they need it to be the active pane.
bool ActiveListCanEdit(const CommandContext& c) {
    return c.active == ActivePane::List && ListCanEdit(c);
}
bool ActiveListCanDelete(const CommandContext& c) {
    return c.active == ActivePane::List && ListCanDelete(c);
}
bool ActiveListCanCreate(const CommandContext& c) {
    return c.active == ActivePane::List && ListCanCreate(c);
}
// Gates Suchen, which only needs a list to filter, whichever pane is active.
bool HasList(const CommandContext& c) {
    return c.listExists;
}

// The steps of the list's commands name the kind of record the list shows: the entry
// lists 1 sections, 2 groups, 3 shooters; any other list shows shooters.
bool IsEntryList(long long listNode) {
    return listNode >= 1 && listNode <= 3;
}
std::string RecordName(long long listNode, bool plural) {
    const char* const one[] = {"Sektion", "Gruppe", "Schütze"};
    const char* const many[] = {"Sektionen", "Gruppen", "Schützen"};
    // Index into the two tables. listNode 2 gives 1, so the plural is "Gruppen"; listNode 0 or 7
    // falls to index 2, the shooters.
    const size_t k = IsEntryList(listNode) ? static_cast<size_t>(listNode - 1) : 2;
    return plural ? many[k] : one[k];
}
// Plural only when more than one row is selected: node 3 with 2 rows gives "Schützen löschen", and
// with 1 or 0 rows gives "Schütze löschen". Outside the entry lists the empty string makes
// StepName fall back to "Löschen".
std::string DeleteStep(long long listNode, int listSelected) {
    return IsEntryList(listNode) ? RecordName(listNode, listSelected > 1) + " löschen"
                                 : std::string();
}
// Always singular, whatever the selection. Outside the entry lists the step falls back to the menu
// text "Editieren".
std::string EditStep(long long listNode, int) {
    return IsEntryList(listNode) ? RecordName(listNode, false) + " bearbeiten" : std::string();
}
// Never empty, because any list other than the entry lists names shooters: node 9 gives "Schützen
// erfassen".
std::string NewRecordStep(long long listNode, int) {
    return RecordName(listNode, true) + " erfassen";
}
// Fixed names for the menu's dialogs, which do not depend on the list pane's node or selection.
std::string SektionenStep(long long, int) {
    return "Sektionen erfassen";
}
std::string GruppenStep(long long, int) {
    return "Gruppen erfassen";
}
std::string SchuetzenStep(long long, int) {
    return "Schützen erfassen";
}
std::string AnmeldungenStep(long long, int) {
    return "Anmeldungen importieren";
}
std::string ResultateImportStep(long long, int) {
    return "Resultate importieren";
}
std::string ZusammenfuehrenStep(long long, int) {
    return "Wettschiessen zusammenführen";
}

// The table in menu order. Entries that stop before stepName get a null step function and
// CommandFlow::Step from the struct's defaults. Only Beenden, the two history commands and Hilfe
// set another flow, and only the two bar toggles are checkable. Each id should appear once, since
// FindCommand returns the first match.
constexpr CommandInfo kCommands[] = {
    {cmd::kNeu, "&Neu", "Ctrl+N", "Erstellt ein neues Dokument.\nNeu", "actionNeu", "neu", false,
     Always},
    {cmd::kOeffnen, "Ö&ffnen...", "Ctrl+O", "Öffnet ein bestehendes Dokument.\nÖffnen",
     "actionOeffnen", "oeffnen", false, Always},
    {cmd::kSpeichern, "S&peichern", "Ctrl+S", "Speichert das aktive Dokument.\nSpeichern",
     "actionSpeichern", "speichern", false, Always},
    {cmd::kSpeichernUnter, "Speichern &unter...", "",
     "Speichert das aktive Dokument unter neuem Namen.\nSpeichern unter", "actionSpeichernUnter",
     "", false, Always},
    {cmd::kLetzteDatei, "Letzte Datei", "", "Öffnet dieses Dokument.", "menuLetzteDatei", "", false,
     HasRecentFiles},
    {cmd::kDrucken, "&Drucken...", "Ctrl+P", "Druckt das aktive Dokument.\nDrucken",
     "actionDrucken", "", false, CanPrintShownList},
    {cmd::kSeitenansicht, "Seiten&ansicht...", "", "Zeigt ganze Seiten an.\nSeitenansicht",
     "actionSeitenansicht", "", false, CanPrintShownList},
    {cmd::kUrkundenDrucken, "Ur&kunden drucken...", "",
     "Druckt Urkunden für alle Schützen, die Ersten jedes Kurses oder eine Sektion.\nUrkunden "
     "drucken",
     "actionUrkundenDrucken", "", false, CanPrintRankings},
    {cmd::kExportieren, "E&xportieren...", "",
     "Speichert die Ranglisten und die Statistik als Excel-Arbeitsmappe, CSV oder Webseite.\n"
     "Exportieren",
     "actionExportieren", "", false, CanExport},
    {cmd::kImportieren, "&Importieren", "", "", "menuImportieren", "", false, CanEnterRecords},
    {cmd::kImportAnmeldungen, "&Anmeldungen...", "",
     "Übernimmt die Schützen aus der Anmeldeliste eines Vereins (CSV oder Excel), nach einer "
     "Vorschau.\nAnmeldungen importieren",
     "actionImportAnmeldungen", "", false, CanEnterRecords, AnmeldungenStep},
    {cmd::kImportResultate, "&Resultate...", "",
     "Übernimmt Resultate aus einer Liste oder der Tagesdatei der elektronischen Scheiben, nach "
     "einer Vorschau.\nResultate importieren",
     "actionImportResultate", "", false, CanEnterResults, ResultateImportStep},
    {cmd::kZusammenfuehren, "&Wettschiessen zusammenführen...", "",
     "Übernimmt die Sektionen, Gruppen, Schützen und Resultate aus der Datei eines zweiten PCs "
     "oder eines Vereins.\nWettschiessen zusammenführen",
     "actionZusammenfuehren", "", false, CanEnterRecords, ZusammenfuehrenStep},
    {cmd::kBeenden, "&Beenden", "",
     "Verlässt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden",
     "actionBeenden", "", false, Always, nullptr, CommandFlow::Closes},
    {cmd::kRueckgaengig, "&Rückgängig", "Ctrl+Z",
     "Macht die letzte Änderung rückgängig.\nRückgängig", "actionRueckgaengig", "", false, CanUndo,
     nullptr, CommandFlow::History},
    {cmd::kWiederherstellen, "&Wiederherstellen", "Ctrl+Y",
     "Stellt die rückgängig gemachte Änderung wieder her.\nWiederherstellen",
     "actionWiederherstellen", "", false, CanRedo, nullptr, CommandFlow::History},
    {cmd::kDurchfuehrung, "Durchführung...", "", "", "actionDurchfuehrung", "", false,
     HasRecordDialogs},
    {cmd::kSektionen, "&Sektionen...", "", "", "actionSektionen", "", false, CanEnterRecords,
     SektionenStep},
    {cmd::kGruppen, "&Gruppen...", "", "", "actionGruppen", "", false, CanEnterRecords,
     GruppenStep},
    {cmd::kSchuetzen, "Schüt&zen...", "", "", "actionSchuetzen", "", false, CanEnterRecords,
     SchuetzenStep},
    {cmd::kResultateErfassen, "R&esultate erfassen...", "Ctrl+R",
     "Erfasst die Resultate über Lizenznummer und Ergebnis, Blatt für Blatt.\nResultate "
     "erfassen",
     "actionResultateErfassen", "", false, CanEnterResults},
    {cmd::kStationen, "S&tationen...", "",
     "Lässt weitere Geräte im Netz der Halle Resultate erfassen, über den Browser.\nStationen",
     "actionStationen", "", false, CanRunStations},
    {cmd::kRanglistenDrucken, "Ranglisten drucken...", "F9", "", "actionRanglistenDrucken",
     "drucken", false, CanPrintRankings},
    {cmd::kRanglistenAnzeigen, "Ranglisten an&zeigen...", "",
     "Zeigt die Ranglisten gross auf einem zweiten Bildschirm oder Beamer und folgt der "
     "Erfassung.\nRanglisten anzeigen",
     "actionRanglistenAnzeigen", "", false, CanShowRankings},
    {cmd::kLiveSeite, "&Live-Seite...", "",
     "Schreibt die Ranglisten als Webseite in einen Ordner, nach jedem Speichern und während "
     "der Erfassung.\nLive-Seite",
     "actionLiveSeite", "", false, Always},
    {cmd::kStatistik, "Statistik...", "", "", "actionStatistik", "statistik", false,
     CanShowStatistics},
    {cmd::kAlsPdf, "Als &PDF speichern...", "",
     "Speichert die gewählten Ranglisten als PDF-Datei.\nAls PDF speichern", "actionAlsPdf", "",
     false, CanPrintRankings},
    {cmd::kSektionsblaetterPdf, "Sektions&blätter als PDF...", "",
     "Speichert das Blatt jeder Sektion als eigene PDF-Datei in einen Ordner, zum "
     "Versenden.\nSektionsblätter als PDF",
     "actionSektionsblaetterPdf", "", false, CanPrintRankings},
    {cmd::kDruckereinrichtung, "Drucker&einrichtung...", "",
     "Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung", "actionDruckereinrichtung",
     "", false, Always},
    {cmd::kAnpassen, "&Anpassen...", "", "\n&Anpassen...", "actionAnpassen", "", false, Always},
    {cmd::kSymbolleiste, "&Symbolleiste", "",
     "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten", "actionSymbolleiste",
     "", true, Always},
    {cmd::kStatusleiste, "S&tatusleiste", "",
     "Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausschalten", "actionStatusleiste",
     "", true, Always},
    {cmd::kSuchen, "&Suchen...", "Ctrl+F",
     "Zeigt nur die Zeilen der Liste, die den eingegebenen Text enthalten.\nSuchen", "actionSuchen",
     "", false, HasList},
    {cmd::kHilfe, "&Hilfe", "F1",
     "Öffnet die Hilfe beim Thema des Fensters oder Bereichs, in dem Sie arbeiten.\nHilfe",
     "actionHilfe", "", false, Always, nullptr, CommandFlow::Reads},
    {cmd::kUpdates, "Auf Updates überprüfen...", "", "", "actionUpdates", "", false, Always},
    {cmd::kInfo, "Inf&o über KRV...", "",
     "Zeigt Programm-Informationen, Versionsnummer und Copyright an.\nInfo", "actionInfo", "info",
     false, Always},
    // Commands without a menu entry.
    {cmd::kEditieren, "Editieren", "", "Die aktuelle Auswahl editieren.\nEditieren",
     "actionEditieren", "editieren", false, ActiveListCanEdit, EditStep},
    {cmd::kLoeschen, "Löschen", "Del", "Löscht die Markierung.\nLöschen", "actionLoeschen",
     "loeschen", false, ActiveListCanDelete, DeleteStep},
    {cmd::kNeuerDatensatz, "Neu...", "", "", "actionNeuerDatensatz", "", false, ActiveListCanCreate,
     NewRecordStep},
    {cmd::kNaechsterBereich, "Nächster Bereich", "F6", "", "actionNaechsterBereich", "", false,
     Always},
    {cmd::kVorherigerBereich, "Vorheriger Bereich", "Shift+F6", "", "actionVorherigerBereich", "",
     false, Always},
};

constexpr int kDatei[] = {cmd::kNeu,
                          cmd::kOeffnen,
                          cmd::kSpeichern,
                          cmd::kSpeichernUnter,
                          0,
                          cmd::kDrucken,
                          cmd::kSeitenansicht,
                          cmd::kUrkundenDrucken,
                          cmd::kExportieren,
                          cmd::kImportieren,
                          0,
                          cmd::kLetzteDatei,
                          0,
                          cmd::kBeenden};
// The only submenu table; SubmenuItems returns it for kImportieren, whose own entry in kCommands
// carries CanEnterRecords for the submenu as a whole.
constexpr int kImportieren[] = {cmd::kImportAnmeldungen, cmd::kImportResultate,
                                cmd::kZusammenfuehren};

// The 0 entries split the history commands, Durchführung and the record and result dialogs into
// three groups.
constexpr int kErfassen[] = {cmd::kRueckgaengig,
                             cmd::kWiederherstellen,
                             0,
                             cmd::kDurchfuehrung,
                             0,
                             cmd::kSektionen,
                             cmd::kGruppen,
                             cmd::kSchuetzen,
                             cmd::kResultateErfassen,
                             cmd::kStationen};
constexpr int kAuswertung[] = {cmd::kRanglistenDrucken,
                               cmd::kRanglistenAnzeigen,
                               cmd::kLiveSeite,
                               cmd::kStatistik,
                               cmd::kAlsPdf,
                               cmd::kSektionsblaetterPdf};
constexpr int kExtras[] = {cmd::kDruckereinrichtung, 0, cmd::kAnpassen};
constexpr int kAnsicht[] = {cmd::kSymbolleiste, cmd::kStatusleiste, 0, cmd::kSuchen};
constexpr int kFragezeichen[] = {cmd::kHilfe, 0, cmd::kUpdates, 0, cmd::kInfo};

// Menu bar order, left to right; the '&' in each title marks its mnemonic.
constexpr MenuInfo kMenus[] = {
    {"&Datei", "menuDatei", kDatei},
    {"&Erfassen", "menuErfassen", kErfassen},
    {"&Auswertung", "menuAuswertung", kAuswertung},
    {"E&xtras", "menuExtras", kExtras},
    {"A&nsicht", "menuAnsicht", kAnsicht},  // Alt+A opens "Auswertung"
    {"&?", "menuHilfe", kFragezeichen},
};

// Toolbar buttons in order; the 0 entries separate the file, list, ranking and info groups.
constexpr int kToolbar[] = {cmd::kNeu, cmd::kOeffnen,           cmd::kSpeichern,
                            0,         cmd::kEditieren,         cmd::kLoeschen,
                            0,         cmd::kRanglistenDrucken, 0,
                            cmd::kInfo};

}  // namespace

// The span views the static table, so it stays valid for the whole program run.
std::span<const CommandInfo> AllCommands() {
    return kCommands;
}

// Linear search over the table. It returns nullptr for an id without an entry, such as the
// separator value 0.
const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

std::span<const MenuInfo> MainMenus() {
    return kMenus;
}

std::span<const int> SubmenuItems(int id) {
    // Only Importieren has a submenu; any other id, 0 included, gets an empty span.
    if (id == cmd::kImportieren) return kImportieren;
    return {};
}

std::span<const int> ToolbarCommands() {
    return kToolbar;
}

// When the prompt has no line break, find returns npos and substr keeps the whole text, so "Öffnet
// dieses Dokument." comes back as it stands. An empty prompt gives an empty string.
std::string PromptStatusText(const char* prompt) {
    std::string p(prompt);
    return p.substr(0, p.find('\n'));
}

// Only the text after the first line break counts. "\n&Anpassen..." has an empty status text and
// the tooltip "&Anpassen...", while a prompt without a break has no tooltip.
std::string PromptTooltip(const char* prompt) {
    std::string p(prompt);
    size_t nl = p.find('\n');
    return nl == std::string::npos ? std::string() : p.substr(nl + 1);
}

// The command's own step function wins when it yields a non-empty name. An empty name, a null
// function or an unknown id fall through to the menu text.
std::string StepName(int id, long long listNode, int listSelected) {
    const CommandInfo* info = FindCommand(id);
    if (info && info->stepName) {
        std::string name = info->stepName(listNode, listSelected);
        if (!name.empty()) return name;
    }
    // Any other command: its menu text without mnemonic and dots.
    std::string out;
    // An unknown id reads from an empty text. Every '&' is dropped wherever it stands, then
    // trailing dots: "Ö&ffnen..." becomes "Öffnen", and "Speichern &unter..." becomes "Speichern
    // unter".
    for (const char* c = info ? info->text : ""; *c; ++c)
        if (*c != '&') out += *c;
    while (!out.empty() && out.back() == '.') out.pop_back();
    // Every entry in the table has menu text, so only an unknown id is named by the generic
    // "Änderung".
    return out.empty() ? std::string("Änderung") : out;
}

}  // namespace korvane
