#include <QTest>

#include <future>

#include "forms/Commands.h"
#include "station/StationService.h"
#include "support/RecordBuilders.h"
#include "ui/app/MainWindowFixture.h"

namespace korvane {
namespace {

// "Stationen..." hands the dialog the window's way onto its document.
class FakeStations : public StationsView {
public:
    void ShowStations(QWidget*, StationDocument& h) override { host = &h; }
    void StopStations() override {}
    StationDocument* host = nullptr;
};

class StationWindowTest : public test::MainWindowFixture {
protected:
    // Runs a station's request as the server's thread would: the work on the window's
    // event loop, the wait for the journal off it.
    bool EnterFromStation(int lizenz, int punkte, const std::string& station) {
        auto request = std::async(std::launch::async, [&] {
            std::promise<std::optional<uint64_t>> committed;
            auto done = committed.get_future();
            fake.host->Post([&] {
                CKVDoc& d = fake.host->Document();
                _schuetze* s = d.FindSchuetzeByLizenz(lizenz);
                s->punkte = punkte;
                d.SetModified(true);
                committed.set_value(fake.host->Commit("Resultat von " + station + ": " + s->name));
            });
            const std::optional<uint64_t> seq = done.get();
            return seq && fake.host->WaitDurable(*seq);
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000));
        return request.get();
    }

    FakeStations fake;
};

// A station's entry in the running window is one step named after the station, on disk
// in the journal before it is acknowledged; it waits while the window has changes no
// step holds yet.
TEST_F(StationWindowTest, EntryIsOneJournalledStepOfTheWindow) {
    UiServices services = WithDialogs();
    services.stations = &fake;
    Create(services);
    doc.verein = "Org";
    const int sektion = test::AddSektion(doc, "S");
    test::AddSchuetze(doc, {.name = "Gerber", .vorname = "Ida", .sektion = sektion, .lizenz = 42});
    frame->Steps().Commit(doc, "Vorbereitung");
    frame->RebuildPanes(false);
    ASSERT_TRUE(Enabled(cmd::kStationen));
    frame->Action(cmd::kStationen)->trigger();
    ASSERT_NE(fake.host, nullptr);

    EXPECT_TRUE(EnterFromStation(42, 88, "Tisch 2"));
    EXPECT_EQ(doc.FindSchuetzeByLizenz(42)->punkte, 88);
    EXPECT_EQ(frame->Steps().UndoName(), "Resultat von Tisch 2: Gerber");
    ASSERT_TRUE(frame->Steps().Undo(doc));
    EXPECT_EQ(doc.FindSchuetzeByLizenz(42)->punkte, 0);
}

}  // namespace
}  // namespace korvane
