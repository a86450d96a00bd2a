#pragma once

#include <functional>
#include <optional>

#include "export/Export.h"
#include "forms/UiServices.h"

namespace korvane {

class FileChooser;
class UserPrompt;

// "Exportieren...": the format dialog, the file (or folder) dialog with the format's
// filter, the export, and the file error message when it fails.
class QtExportService : public ExportView {
public:
    QtExportService(UserPrompt& prompt, FileChooser& chooser);

    void ExportRanglisten(QWidget* owner, const CKVDoc& doc) override;

    // Replaces the format dialog (tests): its answer, or nothing for cancel.
    std::function<std::optional<ExportRequest>()> chooseFormat;

private:
    std::optional<ExportRequest> AskFormat(QWidget* owner);
    // The folder of an export of all lists; asks before files of an earlier export in it
    // are replaced.
    std::optional<std::string> AskFolder(const CKVDoc& doc);

    UserPrompt& prompt_;
    FileChooser& chooser_;
};

}  // namespace korvane
