/*
 * Keeps a journal file of numbered records. The file starts with an eight-byte magic; each record
 * is a little-endian 4-byte payload length, an 8-byte sequence number, the payload, and a CRC-32
 * over all of these. Start, Continue, Append and Remove only number a step under the mutex and
 * queue it; one worker thread, started by the first queued step, carries the steps out in queue
 * order, so the descriptor, size, path and open error are touched only by that thread and by the
 * destructor after the join. WaitDurable and Flush block on done_ until the worker has passed a
 * number or emptied the queue. ReadJournal parses such a file up to its first damaged record.
 */
#include "files/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/WholeFile.h"

namespace korvane {

namespace {

constexpr char kMagic[8] = {'K', 'V', 'J', 'O', 'U', 'R', '0', '1'};
// With these, a record with an empty payload takes 16 bytes; one of 5 payload bytes takes 21.
constexpr size_t kHead = 4 + 8;  // length, sequence number
constexpr size_t kTail = 4;      // checksum
// A record longer than this is taken for damage (the largest step, a whole competition
// of 20,000 shooters, is a few megabytes).
constexpr uint64_t kLongestRecord = uint64_t{1} << 30;
// The failed ranges kept for WaitDurable; older ones are forgotten.
constexpr size_t kFailedKept = 256;

// Lowest byte first: 0x0102 in 2 bytes gives 0x02, then 0x01.
void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The cast to unsigned char keeps a byte of 0x80 or above from being sign-extended into the higher
// bits.
uint64_t GetLe(const char* p, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return value;
}

uint32_t Checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: a long record goes in parts.
    while (!bytes.empty()) {
        // 1 << 30 fits any uInt, and the crc carried over makes the parts add up to the CRC of the
        // whole.
        const size_t part = std::min<size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(part));
        bytes.remove_prefix(part);
    }
    return static_cast<uint32_t>(crc);
}

// write may take fewer bytes than offered, so it loops; an interrupted call is retried, any other
// failure returns its errno.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Keeps the trailing slash: "a/b.j" gives "a/", a bare name gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

// The checksum covers the length and sequence number as well, so a damaged header fails the check
// like a damaged payload.
std::string JournalRecordBytes(uint64_t seq, std::string_view payload) {
    std::string out;
    out.reserve(kHead + payload.size() + kTail);
    PutLe(out, payload.size(), 4);
    PutLe(out, seq, 8);
    out += payload;
    PutLe(out, Checksum(out), 4);
    return out;
}

// Reads the whole file, then takes records while at least a header and tail remain. It fails with
// the read's error, or EINVAL without the magic. validBytes ends after the last good record, which
// is where Continue cuts the file.
JournalContents ReadJournal(const std::string& path) {
    JournalContents contents;
    WholeFile file;
    if ((contents.error = file.Read(path)) != 0) return contents;
    const std::string_view data = file.View();
    if (data.size() < sizeof kMagic || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) {
        contents.error = EINVAL;
        return contents;
    }
    size_t pos = sizeof kMagic;
    uint64_t lastSeq = 0;
    while (data.size() - pos >= kHead + kTail) {
        const uint64_t length = GetLe(data.data() + pos, 4);
        const uint64_t seq = GetLe(data.data() + pos + 4, 8);
        // The loop has left at least kHead + kTail bytes, so this subtraction cannot wrap.
        if (length > kLongestRecord || data.size() - pos - kHead - kTail < length) break;
        const std::string_view covered = data.substr(pos, kHead + length);
        if (GetLe(data.data() + pos + kHead + length, 4) != Checksum(covered)) break;
        // Numbers must rise strictly; starting from 0, a first record numbered 0 also ends the
        // reading.
        if (seq <= lastSeq) break;
        contents.records.push_back({seq, std::string(covered.substr(kHead))});
        lastSeq = seq;
        pos += kHead + length + kTail;
    }
    contents.validBytes = pos;
    return contents;
}

// The worker leaves only once the queue is empty, so steps still queued are carried out before the
// join.
Journal::~Journal() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (fd_ >= 0) ::close(fd_);
}

void Journal::Queue(Op op) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(op));
        // Started under the lock, so at most one worker exists.
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

uint64_t Journal::Start(std::string base) {
    Op op;
    op.kind = OpKind::Start;
    op.bytes = std::move(base);
    {
        std::lock_guard lock(mutex_);
        // Numbered under the lock, so numbers follow the order of the calls.
        op.seq = ++lastSeq_;
        stepsSinceStart_ = 0;
    }
    const uint64_t seq = op.seq;
    Queue(std::move(op));
    return seq;
}

void Journal::Continue(const std::string& path, uint64_t validBytes, uint64_t lastSeq) {
    Op op;
    op.kind = OpKind::Continue;
    op.path = path;
    op.validBytes = validBytes;
    {
        std::lock_guard lock(mutex_);
        // Numbers are never given twice, also not across a journal taken over.
        lastSeq_ = std::max(lastSeq_, lastSeq);
        // Raising processed_ lets WaitDurable return at once for the numbers already in the file
        // taken over.
        processed_ = std::max(processed_, lastSeq);
        stepsSinceStart_ = 0;
    }
    Queue(std::move(op));
}

// The returned number is what WaitDurable takes.
uint64_t Journal::Append(std::string bytes) {
    Op op;
    op.kind = OpKind::Append;
    op.bytes = std::move(bytes);
    {
        std::lock_guard lock(mutex_);
        op.seq = ++lastSeq_;
        ++stepsSinceStart_;
    }
    const uint64_t seq = op.seq;
    Queue(std::move(op));
    return seq;
}

void Journal::Remove() {
    {
        std::lock_guard lock(mutex_);
        stepsSinceStart_ = 0;
    }
    Op op;
    op.kind = OpKind::Remove;
    Queue(std::move(op));
}

void Journal::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopped with nothing left to do
        Op op = std::move(queue_.front());
        queue_.pop_front();
        // The appends that gathered behind it go to disk with one write and one sync.
        std::vector<Op> batch;
        if (op.kind == OpKind::Append) {
            batch.push_back(std::move(op));
            // Only appends directly behind each other are merged; a Start or Remove between them
            // keeps its place in the order.
            while (!queue_.empty() && queue_.front().kind == OpKind::Append) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        // busy_ keeps Flush waiting while a step runs with the lock released.
        busy_ = true;
        lock.unlock();
        int error = 0;
        uint64_t first = 0, last = 0;
        switch (op.kind) {
            case OpKind::Start:
                error = DoStart(op);
                first = last = op.seq;
                break;
            case OpKind::Continue:
                error = DoContinue(op);
                break;
            case OpKind::Append:
                error = DoAppend(batch);
                first = batch.front().seq;
                last = batch.back().seq;
                break;
            case OpKind::Remove:
                DoRemove();
                break;
        }
        lock.lock();
        // Continue and Remove leave first at 0, so only starts and appends enter the failed
        // ranges.
        if (error != 0 && first != 0) Failed(first, last);
        // A Remove leaves the last error of the steps before it standing.
        if (op.kind != OpKind::Remove) lastError_ = error;
        processed_ = std::max(processed_, last);
        busy_ = false;
        done_.notify_all();
    }
}

// Adjacent ranges merge: (3,5) followed by (6,8) becomes (3,8); past kFailedKept ranges the oldest
// is dropped.
void Journal::Failed(uint64_t from, uint64_t to) {
    if (!failed_.empty() && failed_.back().second + 1 == from)
        failed_.back().second = to;
    else
        failed_.emplace_back(from, to);
    if (failed_.size() > kFailedKept) failed_.erase(failed_.begin());
}

int Journal::DoStart(const Op& op) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    if (path_.empty()) return ENOENT;
    // The new journal is complete before it replaces the old one. The temporary file's
    // name starts with a dot, as those of the recovery copy do.
    const size_t slash = path_.rfind('/') + 1;  // npos + 1 == 0
    // For "/d/x.j" the temporary file is "/d/.x.j.neu".
    const std::string temp = path_.substr(0, slash) + "." + path_.substr(slash) + ".neu";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return openError_ = errno;
    std::string bytes(kMagic, sizeof kMagic);
    bytes += JournalRecordBytes(op.seq, op.bytes);
    // O_TRUNC on an existing temporary file keeps its old mode; fchmod sets 0600 in every case.
    int error = fchmod(fd, 0600) != 0 ? errno : 0;
    if (!error) error = WriteAll(fd, bytes);
    if (!error && fdatasync(fd) != 0) error = errno;
    // The rename comes only after the data is synced, so the path names either the old journal or
    // the complete new one.
    if (!error && ::rename(temp.c_str(), path_.c_str()) != 0) error = errno;
    if (error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return openError_ = error;
    }
    openError_ = 0;
    SyncFolder(FolderOf(path_));
    fd_ = fd;
    size_ = bytes.size();
    return 0;
}

// The file keeps only the validBytes that ReadJournal accepted; appends then go on from there.
int Journal::DoContinue(const Op& op) {
    if (fd_ >= 0) ::close(fd_);
    path_ = op.path;
    size_ = op.validBytes;
    fd_ = ::open(op.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return openError_ = errno;
    // A torn record at the end would hide everything written after it.
    if (ftruncate(fd_, static_cast<off_t>(size_)) != 0 || fdatasync(fd_) != 0) {
        openError_ = errno;
        ::close(fd_);
        fd_ = -1;
        return openError_;
    }
    return openError_ = 0;
}

int Journal::DoAppend(const std::vector<Op>& batch) {
    // Without a file the appends fail as the start or the continue did.
    if (fd_ < 0) return openError_ ? openError_ : EBADF;
    std::string bytes;
    for (const Op& op : batch) bytes += JournalRecordBytes(op.seq, op.bytes);
    int error = 0;
    // Writing at size_ overwrites whatever a failed batch left beyond it.
    if (lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0) error = errno;
    if (!error) error = WriteAll(fd_, bytes);
    if (!error && fdatasync(fd_) != 0) error = errno;
    if (error) {
        // Half a batch would end the reading there; the next batch may work again.
        if (ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        return error;
    }
    size_ += bytes.size();
    return 0;
}

// Its failures are neither returned nor kept in lastError_.
void Journal::DoRemove() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty() && ::unlink(path_.c_str()) == 0) SyncFolder(FolderOf(path_));
    size_ = 0;
}

// False for 0 or a number not yet given; otherwise waits until the worker has passed the number
// and answers whether it was written.
bool Journal::WaitDurable(uint64_t seq) {
    std::unique_lock lock(mutex_);
    if (seq == 0 || seq > lastSeq_) return false;
    done_.wait(lock, [&] { return processed_ >= seq; });
    for (const auto& [from, to] : failed_)
        if (seq >= from && seq <= to) return false;
    // A record older than the ranges kept may have failed unseen; say so only when no
    // failure was forgotten.
    return failed_.size() < kFailedKept || seq > failed_.front().first;
}

void Journal::Flush() {
    std::unique_lock lock(mutex_);
    // Returns once every step queued so far has been carried out, whatever its result.
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

uint64_t Journal::LastSeq() {
    std::lock_guard lock(mutex_);
    return lastSeq_;
}

uint64_t Journal::StepsSinceStart() {
    std::lock_guard lock(mutex_);
    return stepsSinceStart_;
}

int Journal::LastError() {
    std::lock_guard lock(mutex_);
    return lastError_;
}

}  // namespace korvane
