#include "forms/DocumentCommands.h"

#include "core/AppPaths.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "files/DocumentFiles.h"
#include "forms/SaveQuestion.h"

namespace korvane {

namespace {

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
            return Save();
        case SaveAnswer::Discard:
            return true;
        case SaveAnswer::Cancel:
            return false;
    }
    return false;
}

void DocumentCommands::StartEmpty() {
    env_.doc.SetNewDocumentValues(env_.clock);
    env_.doc.SetModified(false);
    env_.doc.SetTitle(CKVDoc::kUntitled);
    if (env_.documentReplaced) env_.documentReplaced();
    if (env_.rebuildPanes) env_.rebuildPanes(false);
}

void DocumentCommands::New() {
    if (!AskSaveQuestion()) return;
    StartEmpty();
}

bool DocumentCommands::Load(const std::string& path) {
    bool ok;
    {
        BusyScope busy(env_.setBusy);
        FileContext context{env_.doc,     env_.prompt, env_.clock,
                            &env_.recent, &env_.paths, &env_.dataFolder};
        ok = LoadFile(context, path);
    }
    if (env_.documentReplaced) env_.documentReplaced();
    // Loading forces the list's columns: the district may have changed.
    if (env_.rebuildPanes) env_.rebuildPanes(true);
    return ok;
}

bool DocumentCommands::Open() {
    if (!AskSaveQuestion()) return false;
    std::optional<std::string> path = env_.chooser.ChooseOpen(DialogOptions());
    if (!path) return false;
    return Load(*path);
}

bool DocumentCommands::Save() {
    if (env_.doc.FilePath().empty()) return SaveAs();
    BusyScope busy(env_.setBusy);
    FileContext context{env_.doc,     env_.prompt, env_.clock,
                        &env_.recent, &env_.paths, &env_.dataFolder};
    return Saved(SaveFile(context));
}

bool DocumentCommands::Saved(bool ok) {
    if (ok && env_.documentSaved) env_.documentSaved();
    return ok;
}

bool DocumentCommands::SaveAs() {
    std::optional<std::string> path = env_.chooser.ChooseSave(DialogOptions());
    if (!path) return false;
    env_.doc.SetFilePath(*path);
    env_.dataFolder = FolderOf(*path);
    BusyScope busy(env_.setBusy);
    FileContext context{env_.doc,     env_.prompt, env_.clock,
                        &env_.recent, &env_.paths, &env_.dataFolder};
    return Saved(SaveFile(context));
}

bool DocumentCommands::OpenByPath(const std::string& path, bool fromRecentList) {
    if (fromRecentList) {
        // The file that is open now stays as it is: no question, no reload.
        if (!env_.doc.FilePath().empty() && env_.doc.FilePath() == path) return true;
        if (!AskSaveQuestion()) return false;
    }
    if (!Load(path)) {
        if (fromRecentList) env_.recent.Remove(path);
        return false;
    }
    env_.doc.SetTitle(FileNameOf(path));
    env_.recent.Add(path);
    return true;
}

bool DocumentCommands::QueryClose() {
    if (!AskSaveQuestion()) return false;
    env_.doc.SetModified(false);
    return true;
}

std::string WindowTitle(const CKVDoc& doc) {
    if (doc.Title().empty()) return "KRV";
    return (doc.IsModified() ? "*" : "") + doc.Title() + " - KRV";
}

}  // namespace korvane
