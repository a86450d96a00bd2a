#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace korvane {

// What a session which no longer runs left behind: its recovery copy, its journal of
// steps, or both.
struct RecoveryCopy {
    std::string id;
    std::string copyPath;              // the .krv text of the document; empty without a copy
    std::string journalPath;           // the journal of the session's steps; empty without one
    std::string originalPath;          // the document's own file; empty: "Unbenannt"
    DateTime time;                     // when the copy or the journal was last written (local time)
    uint64_t journalSeq = 0;           // the journal's last step the copy holds; 0: unknown
    std::optional<uint32_t> checksum;  // of the copy's bytes as written
};

// What one write of the copy holds.
struct RecoverySnapshot {
    std::string text;  // WriteKrvDaten of the document
    std::string originalPath;
    DateTime time;            // invalid: the file's own time is taken when it is offered
    uint64_t journalSeq = 0;  // the journal's last step the text holds
};

// The checksum the index keeps of a copy's bytes, so that a copy written without its
// index (a kill between the two) is not taken for the state the index names.
uint32_t RecoveryChecksum(std::string_view bytes);

// The recovery folder of the program folder. Each running session owns the files
// "<id>.krv" (the copy), "<id>.info" (original path, time, the journal's step the copy
// holds and its checksum), "<id>.journal" (written by files/Journal) and "<id>.lock",
// which it holds locked (flock) while it lives; a killed process loses its lock, so
// copies and journals with a free lock are the ones to offer. The folder is made 0700 and every
// file 0600: the copy holds addresses and birth dates. Every step returns 0 or an errno.
class RecoveryStore {
public:
    explicit RecoveryStore(std::string folder);
    ~RecoveryStore();  // releases the locks; the files stay for the next start
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const std::string& Folder() const { return folder_; }
    // Makes the folder and takes this session's id and lock now (the journal needs its
    // path before the first copy). Returns 0 or an errno.
    int Open();
    // This session's journal path; empty before the session is open.
    std::string JournalPath() const;
    // Replaces this session's copy and index, each through a synced temporary file.
    int Write(const RecoverySnapshot& snapshot);
    // Removes this session's copy and index; the session keeps its lock. The journal is
    // its writer's to remove.
    void Remove();
    // This session's copy path; empty before the first write.
    std::string CopyPath() const;

    // The copies of sessions that are gone, newest first. Each one stays locked by this
    // store until it is adopted or discarded, so that a second program starting at the
    // same time cannot offer it too.
    std::vector<RecoveryCopy> Orphans();
    // Takes an orphan over as this session's own copy and journal (it was restored); the
    // session's own files and lock go. Before the session's first copy; its journal must
    // be removed by its writer first.
    void Adopt(const RecoveryCopy& copy);
    // Removes an orphan's files, its journal too.
    void Discard(const RecoveryCopy& copy);

private:
    int EnsureSession();
    std::string FileOf(const std::string& id, const char* ext) const;

    std::string folder_;
    std::string id_;  // empty: no session files yet
    int lockFd_ = -1;
    bool hasCopy_ = false;                    // this session's copy is on disk
    std::map<std::string, int> orphanLocks_;  // id -> locked fd
};

// The index file's text, and back; exposed for the tests. An index without a step
// number or checksum (written before the journal) reads as 0 and none.
std::string RecoveryIndexText(const std::string& originalPath, const DateTime& time,
                              uint64_t journalSeq = 0,
                              std::optional<uint32_t> checksum = std::nullopt);
bool ParseRecoveryIndex(const std::string& text, std::string& originalPath, DateTime& time);
bool ParseRecoveryIndex(const std::string& text, RecoveryCopy& copy);

}  // namespace korvane
