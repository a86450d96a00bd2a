#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvane {

// Whose path is written.
enum class FileKind {
    // A path the user named: a symbolic link is followed (the link stays, the file it
    // points to is replaced); a FIFO or character device is written into (see below).
    Output,
    // A file of the program's own at a place it chose (a desktop registration): whatever
    // is there but a folder is replaced itself; a link is never written through.
    OwnFile,
    // An output the program places in a folder that others may write into (the per-club
    // PDFs, the watched web page): as Output, but a symbolic link in its place is
    // replaced, never written through, and a FIFO or device there is opened without
    // following a link.
    PlacedOutput,
};

// Replaces a file as a whole: the bytes go to a temporary file in the target's folder,
// which is synced and renamed over the target once it is complete, so a failure never
// leaves the old file half overwritten. An existing target keeps its permissions, a new
// one gets those of any new file of the user. Every step returns 0 or the errno of its
// failure (or kNotAFileError of core/FileErrors.h).
//
// An output is renamed over only when it is a regular file. A FIFO or a character device (a pipe to
// another program, a terminal, /dev/null) is written into instead: the bytes collect in
// a temporary file in the system's temporary folder and are copied into it on Commit.
// Any other node (a socket, a block device, a symbolic link that leads nowhere) is
// refused by Open and left as it is.
//
// The temporary file is named ".<name>.krv-tmp-XXXXXX" after the target and locked
// while it is written. For an own file and a placed output it is made, and renamed over
// the target, in the folder's descriptor, without following a link at the last step
// (so a folder swapped or a link planted meanwhile is never written through). Opening removes such
// files of the same target that a killed writer left: older than this open and locked by nobody.
// The one of a FIFO or device is "korvane-out-<pid>-XXXXXX" in the temporary folder,
// locked as well; opening one removes those whose process is gone.
//
// A program that calls RemoveTemporariesOnSignals leaves none of them behind when SIGINT
// or SIGTERM ends it.
class AtomicFile {
public:
    explicit AtomicFile(std::string path, FileKind kind = FileKind::Output);
    ~AtomicFile();  // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. A folder is refused (EISDIR), and so is a
    // write-protected target, although the folder would allow the rename.
    int Open();
    bool IsOpen() const { return fd_ >= 0; }
    // A file written in pieces (a download) is handed to the disk while it grows, a few
    // MiB at a time without waiting, so that Commit's sync has little left to write.
    int Append(std::string_view bytes);
    // Drops what was appended so far (a download that starts over).
    int Restart();
    uint64_t Size() const { return size_; }
    // The temporary file's path while open, for a library that writes a file by name
    // (it replaces the content of the same file; Commit then renames it).
    const std::string& TempPath() const { return tempPath_; }
    // Syncs the temporary file and renames it over the target (or copies it into a FIFO
    // or device, which blocks until a FIFO has a reader). The temporary file is gone
    // afterwards either way.
    int Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    // The file that is replaced (a symbolic link of an output resolved), known after Open.
    const std::string& Target() const { return target_; }
    // Whether the last Open failed because the folder refused the temporary file for
    // lack of permission (EACCES or EPERM).
    bool TempRefused() const { return tempRefused_; }

private:
    int OpenPassThrough();
    int CommitPassThrough();
    // Tells the signal handler of RemoveTemporariesOnSignals where the temporary file is.
    void RegisterForSignals();

    // Whether the last step of the path is never followed (OwnFile, PlacedOutput).
    bool NoFollow() const { return kind_ != FileKind::Output; }

    std::string path_;
    FileKind kind_;
    int dirFd_ = -1;        // NoFollow: the target's folder
    std::string tempName_;  // NoFollow: the temporary file's name in it
    std::string target_;    // path_ with a symbolic link resolved
    std::string tempPath_;
    int signalSlot_ = -1;  // where the signal handler finds the temporary file
    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t writeBackFrom_ = 0;  // where the range not yet handed to the disk begins
    bool tempRefused_ = false;
    bool passThrough_ = false;  // the target is a FIFO or a character device
};

// Replaces the file at `path` by `bytes` through AtomicFile. Where the folder lets no
// new file be created (EACCES or EPERM for the temporary file) but the existing target
// may be written, the target is overwritten in place instead. `opened` (when given)
// tells whether a file could be opened for writing, i.e. whether a failure came while
// writing rather than before.
// `beforeInPlace` (when given) runs before the target is overwritten in place, with the
// target's path; it keeps a complete copy of the old file and returns false when it
// could not, and the old file is then left as it is (the refusal is returned).
int WriteFileAtomically(const std::string& path, std::string_view bytes, bool* opened = nullptr,
                        FileKind kind = FileKind::Output,
                        const std::function<bool(const std::string& target)>& beforeInPlace = {});

// Removes the temporary files of `target` that writers which are gone left behind (as
// opening an AtomicFile for it does), e.g. of the watched page when the program starts.
void RemoveStaleTemporaries(const std::string& target);
// Removes the temporary files of FIFO and device outputs in the temporary folder whose
// process is gone (a kill while it waited for the pipe's reader).
void RemoveStaleOutputTemporaries();

// Whether an output that is a FIFO or a character device is written into (the
// command-line tool: `--pdf /dev/stdout | lpr`) or refused with kDeviceOutputError (the
// window: a pipe nobody reads would hold its thread up). A program with a window sets
// Refuse at start; the print and export module, which holds a copy of this library of its
// own, sets it in its copy too.
enum class DeviceOutputs { WriteInto, Refuse };
void SetDeviceOutputs(DeviceOutputs outputs);

// From now on SIGINT and SIGTERM first remove the temporary files of the AtomicFiles that
// are open, then end the program as before (or hand the signal on to the handler that was
// there: the print and export module's copy of this library hands it to the program's).
// A signal that is ignored stays ignored. A command that ends on these signals in its own
// way (the watch, the stations' host) closes its files itself.
void RemoveTemporariesOnSignals();

// Makes the folder's entries durable (a rename or an unlink in it); an empty folder is the
// current one. Failures are ignored: the data themselves were synced before.
void SyncFolder(const std::string& folder);

// How the temporary file is created: open(2) unless a test replaces it (to act out a
// folder that refuses new files, which root would not see). Returns the one before.
using TempFileOpener = int (*)(const char* path, int flags, unsigned mode);
TempFileOpener SetTempFileOpener(TempFileOpener opener);

}  // namespace korvane
