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
#include "printing/qt/QtPageCanvas.h"
#include "scoring/Ranglisten.h"
#include "ui/adapters/WaitCursor.h"
#include "ui/dialogs/DlgPrintAuswahl.h"
#include "ui/dialogs/DlgStatistik.h"
#include "ui/dialogs/DlgUrkunden.h"

namespace korvane {

QtPrintService::QtPrintService(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser)
    : settings_(settings), prompt_(prompt), chooser_(chooser) {}

QtPrintService::~QtPrintService() = default;

QPrinter& QtPrintService::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void QtPrintService::PageSetup(QWidget* owner) {
    QPageSetupDialog dlg(&Printer(), owner);
    dlg.setObjectName(QStringLiteral("druckereinrichtung"));
    dlg.setWindowTitle(QStringLiteral("Druckereinrichtung"));
    dlg.exec();
}

namespace {

// Draws on the device; false when the painter cannot start on it.
bool PaintOnDevice(QPagedPaintDevice& device, const std::function<void(PageCanvas&)>& draw) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    QtPageCanvas canvas(painter, device);
    draw(canvas);
    painter.end();
    return true;
}

// The pages of a job with the print time now.
std::function<void(PageCanvas&)> PagesDraw(CKVDoc& doc, const std::vector<PrintPage>& pages) {
    return [&doc, &pages](PageCanvas& canvas) {
        PrintPages(doc, pages, canvas, SystemClock::Instance().Now());
    };
}

}  // namespace

bool QtPrintService::PrintOnDevice(QPagedPaintDevice& device, CKVDoc& doc,
                                   const std::vector<PrintPage>& pages) {
    return PaintOnDevice(device, PagesDraw(doc, pages));
}

std::optional<PrintAuswahl> QtPrintService::AskAuswahl(QWidget* owner, const CKVDoc& doc) {
    if (chooseAuswahl) return chooseAuswahl(doc);
    CDlgPrintAuswahl dlg(doc, owner);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return PrintAuswahl{dlg.Code(), dlg.SektionId()};
}

bool QtPrintService::HasPages(const std::vector<PrintPage>& pages) {
    if (!pages.empty()) return true;
    prompt_.Tell("Nichts zu drucken",
                 "Die gewählte Liste hat keine Seiten: es gibt keine Sektionen.",
                 PromptIcon::Information);
    return false;
}

void QtPrintService::PrintWithDialog(QWidget* owner, CKVDoc& doc, QPrinter& printer,
                                     const std::vector<PrintPage>& pages) {
    if (!HasPages(pages)) return;
    printer.setDocName(QString::fromStdString(JobTitle(doc, pages)));
    // The sheets on this printer: pages whose lines would fall off the paper go on.
    const int sheets = CountSheets(doc, pages, QtPageCanvas::PrintableBottomOf(printer));
    PrintSheets(owner, printer, sheets, PagesDraw(doc, pages));
}

void QtPrintService::PrintSheets(QWidget* owner, QPrinter& printer, int sheets, const Draw& draw) {
    if (confirmPrint) {
        if (!confirmPrint(sheets)) return;
    } else {
        QPrintDialog dlg(&printer, owner);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dlg.setMinMax(1, sheets);
        if (dlg.exec() != QDialog::Accepted) return;
    }
    if (!PaintOnDevice(printer, draw))
        prompt_.Tell("Drucken", "Der Druckauftrag konnte nicht gestartet werden.",
                     PromptIcon::Exclamation);
}

void QtPrintService::PrintRanglisten(QWidget* owner, CKVDoc& doc) {
    const std::optional<PrintAuswahl> auswahl = AskAuswahl(owner, doc);
    if (!auswahl || !ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    SortRanglisten(doc);
    PrintWithDialog(owner, doc, Printer(), SelectionPages(doc, auswahl->code, auswahl->sektionId));
}

void QtPrintService::PrintShownList(QWidget* owner, CKVDoc& doc, NodeCode nodeCode) {
    if (!ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    PrepareNodePages(doc, nodeCode);
    PrintWithDialog(owner, doc, Printer(), NodePages(doc, nodeCode));
}

void QtPrintService::PreviewShownList(QWidget* owner, CKVDoc& doc, NodeCode nodeCode) {
    PrepareNodePages(doc, nodeCode);
    const std::vector<PrintPage> pages = NodePages(doc, nodeCode);
    if (!HasPages(pages)) return;
    QPrinter& printer = Printer();
    printer.setDocName(QString::fromStdString(JobTitle(doc, pages)));
    Preview(owner, printer, PagesDraw(doc, pages));
}

void QtPrintService::Preview(QWidget* owner, QPrinter& printer, const Draw& draw) {
    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName(QStringLiteral("printPreview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&draw](QPrinter* device) { PaintOnDevice(*device, draw); });
    // "PreviewPages": one page, or two side by side.
    QPrintPreviewWidget* view = preview.findChild<QPrintPreviewWidget*>();
    if (view && settings::kPreviewPages.Read(settings_) == 2)
        view->setViewMode(QPrintPreviewWidget::FacingPagesView);
    preview.exec();
    if (view)
        settings::kPreviewPages.Write(
            settings_, view->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1);
}

void QtPrintService::SaveRanglistenPdf(QWidget* owner, CKVDoc& doc) {
    const std::optional<PrintAuswahl> auswahl = AskAuswahl(owner, doc);
    if (!auswahl || !ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    SortRanglisten(doc);
    const std::vector<PrintPage> pages = SelectionPages(doc, auswahl->code, auswahl->sektionId);
    if (!HasPages(pages)) return;
    const std::optional<std::string> path = ChoosePdf(doc);
    if (!path) return;
    if (const int error = WritePdf(doc, pages, *path, SystemClock::Instance().Now()))
        TellFileError(prompt_, FileAction::Save, *path, error);
}

std::optional<std::string> QtPrintService::ChoosePdf(const CKVDoc& doc) {
    FileDialogOptions options;
    options.filterText = "PDF-Dateien (*.pdf)";
    options.pattern = "*.pdf";
    options.defaultExtension = "pdf";
    options.startFolder = FolderOf(doc.FilePath());
    const std::optional<std::string> path = chooser_.ChooseSave(options);
    if (!path) return std::nullopt;
    if (const int error = InputAsOutputError(*path, doc.FilePath())) {
        TellFileError(prompt_, FileAction::Save, *path, error);
        return std::nullopt;
    }
    return path;
}

void QtPrintService::PrintUrkunden(QWidget* owner, CKVDoc& doc) {
    // The dialog counts from the rankings, and the certificates name ranks.
    SortRanglisten(doc);
    std::optional<UrkundenAuftrag> auftrag;
    if (chooseUrkunden) {
        auftrag = chooseUrkunden(doc);
    } else {
        CDlgUrkunden dlg(doc, owner);
        if (dlg.exec() == QDialog::Accepted) auftrag = UrkundenAuftrag{dlg.Wahl(), dlg.Aktion()};
    }
    if (!auftrag) return;
    const std::vector<Urkunde> urkunden = UrkundenFor(doc, auftrag->wahl);
    if (urkunden.empty()) return;  // the dialog offers no printing then
    const UrkundenFormat format = auftrag->wahl.format;
    const Draw draw = [&doc, &urkunden, format](PageCanvas& canvas) {
        korvane::PrintUrkunden(doc, urkunden, format, canvas);
    };
    const std::string title = JobTitle(doc, std::string("Urkunden"));
    QPrinter& printer = Printer();
    switch (auftrag->aktion) {
        case UrkundenAktion::Drucken:
            printer.setDocName(QString::fromStdString(title));
            PrintSheets(owner, printer, UrkundenBlaetter(urkunden.size(), format), draw);
            return;
        case UrkundenAktion::Seitenansicht:
            printer.setDocName(QString::fromStdString(title));
            Preview(owner, printer, draw);
            return;
        case UrkundenAktion::Pdf:
            break;
    }
    const std::optional<std::string> path = ChoosePdf(doc);
    if (!path) return;
    if (const int error = WriteFileAtomically(*path, RenderPdf(draw, title)))
        TellFileError(prompt_, FileAction::Save, *path, error);
}

void QtPrintService::SaveSektionsblaetterPdf(QWidget*, CKVDoc& doc) {
    const std::vector<SektionsblattDatei> dateien = SektionsblattDateien(doc);
    if (dateien.empty() || !ConfirmPrintWithoutKursbestand(doc, prompt_)) return;
    FileDialogOptions options;
    options.startFolder = FolderOf(doc.FilePath());
    const std::optional<std::string> folder = chooser_.ChooseFolder(options);
    if (!folder) return;
    auto pathOf = [&folder](const SektionsblattDatei& d) {
        return (std::filesystem::path(*folder) / d.name).string();
    };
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
    WaitCursor wait;
    SortRanglisten(doc);
    const std::optional<DateTime> stand = SystemClock::Instance().Now();
    for (const SektionsblattDatei& d : dateien) {
        const std::string path = pathOf(d);
        if (const int error = InputAsOutputError(path, doc.FilePath()))
            return TellFileError(prompt_, FileAction::Save, path, error);
        const std::vector<PrintPage> pages =
            SelectionPages(doc, auswahl::kEinzelSektion, d.sektionId);
        if (const int error = WritePdf(doc, pages, path, stand, FileKind::PlacedOutput))
            return TellFileError(prompt_, FileAction::Save, path, error);
    }
}

void QtPrintService::ShowStatistik(QWidget* owner, CKVDoc& doc) {
    CDlgStatistik dlg(doc, owner);
    dlg.exec();
}

}  // namespace korvane
