#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/DateTime.h"

namespace korvane {

// A recovery copy that a session which no longer runs left behind.
struct RecoveryCopy {
    std::string id;
    std::string copyPath;      // the .krv text of the document
    std::string originalPath;  // the document's own file; empty: "Unbenannt"
    DateTime time;             // when the copy was written (local time)
};

// What one write of the copy holds.
struct RecoverySnapshot {
    std::string text;  // WriteKrvDaten of the document
    std::string originalPath;
    DateTime time;  // invalid: the file's own time is taken when it is offered
};

// The recovery folder of the program folder. Each running session owns the files
// "<id>.krv" (the copy), "<id>.info" (original path and time) and "<id>.lock", which it
// holds locked (flock) while it lives; a killed process loses its lock, so copies with a
// free lock are the ones to offer. The folder is made 0700 and every file 0600: the copy
// holds addresses and birth dates. Every step returns 0 or an errno.
class RecoveryStore {
public:
    explicit RecoveryStore(std::string folder);
    ~RecoveryStore();  // releases the locks; the files stay for the next start
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const std::string& Folder() const { return folder_; }
    // Replaces this session's copy and index, each through a synced temporary file.
    int Write(const RecoverySnapshot& snapshot);
    // Removes this session's copy and index; the session keeps its lock.
    void Remove();
    // This session's copy path; empty before the first write.
    std::string CopyPath() const;

    // The copies of sessions that are gone, newest first. Each one stays locked by this
    // store until it is adopted or discarded, so that a second program starting at the
    // same time cannot offer it too.
    std::vector<RecoveryCopy> Orphans();
    // Takes an orphan over as this session's own copy (it was restored). Only before the
    // session's first write.
    void Adopt(const RecoveryCopy& copy);
    // Removes an orphan's files.
    void Discard(const RecoveryCopy& copy);

private:
    int EnsureSession();
    std::string FileOf(const std::string& id, const char* ext) const;

    std::string folder_;
    std::string id_;  // empty: no session files yet
    int lockFd_ = -1;
    std::map<std::string, int> orphanLocks_;  // id -> locked fd
};

// The index file's text, and back; exposed for the tests.
std::string RecoveryIndexText(const std::string& originalPath, const DateTime& time);
bool ParseRecoveryIndex(const std::string& text, std::string& originalPath, DateTime& time);

}  // namespace korvane
