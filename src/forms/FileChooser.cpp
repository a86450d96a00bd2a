/*
 * Wraps the save and folder dialogs for output written from a competition, both starting in the
 * folder of the competition's file. ChooseOutputFile also refuses a path that InputAsOutputError
 * flags against the document's own file, and reports it with TellFileError.
 */
#include "forms/FileChooser.h"

#include "core/FileErrors.h"
#include "core/FileIdentity.h"
#include "core/KVDoc.h"
#include "core/Text.h"

namespace korvane {

namespace {

// Only the start folder is set; the other options keep their .krv defaults unless the caller
// overrides them.
FileDialogOptions BesideTheCompetition(const CKVDoc& doc) {
    FileDialogOptions options;
    options.startFolder = FolderOf(doc.FilePath());
    return options;
}

}  // namespace

std::optional<std::string> ChooseOutputFile(FileChooser& chooser, UserPrompt& prompt,
                                            const CKVDoc& doc, const char* filterText,
                                            const char* pattern, const char* extension) {
    FileDialogOptions options = BesideTheCompetition(doc);
    options.filterText = filterText;
    options.pattern = pattern;
    options.defaultExtension = extension;
    std::optional<std::string> path = chooser.ChooseSave(options);
    if (!path) return std::nullopt;
    // A refused path returns nullopt just like a cancel, so the caller cannot tell the two apart.
    if (const int error = InputAsOutputError(*path, doc.FilePath())) {
        TellFileError(prompt, FileAction::Save, *path, error);
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> ChooseOutputFolder(FileChooser& chooser, const CKVDoc& doc) {
    return chooser.ChooseFolder(BesideTheCompetition(doc));
}

}  // namespace korvane
