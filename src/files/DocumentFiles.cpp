#include "files/DocumentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "files/Backup.h"
#include "files/KrvReader.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"

namespace korvane {

namespace {

constexpr const char* kFileErrorHeading = "Dateifehler";

// The platform's description of an error, as much of it as the messages show.
std::string ErrorText(int error) {
    std::string text = std::strerror(error);
    if (text.size() > 255) text.resize(255);
    return text;
}

void TellLoadError(UserPrompt& prompt, const std::string& path, int error) {
    prompt.Tell(kFileErrorHeading,
                Format("Datei konnte nicht geladen werden:\r\n%s\r\n\r\n%s", path.c_str(),
                       ErrorText(error).c_str()),
                PromptIcon::Exclamation);
}

void TellSaveOpenError(UserPrompt& prompt, const std::string& path, int error) {
    prompt.Tell(kFileErrorHeading,
                Format("Datei konnte nicht gespeichert werden:\r\n%s\r\n\r\n%s", path.c_str(),
                       ErrorText(error).c_str()),
                PromptIcon::Exclamation);
}

void TellWriteError(UserPrompt& prompt, const std::string& path, int error) {
    prompt.Tell(kFileErrorHeading,
                Format("Beim Schreiben der Datei ist ein Fehler aufgetreten:\r\n%s\r\n\r\n%s",
                       path.c_str(), ErrorText(error).c_str()),
                PromptIcon::Exclamation);
}

// The bytes of a data file. Not a std::string: filling one would first clear every
// byte of a large file for nothing.
class FileText {
public:
    std::string_view View() const { return {data_.get(), size_}; }
    bool Empty() const { return size_ == 0; }

    // Reads the whole file; 0 on success, else the errno of the failure.
    int Read(const std::string& path);

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};

int FileText::Read(const std::string& path) {
    // Not blocking: a named pipe must not hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st {};
    int error = 0;
    if (fstat(fd, &st) != 0) {
        error = errno;
    } else if (S_ISDIR(st.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        // Devices and pipes are no data files (and some never end).
        error = EINVAL;
    } else if (st.st_size >= INT_MAX) {
        // The format counts a file's length in 32 bits.
        error = EFBIG;
    } else {
        // The length as measured; a file that shrinks meanwhile gives what is left.
        size_t capacity = static_cast<size_t>(st.st_size);
        data_.reset(new (std::nothrow) char[capacity]);
        if (!data_) error = ENOMEM;
        while (!error && size_ < capacity) {
            ssize_t n = ::read(fd, data_.get() + size_, capacity - size_);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = errno;
            } else if (n == 0) {
                break;
            } else {
                size_ += static_cast<size_t>(n);
            }
        }
    }
    ::close(fd);
    return error;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a save replaces: the target of a symbolic link rather than the link.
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

// Writes the text beside the target and renames it over the target once it is on
// the disk, so that a failure never leaves the old file half overwritten.
// Returns 0 on success; otherwise the errno, with `opened` telling whether the failure
// came before any byte could be written (the target cannot be opened for writing).
int WriteReplacing(const std::string& path, const std::string& text, bool& opened) {
    opened = false;
    std::string target = ResolvedTarget(path);
    struct stat st {};
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    // A write-protected file stays protected although the folder would allow a rename.
    if (exists && access(target.c_str(), W_OK) != 0) return errno;

    std::string folder = FolderOf(target);
    // Created like any new file (the process umask applies), under a name of its own.
    std::string tempPath;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tempPath = Format("%s.korvane-save-%ld-%u", folder.empty() ? "./" : folder.c_str(),
                          static_cast<long>(getpid()), attempt);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno;
    opened = true;

    int error = 0;
    if ((exists && fchmod(fd, st.st_mode & 07777) != 0) || !WriteAll(fd, text) || fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(tempPath.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(tempPath.c_str());
        return error;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return 0;
}

}  // namespace

bool LoadFile(FileContext& c, const std::string& path) {
    c.doc.SetNewDocumentValues(c.clock);
    if (c.dataFolder) *c.dataFolder = FolderOf(path);

    bool accepted = false;
    FileText text;
    if (int error = text.Read(path); error != 0) {
        TellLoadError(c.prompt, path, error);
    } else {
        c.doc.SetFilePath(path);
        if (!text.Empty()) {
            if (c.recent) c.recent->Add(path);
            SoapMessage message;
            SoapParseError parse = message.Parse(text.View());
            if (parse != SoapParseError::None) {
                c.prompt.Tell(kFileErrorHeading, std::string(SoapParseErrorText(parse)),
                              PromptIcon::Error);
                c.doc.SetFilePath({});
            } else if (!ReadKrvDaten(c.doc, message)) {
                c.prompt.Tell("Datei kann nicht geladen werden!",
                              "Bei dieser Datei handelt es sich entweder um keine gültige Datei "
                              "oder sie wurde mit einer neueren Version erstellt.",
                              PromptIcon::Exclamation);
                c.doc.SetFilePath({});
            } else {
                accepted = true;
                if (c.backupPaths) MakeBackup(path, *c.backupPaths, c.clock);
            }
        }
    }
    c.doc.SetTitle(c.doc.FilePath());
    c.doc.SetModified(false);
    return accepted;
}

bool SaveFile(FileContext& c) {
    const std::string path = c.doc.FilePath();
    if (path.empty()) return false;
    std::string text = WriteKrvDaten(c.doc);
    bool opened = false;
    int error = WriteReplacing(path, text, opened);
    if (error == 0) {
        c.doc.SetModified(false);
        if (c.recent) c.recent->Add(path);
    } else if (!opened) {
        TellSaveOpenError(c.prompt, path, error);
    } else {
        TellWriteError(c.prompt, path, error);
    }
    c.doc.SetTitle(path);
    return error == 0;
}

}  // namespace korvane
