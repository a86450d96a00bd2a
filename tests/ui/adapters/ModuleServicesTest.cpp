#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
    struct Case {
        const char* what;
        bool brokenFile;
        const char* reason;  // part of the text; empty: the loader's own words
    };
    for (const Case& c : {Case{"no module", false, "Die Datei wurde nicht gefunden."},
                          Case{"not a shared object", true, ""}}) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string module = dir.Path() + kServicesModuleFile;
        if (c.brokenFile) std::ofstream(module) << "kein Modul";
        FixedAppPaths paths(dir.Path(), dir.Path());
        MemorySettingsStore settings;
        test::RecordingPrompt prompt;
        test::ScriptedFileChooser chooser;
        ModuleServices services(settings, prompt, chooser, paths);
        CKVDoc doc;
        services.ShowStatistik(nullptr, doc);
        services.ExportRanglisten(nullptr, doc);
        ASSERT_EQ(prompt.messages.size(), 2u);
        const PromptMessage& m = prompt.Last();
        EXPECT_EQ(m.heading, "Drucken und Export");
        EXPECT_EQ(m.icon, PromptIcon::Error);
        EXPECT_NE(m.text.find("das Modul dafür kann nicht geladen werden"), std::string::npos)
            << m.text;
        EXPECT_NE(m.text.find(module), std::string::npos) << m.text;
        if (*c.reason)
            EXPECT_NE(m.text.find(c.reason), std::string::npos) << m.text;
        else
            EXPECT_EQ(m.text.find("nicht gefunden"), std::string::npos) << m.text;
        EXPECT_TRUE(chooser.saves.empty() && chooser.folders.empty());
    }
}

}  // namespace
}  // namespace korvane
