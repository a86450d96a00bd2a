#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/KVDoc.h"
#include "printing/PrintJob.h"

namespace korvane {

class PageCanvas;

// PDF files of the printed lists: A4 portrait with 5 mm margins all round, as a printer
// leaves them, so the pages match the printed ones.

// Draws into a PDF held in memory; `draw` gets the PDF's canvas. Returns the file's bytes.
// `title` is the document title (UTF-8).
std::string RenderPdf(const std::function<void(PageCanvas&)>& draw,
                      const std::string& title = "Korvane");

// Writes the pages of a job to the file at `path`, titled with the list and the event;
// `stand` is the print time on every sheet. The file is replaced only once the whole PDF
// is written, so a failure leaves nothing half-written under that name. Returns 0 or the
// errno of the failure. A file the program names in a folder (a per-club sheet) is written
// as FileKind::PlacedOutput, never through a link in its place.
int WritePdf(const CKVDoc& doc, const Rankings& rankings, const std::vector<PrintPage>& pages,
             const std::string& path, const std::optional<DateTime>& stand = std::nullopt,
             FileKind kind = FileKind::Output);

}  // namespace korvane
