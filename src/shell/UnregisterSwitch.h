#pragma once

#include <string>
#include <vector>

namespace korvane {

// True when one of the arguments (those after the program path) is the uninstall
// switch: "/unregister" or "--unregister" in any mix of capital and small letters. Only
// a whole argument counts, so a file whose path merely contains "/unregister" is
// opened, not taken for the switch.
bool IsUnregisterSwitch(const std::vector<std::string>& args);

}  // namespace korvane
