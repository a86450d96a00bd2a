/*
 * Writes one export of a document in the requested format, XLSX, HTML or CSV, and reports a
 * failure as an ExportFailure carrying the action, the path and the errno. ExportDocument first
 * collects ExportData once and then dispatches to a writer. Every writer goes through an
 * AtomicFile or WriteFileAtomically, so the file is first complete under a temporary name and only
 * then committed. The file-type table at the end gives the save-dialog names for each format.
 */
#include "export/Export.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/AtomicFile.h"
#include "core/KVDoc.h"
#include "export/CsvExport.h"
#include "export/ExportData.h"
#include "export/HtmlExport.h"
#include "export/XlsxExport.h"
#include "scoring/Ranglisten.h"

namespace korvane {

namespace {

// Whether the file was opened decides the action: a failure before opening counts as Save, a later
// one as Write.
std::optional<ExportFailure> WriteBytes(const std::string& path, const std::string& bytes) {
    bool opened = false;
    if (const int error = WriteFileAtomically(path, bytes, &opened))
        return ExportFailure{opened ? FileAction::Write : FileAction::Save, path, error};
    return std::nullopt;
}

std::optional<ExportFailure> WriteXlsx(const ExportData& data, const std::string& path,
                                       std::vector<std::string>* warnings) {
    AtomicFile file(path);
    // A failure to create the temporary file counts as Save; everything after it counts as Write.
    if (const int error = file.Open()) return ExportFailure{FileAction::Save, path, error};
    // The library writes the temporary file by name; the rename makes it the target.
    if (const int error = WriteXlsxFile(data, file.TempPath(), warnings))
        return ExportFailure{FileAction::Write, path, error};
    if (const int error = file.Commit()) return ExportFailure{FileAction::Write, path, error};
    return std::nullopt;
}

// All files are complete under their temporary names before the first is renamed, so
// a failure while writing leaves the folder as it was.
std::optional<ExportFailure> WriteCsvFolder(const ExportData& data, const std::string& folder,
                                            const CsvOptions& options) {
    struct stat st {};
    // An existing non-folder gives ENOTDIR; a missing one is created. The errno reported at the
    // next return comes from stat when it failed for another reason than ENOENT, otherwise from
    // mkdir.
    if (stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return ExportFailure{FileAction::Save, folder, ENOTDIR};
    } else if (errno != ENOENT || mkdir(folder.c_str(), 0777) != 0) {
        return ExportFailure{FileAction::Save, folder, errno};
    }
    std::string prefix = folder;
    if (prefix.back() != '/') prefix += '/';
    // The files stay open in this vector until every one of them is written, and only then does
    // the commit loop start.
    std::vector<std::unique_ptr<AtomicFile>> files;
    std::vector<std::string> paths;
    for (const CsvFile& csv : CsvFiles(data, options)) {
        paths.push_back(prefix + csv.name);
        auto& file = files.emplace_back(std::make_unique<AtomicFile>(paths.back()));
        if (const int error = file->Open())
            return ExportFailure{FileAction::Save, paths.back(), error};
        if (const int error = file->Append(csv.bytes))
            return ExportFailure{FileAction::Write, paths.back(), error};
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (const int error = files[i]->Commit())
            return ExportFailure{FileAction::Write, paths[i], error};
    return std::nullopt;
}

}  // namespace

std::optional<ExportFailure> ExportDocument(const CKVDoc& doc, const Rankings& rankings,
                                            const ExportRequest& request, const std::string& path,
                                            std::vector<std::string>* warnings) {
    const ExportData data = CollectExportData(doc, rankings);
    const CsvOptions csv{request.decimalComma};
    switch (request.format) {
        case ExportFormat::Xlsx:
            return WriteXlsx(data, path, warnings);
        case ExportFormat::Html:
            return WriteBytes(path, HtmlText(data, {request.stand, request.time}));
        case ExportFormat::Csv:
            // The empty key writes the folder; the federation list's key and each ranking's key
            // write a single file, and any other key fails as Save with EINVAL before anything is
            // written.
            if (request.csvList.empty()) return WriteCsvFolder(data, path, csv);
            if (request.csvList == data.teilnehmerliste.key)
                return WriteBytes(path, CsvText(data.teilnehmerliste, csv));
            for (const ExportTable& t : data.rankings)
                if (t.key == request.csvList) return WriteBytes(path, CsvText(t, csv));
            return ExportFailure{FileAction::Save, path, EINVAL};
    }
    // Reached only for a format value outside the three enumerators.
    return std::nullopt;
}

bool IsCsvListKey(std::string_view key) {
    // Accepts the federation list's key and every key that ListOfKey resolves.
    return key == kTeilnehmerlisteKey || ListOfKey(key).has_value();
}

ExportFileType FileTypeOf(ExportFormat format) {
    switch (format) {
        case ExportFormat::Csv:
            return {"CSV-Dateien (*.csv)", "*.csv", "csv"};
        case ExportFormat::Html:
            return {"Webseiten (*.html)", "*.html", "html"};
        case ExportFormat::Xlsx:
            // Xlsx, and any value outside the enumerators, takes the workbook type below.
            break;
    }
    return {"Excel-Arbeitsmappen (*.xlsx)", "*.xlsx", "xlsx"};
}

}  // namespace korvane
