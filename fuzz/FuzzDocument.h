#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/KrvReader.h"
#include "files/SoapMessage.h"
#include "scoring/Ranglisten.h"

namespace korvane::fuzz {

// What LoadFile does with the bytes of a file, without the file: false when they do not
// load.
inline const Clock& DocumentClock() {
    static const FixedClock clock(DateTime::Make(2024, 5, 1, 10, 0, 0));
    return clock;
}

inline bool LoadDocument(CKVDoc& doc, std::string_view text) {
    doc.SetNewDocumentValues(DocumentClock());
    if (text.empty()) return false;
    SoapMessage message;
    if (message.Parse(text) != SoapParseError::None) return false;
    return ReadKrvDaten(doc, message);
}

// For the targets that print or export: a file that loads and is small enough. A mutated file can
// hold thousands of records; the layouts and formats are the same for a few, and a few keep the
// runs fast.
inline bool LoadSmallDocument(CKVDoc& doc, const uint8_t* data, size_t size) {
    if (!LoadDocument(doc, std::string_view(reinterpret_cast<const char*>(data), size)))
        return false;
    return doc.SchuetzeCount() <= 400 && doc.SektionCount() <= 60;
}

// The zone the program is used in, with its local mean time before 1894 (an offset of
// minutes and seconds): results must hold there, whatever the machine's own zone is.
inline void UseZurichTime() {
    setenv("TZ", "Europe/Zurich", 1);
    tzset();
}

}  // namespace korvane::fuzz
