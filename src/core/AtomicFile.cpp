#include "core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "core/FileErrors.h"
#include "core/Text.h"

namespace korvane {

namespace {

TempFileOpener tempFileOpener = nullptr;  // null: open(2)

std::atomic<DeviceOutputs> deviceOutputs{DeviceOutputs::WriteInto};

// How much a growing file collects before its write-back is started.
constexpr uint64_t kWriteBackChunk = 4u << 20;

int OpenTempFile(const char* path, int flags, unsigned mode) {
    return tempFileOpener ? tempFileOpener(path, flags, mode)
                          : ::open(path, flags, static_cast<mode_t>(mode));
}

// The file a write replaces: the target of a symbolic link rather than the link.
std::string ResolvedTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

constexpr size_t kSuffixLength = 6;

// The temporary files of FIFO and device outputs: "<TMPDIR>/korvane-out-<pid>-XXXXXX".
constexpr std::string_view kOutputTempPrefix = "korvane-out-";
std::string OutputTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}
// The name is cut so that prefix and suffix stay within the 255 bytes of a file name.
constexpr size_t kNameKept = 200;

// ".<name>.krv-tmp-": what the names of the target's temporary files begin with.
std::string TempPrefix(const std::string& target) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, a false positive) when it
    // inlines "literal" + std::string here at -O3.
    std::string prefix(1, '.');
    prefix.append(FileNameOf(target), 0, kNameKept).append(".krv-tmp-");
    return prefix;
}

std::string RandomSuffix() {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kSuffixLength] = {};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Any value will do: creating the file with O_EXCL finds a name that is taken.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t v = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 30);
        for (unsigned char& c : random) c = static_cast<unsigned char>(v >>= 5);
    }
    std::string suffix;
    for (unsigned char c : random) suffix += kChars[c % (sizeof kChars - 1)];
    return suffix;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The temporary files that are open, for the signal handler. A slot is filled, then
// made ready; the handler takes every ready slot before it removes its file, and a slot
// it took stays its own, so that no slot is reused while the handler reads it. Only
// lock-free atomics, unlinkat and the fields of a ready slot are touched in the handler.
namespace signal_cleanup {

enum SlotState : int { kFree, kFilling, kReady, kTaken };
struct Slot {
    std::atomic<int> state{kFree};
    int dirFd = AT_FDCWD;
    char path[PATH_MAX] = {};
};
constexpr int kSlots = 64;
Slot slots[kSlots];
constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[std::size(kSignals)];
std::atomic<bool> installed{false};

// Returns the slot, or -1 when every slot is taken or the path too long (the file is
// then left to the next writer's clean-up).
int Register(int dirFd, const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        slots[i].dirFd = dirFd;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(kReady);
        return i;
    }
    return -1;
}

void Unregister(int& slot) {
    if (slot < 0) return;
    int expected = kReady;
    slots[slot].state.compare_exchange_strong(expected, kFree);
    slot = -1;
}

void RemoveOnSignal(int sig, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        int expected = kReady;
        if (slot.state.compare_exchange_strong(expected, kTaken))
            unlinkat(slot.dirFd, slot.path, 0);
    }
    errno = savedErrno;
    const struct sigaction& before = previous[sig == SIGINT ? 0 : 1];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    } else {
        // The signal's own end of the program: raised again, it comes once this returns.
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

}  // namespace signal_cleanup

// Temporary files of the target that a killed save or download left behind. A writer
// holds a lock on its file while it lives, and the age keeps a file that was created
// just now (before its lock was taken) out of reach.
void RemoveStaleTempFiles(const std::string& folder, const std::string& prefix,
                          const timespec& openedAt) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + kSuffixLength || name.substr(0, prefix.size()) != prefix)
            continue;
        int fd = ::openat(dirfd(dir), entry->d_name,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        bool stale = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Before(st.st_mtim, openedAt);
        // Where the file system has no locks, the age alone decides; any other failure
        // to lock keeps the file.
        if (stale && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP)
            stale = false;
        if (stale) unlinkat(dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    closedir(dir);
}

int WriteAll(int fd, std::string_view bytes, uint64_t* written) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        left -= static_cast<size_t>(n);
        if (written) *written += static_cast<uint64_t>(n);
    }
    return 0;
}

// Copies the file `in` into `out`. A reader at the other end of a pipe that went away
// makes the write fail with EPIPE rather than end the program by SIGPIPE: the signal is
// blocked meanwhile, and one that this copy raised is taken off again.
int CopyAll(int in, int out) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigemptyset(&pending);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    int error = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) error = errno;
            break;
        }
        error = WriteAll(out, std::string_view(buffer, static_cast<size_t>(n)), nullptr);
        if (error) break;
    }
    if (error == EPIPE && !wasPending) {
        const timespec noWait{};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

// Overwrites an existing regular file in place: truncated, written, synced. Not atomic;
// see WriteFileAtomically for the one case that takes it.
int WriteInPlace(const std::string& target, std::string_view bytes, bool* opened, FileKind kind) {
    const int noFollow = kind == FileKind::Output ? 0 : O_NOFOLLOW;
    int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    if (fd < 0) return errno;
    struct stat st {};
    int error = fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
    if (error) {
        ::close(fd);
        return error;
    }
    if (opened) *opened = true;
    if (::ftruncate(fd, 0) != 0) error = errno;
    if (!error) error = WriteAll(fd, bytes, nullptr);
    if (!error && fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}

}  // namespace

TempFileOpener SetTempFileOpener(TempFileOpener opener) {
    TempFileOpener previous = tempFileOpener;
    tempFileOpener = opener;
    return previous;
}

void SetDeviceOutputs(DeviceOutputs outputs) {
    deviceOutputs.store(outputs);
}

void RemoveTemporariesOnSignals() {
    using namespace signal_cleanup;
    if (installed.exchange(true)) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) != 0) continue;
        if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_sigaction = RemoveOnSignal;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ours.sa_mask);
        sigaction(kSignals[i], &ours, &previous[i]);
    }
}

void RemoveStaleTemporaries(const std::string& target) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    RemoveStaleTempFiles(FolderOf(target), TempPrefix(target), now);
}

void RemoveStaleOutputTemporaries() {
    const std::string folder = OutputTempFolder();
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const uid_t user = geteuid();
    while (const dirent* entry = readdir(dir)) {
        // "korvane-out-<pid>-XXXXXX"
        std::string_view name = entry->d_name;
        if (name.substr(0, kOutputTempPrefix.size()) != kOutputTempPrefix) continue;
        const std::string_view rest = name.substr(kOutputTempPrefix.size());
        const size_t dash = rest.find('-');
        if (dash == std::string_view::npos || rest.size() != dash + 1 + kSuffixLength) continue;
        pid_t pid = 0;
        const auto [end, failure] = std::from_chars(rest.data(), rest.data() + dash, pid);
        if (failure != std::errc() || end != rest.data() + dash || pid <= 0 || pid == getpid())
            continue;
        // Its process still runs (or belongs to someone else): the file is in use.
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        int fd = ::openat(dirfd(dir), entry->d_name,
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        bool stale = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == user;
        if (stale && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP)
            stale = false;
        if (stale) unlinkat(dirfd(dir), entry->d_name, 0);
        ::close(fd);
    }
    closedir(dir);
}

AtomicFile::AtomicFile(std::string path, FileKind kind) : path_(std::move(path)), kind_(kind) {}

AtomicFile::~AtomicFile() {
    Discard();
}

int AtomicFile::Open() {
    if (fd_ >= 0) return 0;
    Discard();
    tempRefused_ = false;
    passThrough_ = false;
    struct stat st {};
    bool exists = false;
    if (NoFollow()) {
        // Every later step names the file in this folder's descriptor.
        const std::string folder = FolderOf(path_);
        dirFd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd_ < 0) return errno;
    }
    if (kind_ == FileKind::Output) {
        target_ = ResolvedTarget(path_);
        exists = stat(target_.c_str(), &st) == 0;
        const int missing = exists ? 0 : errno;
        // A link that leads nowhere (or in a circle) is not replaced by a file of ours.
        struct stat link {};
        if (!exists && lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return missing;
    } else {
        target_ = path_;
        exists = fstatat(dirFd_, FileNameOf(target_).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    const bool regular = exists && S_ISREG(st.st_mode);
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && !regular && !S_ISLNK(st.st_mode) && kind_ != FileKind::OwnFile) {
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
            return deviceOutputs.load() == DeviceOutputs::Refuse ? kDeviceOutputError
                                                                 : OpenPassThrough();
        return kNotAFileError;
    }
    if (regular && (NoFollow() ? faccessat(dirFd_, FileNameOf(target_).c_str(), W_OK, 0)
                               : access(target_.c_str(), W_OK)) != 0)
        return errno;

    timespec openedAt{};
    clock_gettime(CLOCK_REALTIME, &openedAt);
    const std::string folder = FolderOf(target_);
    const std::string prefix = folder + TempPrefix(target_);
    RemoveStaleTempFiles(folder, TempPrefix(target_), openedAt);

    // Created like any new file (the process umask applies), under a name of its own.
    for (unsigned attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
        const std::string suffix = RandomSuffix();
        tempPath_ = prefix + suffix;
        if (NoFollow() && !tempFileOpener) {
            tempName_ = TempPrefix(target_) + suffix;
            fd_ = ::openat(dirFd_, tempName_.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } else {
            fd_ = OpenTempFile(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        }
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        int error = errno;
        tempPath_.clear();
        tempName_.clear();
        tempRefused_ = error == EACCES || error == EPERM;
        return error;
    }
    // Tells a later save that this file is still being written.
    flock(fd_, LOCK_EX | LOCK_NB);
    RegisterForSignals();
    size_ = 0;
    writeBackFrom_ = 0;
    if (regular && fchmod(fd_, st.st_mode & 07777) != 0) {
        int error = errno;
        Discard();
        return error;
    }
    return 0;
}

int AtomicFile::OpenPassThrough() {
    if (access(target_.c_str(), W_OK) != 0) return errno;
    RemoveStaleOutputTemporaries();
    // Not next to the target: nothing of ours is left in /dev or beside a FIFO. The
    // process id in the name tells a later clean-up whether its writer still runs.
    std::string name =
        OutputTempFolder() + std::string(kOutputTempPrefix) + std::to_string(getpid()) + "-XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return errno;
    flock(fd_, LOCK_EX | LOCK_NB);
    tempPath_ = name;
    RegisterForSignals();
    size_ = 0;
    passThrough_ = true;
    return 0;
}

void AtomicFile::RegisterForSignals() {
    if (!tempName_.empty()) {
        signalSlot_ = signal_cleanup::Register(dirFd_, tempName_);
        return;
    }
    std::string path = tempPath_;
    if (!path.empty() && path.front() != '/') {
        // The handler may run after the program changed its working folder.
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return;
        path = std::string(cwd) + "/" + path;
    }
    signalSlot_ = signal_cleanup::Register(AT_FDCWD, path);
}

int AtomicFile::CommitPassThrough() {
    int error = 0;
    // Read back by name: a library that wrote the file by name may have replaced it.
    const int in = ::open(tempPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) error = errno;
    // Blocks until a FIFO has its reader, as any program writing into it does.
    const int noFollow = NoFollow() ? O_NOFOLLOW : 0;
    const int out =
        error ? -1 : ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | noFollow);
    if (!error && out < 0) error = errno;
    struct stat st {};
    if (!error && fstat(out, &st) != 0) error = errno;
    // Something else took the node's place since Open: it is not written into.
    if (!error && !S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode)) error = kNotAFileError;
    if (!error) error = CopyAll(in, out);
    if (out >= 0 && ::close(out) != 0 && !error) error = errno;
    if (in >= 0) ::close(in);
    Discard();
    return error;
}

int AtomicFile::Append(std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    if (int error = WriteAll(fd_, bytes, &size_)) return error;
    // Starts the write-back of what came since the last start and returns at once; the
    // disk then writes while more arrives. Not a promise of anything: Commit's fsync is,
    // and it reports any error the write-back met.
    if (!passThrough_ && size_ - writeBackFrom_ >= kWriteBackChunk) {
        sync_file_range(fd_, static_cast<off_t>(writeBackFrom_),
                        static_cast<off_t>(size_ - writeBackFrom_), SYNC_FILE_RANGE_WRITE);
        writeBackFrom_ = size_;
    }
    return 0;
}

int AtomicFile::Restart() {
    if (fd_ < 0) return EBADF;
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return errno;
    size_ = 0;
    writeBackFrom_ = 0;
    return 0;
}

int AtomicFile::Commit() {
    if (fd_ < 0) return EBADF;
    if (passThrough_) return CommitPassThrough();
    int error = 0;
    if (fsync(fd_) != 0) error = errno;
    // Renamed while still open, so that its lock keeps it from being taken for stale.
    if (!error) {
        const bool renamed =
            NoFollow() && !tempName_.empty()
                ? renameat(dirFd_, tempName_.c_str(), dirFd_, FileNameOf(target_).c_str()) == 0
                : std::rename(tempPath_.c_str(), target_.c_str()) == 0;
        if (!renamed) error = errno;
    }
    if (error) {
        Discard();
        return error;
    }
    signal_cleanup::Unregister(signalSlot_);
    tempPath_.clear();
    tempName_.clear();
    // Synced and in place: closing can lose nothing any more.
    ::close(fd_);
    fd_ = -1;
    // Make the rename itself durable.
    if (dirFd_ >= 0) {
        fsync(dirFd_);
        ::close(dirFd_);
        dirFd_ = -1;
        return 0;
    }
    SyncFolder(FolderOf(target_));
    return 0;
}

void SyncFolder(const std::string& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    fsync(dir);
    ::close(dir);
}

void AtomicFile::Discard() {
    // Removed before it is closed, while its lock still holds.
    if (!tempName_.empty())
        unlinkat(dirFd_, tempName_.c_str(), 0);
    else if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    // Before its folder's descriptor is closed: the handler names the file in it.
    signal_cleanup::Unregister(signalSlot_);
    tempPath_.clear();
    tempName_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (dirFd_ >= 0) ::close(dirFd_);
    dirFd_ = -1;
    size_ = 0;
    writeBackFrom_ = 0;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes, bool* opened,
                        FileKind kind,
                        const std::function<bool(const std::string& target)>& beforeInPlace) {
    if (opened) *opened = false;
    AtomicFile file(path, kind);
    int error = file.Open();
    if (error && file.TempRefused()) {
        // A shared folder may let the user write the file but create no new one in it.
        // Writing in place is then the only way to save; it is not atomic, so it is taken
        // for this refusal alone and every other failure keeps the old file untouched.
        // A kill in the middle would leave a damaged file: a copy of the whole is kept
        // first where the caller can make one.
        if (beforeInPlace && !beforeInPlace(file.Target())) return error;
        bool written = false;
        int inPlace = WriteInPlace(file.Target(), bytes, &written, kind);
        if (opened) *opened = written;
        return written ? inPlace : error;
    }
    if (opened) *opened = error == 0;
    if (error) return error;
    if ((error = file.Append(bytes)) != 0) return error;
    return file.Commit();
}

}  // namespace korvane
