#pragma once

#include <string_view>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/KrvReader.h"
#include "files/SoapMessage.h"

namespace korvane::fuzz {

// What LoadFile does with the bytes of a file, without the file: false when they do not
// load.
inline bool LoadDocument(CKVDoc& doc, std::string_view text) {
    static const FixedClock clock(DateTime::Make(2024, 5, 1, 10, 0, 0));
    doc.SetNewDocumentValues(clock);
    if (text.empty()) return false;
    SoapMessage message;
    if (message.Parse(text) != SoapParseError::None) return false;
    return ReadKrvDaten(doc, message);
}

}  // namespace korvane::fuzz
