#include "forms/DocumentSteps.h"

#include <gtest/gtest.h>

#include <random>

#include "core/KVDoc.h"
#include "files/Journal.h"
#include "files/KrvWriter.h"
#include "forms/StepRecord.h"
#include "support/RandomChanges.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using test::RandomChange;

// The document a journal gives: its base (here always the whole document), then every
// step after `fromSeq` (a recovery copy's sequence number) applied to `start`.
std::string Replayed(const std::string& path, CKVDoc* start = nullptr, uint64_t fromSeq = 0) {
    CKVDoc own;
    CKVDoc& doc = start ? *start : own;
    for (const JournalRecord& r : ReadJournal(path).records) {
        if (r.seq <= fromSeq) continue;
        EXPECT_NE(KindOfRecord(r.bytes), StepRecordKind::Damaged);
        EXPECT_TRUE(ApplyRecord(doc, r.bytes)) << r.seq;
    }
    return WriteKrvDaten(doc);
}

// Random steps of every kind, undos and redos among them: the journal gives the file
// byte for byte, from its base and from any state it passed (a recovery copy).
TEST(DocumentStepsTest, TheJournalReplaysToTheSameFile) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        test::TempDir dir;
        Journal journal(dir.Path() + "j.journal");
        CKVDoc doc;
        doc.verein = "Start";
        for (int i = 0; i < 5; ++i) RandomChange(doc, rng);
        DocumentSteps steps;
        steps.AttachJournal(&journal, doc);
        std::vector<std::pair<uint64_t, std::string>> states;  // after each operation
        for (int i = 0; i < 300; ++i) {
            const int what = std::uniform_int_distribution<int>(0, 9)(rng);
            if (what == 0) {
                steps.Undo(doc);
            } else if (what == 1) {
                steps.Redo(doc);
            } else {
                const std::string name = RandomChange(doc, rng);
                const std::optional<uint64_t> seq = steps.Commit(doc, name);
                EXPECT_EQ(seq.has_value(), !name.empty() && name != "Statistik") << name;
            }
            states.emplace_back(steps.LastSeq(), WriteKrvDaten(doc));
        }
        ASSERT_TRUE(steps.WaitDurable(steps.LastSeq()));
        const std::string end = WriteKrvDaten(doc);
        EXPECT_EQ(Replayed(dir.Path() + "j.journal"), end);
        for (int round = 0; round < 10; ++round) {
            const size_t k = std::uniform_int_distribution<size_t>(0, states.size() - 1)(rng);
            CKVDoc copy;
            for (const JournalRecord& r : ReadJournal(dir.Path() + "j.journal").records)
                if (r.seq <= states[k].first) ApplyRecord(copy, r.bytes);
            ASSERT_EQ(WriteKrvDaten(copy), states[k].second);
            EXPECT_EQ(Replayed(dir.Path() + "j.journal", &copy, states[k].first), end);
        }
    }
}

// A step at 20,000 shooters that changes one result writes that shooter, not the list.
TEST(DocumentStepsTest, AStepHoldsOnlyWhatChanged) {
    CKVDoc doc;
    const int sektion = test::AddSektion(doc, "Uster");
    for (int i = 0; i < 20000; ++i)
        test::AddSchuetze(doc,
                          test::ShooterSpec{"Name" + std::to_string(i), "Vorname", sektion, 3, 0});
    test::TempDir dir;
    Journal journal(dir.Path() + "j.journal");
    DocumentSteps steps;
    steps.AttachJournal(&journal, doc);
    doc.SchuetzeAt(12345).punkte = 87;
    const uint64_t seq = *steps.Commit(doc, "Resultat Name12345 Vorname: 87");
    test::AddSchuetze(doc, test::ShooterSpec{"Neu", "Hans", sektion, 3, 90});
    steps.Commit(doc, "Resultat Neu Hans: 90");
    doc.DeleteSchuetze(doc.SchuetzeAt(5).id);
    steps.Commit(doc, "Schütze löschen");
    steps.Undo(doc);  // the shooter comes back at his place
    ASSERT_TRUE(steps.WaitDurable(steps.LastSeq()));
    const JournalContents read = ReadJournal(dir.Path() + "j.journal");
    ASSERT_EQ(read.records.size(), 5u);
    EXPECT_EQ(read.records[1].seq, seq);
    EXPECT_EQ(StepName(read.records[1].bytes), "Resultat Name12345 Vorname: 87");
    EXPECT_LT(read.records[1].bytes.size(), 100u);
    EXPECT_LT(read.records[2].bytes.size(), 100u);
    EXPECT_LT(read.records[3].bytes.size(), 100u);
    // Undoing a delete puts the record back in its place: the order is written.
    EXPECT_GT(read.records[4].bytes.size(), 20000u);
    EXPECT_EQ(Replayed(dir.Path() + "j.journal"), WriteKrvDaten(doc));
}

// A file may hold an id twice; its steps then write the kind whole and still replay.
TEST(DocumentStepsTest, RecordsWithTheSameIdAreJournalledWhole) {
    CKVDoc doc;
    const int sektion = test::AddSektion(doc, "Uster");
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<_schuetze>();
        s->id = 7;
        s->sektion = sektion;
        s->name = "Doppelt" + std::to_string(i);
        doc.AppendLoaded(std::move(s));
    }
    doc.SetNextIds(2, 1, 8);
    test::TempDir dir;
    Journal journal(dir.Path() + "j.journal");
    DocumentSteps steps;
    steps.AttachJournal(&journal, doc);
    doc.SchuetzeAt(2).punkte = 77;
    steps.Commit(doc, "Schütze bearbeiten");
    ASSERT_TRUE(steps.WaitDurable(steps.LastSeq()));
    EXPECT_EQ(Replayed(dir.Path() + "j.journal"), WriteKrvDaten(doc));
}

TEST(DocumentStepsTest, ADamagedRecordChangesNothing) {
    CKVDoc doc;
    test::AddSektion(doc, "Uster");
    UndoHistory history;
    history.Reset(doc);
    const std::string base = EncodeBase({}, *history.Current());
    for (size_t cut = 1; cut < base.size(); ++cut) {
        CKVDoc target;
        const std::string before = WriteKrvDaten(target);
        EXPECT_FALSE(ApplyRecord(target, std::string_view(base).substr(0, cut)));
        EXPECT_EQ(WriteKrvDaten(target), before);
    }
    EXPECT_FALSE(ApplyRecord(doc, "X"));
}

}  // namespace
}  // namespace korvane
