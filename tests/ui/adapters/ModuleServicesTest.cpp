/*
 * Checks how ModuleServices reports a services module it cannot load and a help collection it
 * cannot find. Each test builds the service over a temporary program folder with fixed paths, an
 * in-memory settings store, a recording prompt and a scripted file chooser. It then runs commands
 * and inspects the recorded prompt messages and the chooser's logs. The first test copies this
 * build's own module to make a truncated one. The second checks the help paths before and after a
 * collection file is created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AppPaths.h"
#include "core/KVDoc.h"
#include "core/SettingsStore.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"
#include "ui/adapters/ModuleServices.h"
#include "ui/adapters/ServicesModule.h"

namespace korvane {
namespace {

// A program folder without a loadable module: each command says why, in German, and
// does nothing else; the next command looks again.
TEST(ModuleServices, AMissingOrBrokenModuleIsToldAtEachCommand) {
    // The case name does two jobs: it labels the trace, and it chooses what is written. brokenFile
    // says whether anything is written at the module path, and reason is text the message must
    // contain.
    struct Case {
        const char* what;
        bool brokenFile;
        const char* reason;  // part of the text; empty: the loader's own words
    };
    // The module of this build, cut in half as by a copy that stopped.
    std::error_code ec;
    // Finds this build's module starting from the running test executable: two levels up from the
    // executable, then src/app plus the module file name. The test binary is therefore expected to
    // sit one folder below the folder that holds src.
    const std::string built =
        (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
         "src/app" / kServicesModuleFile)
            .string();
    std::string bytes;
    {
        std::ifstream in(built, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // With more than 1000 bytes read, cutting the copy in half still leaves a file that is plainly
    // incomplete rather than empty. On failure the searched path is printed.
    ASSERT_GT(bytes.size(), 1000u) << built;
    for (const Case& c :
         {Case{"no module", false, "Die Datei wurde nicht gefunden."},
          Case{"not a shared object", true, "Die Datei ist unvollständig oder beschädigt."},
          Case{"cut short", true, "Die Datei ist unvollständig oder beschädigt."}}) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        // Path() ends with a separator, so the file name is appended directly.
        const std::string module = dir.Path() + kServicesModuleFile;
        // "cut short" writes the first half of the real module, "not a shared object" writes a
        // short text, and "no module" leaves the path empty.
        if (c.brokenFile)
            std::ofstream(module, std::ios::binary)
                << (std::string(c.what) == "cut short" ? bytes.substr(0, bytes.size() / 2)
                                                       : std::string("kein Modul"));
        FixedAppPaths paths(dir.Path(), dir.Path());
        MemorySettingsStore settings;
        test::RecordingPrompt prompt;
        test::ScriptedFileChooser chooser;
        // A fresh service per case, so no loading outcome carries over from the case before.
        ModuleServices services(settings, prompt, chooser, paths);
        CKVDoc doc;
        // Two commands, both with a null parent window. Both must produce a message, which shows
        // that the failure is not remembered and the module is looked for again each time.
        services.ShowStatistik(nullptr, doc);
        services.ExportRanglisten(nullptr, doc);
        ASSERT_EQ(prompt.messages.size(), 2u);
        const PromptMessage& m = prompt.Last();
        EXPECT_EQ(m.heading, "Drucken und Export");
        EXPECT_EQ(m.icon, PromptIcon::Error);
        EXPECT_NE(m.text.find("das Modul dafür kann nicht geladen werden"), std::string::npos)
            << m.text;
        EXPECT_NE(m.text.find(module), std::string::npos) << m.text;
        // With a reason given, its wording must appear. An empty reason would instead require that
        // the not-found wording is absent.
        if (*c.reason)
            EXPECT_NE(m.text.find(c.reason), std::string::npos) << m.text;
        else
            EXPECT_EQ(m.text.find("nicht gefunden"), std::string::npos) << m.text;
        // A module that cannot load opens neither a save dialog nor a folder dialog.
        EXPECT_TRUE(chooser.saves.empty() && chooser.folders.empty());
    }
}

// F1 without the guide's collection says where it was looked for; with the collection but
// without the module, that the module is missing.
TEST(ModuleServices, TheHelpTellsAMissingCollectionOrModule) {
    // Candidates are the program folder's own hilfe subfolder first, then the shared system
    // folder. A relative program folder yields no candidates at all.
    EXPECT_EQ(ModuleServices::HelpCollectionPaths("/usr/bin"),
              (std::vector<std::string>{"/usr/bin/hilfe/korvane.qhc",
                                        "/usr/share/korvane/hilfe/korvane.qhc"}));
    EXPECT_TRUE(ModuleServices::HelpCollectionPaths("bin").empty()) << "a relative folder";

    test::TempDir dir;
    FixedAppPaths paths(dir.Path(), dir.Path());
    MemorySettingsStore settings;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
    ModuleServices services(settings, prompt, chooser, paths);
    // No collection exists yet, so the message names where it looked, including the temporary
    // program folder.
    services.ShowHelp(nullptr, "index.html");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Hilfe");
    EXPECT_NE(prompt.Last().text.find("Die Hilfe ist nicht installiert"), std::string::npos);
    EXPECT_NE(prompt.Last().text.find(dir.Path() + "hilfe/korvane.qhc"), std::string::npos)
        << prompt.Last().text;

    // A collection file with any content (here one byte) moves the failure on to the module, which
    // this temporary folder does not have.
    std::filesystem::create_directory(dir.Path() + "hilfe");
    std::ofstream(dir.Path() + "hilfe/korvane.qhc") << "x";
    services.ShowHelp(nullptr, "index.html");
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.Last().heading, "Hilfe");
    EXPECT_NE(prompt.Last().text.find("Die Hilfe ist nicht verfügbar: das Modul dafür kann "
                                      "nicht geladen werden"),
              std::string::npos)
        << prompt.Last().text;
}

}  // namespace
}  // namespace korvane
