#pragma once

#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Version.h"

namespace korvane {

struct NetworkContext;
struct UpdateDescription;

struct UpdateCheckResult {
    bool fetched = false;     // the description was fetched (status 200)
    bool newer = false;       // a newer build was offered
    bool downloaded = false;  // the installer was stored in "Updates"
};

// The check proper (menu "Auf Updates überprüfen..." and the automatic check): fetch
// the description, note the time of a successful fetch in "LastUpdateCheck", offer the
// download of a newer build or say that none exists.
UpdateCheckResult CheckForUpdates(NetworkContext& context);

// The automatic check at start: asks when it is switched on, the system is online and
// the last successful check is more than 30 days old.
void AutoCheckForUpdates(NetworkContext& context);

// Stores the installer named by the description in the "Updates" folder (never runs it).
bool DownloadUpdate(NetworkContext& context, const UpdateDescription& description);

// "LastUpdateCheck" text: "dd.mm.yyyy hh:mm:ss", or "dd.mm.yyyy" at midnight.
std::string FormatLastUpdateCheck(const DateTime& value);
// Lenient reading; an empty or unreadable text gives 1 January 2000, 0:00.
DateTime ReadLastUpdateCheck(std::string_view text);

// Whether the last check lies more than 30 days before now (to the second).
bool UpdateCheckDue(const DateTime& lastCheck, const DateTime& now);

}  // namespace korvane
