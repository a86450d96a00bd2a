#include "forms/Commands.h"

namespace korvane {

namespace {

constexpr CommandInfo kCommands[] = {
    {cmd::kNeu, "&Neu", "Ctrl+N", "Erstellt ein neues Dokument.\nNeu", "actionNeu", "neu", false},
    {cmd::kOeffnen, "Ö&ffnen...", "Ctrl+O", "Öffnet ein bestehendes Dokument.\nÖffnen",
     "actionOeffnen", "oeffnen", false},
    {cmd::kSpeichern, "S&peichern", "Ctrl+S", "Speichert das aktive Dokument.\nSpeichern",
     "actionSpeichern", "speichern", false},
    {cmd::kSpeichernUnter, "Speichern &unter...", "",
     "Speichert das aktive Dokument unter neuem Namen.\nSpeichern unter", "actionSpeichernUnter",
     "", false},
    {cmd::kLetzteDatei, "Letzte Datei", "", "Öffnet dieses Dokument.", "menuLetzteDatei", "",
     false},
    {cmd::kDrucken, "&Drucken...", "Ctrl+P", "Druckt das aktive Dokument.\nDrucken",
     "actionDrucken", "", false},
    {cmd::kSeitenansicht, "Seiten&ansicht...", "", "Zeigt ganze Seiten an.\nSeitenansicht",
     "actionSeitenansicht", "", false},
    {cmd::kUrkundenDrucken, "Ur&kunden drucken...", "",
     "Druckt Urkunden für alle Schützen, die Ersten jedes Kurses oder eine Sektion.\nUrkunden "
     "drucken",
     "actionUrkundenDrucken", "", false},
    {cmd::kExportieren, "E&xportieren...", "",
     "Speichert die Ranglisten und die Statistik als Excel-Arbeitsmappe, CSV oder Webseite.\n"
     "Exportieren",
     "actionExportieren", "", false},
    {cmd::kImportieren, "&Importieren", "", "", "menuImportieren", "", false},
    {cmd::kImportAnmeldungen, "&Anmeldungen...", "",
     "Übernimmt die Schützen aus der Anmeldeliste eines Vereins (CSV oder Excel), nach einer "
     "Vorschau.\nAnmeldungen importieren",
     "actionImportAnmeldungen", "", false},
    {cmd::kImportResultate, "&Resultate...", "",
     "Übernimmt Resultate aus einer Liste oder der Tagesdatei der elektronischen Scheiben, nach "
     "einer Vorschau.\nResultate importieren",
     "actionImportResultate", "", false},
    {cmd::kZusammenfuehren, "&Wettschiessen zusammenführen...", "",
     "Übernimmt die Sektionen, Gruppen, Schützen und Resultate aus der Datei eines zweiten PCs "
     "oder eines Vereins.\nWettschiessen zusammenführen",
     "actionZusammenfuehren", "", false},
    {cmd::kBeenden, "&Beenden", "",
     "Verlässt die Anwendung; fragt, ob Dokumente gespeichert werden sollen.\nBeenden",
     "actionBeenden", "", false},
    {cmd::kRueckgaengig, "&Rückgängig", "Ctrl+Z",
     "Macht die letzte Änderung rückgängig.\nRückgängig", "actionRueckgaengig", "", false},
    {cmd::kWiederherstellen, "&Wiederherstellen", "Ctrl+Y",
     "Stellt die rückgängig gemachte Änderung wieder her.\nWiederherstellen",
     "actionWiederherstellen", "", false},
    {cmd::kDurchfuehrung, "Durchführung...", "", "", "actionDurchfuehrung", "", false},
    {cmd::kSektionen, "&Sektionen...", "", "", "actionSektionen", "", false},
    {cmd::kGruppen, "&Gruppen...", "", "", "actionGruppen", "", false},
    {cmd::kSchuetzen, "Schüt&zen...", "", "", "actionSchuetzen", "", false},
    {cmd::kResultateErfassen, "R&esultate erfassen...", "Ctrl+R",
     "Erfasst die Resultate über Lizenznummer und Ergebnis, Blatt für Blatt.\nResultate "
     "erfassen",
     "actionResultateErfassen", "", false},
    {cmd::kRanglistenDrucken, "Ranglisten drucken...", "F9", "", "actionRanglistenDrucken",
     "drucken", false},
    {cmd::kRanglistenAnzeigen, "Ranglisten an&zeigen...", "",
     "Zeigt die Ranglisten gross auf einem zweiten Bildschirm oder Beamer und folgt der "
     "Erfassung.\nRanglisten anzeigen",
     "actionRanglistenAnzeigen", "", false},
    {cmd::kLiveSeite, "&Live-Seite...", "",
     "Schreibt die Ranglisten als Webseite in einen Ordner, nach jedem Speichern und während "
     "der Erfassung.\nLive-Seite",
     "actionLiveSeite", "", false},
    {cmd::kStatistik, "Statistik...", "", "", "actionStatistik", "statistik", false},
    {cmd::kAlsPdf, "Als &PDF speichern...", "",
     "Speichert die gewählten Ranglisten als PDF-Datei.\nAls PDF speichern", "actionAlsPdf", "",
     false},
    {cmd::kSektionsblaetterPdf, "Sektions&blätter als PDF...", "",
     "Speichert das Blatt jeder Sektion als eigene PDF-Datei in einen Ordner, zum "
     "Versenden.\nSektionsblätter als PDF",
     "actionSektionsblaetterPdf", "", false},
    {cmd::kDruckereinrichtung, "Drucker&einrichtung...", "",
     "Ändert den Drucker und die Druckoptionen.\nDruckereinrichtung", "actionDruckereinrichtung",
     "", false},
    {cmd::kAnpassen, "&Anpassen...", "", "\n&Anpassen...", "actionAnpassen", "", false},
    {cmd::kSymbolleiste, "&Symbolleiste", "",
     "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausschalten", "actionSymbolleiste",
     "", true},
    {cmd::kStatusleiste, "S&tatusleiste", "",
     "Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausschalten", "actionStatusleiste",
     "", true},
    {cmd::kSuchen, "&Suchen...", "Ctrl+F",
     "Zeigt nur die Zeilen der Liste, die den eingegebenen Text enthalten.\nSuchen", "actionSuchen",
     "", false},
    {cmd::kUpdates, "Auf Updates überprüfen...", "", "", "actionUpdates", "", false},
    {cmd::kInfo, "Inf&o über KRV...", "",
     "Zeigt Programm-Informationen, Versionsnummer und Copyright an.\nInfo", "actionInfo", "info",
     false},
    // Commands without a menu entry.
    {cmd::kEditieren, "Editieren", "", "Die aktuelle Auswahl editieren.\nEditieren",
     "actionEditieren", "editieren", false},
    {cmd::kLoeschen, "Löschen", "Del", "Löscht die Markierung.\nLöschen", "actionLoeschen",
     "loeschen", false},
    {cmd::kNeuerDatensatz, "Neu...", "", "", "actionNeuerDatensatz", "", false},
    {cmd::kNaechsterBereich, "Nächster Bereich", "F6", "", "actionNaechsterBereich", "", false},
    {cmd::kVorherigerBereich, "Vorheriger Bereich", "Shift+F6", "", "actionVorherigerBereich", "",
     false},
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
constexpr int kImportieren[] = {cmd::kImportAnmeldungen, cmd::kImportResultate,
                                cmd::kZusammenfuehren};

constexpr int kErfassen[] = {cmd::kRueckgaengig,
                             cmd::kWiederherstellen,
                             0,
                             cmd::kDurchfuehrung,
                             0,
                             cmd::kSektionen,
                             cmd::kGruppen,
                             cmd::kSchuetzen,
                             cmd::kResultateErfassen};
constexpr int kAuswertung[] = {cmd::kRanglistenDrucken,
                               cmd::kRanglistenAnzeigen,
                               cmd::kLiveSeite,
                               cmd::kStatistik,
                               cmd::kAlsPdf,
                               cmd::kSektionsblaetterPdf};
constexpr int kExtras[] = {cmd::kDruckereinrichtung, 0, cmd::kAnpassen};
constexpr int kAnsicht[] = {cmd::kSymbolleiste, cmd::kStatusleiste, 0, cmd::kSuchen};
constexpr int kHilfe[] = {cmd::kUpdates, 0, cmd::kInfo};

constexpr MenuInfo kMenus[] = {
    {"&Datei", "menuDatei", kDatei},
    {"&Erfassen", "menuErfassen", kErfassen},
    {"&Auswertung", "menuAuswertung", kAuswertung},
    {"E&xtras", "menuExtras", kExtras},
    {"A&nsicht", "menuAnsicht", kAnsicht},  // Alt+A opens "Auswertung"
    {"&?", "menuHilfe", kHilfe},
};

constexpr int kToolbar[] = {cmd::kNeu, cmd::kOeffnen,           cmd::kSpeichern,
                            0,         cmd::kEditieren,         cmd::kLoeschen,
                            0,         cmd::kRanglistenDrucken, 0,
                            cmd::kInfo};

}  // namespace

std::span<const CommandInfo> AllCommands() {
    return kCommands;
}

const CommandInfo* FindCommand(int id) {
    for (const CommandInfo& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

std::span<const MenuInfo> MainMenus() {
    return kMenus;
}

std::span<const int> SubmenuItems(int id) {
    if (id == cmd::kImportieren) return kImportieren;
    return {};
}

std::span<const int> ToolbarCommands() {
    return kToolbar;
}

std::string PromptStatusText(const char* prompt) {
    std::string p(prompt);
    return p.substr(0, p.find('\n'));
}

std::string PromptTooltip(const char* prompt) {
    std::string p(prompt);
    size_t nl = p.find('\n');
    return nl == std::string::npos ? std::string() : p.substr(nl + 1);
}

std::string StepName(int id, long long listNode, int listSelected) {
    // Entry lists: 1 sections, 2 groups, 3 shooters.
    const char* const one[] = {"Sektion", "Gruppe", "Schütze"};
    const char* const many[] = {"Sektionen", "Gruppen", "Schützen"};
    const bool entryList = listNode >= 1 && listNode <= 3;
    const size_t k = entryList ? static_cast<size_t>(listNode - 1) : 2;
    switch (id) {
        case cmd::kLoeschen:
            if (entryList) return std::string(listSelected > 1 ? many[k] : one[k]) + " löschen";
            break;
        case cmd::kEditieren:
            if (entryList) return std::string(one[k]) + " bearbeiten";
            break;
        case cmd::kNeuerDatensatz:
            return std::string(many[k]) + " erfassen";
        case cmd::kSektionen:
            return "Sektionen erfassen";
        case cmd::kGruppen:
            return "Gruppen erfassen";
        case cmd::kSchuetzen:
            return "Schützen erfassen";
        case cmd::kImportAnmeldungen:
            return "Anmeldungen importieren";
        case cmd::kImportResultate:
            return "Resultate importieren";
        case cmd::kZusammenfuehren:
            return "Wettschiessen zusammenführen";
    }
    // Any other command: its menu text without mnemonic and dots.
    const CommandInfo* info = FindCommand(id);
    std::string name = info ? info->text : "";
    std::string out;
    for (char c : name)
        if (c != '&') out += c;
    while (!out.empty() && out.back() == '.') out.pop_back();
    return out.empty() ? std::string("Änderung") : out;
}

}  // namespace korvane
