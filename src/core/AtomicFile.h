#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// Replaces a file as a whole: the bytes go to a temporary file in the target's folder,
// which is synced and renamed over the target once it is complete, so a failure never
// leaves the old file half overwritten. A symbolic link is followed (the link stays, its
// target is replaced); an existing target keeps its permissions, a new one gets those
// of any new file of the user. Every step returns 0 or the errno of its failure.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();  // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. A folder is refused (EISDIR), and so is a
    // write-protected target, although the folder would allow the rename.
    int Open();
    bool IsOpen() const { return fd_ >= 0; }
    int Append(std::string_view bytes);
    // Drops what was appended so far (a download that starts over).
    int Restart();
    uint64_t Size() const { return size_; }
    // The temporary file's path while open, for a library that writes a file by name
    // (it replaces the content of the same file; Commit then renames it).
    const std::string& TempPath() const { return tempPath_; }
    // Syncs the temporary file and renames it over the target. The temporary file is
    // gone afterwards either way.
    int Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

private:
    std::string path_;
    std::string target_;  // path_ with a symbolic link resolved
    std::string tempPath_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

// Replaces the file at `path` by `bytes` through AtomicFile. `opened` (when given)
// tells whether the temporary file could be created, i.e. whether a failure came
// while writing rather than before.
int WriteFileAtomically(const std::string& path, std::string_view bytes, bool* opened = nullptr);

}  // namespace korvane
