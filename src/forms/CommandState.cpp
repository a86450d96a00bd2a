#include "forms/CommandState.h"

#include "forms/Commands.h"

namespace korvane {

bool ListCanEdit(const CommandContext& c) {
    return c.listExists && c.recordDialogs && c.listMode == ListMode::Erfassen &&
           c.listSelected == 1;
}

bool ListCanDelete(const CommandContext& c) {
    return c.listExists && c.listMode == ListMode::Erfassen && c.listSelected >= 1;
}

bool ListCanCreate(const CommandContext& c) {
    return c.listExists && c.recordDialogs && c.listMode == ListMode::Erfassen;
}

bool CanPrintShownList(const CommandContext& c) {
    return c.printing && c.hasSections && c.listExists && c.listNode != node::kGruppen &&
           c.listNode != node::kSchuetzen;
}

bool IsCommandEnabled(int id, const CommandContext& c) {
    const bool listActive = c.active == ActivePane::List;
    switch (id) {
        case cmd::kNeu:
        case cmd::kOeffnen:
        case cmd::kSpeichern:
        case cmd::kSpeichernUnter:
        case cmd::kBeenden:
        case cmd::kDruckereinrichtung:
        case cmd::kAnpassen:
        case cmd::kLiveSeite:
        case cmd::kSymbolleiste:
        case cmd::kStatusleiste:
        case cmd::kInfo:
        case cmd::kNaechsterBereich:
        case cmd::kVorherigerBereich:
        case cmd::kUpdates:
            return true;
        case cmd::kLetzteDatei:
            return c.recentFiles > 0;
        case cmd::kRueckgaengig:
            return c.canUndo;
        case cmd::kWiederherstellen:
            return c.canRedo;
        case cmd::kDurchfuehrung:
            return c.recordDialogs;
        case cmd::kSektionen:
        case cmd::kGruppen:
        case cmd::kSchuetzen:
        case cmd::kImportAnmeldungen:
        case cmd::kZusammenfuehren:
            return c.recordDialogs && c.hasVerein;
        // Finds and creates shooters only in the sections there are.
        case cmd::kResultateErfassen:
        case cmd::kImportResultate:
            return c.recordDialogs && c.hasVerein && c.hasSections;
        case cmd::kRanglistenDrucken:
        case cmd::kUrkundenDrucken:
        case cmd::kAlsPdf:
        case cmd::kSektionsblaetterPdf:
            return c.printing && c.treeExists && c.hasVerein;
        case cmd::kStatistik:
            return c.statistics && c.treeExists && c.hasVerein;
        case cmd::kRanglistenAnzeigen:
            return c.treeExists && c.hasVerein;
        case cmd::kExportieren:
            return c.exporting && c.treeExists && c.hasVerein;
        // Only the list pane carries these out, so they need it to be the active pane.
        case cmd::kEditieren:
            return listActive && ListCanEdit(c);
        case cmd::kLoeschen:
            return listActive && ListCanDelete(c);
        case cmd::kNeuerDatensatz:
            return listActive && ListCanCreate(c);
        case cmd::kDrucken:
        case cmd::kSeitenansicht:
            return CanPrintShownList(c);
        case cmd::kSuchen:
            return c.listExists;
    }
    return false;
}

}  // namespace korvane
