// The live page on its own: a program that writes only this page links none of the
// workbook writer.
#include "core/AtomicFile.h"
#include "core/KVDoc.h"
#include "export/Export.h"
#include "export/ExportData.h"
#include "export/HtmlExport.h"
#include "lists/Ausstehend.h"
#include "scoring/Ranglisten.h"

namespace korvane {

std::optional<ExportFailure> ExportLivePage(const CKVDoc& doc, const Rankings& rankings,
                                            ExportStand stand, std::optional<DateTime> time,
                                            const std::string& path, FileKind kind) {
    // The page follows the entry: whoever has no result yet is counted, not ranked.
    const std::string page =
        HtmlText(CollectExportData(doc, rankings, ExportUmfang::NurMitResultat),
                 {stand, time, kLivePageReloadSeconds, AusstehendZeile(doc)});
    AtomicFile file(path, kind);
    if (const int error = file.Open()) return ExportFailure{FileAction::Save, path, error};
    if (const int error = file.Append(page)) return ExportFailure{FileAction::Write, path, error};
    if (const int error = file.Commit()) return ExportFailure{FileAction::Write, path, error};
    return std::nullopt;
}

}  // namespace korvane
