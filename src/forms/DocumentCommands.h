#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/FileIdentity.h"
#include "core/FileLock.h"
#include "forms/FileChooser.h"

namespace korvane {

class AppPaths;
class CKVDoc;
class Clock;
class RecentFileList;
class UserPrompt;

// What the file commands work with; the main window fills it once.
struct DocumentEnvironment {
    CKVDoc& doc;
    UserPrompt& prompt;
    FileChooser& chooser;
    const Clock& clock;
    const AppPaths& paths;  // program file folder (open dialog) and backups
    RecentFileList& recent;
    std::string& dataFolder;  // the main window's data folder ("Path"/"File")
    // Rebuilds the tree and refills the list; `force` also rebuilds the list's columns.
    std::function<void(bool force)> rebuildPanes;
    // Wait cursor on (true) and off (false) around loading and saving.
    std::function<void(bool busy)> setBusy;
    // The user's documents folder, where the file dialogs start when there is no current
    // file and no folder used before; empty: the dialog's own choice.
    std::string documentsFolder;
    // The document was replaced (loaded, or started empty) and was saved: the undo
    // history starts anew and knows the saved state.
    std::function<void()> documentReplaced;
    std::function<void()> documentSaved;
};

// The document's lifecycle commands: new, open, save, save as, open by path, and the
// save question they and the close sequence share. Free of widgets so that every
// answer of every question can be played through in a test.
//
// The open file is locked (core/FileLock) while its window lives: a second window opens
// it as a copy without a file name. Before every save the file on disk is compared with
// the one loaded or saved last, and a file changed by someone else is overwritten only
// when the user says so.
class DocumentCommands {
public:
    explicit DocumentCommands(DocumentEnvironment env) : env_(std::move(env)) {}

    // The save question when the document is modified: Yes saves and goes on, No goes
    // on, Cancel stops (false). A save that fails or whose dialog is cancelled stops too,
    // so that the changes are not thrown away. An unmodified document goes on without a
    // question.
    bool AskSaveQuestion();

    // An empty document with the new-document values, title "Unbenannt", not modified.
    void StartEmpty();
    // "Neu": the save question, then StartEmpty.
    void New();
    // "Öffnen...": the save question, the open dialog, then the load. True when a file
    // was loaded successfully.
    bool Open();
    // "Speichern": save as when the document has no file path yet. True when saved.
    bool Save();
    // "Speichern unter...": the save dialog, then the save; cancelling changes nothing.
    // True when saved.
    bool SaveAs();
    // The guided new competition's end: the save dialog, then a new document that `fill`
    // makes, saved at once under the chosen name. The caller has asked the save question
    // before the guide began. False when the dialog was cancelled (the document stays as
    // it was) or the save failed (the new document stays open, untitled and modified).
    bool StartNewAs(const std::function<void(CKVDoc&)>& fill);
    // Opens the text of a data file (the sample competition the program carries) after
    // the save question, as a document without a file name titled `title`: a save asks
    // for a name, so nothing ever writes where it came from. True when it was read.
    bool OpenCopy(std::string_view text, const std::string& title);
    // Opens a file from the command line (askSave false) or from the recent-file list
    // (askSave true). On success the title is the file name and the path is at the top
    // of the recent-file list; a recent entry that fails to load is removed from it.
    bool OpenByPath(const std::string& path, bool fromRecentList);
    // Step one of the close sequence: the save question; false when the close must stop
    // (Cancel, or Yes and the save failed). After a save and after No the modified flag
    // is cleared.
    bool QueryClose();

    // The open and save dialogs start in the current file's folder, else in the folder
    // last used, else in the documents folder (never in the program's own folder).
    FileDialogOptions DialogOptions() const;

private:
    bool Load(const std::string& path);
    // A file read only in part: told, and kept as an untitled document with changes.
    void TakeAsUntitled(const std::string& path, uint64_t stoppedAt);
    // Another window has the file: told, and kept as an untitled copy.
    void TakeAsCopy(const std::string& path);
    // Before a save to `path`: false when the file there was changed by someone else
    // since this window read or wrote it and the user does not want it overwritten.
    bool MayOverwrite(const std::string& path);
    bool SaveTo(const std::string& path);
    // Saves under `path` as the new file name, unless another window has that file open.
    bool SaveAsPath(const std::string& path);

    DocumentEnvironment env_;
    FileLock lock_;
    bool toldNoBackup_ = false;
    // The file as this window last read or wrote it.
    std::string stampedPath_;
    FileStamp stamp_;
};

// The main window's title: "wettkampf.krv - KRV", with a leading "*" while the document
// has changes not saved (the desktop's sign); the program name alone for a document
// without a title (after a failed load). In program text.
std::string WindowTitle(const CKVDoc& doc);

}  // namespace korvane
