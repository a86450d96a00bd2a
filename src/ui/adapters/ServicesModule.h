#pragma once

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
};

inline constexpr const char* kServicesModuleFile = "korvane-services.so";
inline constexpr const char* kServicesModuleFactory = "korvane_create_services";
// Raised whenever ServicesModule or the service interfaces change: a module built
// against other interfaces refuses to start instead of calling into the wrong places.
inline constexpr int kServicesModuleInterface = 2;

// The factory: null when `interface` is not the module's own kServicesModuleInterface.
using ServicesModuleFactory = ServicesModule* (*)(int interface, SettingsStore& settings,
                                                  UserPrompt& prompt, FileChooser& chooser);

}  // namespace korvane
