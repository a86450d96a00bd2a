#include <gtest/gtest.h>

#include <set>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"
#include "files/KrvWriter.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

// The shipped example is a file the program itself wrote: it loads without a message
// and saves back to the same bytes.
TEST(Example, LoadsAndSavesBackUnchanged) {
    test::ZoneGuard zone("Europe/Zurich");
    std::string path = std::string(KORVANE_TEST_DATA) + "/../../examples/jugendkurs-2024.krv";
    CKVDoc doc;
    test::RecordingPrompt prompt;
    FixedClock clock(DateTime::Date(2024, 6, 8));
    FileContext context{doc, prompt, clock};
    ASSERT_TRUE(LoadFile(context, path));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(test::SameBytes(test::ReadBytes(path), WriteKrvDaten(doc)));

    EXPECT_EQ(doc.county, "1.19.0.05");
    EXPECT_EQ(doc.SektionCount(), 4u);
    EXPECT_GE(doc.SchuetzeCount(), 25u);
    std::set<int> kurse;
    for (const auto& s : doc.Schuetzen()) kurse.insert(s->kurs);
    EXPECT_TRUE(kurse.count(kKursJugend));
    EXPECT_TRUE(kurse.count(kKursLeiter));
    bool jugendGruppe = false;
    for (const auto& g : doc.Gruppen()) jugendGruppe |= g->IsJugend();
    EXPECT_TRUE(jugendGruppe);
}

}  // namespace
}  // namespace korvane
