#pragma once

#include <string>

#include "lists/RanglistenZeilen.h"

class QWidget;

namespace korvane {

class CKVDoc;
class StationDocument;

// The record dialogs (event data, section, group, shooter). Each is modal, created for
// one use and writes into the document directly. An id of 0 opens the dialog for a
// new record.
class RecordDialogs {
public:
    virtual ~RecordDialogs() = default;
    virtual void EventDaten(QWidget* owner, CKVDoc& doc) = 0;
    virtual void Sektion(QWidget* owner, CKVDoc& doc, int sektionId) = 0;
    virtual void Gruppe(QWidget* owner, CKVDoc& doc, int gruppeId) = 0;
    virtual void Schuetze(QWidget* owner, CKVDoc& doc, int schuetzeId) = 0;
    // The shooter dialog for a new shooter with `lizenz` typed in and looked up, as when
    // the user had typed it.
    virtual void NeuerSchuetze(QWidget* owner, CKVDoc& doc, int lizenz) = 0;
};

// Printing of the ranking lists. The service keeps the window's printer for the whole
// run: what "Druckereinrichtung" sets up is what the print commands use.
class PrintServices {
public:
    virtual ~PrintServices() = default;
    // "Ranglisten drucken...": the print selection, then the chosen lists.
    virtual void PrintRanglisten(QWidget* owner, const CKVDoc& doc) = 0;
    // "Drucken": what the list pane shows (its node code), from rankings computed for the
    // job as the list pane computes them.
    virtual void PrintShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) = 0;
    // "Seitenansicht": the same pages in the print preview.
    virtual void PreviewShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) = 0;
    // "Druckereinrichtung": printer and page only; printing is another command.
    virtual void PageSetup(QWidget* owner) = 0;
    // "Als PDF speichern...": the print selection, then the chosen lists into a PDF file.
    virtual void SaveRanglistenPdf(QWidget* owner, const CKVDoc& doc) = 0;
    // "Sektionsblätter als PDF...": each section's sheet as its own file in a chosen
    // folder; files already there are replaced only after a question.
    virtual void SaveSektionsblaetterPdf(QWidget* owner, const CKVDoc& doc) = 0;
    // "Urkunden drucken...": the certificates chosen in their dialog, printed, previewed
    // or saved as a PDF file.
    virtual void PrintUrkunden(QWidget* owner, const CKVDoc& doc) = 0;
};

// "Statistik...".
class StatisticsView {
public:
    virtual ~StatisticsView() = default;
    virtual void ShowStatistik(QWidget* owner, const CKVDoc& doc) = 0;
};

// "Exportieren...".
class ExportView {
public:
    virtual ~ExportView() = default;
    virtual void ExportRanglisten(QWidget* owner, const CKVDoc& doc) = 0;
};

// "Stationen...": the service that takes results from other devices' browsers, with its
// dialog. `host` is the window's way onto its document (StationService.h); the service
// runs on when the dialog closes, until it is stopped there or the window closes.
class StationsView {
public:
    virtual ~StationsView() = default;
    virtual void ShowStations(QWidget* owner, StationDocument& host) = 0;
    virtual void StopStations() = 0;
};

// "Hilfe" (F1): the user guide in a window of its own, opened at `page` (a page of the
// guide with its anchor, HilfeThemen.h). `owner` is the window the user works in: a
// dialog open at the time keeps the guide usable beside it.
class HelpView {
public:
    virtual ~HelpView() = default;
    virtual void ShowHelp(QWidget* owner, const std::string& page) = 0;
};

// The services behind the record, print, statistics and export commands. A null member
// leaves its commands disabled (tests leave some out); CKVApp fills this before it creates
// the main window.
struct UiServices {
    RecordDialogs* dialogs = nullptr;
    PrintServices* printing = nullptr;
    StatisticsView* statistics = nullptr;
    ExportView* exporting = nullptr;
    StationsView* stations = nullptr;
    HelpView* help = nullptr;
};

}  // namespace korvane
