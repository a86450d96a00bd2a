/*
 * Carries out the document's file commands on a DocumentEnvironment: new, open, save, save as,
 * opening a sample or a given path, and the save question asked before the document is replaced or
 * closed. Loading and saving go through LoadFile and SaveFile with a FileContext built from the
 * environment, inside a BusyScope for the wait cursor. Two pieces of state link the calls. lock_
 * is taken when a file is fully read or saved under a new name, and released when the document
 * leaves that file. stampedPath_ and stamp_ are set after each load or save, so MayOverwrite can
 * detect an outside change before the next save to the same path.
 */
#include "forms/DocumentCommands.h"

#include <optional>

#include "core/AppPaths.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "files/DocumentFiles.h"
#include "files/KrvDirectReader.h"
#include "forms/SaveQuestion.h"

namespace korvane {

namespace {

// Turns setBusy on for its lifetime and off in the destructor, so every exit path, early returns
// included, ends the wait cursor. It keeps a reference, so the function must outlive the scope; an
// empty function does nothing.
class BusyScope {
public:
    explicit BusyScope(const std::function<void(bool)>& f) : f_(f) {
        if (f_) f_(true);
    }
    ~BusyScope() {
        if (f_) f_(false);
    }

private:
    const std::function<void(bool)>& f_;
};

}  // namespace

FileDialogOptions DocumentCommands::DialogOptions() const {
    FileDialogOptions o;
    // A document with a file path starts in that file's folder even when dataFolder names another
    // one.
    if (!env_.doc.FilePath().empty())
        o.startFolder = FolderOf(env_.doc.FilePath());
    else if (!env_.dataFolder.empty())
        o.startFolder = env_.dataFolder;
    else
        o.startFolder = env_.documentsFolder;
    return o;
}

bool DocumentCommands::AskSaveQuestion() {
    if (!env_.doc.IsModified()) return true;
    switch (AskToSave(env_.prompt, "Änderungen speichern?",
                      "Die aktuellen Daten wurden noch nicht gespeichert!\r\nSpeichern?")) {
        case SaveAnswer::Save:
            // Save goes through SaveAs when the document has no path, so the save dialog can
            // appear here.
            return Save();
        case SaveAnswer::Discard:
            return true;
        case SaveAnswer::Cancel:
            return false;
    }
    // Reached only for a value outside the three answers; it stops like Cancel.
    return false;
}

void DocumentCommands::StartEmpty() {
    // Released and unstamped first, so the empty document neither holds the old file's lock nor is
    // compared with that file before a save.
    lock_.Release();
    stampedPath_.clear();
    env_.doc.SetNewDocumentValues(env_.clock);
    env_.doc.SetModified(false);
    env_.doc.SetTitle(CKVDoc::kUntitled);
    if (env_.documentReplaced) env_.documentReplaced();
    // false: the list keeps its columns, unlike after a load.
    if (env_.rebuildPanes) env_.rebuildPanes(false);
}

void DocumentCommands::New() {
    if (!AskSaveQuestion()) return;
    StartEmpty();
}

bool DocumentCommands::Load(const std::string& path) {
    bool ok;
    std::optional<uint64_t> stoppedEarlyAt;
    size_t textsShortened = 0;
    // Cleared before reading, so a failed or partial load leaves no stamp for this path.
    stampedPath_.clear();
    // Taken before reading, so an outside write that lands during the read shows up as a change at
    // the next save.
    const FileStamp stamp = StampOf(path);
    {
        // Inner block: the wait cursor goes off before the messages below are shown.
        BusyScope busy(env_.setBusy);
        FileContext context{env_.doc,     env_.prompt, env_.clock,
                            &env_.recent, &env_.paths, &env_.dataFolder};
        ok = LoadFile(context, path);
        stoppedEarlyAt = context.report.stoppedEarlyAt;
        textsShortened = context.report.textsShortened;
        // Told once per window: the folder will not take the next one either.
        if (context.backupFailed && !toldNoBackup_) {
            toldNoBackup_ = true;
            env_.prompt.Tell("Keine Sicherungskopie",
                             "Von der geladenen Datei konnte keine Sicherungskopie angelegt "
                             "werden; der Ordner dafür ist nicht beschreibbar:\r\n" +
                                 env_.paths.BackupFolder(),
                             PromptIcon::Exclamation);
        }
    }
    if (ok && textsShortened > 0)
        env_.prompt.Tell("Texte gekürzt", ShortenedTextsText(textsShortened),
                         PromptIcon::Exclamation);
    // Four outcomes, checked in this order. A partial read becomes an untitled document, and a
    // failed load only drops the lock. A file locked by another window becomes a copy. Otherwise
    // the lock is kept and the stamp is stored.
    if (ok && stoppedEarlyAt) {
        lock_.Release();
        TakeAsUntitled(path, *stoppedEarlyAt);
    } else if (!ok) {
        lock_.Release();
    } else if (lock_.Take(path) == FileLock::Result::HeldElsewhere) {
        lock_.Release();
        TakeAsCopy(path);
    } else {
        // Also where no lock file can be made (a folder that takes no new file): the
        // comparison before every save still guards the file.
        stampedPath_ = path;
        stamp_ = stamp;
    }
    // Runs for every outcome, failure included, so the history and the panes follow whatever the
    // document now holds.
    if (env_.documentReplaced) env_.documentReplaced();
    // Loading forces the list's columns: the district may have changed.
    if (env_.rebuildPanes) env_.rebuildPanes(true);
    return ok;
}

void DocumentCommands::TakeAsUntitled(const std::string& path, uint64_t stoppedAt) {
    // What was read stays open, but no longer as the file: a save must not put the part
    // in place of the whole. It is a new document with changes, saved only under a name
    // chosen in the save dialog.
    env_.doc.SetFilePath({});
    env_.doc.SetTitle(CKVDoc::kUntitled);
    // Marked modified so that closing asks the save question, and Save, finding no path, goes to
    // the save dialog.
    env_.doc.SetModified(true);
    env_.prompt.Tell("Datei unvollständig",
                     IncompleteFileText(path, stoppedAt, env_.doc) +
                         "\r\n\r\nDas Gelesene ist als neues, noch nicht gespeichertes "
                         "Dokument geöffnet. Speichern Sie es mit \"Speichern unter...\" unter "
                         "einem neuen Namen; die Datei selbst bleibt, wie sie ist.\r\n\r\n"
                         "Frühere Stände der Datei liegen als Sicherungskopien im Ordner:\r\n" +
                         env_.paths.BackupFolder(),
                     PromptIcon::Exclamation);
}

void DocumentCommands::TakeAsCopy(const std::string& path) {
    // Unlike TakeAsUntitled, the modified flag stays as the load left it. stampedPath_ is still
    // cleared from Load, so no comparison runs.
    env_.doc.SetFilePath({});
    env_.doc.SetTitle(CKVDoc::kUntitled);
    env_.prompt.Tell("Datei bereits geöffnet",
                     "Die Datei ist schon in einem anderen Fenster geöffnet (hier oder auf einem "
                     "anderen Computer):\r\n" +
                         path +
                         "\r\n\r\nSie wird hier als Kopie ohne Dateinamen geöffnet, damit "
                         "sich die beiden Fenster nicht gegenseitig überschreiben. Änderungen "
                         "speichern Sie mit \"Speichern unter...\" unter einem neuen Namen.",
                     PromptIcon::Exclamation);
}

bool DocumentCommands::MayOverwrite(const std::string& path) {
    // Only a save to the very file last read or written is compared; a new path or an unchanged
    // stamp goes ahead. The question defaults to No.
    if (path != stampedPath_ || StampOf(path) == stamp_) return true;
    return env_.prompt.Ask("Datei wurde geändert",
                           "Die Datei wurde ausserhalb dieses Fensters geändert, seit sie hier "
                           "geöffnet oder gespeichert wurde:\r\n" +
                               path +
                               "\r\n\r\nBeim Speichern gehen diese Änderungen verloren. "
                               "Trotzdem überschreiben?",
                           PromptAnswer::No, PromptIcon::Exclamation);
}

bool DocumentCommands::SaveTo(const std::string& path) {
    if (!MayOverwrite(path)) return false;
    BusyScope busy(env_.setBusy);
    FileContext context{env_.doc,     env_.prompt, env_.clock,
                        &env_.recent, &env_.paths, &env_.dataFolder};
    // On failure the stamp keeps its old value and documentSaved is not called.
    if (!SaveFile(context)) return false;
    stampedPath_ = path;
    // Restamped after writing, so the next save compares against this window's own write rather
    // than the load.
    stamp_ = StampOf(path);
    if (env_.documentSaved) env_.documentSaved();
    return true;
}

bool DocumentCommands::Open() {
    if (!AskSaveQuestion()) return false;
    std::optional<std::string> path = env_.chooser.ChooseOpen(DialogOptions());
    if (!path) return false;
    return Load(*path);
}

bool DocumentCommands::Save() {
    // Without a path, the untitled document goes to the save dialog.
    if (env_.doc.FilePath().empty()) return SaveAs();
    return SaveTo(env_.doc.FilePath());
}

bool DocumentCommands::SaveAs() {
    std::optional<std::string> path = env_.chooser.ChooseSave(DialogOptions());
    if (!path) return false;
    return SaveAsPath(*path);
}

bool DocumentCommands::SaveAsPath(const std::string& path) {
    // Never over a file that another window has open.
    const FileLock::Result lock = lock_.Take(path);
    // With Unavailable no lock file can be had; the save still goes ahead without one, as in Load.
    if (lock == FileLock::Result::Unavailable) lock_.Release();
    if (lock == FileLock::Result::HeldElsewhere) {
        env_.prompt.Tell("Datei bereits geöffnet",
                         "Die Datei ist in einem anderen Fenster geöffnet und kann hier nicht "
                         "überschrieben werden:\r\n" +
                             path + "\r\n\r\nBitte wählen Sie einen anderen Namen.",
                         PromptIcon::Exclamation);
        return false;
    }
    // The path and data folder are set before SaveTo and stay set even when that save is refused
    // or fails.
    env_.doc.SetFilePath(path);
    env_.dataFolder = FolderOf(path);
    return SaveTo(path);
}

bool DocumentCommands::StartNewAs(const std::function<void(CKVDoc&)>& fill) {
    // The dialog comes first: cancelling it returns before anything in the document changes.
    std::optional<std::string> path = env_.chooser.ChooseSave(DialogOptions());
    if (!path) return false;
    lock_.Release();
    stampedPath_.clear();
    env_.doc.SetNewDocumentValues(env_.clock);
    env_.doc.SetTitle(CKVDoc::kUntitled);
    fill(env_.doc);
    // Marked modified so that, if SaveAsPath fails, the new competition still counts as unsaved.
    env_.doc.SetModified(true);
    // The history starts with the new competition, not with an empty one before it.
    if (env_.documentReplaced) env_.documentReplaced();
    if (env_.rebuildPanes) env_.rebuildPanes(true);
    return SaveAsPath(*path);
}

bool DocumentCommands::OpenCopy(std::string_view text, const std::string& title) {
    if (!AskSaveQuestion()) return false;
    lock_.Release();
    stampedPath_.clear();
    env_.doc.SetNewDocumentValues(env_.clock);
    const bool ok = ReadKrvTextDirect(env_.doc, text) == DirectRead::Loaded;
    if (!ok) {
        // Reset again so that a text read only in part leaves no partial data behind.
        env_.doc.SetNewDocumentValues(env_.clock);
        env_.prompt.Tell("Datei kann nicht geladen werden!",
                         "Das Beispiel konnte nicht gelesen werden.", PromptIcon::Exclamation);
    }
    env_.doc.SetFilePath({});
    env_.doc.SetTitle(ok ? title : std::string(CKVDoc::kUntitled));
    // Not modified in either case, so the sample or the empty document needs no save question
    // until it is changed.
    env_.doc.SetModified(false);
    if (env_.documentReplaced) env_.documentReplaced();
    if (env_.rebuildPanes) env_.rebuildPanes(true);
    return ok;
}

bool DocumentCommands::OpenByPath(const std::string& path, bool fromRecentList) {
    // The save question is asked only for the recent-file list; a command-line path loads at once.
    if (fromRecentList) {
        // The file that is open now stays as it is: no question, no reload.
        if (!env_.doc.FilePath().empty() && env_.doc.FilePath() == path) return true;
        if (!AskSaveQuestion()) return false;
    }
    if (!Load(path)) {
        // Only a recent entry is removed; a failed command-line path leaves the list untouched.
        if (fromRecentList) env_.recent.Remove(path);
        return false;
    }
    // A file read only in part has been opened as a new document.
    if (env_.doc.FilePath().empty()) return true;
    env_.doc.SetTitle(FileNameOf(path));
    env_.recent.Add(path);
    return true;
}

bool DocumentCommands::QueryClose() {
    if (!AskSaveQuestion()) return false;
    // Also cleared after No, so a later AskSaveQuestion, which checks only IsModified, goes on
    // without asking.
    env_.doc.SetModified(false);
    return true;
}

std::string WindowTitle(const CKVDoc& doc) {
    // A modified document titled "wettkampf.krv" gives "*wettkampf.krv - KRV". An empty title
    // gives "KRV" without the star, whatever the flag.
    if (doc.Title().empty()) return "KRV";
    return (doc.IsModified() ? "*" : "") + doc.Title() + " - KRV";
}

}  // namespace korvane
