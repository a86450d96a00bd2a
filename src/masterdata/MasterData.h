#pragma once

#include <string>
#include <string_view>

#include "core/KVDoc.h"

namespace korvane {

class AppPaths;
class UserPrompt;

// Result codes of ImportVereine and ImportStammdaten; callers treat every non-zero code
// as failure.
enum : int {
    kImportOk = 0,             // file read (also when no line produced anything)
    kImportFileMissing = 2,    // shooter file does not exist; nothing was shown
    kImportFileError = 20001,  // not readable, or wrong header; the message was shown
    kImportFileEmpty = 20018,  // file has no bytes; nothing was shown
};

inline constexpr const char* kVereineFileName = "ruv-vereine.csv";
inline constexpr const char* kSchuetzenFileName = "ruv-schuetzen.csv";

// Reads the federation's club file and appends a section for every club of the event's
// district (doc.county) that the document does not hold yet. `count` receives the
// number of sections created (0 on every failure).
int ImportVereine(CKVDoc& doc, const std::string& path, int& count, UserPrompt& prompt);

// Reads the federation's shooter file into the document's master records, replacing
// the ones held before. An empty path reads the default file (DefaultStammdatenPath);
// a missing file returns kImportFileMissing silently and keeps the records held.
int ImportStammdaten(CKVDoc& doc, const std::string& path, UserPrompt& prompt,
                     const AppPaths& paths);

// "Daten/ruv-schuetzen.csv" in the program folder.
std::string DefaultStammdatenPath(const AppPaths& paths);

// The same imports from bytes already in memory (a file's whole content). An empty
// content gives kImportFileEmpty; only the wrong-header message can be shown.
int ReadVereine(CKVDoc& doc, std::string_view content, int& count, UserPrompt& prompt);
int ReadStammdaten(CKVDoc& doc, std::string_view content, UserPrompt& prompt);

// The first membership of the person, in list order, whose club number leads through
// FindSektionByVereinsnummer to the section; nullptr when none does.
const _verein* FindMitgliedschaft(const CKVDoc& doc, const _stammdaten& person,
                                  const _sektion& sektion);

}  // namespace korvane
