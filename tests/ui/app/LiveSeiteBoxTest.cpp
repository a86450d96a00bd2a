/*
 * Tests for the live-page settings box and the live-page writer, both reached through the main
 * window. One test drives the modal box through its named child widgets and then checks the stored
 * settings and the written page. The other configures the writer directly with a folder that does
 * not exist and repeats save, flush and state display. Messages are counted through the fixture's
 * recording prompt.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "forms/Commands.h"
#include "forms/LivePage.h"
#include "ui/WhenShown.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/dialogs/DlgLiveSeite.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using LiveSeiteBoxTest = test::MainWindowFixture;

// The box takes a folder from the chooser, refuses to be confirmed without one, keeps
// its values in the settings and writes the page at once.
TEST_F(LiveSeiteBoxTest, TheBoxSetsUpThePageAndItIsWrittenAtOnce) {
    // Create without the recording dialogs, so the command shows the real box.
    Create();
    const test::TempDir web;
    // The folder button in the box takes this answer from the chooser.
    chooser.answers.push_back(web.Path());
    test::WhenModal<CDlgLiveSeite> box([&](CDlgLiveSeite* dlg) {
        auto* on = dlg->findChild<QCheckBox*>(QStringLiteral("liveSeiteAn"));
        auto* folderField = dlg->findChild<QLineEdit*>(QStringLiteral("ordner"));
        auto* seconds = dlg->findChild<QSpinBox*>(QStringLiteral("sekunden"));
        auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnOk"));
        // A failed ASSERT here leaves only the callback; the outer test then fails on Done or on
        // the message count.
        ASSERT_TRUE(on && folderField && seconds && ok);
        EXPECT_FALSE(on->isChecked()) << "off by default";
        EXPECT_EQ(seconds->value(), 30);
        on->setChecked(true);
        // OK with the box checked but no folder keeps the box open. It shows the folder request,
        // which is the single message checked below.
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible()) << "no folder yet";
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("btnOrdner")),
                          Qt::LeftButton);
        EXPECT_EQ(folderField->text().toStdString(), web.Path());
        // 45 replaces the default 30 and must come back from the settings.
        seconds->setValue(45);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    frame->RunCommand(cmd::kLiveSeite);
    ASSERT_TRUE(box.Done());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].heading, "Live-Seite");
    EXPECT_EQ(prompt.messages[0].text, "Bitte einen Ordner für die Live-Seite wählen.");

    // The confirmed box stores the checkbox, the folder and the seconds in the settings.
    EXPECT_EQ(ReadLivePageSettings(settings), (LivePageSettings{true, web.Path(), 45}));
    // Flush writes the page at once; index.html is the only file in the folder.
    frame->Live().Flush();
    EXPECT_EQ(web.Names(), std::vector<std::string>{"index.html"});
}

// A folder that cannot be written is told once, however often the page is tried.
TEST_F(LiveSeiteBoxTest, AFailingFolderIsToldOnce) {
    Create();
    const test::TempDir web;
    // The subfolder "fehlt" is never created, so every write fails.
    frame->Live().Configure({true, web / "fehlt", 30});
    // Three rounds of save, flush and state display, yet only one message.
    for (int i = 0; i < 3; ++i) {
        frame->Live().Saved();
        frame->Live().Flush();
        frame->ShowLivePageState();
    }
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].heading, "Live-Seite");
    // rfind with position 0 tests for a prefix: the message begins with the failing file's path,
    // and the reason follows after it.
    EXPECT_EQ(
        prompt.messages[0].text.rfind(
            "Die Live-Seite konnte nicht geschrieben werden:\r\n" + (web / "fehlt/index.html"), 0),
        0u);
}

}  // namespace
}  // namespace korvane
