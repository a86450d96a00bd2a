/*
 * Tests the backup archives: how BackupArchiveName builds a name from the file path and a moment,
 * the result codes of CZipFunctions::Zip, the UTF-8 flag in the entry headers, and the rights
 * MakeBackup gives archives and their folder. Archives are read back with minizip's unzip calls,
 * and the header flags straight from the archive's bytes.
 */
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <filesystem>

#include "FilesTestSupport.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "files/Backup.h"
#include "files/ZipFunctions.h"

namespace korvane {
namespace {

// Only the last dot of the file's own name starts an extension, in either case: "u.v/ohne" keeps
// "ohne", "a.b.krv" keeps "a.b". The moment follows as -YYYYMMDD-HHMMSS; with no moment its fields
// print as "-1-01-01--01-01-01".
TEST(Backup, ArchiveNameFromFileNameAndMoment) {
    const std::optional<DateTime> at = DateTime::Make(2021, 5, 27, 18, 21, 10);
    const std::optional<DateTime> early = DateTime::Make(2009, 1, 2, 3, 4, 5);
    struct Case {
        const char* path;
        std::optional<DateTime> now;
        const char* name;
    } cases[] = {
        {"/home/u/Meisterschaft 2021.krv", at, "Meisterschaft 2021-20210527-182110.zip"},
        {"/home/u/ohne", at, "ohne-20210527-182110.zip"},
        {"/home/u.v/ohne", early, "ohne-20090102-030405.zip"},
        {"/home/u/a.b.krv", at, "a.b-20210527-182110.zip"},
        {"relativ.KRV", at, "relativ-20210527-182110.zip"},
        {"/home/u/a.krv", std::nullopt, "a--1-01-01--01-01-01.zip"},
    };
    for (const auto& c : cases) EXPECT_EQ(BackupArchiveName(c.path, c.now), c.name) << c.path;
}

TEST(Backup, ZipResultCodes) {
    test::TempDir dir;
    std::string source = dir / "data.krv";
    test::WriteBytes(source, "<x/>");
    const auto now = DateTime::Make(2021, 5, 27, 18, 21, 10);

    // A source that cannot be opened fails before the archive exists, so no empty zip is left.
    EXPECT_EQ(CZipFunctions::Zip(dir / "a.zip", dir / "missing.krv", false, false, now),
              CZipFunctions::kSourceUnreadable);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.zip"));
    // A target in a folder that does not exist fails when the archive is created, after the source
    // was found readable.
    EXPECT_EQ(CZipFunctions::Zip(dir / "no/such/a.zip", source, false, false, now),
              CZipFunctions::kCreateFailed);

    // Keeping the folder names the entry by the whole path, never from the root.
    ASSERT_EQ(CZipFunctions::Zip(dir / "b.zip", source, false, true, now), CZipFunctions::kOk);
    // The archive is read back to check the stored entry name.
    unzFile zip = unzOpen((dir / "b.zip").c_str());
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
    char name[512];
    unz_file_info info{};
    ASSERT_EQ(unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    // With folders kept, the entry is named by the absolute path minus its leading '/'.
    EXPECT_EQ(name, source.substr(1));
    unzClose(zip);
}

// The general purpose flags of the first local header and of the first central header.
std::pair<unsigned, unsigned> EntryFlags(const std::string& zip) {
    // Reads a little-endian 16-bit value; at() throws if the offset is past the end of the
    // archive.
    auto le16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(zip.at(at))) |
               static_cast<unsigned>(static_cast<unsigned char>(zip.at(at + 1))) << 8;
    };
    // The local header comes first at offset 0 (signature PK\3\4, flags at offset 6); the first
    // central directory header (PK\1\2) holds its flags at offset 8.
    size_t central = zip.find("PK\x01\x02");
    EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
    EXPECT_NE(central, std::string::npos);
    // With no central header the second value is 0, so a check for bit 11 fails instead of reading
    // a wrong offset.
    return {le16(6), central == std::string::npos ? 0u : le16(central + 8)};
}

// Bit 11 of the general purpose flags marks the entry name as UTF-8; it must be set in both
// headers only when the name has bytes above 0x7f.
TEST(Backup, NameBeyondAsciiCarriesTheUtf8Flag) {
    test::TempDir dir;
    const auto now = DateTime::Make(2021, 5, 27, 18, 21, 10);
    struct Case {
        std::string name;
        bool utf8;
    } cases[] = {{"Meisterschaft.krv", false}, {"M\xC3\xBCller \xE2\x82\xAC.krv", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = dir / c.name;
        test::WriteBytes(source, "<x/>");
        // Each case writes the same a.zip, so the check reads only the archive of this case.
        ASSERT_EQ(CZipFunctions::Zip(dir / "a.zip", source, false, false, now), CZipFunctions::kOk);
        auto [local, central] = EntryFlags(test::ReadBytes(dir / "a.zip"));
        const unsigned bit11 = 1u << 11;
        EXPECT_EQ((local & bit11) != 0, c.utf8);
        EXPECT_EQ((central & bit11) != 0, c.utf8);
    }
}

TEST(Backup, ReadErrorFailsTheBackup) {
    test::TempDir dir;
    // A folder opens for reading, but every read of it fails.
    std::filesystem::create_directory(dir / "folder.krv");
    // A folder as the source returns kReadFailed, a code of its own, apart from kSourceUnreadable.
    EXPECT_EQ(CZipFunctions::Zip(dir / "a.zip", dir / "folder.krv", false, false, std::nullopt),
              CZipFunctions::kReadFailed);
    // What was written is no backup and is not left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.zip"));
}

// A backup holds minors' names and birth dates: the user's alone, also in a folder made
// with other rights before, whatever the umask.
TEST(Backup, ArchivesAndTheirFolderArePrivate) {
    test::TempDir dir;
    FixedAppPaths paths(dir / "prog");
    FixedClock clock(DateTime::Make(2021, 5, 27, 18, 21, 10));
    ASSERT_TRUE(std::filesystem::create_directories(paths.BackupFolder()));
    // The folder exists beforehand with 0755, so the test shows that MakeBackup narrows a folder
    // it did not make.
    chmod(paths.BackupFolder().c_str(), 0755);
    const std::string file = dir / "a.krv";
    test::WriteBytes(file, "data");
    // Under umask 022 a plain new file would get 0644 and a folder 0755; the expected 0600 and
    // 0700 must come from MakeBackup itself.
    const mode_t oldMask = umask(022);
    // MakeBackup returns 0 on success.
    EXPECT_EQ(MakeBackup(file, paths, clock), 0);
    umask(oldMask);
    struct stat st {};
    ASSERT_EQ(stat(paths.BackupFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The archive name is appended to BackupFolder() directly, so that path ends in a separator.
    ASSERT_EQ(stat((paths.BackupFolder() + "a-20210527-182110.zip").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Backup, NoFilePathNoArchive) {
    test::TempDir dir;
    FixedAppPaths paths(dir / "prog");
    FixedClock clock(DateTime::Make(2021, 5, 27, 18, 21, 10));
    // An empty path returns -1 before anything is created, so not even the program folder appears.
    EXPECT_EQ(MakeBackup("", paths, clock), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "prog"));
}

}  // namespace
}  // namespace korvane
