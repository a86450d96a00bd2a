// The one entry point of the print and export module (see ServicesModule.h); built into
// the module alone, never into the program.
#include "core/AtomicFile.h"
#include "ui/adapters/QtExportService.h"
#include "ui/adapters/QtPrintService.h"
#include "ui/adapters/ServicesModule.h"
#include "ui/app/HilfeFenster.h"
#include "ui/dialogs/DlgStationen.h"

namespace korvane {
namespace {

class QtServicesModule final : public ServicesModule {
public:
    QtServicesModule(SettingsStore& settings, UserPrompt& prompt, FileChooser& chooser)
        : printing_(settings, prompt, chooser), exporting_(prompt, chooser), hilfe_(prompt) {}
    PrintServices& Printing() override { return printing_; }
    StatisticsView& Statistics() override { return printing_; }
    ExportView& Exporting() override { return exporting_; }
    StationsView& Stations() override { return stations_; }
    void ShowHelp(QWidget* owner, const std::string& collection, const std::string& page) override {
        hilfe_.Zeige(owner, collection, page);
    }

private:
    QtPrintService printing_;
    QtExportService exporting_;
    QtStationsView stations_;
    QtHilfe hilfe_;
};

}  // namespace
}  // namespace korvane

extern "C" __attribute__((visibility("default"))) korvane::ServicesModule* korvane_create_services(
    int interface, korvane::SettingsStore& settings, korvane::UserPrompt& prompt,
    korvane::FileChooser& chooser) {
    if (interface != korvane::kServicesModuleInterface) return nullptr;
    // The module's own copy of the file writer behaves as the program's: no output waits
    // for a pipe's reader, and a signal removes the temporary files of the module's writes.
    korvane::SetDeviceOutputs(korvane::DeviceOutputs::Refuse);
    korvane::RemoveTemporariesOnSignals();
    return new korvane::QtServicesModule(settings, prompt, chooser);
}
