#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"
#include "support/HostileFiles.h"
#include "support/MemoryLimit.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

// Well-formed data files of about 10 MB that need far more memory than their bytes
// once read, written in pieces (see the memory-limit macro): 2.6 million empty
// elements in the message, which a multi-reference value sends to the general message
// tree, and a million shooters with nothing but an unknown member, which the direct
// reader takes.
void WriteEnvelope(const std::string& path, const std::string& head, const std::string& piece,
                   int pieces, const std::string& tail) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<env:Envelope "
           "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><krv_daten>"
        << head;
    for (int i = 0; i < pieces; ++i) out << piece;
    out << tail << "</krv_daten></env:Body></env:Envelope>\r\n";
}

std::string Repeated(const char* element, int times) {
    std::string piece;
    for (int i = 0; i < times; ++i) piece += element;
    return piece;
}

TEST(OutOfMemory, DataFileTooBigForTheMemoryGivesTheFileError) {
    const struct {
        const char* what;
        std::string head, piece, tail;
        int pieces;
    } files[] = {
        {"message tree", "<allgemein href=\"#a\"/>", Repeated("<a/>", 1000), "", 2600},
        {"records",
         "<schuetzen><schuetzen enc:arrayType=\"xsd:anyType[]\" "
         "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\">",
         Repeated("<s><a/></s>", 1000), "</schuetzen></schuetzen>", 950},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        test::TempDir dir;
        const std::string path = dir / "huge.krv";
        WriteEnvelope(path, f.head, f.piece, f.pieces, f.tail);
        // The file's bytes fit; what is read from them does not.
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
}

// A file of 240 KB whose references would read as a gigabyte of names is refused by the
// reader, in little memory, instead of running out of it.
TEST(OutOfMemory, ReferencesThatMultiplyASmallFileAreRefused) {
    test::TempDir dir;
    const std::string path = dir / "href.krv";
    test::WriteBytes(path, test::HrefBomb());
    test::ExpectSucceedsWithMemoryLimit(64u << 20, [&] {
        CKVDoc doc;
        test::RecordingPrompt prompt;
        FixedClock clock(DateTime::Date(2024, 1, 1));
        FileContext context{doc, prompt, clock};
        if (LoadFile(context, path)) return 1;
        if (prompt.messages.size() != 1) return 2;
        if (prompt.Last().heading != "Datei kann nicht geladen werden!") return 3;
        if (doc.SchuetzeCount() != 0 || !doc.FilePath().empty()) return 4;
        return 0;
    });
    // A few references to a short record still load.
    test::WriteBytes(path, test::HrefBomb(50, 20));
    CKVDoc doc;
    test::RecordingPrompt prompt;
    FixedClock clock(DateTime::Date(2024, 1, 1));
    FileContext context{doc, prompt, clock};
    ASSERT_TRUE(LoadFile(context, path));
    EXPECT_EQ(doc.SchuetzeCount(), 50u);
    EXPECT_EQ(doc.SchuetzeAt(49).name, std::string(20, 'A'));
}

}  // namespace
}  // namespace korvane
