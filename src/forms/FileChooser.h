#pragma once

#include <optional>
#include <string>

namespace korvane {

class CKVDoc;
class UserPrompt;

// What the open and save dialogs of the data files are given.
struct FileDialogOptions {
    std::string filterText = "Korvane (*.krv)";  // display text of the one filter entry
    std::string pattern = "*.krv";
    std::string defaultExtension = "krv";  // appended to a name typed without extension
    std::string startFolder;               // empty: the dialog's own choice
};

// The file dialogs. Open accepts only existing files in existing folders; save needs an
// existing folder and asks before replacing a file. nullopt means cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<std::string> ChooseOpen(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> ChooseSave(const FileDialogOptions& options) = 0;
    // An existing folder (the dialog can create one); only the start folder of the
    // options counts. A chooser without a folder dialog answers as if cancelled.
    virtual std::optional<std::string> ChooseFolder(const FileDialogOptions&) {
        return std::nullopt;
    }
};

// The dialogs for what is written from the competition `doc` (a PDF, an export, a
// folder of them): they start in the folder of the competition's file. A file that is
// the competition's file itself is refused with its message. nullopt: cancelled or
// refused.
std::optional<std::string> ChooseOutputFile(FileChooser& chooser, UserPrompt& prompt,
                                            const CKVDoc& doc, const char* filterText,
                                            const char* pattern, const char* extension);
std::optional<std::string> ChooseOutputFolder(FileChooser& chooser, const CKVDoc& doc);

}  // namespace korvane
