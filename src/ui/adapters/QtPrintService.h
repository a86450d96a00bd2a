#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/UiServices.h"
#include "forms/UrkundenForm.h"
#include "printing/PrintJob.h"

class QPagedPaintDevice;
class QPrinter;

namespace korvane {

class FileChooser;
class SettingsStore;
class UserPrompt;

// The print selection's answer: selection code and section id.
struct PrintAuswahl {
    int code = auswahl::kKomplett;
    int sektionId = 0;
};

// The certificate dialog's answer: which certificates, and what to do with them.
struct UrkundenAuftrag {
    UrkundenWahl wahl;
    UrkundenAktion aktion = UrkundenAktion::Drucken;
};

// Printing, print preview and PDF files of the ranking lists and the certificates, and the
// statistics dialog.
// The pages come from the print job; this class shows the dialogs and hands the job a
// canvas on the printer or the PDF.
class QtPrintService : public PrintServices, public StatisticsView {
public:
    QtPrintService(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser);
    ~QtPrintService() override;

    void PrintRanglisten(QWidget* owner, const CKVDoc& doc) override;
    void PrintShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) override;
    void PreviewShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) override;
    void PageSetup(QWidget* owner) override;
    void SaveRanglistenPdf(QWidget* owner, const CKVDoc& doc) override;
    void SaveSektionsblaetterPdf(QWidget* owner, const CKVDoc& doc) override;
    void PrintUrkunden(QWidget* owner, const CKVDoc& doc) override;
    void ShowStatistik(QWidget* owner, const CKVDoc& doc) override;

    // Replaces the print selection dialog (tests): its answer, or nothing for cancel.
    std::function<std::optional<PrintAuswahl>(const CKVDoc&)> chooseAuswahl;
    // Replaces the print dialog (tests): whether to print, given the page count.
    std::function<bool(int pages)> confirmPrint;
    // Replaces the certificate dialog (tests): its answer, or nothing for cancel.
    std::function<std::optional<UrkundenAuftrag>(const CKVDoc&)> chooseUrkunden;

    // Draws the pages on the device; false when the painter cannot start on it.
    static bool PrintOnDevice(QPagedPaintDevice& device, const CKVDoc& doc,
                              const Rankings& rankings, const std::vector<PrintPage>& pages);

    // The printer the commands print on, made at its first use.
    QPrinter& Printer();

private:
    using Draw = std::function<void(PageCanvas&)>;
    std::optional<PrintAuswahl> AskAuswahl(QWidget* owner, const CKVDoc& doc);
    // The print dialog with the page count, then the job; tells when nothing is printed.
    void PrintWithDialog(QWidget* owner, const CKVDoc& doc, const Rankings& rankings,
                         QPrinter& printer, const std::vector<PrintPage>& pages);
    // The print dialog for `sheets` sheets, then the drawing on the printer.
    void PrintSheets(QWidget* owner, QPrinter& printer, int sheets, const Draw& draw);
    // The drawing in the print preview, which keeps its one- or two-page view.
    void Preview(QWidget* owner, QPrinter& printer, const Draw& draw);
    // Asks for a PDF file beside the data file; nothing when cancelled or when it is the
    // data file itself (told).
    std::optional<std::string> ChoosePdf(const CKVDoc& doc);
    bool HasPages(const CKVDoc& doc, const std::vector<PrintPage>& pages);
    // Whether the print font is there; tells the user why not.
    bool PrintFontReady();

    SettingsStore& settings_;
    UserPrompt& prompt_;
    FileChooser& chooser_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace korvane
