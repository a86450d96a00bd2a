#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "cli/ConsolePrompt.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"
#include "imports/ListenDatei.h"
#include "imports/Tabelle.h"
#include "imports/Zuordnung.h"

namespace korvane::cli {

// The sheet `blatt` of a list (CSV or XLSX; without `blatt` the one ListenBlatt finds,
// which `blatt` then holds) with its columns mapped: the mapping guessed from its
// headings, then `map` ("Lizenz=lizenz,...") applied. Returns 0, or the exit code after
// the message on stderr: 1 for a list that cannot be read, 2 for a mapping that does not
// fit it.
int LoadListe(const std::string& path, std::optional<size_t>& blatt, const std::string& map,
              ListenDatei& datei, Tabelle& tabelle, Zuordnung& zuordnung);

// The data file a command works on, with the console its messages go to. The
// command-line tool makes no backups and keeps no recent-file list.
class CliDocument {
public:
    explicit CliDocument(FILE* messages = stderr, PromptAnswer answer = PromptAnswer::No);
    CliDocument(const CliDocument&) = delete;
    CliDocument& operator=(const CliDocument&) = delete;

    // Loads the file; false when it cannot be loaded, and the message says why (an empty
    // file too, which the window refuses without a word). A file read only in part loads
    // with a warning on stderr. With `wholeFileOnly` a file cut short is refused instead.
    bool Load(const std::string& path, bool wholeFileOnly = false);
    // Saves the document as `path`; a failure is told on the console.
    bool SaveAs(const std::string& path);
    // After an import that changed `changed` records: saves as `path` and says so, or
    // says that nothing changed. The command's exit code.
    int SaveImport(const std::string& path, int changed);

    CKVDoc& Doc() { return doc_; }
    ConsolePrompt& Prompt() { return prompt_; }
    // For a command that saves the file again and again (the stations' host).
    FileContext& Context() { return context_; }

private:
    ConsolePrompt prompt_;
    CKVDoc doc_;
    FileContext context_;
};

}  // namespace korvane::cli
