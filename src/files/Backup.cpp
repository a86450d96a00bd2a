#include "files/Backup.h"

#include <sys/stat.h>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Text.h"
#include "files/ZipFunctions.h"

namespace korvane {

std::string BackupArchiveName(const std::string& filePath, const std::optional<DateTime>& now) {
    std::string name = FileNameOf(filePath);
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    DateTime t = now.value_or(DateTime::Make(-1, -1, -1, -1, -1, -1));
    return Format("%s-%d%.2d%.2d-%.2d%.2d%.2d.zip", name.c_str(), t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
}

int MakeBackup(const std::string& filePath, const AppPaths& paths, const Clock& clock,
               std::string* archivePath) {
    if (filePath.empty()) return -1;
    std::string folder = paths.BackupFolder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::optional<DateTime> now = clock.Now();
    std::string archive = folder + BackupArchiveName(filePath, now);
    // A backup is a full copy of the competition, minors' birth dates included: the
    // folder is the user's alone (also one made before), and so is every archive.
    if (!MakePrivateFolder(folder)) return -1;
    const int result = CZipFunctions::Zip(archive, filePath, false, false, now);
    if (result == 0) MakePrivateFile(archive);
    if (result == 0 && archivePath) *archivePath = archive;
    return result;
}

}  // namespace korvane
