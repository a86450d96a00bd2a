// The shooter file import, from the bytes of the file, twice into the same document
// (the second replaces the records of the first).
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "core/KVDoc.h"
#include "masterdata/MasterData.h"

using namespace korvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Zurich", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    fuzz::SilentPrompt prompt;
    CKVDoc doc;
    doc.county = "1.19.0.05";
    ReadStammdaten(doc, content, prompt);
    ReadStammdaten(doc, content, prompt);
    return 0;
}
