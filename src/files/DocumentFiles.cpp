#include "files/DocumentFiles.h"

#include "core/AppPaths.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "core/WholeFile.h"
#include "files/Backup.h"
#include "files/KrvReader.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"

namespace korvane {

namespace {

constexpr const char* kFileErrorHeading = "Dateifehler";

}  // namespace

bool LoadFile(FileContext& c, const std::string& path) {
    c.doc.SetNewDocumentValues(c.clock);
    if (c.dataFolder) *c.dataFolder = FolderOf(path);

    bool accepted = false;
    WholeFile text;
    if (int error = text.Read(path); error != 0) {
        TellFileError(c.prompt, FileAction::Load, path, error);
    } else {
        c.doc.SetFilePath(path);
        if (!text.Empty()) {
            if (c.recent) c.recent->Add(path);
            SoapMessage message;
            SoapParseError parse = message.Parse(text.View());
            if (parse != SoapParseError::None) {
                c.prompt.Tell(kFileErrorHeading, std::string(SoapParseErrorText(parse)),
                              PromptIcon::Error);
                c.doc.SetFilePath({});
            } else if (!ReadKrvDaten(c.doc, message)) {
                c.prompt.Tell("Datei kann nicht geladen werden!",
                              "Bei dieser Datei handelt es sich entweder um keine gültige Datei "
                              "oder sie wurde mit einer neueren Version erstellt.",
                              PromptIcon::Exclamation);
                c.doc.SetFilePath({});
            } else {
                accepted = true;
                if (c.backupPaths) MakeBackup(path, *c.backupPaths, c.clock);
            }
        }
    }
    c.doc.SetTitle(c.doc.FilePath());
    c.doc.SetModified(false);
    return accepted;
}

bool SaveFile(FileContext& c) {
    const std::string path = c.doc.FilePath();
    if (path.empty()) return false;
    std::string text = WriteKrvDaten(c.doc);
    bool opened = false;
    int error = WriteFileAtomically(path, text, &opened);
    if (error == 0) {
        c.doc.SetModified(false);
        if (c.recent) c.recent->Add(path);
    } else {
        TellFileError(c.prompt, opened ? FileAction::Write : FileAction::Save, path, error);
    }
    c.doc.SetTitle(path);
    return error == 0;
}

}  // namespace korvane
