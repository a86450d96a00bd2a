#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/UiServices.h"

namespace korvane {

class AppPaths;
class FileChooser;
class ServicesModule;
class SettingsStore;
class UserPrompt;

// The print, statistics and export services as the window sees them: the first command
// that needs one loads the module that holds them (ServicesModule.h) and hands the
// command on; every later command goes straight there. When the module cannot be loaded
// the command says so and does nothing; the next command tries again.
class ModuleServices : public PrintServices,
                       public StatisticsView,
                       public ExportView,
                       public StationsView,
                       public HelpView {
public:
    ModuleServices(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser,
                   const AppPaths& paths);
    ~ModuleServices() override;

    // Where the module is looked for, in this order: next to the program (the build
    // tree), then in the program's private library folder of an installed program. Both
    // are absolute paths made from the program's own folder.
    static std::vector<std::string> ModulePaths(const std::string& programFolder);
    // Where the guide's help collection is looked for, in the same order: in "hilfe" next
    // to the program, then in the program's shared data folder of an installed program.
    static std::vector<std::string> HelpCollectionPaths(const std::string& programFolder);

    void PrintRanglisten(QWidget* owner, const CKVDoc& doc) override;
    void PrintShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) override;
    void PreviewShownList(QWidget* owner, const CKVDoc& doc, NodeCode nodeCode) override;
    void PageSetup(QWidget* owner) override;
    void SaveRanglistenPdf(QWidget* owner, const CKVDoc& doc) override;
    void SaveSektionsblaetterPdf(QWidget* owner, const CKVDoc& doc) override;
    void PrintUrkunden(QWidget* owner, const CKVDoc& doc) override;
    void ShowStatistik(QWidget* owner, const CKVDoc& doc) override;
    void ExportRanglisten(QWidget* owner, const CKVDoc& doc) override;
    void ShowStations(QWidget* owner, StationDocument& host) override;
    // Stops a running service; loads nothing when the module was never needed.
    void StopStations() override;
    void ShowHelp(QWidget* owner, const std::string& page) override;

private:
    // The loaded module, loading it now if need be; null after telling why it cannot be
    // (under `heading`, beginning with `unavailable`).
    ServicesModule* Module(const char* heading = "Drucken und Export",
                           const char* unavailable =
                               "Drucken, Statistik und Export sind nicht "
                               "verfügbar");

    SettingsStore& settings_;
    UserPrompt& prompt_;
    FileChooser& chooser_;
    const AppPaths& paths_;
    // Stays loaded until the program ends: Qt may still hold types the module made.
    std::unique_ptr<ServicesModule> module_;
};

}  // namespace korvane
