#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/KVDoc.h"
#include "printing/PrintJob.h"

namespace korvane {

class PageCanvas;

// PDF files of the printed lists: A4 portrait with 5 mm margins all round, as a printer
// leaves them, so the pages match the printed ones. Document name "Korvane".

// Draws into a PDF held in memory; `draw` gets the PDF's canvas. Returns the file's bytes.
std::string RenderPdf(const std::function<void(PageCanvas&)>& draw);

// Writes the pages of a job to the file at `path`. The file is replaced only once the
// whole PDF is written, so a failure leaves nothing half-written under that name.
// Returns 0 or the errno of the failure.
int WritePdf(CKVDoc& doc, const std::vector<PrintPage>& pages, const std::string& path);

}  // namespace korvane
