#pragma once

#include <functional>
#include <string>

#include "core/AtomicFile.h"

namespace korvane {

class PageCanvas;

// PDF files of the printed lists: A4 portrait with 5 mm margins all round, as a printer
// leaves them, so the pages match the printed ones.

// Draws into a PDF held in memory; `draw` gets the PDF's canvas. Returns the file's bytes.
// `title` is the document title (UTF-8).
std::string RenderPdf(const std::function<void(PageCanvas&)>& draw,
                      const std::string& title = "Korvane");

// Writes what `draw` draws (a print job, the certificates) as a PDF titled `title` to the
// file at `path`. The file is replaced only once the whole PDF is written, so a failure
// leaves nothing half-written under that name. Returns 0 or the errno of the failure. A
// file the program names in a folder (a per-club sheet) is written as
// FileKind::PlacedOutput, never through a link in its place.
int WritePdf(const std::string& path, const std::function<void(PageCanvas&)>& draw,
             const std::string& title, FileKind kind = FileKind::Output);

}  // namespace korvane
