#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/AtomicFile.h"
#include "core/FileErrors.h"
#include "core/FileIdentity.h"
#include "core/FileLock.h"
#include "core/WholeFile.h"
#include "support/FifoReader.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using test::ReadFifo;
using test::TempDir;

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
    WholeFile f;
    EXPECT_EQ(f.Read(path), 0) << path;
    return std::string(f.View());
}

TEST(FileErrors, GermanTextsAndTheSystemsOtherwise) {
    EXPECT_EQ(ErrorText(ENOENT), "Datei oder Ordner nicht gefunden");
    EXPECT_EQ(ErrorText(ENOSPC), "Kein Speicherplatz mehr auf dem Datenträger");
    EXPECT_EQ(ErrorText(EROFS), "Das Dateisystem ist schreibgeschützt");
    EXPECT_EQ(ErrorText(EISDIR), "Ist ein Ordner");
    // An error without a text of ours keeps the system's description.
    EXPECT_EQ(ErrorText(ECONNREFUSED), std::strerror(ECONNREFUSED));

    EXPECT_EQ(FileErrorMessage(FileAction::Load, "/a/b.krv", EACCES),
              "Datei konnte nicht geladen werden:\r\n/a/b.krv\r\n\r\nZugriff verweigert");
    EXPECT_EQ(FileErrorMessage(FileAction::Save, "x", EFBIG),
              "Datei konnte nicht gespeichert werden:\r\nx\r\n\r\nDatei zu groß");
    EXPECT_EQ(FileErrorMessage(FileAction::Write, "x", EMFILE),
              "Beim Schreiben der Datei ist ein Fehler aufgetreten:\r\nx\r\n\r\n"
              "Zu viele offene Dateien");
}

TEST(WholeFile, ReadsRegularFilesOnly) {
    TempDir dir;
    Write(dir / "f", std::string("a\0b", 3));
    EXPECT_EQ(Read(dir / "f"), std::string("a\0b", 3));
    Write(dir / "empty", "");
    EXPECT_EQ(Read(dir / "empty"), "");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);

    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {dir / "missing", ENOENT}, {dir / "f/below", ENOTDIR},
        {dir / "", EISDIR},        {dir / "pipe", EINVAL},  // and it does not wait for a writer
        {"/dev/zero", EINVAL},                              // which would never end
    };
    for (const auto& c : cases) {
        WholeFile f;
        EXPECT_EQ(f.Read(c.path), c.error) << c.path;
        EXPECT_TRUE(f.Empty()) << c.path;
    }
}

TEST(WholeFile, RefusesTwoGibibytesAndMore) {
    TempDir dir;
    std::string path = dir / "big";
    Write(path, "");
    // Sparse: no disk space is used.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(WholeFile::kSizeLimit)), 0);
    WholeFile f;
    EXPECT_EQ(f.Read(path), EFBIG);
}

// A download of several MiB hands its pieces to the disk while it grows; a restart after
// that must still leave exactly the second try's bytes.
TEST(AtomicFile, LargeStreamKeepsEveryByteAcrossItsWriteBack) {
    TempDir dir;
    std::string path = dir / "big.bin";
    std::string piece(256 * 1024, 'a');
    AtomicFile file(path);
    ASSERT_EQ(file.Open(), 0);
    for (int i = 0; i < 24; ++i) ASSERT_EQ(file.Append(piece), 0);
    ASSERT_EQ(file.Restart(), 0);
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        std::string next(256 * 1024 + static_cast<size_t>(i), static_cast<char>('0' + i % 10));
        ASSERT_EQ(file.Append(next), 0);
        expected += next;
    }
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(Read(path), expected);
    EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(AtomicFile, StreamsRestartsAndCommits) {
    TempDir dir;
    std::string path = dir / "f.csv";
    Write(path, "earlier");
    {
        AtomicFile file(path);
        ASSERT_EQ(file.Open(), 0);
        EXPECT_EQ(file.Append("first try"), 0);
        EXPECT_EQ(file.Restart(), 0);
        EXPECT_EQ(file.Append("new "), 0);
        EXPECT_EQ(file.Append("content"), 0);
        EXPECT_EQ(file.Size(), 11u);
        // Nothing reaches the target before the commit.
        EXPECT_EQ(Read(path), "earlier");
        EXPECT_EQ(file.Commit(), 0);
    }
    EXPECT_EQ(Read(path), "new content");
    EXPECT_EQ(dir.Names().size(), 1u);

    // Without a commit the target stays and the temporary file goes.
    {
        AtomicFile file(path);
        ASSERT_EQ(file.Open(), 0);
        EXPECT_EQ(file.Append("lost"), 0);
        EXPECT_EQ(dir.Names().size(), 2u);
    }
    EXPECT_EQ(Read(path), "new content");
    EXPECT_EQ(dir.Names().size(), 1u);

    // A folder is no target.
    fs::create_directory(dir / "sub");
    bool opened = true;
    EXPECT_EQ(WriteFileAtomically(dir / "sub", "x", &opened), EISDIR);
    EXPECT_FALSE(opened);
}

// Sets an mtime in the past or future (seconds from now).
void Age(const std::string& path, int seconds) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(AtomicFile, RemovesTheTargetsStaleTemporaryFilesOnly) {
    TempDir dir;
    Write(dir / "f.krv", "old");
    const std::string stale = dir / ".f.krv.krv-tmp-Ab3xY9";
    const std::string locked = dir / ".f.krv.krv-tmp-Locked";
    const std::string fresh = dir / ".f.krv.krv-tmp-Future";
    const std::string other = dir / ".g.krv.krv-tmp-Ab3xY9";
    const std::string longer = dir / ".f.krv.krv-tmp-Ab3xY9z";
    for (const auto& p : {stale, locked, fresh, other, longer}) {
        Write(p, "leftover");
        Age(p, p == fresh ? 3600 : -60);
    }
    fs::create_symlink(dir / "f.krv", dir / ".f.krv.krv-tmp-Symlnk");
    // A writer that lives holds the lock on its file.
    int lockFd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(lockFd, LOCK_EX | LOCK_NB), 0);

    ASSERT_EQ(WriteFileAtomically(dir / "f.krv", "new"), 0);
    EXPECT_EQ(Read(dir / "f.krv"), "new");
    EXPECT_FALSE(fs::exists(stale));
    for (const auto& p : {locked, fresh, other, longer, dir / ".f.krv.krv-tmp-Symlnk"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;
    ::close(lockFd);
}

std::string openedTemp;
int openedErrno = 0;
int RecordingOpener(const char* path, int flags, unsigned mode) {
    openedTemp = path;
    if (openedErrno) {
        errno = openedErrno;
        return -1;
    }
    return ::open(path, flags, static_cast<mode_t>(mode));
}

TEST(AtomicFile, WritesInPlaceOnlyWhereTheFolderRefusesTheTemporaryFile) {
    TempFileOpener previous = SetTempFileOpener(RecordingOpener);
    TempDir dir;
    const std::string path = dir / "f.krv";
    Write(path, "earlier content");
    openedErrno = 0;
    ASSERT_EQ(WriteFileAtomically(path, "atomic"), 0);
    EXPECT_EQ(fs::path(openedTemp).filename().string().substr(0, 15), ".f.krv.krv-tmp-");
    EXPECT_EQ(fs::path(openedTemp).filename().string().size(), 21u);

    struct Case {
        int refusal;
        bool exists;
        int result;
        bool opened;
        const char* content;
    } cases[] = {
        {EACCES, true, 0, true, "in place"},
        {EPERM, true, 0, true, "in place"},
        // Nothing to write in place: the refusal is what the user hears of.
        {EACCES, false, EACCES, false, nullptr},
        // Any other failure keeps the old file as it was.
        {ENOSPC, true, ENOSPC, false, "before, and longer"},
        {EROFS, true, EROFS, false, "before, and longer"},
    };
    for (const auto& c : cases) {
        fs::remove(path);
        // Longer than the new content: writing in place truncates.
        if (c.exists) Write(path, "before, and longer");
        struct stat before {};
        stat(path.c_str(), &before);
        openedErrno = c.refusal;
        bool opened = !c.opened;
        EXPECT_EQ(WriteFileAtomically(path, "in place", &opened), c.result) << c.refusal;
        EXPECT_EQ(opened, c.opened) << c.refusal;
        if (c.content) {
            EXPECT_EQ(Read(path), c.content) << c.refusal;
            struct stat after {};
            stat(path.c_str(), &after);
            EXPECT_EQ(after.st_ino, before.st_ino) << c.refusal;
        } else {
            EXPECT_FALSE(fs::exists(path));
        }
        EXPECT_EQ(dir.Names().size(), c.exists ? 1u : 0u) << c.refusal;
    }
    openedErrno = 0;
    SetTempFileOpener(previous);
}

mode_t TypeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & S_IFMT;
}

// Points TMPDIR at a folder of the test while it lives: where the bytes for a FIFO or a
// device collect, so that the test sees whether any are left.
class PrivateTmpdir {
public:
    explicit PrivateTmpdir(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        fs::create_directory(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~PrivateTmpdir() {
        if (old_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_.c_str(), 1);
    }

private:
    std::string old_;
};

TEST(AtomicFile, WritesIntoAFifoAndRenamesOverNothingButRegularFiles) {
    TempDir dir;
    PrivateTmpdir tmp(dir / "tmp");
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    auto reader = ReadFifo(fifo);
    bool opened = false;
    EXPECT_EQ(WriteFileAtomically(fifo, "through the pipe", &opened), 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(reader.get(), "through the pipe");
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);

    // Streamed and restarted as into a file; nothing reaches the reader before the commit.
    reader = ReadFifo(fifo);
    {
        AtomicFile file(fifo);
        ASSERT_EQ(file.Open(), 0);
        EXPECT_EQ(file.Append("lost"), 0);
        EXPECT_EQ(file.Restart(), 0);
        EXPECT_EQ(file.Append("second"), 0);
        EXPECT_EQ(file.Commit(), 0);
    }
    EXPECT_EQ(reader.get(), "second");

    // A reader that goes away is a write error, not the end of the program.
    reader = ReadFifo(fifo, true);
    EXPECT_EQ(WriteFileAtomically(fifo, std::string(1 << 20, 'x')), EPIPE);
    reader.get();
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);

    // A socket and a link that leads nowhere are left as they are.
    const std::string socketPath = dir / "socket";
    int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(WriteFileAtomically(socketPath, "x", &opened), kNotAFileError);
    EXPECT_FALSE(opened);
    EXPECT_EQ(TypeOf(socketPath), S_IFSOCK);
    ::close(sock);
    fs::create_symlink(dir / "missing", dir / "dangling");
    EXPECT_EQ(WriteFileAtomically(dir / "dangling", "x"), ENOENT);
    EXPECT_EQ(TypeOf(dir / "dangling"), S_IFLNK);
    EXPECT_FALSE(fs::exists(dir / "missing"));

    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling", "fifo", "socket", "tmp"}));
    EXPECT_TRUE(dir.Names("tmp").empty());
}

// A device node of our own in the test's folder; making one needs root (CAP_MKNOD) and a
// file system that allows devices. Elsewhere the folder holds links to the system's null
// and full devices instead: written through, and a rename would only replace the link.
TEST(AtomicFile, WritesIntoACharacterDeviceAndKeepsIt) {
    TempDir dir;
    PrivateTmpdir tmp(dir / "tmp");
    const std::string null = dir / "null";
    const std::string full = dir / "full";
    bool nodes = mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                 mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    if (nodes) {
        const int probe = ::open(null.c_str(), O_WRONLY | O_CLOEXEC);
        nodes = probe >= 0;
        if (probe >= 0) ::close(probe);
    }
    if (!nodes) {
        fs::remove(null);
        fs::remove(full);
        fs::create_symlink("/dev/null", null);
        fs::create_symlink("/dev/full", full);
    }
    const mode_t kind = nodes ? S_IFCHR : S_IFLNK;

    EXPECT_EQ(WriteFileAtomically(null, "gone"), 0);
    EXPECT_EQ(WriteFileAtomically(full, "no room"), ENOSPC);
    for (const auto& node : {null, full}) {
        EXPECT_EQ(TypeOf(node), kind) << node;
        struct stat st {};
        ASSERT_EQ(stat(node.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << node;
    }
    EXPECT_TRUE(dir.Names("tmp").empty());
}

TEST(AtomicFile, AnOutputsLinkIsFollowedAnOwnFileIsReplacedItself) {
    TempDir dir;
    Write(dir / "elsewhere", "someone else's");
    fs::create_symlink(dir / "elsewhere", dir / "link");
    ASSERT_EQ(WriteFileAtomically(dir / "link", "followed"), 0);
    EXPECT_EQ(TypeOf(dir / "link"), S_IFLNK);
    EXPECT_EQ(Read(dir / "elsewhere"), "followed");

    Write(dir / "elsewhere", "someone else's");
    ASSERT_EQ(WriteFileAtomically(dir / "link", "ours", nullptr, FileKind::OwnFile), 0);
    EXPECT_EQ(TypeOf(dir / "link"), S_IFREG);
    EXPECT_EQ(Read(dir / "link"), "ours");
    EXPECT_EQ(Read(dir / "elsewhere"), "someone else's");

    // An own file's place taken by a FIFO: replaced, not waited on for a reader.
    ASSERT_EQ(mkfifo((dir / "own").c_str(), 0600), 0);
    ASSERT_EQ(WriteFileAtomically(dir / "own", "ours", nullptr, FileKind::OwnFile), 0);
    EXPECT_EQ(TypeOf(dir / "own"), S_IFREG);

    // Also where the folder refuses the temporary file: the link is not written through.
    fs::remove(dir / "link");
    fs::create_symlink(dir / "elsewhere", dir / "link");
    openedErrno = EACCES;
    TempFileOpener previous = SetTempFileOpener(RecordingOpener);
    EXPECT_NE(WriteFileAtomically(dir / "link", "ours", nullptr, FileKind::OwnFile), 0);
    SetTempFileOpener(previous);
    openedErrno = 0;
    EXPECT_EQ(Read(dir / "elsewhere"), "someone else's");
}

// A placed output (a per-club sheet, the watched page) replaces a link in its place and
// keeps the link's target, but still writes into a FIFO given there, as any output does;
// a link planted in the place of a FIFO's name is not followed either.
TEST(AtomicFile, APlacedOutputNeverWritesThroughALink) {
    TempDir dir;
    Write(dir / "victim", "someone else's");
    fs::create_symlink(dir / "victim", dir / "index.html");
    ASSERT_EQ(WriteFileAtomically(dir / "index.html", "page", nullptr, FileKind::PlacedOutput), 0);
    EXPECT_EQ(TypeOf(dir / "index.html"), S_IFREG);
    EXPECT_EQ(Read(dir / "index.html"), "page");
    EXPECT_EQ(Read(dir / "victim"), "someone else's");
    // A link that leads nowhere is replaced too, and nothing is made where it pointed.
    fs::create_symlink(dir / "nowhere", dir / "dangling.html");
    ASSERT_EQ(WriteFileAtomically(dir / "dangling.html", "page", nullptr, FileKind::PlacedOutput),
              0);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling.html", "index.html", "victim"}));

    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    auto reader = test::ReadFifo(dir / "fifo");
    ASSERT_EQ(WriteFileAtomically(dir / "fifo", "piped", nullptr, FileKind::PlacedOutput), 0);
    EXPECT_EQ(reader.get(), "piped");
    EXPECT_EQ(TypeOf(dir / "fifo"), S_IFIFO);
}

// Where the program has a window, a FIFO or a device is never written into: a pipe
// nobody reads would hold the window up. A regular file is replaced as always, and an own
// file still replaces the FIFO in its place.
TEST(AtomicFile, WhereDevicesAreRefusedNoPipeIsEverOpened) {
    TempDir dir;
    PrivateTmpdir tmp(dir / "tmp");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "own").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo", dir / "link.pdf");
    SetDeviceOutputs(DeviceOutputs::Refuse);
    const struct {
        std::string path;
        FileKind kind;
        int result;
    } cases[] = {
        // Without a reader each of these would wait for ever.
        {dir / "fifo", FileKind::Output, kDeviceOutputError},
        {dir / "fifo", FileKind::PlacedOutput, kDeviceOutputError},
        {dir / "link.pdf", FileKind::Output, kDeviceOutputError},
        {"/dev/null", FileKind::Output, kDeviceOutputError},
        {dir / "own", FileKind::OwnFile, 0},
        {dir / "file.pdf", FileKind::Output, 0},
    };
    for (const auto& c : cases) {
        bool opened = true;
        EXPECT_EQ(WriteFileAtomically(c.path, "x", &opened, c.kind), c.result) << c.path;
        EXPECT_EQ(opened, c.result == 0) << c.path;
    }
    SetDeviceOutputs(DeviceOutputs::WriteInto);
    EXPECT_EQ(TypeOf(dir / "fifo"), S_IFIFO);
    EXPECT_EQ(TypeOf(dir / "own"), S_IFREG);
    EXPECT_TRUE(dir.Names("tmp").empty());
    EXPECT_EQ(FileErrorMessage(FileAction::Save, "x.pdf", kDeviceOutputError),
              "Datei konnte nicht gespeichert werden:\r\nx.pdf\r\n\r\n"
              "Ist keine gewöhnliche Datei, sondern eine Pipe oder ein Gerät; bitte eine Datei "
              "wählen");
}

// A child that holds three temporary files open (a save, a placed output and the copy for
// a FIFO) is ended by a signal: none of them stays, and the program ends as the signal
// or the handler that was there before ends it.
TEST(AtomicFile, SigintAndSigtermLeaveNoTemporaryFileBehind) {
    const struct {
        int signal;
        bool handlerBefore;  // a handler that ends the program with exit code 7
    } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGTERM, true}};
    for (const auto& c : cases) {
        TempDir dir;
        PrivateTmpdir tmp(dir / "tmp");
        Write(dir / "f.krv", "old");
        ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.handlerBefore) signal(c.signal, [](int) { _exit(7); });
            RemoveTemporariesOnSignals();
            AtomicFile save(dir / "f.krv"), placed(dir / "index.html", FileKind::PlacedOutput),
                piped(dir / "fifo");
            if (save.Open() || placed.Open() || piped.Open() || save.Append("new") ||
                piped.Append("bytes"))
                _exit(3);
            (void)!write(ready[1], "r", 1);
            for (;;) pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(dir.Names().size(), 5u) << "f.krv, fifo, tmp and two temporary files";
        EXPECT_EQ(dir.Names("tmp").size(), 1u);
        kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.handlerBefore) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        }
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"f.krv", "fifo", "tmp"})) << c.signal;
        EXPECT_TRUE(dir.Names("tmp").empty()) << c.signal;
        EXPECT_EQ(Read(dir / "f.krv"), "old");
    }
}

// The copies for a FIFO that a killed writer left go, those of processes that still run
// stay: the process id in the name tells them apart.
TEST(AtomicFile, OutputTemporariesOfProcessesThatAreGoneAreRemoved) {
    TempDir dir;
    PrivateTmpdir tmp(dir / "tmp");
    const std::string t = dir / "tmp/";
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
    const std::string stale = t + ("korvane-out-" + dead + "-Ab3xY9");
    const std::string locked = t + ("korvane-out-" + dead + "-Locked");
    const std::string kept[] = {
        t + ("korvane-out-" + alive + "-Ab3xY9"),
        t + ("korvane-out-" + std::to_string(getpid()) + "-Ab3xY9"),
        t + ("korvane-out-" + dead + "-Ab3xY9z"),
        t + "korvane-out-Ab3xY9",
        t + ("other-" + dead + "-Ab3xY9"),
        locked,
    };
    Write(stale, "leftover");
    for (const auto& p : kept) Write(p, "in use");
    fs::create_symlink(dir / "victim", t + ("korvane-out-" + dead + "-Symlnk"));
    Write(dir / "victim", "someone else's");
    int lockFd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(lockFd, LOCK_EX | LOCK_NB), 0);

    RemoveStaleOutputTemporaries();
    EXPECT_FALSE(fs::exists(stale));
    for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_symlink(t + ("korvane-out-" + dead + "-Symlnk")));
    EXPECT_EQ(Read(dir / "victim"), "someone else's");
    ::close(lockFd);

    // Writing into a FIFO cleans up the same way first.
    Write(stale, "leftover");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    auto reader = ReadFifo(dir / "fifo");
    ASSERT_EQ(WriteFileAtomically(dir / "fifo", "piped"), 0);
    EXPECT_EQ(reader.get(), "piped");
    EXPECT_FALSE(fs::exists(stale));
}

TEST(FileIdentity, SameFileAlsoThroughLinks) {
    TempDir dir;
    Write(dir / "a.pdf", "data");
    Write(dir / "b.pdf", "data");
    fs::create_symlink(dir / "a.pdf", dir / "link.pdf");
    fs::create_hard_link(dir / "a.pdf", dir / "hard.pdf");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string output;
        bool same;
    } cases[] = {
        {dir / "a.pdf", true},
        {dir / "link.pdf", true},
        {dir / "hard.pdf", true},
        {dir.Path() + "./a.pdf", true},
        {dir / "b.pdf", false},
        {dir / "missing.pdf", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameFile(c.output, dir / "a.pdf"), c.same) << c.output;
        EXPECT_EQ(InputAsOutputError(c.output, dir / "a.pdf"), c.same ? kSameAsInputError : 0)
            << c.output;
    }
    EXPECT_FALSE(IsSameFile(dir / "fifo", dir / "fifo"));
    EXPECT_EQ(FileErrorMessage(FileAction::Save, "x.pdf", kSameAsInputError),
              "Datei konnte nicht gespeichert werden:\r\nx.pdf\r\n\r\n"
              "Ist die geladene Datei selbst; sie wird nicht überschrieben");
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// One window holds the file; another finds it held, also after the holder gave up a
// lock file someone else had opened; a holder that died leaves a lock file that the next
// one takes over; a link planted as the lock file is never written through.
TEST(FileLock, OneHolderAtATimeAndNoneAfterACrash) {
    test::TempDir dir;
    const std::string file = dir / "kreis.krv";
    std::ofstream(file) << "x";
    EXPECT_EQ(LockFilePath(file), dir / ".kreis.krv.lock");

    FileLock first, second;
    EXPECT_EQ(first.Take(file), FileLock::Result::Taken);
    EXPECT_EQ(first.Take(file), FileLock::Result::Taken);  // again: still ours
    EXPECT_EQ(second.Take(file), FileLock::Result::HeldElsewhere);
    first.Release();
    EXPECT_FALSE(std::filesystem::exists(LockFilePath(file)));
    EXPECT_EQ(second.Take(file), FileLock::Result::Taken);
    second.Release();

    const pid_t child = fork();
    if (child == 0) {
        FileLock dying;
        _exit(dying.Take(file) == FileLock::Result::Taken ? 0 : 1);  // no Release
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(LockFilePath(file)));
    EXPECT_EQ(first.Take(file), FileLock::Result::Taken);
    first.Release();

    const std::string target = dir / "target";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, LockFilePath(file));
    EXPECT_EQ(first.Take(file), FileLock::Result::Unavailable);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// A file rewritten in place or replaced by a rename has another stamp.
TEST(FileIdentity, StampTellsEveryChange) {
    test::TempDir dir;
    const std::string file = dir / "a.krv";
    EXPECT_FALSE(StampOf(file).exists);
    std::ofstream(file) << "one";
    const FileStamp before = StampOf(file);
    EXPECT_TRUE(before.exists);
    EXPECT_EQ(StampOf(file), before);
    std::ofstream(file) << "two";  // same size, same inode
    timespec times[2] = {{0, UTIME_OMIT}, before.modified};
    utimensat(AT_FDCWD, file.c_str(), times, 0);  // even with its old time
    EXPECT_FALSE(StampOf(file) == before);
    std::ofstream(dir / "b.krv") << "one";
    std::filesystem::rename(dir / "b.krv", file);
    EXPECT_FALSE(StampOf(file) == before);
}

}  // namespace
}  // namespace korvane
