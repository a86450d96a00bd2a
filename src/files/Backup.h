#pragma once

#include <optional>
#include <string>

#include "core/DateTime.h"

namespace korvane {

class AppPaths;
class Clock;

// The archive name of a backup: the data file's name without folder and extension,
// then the moment of the backup ("Meisterschaft 2021-20210527-182110.zip"). Each
// part of the moment is -1 when the clock cannot be read.
std::string BackupArchiveName(const std::string& filePath, const std::optional<DateTime>& now);

// Packs the data file at `filePath` into a new archive in the program's "Backup"
// folder, creating the folder when needed. Returns the zip result code; -1 when there
// is no file path or the folder cannot be made. Failures are silent by design: the
// load that asked for the backup has already succeeded.
// `archive` (when given) receives the archive's path.
int MakeBackup(const std::string& filePath, const AppPaths& paths, const Clock& clock,
               std::string* archive = nullptr);

}  // namespace korvane
