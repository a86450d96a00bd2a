#pragma once

#include <string>

#include "export/ExportData.h"

namespace korvane {

// One self-contained HTML5 page (UTF-8, inline style, no scripts and nothing loaded
// from elsewhere): the event, a table of contents, the six rankings and the statistics
// as tables. Wide tables scroll sideways on a phone; in print each list starts a page.
std::string HtmlText(const ExportData& data);

}  // namespace korvane
