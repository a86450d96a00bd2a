#include <gtest/gtest.h>

#include <cstdlib>

#include "core/AppPaths.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

TEST(AppPaths, AProgramBelowUsrKeepsItsDataInTheUsersFolder) {
    // Root may write to /usr/bin, yet the installed program must not keep data there.
    EXPECT_TRUE(IsSystemInstallFolder("/usr/bin/"));
    EXPECT_TRUE(IsSystemInstallFolder("/usr/local/bin/"));
    EXPECT_FALSE(IsSystemInstallFolder("/usrdata/korvane/"));
    EXPECT_FALSE(IsSystemInstallFolder("/home/u/korvane/"));
    EXPECT_FALSE(IsSystemInstallFolder("/opt/usr/bin/"));
}

TEST(AppPaths, TheProgramFolderOfAnInstalledAndOfAPortableProgram) {
    test::TempDir dir;
    const std::string& portable = dir.Path();
    unsetenv("KORVANE_HOME");
    setenv("XDG_DATA_HOME", "/home/u/.local/share", 1);
    // The tests run as root, who may write to /usr/bin: the rule holds all the same.
    EXPECT_EQ(ProgramFolderFor("/usr/bin/"), "/home/u/.local/share/korvane/");
    EXPECT_EQ(ProgramFolderFor(portable), portable);
    setenv("KORVANE_HOME", "/data/korvane", 1);
    EXPECT_EQ(ProgramFolderFor("/usr/bin/"), "/data/korvane/");
    unsetenv("KORVANE_HOME");
}

}  // namespace
}  // namespace korvane
