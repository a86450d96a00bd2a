/*
 * Looks for the uninstall switch among whole arguments, folding only ASCII capitals to small
 * letters before the comparison.
 */
#include "shell/UnregisterSwitch.h"

#include <algorithm>

namespace korvane {

bool IsUnregisterSwitch(const std::vector<std::string>& args) {
    // The lambda takes each argument by value, so lowering its letters leaves the caller's vector
    // unchanged.
    return std::any_of(args.begin(), args.end(), [](std::string arg) {
        std::transform(arg.begin(), arg.end(), arg.begin(), [](unsigned char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
        });
        return arg == "/unregister" || arg == "--unregister";
    });
}

}  // namespace korvane
