/*
 * Tests the Qt adapters one at a time: converting record bytes to and from QString, the INI-backed
 * settings store across a reopen, the message box and file dialog built for the prompt and
 * chooser, and the command-line parser. BuildBox and BuildDialog return the widget without showing
 * it, so each test reads its properties directly.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "core/RecentFileList.h"
#include "ui/UiTestSupport.h"
#include "ui/adapters/QtFileChooser.h"
#include "ui/adapters/QtSettingsStore.h"
#include "ui/adapters/QtText.h"
#include "ui/adapters/QtUserPrompt.h"
#include "ui/app/KVApp.h"

namespace korvane {
namespace {

// The window shows a record text as the lists, the command-line tool and the exports do:
// a stored reference of a character above 255 as that character, any other text that
// looks like a reference as typed; editing gives back the stored bytes.
TEST(QtText, RecordTextsShowByTheExportsRule) {
    // Each case pairs the stored record bytes with the text the window shows. The loop checks both
    // directions, so the conversion must round-trip exactly.
    struct Case {
        const char* record;
        QString shown;
    } cases[] = {
        {"&#321;ukasz M\xfcller \x80", QStringLiteral("Łukasz Müller €")},
        {"&#60;b&#62;fett&#60;/b&#62; &#0;", QStringLiteral("&#60;b&#62;fett&#60;/b&#62; &#0;")},
        {"Tell & Co", QStringLiteral("Tell & Co")},
    };
    for (const Case& c : cases) {
        // In the first case, a reference above 255 becomes its character and the single bytes
        // become theirs. In the second, the references 60, 62 and 0 stay as typed because none is
        // above 255. In the third, a bare ampersand passes through unchanged.
        EXPECT_EQ(QStringFromRecord(c.record), c.shown) << c.record;
        EXPECT_EQ(RecordFromQString(c.shown), c.record) << c.record;
    }
}

TEST(QtSettingsStore, SectionsValuesAndTheRecentFileListSurviveAReopen) {
    // The temporary folder path ends with a separator.
    const QString path = QString::fromStdString(test::MakeTempFolder() + "Korvane.ini");
    {
        // The first store lives in its own scope, so it is gone before the file is opened again.
        QtSettingsStore store(path);
        store.SetInt("Windows", "MainWndX", -1);
        store.SetText("Path", "File", "/home/anna/Wettkampf \xC3\xA4/");
        // Capacity 4 with five additions: the oldest, "/a.krv", is dropped, and the newest comes
        // first.
        RecentFileList recent(4);
        for (const char* f : {"/a.krv", "/b.krv", "/c.krv", "/d.krv", "/e.krv"}) recent.Add(f);
        recent.Save(store);
        // Sync writes the values out before the store is destroyed and the file is reread.
        store.Sync();
    }
    QtSettingsStore store(path);
    EXPECT_EQ(store.GetInt("Windows", "MainWndX", 5), -1);
    // A key never written returns the default passed in, here 7.
    EXPECT_EQ(store.GetInt("Windows", "Status", 7), 7);
    EXPECT_EQ(store.GetText("Path", "File", ""), "/home/anna/Wettkampf \xC3\xA4/");
    // The recent list is stored under the section "Recent File List", with File1 holding the
    // newest entry.
    EXPECT_EQ(store.GetText("Recent File List", "File1", ""), "/e.krv");
    RecentFileList recent(4);
    recent.Load(store);
    EXPECT_EQ(recent.Entries(), (std::vector<std::string>{"/e.krv", "/d.krv", "/c.krv", "/b.krv"}));
    // After Remove the key reads as absent, so the default comes back.
    store.Remove("Path", "File");
    EXPECT_EQ(store.GetText("Path", "File", "weg"), "weg");

    // The raw file is read to confirm INI layout: a section header and the negative number written
    // as plain text.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    EXPECT_TRUE(ini.contains("[Windows]"));
    EXPECT_TRUE(ini.contains("MainWndX=-1"));
}

TEST(QtUserPrompt, BoxHasTitleHeadingGermanButtonsDefaultAndCheckBox) {
    PromptMessage m;
    m.heading = "Suche nach Updates";
    // The body uses \r\n; the box shows it with \n only (see the informative text below).
    m.text = "Möchten Sie nun online überprüfen,\r\nob eine neuerer Programmversion verfügbar ist?";
    m.icon = PromptIcon::Question;
    m.buttons = PromptButtons::YesNo;
    m.defaultAnswer = PromptAnswer::No;
    m.checkBoxText = "Nicht mehr fragen";
    // BuildBox returns an unshown box with no parent, owned by the unique_ptr.
    std::unique_ptr<QMessageBox> box = QtUserPrompt::BuildBox(m, nullptr);
    // The title is fixed, the heading goes into the main text and the body into the informative
    // text.
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Korvane"));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Suche nach Updates")));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Möchten Sie nun online überprüfen,\nob eine neuerer "
                             "Programmversion verfügbar ist?"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    ASSERT_EQ(box->buttons().size(), 2);
    // The yes and no labels carry & accelerators; the cancel label checked further down has none.
    EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box->button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    // defaultAnswer No makes the No button the box's default.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    ASSERT_NE(box->checkBox(), nullptr);
    EXPECT_EQ(box->checkBox()->text(), QStringLiteral("Nicht mehr fragen"));
    EXPECT_FALSE(box->checkBox()->isChecked());

    // The second build reuses m: Exclamation maps to Qt's Warning icon, and an empty checkBoxText
    // gives no check box.
    m.buttons = PromptButtons::YesNoCancel;
    m.icon = PromptIcon::Exclamation;
    m.checkBoxText.clear();
    box = QtUserPrompt::BuildBox(m, nullptr);
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->checkBox(), nullptr);
}

TEST(QtFileChooser, DialogsCarryFilterExtensionFolderAndMode) {
    FileDialogOptions o;
    // startFolder ends with '/', which is why the check below appends '/' to absolutePath.
    o.startFolder = test::MakeTempFolder();
    // The second argument picks the mode: false builds an open dialog for existing files, true a
    // save dialog.
    std::unique_ptr<QFileDialog> open = QtFileChooser::BuildDialog(o, false, nullptr);
    EXPECT_EQ(open->nameFilters(), QStringList{QStringLiteral("Korvane (*.krv)")});
    EXPECT_EQ(open->defaultSuffix(), QStringLiteral("krv"));
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->directory().absolutePath() + QLatin1Char('/'),
              QString::fromStdString(o.startFolder));
    std::unique_ptr<QFileDialog> save = QtFileChooser::BuildDialog(o, true, nullptr);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    // DontConfirmOverwrite is left off, so Qt asks before overwriting.
    EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(CommandLine, FirstArgumentThatIsNoSwitchIsTheFile) {
    struct Case {
        QStringList args;
        const char* file;
        bool splash;
    };
    // No arguments: no file, splash allowed. "-nosplash" and "/NoSplash" both turn the splash off,
    // so either prefix and any letter case is accepted. An unknown switch such as "--verbose" is
    // skipped and leaves the splash on. Only the first non-switch argument counts ("a.krv", not
    // "b.krv").
    const Case cases[] = {
        {{}, "", true},
        {{QStringLiteral("/home/anna/kreis.krv")}, "/home/anna/kreis.krv", true},
        {{QStringLiteral("-nosplash"), QStringLiteral("a.krv"), QStringLiteral("b.krv")},
         "a.krv",
         false},
        {{QStringLiteral("/NoSplash"), QStringLiteral("a.krv")}, "a.krv", false},
        {{QStringLiteral("--verbose"), QStringLiteral("a.krv")}, "a.krv", true},
    };
    for (const Case& c : cases) {
        CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.file, c.file) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(cl.splashAllowed, c.splash) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace
}  // namespace korvane
