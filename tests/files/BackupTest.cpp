#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>

#include "FilesTestSupport.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "files/Backup.h"
#include "files/ZipFunctions.h"

namespace korvane {
namespace {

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

    EXPECT_EQ(CZipFunctions::Zip(dir / "a.zip", dir / "missing.krv", false, false, now),
              CZipFunctions::kSourceUnreadable);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.zip"));
    EXPECT_EQ(CZipFunctions::Zip(dir / "no/such/a.zip", source, false, false, now),
              CZipFunctions::kCreateFailed);

    // Keeping the folder names the entry by the whole path, never from the root.
    ASSERT_EQ(CZipFunctions::Zip(dir / "b.zip", source, false, true, now), CZipFunctions::kOk);
    unzFile zip = unzOpen((dir / "b.zip").c_str());
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
    char name[512];
    unz_file_info info{};
    ASSERT_EQ(unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_EQ(name, source.substr(1));
    unzClose(zip);
}

TEST(Backup, NoFilePathNoArchive) {
    test::TempDir dir;
    FixedAppPaths paths(dir / "prog");
    FixedClock clock(DateTime::Make(2021, 5, 27, 18, 21, 10));
    EXPECT_EQ(MakeBackup("", paths, clock), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "prog"));
}

}  // namespace
}  // namespace korvane
