#pragma once

#include <string>

#include "cli/ConsolePrompt.h"
#include "files/DocumentFiles.h"

namespace korvane::cli {

// Loads a data file for a command (no backup, no recent-file list). The window
// refuses an empty file without a message; the command-line tool says why instead.
bool LoadForCli(FileContext& context, const ConsolePrompt& prompt, const std::string& path);

}  // namespace korvane::cli
