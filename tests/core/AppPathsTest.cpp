#include <gtest/gtest.h>

#include "core/AppPaths.h"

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

}  // namespace
}  // namespace korvane
