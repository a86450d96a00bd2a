/*
 * Defines two network commands of the command line, each building a NetworkContext for one run
 * from a MemorySettingsStore, the system clock and the system paths. update-check asks for a newer
 * build, and the prompt's scripted answer decides whether it is downloaded; update-masterdata
 * loads IN, imports the master data into its document and saves the result as OUT. Both return 2
 * for a wrong call and 1 when loading, saving or the network work fails.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/SettingsStore.h"
#include "files/DocumentFiles.h"
#include "network/MasterDataDownload.h"
#include "network/NetworkContext.h"
#include "network/UpdateCheck.h"

namespace korvane::cli {
namespace {

constexpr const char* kCheckUsage = "update-check [--download]";
constexpr const char* kMasterDataUsage = "update-masterdata IN.krv OUT.krv";

// The settings of the command line live only for one run: the window's "LastUpdateCheck"
// is neither read nor changed.
int RunUpdateCheck(const std::vector<std::string>& args) {
    bool download = false;
    for (const auto& a : args) {
        if (a == "--download") {
            download = true;
        } else {
            std::fprintf(stderr, "Aufruf: korvane-cli %s\n", kCheckUsage);
            return 2;
        }
    }
    // The scripted answer is the download switch: without --download every YesNo question of the
    // engine is answered No.
    ConsolePrompt prompt(stdout, download ? PromptAnswer::Yes : PromptAnswer::No);
    MemorySettingsStore settings;
    SystemAppPaths paths;
    NetworkContext context(prompt, settings, SystemClock::Instance(), paths);
    UpdateCheckResult result = CheckForUpdates(context);
    if (!result.fetched) return 1;
    // A newer build that was asked for but not stored is a failure of the command.
    return download && result.newer && !result.downloaded ? 1 : 0;
}

int RunUpdateMasterData(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "Aufruf: korvane-cli %s\n", kMasterDataUsage);
        return 2;
    }
    CliDocument file(stdout);
    if (!file.Load(args[0])) return 1;
    MemorySettingsStore settings;
    SystemAppPaths paths;
    NetworkContext context(file.Prompt(), settings, SystemClock::Instance(), paths);
    MasterDataUpdateResult result = UpdateMasterData(context, file.Doc(), {});
    // OUT is written even when one of the two imports failed; the exit code below still reports 1
    // in that case.
    if (!file.SaveAs(args[1])) return 1;
    return result.vereineImported && result.stammdatenImported ? 0 : 1;
}

const CliRegistration kCheck({"update-check", kCheckUsage,
                              "asks the update server for a newer build; --download stores "
                              "the installer in Updates",
                              RunUpdateCheck});
const CliRegistration kMasterData({"update-masterdata", kMasterDataUsage,
                                   "downloads and imports the club and shooter files into IN "
                                   "and saves OUT",
                                   RunUpdateMasterData});

}  // namespace
}  // namespace korvane::cli
