// The club file import, from the bytes of the file, into documents of three districts
// (a second import into the same document skips the clubs it holds).
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "masterdata/MasterData.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    fuzz::SilentPrompt prompt;
    CKVDoc doc;
    for (const char* county : {"1.19.0.05", "1.19.0.10", "1.19.0.05"}) {
        doc.county = county;
        int count = -1;
        int rc = ReadVereine(doc, content, count, prompt);
        fuzz::Check(count >= 0, "negative club count");
        fuzz::Check(rc == kImportOk || count == 0, "a failed import created sections");
    }
    return 0;
}
