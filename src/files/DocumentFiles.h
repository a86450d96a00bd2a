#pragma once

#include <cstdint>
#include <string>

#include "files/KrvReader.h"

namespace korvane {

class AppPaths;
class CKVDoc;
class Clock;
class RecentFileList;
class UserPrompt;

// What loading and saving need from the application. The window passes all of it;
// the command-line tool passes no recent-file list and no backup folder.
struct FileContext {
    CKVDoc& doc;
    UserPrompt& prompt;
    const Clock& clock;
    RecentFileList* recent = nullptr;       // null: no recent-file list
    const AppPaths* backupPaths = nullptr;  // null: no backup archive after a load
    std::string* dataFolder = nullptr;      // the main window's data folder; may be null
    // A text cut short is refused as not well-formed instead of giving what was read up to
    // the cut: a watch must not take a file that another program is still writing.
    bool wholeFileOnly = false;
    // Set by LoadFile: whether the file's text ended (cut short, or at a NUL byte) before
    // its document did, and at which byte (the records before it are loaded, as the file
    // format wants; the caller tells the user, IncompleteFileText), and how many texts
    // were cut (ShortenedTextsText).
    ReadReport report = {};
    // Set by LoadFile: a backup was due (a file loaded, a backup folder given) but could
    // not be made (a program folder the user may not write to).
    bool backupFailed = false;
};

// Empties the document, reads the data file at `path` and fills the document from it.
// Every failure is shown through the prompt (an empty file shows nothing). Afterwards
// the document is not modified and its title is its file path; the caller shortens the
// title to the file name after an open by path. A file that fails to parse or is of a
// newer version leaves no file path, so that a later save cannot overwrite it unasked.
// True only when the file was read and accepted.
bool LoadFile(FileContext& context, const std::string& path);

// Writes the document to its file path (which must not be empty) through a temporary
// file in the same folder that replaces the old file only once it is complete. On
// success the modified flag is cleared and the path goes to the top of the recent-file
// list; a failure is shown through the prompt and leaves the old file and the flag as
// they were. The title becomes the file path either way.
bool SaveFile(FileContext& context);

// The warning for a file that was read only in part: which file, where reading stopped
// and how many records came before ("Die Datei ist unvollständig …").
std::string IncompleteFileText(const std::string& path, uint64_t stoppedAt, const CKVDoc& doc);

// The warning for texts longer than any real name, which were cut on loading.
std::string ShortenedTextsText(size_t count);

}  // namespace korvane
