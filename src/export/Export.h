#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AtomicFile.h"
#include "core/DateTime.h"
#include "core/FileErrors.h"
#include "export/ExportData.h"
#include "lists/RanglistenZeilen.h"

namespace korvane {

class CKVDoc;
struct Rankings;

enum class ExportFormat { Xlsx, Csv, Html };

// What failed: the message is FileErrorMessage(action, path, error).
struct ExportFailure {
    FileAction action;  // Save: the file could not be created; Write: writing it failed
    std::string path;
    int error;
};

// What to write: the format, and for CSV one list by its key ("einzel", ...,
// "teilnehmer": a file at the path) or none, the empty key (a folder at the path, created
// when missing, with one file per list and "statistik.csv").
struct ExportRequest {
    ExportFormat format = ExportFormat::Xlsx;
    std::string csvList;
    // CSV: "83,250" instead of "83.250", for spreadsheets set to Germany or Austria.
    bool decimalComma = false;
    ExportStand stand = ExportStand::Provisorisch;
    // The time the web page names as "Stand:"; none leaves it out.
    std::optional<DateTime> time = std::nullopt;
};

// Writes the export of the document and its rankings. Every file is written under a temporary name
// and renamed once complete, so a failure leaves no half-written file under the chosen name.
// Nothing on success. What was written but changed on the way (a cell shortened to the
// workbook's limit) is added to `warnings`, one message each, for the user to read.
std::optional<ExportFailure> ExportDocument(const CKVDoc& doc, const Rankings& rankings,
                                            const ExportRequest& request, const std::string& path,
                                            std::vector<std::string>* warnings = nullptr);

// The web page that follows the entry: the export's page with its "Stand" and a hint to
// load it again every kLivePageReloadSeconds. It always goes through a temporary file
// and a rename, never overwriting the page in place, so that a web server or a synced
// folder never hands out half a page; a failure leaves the old page and no temporary
// file.
inline constexpr int kLivePageReloadSeconds = 60;
std::optional<ExportFailure> ExportLivePage(const CKVDoc& doc, const Rankings& rankings,
                                            ExportStand stand, std::optional<DateTime> time,
                                            const std::string& path, FileKind kind);

// The keys --list and the CSV dialog accept: the six rankings and "teilnehmer".
bool IsCsvListKey(std::string_view key);

// The file names of the formats: filter text, pattern and extension for the save
// dialog ("Excel-Arbeitsmappe (*.xlsx)", "*.xlsx", "xlsx", ...).
struct ExportFileType {
    const char* filterText;
    const char* pattern;
    const char* extension;
};
ExportFileType FileTypeOf(ExportFormat format);

}  // namespace korvane
