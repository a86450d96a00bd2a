#pragma once

// The direct data-file reader checked against the general one, for the tests and the
// fuzz replays (so no test framework here; the program must link korvane_files).
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/KrvDirectReader.h"
#include "support/SameDocument.h"

namespace korvane::test {

// The direct reader on a text that the general reader has read into `general` (null
// when it rejected the text), both starting from the clock's new document. It must load
// the same document, or decline and leave its document as it was; it may decline a text
// the general reader takes only for a multi-reference value or a NUL byte. Empty when
// it does, else what went wrong.
inline std::string DirectReadDisagreement(std::string_view text, const CKVDoc* general,
                                          const Clock& clock) {
    CKVDoc direct;
    direct.SetNewDocumentValues(clock);
    if (ReadKrvTextDirect(direct, text) == DirectRead::Loaded) {
        if (!general) return "loaded a text the general reader rejects";
        const std::string difference = DocumentDifference(*general, direct);
        return difference.empty() ? "" : "loaded other " + difference;
    }
    const bool mayDecline =
        text.find("href") != std::string_view::npos || text.find('\0') != std::string_view::npos;
    if (general && !mayDecline) return "declined a text that loads";
    CKVDoc fresh;
    fresh.SetNewDocumentValues(clock);
    if (!DocumentDifference(fresh, direct).empty()) return "changed the document it declined";
    return {};
}

}  // namespace korvane::test
