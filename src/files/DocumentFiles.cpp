#include "files/DocumentFiles.h"

#include <cerrno>
#include <new>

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
#include "files/KrvDirectReader.h"
#include "files/KrvMembers.h"
#include "files/KrvReader.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"

namespace korvane {

namespace {

constexpr const char* kFileErrorHeading = "Dateifehler";

}  // namespace

namespace {

// Reads, parses and takes over the file; false when it was not accepted (the message
// has been shown). Runs out of memory by throwing, for the caller to catch.
bool ReadDocument(FileContext& c, const std::string& path) {
    // A file that loads as it is goes straight into the records; every other one is
    // read whole and parsed into a message, which decides what to tell.
    if (ReadKrvFileDirect(c.doc, path, c.wholeFileOnly, &c.report) == DirectRead::Loaded) {
        c.doc.SetFilePath(path);
        if (c.recent) c.recent->Add(path);
        return true;
    }
    WholeFile text;
    if (int error = text.Read(path); error != 0) {
        TellFileError(c.prompt, FileAction::Load, path, error);
        return false;
    }
    c.doc.SetFilePath(path);
    if (text.Empty()) return false;
    SoapMessage message;
    SoapMessage::Options options;
    options.complete = c.wholeFileOnly;
    SoapParseError parse = message.Parse(text.View(), options);
    if (parse != SoapParseError::None) {
        c.prompt.Tell(kFileErrorHeading, std::string(SoapParseErrorText(parse)), PromptIcon::Error);
        c.doc.SetFilePath({});
        return false;
    }
    if (!ReadKrvDaten(c.doc, message, &c.report)) {
        // What was read before the refusal goes too.
        c.doc.SetNewDocumentValues(c.clock);
        c.prompt.Tell("Datei kann nicht geladen werden!",
                      "Bei dieser Datei handelt es sich entweder um keine gültige Datei "
                      "oder sie wurde mit einer neueren Version erstellt.",
                      PromptIcon::Exclamation);
        c.doc.SetFilePath({});
        return false;
    }
    c.report.stoppedEarlyAt = message.StoppedEarlyAt();
    // Only a file that loaded goes into the recent-file list.
    if (c.recent) c.recent->Add(path);
    return true;
}

}  // namespace

bool LoadFile(FileContext& c, const std::string& path) {
    c.doc.SetNewDocumentValues(c.clock);
    c.report = {};
    if (c.dataFolder) *c.dataFolder = FolderOf(path);

    bool accepted = false;
    try {
        accepted = ReadDocument(c, path);
    } catch (const std::bad_alloc&) {
        // A file too big for the memory there is: its text and message are gone again,
        // the half-read records go too, and the user hears of it as of any file error.
        c.doc.SetNewDocumentValues(c.clock);
        c.doc.SetFilePath({});
        c.report = {};
        TellFileError(c.prompt, FileAction::Load, path, ENOMEM);
    }
    c.backupFailed = accepted && c.backupPaths && MakeBackup(path, *c.backupPaths, c.clock) != 0;
    c.doc.SetTitle(c.doc.FilePath());
    c.doc.SetModified(false);
    return accepted;
}

bool SaveFile(FileContext& c) {
    const std::string path = c.doc.FilePath();
    if (path.empty()) return false;
    std::string text = WriteKrvDaten(c.doc);
    bool opened = false;
    // Where the file must be overwritten in place (its folder takes no new file), a whole
    // copy of it goes to the backups first; without one it is not overwritten.
    std::string copy;
    const auto keepCopy = [&](const std::string& target) {
        return c.backupPaths && MakeBackup(target, *c.backupPaths, c.clock, &copy) == 0;
    };
    int error =
        WriteFileAtomically(path, text, &opened, FileKind::Output,
                            c.backupPaths ? keepCopy : std::function<bool(const std::string&)>{});
    if (error == 0) {
        c.doc.SetModified(false);
        if (c.recent) c.recent->Add(path);
        if (!copy.empty())
            c.prompt.Tell("Datei direkt überschrieben",
                          "Der Ordner nimmt keine neuen Dateien an, darum wurde die Datei direkt "
                          "überschrieben:\r\n" +
                              path +
                              "\r\n\r\nEine vollständige Kopie des vorherigen Stands liegt "
                              "in:\r\n" +
                              copy,
                          PromptIcon::Information);
    } else {
        TellFileError(c.prompt, opened ? FileAction::Write : FileAction::Save, path, error);
    }
    c.doc.SetTitle(path);
    return error == 0;
}

}  // namespace korvane

namespace korvane {

std::string IncompleteFileText(const std::string& path, uint64_t stoppedAt, const CKVDoc& doc) {
    const size_t records = doc.SektionCount() + doc.GruppeCount() + doc.SchuetzeCount();
    return Format(
        "Die Datei ist unvollständig:\r\n%s\r\n\r\nSie bricht nach %llu Bytes mitten in den "
        "Daten ab. Gelesen wurden nur die %zu Datensätze davor (%zu Sektionen, %zu Gruppen, %zu "
        "Schützen); was danach kam, fehlt.",
        path.c_str(), static_cast<unsigned long long>(stoppedAt), records, doc.SektionCount(),
        doc.GruppeCount(), doc.SchuetzeCount());
}

std::string ShortenedTextsText(size_t count) {
    return Format("%zu %s länger als %zu Zeichen und %s auf diese Länge gekürzt.", count,
                  count == 1 ? "Text der Datei war" : "Texte der Datei waren", krv::kLongestText,
                  count == 1 ? "wurde" : "wurden");
}

}  // namespace korvane
