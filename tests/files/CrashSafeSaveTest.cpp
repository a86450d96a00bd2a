#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/WholeFile.h"
#include "files/DocumentFiles.h"
#include "files/KrvWriter.h"
#include "support/KillRounds.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// A competition of about 10 MB; `mark` makes two of them differ everywhere.
void MakeBig(CKVDoc& doc, int mark) {
    doc.SetNewDocumentValues(FixedClock(DateTime::Date(2024, 6, 1)));
    doc.verein = "SG Quarnholt " + std::to_string(mark);
    for (int i = 0; i < 300; ++i) {
        _sektion s;
        s.name = "Schiessverein M\xfcller & S\xf6hne " + std::to_string(i);
        s.leiteremail = "leitung" + std::to_string(i) + "@example.org";
        doc.AddSektion(s);
    }
    for (int i = 0; i < 20000; ++i) {
        _schuetze s;
        s.sektion = 1 + i % 300;
        s.lizenz = 100000 + i;
        s.name = "Oberholzer-M\xfcller";
        s.vorname = "J\xfcrg " + std::to_string(i);
        s.birthdate = DateTime::Date(2005 + i % 12, 1 + i % 12, 1 + i % 28);
        s.kurs = 1 + i % 6;
        s.punkte = (i + mark) % 101;
        doc.AddSchuetze(s);
    }
}

size_t TempFiles(const std::string& folder) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".krv-tmp-") != std::string::npos) ++n;
    return n;
}

TEST(CrashSafeSave, KilledSavesLeaveTheOldOrTheNewFileAndNoPileOfTemporaryFiles) {
    test::TempDir dir;
    const std::string path = dir / "gross.krv";
    CKVDoc docs[2];
    std::string bytes[2];
    for (int i = 0; i < 2; ++i) {
        MakeBig(docs[i], i);
        docs[i].SetFilePath(path);
        bytes[i] = WriteKrvDaten(docs[i]);
    }
    ASSERT_GT(bytes[0].size(), 10u << 20);
    test::RecordingPrompt prompt;
    FixedClock clock(DateTime::Date(2024, 6, 1));
    auto save = [&](int which) {
        FileContext context{docs[which], prompt, clock};
        return SaveFile(context);
    };
    // Both documents load as they were written.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(save(i));
        CKVDoc loaded;
        FileContext context{loaded, prompt, clock};
        ASSERT_TRUE(LoadFile(context, path));
        EXPECT_EQ(WriteKrvDaten(loaded), bytes[i]);
    }
    ASSERT_TRUE(prompt.messages.empty());

    // The kills fall anywhere in a save: before the temporary file, while writing,
    // syncing or renaming, and after. The window starts at what one save takes from the
    // fork on and follows the machine's load: longer after a round that kept the old
    // file, shorter after one that got the new.
    std::mt19937 rng(1600);
    const long saveUs = test::Measure([&] { test::RunAndKill([&] { save(0); }, rng, -1); });
    long windowUs = saveUs;
    int on = 0;  // the document on disk
    int kills = 0, old = 0, neu = 0, damaged = 0;
    size_t mostTemps = 0;
    for (int round = 0; round < 200; ++round) {
        const int next = 1 - on;
        kills += test::RunAndKill(
            [&] {
                for (;;) save(next);
            },
            rng, windowUs);
        WholeFile file;
        std::string_view now = file.Read(path) == 0 ? file.View() : std::string_view("missing");
        if (now == bytes[on]) {
            ++old;
            windowUs = windowUs * 11 / 10;
        } else if (now == bytes[next]) {
            ++neu;
            windowUs = windowUs * 9 / 10;
            on = next;
        } else {
            ++damaged;
        }
        mostTemps = std::max(mostTemps, TempFiles(dir.Path()));
    }
    std::printf("save %ld us; kills %d: old %d, new %d, damaged %d; at most %zu temporary files\n",
                saveUs, kills, old, neu, damaged, mostTemps);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(kills, 200);
    EXPECT_GT(old, 0);
    EXPECT_GT(neu, 0);
    // A killed save leaves its temporary file; the next save removes it.
    EXPECT_LE(mostTemps, 2u);
    ASSERT_TRUE(save(0));
    EXPECT_EQ(TempFiles(dir.Path()), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace korvane
