#pragma once

#include <optional>
#include <string>

#include "core/FileErrors.h"
#include "lists/RanglistenZeilen.h"

namespace korvane {

class CKVDoc;

enum class ExportFormat { Xlsx, Csv, Html };

// What failed: the message is FileErrorMessage(action, path, error).
struct ExportFailure {
    FileAction action;  // Save: the file could not be created; Write: writing it failed
    std::string path;
    int error;
};

// What to write: the format, and for CSV one ranking (a file at the path) or none (a
// folder at the path, created when missing, with one file per ranking and
// "statistik.csv").
struct ExportRequest {
    ExportFormat format = ExportFormat::Xlsx;
    std::optional<NodeCode> csvList;
};

// Computes the six rankings (as printing does; this can mark the document modified)
// and writes the export. Every file is written under a temporary name and renamed
// once complete, so a failure leaves no half-written file under the chosen name.
// Nothing on success.
std::optional<ExportFailure> ExportDocument(CKVDoc& doc, const ExportRequest& request,
                                            const std::string& path);

// The file names of the formats: filter text, pattern and extension for the save
// dialog ("Excel-Arbeitsmappe (*.xlsx)", "*.xlsx", "xlsx", ...).
struct ExportFileType {
    const char* filterText;
    const char* pattern;
    const char* extension;
};
ExportFileType FileTypeOf(ExportFormat format);

}  // namespace korvane
