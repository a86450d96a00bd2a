#pragma once

#include <cstdio>
#include <string>

#include "cli/ConsolePrompt.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"

namespace korvane::cli {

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
