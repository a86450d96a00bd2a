/*
 * Drives the start page and the guided new-competition dialog as a user would. Each fixture test
 * starts CKVApp with -nosplash on a real settings file in a folder of its own, then presses
 * buttons and keys and checks the document, the window title, the recent list and the calls
 * recorded by the file chooser. The recording prompt is expected to stay empty wherever no message
 * belongs, so an unexpected box fails the test. The guide's result is read back from disk through
 * the command-line tool, and the last test builds the dialog alone on a form, with lambdas for the
 * download and the save.
 */
#include <gtest/gtest.h>

#include <QCommandLinkButton>
#include <QListWidget>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/CliRun.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "support/RecordingPrompt.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/adapters/QtSettingsStore.h"
#include "ui/app/KVApp.h"
#include "ui/app/MainFrame.h"
#include "ui/app/StartPage.h"
#include "ui/dialogs/DlgNeuesWettschiessen.h"
#include "ui/panes/KVView.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Saves a picture of the widget where KORVANE_GRAB names a folder, and names it in the
// test's output.
void Grab(QWidget& w, const char* name) {
    // Without the variable nothing is written, so ordinary runs leave no pictures; a save that
    // fails prints nothing.
    const char* folder = std::getenv("KORVANE_GRAB");
    if (!folder) return;
    const QString path = QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name);
    if (w.grab().save(path)) std::printf("picture: %s\n", qPrintable(path));
}

QCommandLinkButton* Button(QWidget& w, const char* name) {
    return test::Child<QCommandLinkButton>(w, name);
}

// The program started as a user starts it, on a settings file of its own in a folder that
// is empty before the first start.
class StartPageTest : public ::testing::Test {
protected:
    // Both folders of the paths are the one temporary folder, so data files copied into
    // DataFolder() and saved competitions sit side by side.
    StartPageTest() : paths(dir.Path(), dir.Path()) {}

    // EXPECT rather than ASSERT: a failed start marks the test failed but the app is still
    // returned to the caller.
    std::unique_ptr<CKVApp> Start() {
        auto app = std::make_unique<CKVApp>(settings, prompt, chooser, clock, paths);
        EXPECT_TRUE(app->InitInstance({QStringLiteral("-nosplash")}));
        return app;
    }

    test::TempDir dir;
    test::TempDir settingsFolder;
    FixedAppPaths paths;
    FixedClock clock{DateTime::Make(2026, 3, 2, 19, 0, 0)};
    // The settings file has its own folder so that the first test can check the folder is empty
    // before any start, and a second start reads what the first one wrote.
    QtSettingsStore settings{QString::fromStdString(settingsFolder / "Korvane.ini")};
    test::RecordingPrompt prompt;
    test::ScriptedFileChooser chooser;
};

TEST_F(StartPageTest, TheFirstStartShowsTheStartPageAndTheSampleOpensAsACopy) {
    // An empty settings folder means no earlier start, so the page has no recent files to show.
    ASSERT_TRUE(fs::is_empty(settingsFolder.Path()));
    {
        std::unique_ptr<CKVApp> app = Start();
        CMainFrame& frame = *app->MainFrame();
        ASSERT_NE(frame.Start(), nullptr);
        StartPage& page = *frame.Start();
        EXPECT_TRUE(page.isVisible());
        EXPECT_FALSE(frame.Tree()->isVisible());
        EXPECT_EQ(page.property("helpAnchor").toString(), QStringLiteral("startseite"));
        EXPECT_FALSE(test::Child<QWidget>(page, "zuletztGeoeffnet")->isVisible());
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Unbenannt - KRV"));
        Grab(frame, "startseite.png");

        // "Beispiel öffnen": the sample without a file name; the panes come back.
        QTest::keyClick(Button(page, "btnBeispiel"), Qt::Key_Space);
        // Start() returns null once the page has gone, which the later checks rely on.
        EXPECT_EQ(frame.Start(), nullptr);
        EXPECT_TRUE(frame.Tree()->isVisible());
        EXPECT_GT(app->Document().SektionCount(), 3u);
        EXPECT_GT(app->Document().SchuetzeCount(), 20u);
        EXPECT_TRUE(app->Document().FilePath().empty());
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Beispiel (Kopie) - KRV"));
        // The sample has no file path, so opening it adds nothing to the recent list.
        EXPECT_TRUE(app->Recent().Entries().empty());

        // Saving asks for a name of the user's own.
        chooser.answers.push_back(dir / "mein-beispiel.krv");
        // The frame is shown and made active before Ctrl+S; since the sample has no path, saving
        // goes through the chooser, which hands out the queued answer.
        test::ShowActive(frame);
        QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(chooser.saves.size(), 1u);
        EXPECT_EQ(app->Document().FilePath(), dir / "mein-beispiel.krv");
        frame.close();
    }
    // Checked after the scope, so closing the window and destroying the app raised no box either.
    EXPECT_TRUE(prompt.messages.empty());

    // The next start lists the file opened last; choosing it opens it.
    std::unique_ptr<CKVApp> app = Start();
    CMainFrame& frame = *app->MainFrame();
    ASSERT_NE(frame.Start(), nullptr);
    EXPECT_TRUE(test::Child<QWidget>(*frame.Start(), "zuletztGeoeffnet")->isVisible());
    // The first recent-file button holds the file saved during the previous start.
    QCommandLinkButton* last = Button(*frame.Start(), "startLetzteDatei1");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), QStringLiteral("mein-beispiel.krv"));
    Grab(frame, "startseite-letzte-dateien.png");
    last->click();
    EXPECT_EQ(frame.Start(), nullptr);
    EXPECT_EQ(app->Document().FilePath(), dir / "mein-beispiel.krv");
    frame.close();
}

TEST_F(StartPageTest, OpeningNothingKeepsTheStartPage) {
    std::unique_ptr<CKVApp> app = Start();
    CMainFrame& frame = *app->MainFrame();
    // No answer is queued in the chooser, so the open dialog comes back with nothing and the page
    // must stay.
    Button(*frame.Start(), "btnOeffnen")->click();  // the open dialog cancelled
    EXPECT_EQ(chooser.opens.size(), 1u);
    ASSERT_NE(frame.Start(), nullptr);
    EXPECT_TRUE(frame.Start()->isVisible());

    // A record command from the menu changes the competition: the panes take over.
    app->Document().verein = "SG Horn";
    // Marking the document modified is what makes UpdateCommandUi drop the page; the flag is
    // cleared again before close so closing has nothing to ask about.
    app->Document().SetModified(true);
    frame.UpdateCommandUi();
    EXPECT_EQ(frame.Start(), nullptr);
    app->Document().SetModified(false);
    frame.close();
}

TEST_F(StartPageTest, TheGuidedNewCompetitionSavesWhatWasChosen) {
    std::unique_ptr<CKVApp> app = Start();
    CMainFrame& frame = *app->MainFrame();
    // The club file of an earlier download.
    fs::copy_file(std::string(KORVANE_TEST_DATA) + "/masterdata/vereine.csv",
                  paths.DataFolder() + "ruv-vereine.csv");
    const std::string file = dir / "bezirk-2026.krv";
    chooser.answers.push_back(file);

    bool driven = false;
    // WhenModal runs the lambda once the dialog is up; an ASSERT inside only leaves the lambda, so
    // the driven flag shows that the whole script ran.
    test::WhenModal<CDlgNeuesWettschiessen> guide([&](CDlgNeuesWettschiessen* w) {
        EXPECT_EQ(w->property("helpAnchor").toString(), QStringLiteral("neues-wettschiessen"));
        ASSERT_EQ(w->currentId(), CDlgNeuesWettschiessen::kDurchfuehrung);
        auto* bezirk = test::Child<QComboBox>(*w, "bezirk");
        // Three Down presses from the first entry reach index 3, the same index the last test sets
        // directly.
        for (int i = 0; i < 3; ++i) QTest::keyClick(bezirk, Qt::Key_Down);  // Vindelo
        QTest::keyClicks(test::Child<QLineEdit>(*w, "verein"), QStringLiteral("SG Vindelo"));
        QTest::keyClicks(test::Child<QLineEdit>(*w, "datum"),
                         QStringLiteral("Samstag, 13. Juni 2026"));
        auto* kurs1 = test::Child<QLineEdit>(*w, "kurs1");
        // Ctrl+A selects the prefilled limit so that typing replaces it; the other courses keep
        // their prefilled values, as the info output below shows.
        QTest::keyClick(kurs1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kurs1, QStringLiteral("77"));
        Grab(*w, "neues-wettschiessen-1.png");
        QTest::keyClick(kurs1, Qt::Key_Return);
        ASSERT_EQ(w->currentId(), CDlgNeuesWettschiessen::kStammdaten);
        EXPECT_TRUE(test::Child<QLabel>(*w, "stammdatenStand")
                        ->text()
                        .startsWith(QStringLiteral("Vereinsdaten vorhanden")));
        Grab(*w, "neues-wettschiessen-2.png");
        QTest::keyClick(w, Qt::Key_Return);
        ASSERT_EQ(w->currentId(), CDlgNeuesWettschiessen::kSektionen);
        auto* list = test::Child<QListWidget>(*w, "sektionen");
        // Two clubs for this district, the first ticked by default; Space on the focused list
        // unticks the current item.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space);  // "SG Vindelo" does not take part
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        Grab(*w, "neues-wettschiessen-3.png");
        QTest::keyClick(list, Qt::Key_Return);  // "Speichern...": the save dialog, saved
        driven = true;
    });
    Button(*frame.Start(), "btnNeuesWettschiessen")->click();
    ASSERT_TRUE(driven);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(chooser.saves.size(), 1u);
    EXPECT_EQ(frame.Start(), nullptr);
    EXPECT_EQ(app->Document().FilePath(), file);
    EXPECT_FALSE(app->Document().IsModified());
    Grab(frame, "neues-wettschiessen-fertig.png");

    // Reading the saved file through the command line checks what reached the disk rather than the
    // document in memory; "Sektionen: 1" shows the unticked club was left out.
    const clitest::CliRun info = clitest::Cli("info '" + file + "'");
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out,
              "Bezirk: Vindelo (1.19.0.10)\n"
              "Durchführender Verein: SG Vindelo\n"
              "Datum: Samstag, 13. Juni 2026\n"
              "Jahr: 2026\n"
              "Kranzlimiten: Kurs 1 77, Kurs 2 75, Kurs 3 76, Kurs 4 78, Kurs 5 80, Kurs 6 82, "
              "U15 74\n"
              "Sektionen: 1\n"
              "  Schützen Orm (1.19.0.10.002)\n"
              "Gruppen: 0\n"
              "Schützen: 0\n");
    frame.close();
}

// The guide on its own: what the download brings is offered, another district reads the
// clubs again, and a cancelled save keeps the guide open.
TEST(NeuesWettschiessenGuide, OffersWhatTheDownloadBroughtAndStaysOpenUntilSaved) {
    const test::TempDir dir;
    FixedClock clock{DateTime::Make(2026, 3, 2, 19, 0, 0)};
    NeuesWettschiessenForm form(clock);
    test::RecordingPrompt prompt;
    const std::string clubs = dir / "ruv-vereine.csv";
    int downloads = 0;
    int saves = 0;
    bool saved = false;
    // The download lambda counts its calls and copies the test club file to the path the dialog
    // was given; the save lambda counts and returns saved, so the test decides whether the save
    // dialog was cancelled.
    CDlgNeuesWettschiessen w(
        form, prompt, clubs,
        {[&] {
             ++downloads;
             fs::copy_file(std::string(KORVANE_TEST_DATA) + "/masterdata/vereine.csv", clubs);
             return true;
         },
         [&] {
             ++saves;
             return saved;
         }});
    test::ShowActive(w);

    // Without a district or a club the first page stays.
    w.next();
    EXPECT_EQ(w.currentId(), CDlgNeuesWettschiessen::kDurchfuehrung);
    EXPECT_EQ(prompt.Last().heading, "Bitte wählen Sie einen Bezirk aus!");
    test::Child<QComboBox>(w, "bezirk")->setCurrentIndex(3);
    w.next();
    EXPECT_EQ(prompt.Last().heading, "Bitte geben Sie den durchführenden Verein ein!");
    test::Child<QLineEdit>(w, "verein")->setText(QStringLiteral("SG Vindelo"));
    w.next();
    ASSERT_EQ(w.currentId(), CDlgNeuesWettschiessen::kStammdaten);
    EXPECT_TRUE(test::Child<QLabel>(w, "stammdatenStand")
                    ->text()
                    .startsWith(QStringLiteral("Es sind noch keine Vereinsdaten")));

    // No club file yet: nothing to choose, and a word on what to do.
    w.next();
    auto* list = test::Child<QListWidget>(w, "sektionen");
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(test::Child<QLabel>(w, "sektionenText")
                    ->text()
                    .contains(QStringLiteral("keine Vereinsdaten")));
    // Back on the master-data page, where the download button is.
    w.back();
    test::Child<QPushButton>(w, "btnHerunterladen")->click();
    EXPECT_EQ(downloads, 1);
    EXPECT_TRUE(test::Child<QLabel>(w, "stammdatenStand")
                    ->text()
                    .startsWith(QStringLiteral("Vereinsdaten vorhanden")));
    w.next();
    ASSERT_EQ(list->count(), 2);
    // A tick taken away stays away over "Zurück" and "Weiter".
    list->item(1)->setCheckState(Qt::Unchecked);
    // Going back and forward again must not rebuild the ticks from defaults.
    w.back();
    w.next();
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);

    // Another district: its clubs.
    w.back();
    w.back();
    // Changing the district makes the sections page read the clubs again, now the one club of that
    // district.
    test::Child<QComboBox>(w, "bezirk")->setCurrentIndex(2);
    w.next();
    w.next();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("SV Quarnholt"));

    // The save dialog cancelled: still open on the last page; then saved.
    test::Child<QPushButton>(w, "btnKeine")->click();
    // Validating the last page calls the save lambda once; its false answer keeps the dialog on
    // the page.
    EXPECT_FALSE(w.validateCurrentPage());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(form.GewaehltCount(), 0);
    saved = true;
    // Once the save succeeds the page validates, and the form holds the district and club entered
    // on the first page.
    EXPECT_TRUE(w.validateCurrentPage());
    EXPECT_EQ(form.bezirk, 1);
    EXPECT_EQ(form.verein, "SG Vindelo");
}

}  // namespace
}  // namespace korvane
