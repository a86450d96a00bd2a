#pragma once

#include <string>
#include <vector>

namespace korvane {

class CKVDoc;
class UserPrompt;

// A section with competitors whose course strength ("Kursbestand") was never entered
// keeps 0: it gets the section result 0.000, ranks last and has no sheet in the complete
// list. The rule stays as it is; these make the case visible where the user looks.

// The ids of such sections, in document order.
std::vector<int> SektionenOhneKursbestand(const CKVDoc& doc);

// The tool tip of such a section's row in the lists (UTF-8).
extern const char* const kKursbestandFehltHinweis;

// Before printing: names the sections and asks whether to print anyway; true without
// such sections or when the answer is Yes.
bool ConfirmPrintWithoutKursbestand(const CKVDoc& doc, UserPrompt& prompt);

}  // namespace korvane
