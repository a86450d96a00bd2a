#pragma once

#include <optional>
#include <string>

#include "core/DateTime.h"

namespace korvane {

// Packs one file into a zip archive with one deflated entry.
class CZipFunctions {
public:
    enum Result : int {
        kOk = 0,
        kNoMemory = 3,                // no memory for the copy buffer
        kSourceUnreadable = 20001,    // the source file cannot be opened for reading
        kReadFailed = 20002,          // reading the source failed while copying
        kWriteFailed = 20004,         // writing compressed data failed
        kCloseEntryFailed = 20005,    // closing the entry failed
        kCloseArchiveFailed = 20006,  // closing the archive failed
        kCreateFailed = 20007,        // the archive or its entry cannot be created
    };

    // The comment every entry carries: 37 characters naming the program.
    static constexpr const char* kEntryComment = "Sicherungskopie erstellt von Korvane.";
    static constexpr size_t kCopyBufferSize = 1 << 20;

    // `entryTime` is the entry's date and time (the local time of the backup); nullopt
    // gives the earliest time a zip entry can carry. With `append` false an archive of
    // that name is replaced; with `keepFolder` false the entry is named by the part of
    // the source path after its last separator. A new archive is removed again when
    // the result is not kOk.
    static int Zip(const std::string& archivePath, const std::string& sourcePath, bool append,
                   bool keepFolder, const std::optional<DateTime>& entryTime);
};

}  // namespace korvane
