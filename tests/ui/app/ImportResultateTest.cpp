/*
 * UI tests for importing results. The fixture saves a competition with two licensed shooters,
 * reopens it from disk and writes a licence;points list next to it. Each test hands that list to
 * the file chooser, then runs the import command. A WhenModal callback drives the modal import
 * dialog while the command is still running. Afterwards the test checks each shooter's points and
 * the undo history.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "files/KrvWriter.h"
#include "forms/Commands.h"
#include "support/RecordBuilders.h"
#include "ui/WhenShown.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/dialogs/DlgResultateImport.h"

namespace korvane {
namespace {

// A saved competition of two licensed shooters, Berger with 88 entered.
class ImportResultateTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        // The frame has to exist with the recording dialogs before the document is filled and
        // saved through its commands.
        Create(WithDialogs());
        doc.verein = "Horn";
        const int s = test::AddSektion(doc, "Horn");
        test::ShooterSpec aebi{"Aebi", "Lea", s, 3};
        aebi.lizenz = 101;
        test::AddSchuetze(doc, aebi);
        // The fifth field gives Berger 88 entered points, so the 90 in the list collides with an
        // existing result. Aebi has none, so the 91 for licence 101 counts as new.
        test::ShooterSpec berger{"Berger", "Tim", s, 3, 88};
        berger.lizenz = 102;
        test::AddSchuetze(doc, berger);
        // The save-as command takes this answer from the chooser. Reopening by path then gives the
        // document a file on disk before the import runs.
        chooser.answers.push_back(folder + "wettkampf.krv");
        frame->RunCommand(cmd::kSpeichernUnter);
        frame->Documents().OpenByPath(folder + "wettkampf.krv", false);
        // Row 101;91 meets an empty result and row 102;90 meets Berger's 88. That gives one new
        // result and one conflict, which is the count the summary label shows.
        std::ofstream(list) << "Lizenz;Punkte\n101;91\n102;90\n";
    }

    const std::string list = folder + "resultate.csv";
};

// The conflict stands first and is written only once its box is checked; the import is
// one step of the history.
TEST_F(ImportResultateTest, ConflictConfirmedOneByOneAndUndone) {
    // The serialized document before the import; after the undo it must match exactly.
    const std::string before = WriteKrvDaten(doc);
    // The import command takes this answer as its source file.
    chooser.answers.push_back(list);
    test::WhenModal<CDlgResultateImport> act([](CDlgResultateImport* dlg) {
        auto* vorschau = dlg->findChild<QTableWidget*>(QStringLiteral("vorschau"));
        // The conflict for licence 102 is row 0 although it comes second in the file.
        ASSERT_EQ(vorschau->rowCount(), 2);
        // Column 1 holds the checkable decision item. Columns 3, 4 and 5 hold the licence, the
        // entered result and the imported result.
        QTableWidgetItem* konflikt = vorschau->item(0, 1);
        EXPECT_EQ(konflikt->text(), QStringLiteral("Konflikt: übernehmen"));
        EXPECT_EQ(vorschau->item(0, 3)->text(), QStringLiteral("102"));
        EXPECT_EQ(vorschau->item(0, 4)->text(), QStringLiteral("88"));
        EXPECT_EQ(vorschau->item(0, 5)->text(), QStringLiteral("90"));
        // Checking the item updates the summary at once, before OK is pressed: "1 bestätigt"
        // appears.
        konflikt->setCheckState(Qt::Checked);
        EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("zusammenfassung"))->text(),
                  QStringLiteral("1 neue Resultate, 1 Konflikt (1 bestätigt), 0 gleich, 0 ohne "
                                 "Schütze, 0 abgelehnt"));
        dlg->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    // RunCommand blocks while the dialog is modal, so the assertions above run inside this call.
    frame->RunCommand(cmd::kImportResultate);
    // If the dialog never opened, the callback's checks never ran; this catches that case.
    ASSERT_TRUE(act.Done());
    EXPECT_EQ(doc.FindSchuetzeByLizenz(101)->punkte, 91);
    EXPECT_EQ(doc.FindSchuetzeByLizenz(102)->punkte, 90);
    // The whole import is one history step, named "Resultate importieren", not one step per
    // shooter.
    EXPECT_EQ(frame->Action(cmd::kRueckgaengig)->text(),
              QStringLiteral("&Rückgängig: Resultate importieren"));
    frame->RunCommand(cmd::kRueckgaengig);
    // A single undo restores both shooters.
    EXPECT_EQ(WriteKrvDaten(doc), before);
}

// Without the box the entered result stays.
TEST_F(ImportResultateTest, KeepMineLeavesTheConflict) {
    chooser.answers.push_back(list);
    test::WhenModal<CDlgResultateImport> act([](CDlgResultateImport* dlg) {
        // Pressing OK without checking the conflict box.
        dlg->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    frame->RunCommand(cmd::kImportResultate);
    // The new result is still taken; only the unconfirmed conflict is left as entered.
    EXPECT_EQ(doc.FindSchuetzeByLizenz(101)->punkte, 91);
    EXPECT_EQ(doc.FindSchuetzeByLizenz(102)->punkte, 88);
}

}  // namespace
}  // namespace korvane
