#pragma once

#include <string>

namespace korvane {

// The file type of the data files in the freedesktop MIME database.
inline constexpr const char* kKrvMimeType = "application/x-korvane";

// One argument of an Exec line, always quoted: the quoting and escaping rules of the
// Desktop Entry specification, then the escapes of its string values, so that any
// folder name, blanks, quotes, backslashes and percent signs included, starts the
// program it names.
std::string QuoteExecArgument(const std::string& argument);

// The application entry "Korvane" that opens ".krv" files with the program at
// `programPath`.
std::string DesktopEntryText(const std::string& programPath);

// The launcher on the desktop: starts `target` without arguments.
std::string ShortcutText(const std::string& target, const std::string& description);

// The shared-mime-info package that defines the ".krv" type.
std::string MimePackageText();

}  // namespace korvane
