/*
 * Tests Journal, an append-only record file, and ReadJournal, which reads it back. Start writes a
 * base record, Append adds steps, and numbers keep growing across a new Start. WaitDurable lets
 * another thread wait until a numbered record is on disk. ReadJournal returns the good records,
 * the byte length they cover and an error code. Continue uses that length and the last good number
 * to take over a file whose tail was torn, and Remove deletes the file so that later appends never
 * become durable.
 */
#include "files/Journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/TempFolder.h"

namespace korvane {
namespace {

// Reads the whole file raw, keeping any NUL bytes.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JournalTest, RecordsComeBackInOrderAndTheFileIsPrivate) {
    test::TempDir dir;
    const std::string path = dir.Path() + "a.journal";
    Journal journal(path);
    // Start returns the base record's number, 1 in a fresh journal, and each Append returns the
    // next number.
    EXPECT_EQ(journal.Start("base"), 1u);
    EXPECT_EQ(journal.Append("eins"), 2u);
    // Built with an explicit length of 9, so the record keeps its NUL byte and everything after
    // it.
    const uint64_t last = journal.Append(std::string("zwei\0drei", 9));
    // Another thread waits for the disk; the appending one never does.
    bool durable = false;
    // WaitDurable runs on its own thread and returns true once record last is on disk.
    std::thread station([&] { durable = journal.WaitDurable(last); });
    station.join();
    EXPECT_TRUE(durable);
    // Counts the records appended after the base, not the base itself: 2 here.
    EXPECT_EQ(journal.StepsSinceStart(), 2u);

    const JournalContents read = ReadJournal(path);
    ASSERT_EQ(read.error, 0);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0].bytes, "base");
    EXPECT_EQ(read.records[2].seq, 3u);
    EXPECT_EQ(read.records[2].bytes, std::string("zwei\0drei", 9));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Only the owner may read and write the journal file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A kill in the middle of a write leaves a record cut short, or bytes of no record:
// the reading stops before them, and a journal taken over goes on after the last good
// record.
TEST(JournalTest, ATornTailIsDroppedAndCutWhenTheJournalGoesOn) {
    test::TempDir dir;
    const std::string path = dir.Path() + "a.journal";
    {
        Journal journal(path);
        journal.Start("base");
        journal.Append("eins");
        journal.Append("zwei");
        // Flush before the journal closes, so the whole file is on disk for the cuts below.
        journal.Flush();
    }
    const std::string whole = FileBytes(path);
    // Cuts 1 up to one byte fewer than the last record's full encoded size from the end; every
    // such cut leaves that record partial, so only the base and "eins" read back.
    for (size_t cut = 1; cut < JournalRecordBytes(3, "zwei").size(); ++cut) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << whole.substr(0, whole.size() - cut);
        const JournalContents read = ReadJournal(path);
        ASSERT_EQ(read.records.size(), 2u) << cut;
        EXPECT_EQ(read.records.back().bytes, "eins");
    }
    // A flipped byte inside the last record.
    std::string damaged = whole;
    // Flips one bit six bytes from the end, inside the last record, and ReadJournal no longer
    // returns that record.
    damaged[damaged.size() - 6] ^= 0x20;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    JournalContents read = ReadJournal(path);
    ASSERT_EQ(read.records.size(), 2u);

    Journal again(dir.Path() + "b.journal");
    // The journal built for b.journal takes over a.journal at validBytes after record 2, so the
    // next Append gets 3 and lands right after "eins".
    again.Continue(path, read.validBytes, read.records.back().seq);
    EXPECT_EQ(again.Append("drei"), 3u);
    again.Flush();
    read = ReadJournal(path);
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[2].bytes, "drei");
}

TEST(JournalTest, AStartReplacesTheJournalAndARemovedOneTakesNoRecords) {
    test::TempDir dir;
    const std::string path = dir.Path() + "a.journal";
    Journal journal(path);
    journal.Start("alt");
    journal.Append("eins");
    const uint64_t base = journal.Start("neu");
    EXPECT_EQ(base, 3u);  // numbers go on across a new start
    EXPECT_EQ(journal.StepsSinceStart(), 0u);
    journal.Flush();
    JournalContents read = ReadJournal(path);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].bytes, "neu");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.journal"});  // no temporary file left

    // After Remove, Append still hands out a number, but that record never becomes durable;
    // LastError becomes nonzero and the folder is left empty.
    journal.Remove();
    const uint64_t lost = journal.Append("verloren");
    EXPECT_FALSE(journal.WaitDurable(lost));
    EXPECT_NE(journal.LastError(), 0);
    EXPECT_TRUE(dir.Names().empty());
    EXPECT_FALSE(journal.WaitDurable(lost + 1));  // never given
}

TEST(JournalTest, AFileThatIsNoJournalIsRefused) {
    test::TempDir dir;
    const std::string path = dir.Path() + "x.journal";
    // A header that is not the journal's own gives EINVAL; a missing file gives some other nonzero
    // error.
    std::ofstream(path) << "KVJOURXX and more";
    EXPECT_EQ(ReadJournal(path).error, EINVAL);
    EXPECT_NE(ReadJournal(dir.Path() + "fehlt").error, 0);
}

}  // namespace
}  // namespace korvane
