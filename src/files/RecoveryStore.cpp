/*
 * Keeps crash-recovery copies of open documents in a private folder. Each session claims a random
 * id by creating "<id>.lock" exclusively and holding an flock on it; its copy, index and journal
 * are files of the same id with their own extensions. Write stores the copy and then its index,
 * Remove deletes both once changes are saved, and the destructor drops the lock file only when
 * neither copy nor journal is left. Orphans finds ids whose lock no running process holds, keeps
 * those locks open and lists them newest first. Adopt and Discard act only on ids that Orphans
 * locked in this same object.
 */
#include "files/RecoveryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/AppPaths.h"
#include "core/AtomicFile.h"
#include "core/WholeFile.h"

namespace korvane {

namespace {

constexpr const char* kCopy = ".krv";
constexpr const char* kIndex = ".info";
constexpr const char* kLock = ".lock";
constexpr const char* kJournal = ".journal";
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

// Six bytes give a 12-character hex id. When getrandom cannot deliver all six at once, the
// monotonic nanoseconds mixed with the pid stand in, each byte taking the value after another
// 7-bit shift; a clash is caught by EnsureSession's O_EXCL and retried.
std::string RandomId() {
    unsigned char random[6] = {};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Creating the lock file with O_EXCL finds an id that is taken.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t v = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 30);
        for (unsigned char& c : random) c = static_cast<unsigned char>(v >>= 7);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char c : random) {
        id += kHex[c >> 4];
        id += kHex[c & 15];
    }
    return id;
}

// Written through a temporary file that is made private before it holds a byte.
int WritePrivate(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    int error = file.Open();
    if (error) return error;
    // The mode is set on the temporary file before any byte is written, so the text is never
    // readable by others.
    if (chmod(file.TempPath().c_str(), kFileMode) != 0) return errno;
    if ((error = file.Append(bytes)) != 0) return error;
    return file.Commit();
}

// Local time of the last modification; an invalid DateTime when stat or the conversion fails.
DateTime FileTime(const std::string& path) {
    struct stat st {};
    tm local{};
    if (stat(path.c_str(), &st) != 0 || !localtime_r(&st.st_mtime, &local)) return {};
    return DateTime::Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
}

// The temporary files of a session's writes that a kill left: ".<id>.krv.krv-tmp-...".
void RemoveTemporaries(const std::string& folder, const std::string& id) {
    // With id "0123456789ab" the prefix is ".0123456789ab.", so only that session's temporaries
    // match, never the files of an id that merely starts the same way.
    const std::string prefix = "." + id + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir))
        if (std::string_view(entry->d_name).substr(0, prefix.size()) == prefix)
            unlinkat(dirfd(dir), entry->d_name, 0);
    closedir(dir);
}

// Strictly longer, so a file named only ".krv" or ".lock" yields no empty id.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

// zlib takes lengths as uInt, so the text is fed in parts of at most 1 GiB; chaining the parts
// gives the same CRC as a single call.
uint32_t RecoveryChecksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (!bytes.empty()) {
        const size_t part = std::min<size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(part));
        bytes.remove_prefix(part);
    }
    return static_cast<uint32_t>(crc);
}

// A zero journalSeq or an absent checksum leaves its line out, and an invalid time leaves "zeit="
// empty; ParseRecoveryIndex expects the lines in exactly this order.
std::string RecoveryIndexText(const std::string& originalPath, const DateTime& time,
                              uint64_t journalSeq, std::optional<uint32_t> checksum) {
    char stamp[32] = "";
    if (time.valid)
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                      time.day, time.hour, time.minute, time.second);
    std::string text = std::string("zeit=") + stamp + "\n";
    if (journalSeq != 0) text += "schritt=" + std::to_string(journalSeq) + "\n";
    if (checksum) text += "pruefsumme=" + std::to_string(*checksum) + "\n";
    // The path comes last and runs to the end: a file name may hold a line break.
    return text + "datei=" + originalPath;
}

// An unreadable or empty stamp gives an invalid time, but the index still parses. The %c makes a
// stamp with trailing characters count seven fields, so it is rejected too.
bool ParseRecoveryIndex(const std::string& text, RecoveryCopy& copy) {
    if (text.rfind("zeit=", 0) != 0) return false;
    size_t eol = text.find('\n');
    if (eol == std::string::npos) return false;
    int y, mo, d, h, mi, s;
    char extra;
    const std::string stamp = text.substr(5, eol - 5);
    if (std::sscanf(stamp.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &extra) ==
        6)
        copy.time = DateTime::Make(y, mo, d, h, mi, s);
    else
        copy.time = {};
    copy.journalSeq = 0;
    copy.checksum.reset();
    size_t pos = eol + 1;
    auto number = [&](const char* key, size_t& next) -> std::optional<uint64_t> {
        const size_t keyLength = std::strlen(key);
        if (text.compare(pos, keyLength, key) != 0) return std::nullopt;
        next = text.find('\n', pos);
        if (next == std::string::npos) return std::nullopt;
        const std::string digits = text.substr(pos + keyLength, next - pos - keyLength);
        // At most 19 digits stays below 2^64, so stoull cannot throw on overflow.
        if (digits.empty() || digits.size() > 19 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoull(digits);
    };
    size_t next = 0;
    if (std::optional<uint64_t> seq = number("schritt=", next)) {
        copy.journalSeq = *seq;
        pos = next + 1;
    }
    // A checksum above 32 bits leaves pos on its own line, so the datei= check below fails and the
    // whole index is rejected.
    if (std::optional<uint64_t> sum = number("pruefsumme=", next); sum && *sum <= UINT32_MAX) {
        copy.checksum = static_cast<uint32_t>(*sum);
        pos = next + 1;
    }
    if (text.compare(pos, 6, "datei=") != 0) return false;
    copy.originalPath = text.substr(pos + 6);
    return true;
}

bool ParseRecoveryIndex(const std::string& text, std::string& originalPath, DateTime& time) {
    RecoveryCopy copy;
    if (!ParseRecoveryIndex(text, copy)) return false;
    originalPath = copy.originalPath;
    time = copy.time;
    return true;
}

// The trailing slash lets FileOf join folder and name directly; an empty folder stays empty,
// making every path relative.
RecoveryStore::RecoveryStore(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

RecoveryStore::~RecoveryStore() {
    if (lockFd_ >= 0) {
        // A session without a copy leaves nothing behind; one with a copy keeps its files
        // for the next start, like a killed one.
        struct stat st {};
        if (stat(FileOf(id_, kCopy).c_str(), &st) != 0 &&
            stat(FileOf(id_, kJournal).c_str(), &st) != 0)
            ::unlink(FileOf(id_, kLock).c_str());
        ::close(lockFd_);
    }
    // Closing the orphans' locks releases them and leaves their files for a later start.
    for (auto& [id, fd] : orphanLocks_) ::close(fd);
}

std::string RecoveryStore::FileOf(const std::string& id, const char* ext) const {
    return folder_ + id + ext;
}

std::string RecoveryStore::CopyPath() const {
    return hasCopy_ ? FileOf(id_, kCopy) : std::string();
}

int RecoveryStore::Open() {
    return EnsureSession();
}

std::string RecoveryStore::JournalPath() const {
    return id_.empty() ? std::string() : FileOf(id_, kJournal);
}

// Returns at once once a lock is held. Otherwise it makes the folder, restricts it to the owner
// and tries up to 100 ids, giving EEXIST when all are taken.
int RecoveryStore::EnsureSession() {
    if (lockFd_ >= 0) return 0;
    // errno may still be 0 when MakeFolders fails, so EIO stands for it.
    if (!MakeFolders(folder_)) return errno ? errno : EIO;
    // Tightened also when the folder was there before: it is the program's own.
    if (chmod(folder_.c_str(), kFolderMode) != 0) return errno;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string id = RandomId();
        int fd =
            ::open(FileOf(id, kLock).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // The lock file was just created exclusively, so a failing flock is a real error; the file
        // is removed rather than left looking like an orphan.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            ::unlink(FileOf(id, kLock).c_str());
            ::close(fd);
            return error;
        }
        id_ = id;
        lockFd_ = fd;
        return 0;
    }
    return EEXIST;
}

int RecoveryStore::Write(const RecoverySnapshot& snapshot) {
    if (int error = EnsureSession()) return error;
    // The copy first: a copy without its index is still offered ("Unbenannt").
    if (int error = WritePrivate(FileOf(id_, kCopy), snapshot.text)) return error;
    hasCopy_ = true;
    // The checksum is taken over the same text as the copy, so the index can later be checked
    // against the copy it describes.
    return WritePrivate(FileOf(id_, kIndex),
                        RecoveryIndexText(snapshot.originalPath, snapshot.time, snapshot.journalSeq,
                                          RecoveryChecksum(snapshot.text)));
}

// The lock and the journal stay, so the session keeps its id and later writes reuse it.
void RecoveryStore::Remove() {
    if (id_.empty()) return;
    hasCopy_ = false;
    ::unlink(FileOf(id_, kCopy).c_str());
    ::unlink(FileOf(id_, kIndex).c_str());
    RemoveTemporaries(folder_, id_);
    // A copy that came back after a power loss would offer changes that were saved.
    SyncFolder(folder_);
}

std::vector<RecoveryCopy> RecoveryStore::Orphans() {
    std::vector<std::string> ids;
    if (DIR* dir = opendir(folder_.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            std::string_view name = entry->d_name;
            // Names starting with a dot are skipped, which also keeps RemoveTemporaries' files out
            // of the id list.
            if (name.empty() || name[0] == '.') continue;  // also AtomicFile's temporaries
            for (const char* ext : {kCopy, kIndex, kLock, kJournal}) {
                if (!EndsWith(name, ext)) continue;
                ids.emplace_back(name.substr(0, name.size() - std::string_view(ext).size()));
                break;
            }
        }
        closedir(dir);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    std::vector<RecoveryCopy> found;
    for (const std::string& id : ids) {
        if (id == id_ || orphanLocks_.count(id)) continue;
        // Without O_EXCL, an id left with only a copy or a journal gets a fresh lock file, which
        // it can hold at once.
        int fd = ::open(FileOf(id, kLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // a session that still runs
            continue;
        }
        RecoveryCopy copy;
        copy.id = id;
        struct stat st {};
        if (stat(FileOf(id, kCopy).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            copy.copyPath = FileOf(id, kCopy);
        if (stat(FileOf(id, kJournal).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            copy.journalPath = FileOf(id, kJournal);
        // Such an id is cleaned up entirely while its lock is still held, so no other process can
        // claim it halfway.
        if (copy.copyPath.empty() && copy.journalPath.empty()) {
            // An index or lock without a copy or a journal: nothing to offer.
            ::unlink(FileOf(id, kIndex).c_str());
            ::unlink(FileOf(id, kLock).c_str());
            RemoveTemporaries(folder_, id);
            ::close(fd);
            continue;
        }
        WholeFile index;
        // The index is read only when there is a copy; a journal-only id gets no path, time, step
        // or checksum from it.
        if (copy.copyPath.empty() || index.Read(FileOf(id, kIndex)) != 0 ||
            !ParseRecoveryIndex(std::string(index.View()), copy)) {
            copy.originalPath.clear();
            copy.time = {};
            copy.journalSeq = 0;
            copy.checksum.reset();
        }
        if (!copy.time.valid && !copy.copyPath.empty()) copy.time = FileTime(copy.copyPath);
        // The journal goes on after the copy: its time is that of the last change.
        if (!copy.journalPath.empty()) {
            const DateTime journalTime = FileTime(copy.journalPath);
            if (journalTime.valid && (!copy.time.valid || journalTime.CompareFields(copy.time) > 0))
                copy.time = journalTime;
        }
        // The lock stays open until Adopt, Discard or the destructor, so a second instance cannot
        // offer the same copy meanwhile.
        orphanLocks_[id] = fd;
        found.push_back(std::move(copy));
    }
    // Newest first; stable_sort keeps the id order among copies with equal times.
    std::stable_sort(found.begin(), found.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.time.CompareFields(b.time) > 0;
    });
    return found;
}

// Ignores copies that Orphans did not lock in this object. The session's own copy, index and lock
// are removed before the adopted id and its held lock become the session's.
void RecoveryStore::Adopt(const RecoveryCopy& copy) {
    auto it = orphanLocks_.find(copy.id);
    if (it == orphanLocks_.end()) return;
    if (lockFd_ >= 0) {
        // The session's own files give way to the ones taken over.
        Remove();
        ::unlink(FileOf(id_, kLock).c_str());
        ::close(lockFd_);
        lockFd_ = -1;
    }
    id_ = copy.id;
    lockFd_ = it->second;
    hasCopy_ = !copy.copyPath.empty();
    orphanLocks_.erase(it);
}

// All four files and any temporaries go, and the folder is synced before the lock is closed, so no
// other process can take the id while its files are still being removed.
void RecoveryStore::Discard(const RecoveryCopy& copy) {
    auto it = orphanLocks_.find(copy.id);
    if (it == orphanLocks_.end()) return;
    ::unlink(FileOf(copy.id, kCopy).c_str());
    ::unlink(FileOf(copy.id, kIndex).c_str());
    ::unlink(FileOf(copy.id, kJournal).c_str());
    ::unlink(FileOf(copy.id, kLock).c_str());
    RemoveTemporaries(folder_, copy.id);
    SyncFolder(folder_);
    ::close(it->second);
    orphanLocks_.erase(it);
}

}  // namespace korvane
