/*
 * Checks that IsUnregisterSwitch accepts the switch only as a whole argument. Any letter case
 * counts, with a leading slash or two dashes, at any position among the arguments.
 */
#include <gtest/gtest.h>

#include "shell/UnregisterSwitch.h"

namespace korvane {
namespace {

TEST(UnregisterSwitch, OnlyAWholeArgumentCounts) {
    struct Case {
        std::vector<std::string> args;
        bool expected;
    };
    const Case cases[] = {
        {{}, false},
        {{"/unregister"}, true},
        {{"/UNREGISTER"}, true},
        {{"/UnRegister"}, true},
        {{"--unregister"}, true},
        {{"--Unregister"}, true},
        {{"/home/u/resultate.krv", "/unregister"}, true},
        // A file whose path merely contains the switch is opened, never uninstalls.
        {{"/home/u/unregister-2024.krv"}, false},
        {{"/unregister/2024.krv"}, false},
        {{"/home/U/UNREGISTER"}, false},
        {{"/unregister "}, false},
        {{"-unregister"}, false},
        {{"unregister"}, false},
        {{"/unregisterx"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets each argument in the failure message so empty lists and trailing spaces stay
        // visible.
        for (const std::string& a : c.args) shown += "[" + a + "]";
        EXPECT_EQ(IsUnregisterSwitch(c.args), c.expected) << shown;
    }
}

}  // namespace
}  // namespace korvane
