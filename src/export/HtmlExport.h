#pragma once

#include <optional>
#include <string>

#include "core/DateTime.h"
#include "export/ExportData.h"

namespace korvane {

struct HtmlOptions {
    ExportStand stand = ExportStand::Provisorisch;  // "provisorisch" or "definitiv" at the top
    std::optional<DateTime> time;                   // "Stand: 13.12.2026 14:05"; none: left out
    // Above 0: the browser loads the page again after that many seconds (a page that
    // follows the entry).
    int reloadSeconds = 0;
    // A line beneath "Stand" ("Noch 12 von 300 Resultaten ausstehend"); empty: none.
    std::string hinweis = {};
};

// One self-contained HTML5 page (UTF-8, inline style, no scripts and nothing loaded
// from elsewhere): the event, a table of contents, the six rankings and the statistics
// as tables. Birth dates show only the year ("Jg."): the page is public and most
// shooters are minors. On a phone the tables keep rank, name and points and leave the
// other columns out; tables that are still too wide scroll in an area that takes the
// keyboard focus. In print each list starts an A4 page.
std::string HtmlText(const ExportData& data, const HtmlOptions& options = {});

}  // namespace korvane
