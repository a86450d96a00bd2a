/*
 * Runs StationService behind a real StationServer on a loopback port that the system picks, backed
 * by a ThreadStationHost that applies work on its own document thread and keeps a journal in the
 * temp folder. Stations talk to it through TestStation HTTP clients, and raw requests go through
 * httplib. The main test enters the same result sheets twice: once through ResultateForm, as typed
 * at the PC, and once from three concurrent stations. It then requires the saved files to be
 * byte-identical. SetUp builds the host, the service and the server in that order, each on the one
 * before, and TearDown stops the server before the host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include <fstream>
#include <sstream>
#include "core/AppPaths.h"
#include "files/DocumentFiles.h"
#include "forms/DocumentSteps.h"
#include "forms/ResultateForm.h"
#include "station/http/StationServer.h"
#include "support/RecordingPrompt.h"
#include "support/StationLoopback.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using test::TestStation;

constexpr const char* kLoopback = "127.0.0.1";

// One result sheet: a shooter's licence and his points.
struct Entry {
    int lizenz;
    int punkte;
};

// 200 of the 300 shooters with a result, in a fixed random order.
std::vector<Entry> SheetStack() {
    // The fixed seed gives the typed run and the station run the same sheets in the same order.
    std::mt19937 rng(30);
    std::vector<int> lizenzen;
    // 300 licences from 5000 upward; the shuffle decides which 200 get a result.
    for (int i = 0; i < 300; ++i) lizenzen.push_back(5000 + i);
    std::shuffle(lizenzen.begin(), lizenzen.end(), rng);
    std::vector<Entry> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back({lizenzen[static_cast<size_t>(i)], 40 + static_cast<int>(rng() % 61)});
    return entries;
}

// Saves under a fixed clock, so any time stamp written to the file is the same in both runs, and
// returns the raw file bytes for comparison.
std::string SaveAs(CKVDoc& doc, const std::string& path) {
    test::RecordingPrompt prompt;
    FixedClock clock(DateTime::Make(2024, 6, 8, 12, 0, 0));
    FileContext context{doc, prompt, clock};
    doc.SetFilePath(path);
    EXPECT_TRUE(SaveFile(context));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class StationServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::MakeStationCompetition(doc, 20, 300);
        host = std::make_unique<test::ThreadStationHost>(doc, dir.Path() + "station.journal");
        service = std::make_unique<StationService>(*host, SystemClock::Instance(), random);
        server = std::make_unique<StationServer>(*service);
        // Port 0 lets the system choose a free port; Start reports success with an empty string.
        ASSERT_EQ(server->Start(kLoopback, 0), "");
    }
    void TearDown() override {
        server->Stop();
        host->Stop();
    }

    std::unique_ptr<TestStation> Joined(const std::string& name) {
        auto station = std::make_unique<TestStation>(kLoopback, server->Port());
        // Each station gets a fresh code, because a code is used up by one join.
        EXPECT_TRUE(station->Join(name, service->Access().NewCode()));
        return station;
    }

    test::TempDir dir;
    CKVDoc doc;
    SystemRandom random;
    std::unique_ptr<test::ThreadStationHost> host;
    std::unique_ptr<StationService> service;
    std::unique_ptr<StationServer> server;
};

// Three stations enter the 200 sheets at once, each its share in its own order; the
// file is the one the fast entry makes of the same sheets.
TEST_F(StationServerTest, ThreeStationsGiveTheFastEntrysFile) {
    const std::vector<Entry> sheets = SheetStack();

    CKVDoc typed;
    test::MakeStationCompetition(typed, 20, 300);
    {
        test::RecordingPrompt prompt;
        FixedAppPaths paths(dir.Path());
        // As in the window: each entry is a step, which stores the rankings' figures.
        DocumentSteps steps;
        steps.Reset(typed);
        ResultateForm form(typed, prompt, paths, &steps);
        form.Open();
        // Mirrors keyboard entry: licence, Return, result, save, for each sheet in stack order.
        for (const Entry& e : sheets) {
            form.eingabe = std::to_string(e.lizenz);
            form.EingabeReturn();
            form.ergebnis = std::to_string(e.punkte);
            form.Speichern();
        }
    }
    const std::string expected = SaveAs(typed, dir.Path() + "typed.krv");

    std::vector<std::unique_ptr<TestStation>> stations;
    for (int i = 1; i <= 3; ++i) stations.push_back(Joined("Tisch " + std::to_string(i)));
    std::vector<std::thread> threads;
    std::atomic<int> saved{0};
    // Thread t takes sheets t, t+3, t+6 and so on, then shuffles them with seed t, so the arrival
    // order differs from the typed order.
    for (size_t t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            std::vector<Entry> mine;
            for (size_t i = t; i < sheets.size(); i += 3) mine.push_back(sheets[i]);
            std::mt19937 rng(static_cast<unsigned>(t));
            std::shuffle(mine.begin(), mine.end(), rng);
            for (const Entry& e : mine)
                if (stations[t]->Enter(e.lizenz, e.punkte, false).find("\"gespeichert\"") !=
                    std::string::npos)
                    ++saved;
        });
    for (auto& t : threads) t.join();
    // All 200 entries must be acknowledged as gespeichert; none may be lost to contention between
    // the stations.
    EXPECT_EQ(saved.load(), 200);
    // Both are stopped before saving, so no queued work can change the document during SaveAs.
    server->Stop();
    host->Stop();
    // One named step per entry, just as each typed entry was one step.
    EXPECT_EQ(host->stepNames.size(), 200u);
    EXPECT_EQ(host->Steps().StepCount(), 200u);
    EXPECT_EQ(SaveAs(doc, dir.Path() + "stations.krv"), expected);
}

// What the browser sees of the server: its headers, and the refusals it makes itself.
TEST_F(StationServerTest, HeadersAndTheServersOwnRefusals) {
    httplib::Client client(kLoopback, server->Port());
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");

    auto station = Joined("Tisch 1");
    // A body four times kMaxBody is turned away with 413 and a "zu gross" text.
    const std::string big(StationService::kMaxBody * 4, 'x');
    auto oversized = station->Send("/api/eintrag", big);
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 413);
    EXPECT_NE(oversized->body.find("zu gross"), std::string::npos);

    // A form of another site: no JSON, another origin.
    auto form = client.Post("/api/eintrag", {{"Origin", "http://evil.example"}},
                            "lizenz=5000&resultat=99", "application/x-www-form-urlencoded");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 415);
    // A PUT on the entry path gets some status of 400 or above.
    auto put = client.Put("/api/eintrag", "{}", "application/json");
    ASSERT_TRUE(put);
    EXPECT_GE(put->status, 400);
    // None of the refused requests reached shooter 5000, who still has 0 points.
    EXPECT_EQ(doc.FindSchuetzeByLizenz(5000)->punkte, 0);
}

// The server stops while a request waits for the document's thread: the request is
// answered, nothing hangs.
TEST_F(StationServerTest, StoppingWhileRequestsWait) {
    auto station = Joined("Tisch 1");
    host->Stop();  // the document's thread takes no more work
    // The entry gets an answer saying that no entries are taken, instead of waiting forever.
    const std::string answer = station->Enter(5000, 80);
    EXPECT_NE(answer.find("keine Eingaben"), std::string::npos) << answer;
    server->Stop();
}

}  // namespace
}  // namespace korvane
