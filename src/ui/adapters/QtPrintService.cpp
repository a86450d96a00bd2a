/*
 * Turns the print commands into Qt dialogs and output. Each command checks the print font, asks
 * what to print (selection dialog, certificate dialog or a test hook), computes the rankings and
 * gets its pages from the print job. The pages are then drawn through a QtPageCanvas on the shared
 * printer, in a print preview, or into PDF files. One QPrinter, made lazily by Printer(), carries
 * the page setup and document name from one command to the next. A Draw function is the common
 * currency: PrintSheets, Preview and WritePdf all take one, so all three draw the same pages.
 */
#include "ui/adapters/QtPrintService.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <filesystem>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/FileIdentity.h"
#include "core/SettingsKeys.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "forms/FileChooser.h"
#include "forms/KursbestandCheck.h"
#include "printing/SektionsblattDateien.h"
#include "printing/UrkundenLayout.h"
#include "printing/qt/PdfExport.h"
#include "printing/qt/PrintFont.h"
#include "printing/qt/QtPageCanvas.h"
#include "scoring/Ranglisten.h"
#include "ui/adapters/StatusNotice.h"
#include "ui/adapters/WaitCursor.h"
#include "ui/dialogs/DlgPrintAuswahl.h"
#include "ui/dialogs/DlgStatistik.h"
#include "ui/dialogs/DlgUrkunden.h"

namespace korvane {

QtPrintService::QtPrintService(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser)
    : settings_(settings), prompt_(prompt), chooser_(chooser) {}

QtPrintService::~QtPrintService() = default;

// The printer is made in high resolution on first use and then kept, so settings made on it hold
// for all later jobs of this service.
QPrinter& QtPrintService::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void QtPrintService::PageSetup(QWidget* owner) {
    // The dialog works on the shared printer, so what it sets holds for every later print and
    // preview.
    QPageSetupDialog dlg(&Printer(), owner);
    dlg.setObjectName(QStringLiteral("druckereinrichtung"));
    dlg.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dlg.exec();
}

namespace {

// Draws on the device; false when the painter cannot start on it.
bool PaintOnDevice(QPagedPaintDevice& device, const std::function<void(PageCanvas&)>& draw) {
    QPainter painter;
    // When begin fails, nothing is drawn and false goes back to the caller, which tells the user.
    if (!painter.begin(&device)) return false;
    QtPageCanvas canvas(painter, device);
    draw(canvas);
    // Ending the painter closes the last page and finishes the job on the device.
    painter.end();
    return true;
}

// The printer's document name, which the print dialog also offers as the name of a PDF
// file: the job's title by the rules of a file name ("12/13.06." must not make a folder).
QString DocName(const std::string& title) {
    return QString::fromStdString(PdfDateiname(title));
}

// The pages of a job with the print time now.
std::function<void(PageCanvas&)> PagesDraw(const CKVDoc& doc, const Rankings& rankings,
                                           const std::vector<PrintPage>& pages) {
    // The print time is taken once, when the drawing is built, so every page of one job shows the
    // same time.
    return JobDrawing(doc, rankings, pages, SystemClock::Instance().Now());
}

}  // namespace

bool QtPrintService::PrintOnDevice(QPagedPaintDevice& device, const CKVDoc& doc,
                                   const Rankings& rankings, const std::vector<PrintPage>& pages) {
    // Static, so that pages can be drawn on any paged device without any dialog.
    return PaintOnDevice(device, PagesDraw(doc, rankings, pages));
}

std::optional<PrintAuswahl> QtPrintService::AskAuswahl(QWidget* owner, const CKVDoc& doc) {
    // When the hook is set it replaces the dialog.
    if (chooseAuswahl) return chooseAuswahl(doc);
    CDlgPrintAuswahl dlg(doc, owner);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog's selection code and section id become the PrintAuswahl that SelectionPages later
    // takes.
    return PrintAuswahl{dlg.Code(), dlg.SektionId()};
}

bool QtPrintService::HasPages(const CKVDoc& doc, const std::vector<PrintPage>& pages) {
    if (!pages.empty()) return true;
    // The message tells apart the two reasons for an empty list: no sections at all, or sections
    // of which none has shooters.
    prompt_.Tell("Nichts zu drucken",
                 doc.SektionCount() == 0
                     ? "Die gewählte Liste hat keine Seiten: es gibt keine Sektionen."
                     : "Die gewählte Liste hat keine Seiten: keine Sektion hat Schützen.",
                 PromptIcon::Information);
    return false;
}

bool QtPrintService::PrintFontReady() {
    // LoadPrintFont gives an error text when the font is not available and nothing when it is
    // ready.
    const std::optional<std::string> fehler = LoadPrintFont();
    if (fehler) prompt_.Tell("Drucken", *fehler, PromptIcon::Exclamation);
    return !fehler;
}

void QtPrintService::PrintWithDialog(QWidget* owner, const CKVDoc& doc, const Rankings& rankings,
                                     QPrinter& printer, const std::vector<PrintPage>& pages) {
    if (!HasPages(doc, pages)) return;
    // The document name is set before the dialog opens, so the dialog can offer it as a PDF file
    // name.
    printer.setDocName(DocName(JobTitle(doc, pages)));
    // The sheets on this printer: pages whose lines would fall off the paper go on.
    const int sheets = CountSheets(doc, rankings, pages, QtPageCanvas::PrintableBottomOf(printer));
    PrintSheets(owner, printer, sheets, PagesDraw(doc, rankings, pages));
}

void QtPrintService::PrintSheets(QWidget* owner, QPrinter& printer, int sheets, const Draw& draw) {
    // When the hook is set, only its yes or no decides, and no dialog or page range is involved.
    if (confirmPrint) {
        if (!confirmPrint(sheets)) return;
    } else {
        QPrintDialog dlg(&printer, owner);
        // Page range, selection and current page are switched off, so the whole job is always
        // printed. setMinMax bounds the dialog's page numbers to 1 through sheets.
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dlg.setMinMax(1, sheets);
        if (dlg.exec() != QDialog::Accepted) return;
    }
    // Painting starts only after the dialog was accepted. A painter that cannot start is told as a
    // failed job.
    if (!PaintOnDevice(printer, draw))
        prompt_.Tell("Drucken", "Der Druckauftrag konnte nicht gestartet werden.",
                     PromptIcon::Exclamation);
}

void QtPrintService::PrintRanglisten(QWidget* owner, const CKVDoc& doc) {
    if (!PrintFontReady()) return;
    const std::optional<PrintAuswahl> auswahl = AskAuswahl(owner, doc);
    // Cancelling the selection dialog, or a refusal from ConfirmPrintWithoutKursbestand, ends the
    // command before any rankings are computed.
    if (!auswahl || !ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    const Rankings rankings = ComputeRankings(doc);
    PrintWithDialog(owner, doc, rankings, Printer(),
                    SelectionPages(doc, rankings, auswahl->code, auswahl->sektionId));
}

void QtPrintService::PrintShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) {
    if (!PrintFontReady()) return;
    if (!ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    const Rankings rankings = ComputeRankings(doc);
    PrintWithDialog(owner, doc, rankings, Printer(), NodePages(doc, rankings, nodeCode));
}

void QtPrintService::PreviewShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) {
    if (!PrintFontReady()) return;
    const Rankings rankings = ComputeRankings(doc);
    // Unlike printing and PDF files, the preview asks no ConfirmPrintWithoutKursbestand question.
    const std::vector<PrintPage> pages = NodePages(doc, rankings, nodeCode);
    if (!HasPages(doc, pages)) return;
    QPrinter& printer = Printer();
    // The preview gets the same document name as printing, for when it prints from its own
    // toolbar.
    printer.setDocName(DocName(JobTitle(doc, pages)));
    Preview(owner, printer, PagesDraw(doc, rankings, pages));
}

void QtPrintService::Preview(QWidget* owner, QPrinter& printer, const Draw& draw) {
    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName(QStringLiteral("printPreview"));
    // The preview asks for a repaint whenever it needs one, and each repaint runs the same draw
    // function. Capturing `draw` by reference holds because exec() below returns before the
    // caller's draw goes away.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&draw](QPrinter* device) { PaintOnDevice(*device, draw); });
    // "PreviewPages": one page, or two side by side.
    QPrintPreviewWidget* view = preview.findChild<QPrintPreviewWidget*>();
    // A stored value of 2 opens with two pages side by side. Any other value keeps Qt's
    // single-page start.
    if (view && settings::kPreviewPages.Read(settings_) == 2)
        view->setViewMode(QPrintPreviewWidget::FacingPagesView);
    preview.exec();
    // The view the user left is saved, 2 for facing pages and 1 otherwise, so the next preview
    // opens the same way.
    if (view)
        settings::kPreviewPages.Write(
            settings_, view->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
}

void QtPrintService::SaveRanglistenPdf(QWidget* owner, const CKVDoc& doc) {
    if (!PrintFontReady()) return;
    const std::optional<PrintAuswahl> auswahl = AskAuswahl(owner, doc);
    if (!auswahl || !ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    const Rankings rankings = ComputeRankings(doc);
    const std::vector<PrintPage> pages =
        SelectionPages(doc, rankings, auswahl->code, auswahl->sektionId);
    if (!HasPages(doc, pages)) return;
    // The file is asked for only once pages exist, so an empty selection never leads to a file
    // dialog.
    const std::optional<std::string> path = ChoosePdf(doc);
    if (!path) return;
    // WritePdf gives a nonzero error code on failure. That code goes to TellFileError together
    // with the path, and the success notice is skipped.
    if (const int error = WritePdf(*path, PagesDraw(doc, rankings, pages), JobTitle(doc, pages)))
        return TellFileError(prompt_, FileAction::Save, *path, error);
    ShowWritten(owner, "PDF gespeichert", *path);
}

std::optional<std::string> QtPrintService::ChoosePdf(const CKVDoc& doc) {
    // Filter text, pattern and extension are all fixed to PDF files.
    return ChooseOutputFile(chooser_, prompt_, doc, "PDF-Dateien (*.pdf)", "*.pdf", "pdf");
}

void QtPrintService::PrintUrkunden(QWidget* owner, const CKVDoc& doc) {
    if (!PrintFontReady()) return;
    // The dialog counts from the rankings, and the certificates name ranks.
    const Rankings rankings = ComputeRankings(doc);
    std::optional<UrkundenAuftrag> auftrag;
    // When the hook is set it replaces the certificate dialog.
    if (chooseUrkunden) {
        auftrag = chooseUrkunden(doc);
    } else {
        CDlgUrkunden dlg(doc, rankings, UrkundenForm::TitelVorschlag(settings_, doc), owner);
        // Only an accepted dialog yields an order; a cancel leaves `auftrag` empty.
        if (dlg.exec() == QDialog::Accepted) auftrag = UrkundenAuftrag{dlg.Wahl(), dlg.Aktion()};
    }
    if (!auftrag) return;
    const std::vector<Urkunde> urkunden = UrkundenFor(doc, rankings, auftrag->wahl);
    if (urkunden.empty()) return;  // the dialog offers no printing then
    const UrkundenWahl& wahl = auftrag->wahl;
    // The chosen title is handed to TitelMerken with the settings before any output. This happens
    // even when the print dialog or file dialog is cancelled later.
    UrkundenForm::TitelMerken(settings_, doc, wahl.titel);
    // The lambda holds doc, urkunden and wahl by reference. This is sound because printing,
    // preview and PDF writing all run inside this call.
    const Draw draw = [&doc, &urkunden, &wahl](PageCanvas& canvas) {
        korvane::PrintUrkunden(doc, urkunden, wahl, canvas);
    };
    const std::string title = JobTitle(doc, std::string("Urkunden"));
    QPrinter& printer = Printer();
    switch (auftrag->aktion) {
        case UrkundenAktion::Drucken:
            printer.setDocName(DocName(title));
            // The sheet count for the print dialog comes from the number of certificates and the
            // chosen format.
            PrintSheets(owner, printer, UrkundenBlaetter(urkunden.size(), wahl.format), draw);
            return;
        case UrkundenAktion::Seitenansicht:
            printer.setDocName(DocName(title));
            Preview(owner, printer, draw);
            return;
        // PDF leaves the switch and goes on to the file dialog below.
        case UrkundenAktion::Pdf:
            break;
    }
    const std::optional<std::string> path = ChoosePdf(doc);
    if (!path) return;
    if (const int error = WritePdf(*path, draw, title))
        return TellFileError(prompt_, FileAction::Save, *path, error);
    ShowWritten(owner, "Urkunden als PDF gespeichert", *path);
}

void QtPrintService::SaveSektionsblaetterPdf(QWidget* owner, const CKVDoc& doc) {
    if (!PrintFontReady()) return;
    const Rankings rankings = ComputeRankings(doc);
    // Sections without shooters get no file: their sheet would carry no row.
    const std::vector<SektionsblattDatei> dateien =
        SektionsblaetterMitSchuetzen(doc, rankings).dateien;
    // With no files to write, or a refused confirmation, the command ends without a message.
    if (dateien.empty() || !ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    const std::optional<std::string> folder = ChooseOutputFolder(chooser_, doc);
    if (!folder) return;
    auto pathOf = [&folder](const SektionsblattDatei& d) {
        return (std::filesystem::path(*folder) / d.name).string();
    };
    // Counts the target files that already exist. symlink_status reports a link itself rather than
    // its target, and any result other than not_found counts as existing. For example, with 3 of
    // 12 files present the question reads "3 der 12 Sektionsblätter ...".
    size_t vorhanden = 0;
    std::error_code ec;
    for (const SektionsblattDatei& d : dateien)
        vorhanden += std::filesystem::symlink_status(pathOf(d), ec).type() !=
                     std::filesystem::file_type::not_found;
    if (vorhanden > 0 &&
        !prompt_.Ask("Dateien ersetzen?",
                     Format("%zu der %zu Sektionsblätter gibt es in diesem Ordner schon.\r\n"
                            "Ersetzen?",
                            vorhanden, dateien.size()),
                     PromptAnswer::No, PromptIcon::Exclamation))
        return;
    // The wait cursor stays on for the whole loop, including an early return on an error.
    WaitCursor wait;
    // One time stamp serves every sheet, so all files show the same print time.
    const std::optional<DateTime> stand = SystemClock::Instance().Now();
    for (const SektionsblattDatei& d : dateien) {
        const std::string path = pathOf(d);
        // Each target is checked against the data file before it is written. The first error ends
        // the loop, and files written before it stay in place.
        if (const int error = InputAsOutputError(path, doc.FilePath()))
            return TellFileError(prompt_, FileAction::Save, path, error);
        const std::vector<PrintPage> pages =
            SelectionPages(doc, rankings, auswahl::kEinzelSektion, d.sektionId);
        if (const int error = WritePdf(path, JobDrawing(doc, rankings, pages, stand),
                                       JobTitle(doc, pages), FileKind::PlacedOutput))
            return TellFileError(prompt_, FileAction::Save, path, error);
    }
    // The success notice names the count of all files and the folder.
    ShowWritten(owner, Format("%zu Sektionsblätter gespeichert in", dateien.size()), *folder);
}

void QtPrintService::ShowStatistik(QWidget* owner, const CKVDoc& doc) {
    // The statistics dialog runs modally and its result is not used.
    CDlgStatistik dlg(doc, owner);
    dlg.exec();
}

}  // namespace korvane
