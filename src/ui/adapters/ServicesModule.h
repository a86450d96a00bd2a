#pragma once

#include <string>

#include "forms/UiServices.h"

namespace korvane {

class FileChooser;
class SettingsStore;
class UserPrompt;

// Printing, the statistics and the export, with all that only they need (Qt's print
// support, the workbook writer and the libraries behind it), are built into a module of
// their own that the program loads when one of their commands is first used, so that
// the start of the program does not pay for them. The module exports one function, the
// factory; what it makes lives until the program ends.
class ServicesModule {
public:
    virtual ~ServicesModule() = default;
    virtual PrintServices& Printing() = 0;
    virtual StatisticsView& Statistics() = 0;
    virtual ExportView& Exporting() = 0;
    // The stations' service: its HTTP server's library brings the TLS libraries along.
    virtual StationsView& Stations() = 0;
    // The user guide's window at `page`, from the help collection file `collection`
    // (Qt's help engine and its database driver come with the module).
    virtual void ShowHelp(QWidget* owner, const std::string& collection,
                          const std::string& page) = 0;
};

inline constexpr const char* kServicesModuleFile = "korvane-services.so";
// The guide's help collection, built with the program (docs/hilfe).
inline constexpr const char* kHelpCollectionFile = "korvane.qhc";
inline constexpr const char* kServicesModuleFactory = "korvane_create_services";
// Raised whenever ServicesModule or the service interfaces change: a module built
// against other interfaces refuses to start instead of calling into the wrong places.
inline constexpr int kServicesModuleInterface = 3;

// The factory: null when `interface` is not the module's own kServicesModuleInterface.
using ServicesModuleFactory = ServicesModule* (*)(int interface, SettingsStore& settings,
                                                  UserPrompt& prompt, FileChooser& chooser);

}  // namespace korvane
