/*
 * Feeds malformed byte strings to ReadVereine and ReadStammdaten, the club and person master
 * readers. Each case must return kImportOk or kImportFileError, show the expected number of prompt
 * messages and leave the document without sections or persons. The second test shows that NUL and
 * high bytes inside data fields are kept as they are.
 */
#include <gtest/gtest.h>

#include <string>

#include "masterdata/MasterData.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

// Hostile shooter and club files: each must end with a code, at most one message and
// no crash or hang.
struct Hostile {
    const char* name;
    std::string content;
    // The expected message count for the club reader. A nonzero count also means kImportFileError
    // is expected, as does schuetzenMessages below for the person reader.
    size_t vereineMessages;
    size_t schuetzenMessages;
};

// A literal with embedded NUL bytes, without its terminator.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    // Giving the length explicitly keeps embedded NULs, which a plain char* constructor would stop
    // at; N - 1 drops the terminator.
    return std::string(literal, N - 1);
}

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

TEST(BadInput, NoCrashNoHangAtMostOneMessage) {
    // Input without any separator gives no message; input with semicolons but no usable header
    // gives one.
    const Hostile cases[] = {
        {"nul bytes", std::string(1000, '\0'), 0, 0},
        {"nul in header", Bytes("verein\0;vereinsname;a;b;c;d;e;f;g;h;i;j;k;l;m\n"), 1, 1},
        {"no line feed", "just text without any separator", 0, 0},
        {"20 MB single line", std::string(20u << 20, 'x'), 0, 0},
        {"20 MB of separators", std::string(20u << 20, ';'), 1, 1},
        {"only semicolons", Repeat(";;;;;;;;;;;;;;;;;;;;\n", 1000), 1, 1},
        {"bytes above 127", Repeat("\xff\xfe\x80\x81\x9d;\xe4\xf6\xfc\n", 100), 1, 0},
        {"cr-only line ends", "a\rb;c\r;d\r", 1, 0},
        {"lone cr", "\r", 0, 0},
    };
    for (const auto& c : cases) {
        CKVDoc doc;
        doc.county = "1.19.0.10";
        test::RecordingPrompt prompt;
        // Starts at -1 so the test sees that ReadVereine writes 0 even on failure.
        int count = -1;
        int code = ReadVereine(doc, c.content, count, prompt);
        EXPECT_EQ(code, c.vereineMessages ? kImportFileError : kImportOk) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(doc.SektionCount(), 0u) << c.name;
        EXPECT_EQ(prompt.messages.size(), c.vereineMessages) << c.name;

        test::RecordingPrompt prompt2;
        code = ReadStammdaten(doc, c.content, prompt2);
        EXPECT_EQ(code, c.schuetzenMessages ? kImportFileError : kImportOk) << c.name;
        EXPECT_TRUE(doc.Stammdaten().empty()) << c.name;
        EXPECT_EQ(prompt2.messages.size(), c.schuetzenMessages) << c.name;
    }
}

TEST(BadInput, NulAndHighBytesInDataAreOrdinaryCharacters) {
    CKVDoc doc;
    test::RecordingPrompt prompt;
    // The first data line has a NUL inside the first name; the row is still read whole, and so is
    // the row after it.
    const std::string file =
        std::string(
            "adressnummer;geschlecht;vorname;nachname;strasse;plz;ort;telefonp;telefonm;"
            "emailp;geburtsdatum;verein;kategorie;taetigkeit;jskursteilnehmer\n") +
        Bytes("1;w;A\0B;\xc4\xd6\xdc;;;;;;;;1.19.0.10.001;;;\n") +
        "2;m;C;D;;;;;;;;1.19.0.10.001;;;\n";
    ASSERT_EQ(ReadStammdaten(doc, file, prompt), kImportOk);
    ASSERT_EQ(doc.Stammdaten().size(), 2u);
    EXPECT_EQ(doc.Stammdaten()[0]->vorname, std::string("A\0B", 3));
    EXPECT_EQ(doc.Stammdaten()[0]->nachname, "\xc4\xd6\xdc");
    EXPECT_EQ(doc.Stammdaten()[1]->vorname, "C");
}

}  // namespace
}  // namespace korvane
