#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"
#include "support/MemoryLimit.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

// A well-formed data file of 10 MB whose 2.6 million elements need far more memory
// than its bytes once parsed. Written in pieces: see the memory-limit macro.
void WriteManyElements(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<env:Envelope "
           "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><krv_daten>";
    std::string piece;
    for (int i = 0; i < 1000; ++i) piece += "<a/>";
    for (int i = 0; i < 2600; ++i) out << piece;
    out << "</krv_daten></env:Body></env:Envelope>\r\n";
}

TEST(OutOfMemory, DataFileTooBigForTheMemoryGivesTheFileError) {
    test::TempDir dir;
    const std::string path = dir / "huge.krv";
    WriteManyElements(path);
    // The file's bytes fit; the parsed message does not.
    test::ExpectSucceedsWithMemoryLimit(40u << 20, [&] {
        CKVDoc doc;
        test::RecordingPrompt prompt;
        FixedClock clock(DateTime::Date(2024, 1, 1));
        FileContext context{doc, prompt, clock};
        if (LoadFile(context, path)) return 1;
        if (prompt.messages.size() != 1) return 2;
        if (prompt.Last().heading != "Dateifehler") return 3;
        if (prompt.Last().text != FileErrorMessage(FileAction::Load, path, ENOMEM)) return 4;
        // Nothing of the file stays, and a later save cannot overwrite it unasked.
        if (!doc.FilePath().empty() || doc.IsModified() || doc.SchuetzeCount() != 0) return 5;
        return 0;
    });
}

}  // namespace
}  // namespace korvane
