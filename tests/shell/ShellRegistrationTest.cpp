/*
 * Drives RegisterShellEntries and UnregisterShellEntries against MemoryRegistry, MemoryDesktop and
 * a RecordingPrompt. The registry log pins the exact order of creates, sets and deletes. The
 * prompt's messages and the desktop's created and removed lists show when the shortcut question is
 * asked and acted on. The fixture's ShellSetup carries build 79, which is compared with any build
 * already stored under Software\KRV in the user root.
 */
#include <gtest/gtest.h>

#include "MemoryRegistry.h"
#include "shell/ShellRegistration.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

using test::MemoryDesktop;
using test::MemoryRegistry;
using test::RecordingPrompt;

const std::string kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvane";
const std::string kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KRV.exe";
const std::string kProgramPath = "C:\\Programme\\Korvane\\KRV.exe";
const std::string kShortcut = "C:\\Users\\Public\\Desktop\\Korvane.lnk";

class ShellRegistration : public ::testing::Test {
protected:
    ShellRegistration() {
        setup.programPath = kProgramPath;
        setup.version = "1.7";
        setup.build = 79;
        setup.contact = "Kontakt";
        setup.helpLink = "mailto:hilfe";
        setup.helpTelephone = "000";
        // The program file must exist on the desktop side before a shortcut can be made, as the
        // case with a missing program later shows.
        desktop.files.insert(kProgramPath);
    }

    void Register() { RegisterShellEntries(registry, desktop, prompt, setup); }
    void Unregister() { UnregisterShellEntries(registry, desktop, setup); }

    MemoryRegistry registry;
    MemoryDesktop desktop;
    RecordingPrompt prompt;
    ShellSetup setup;
};

TEST_F(ShellRegistration, FirstStartWritesEveryEntryInOrderWithoutAsking) {
    Register();
    // There is one create line per requested key, because MemoryRegistry makes parents such as
    // Applications or Software silently. Values with the empty name are defaults, and Build is
    // written as the text 79, not as a dword.
    const std::vector<std::string> expected = {
        "create HKCR\\Applications\\KRV.exe\\Shell\\Edit\\Command",
        "set HKCR\\Applications\\KRV.exe\\Shell\\Edit\\Command [] = " + kProgramPath + " \"%1\"",
        "create HKLM\\" + kUninstallKey,
        "set HKLM\\" + kUninstallKey + " [DisplayName] = Korvane",
        "set HKLM\\" + kUninstallKey + " [UninstallString] = " + kProgramPath + " /unregister",
        "set HKLM\\" + kUninstallKey + " [Contact] = Kontakt",
        "set HKLM\\" + kUninstallKey + " [HelpLink] = mailto:hilfe",
        "set HKLM\\" + kUninstallKey + " [HelpTelephone] = 000",
        "set HKLM\\" + kUninstallKey + " [Comments] = Korvane",
        "set HKLM\\" + kUninstallKey + " [NoModify] = dword:1",
        "set HKLM\\" + kUninstallKey + " [NoRepair] = dword:1",
        "create HKLM\\" + kAppPathKey,
        "set HKLM\\" + kAppPathKey + " [] = " + kProgramPath,
        "set HKLM\\" + kAppPathKey + " [Path] = C:\\Programme\\Korvane",
        "create HKCU\\Software\\KRV",
        "set HKCU\\Software\\KRV [Version] = 1.7",
        "set HKCU\\Software\\KRV [Build] = 79",
        "create HKCR\\.krv",
        "set HKCR\\.krv [] = krvfile",
        "set HKCR\\.krv [Content Type] = krv/krv",
        "create HKCR\\krvfile",
        "set HKCR\\krvfile [] = Korvane Resultatendatei",
        "create HKCR\\krvfile\\shell",
        "create HKCR\\krvfile\\shell\\open",
        "create HKCR\\krvfile\\shell\\open\\command",
        "set HKCR\\krvfile\\shell\\open\\command [] = " + kProgramPath + " \"%1\"",
    };
    EXPECT_EQ(registry.log, expected);
    // No build was stored before, so the first start never asks and makes no shortcut.
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(desktop.created.empty());
}

TEST_F(ShellRegistration, ShortcutQuestionFollowsTheStoredBuild) {
    struct Case {
        const char* name;
        std::optional<RegistryValue> stored;
        std::optional<PromptAnswer> answer;  // nullopt: no question expected
    };
    // A question comes only when a stored build is present, nonempty and different. A stored 79,
    // as text or as a number, counts as the same build, while 78, 80 and an unparsable text all
    // ask.
    const Case cases[] = {
        {"very first start", std::nullopt, std::nullopt},
        {"empty build", RegistryValue(std::string()), std::nullopt},
        {"same build", RegistryValue(std::string("79")), std::nullopt},
        {"same build as number", RegistryValue(std::uint32_t{79}), std::nullopt},
        {"earlier build, Yes", RegistryValue(std::string("78")), PromptAnswer::Yes},
        {"earlier build, No", RegistryValue(std::string("78")), PromptAnswer::No},
        {"earlier build as number", RegistryValue(std::uint32_t{78}), PromptAnswer::Yes},
        {"later build", RegistryValue(std::string("80")), PromptAnswer::Yes},
        {"garbled build", RegistryValue(std::string("abc")), PromptAnswer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRegistry reg;
        MemoryDesktop desk;
        desk.files.insert(kProgramPath);
        RecordingPrompt ask;
        if (c.stored) {
            reg.CreateKey(kUser, "Software\\KRV");
            // Written straight into the map so the stored value can be a number and the setup
            // leaves no log line.
            reg.keys[{kUser, "Software\\KRV"}]["Build"] = *c.stored;
        }
        // Queues the answer the prompt will give; cases without one expect no question.
        if (c.answer) ask.Answer(*c.answer);

        RegisterShellEntries(reg, desk, ask, setup);

        // An ASSERT, so Last is never read from an empty list.
        ASSERT_EQ(ask.messages.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(ask.Last().text, "Verknüpfung auf dem Desktop erstellen?");
            EXPECT_EQ(ask.Last().icon, PromptIcon::Question);
            EXPECT_EQ(ask.Last().buttons, PromptButtons::YesNo);
        }
        // Comparing nullopt with Yes is false, so cases without a question expect no shortcut.
        const bool created = c.answer == PromptAnswer::Yes;
        ASSERT_EQ(desk.created.size(), created ? 1u : 0u);
        if (created) {
            EXPECT_EQ(desk.created[0].path, kShortcut);
            EXPECT_EQ(desk.created[0].target, kProgramPath);
            EXPECT_EQ(desk.created[0].description, "Korvane");
        }
        // Whatever was stored or answered, Version and Build end up rewritten as text.
        EXPECT_EQ(reg.Text(kUser, "Software\\KRV", "Version"), "1.7");
        EXPECT_EQ(reg.Text(kUser, "Software\\KRV", "Build"), "79");
    }
}

TEST_F(ShellRegistration, BuildChangeAsksOnceOnly) {
    // Build 78 on an empty registry is a first start, so nothing is asked. Build 79 against the
    // stored 78 then asks once, and the third call finds 79 already stored.
    setup.build = 78;
    Register();
    setup.build = 79;
    prompt.Answer(PromptAnswer::No);
    Register();
    Register();
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(ShellRegistration, ShortcutNeedsTheDesktopFolderAndTheProgramFile) {
    struct Case {
        const char* name;
        std::optional<std::string> folder;
        bool programExists;
        std::optional<std::string> shortcut;
    };
    const Case cases[] = {
        {"no desktop folder", std::nullopt, true, std::nullopt},
        {"empty desktop folder", std::string(), true, std::nullopt},
        {"program file missing", std::string("C:\\Users\\Public\\Desktop"), false, std::nullopt},
        {"folder with separator", std::string("C:\\Desktop\\"), true,
         std::string("C:\\Desktop\\Korvane.lnk")},
        {"posix folder", std::string("/home/u/Desktop"), true,
         std::string("/home/u/Desktop/Korvane.lnk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRegistry reg;
        reg.CreateKey(kUser, "Software\\KRV");
        reg.SetString(kUser, "Software\\KRV", "Build", "78");
        MemoryDesktop desk;
        desk.folder = c.folder;
        if (c.programExists) desk.files.insert(kProgramPath);
        RecordingPrompt ask;
        ask.Answer(PromptAnswer::Yes);

        RegisterShellEntries(reg, desk, ask, setup);

        // The question is asked even where no shortcut can follow.
        EXPECT_EQ(ask.messages.size(), 1u);
        ASSERT_EQ(desk.created.size(), c.shortcut ? 1u : 0u);
        if (c.shortcut) {
            EXPECT_EQ(desk.created[0].path, *c.shortcut);
        }
    }
}

TEST_F(ShellRegistration, FailedKeysAreSkippedSilently) {
    // Without administrator rights the machine-wide keys fail; the rest is written.
    registry.deniedRoots.insert(kMachine);
    // A refused create for .krv skips that key's values but not the krvfile keys written after it.
    registry.failingKeys.insert({kClasses, ".krv"});
    Register();

    EXPECT_TRUE(prompt.messages.empty());
    // Denied calls return before logging, so no HKLM line may appear.
    for (const auto& line : registry.log) EXPECT_EQ(line.find("HKLM"), std::string::npos) << line;
    EXPECT_FALSE(registry.Has(kClasses, ".krv"));
    EXPECT_EQ(registry.Text(kClasses, "Applications\\KRV.exe\\Shell\\Edit\\Command", ""),
              kProgramPath + " \"%1\"");
    EXPECT_EQ(registry.Text(kUser, "Software\\KRV", "Build"), "79");
    EXPECT_EQ(registry.Text(kClasses, "krvfile", ""), "Korvane Resultatendatei");
    EXPECT_EQ(registry.Text(kClasses, "krvfile\\shell\\open\\command", ""),
              kProgramPath + " \"%1\"");
}

TEST_F(ShellRegistration, MovedProgramRewritesItsPaths) {
    Register();
    // Registering again with a new path overwrites every value derived from it; Path becomes
    // D:\Neu\Korvane, the text before the last separator.
    setup.programPath = "D:\\Neu\\Korvane\\KRV.exe";
    Register();

    const std::string open = "D:\\Neu\\Korvane\\KRV.exe \"%1\"";
    EXPECT_EQ(registry.Text(kClasses, "Applications\\KRV.exe\\Shell\\Edit\\Command", ""), open);
    EXPECT_EQ(registry.Text(kClasses, "krvfile\\shell\\open\\command", ""), open);
    EXPECT_EQ(registry.Text(kMachine, kUninstallKey, "UninstallString"),
              "D:\\Neu\\Korvane\\KRV.exe /unregister");
    EXPECT_EQ(registry.Text(kMachine, kAppPathKey, ""), "D:\\Neu\\Korvane\\KRV.exe");
    EXPECT_EQ(registry.Text(kMachine, kAppPathKey, "Path"), "D:\\Neu\\Korvane");
}

TEST_F(ShellRegistration, UnregisterDeletesDeepestFirstAndTheShortcut) {
    Register();
    // Marks the shortcut as present so the unregistration removes it.
    desktop.files.insert(kShortcut);
    // Clearing the log leaves only the deletions to compare.
    registry.log.clear();

    Unregister();

    // Each key is deleted child before parent, since MemoryRegistry refuses keys that still have
    // subkeys. The walk stops at the program's own top keys.
    const std::vector<std::string> expected = {
        "delete HKCR\\krvfile\\shell\\open\\command",
        "delete HKCR\\krvfile\\shell\\open",
        "delete HKCR\\krvfile\\shell",
        "delete HKCR\\krvfile",
        "delete HKCR\\.krv",
        "delete HKCR\\Applications\\KRV.exe\\Shell\\Edit\\Command",
        "delete HKCR\\Applications\\KRV.exe\\Shell\\Edit",
        "delete HKCR\\Applications\\KRV.exe\\Shell",
        "delete HKCR\\Applications\\KRV.exe",
        "delete HKLM\\" + kUninstallKey,
        "delete HKLM\\" + kAppPathKey,
        "delete HKCU\\Software\\KRV",
    };
    EXPECT_EQ(registry.log, expected);
    EXPECT_EQ(desktop.removed, std::vector<std::string>{kShortcut});
    // Shared parents stay.
    EXPECT_TRUE(registry.Has(kClasses, "Applications"));
    EXPECT_TRUE(registry.Has(kMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths"));
}

TEST_F(ShellRegistration, UnregisterKeepsKeysWithSubkeysAndIgnoresMissingOnes) {
    Register();
    // Another program's verb below the file type, and a key that is already gone.
    registry.CreateKey(kClasses, "krvfile\\shell\\print");
    // With this key removed by hand, Edit has no children left, so Edit and the keys above it can
    // still be deleted.
    registry.keys.erase({kClasses, "Applications\\KRV.exe\\Shell\\Edit\\Command"});
    // With HKLM denied, both of its keys stay.
    registry.deniedRoots.insert(kMachine);
    registry.log.clear();

    Unregister();

    // krvfile\shell still holds print, so its delete fails, and so does the delete of krvfile; the
    // walk goes on with .krv. The missing Command key gives NotFound and no log line.
    const std::vector<std::string> expected = {
        "delete HKCR\\krvfile\\shell\\open\\command",
        "delete HKCR\\krvfile\\shell\\open",
        "delete HKCR\\.krv",
        "delete HKCR\\Applications\\KRV.exe\\Shell\\Edit",
        "delete HKCR\\Applications\\KRV.exe\\Shell",
        "delete HKCR\\Applications\\KRV.exe",
        "delete HKCU\\Software\\KRV",
    };
    EXPECT_EQ(registry.log, expected);
    EXPECT_EQ(registry.Text(kClasses, "krvfile", ""), "Korvane Resultatendatei");
    EXPECT_TRUE(registry.Has(kMachine, kUninstallKey));
    // MemoryDesktop records every removal call, so an empty list shows that no removal was tried
    // while the shortcut file is absent.
    EXPECT_TRUE(desktop.removed.empty());
}

TEST_F(ShellRegistration, UnregisterOnAnEmptyRegistryDoesNothing) {
    // Even without a desktop folder, the empty key map shows that unregistration creates no keys
    // on its way.
    desktop.folder.reset();
    Unregister();
    EXPECT_TRUE(registry.log.empty());
    EXPECT_TRUE(registry.keys.empty());
    EXPECT_TRUE(desktop.removed.empty());
}

TEST(ShellPaths, ProgramFolderCutsAtTheLastSeparator) {
    // Both separator kinds count; a program at the root, or with no separator at all, yields an
    // empty folder.
    EXPECT_EQ(ProgramFolder("C:\\Programme\\Korvane\\KRV.exe"), "C:\\Programme\\Korvane");
    EXPECT_EQ(ProgramFolder("/opt/korvane/bin/korvane"), "/opt/korvane/bin");
    EXPECT_EQ(ProgramFolder("/korvane"), "");
    EXPECT_EQ(ProgramFolder("KRV.exe"), "");
}

}  // namespace
}  // namespace korvane
