/*
 * Exercises the freedesktop side of shell integration inside a temporary folder.
 * RegisterDesktopIntegration writes a MIME package, an application entry, icons and, on a changed
 * build, a desktop shortcut, then asks a ToolRunner to refresh the MIME and desktop caches;
 * UnregisterDesktopIntegration removes them again. Version and Build go to a MemorySettingsStore
 * under KRV, and the stored build decides whether the shortcut question is asked. RecordingTools
 * either only records tool calls or also runs them, and tests that need real tools skip what the
 * system lacks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/SettingsStore.h"
#include "shell/DesktopIntegration.h"
#include "shell/XdgTexts.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::RecordingPrompt;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    // Parent folders are created first, so tests can write at any depth.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Records the tools asked for; runs them for real when told to.
class RecordingTools : public ToolRunner {
public:
    bool real = false;
    std::vector<std::vector<std::string>> runs;
    // Every call is recorded; unless real is set, each tool counts as succeeding without running.
    bool Run(const std::vector<std::string>& argv) override {
        runs.push_back(argv);
        return real ? SpawnToolRunner().Run(argv) : true;
    }
};

bool HaveTool(const std::string& name) {
    // command -v fails for an unknown name, so the run's result tells whether the tool is
    // installed.
    return SpawnToolRunner().Run({"sh", "-c", "command -v " + name});
}

// Runs a checker on a file; its output shows on failure.
std::string CheckWith(const std::string& tool, const std::vector<std::string>& args,
                      const fs::path& file) {
    std::string command = tool;
    for (const std::string& a : args) command += " " + a;
    // The file name is single-quoted and stderr is merged, so the checker's messages reach the
    // failure text.
    command += " '" + file.string() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    // An empty string means exit code 0, so EXPECT_EQ against "" prints the checker's output on
    // failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::string() : "failed: " + output;
}

class XdgIntegration : public ::testing::Test {
protected:
    XdgIntegration() {
        // Every place lies under the temporary root, so no real user folder is touched.
        integration.places.dataHome = (root / "home/.local/share").string();
        integration.places.dataDirs = {(root / "system").string()};
        integration.places.desktopFolder = (root / "home/Desktop").string();
        // The space and the dot in the folder name make the Exec quoting matter.
        integration.setup.programPath = (root / "Programme/Korvane 1.7/korvane").string();
        integration.setup.shortcutFileName = "Korvane.desktop";
        // Each size lands in its own NxN folder below hicolor, as the first test shows for 16 and
        // 48.
        integration.icons = {{16, "png-16"}, {48, "png-48"}};
        // The program file is written so that it exists; Files leaves it out.
        WriteFile(integration.setup.programPath, "program");
    }
    void Register() { RegisterDesktopIntegration(integration, settings, prompt, tools); }
    void Unregister() { UnregisterDesktopIntegration(integration, settings, tools); }

    fs::path Data() const { return integration.places.dataHome; }
    fs::path Shortcut() const { return root / "home/Desktop/Korvane.desktop"; }

    // Every file below the test folder, apart from the program itself.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        // Paths are kept relative to the root, so tests can search them for our name and read each
        // file back through root.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path() != integration.setup.programPath)
                files.push_back(fs::relative(entry.path(), root).string());
        return files;
    }

    test::TempDir dir;
    // Declared after dir, so it is initialised from the folder that already exists.
    const fs::path root = dir.Path();
    DesktopIntegration integration;
    MemorySettingsStore settings;
    RecordingPrompt prompt;
    RecordingTools tools;
};

TEST_F(XdgIntegration, FirstStartWritesTheUsersEntriesWithoutAsking) {
    Register();
    EXPECT_EQ(ReadFile(Data() / "mime/packages/korvane.xml"), MimePackageText());
    const std::string entry = ReadFile(Data() / "applications/korvane.desktop");
    EXPECT_NE(entry.find("\nName=Korvane\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=\"" + integration.setup.programPath + "\" %f\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-korvane;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=korvane\n"), std::string::npos) << entry;
    EXPECT_EQ(ReadFile(Data() / "icons/hicolor/16x16/apps/korvane.png"), "png-16");
    EXPECT_EQ(ReadFile(Data() / "icons/hicolor/48x48/apps/korvane.png"), "png-48");
    EXPECT_EQ(settings.GetText("KRV", "Version", "-"), "1.7");
    EXPECT_EQ(settings.GetText("KRV", "Build", "-"), "79");
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(fs::exists(Shortcut()));
    // The MIME cache is refreshed before the desktop database, each pointed at the user's data
    // folder.
    const std::vector<std::vector<std::string>> refreshed = {
        {"update-mime-database", (Data() / "mime").string()},
        {"update-desktop-database", (Data() / "applications").string()}};
    EXPECT_EQ(tools.runs, refreshed);

    // The next start finds everything in place: nothing rewritten, no cache refreshed.
    tools.runs.clear();
    // Files that already hold the expected contents are left alone, so no tool runs; with Build
    // now 79 nothing is asked.
    Register();
    EXPECT_TRUE(tools.runs.empty());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(XdgIntegration, AChangedBuildOffersTheShortcutOnce) {
    settings.SetText("KRV", "Build", "78");
    prompt.Answer(PromptAnswer::Yes);
    Register();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().text, "Verknüpfung auf dem Desktop erstellen?");
    const std::string shortcut = ReadFile(Shortcut());
    // The shortcut starts the program without the %f file argument the application entry has.
    EXPECT_NE(shortcut.find("\nExec=\"" + integration.setup.programPath + "\"\n"),
              std::string::npos)
        << shortcut;
    EXPECT_NE(shortcut.find("\nName=Korvane\n"), std::string::npos) << shortcut;
    // The shortcut is made executable for its owner.
    EXPECT_NE(fs::status(Shortcut()).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(settings.GetText("KRV", "Build", "-"), "79");

    // Build is now 79, so the second start asks nothing more.
    Register();
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(XdgIntegration, NoToTheShortcutWritesNone) {
    settings.SetText("KRV", "Build", "78");
    prompt.Answer(PromptAnswer::No);
    Register();
    EXPECT_EQ(prompt.messages.size(), 1u);
    // A No leaves the desktop without a shortcut file.
    EXPECT_FALSE(fs::exists(Shortcut()));
}

TEST_F(XdgIntegration, AMovedProgramRewritesItsEntry) {
    Register();
    integration.setup.programPath = (root / "neu/korvane").string();
    tools.runs.clear();
    Register();
    const std::string entry = ReadFile(Data() / "applications/korvane.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + integration.setup.programPath + "\" %f\n"),
              std::string::npos)
        << entry;
    // Only the application entry holds the program path, so only the desktop database is refreshed
    // and the MIME package stays as it was.
    const std::vector<std::vector<std::string>> refreshed = {
        {"update-desktop-database", (Data() / "applications").string()}};
    EXPECT_EQ(tools.runs, refreshed);
}

TEST_F(XdgIntegration, TheFileTypeIsKnownByNameAndByContent) {
    // Without the real tools the test returns early and only reports why.
    if (!HaveTool("update-mime-database") || !HaveTool("gio")) {
        std::cout << "update-mime-database or gio missing: the file type is not looked up\n";
        return;
    }
    // Runs the real tools, so the user MIME cache below the temporary root is actually built.
    tools.real = true;
    Register();
    // The same example data file is copied once with the .krv extension and once without any
    // extension.
    const fs::path data = fs::path(KORVANE_TEST_DATA) / "../../examples/jugendkurs-2024.krv";
    fs::copy_file(data, root / "wettkampf.krv");
    fs::copy_file(data, root / "ohne-endung");
    WriteFile(root / "anderes-soap",
              "<?xml version=\"1.0\"?>\n<env:Envelope "
              "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><x/>"
              "</env:Body></env:Envelope>\n");
    // gio is pointed at the test's data folders through XDG_DATA_HOME and XDG_DATA_DIRS and prints
    // the detected content type; its errors are dropped.
    auto typeOf = [&](const std::string& name) {
        const std::string command =
            "XDG_DATA_HOME='" + Data().string() + "' XDG_DATA_DIRS='" + (root / "system").string() +
            "' gio info -a standard::content-type '" + (root / name).string() + "' 2>/dev/null";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
        return output;
    };
    EXPECT_NE(typeOf("wettkampf.krv").find("application/x-korvane"), std::string::npos);
    // The magic rule: a data file without its extension, but no other SOAP message.
    EXPECT_NE(typeOf("ohne-endung").find("application/x-korvane"), std::string::npos);
    EXPECT_EQ(typeOf("anderes-soap").find("application/x-korvane"), std::string::npos);
}

TEST_F(XdgIntegration, RemovalLeavesNothingOfOurs) {
    tools.real = true;
    settings.SetText("KRV", "Build", "78");
    // A setting outside KRV, which removal must keep.
    settings.SetText("Windows", "Status", "1");
    prompt.Answer(PromptAnswer::Yes);
    Register();
    ASSERT_TRUE(fs::exists(Shortcut()));
    // Only the check on globs2 needs the real update-mime-database; the rest of the test runs
    // either way.
    if (HaveTool("update-mime-database")) {
        // The user's MIME database took the type in.
        EXPECT_NE(ReadFile(Data() / "mime/globs2").find("application/x-korvane:*.krv"),
                  std::string::npos);
    }

    Unregister();
    // The caches are rebuilt without the type; no file names or mentions us.
    for (const std::string& file : Files()) {
        EXPECT_EQ(file.find("korvane"), std::string::npos) << file;
        EXPECT_EQ(ReadFile(root / file).find("korvane"), std::string::npos) << file;
    }
    EXPECT_FALSE(fs::exists(Shortcut()));
    EXPECT_EQ(settings.GetText("KRV", "Version", "-"), "-");
    EXPECT_EQ(settings.GetText("KRV", "Build", "-"), "-");
    // The user's other settings stay.
    EXPECT_EQ(settings.GetText("Windows", "Status", "-"), "1");
    EXPECT_TRUE(fs::exists(integration.setup.programPath));
}

// Links in the places of our files (to files of someone else's) are replaced by our
// own files, never written through; the removal then deletes what registration wrote.
TEST_F(XdgIntegration, LinksInOurPlacesAreReplacedNotWrittenThrough) {
    // The MIME package, the application entry, one icon and the shortcut are each made a symlink
    // to another file before registering.
    const fs::path ours[] = {Data() / "mime/packages/korvane.xml",
                             Data() / "applications/korvane.desktop",
                             Data() / "icons/hicolor/16x16/apps/korvane.png", Shortcut()};
    int i = 0;
    for (const fs::path& place : ours) {
        const fs::path other = root / ("other-" + std::to_string(i++));
        WriteFile(other, "someone else's");
        fs::create_directories(place.parent_path());
        fs::create_symlink(other, place);
    }
    settings.SetText("KRV", "Build", "78");
    prompt.Answer(PromptAnswer::Yes);
    Register();
    for (const fs::path& place : ours) {
        // symlink_status looks at the link itself, so this shows the link was replaced by a
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place))) << place;
        EXPECT_NE(ReadFile(place), "someone else's") << place;
    }
    EXPECT_EQ(ReadFile(ours[0]), MimePackageText());
    EXPECT_NE(fs::status(Shortcut()).permissions() & fs::perms::owner_exec, fs::perms::none);

    Unregister();
    // symlink_status also catches a dangling link left behind.
    for (const fs::path& place : ours) EXPECT_FALSE(fs::exists(fs::symlink_status(place)));
    // Each link target still holds its text, so nothing was written through a link.
    for (int k = 0; k < i; ++k)
        EXPECT_EQ(ReadFile(root / ("other-" + std::to_string(k))), "someone else's") << k;
}

TEST_F(XdgIntegration, RemovalOnACleanSystemCreatesNothing) {
    Unregister();
    // Removal on a clean system makes no folders or files and runs no tool.
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(settings.Has("KRV", "Version"));
    EXPECT_FALSE(settings.Has("KRV", "Build"));
    EXPECT_TRUE(tools.runs.empty());
}

TEST_F(XdgIntegration, TheInstalledPackageNeedsNoCopiesOfItsEntries) {
    // Entries already present in a system data folder make user copies unnecessary.
    WriteFile(root / "system/applications/korvane.desktop", "system");
    WriteFile(root / "system/mime/packages/korvane.xml", "system");
    Register();
    // No user data folder appears at all and no cache is refreshed, yet the build is still stored.
    EXPECT_FALSE(fs::exists(Data()));
    EXPECT_TRUE(tools.runs.empty());
    EXPECT_EQ(settings.GetText("KRV", "Build", "-"), "79");

    Unregister();
    // Removal leaves the system's files alone and still clears the stored build.
    EXPECT_EQ(ReadFile(root / "system/applications/korvane.desktop"), "system");
    EXPECT_EQ(ReadFile(root / "system/mime/packages/korvane.xml"), "system");
    EXPECT_EQ(settings.GetText("KRV", "Build", "-"), "-");
}

TEST_F(XdgIntegration, FailedWritesAreSilentAndTheRestGoesOn) {
    // The data folder cannot be made: a file stands where it should be.
    WriteFile(root / "home/.local", "in the way");
    // A file where .local should be stops every write below the data home. No tool runs, nothing
    // is asked on this first start, and Version is still stored.
    Register();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(tools.runs.empty());
    EXPECT_EQ(settings.GetText("KRV", "Version", "-"), "1.7");
}

TEST_F(XdgIntegration, TheEntriesPassTheFreedesktopCheckers) {
    // A folder name with every character the Exec quoting must take care of.
    integration.setup.programPath = (root / "A b\"c'd$e`f\\g%h;i/korvane").string();
    WriteFile(integration.setup.programPath, "program");
    settings.SetText("KRV", "Build", "78");
    prompt.Answer(PromptAnswer::Yes);
    Register();
    // Each checker runs only when installed; otherwise the test reports what it skipped.
    if (HaveTool("desktop-file-validate")) {
        EXPECT_EQ(CheckWith("desktop-file-validate", {}, Data() / "applications/korvane.desktop"),
                  "");
        EXPECT_EQ(CheckWith("desktop-file-validate", {}, Shortcut()), "");
    } else {
        std::cout << "desktop-file-validate missing: the entries are not validated\n";
    }
    if (HaveTool("xmllint")) {
        EXPECT_EQ(CheckWith("xmllint", {"--noout"}, Data() / "mime/packages/korvane.xml"), "");
    } else {
        std::cout << "xmllint missing: the MIME package is not checked\n";
    }
}

TEST(XdgTexts, ExecArgumentsAreQuotedAndEscaped) {
    struct Case {
        std::string path, exec;
    };
    // Worked case: the path /a"b gets a backslash before the quote inside the quotes, and the
    // string escape then doubles that backslash, giving "/a\\"b". Non-ASCII letters stay as they
    // are.
    const Case cases[] = {
        {"/opt/korvane/korvane", "\"/opt/korvane/korvane\""},
        {"/home/u/Mein Programm/korvane", "\"/home/u/Mein Programm/korvane\""},
        // Inside the quotes ", `, $ and \ take a backslash; the string escapes then
        // double every backslash; a percent sign is doubled.
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a`b$c", "\"/a\\\\`b\\\\$c\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/100%/k", "\"/100%%/k\""},
        {"/zürich/k", "\"/zürich/k\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.path), c.exec) << c.path;
}

TEST(XdgPlaces, TheDesktopFolderComesFromUserDirs) {
    struct Case {
        std::string text, folder;
    };
    // $HOME is replaced by the home given and a trailing slash is dropped. A commented line is
    // ignored, and a missing or unquoted relative entry yields an empty folder.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/u/Schreibtisch"},
        {"# XDG_DESKTOP_DIR=\"$HOME/alt\"\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n"
         "XDG_DESKTOP_DIR=\"/data/Desktop/\"\n",
         "/data/Desktop"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", ""},
        {"XDG_DESKTOP_DIR=relative\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopFolderFromUserDirs(c.text, "/home/u"), c.folder) << c.text;
}

TEST(XdgPlaces, FromTheEnvironment) {
    test::TempDir dir;
    const fs::path home = dir.Path();
    WriteFile(home / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
    // These calls change the process environment for the rest of the test run.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    const XdgPlaces places = XdgPlaces::FromEnvironment();
    // With XDG_DATA_HOME and XDG_DATA_DIRS unset, the defaults are HOME/.local/share, then
    // /usr/local/share and /usr/share. The desktop comes from user-dirs.dirs below
    // XDG_CONFIG_HOME.
    EXPECT_EQ(places.dataHome, (home / ".local/share").string());
    EXPECT_EQ(places.dataDirs, (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
    EXPECT_EQ(places.desktopFolder, (home / "Arbeitsfläche").string());

    setenv("XDG_DATA_HOME", "/x/data/", 1);
    setenv("XDG_DATA_DIRS", "/s1:relative:/s2/", 1);
    unsetenv("XDG_CONFIG_HOME");
    const XdgPlaces other = XdgPlaces::FromEnvironment();
    // A trailing slash is stripped and the relative entry is dropped from the list; with
    // XDG_CONFIG_HOME unset, the desktop falls back to Desktop below HOME.
    EXPECT_EQ(other.dataHome, "/x/data");
    EXPECT_EQ(other.dataDirs, (std::vector<std::string>{"/s1", "/s2"}));
    EXPECT_EQ(other.desktopFolder, (home / "Desktop").string());
}

TEST(DataFolder, IsCreatedWithEveryMissingFolderAbove) {
    test::TempDir dir;
    const fs::path root = dir.Path();
    // The Daten folder is created below the given path, with a, b and c made on the way.
    FixedAppPaths paths((root / "a/b/c").string());
    EXPECT_TRUE(EnsureDataFolder(paths));
    EXPECT_TRUE(fs::is_directory(root / "a/b/c/Daten"));
    // An existing folder and its files stay.
    WriteFile(root / "a/b/c/Daten/ruv-vereine.csv", "x");
    EXPECT_TRUE(EnsureDataFolder(paths));
    EXPECT_EQ(ReadFile(root / "a/b/c/Daten/ruv-vereine.csv"), "x");
    // A file in its place: reported, not replaced.
    FixedAppPaths blocked((root / "f").string());
    WriteFile(root / "f/Daten", "file");
    // A file named Daten blocks the folder, and EnsureDataFolder reports false.
    EXPECT_FALSE(EnsureDataFolder(blocked));
}

}  // namespace
}  // namespace korvane
