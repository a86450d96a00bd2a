// The data-file reader as loading a file uses it (parse the message, fill a new
// document), then write -> read -> write: the second write must equal the first. The
// direct reader loads the same document or declines (then leaving its own untouched).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzDocument.h"
#include "FuzzSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/KrvReader.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"
#include "support/DirectReadCheck.h"

using namespace korvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The round trip must hold in the zone the program is used in.
    fuzz::UseZurichTime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CKVDoc doc;
    const bool loaded = fuzz::LoadDocument(doc, text);
    const std::string disagreement =
        test::DirectReadDisagreement(text, loaded ? &doc : nullptr, fuzz::DocumentClock());
    if (!disagreement.empty()) fuzz::Check(false, ("the direct reader " + disagreement).c_str());
    if (!loaded) return 0;
    const std::string first = WriteKrvDaten(doc);

    CKVDoc again;
    fuzz::Check(fuzz::LoadDocument(again, first), "the file just written does not load");
    const std::string second = WriteKrvDaten(again);
    fuzz::Check(second == first, "write -> read -> write changed the file");
    return 0;
}
