#pragma once

#include <string>

namespace korvane {

// The program folder that holds "Daten", "Backup" and "Updates", always ending with
// a '/'. KORVANE_HOME overrides it; otherwise the executable's folder when it is
// writable (a portable install) and not a system folder, else $XDG_DATA_HOME/korvane
// (~/.local/share/korvane).
class AppPaths {
public:
    virtual ~AppPaths() = default;
    virtual std::string ProgramFolder() const = 0;
    // Folder of the program file itself (start folder of the file dialogs).
    virtual std::string ExecutableFolder() const = 0;

    std::string DataFolder() const { return ProgramFolder() + "Daten/"; }
    std::string BackupFolder() const { return ProgramFolder() + "Backup/"; }
    std::string UpdatesFolder() const { return ProgramFolder() + "Updates/"; }
    // The copies of unsaved changes, readable by the user alone.
    std::string RecoveryFolder() const { return ProgramFolder() + "Wiederherstellung/"; }
};

class SystemAppPaths : public AppPaths {
public:
    std::string ProgramFolder() const override;
    std::string ExecutableFolder() const override;
};

// Fixed folders for tests.
class FixedAppPaths : public AppPaths {
public:
    explicit FixedAppPaths(std::string folder, std::string exeFolder = {});
    std::string ProgramFolder() const override { return folder_; }
    std::string ExecutableFolder() const override { return exeFolder_; }

private:
    std::string folder_;
    std::string exeFolder_;
};

// Full path of the running program file; empty when the system does not tell.
std::string ExecutablePath();

// True for a program installed by the package manager (below /usr): its folder is
// shared by all users, also where it happens to be writable (root), so the program
// folder is the user's own.
bool IsSystemInstallFolder(const std::string& exeFolder);

// The program folder for a program in `exeFolder`, by the rule of SystemAppPaths.
std::string ProgramFolderFor(const std::string& exeFolder);

// Creates the folder and every missing folder above it; true when it exists afterwards.
bool MakeFolders(const std::string& path);

// A folder of the program's own that holds personal data (backups, master data):
// made as MakeFolders does, then readable by the user alone (0700), also when it was
// made before with other rights. True when it exists and is private afterwards.
bool MakePrivateFolder(const std::string& path);

// Makes a file of personal data readable by the user alone (0600); true on success.
bool MakePrivateFile(const std::string& path);

}  // namespace korvane
