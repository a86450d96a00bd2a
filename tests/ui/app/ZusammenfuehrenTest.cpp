/*
 * Checks that merging another PC's competition file into the open one works through
 * CDlgZusammenfuehren. A result conflict must be decided before the dialog's OK button is enabled,
 * the merge becomes a single undo step, and undoing it restores the file bytes exactly. SetUp
 * builds two documents that match except for Berger's points and an extra shooter in the other
 * one, writes the other to pc2.krv, saves the main one as wettkampf.krv and reopens it. The test
 * queues pc2.krv for the chooser, and a WhenModal callback operates the dialog while the merge
 * command holds it open.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <fstream>

#include "files/KrvWriter.h"
#include "forms/Commands.h"
#include "support/RecordBuilders.h"
#include "ui/WhenShown.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/dialogs/DlgZusammenfuehren.h"

namespace korvane {
namespace {

// The open competition has Berger with 88; the second PC's file has him with 90 and a
// shooter more.
class ZusammenfuehrenTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        Create(WithDialogs());
        for (CKVDoc* d : {&doc, &other}) {
            d->verein = "Horn";
            const int s = test::AddSektion(*d, "Horn");
            // Both files give Berger the same licence, 102, and differ only in points: 88 here, 90
            // in the other file.
            test::ShooterSpec berger{"Berger", "Tim", s, 3, d == &doc ? 88 : 90};
            berger.lizenz = 102;
            test::AddSchuetze(*d, berger);
        }
        // The extra shooter uses the other document's own section id, read back from its first
        // section.
        test::ShooterSpec neu{"Egli", "Ida", other.SektionAt(0).id, 2, 75};
        neu.lizenz = 105;
        test::AddSchuetze(other, neu);
        // Written in binary mode so the file holds exactly the bytes that WriteKrvDaten returns.
        std::ofstream(folder + "pc2.krv", std::ios::binary) << WriteKrvDaten(other);
        chooser.answers.push_back(folder + "wettkampf.krv");
        frame->RunCommand(cmd::kSpeichernUnter);
        frame->Documents().OpenByPath(folder + "wettkampf.krv", false);
    }

    CKVDoc other;
};

// The result conflict must be decided before "Zusammenführen" is enabled; the merge is
// one step of the history.
TEST_F(ZusammenfuehrenTest, ConflictChosenThenMergedAsOneStep) {
    // Snapshot of the document before the merge, to compare against after undo.
    const std::string before = WriteKrvDaten(doc);
    chooser.answers.push_back(folder + "pc2.krv");
    test::WhenModal<CDlgZusammenfuehren> act([](CDlgZusammenfuehren* dlg) {
        auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("btnOk"));
        auto* table = dlg->findChild<QTableWidget*>(QStringLiteral("eintraege"));
        ASSERT_EQ(table->rowCount(), 3);
        // The record to decide stands first.
        EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("Resultat: 88/0 / 90/0"));
        EXPECT_FALSE(ok->isEnabled());
        auto* wahl = dlg->findChild<QComboBox*>(QStringLiteral("wahl0"));
        // Index 2 is the choice that the asserts below show as the other file's 90.
        // setCurrentIndex alone does not emit `activated`, which Qt sends only for user
        // interaction, so the test emits it by hand.
        wahl->setCurrentIndex(2);
        emit wahl->activated(2);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    frame->RunCommand(cmd::kZusammenfuehren);
    // Fails if the callback never ran, that is, if the command never opened the dialog.
    ASSERT_TRUE(act.Done());
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_EQ(doc.FindSchuetzeByLizenz(102)->punkte, 90);
    // The shooter who exists only in pc2.krv is added with his 75 points.
    EXPECT_EQ(doc.FindSchuetzeByLizenz(105)->punkte, 75);
    EXPECT_EQ(frame->Action(cmd::kRueckgaengig)->text(),
              QStringLiteral("&Rückgängig: Wettschiessen zusammenführen"));
    frame->RunCommand(cmd::kRueckgaengig);
    EXPECT_EQ(WriteKrvDaten(doc), before);
}

}  // namespace
}  // namespace korvane
