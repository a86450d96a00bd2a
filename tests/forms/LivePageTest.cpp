#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/WholeFile.h"
#include "export/Export.h"
#include "export/HtmlExport.h"
#include "forms/LivePage.h"
#include "scoring/Ranglisten.h"
#include "support/FileSizeLimit.h"
#include "support/RecordBuilders.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    WholeFile f;
    return f.Read(path) == 0 ? std::string(f.View()) : std::string();
}

// A competition with a section and a shooter, saved (not modified), and its live page.
class LivePageTest : public ::testing::Test {
protected:
    LivePageTest() {
        doc.verein = "Adler Nord";
        const int sektion = test::AddSektion(doc, "Adler Nord");
        test::AddSchuetze(doc, {"Brunner", "Lea", sektion, 3, 81});
        doc.SetModified(false);
    }

    LivePageSettings On(int seconds = 30) const { return {true, folder.Path(), seconds}; }
    std::string Page() const { return folder / "index.html"; }
    void Change() { test::AddSektion(doc, "Sektion " + std::to_string(doc.SektionCount())); }
    // The window after "Speichern": the document is saved, the page hears of it.
    void Save(LivePage& page) {
        doc.SetModified(false);
        page.Saved();
        page.Check();
    }
    // Whether a page was written since the last look; the page is taken away to see the
    // next one.
    bool Written(LivePage& page) {
        page.Flush();
        return fs::remove(Page());
    }

    test::TempDir folder;
    FixedClock clock{DateTime::Make(2024, 5, 17, 10, 0, 0)};
    CKVDoc doc;
};

TEST_F(LivePageTest, WritesTheFirstChangeAtOnceThenAtMostOnceAnIntervalAndEverySave) {
    enum Action { kLook, kChange, kSave, kReplace, kUndoToSaved };
    struct Step {
        uint64_t atMs;
        Action action;
        bool written;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a saved document is not written until it changes",
         {{0, kLook, false}, {60'000, kLook, false}, {61'000, kChange, true}}},
        {"changes within the interval wait for its end, the last one is not lost",
         {{0, kChange, true},
          {10'000, kChange, false},
          {20'000, kChange, false},
          {29'999, kLook, false},
          {30'000, kLook, true},
          {45'000, kLook, false},
          {90'000, kLook, false},
          // After a quiet time the next change is shown at once.
          {95'000, kChange, true}}},
        {"a save writes at once, inside the interval too",
         {{0, kChange, true},
          {5'000, kSave, true},
          {6'000, kSave, true},
          {40'000, kLook, false},
          {41'000, kChange, true}}},
        {"an opened document is shown once it is changed or saved",
         {{0, kChange, true},
          {1'000, kReplace, false},
          {60'000, kLook, false},
          {61'000, kSave, true}}},
        {"undoing back to the saved state is shown too",
         {{0, kChange, true}, {1'000, kUndoToSaved, false}, {30'000, kLook, true}}},
    };
    for (const auto& c : cases) {
        LivePage page(doc, clock, On());
        uint64_t now = clock.TickMs();
        for (const Step& s : c.steps) {
            clock.Advance(now + s.atMs - clock.TickMs());
            switch (s.action) {
                case kLook:
                    page.Check();
                    break;
                case kChange:
                    Change();
                    page.Check();
                    break;
                case kSave:
                    Save(page);
                    break;
                case kReplace:
                    doc.SetNewDocumentValues(clock);
                    doc.SetModified(false);
                    page.Adopt();
                    page.Check();
                    break;
                case kUndoToSaved:
                    doc.SetModified(false);
                    page.Check();
                    break;
            }
            EXPECT_EQ(Written(page), s.written) << c.name << ", at " << s.atMs;
        }
        doc.SetModified(false);
    }
}

TEST_F(LivePageTest, OffWritesNothingAndTurningItOnWritesAtOnce) {
    // On without a folder (a settings file edited by hand) is off: never the working folder.
    for (const LivePageSettings& off :
         {LivePageSettings{false, folder.Path(), 30}, LivePageSettings{true, "", 30}}) {
        LivePage page(doc, clock, off);
        page.Configure(off);
        Change();
        page.Check();
        Save(page);
        page.Flush();
        EXPECT_TRUE(folder.Names().empty());
        EXPECT_FALSE(fs::exists(kLivePageFileName));
    }

    LivePage page(doc, clock);
    page.Configure(On(10));
    EXPECT_TRUE(Written(page));
}

TEST_F(LivePageTest, ThePageIsTheExportWithStandAndAReloadHintAndAloneInTheFolder) {
    LivePage page(doc, clock, On());
    const uint64_t changes = doc.ChangeCount();
    page.Configure(On());
    page.Flush();
    EXPECT_EQ(page.LastError(), 0);
    const std::string html = ReadAll(Page());
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta http-equiv=\"refresh\" content=\"60\">"), std::string::npos);
    EXPECT_NE(html.find("Stand: 17.05.2024 10:00"), std::string::npos);
    EXPECT_NE(html.find("provisorisch"), std::string::npos);
    EXPECT_NE(html.find("Brunner"), std::string::npos);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"index.html"});
    // The page only read the document.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ChangeCount(), changes);
    // ... and the page is the one the document itself gives.
    EXPECT_EQ(html,
              HtmlText(CollectExportData(doc, ComputeRankings(doc), ExportUmfang::NurMitResultat),
                       {ExportStand::Provisorisch, clock.Now(), kLivePageReloadSeconds}));
    EXPECT_EQ(html.find("ausstehend"), std::string::npos) << "no result is missing";
}

// Half entered: a shooter without a result is not ranked on the page, which says how
// many results are missing instead.
TEST_F(LivePageTest, AShooterWithoutAResultIsCountedNotRanked) {
    test::AddSchuetze(doc, {"Zaugg", "Mia", 1, 3, 0});
    LivePage page(doc, clock, On());
    page.Configure(On());
    page.Flush();
    const std::string html = ReadAll(Page());
    EXPECT_NE(html.find("Brunner"), std::string::npos);
    EXPECT_EQ(html.find("Zaugg"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"hinweis\">Noch 1 von 2 Resultaten ausstehend</p>"),
              std::string::npos);
}

// A web server or a synced folder reads the page while it is rewritten: it sees the old
// page or the new one, whole, never a part of either.
TEST_F(LivePageTest, AReaderNeverSeesAHalfPage) {
    for (int i = 0; i < 400; ++i)
        test::AddSchuetze(doc, {"Name" + std::to_string(i), "Vorname", 1, 1 + i % 6, 70 + i % 30});
    LivePage page(doc, clock, On());
    page.Configure(On());
    page.Flush();
    std::atomic<bool> done{false};
    int reads = 0, whole = 0;
    std::thread reader([&] {
        while (!done) {
            const std::string html = ReadAll(Page());
            ++reads;
            if (html.rfind("<!DOCTYPE html>", 0) == 0 && html.ends_with("</html>\n")) ++whole;
        }
    });
    for (int i = 0; i < 30; ++i) {
        Change();
        Save(page);
        page.Flush();
    }
    done = true;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(whole, reads);
}

// What a killed window left of a page's write goes when the page is set up, before any
// change; a write that another program has in hand (its file locked) stays.
TEST_F(LivePageTest, TemporaryFilesAKilledWindowLeftGoAtTheStart) {
    const std::string stale = folder / ".index.html.krv-tmp-Ab3xY9";
    const std::string locked = folder / ".index.html.krv-tmp-Locked";
    for (const std::string& p : {stale, locked}) {
        std::ofstream(p) << "<html>";
        timespec past[2];
        clock_gettime(CLOCK_REALTIME, &past[0]);
        past[0].tv_sec -= 60;
        past[1] = past[0];
        ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), past, 0), 0);
    }
    const int lockFd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(lockFd, LOCK_EX | LOCK_NB), 0);
    {
        LivePage off(doc, clock, {false, folder.Path(), 30});
        off.Flush();
        EXPECT_TRUE(fs::exists(stale)) << "a page that is off touches nothing";
    }
    LivePage page(doc, clock, On());
    page.Flush();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{".index.html.krv-tmp-Locked"});
    ::close(lockFd);
}

TEST_F(LivePageTest, AFailedWriteKeepsTheOldPageLeavesNoTemporaryFileAndIsToldOncePerRun) {
    LivePage page(doc, clock, On());
    page.Configure(On());
    page.Flush();
    const std::string old = ReadAll(Page());
    ASSERT_FALSE(old.empty());

    // The disk is full: three saves and the retries fail, and are told once.
    ASSERT_TRUE(test::WithFileSizeLimit(2000, [&] {
        for (int i = 0; i < 3; ++i) {
            Change();
            Save(page);
            clock.Advance(30'000);
            page.Check();
            page.Flush();
        }
    }));
    EXPECT_EQ(page.LastError(), EFBIG);
    const std::optional<std::string> notice = page.TakeFailureNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, "Die Live-Seite konnte nicht geschrieben werden:\r\n" + Page() +
                           "\r\n\r\nDatei zu groß\r\n\r\nSie wird weiter versucht; diese Meldung "
                           "kommt erst wieder, wenn sie zwischendurch geschrieben werden konnte.");
    EXPECT_FALSE(page.TakeFailureNotice());
    EXPECT_EQ(ReadAll(Page()), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"index.html"});

    // The folder refuses new files but the page itself could be overwritten: it is still
    // never written in place, where a reader could catch half of it.
    const TempFileOpener previous =
        SetTempFileOpener([](const char*, int, unsigned) { return errno = EACCES, -1; });
    Save(page);
    page.Flush();
    SetTempFileOpener(previous);
    EXPECT_EQ(page.LastError(), EACCES);
    EXPECT_EQ(ReadAll(Page()), old);
    EXPECT_FALSE(page.TakeFailureNotice()) << "the same run of failures";

    // Without a change the page is tried again when the interval is up; that ends the run.
    clock.Advance(30'000);
    page.Check();
    page.Flush();
    EXPECT_EQ(page.LastError(), 0);
    EXPECT_NE(ReadAll(Page()), old);

    // A new run is told again.
    fs::remove_all(folder.Path());
    Save(page);
    page.Flush();
    EXPECT_EQ(page.LastError(), ENOENT);
    EXPECT_TRUE(page.TakeFailureNotice());
}

TEST(LivePageSettingsTest, ReadWrittenAndChecked) {
    test::TempDir folder;
    MemorySettingsStore store;
    EXPECT_EQ(ReadLivePageSettings(store), (LivePageSettings{false, "", 30}));
    WriteLivePageSettings(store, {true, folder.Path(), 45});
    EXPECT_EQ(ReadLivePageSettings(store), (LivePageSettings{true, folder.Path(), 45}));
    settings::kLiveSeiteSekunden.Write(store, 0);
    EXPECT_EQ(ReadLivePageSettings(store).intervalSeconds, kLivePageMinSeconds);

    const struct {
        LivePageSettings settings;
        std::optional<std::string> error;
    } cases[] = {
        {{false, "", 30}, std::nullopt},
        {{true, folder.Path(), 30}, std::nullopt},
        {{true, "", 30}, "Bitte einen Ordner für die Live-Seite wählen."},
        {{true, folder / "fehlt", 30}, "Der Ordner " + (folder / "fehlt") + " existiert nicht."},
        {{true, folder.Path(), 4}, "Das Intervall muss zwischen 5 und 3600 Sekunden liegen."},
        {{false, "", 3601}, "Das Intervall muss zwischen 5 und 3600 Sekunden liegen."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LivePageSettingsError(c.settings), c.error) << c.settings.folder;
}

}  // namespace
}  // namespace korvane
