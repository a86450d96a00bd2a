/*
 * Runs the export command in three steps. First a format dialog, or the `chooseFormat` hook,
 * yields an ExportRequest. Then the user picks either a folder, for a CSV export of all lists, or
 * a single file with the format's filter. Finally ExportDocument writes the output. A failure goes
 * to TellFileError and a success to ShowWritten. The warnings the export collected are told one by
 * one afterwards, after a failure as well as after a success.
 */
#include "ui/adapters/QtExportService.h"

#include <filesystem>

#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/FileIdentity.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "export/ExportData.h"
#include "forms/FileChooser.h"
#include "scoring/Ranglisten.h"
#include "ui/adapters/StatusNotice.h"
#include "ui/dialogs/DlgExport.h"

namespace korvane {

QtExportService::QtExportService(UserPrompt& prompt, FileChooser& chooser)
    : prompt_(prompt), chooser_(chooser) {}

// When the hook is set it replaces the dialog. A dialog closed without accepting yields nothing,
// which ExportRanglisten takes as cancel.
std::optional<ExportRequest> QtExportService::AskFormat(QWidget* owner) {
    if (chooseFormat) return chooseFormat();
    CDlgExport dlg(owner);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Request();
}

std::optional<std::string> QtExportService::AskFolder(const CKVDoc& doc) {
    std::optional<std::string> folder = ChooseOutputFolder(chooser_, doc);
    if (!folder) return std::nullopt;
    std::error_code ec;
    // An earlier export is recognised by any of its file names: statistik.csv, the participant
    // list's file, or one CSV per ranking list. The shared error code keeps a failed check from
    // throwing.
    bool earlier = std::filesystem::exists(std::filesystem::path(*folder) / "statistik.csv", ec);
    std::vector<std::string> keys{kTeilnehmerlisteKey};
    for (NodeCode code : node::kRanglisten) keys.push_back(ListKey(code));
    for (const std::string& key : keys)
        earlier =
            earlier || std::filesystem::exists(std::filesystem::path(*folder) / (key + ".csv"), ec);
    if (!earlier) return folder;
    const std::string question =
        "Der Ordner\r\n" + *folder +
        "\r\nenthält schon exportierte Ranglisten. Sollen sie ersetzt werden?";
    // The default answer is No, so dismissing the question keeps the old files and ends the
    // command.
    if (!prompt_.Ask("Exportieren", question, PromptAnswer::No)) return std::nullopt;
    return folder;
}

void QtExportService::ExportRanglisten(QWidget* owner, const CKVDoc& doc) {
    std::optional<ExportRequest> request = AskFormat(owner);
    if (!request) return;
    // The request is stamped with the current time only after the format dialog has closed.
    request->time = SystemClock::Instance().Now();
    std::optional<std::string> path;
    // A CSV request that names no single list exports every list, one file each, so a folder is
    // asked for instead of a file.
    if (request->format == ExportFormat::Csv && request->csvList.empty()) {
        path = AskFolder(doc);
    } else {
        const ExportFileType type = FileTypeOf(request->format);
        path =
            ChooseOutputFile(chooser_, prompt_, doc, type.filterText, type.pattern, type.extension);
    }
    if (!path) return;
    std::vector<std::string> warnings;
    // The rankings are computed afresh from the document for each export.
    if (const auto failure = ExportDocument(doc, ComputeRankings(doc), *request, *path, &warnings))
        TellFileError(prompt_, failure->action, failure->path, failure->error);
    else
        ShowWritten(owner, "Exportiert", *path);
    for (const std::string& warning : warnings)
        prompt_.Tell("Exportieren", warning, PromptIcon::Exclamation);
}

}  // namespace korvane
