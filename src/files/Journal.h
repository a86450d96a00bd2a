#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvane {

// One record of a journal as read back.
struct JournalRecord {
    uint64_t seq = 0;
    std::string bytes;
};

// What a journal file holds: its valid records in order. A record cut short by a kill or
// damaged on disk ends the reading; `validBytes` is where the valid part ends, so that a
// journal taken over can be cut there before it grows on.
struct JournalContents {
    std::vector<JournalRecord> records;
    uint64_t validBytes = 0;
    int error = 0;  // errno of the read; a file that is no journal gives EINVAL
};
JournalContents ReadJournal(const std::string& path);

// An append-only file of records, each with its length, its sequence number and a
// checksum. Appending costs the caller a move into a queue; a writer thread of the
// journal's own writes what has gathered in one go and syncs it (fdatasync) before it
// counts as durable. Other threads may wait for a record to be on disk (WaitDurable).
// The file is made 0600; its folder is the caller's (the private recovery folder).
class Journal {
public:
    // The journal's file; nothing is written before Start. Sequence numbers start after
    // `lastSeq`, so that they never repeat one a recovery copy beside it names.
    explicit Journal(std::string path, uint64_t lastSeq = 0)
        : lastSeq_(lastSeq), processed_(lastSeq), path_(std::move(path)) {}
    // Writes everything handed so far, then stops.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // A new journal whose first record is `base`: written to a temporary file, synced and
    // renamed over whatever was there, so a kill leaves the old journal or the new one.
    // Returns the base record's sequence number.
    uint64_t Start(std::string base);
    // Goes on in the journal `path` a killed session left (its records were replayed):
    // the file is cut after its valid part, becomes this journal's file, and the sequence
    // numbers go on after `lastSeq`.
    void Continue(const std::string& path, uint64_t validBytes, uint64_t lastSeq);
    // Queues a record; returns its sequence number. Without a file (before Start, after
    // Remove) the record is counted as failed.
    uint64_t Append(std::string bytes);
    // Removes the file once what is queued before is done; appends fail until the next
    // Start.
    void Remove();

    // Blocks until the record `seq` is on disk (true) or its write failed (false). Meant
    // for threads that must not answer before the record is safe; never the window's.
    bool WaitDurable(uint64_t seq);
    // Waits until everything queued so far is done.
    void Flush();
    // The sequence number of the last record queued; 0 before the first.
    uint64_t LastSeq();
    // Records queued since the last Start or Continue, the base not counted.
    uint64_t StepsSinceStart();
    // The errno of the last write that failed since the last one that worked; 0 when the
    // last write worked.
    int LastError();

private:
    enum class OpKind { Start, Continue, Append, Remove };
    struct Op {
        OpKind kind = OpKind::Append;
        uint64_t seq = 0;  // Start and Append
        std::string path;  // Continue
        std::string bytes;
        uint64_t validBytes = 0;  // Continue
    };

    void Queue(Op op);
    void Work();
    // The writer thread's steps; each returns 0 or an errno.
    int DoStart(const Op& op);
    int DoContinue(const Op& op);
    int DoAppend(const std::vector<Op>& batch);
    void DoRemove();
    void Failed(uint64_t from, uint64_t to);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Op> queue_;
    uint64_t lastSeq_ = 0;    // the last number given
    uint64_t processed_ = 0;  // every record up to here is done, written or failed
    uint64_t stepsSinceStart_ = 0;
    std::vector<std::pair<uint64_t, uint64_t>> failed_;  // ranges of records not written
    int lastError_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;

    // The writer thread's own (Continue hands it the new path).
    std::string path_;
    int fd_ = -1;
    int openError_ = 0;  // why the last start or continue left no file
    uint64_t size_ = 0;  // bytes of the file that hold valid records
};

// Exposed for the tests: the bytes of one record as the file holds them.
std::string JournalRecordBytes(uint64_t seq, std::string_view payload);

}  // namespace korvane
