#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "core/KVDoc.h"
#include "files/KrvWriter.h"
#include "forms/UndoHistory.h"
#include "scoring/Resultate.h"
#include "support/RandomChanges.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;
using test::RandomChange;

// Whatever sequence of changes: undoing all of them gives the file as it was, redoing
// all of them the file as it became, byte for byte, and the modified flag follows.
TEST(UndoHistoryTest, UndoAllAndRedoAllGiveTheFilesByteForByte) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        CKVDoc doc;
        doc.verein = "Start";
        for (int i = 0; i < 5; ++i) RandomChange(doc, rng);
        UndoHistory history;
        history.Reset(doc);
        const std::string start = WriteKrvDaten(doc);
        size_t steps = 0;
        for (int i = 0; i < 200; ++i) {
            const std::string name = RandomChange(doc, rng);
            const bool recorded = history.Record(doc, name);
            if (name.empty() || name == "Statistik") {
                EXPECT_FALSE(recorded) << name;
            }
            if (recorded) {
                ++steps;
                EXPECT_EQ(history.UndoName(), name);
            }
        }
        ASSERT_EQ(history.StepCount(), steps);
        const std::string end = WriteKrvDaten(doc);
        history.MarkSaved(doc);

        for (size_t i = 0; i < steps; ++i) ASSERT_TRUE(history.Undo(doc));
        EXPECT_FALSE(history.CanUndo());
        EXPECT_EQ(WriteKrvDaten(doc), start);
        EXPECT_TRUE(doc.IsModified());  // the saved state is the last one

        for (size_t i = 0; i < steps; ++i) ASSERT_TRUE(history.Redo(doc));
        EXPECT_FALSE(history.CanRedo());
        EXPECT_EQ(WriteKrvDaten(doc), end);
        EXPECT_FALSE(doc.IsModified());  // back at the saved state
    }
}

TEST(UndoHistoryTest, ANewChangeDropsTheRedoAndTheOldestStepsGoAtTheLimit) {
    CKVDoc doc;
    UndoHistory history(size_t{64} << 20, 3);
    history.Reset(doc);
    for (const char* name : {"A", "B", "C", "D"}) {
        AddSektion(doc, name);
        EXPECT_TRUE(history.Record(doc, std::string("Sektion ") + name));
    }
    EXPECT_EQ(history.StepCount(), 3u);  // "A" went
    EXPECT_TRUE(history.Undo(doc));
    EXPECT_EQ(history.RedoName(), "Sektion D");
    EXPECT_EQ(history.UndoName(), "Sektion C");
    AddSektion(doc, "E");
    EXPECT_TRUE(history.Record(doc, "Sektion E"));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_TRUE(history.Undo(doc));
    EXPECT_TRUE(history.Undo(doc));
    EXPECT_TRUE(history.Undo(doc));
    EXPECT_FALSE(history.Undo(doc));
    ASSERT_EQ(doc.SektionCount(), 1u);
    EXPECT_EQ(doc.SektionAt(0).name, "A");
    EXPECT_TRUE(doc.IsModified());  // the saved state (empty) is gone with the oldest step
}

// A competition of 20,000 shooters: a change, its undo and redo stay quick, and the kept
// states share the records that did not change.
TEST(UndoHistoryTest, LargeCompetitionUndoesQuicklyInBoundedMemory) {
    CKVDoc doc;
    for (int s = 0; s < 100; ++s) AddSektion(doc, "Sektion " + std::to_string(s));
    for (int i = 0; i < 20000; ++i)
        AddSchuetze(doc, {"Name" + std::to_string(i), "Vorname", 1 + i % 100, 1 + i % 6, i % 100});
    UndoHistory history;
    history.Reset(doc);
    using Clock = std::chrono::steady_clock;
    double worstUndoMs = 0;
    for (int step = 0; step < 300; ++step) {
        if (step % 2) {
            doc.DeleteSchuetze(doc.SchuetzeAt(static_cast<size_t>(step)).id);
        } else {
            _schuetze& s = doc.SchuetzeAt(static_cast<size_t>(step * 7));
            s.punkte = (s.punkte + 1) % 101;
        }
        ASSERT_TRUE(history.Record(doc, "Schütze"));
    }
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        history.Undo(doc);
        worstUndoMs = std::max(
            worstUndoMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::fprintf(stderr, "undo at 20,000 shooters: %.1f ms at worst, %zu steps, %.1f MB\n",
                 worstUndoMs, history.StepCount(), history.MemoryBytes() / 1048576.0);
    EXPECT_LE(history.MemoryBytes(), size_t{64} << 20);
    EXPECT_GE(history.StepCount(), 100u);
    EXPECT_LT(worstUndoMs, 2000.0);  // about 10 ms; loose for sanitizer builds
}

}  // namespace
}  // namespace korvane
