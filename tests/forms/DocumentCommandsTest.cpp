#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "core/WholeFile.h"
#include "files/DocumentFiles.h"
#include "forms/DocumentCommands.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using test::AddSektion;

class DocumentCommandsTest : public ::testing::Test {
protected:
    DocumentCommandsTest()
        : folder(test::MakeTempFolder()),
          paths(folder + "home", folder + "bin/"),
          clock(DateTime::Make(2024, 5, 17, 10, 0, 0)),
          commands(DocumentEnvironment{doc,
                                       prompt,
                                       chooser,
                                       clock,
                                       paths,
                                       recent,
                                       dataFolder,
                                       [this](bool force) { rebuilds.push_back(force); },
                                       {},
                                       folder + "Dokumente/",
                                       {},
                                       {}}) {}

    // A competition file written by the program itself.
    std::string WriteCompetition(const std::string& name, const std::string& section) {
        CKVDoc other;
        AddSektion(other, section);
        other.verein = "Verein";
        test::RecordingPrompt quiet;
        RecentFileList none;
        std::string unused;
        test::ScriptedFileChooser noChooser;
        DocumentCommands writer(DocumentEnvironment{
            other, quiet, noChooser, clock, paths, none, unused, {}, {}, {}, {}, {}});
        noChooser.answers.push_back(folder + name);
        writer.SaveAs();
        EXPECT_TRUE(quiet.messages.empty());
        return folder + name;
    }

    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(folder + name, std::ios::binary) << bytes;
        return folder + name;
    }

    void MakeModified() {
        AddSektion(doc, "Ungespeichert");
        ASSERT_TRUE(doc.IsModified());
    }

    std::string folder;
    FixedAppPaths paths;
    FixedClock clock;
    CKVDoc doc;
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
    RecentFileList recent{4};
    std::string dataFolder;
    std::vector<bool> rebuilds;
    DocumentCommands commands;
};

TEST_F(DocumentCommandsTest, StartWithoutFileGivesTheNewDocumentValues) {
    doc.SetTitle("alt");
    commands.StartEmpty();
    EXPECT_EQ(doc.Title(), "Unbenannt");
    EXPECT_EQ(doc.jahr, 2024);
    EXPECT_EQ(doc.kranzkurs1, 75);
    EXPECT_EQ(doc.kranzkurs6, 82);
    EXPECT_EQ(doc.kranzkursjj, 74);
    EXPECT_TRUE(doc.county.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(rebuilds, std::vector<bool>{false});
}

TEST_F(DocumentCommandsTest, NewAsksTheSaveQuestionWhenModified) {
    MakeModified();
    prompt.Answer(PromptAnswer::Cancel);
    commands.New();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Änderungen speichern?");
    EXPECT_EQ(prompt.Last().text,
              "Die aktuellen Daten wurden noch nicht gespeichert!\r\nSpeichern?");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Question);
    EXPECT_EQ(prompt.Last().buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(doc.SektionCount(), 1u);  // Cancel keeps the data and the flag
    EXPECT_TRUE(doc.IsModified());

    prompt.Answer(PromptAnswer::No);
    commands.New();
    EXPECT_EQ(doc.SektionCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(AddSektion(doc, "Neu"), 1);  // ids start again at 1
}

TEST_F(DocumentCommandsTest, YesOnANewDocumentOpensSaveAsAndStopsWhenItIsCancelled) {
    MakeModified();
    prompt.Answer(PromptAnswer::Yes);
    commands.New();  // no answer for the save dialog: cancelled, the changes stay
    ASSERT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(doc.SektionCount(), 1u);
    EXPECT_TRUE(doc.IsModified());
    doc.DeleteSektion(1);

    MakeModified();
    prompt.Answer(PromptAnswer::Yes);
    chooser.answers.push_back(folder + "gesichert.krv");
    commands.New();
    EXPECT_EQ(chooser.saves.size(), 2u);
    EXPECT_EQ(dataFolder, folder);
    EXPECT_EQ(recent.Entries().front(), folder + "gesichert.krv");
    EXPECT_EQ(doc.Title(), "Unbenannt");
}

TEST_F(DocumentCommandsTest, SaveOnANewDocumentOpensTheSaveDialog) {
    MakeModified();
    commands.Save();  // cancelled
    ASSERT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(chooser.saves[0].filterText, "Korvane (*.krv)");
    EXPECT_EQ(chooser.saves[0].defaultExtension, "krv");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.FilePath().empty());

    chooser.answers.push_back(folder + "a.krv");
    commands.Save();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Title(), folder + "a.krv");
    MakeModified();
    commands.Save();  // has a path now: no dialog
    EXPECT_EQ(chooser.saves.size(), 2u);
    EXPECT_FALSE(doc.IsModified());
}

// Never the program's own folder (/usr/bin for the package): the current file's folder,
// else the folder used last, else the documents folder.
TEST_F(DocumentCommandsTest, OpenDialogStartsInTheDocumentsThenTheFileOrLastFolder) {
    const std::string file = WriteCompetition("club.krv", "Alpha");
    commands.Open();  // cancelled
    ASSERT_EQ(chooser.opens.size(), 1u);
    EXPECT_EQ(chooser.opens[0].startFolder, folder + "Dokumente/");
    EXPECT_TRUE(rebuilds.empty());

    chooser.answers.push_back(file);
    EXPECT_TRUE(commands.Open());
    EXPECT_EQ(doc.Title(), file);  // the full path after Öffnen
    EXPECT_EQ(doc.SektionCount(), 1u);
    EXPECT_EQ(rebuilds, std::vector<bool>{true});
    commands.Open();
    EXPECT_EQ(chooser.opens[2].startFolder, folder);
    // The current file's folder goes before the folder used last, which a new
    // document keeps.
    dataFolder = folder + "anders/";
    commands.Open();
    EXPECT_EQ(chooser.opens[3].startFolder, folder);
    commands.StartEmpty();
    commands.Open();
    EXPECT_EQ(chooser.opens[4].startFolder, folder + "anders/");
}

TEST_F(DocumentCommandsTest, OpenByPathShortensTheTitleAndFeedsTheRecentList) {
    const std::string file = WriteCompetition("kreis.krv", "Alpha");
    EXPECT_TRUE(commands.OpenByPath(file, false));
    EXPECT_EQ(doc.Title(), "kreis.krv");
    EXPECT_EQ(recent.Entries(), std::vector<std::string>{file});
    EXPECT_FALSE(doc.IsModified());

    // The entry of the file that is open now leaves it alone.
    MakeModified();
    EXPECT_TRUE(commands.OpenByPath(file, true));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.SektionCount(), 2u);
}

// A file cut short opens with what was read, but as a new document with changes: it is
// told at once (with the backup folder), and a save goes through the save dialog, never
// over the file itself.
TEST_F(DocumentCommandsTest, AFileReadOnlyInPartOpensUntitledAndModified) {
    const std::string file = WriteCompetition("kreis.krv", "Alpha");
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string cut = bytes.substr(0, bytes.find("</sektionen>"));
    WriteBytes("kreis.krv", cut);
    for (bool byPath : {true, false}) {
        SCOPED_TRACE(byPath);
        prompt.messages.clear();
        if (byPath) {
            EXPECT_TRUE(commands.OpenByPath(file, false));
        } else {
            chooser.answers.push_back(file);
            EXPECT_TRUE(commands.Open());
        }
        EXPECT_EQ(doc.SektionCount(), 1u);
        EXPECT_EQ(doc.FilePath(), "");
        EXPECT_EQ(doc.Title(), CKVDoc::kUntitled);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.Last().heading, "Datei unvollständig");
        EXPECT_NE(prompt.Last().text.find("Die Datei ist unvollständig:\r\n" + file),
                  std::string::npos);
        EXPECT_NE(prompt.Last().text.find(paths.BackupFolder()), std::string::npos);
        commands.StartEmpty();
    }
    // Speichern asks for a name; the file stays as it was.
    EXPECT_TRUE(commands.OpenByPath(file, false));
    chooser.answers.push_back(std::nullopt);
    EXPECT_FALSE(commands.Save());
    EXPECT_EQ(chooser.saves.size(), 1u);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cut);
}

// Two windows on one file: the second gets a copy without a file name, so neither
// saves over the other; once the first lets go, the file is free again.
TEST_F(DocumentCommandsTest, ASecondWindowOpensAFileThatIsOpenAsACopy) {
    const std::string file = WriteCompetition("kreis.krv", "Alpha");
    ASSERT_TRUE(commands.OpenByPath(file, false));
    {
        CKVDoc otherDoc;
        test::RecordingPrompt otherPrompt;
        test::ScriptedFileChooser otherChooser;
        RecentFileList otherRecent;
        std::string otherFolder;
        DocumentCommands other(DocumentEnvironment{otherDoc,
                                                   otherPrompt,
                                                   otherChooser,
                                                   clock,
                                                   paths,
                                                   otherRecent,
                                                   otherFolder,
                                                   {},
                                                   {},
                                                   {},
                                                   {},
                                                   {}});
        EXPECT_TRUE(other.OpenByPath(file, false));
        EXPECT_EQ(otherDoc.SektionCount(), 1u);
        EXPECT_EQ(otherDoc.FilePath(), "");
        EXPECT_EQ(otherDoc.Title(), CKVDoc::kUntitled);
        ASSERT_EQ(otherPrompt.messages.size(), 1u);
        EXPECT_EQ(otherPrompt.Last().heading, "Datei bereits geöffnet");
        // Nor can it save over the file by its name.
        otherChooser.answers.push_back(file);
        EXPECT_FALSE(other.SaveAs());
        EXPECT_EQ(otherPrompt.messages.size(), 2u);

        // The first window lets go: now the other one has it.
        commands.StartEmpty();
        EXPECT_TRUE(other.OpenByPath(file, false));
        EXPECT_EQ(otherDoc.FilePath(), file);
        EXPECT_EQ(otherPrompt.messages.size(), 2u);
        EXPECT_TRUE(commands.OpenByPath(file, false));
        EXPECT_EQ(doc.FilePath(), "");
    }
    // The other window is closed: its lock has gone with it.
    ASSERT_TRUE(commands.OpenByPath(file, false));
    EXPECT_EQ(doc.FilePath(), file);
}

// A file changed by someone else since it was opened or saved here is overwritten only
// after a Yes; No keeps their version and the changes here.
TEST_F(DocumentCommandsTest, SaveAsksBeforeOverwritingAFileChangedElsewhere) {
    const std::string file = WriteCompetition("kreis.krv", "Alpha");
    ASSERT_TRUE(commands.OpenByPath(file, false));
    MakeModified();
    EXPECT_TRUE(commands.Save());  // unchanged on disk: no question
    EXPECT_TRUE(prompt.messages.empty());

    // Someone else writes the file (here another program with the same name's bytes).
    WriteCompetition("anders.krv", "Beta");
    std::filesystem::copy_file(folder + "anders.krv", file,
                               std::filesystem::copy_options::overwrite_existing);
    const auto theirs = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string theirBytes = theirs();
    MakeModified();
    prompt.Answer(PromptAnswer::No);
    EXPECT_FALSE(commands.Save());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Datei wurde geändert");
    EXPECT_EQ(prompt.Last().defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(theirs(), theirBytes);

    prompt.Answer(PromptAnswer::Yes);
    EXPECT_TRUE(commands.Save());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(theirs(), theirBytes);
    EXPECT_TRUE(commands.Save());  // our own save is no change by someone else
    EXPECT_EQ(prompt.messages.size(), 2u);
}

// A program folder that takes no backup: said at the first load, not at every one.
TEST_F(DocumentCommandsTest, AMissingBackupIsToldOnce) {
    const std::string file = WriteCompetition("kreis.krv", "Alpha");
    std::filesystem::remove_all(paths.ProgramFolder());
    WriteBytes("home", "a file where the program folder should be");
    ASSERT_TRUE(commands.OpenByPath(file, false));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Keine Sicherungskopie");
    EXPECT_NE(prompt.Last().text.find(paths.BackupFolder()), std::string::npos);
    commands.StartEmpty();
    ASSERT_TRUE(commands.OpenByPath(file, false));
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(DocumentCommandsTest, RecentListKeepsFourAndDropsAFileThatFails) {
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(WriteCompetition("f" + std::to_string(i) + ".krv", "S"));
    for (const auto& f : files) ASSERT_TRUE(commands.OpenByPath(f, true));
    EXPECT_EQ(recent.Entries(), (std::vector<std::string>{files[4], files[3], files[2], files[1]}));

    const std::string broken = WriteBytes("kaputt.krv", "kein XML");
    recent.Add(broken);
    EXPECT_FALSE(commands.OpenByPath(broken, true));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler");
    EXPECT_EQ(std::find(recent.Entries().begin(), recent.Entries().end(), broken),
              recent.Entries().end());
    EXPECT_EQ(doc.SektionCount(), 0u);
    EXPECT_FALSE(doc.IsModified());

    // A recent entry on a modified document asks first; Cancel stops.
    MakeModified();
    prompt.Answer(PromptAnswer::Cancel);
    EXPECT_FALSE(commands.OpenByPath(files[1], true));
    EXPECT_EQ(doc.SektionCount(), 1u);
}

TEST_F(DocumentCommandsTest, CloseQuestionWithEachAnswer) {
    EXPECT_TRUE(commands.QueryClose());  // not modified: no question
    EXPECT_TRUE(prompt.messages.empty());

    MakeModified();
    prompt.Answer(PromptAnswer::Cancel);
    EXPECT_FALSE(commands.QueryClose());
    EXPECT_TRUE(doc.IsModified());

    prompt.Answer(PromptAnswer::No);
    EXPECT_TRUE(commands.QueryClose());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(chooser.saves.empty());

    // Yes and a cancelled save dialog: the close stops and the changes stay.
    MakeModified();
    prompt.Answer(PromptAnswer::Yes);
    EXPECT_FALSE(commands.QueryClose());
    EXPECT_EQ(chooser.saves.size(), 1u);
    EXPECT_TRUE(doc.IsModified());

    // Yes and a save that succeeds: the close goes on.
    prompt.Answer(PromptAnswer::Yes);
    chooser.answers.push_back(folder + "geschlossen.krv");
    EXPECT_TRUE(commands.QueryClose());
    EXPECT_FALSE(doc.IsModified());
}

// A save that fails after Yes ("Zugriff verweigert", a full disk) must not let the
// close, "Neu" or "Öffnen" throw the changes away.
TEST_F(DocumentCommandsTest, AFailedSaveAfterYesStopsCloseNewAndOpen) {
    const std::string other = WriteCompetition("andere.krv", "Andere");
    const std::string blocked = folder + "fehlt/wettkampf.krv";  // no such folder
    const struct {
        const char* name;
        std::function<bool(DocumentCommands&)> run;
    } cases[] = {
        {"close", [](DocumentCommands& c) { return c.QueryClose(); }},
        {"new",
         [](DocumentCommands& c) {
             c.New();
             return true;
         }},
        {"open", [](DocumentCommands& c) { return c.Open(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeModified();
        const size_t sections = doc.SektionCount();
        doc.SetFilePath(blocked);
        prompt.Answer(PromptAnswer::Yes);
        chooser.answers.push_back(other);  // would be opened by "Öffnen"
        const bool wentOn = c.run(commands);
        if (std::string(c.name) != "new") {
            EXPECT_FALSE(wentOn);
        }
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.SektionCount(), sections);
        EXPECT_EQ(doc.FilePath(), blocked);
        EXPECT_GE(prompt.messages.size(), 2u);  // the question and the save's error
        chooser.answers.clear();
        prompt.messages.clear();
    }
}

TEST_F(DocumentCommandsTest, StartNewAsSavesTheCompetitionTheGuideMadeUnderTheChosenName) {
    const std::string before = WriteCompetition("alt.krv", "Alt");
    ASSERT_TRUE(commands.OpenByPath(before, false));
    const auto fill = [](CKVDoc& d) {
        d.verein = "SG Horn";
        AddSektion(d, "Horn");
    };
    // Cancelled in the save dialog: the open competition stays as it was.
    EXPECT_FALSE(commands.StartNewAs(fill));
    EXPECT_EQ(doc.FilePath(), before);
    EXPECT_EQ(doc.SektionAt(0).name, "Alt");

    const std::string path = folder + "neu.krv";
    chooser.answers.push_back(path);
    rebuilds.clear();
    EXPECT_TRUE(commands.StartNewAs(fill));
    EXPECT_EQ(doc.FilePath(), path);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(recent.Entries().front(), path);
    EXPECT_EQ(dataFolder, folder);
    EXPECT_EQ(rebuilds, std::vector<bool>{true});
    EXPECT_TRUE(prompt.messages.empty());

    CKVDoc back;
    FileContext context{back, prompt, clock};
    ASSERT_TRUE(LoadFile(context, path));
    EXPECT_EQ(back.verein, "SG Horn");
    ASSERT_EQ(back.SektionCount(), 1u);
    EXPECT_EQ(back.SektionAt(0).name, "Horn");
    EXPECT_EQ(back.SektionAt(0).id, 1);  // a new competition: ids from 1
}

TEST_F(DocumentCommandsTest, ACopyOpenedFromTextHasNoFileNameSoASaveAsksForOne) {
    WholeFile sample;
    ASSERT_EQ(sample.Read(std::string(KORVANE_TEST_DATA) + "/export/wettkampf.krv"), 0);
    const std::string text(sample.View());
    ASSERT_TRUE(commands.OpenCopy(text, "Beispiel (Kopie)"));
    EXPECT_GT(doc.SektionCount(), 0u);
    EXPECT_TRUE(doc.FilePath().empty());
    EXPECT_EQ(doc.Title(), "Beispiel (Kopie)");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(recent.Entries().empty());
    EXPECT_EQ(rebuilds, std::vector<bool>{true});

    chooser.answers.push_back(folder + "mein-beispiel.krv");
    EXPECT_TRUE(commands.Save());
    EXPECT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(doc.FilePath(), folder + "mein-beispiel.krv");

    // A modified competition asks first; Cancel keeps it.
    MakeModified();
    prompt.Answer(PromptAnswer::Cancel);
    EXPECT_FALSE(commands.OpenCopy(text, "Beispiel (Kopie)"));
    EXPECT_TRUE(doc.IsModified());
    prompt.messages.clear();

    // A text that is no competition: told, and an empty untitled document.
    prompt.Answer(PromptAnswer::No);
    EXPECT_FALSE(commands.OpenCopy("kein Wettschiessen", "Beispiel (Kopie)"));
    EXPECT_EQ(prompt.Last().heading, "Datei kann nicht geladen werden!");
    EXPECT_EQ(doc.SektionCount(), 0u);
    EXPECT_EQ(doc.Title(), "Unbenannt");
    EXPECT_TRUE(doc.FilePath().empty());
}

}  // namespace
}  // namespace korvane
