#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "export/RanglistenAusgabe.h"
#include "files/DocumentFiles.h"
#include "scoring/Ranglisten.h"
#include "scoring/Statistik.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

std::string Lesen(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Byte-for-byte comparison that names the first differing offset.
void ExpectGolden(const std::string& actual, const std::string& goldenName) {
    const std::string expected = Lesen(std::string(KORVANE_TEST_DATA) + "/scoring/" + goldenName);
    ASSERT_FALSE(expected.empty()) << goldenName;
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    EXPECT_EQ(actual, expected) << goldenName << ": first difference at offset " << i;
}

// A competition of four sections in district Vindelo: two sections tie on their
// result, one has no competitors, groups of both kinds (complete and not), youth,
// leaders, shooters without result or birth date.
TEST(RanglistenAusgabe, LoadedCompetitionAsTextJsonAndStatistics) {
    setenv("TZ", "Europe/Zurich", 1);  // birth dates are stored with their offset
    tzset();
    CKVDoc doc;
    test::RecordingPrompt prompt;
    FixedClock clock(DateTime::Make(2026, 6, 5, 12, 0, 0));
    FileContext context{doc, prompt, clock};
    ASSERT_TRUE(LoadFile(context, std::string(KORVANE_TEST_DATA) + "/scoring/wettkampf.krv"));
    ASSERT_TRUE(prompt.messages.empty());

    const Rankings rankings = ComputeRankings(doc);
    EXPECT_FALSE(doc.IsModified());  // the rankings only read the document
    ExpectGolden(RanglistenText(doc, rankings), "wettkampf.rankings.txt");
    ExpectGolden(RanglistenJson(doc, rankings), "wettkampf.rankings.json");
    ExpectGolden(StatistikText(CountStatistik(doc)), "wettkampf.statistics.txt");
}

// An order that names positions past the end (as a stale one would) is written safely.
TEST(RanglistenAusgabe, StaleOrderPositionsAreSkipped) {
    CKVDoc doc;
    const int id = test::AddSchuetze(doc, {"A", "a", 0, 1, 80});
    Rankings stale;
    stale.orders.einzel = {4, 3, 2, 1, 0, -1};
    stale.orders.sektionen = {7};
    stale.orders.gruppen = {2};
    EXPECT_NE(RanglistenText(doc, stale).find("\n5.    A a"), std::string::npos);
    EXPECT_NE(RanglistenJson(doc, stale).find("\"einzel\": [" + std::to_string(id) + "]"),
              std::string::npos);
}

TEST(RanglistenAusgabe, EmptyCompetitionKeepsTheJsonShape) {
    const CKVDoc doc;
    EXPECT_EQ(RanglistenJson(doc, ComputeRankings(doc)),
              "{\"sections\": [],\n \"groups\": [],\n \"orders\": {\"einzel\": [], "
              "\"einzel_jugend\": [], \"gruppen\": [], \"gruppen_jugend\": [], \"sektionen\": "
              "[], \"leiter\": []},\n \"statistics\": {\"n\": [0, 0, 0, 0, 0, 0], \"f\": [0, 0, "
              "0, 0, 0, 0], \"a\": [0, 0, 0, 0, 0, 0], \"af\": [0, 0, 0, 0, 0, 0]}}\n");
}

}  // namespace
}  // namespace korvane
