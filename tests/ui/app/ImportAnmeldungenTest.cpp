/*
 * Tests importing a registration list through the main window's menu. SetUp saves the competition
 * under a file name and opens it again, then writes a three-row semicolon list. The first test
 * previews the list, remaps a column, imports it, and undoes and redoes the import as one step. It
 * then checks that the mapping is offered again for the same list. The second test checks that a
 * cancelled file choice and a missing file leave the competition unchanged.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "files/KrvWriter.h"
#include "forms/Commands.h"
#include "support/RecordBuilders.h"
#include "ui/WhenShown.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/dialogs/DlgAnmeldungenImport.h"

namespace korvane {
namespace {

class ImportAnmeldungenTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        Create(WithDialogs());
        doc.verein = "Horn";
        doc.jahr = 2024;
        test::AddSektion(doc, "Horn");
        // Saved and opened again: the history starts at this competition.
        chooser.answers.push_back(folder + "wettkampf.krv");
        frame->RunCommand(cmd::kSpeichernUnter);
        frame->Documents().OpenByPath(folder + "wettkampf.krv", false);
        // Rows: 501 carries a remark, 502 names a club not yet in the competition, and 503 has an
        // empty name. Column 2 is the first name and column 5 the remark, which the dialog's
        // "feld2" and "feld5" boxes follow.
        std::ofstream(list) << "Lizenz;Name;Vorname;Jahrgang;Verein;Bemerkung\n"
                               "501;Aebi;Lea;2012;Horn;Vorname fehlt\n"
                               "502;Berger;Tim;2011;Neue SG;\n"
                               "503;;Ohne;2011;Horn;\n";
    }

    // The undo action's text names the step it would take back.
    QString UndoText() { return frame->Action(cmd::kRueckgaengig)->text(); }

    const std::string list = folder + "anmeldungen.csv";
};

// The list chosen, its preview in the dialog (the refused row in it), a column's field
// changed there, and "Importieren": one step that Ctrl+Z takes back whole.
TEST_F(ImportAnmeldungenTest, PreviewedChangedImportedAndUndoneAsOneStep) {
    auto* datei = frame->menuBar()->findChild<QMenu*>(QStringLiteral("menuDatei"));
    auto* sub = datei->findChild<QMenu*>(QStringLiteral("menuImportieren"));
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->actions().size(), 3);
    EXPECT_EQ(sub->actions()[0]->text(), QStringLiteral("&Anmeldungen..."));
    EXPECT_EQ(sub->actions()[1]->text(), QStringLiteral("&Resultate..."));
    EXPECT_EQ(sub->actions()[2]->text(), QStringLiteral("&Wettschiessen zusammenführen..."));

    // This serialized snapshot lets undo be compared against the state before the import.
    const std::string before = WriteKrvDaten(doc);
    chooser.answers.push_back(list);
    // The lambda runs once the dialog is modal, inside the RunCommand call below.
    test::WhenModal<CDlgAnmeldungenImport> act([](CDlgAnmeldungenImport* dlg) {
        auto* vorschau = dlg->findChild<QTableWidget*>(QStringLiteral("vorschau"));
        ASSERT_EQ(vorschau->rowCount(), 3);
        // Row 2 is licence 503 with no name. Column 1 holds its status and column 3 the reason.
        EXPECT_EQ(vorschau->item(2, 1)->text(), QStringLiteral("abgelehnt"));
        EXPECT_EQ(vorschau->item(2, 3)->text(), QStringLiteral("kein Name"));
        EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("herkunft"))->text(),
                  QStringLiteral("UTF-8, Semikolon"));
        // The remark column becomes the first name: Lea's row takes its text.
        auto* feld = dlg->findChild<QComboBox*>(QStringLiteral("feld5"));
        feld->setCurrentIndex(static_cast<int>(Feld::Vorname));
        // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
        // choice would emit it.
        emit feld->activated(static_cast<int>(Feld::Vorname));
        // A field is mapped to one column at most, so giving the first name to column 5 clears
        // column 2.
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("feld2"))->currentIndex(),
                  static_cast<int>(Feld::Keins));
        EXPECT_EQ(vorschau->item(0, 2)->text(), QStringLiteral("Aebi Vorname fehlt"));
        // Licences 501 and 502 are new, 503 is refused, and "Neue SG" becomes a section.
        EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("zusammenfassung"))->text(),
                  QStringLiteral("2 neue Schützen, 0 geändert, 0 unverändert, 1 abgelehnt; 1 "
                                 "neue Sektion"));
        dlg->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    frame->RunCommand(cmd::kImportAnmeldungen);
    ASSERT_TRUE(act.Done());
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    // The two sections are Horn and the new "Neue SG".
    EXPECT_EQ(doc.SektionCount(), 2u);
    EXPECT_EQ(doc.SchuetzeAt(0).vorname, "Vorname fehlt");
    EXPECT_EQ(UndoText(), QStringLiteral("&Rückgängig: Anmeldungen importieren"));
    const std::string after = WriteKrvDaten(doc);

    frame->RunCommand(cmd::kRueckgaengig);
    // Undo restores the saved data exactly, and redo brings back the imported state.
    EXPECT_EQ(WriteKrvDaten(doc), before);
    frame->RunCommand(cmd::kWiederherstellen);
    EXPECT_EQ(WriteKrvDaten(doc), after);

    // The mapping chosen is the one offered for this list next time.
    chooser.answers.push_back(list);
    test::WhenModal<CDlgAnmeldungenImport> again([](CDlgAnmeldungenImport* dlg) {
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("feld5"))->currentIndex(),
                  static_cast<int>(Feld::Vorname));
        dlg->reject();
    });
    frame->RunCommand(cmd::kImportAnmeldungen);
    // The dialog was rejected, so the data stays as it was after the import.
    EXPECT_EQ(WriteKrvDaten(doc), after);
}

TEST_F(ImportAnmeldungenTest, CancelledOrUnreadableListsChangeNothing) {
    // nullopt stands for a cancelled file choice, which shows no message.
    chooser.answers.push_back(std::nullopt);
    frame->RunCommand(cmd::kImportAnmeldungen);
    chooser.answers.push_back(folder + "fehlt.csv");
    frame->RunCommand(cmd::kImportAnmeldungen);
    // Only the missing file gives a message, and that message names the file.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].heading, "Anmeldungen importieren");
    EXPECT_NE(prompt.messages[0].text.find("fehlt.csv"), std::string::npos);
    EXPECT_EQ(doc.SchuetzeCount(), 0u);
    // The undo action stays disabled, so neither attempt recorded a step.
    EXPECT_FALSE(frame->Action(cmd::kRueckgaengig)->isEnabled());
}

}  // namespace
}  // namespace korvane
