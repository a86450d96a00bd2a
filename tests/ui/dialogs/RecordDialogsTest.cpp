/*
 * Tests the record-entry dialogs for event data, sections and groups. Each test works on a fresh
 * CKVDoc and a RecordingPrompt that collects messages instead of showing them. A test shows its
 * dialog as the active window, types or clicks through QTest, and then checks focus, tab order,
 * input filtering and what reached the document. TabChain follows Qt's focus chain the way Tab
 * moves, so the expected orders list only widgets a user can tab to.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/KVDoc.h"
#include "support/RecordingPrompt.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DlgEventDaten.h"
#include "ui/dialogs/DlgGruppen.h"
#include "ui/dialogs/DlgSektion.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

using test::ShowActive;

// The object names along the tab chain, starting at `first`, `count` of them.
std::vector<std::string> TabChain(QWidget* first, int count) {
    std::vector<std::string> names;
    QWidget* w = first;
    for (int i = 0; i < count; ++i) {
        names.push_back(w->objectName().toStdString());
        // The do/while always steps at least once, so the widget just recorded is not named again.
        // Widgets without tab focus, and hidden or disabled ones, are passed over as Tab would
        // pass them.
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled());
    }
    return names;
}

// Tab makes the widget lose focus, and losing focus is what writes a field into the document in
// these dialogs.
void Tab(QWidget* from) {
    QTest::keyClick(from, Qt::Key_Tab);
}

class RecordDialogsTest : public ::testing::Test {
protected:
    CKVDoc doc;
    test::RecordingPrompt prompt;
};

TEST_F(RecordDialogsTest, EventDatenControlsAndTabOrder) {
    CDlgEventDaten dlg(doc, prompt);
    ShowActive(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Grunddaten"));
    EXPECT_EQ(QApplication::focusWidget(), dlg.Bezirk());
    EXPECT_EQ(TabChain(dlg.Bezirk(), 12),
              (std::vector<std::string>{"bezirk", "jahr", "verein", "datum", "kurs1", "kurs2",
                                        "kurs3", "kurs4", "kurs5", "kurs6", "u15", "schliessen"}));
    // The district box has four entries, and an empty current text means none is chosen yet.
    EXPECT_EQ(dlg.Bezirk()->count(), 4);
    EXPECT_EQ(dlg.Bezirk()->currentText(), QString());
    EXPECT_EQ(dlg.Field(EventDatenForm::kKurs3)->text(), QStringLiteral("76"));
}

TEST_F(RecordDialogsTest, EventDatenFieldsAreWrittenWhenLeftAndDigitsOnly) {
    CDlgEventDaten dlg(doc, prompt);
    ShowActive(dlg);
    QLineEdit* jahr = dlg.Field(EventDatenForm::kJahr);
    jahr->setFocus();
    jahr->clear();
    // The validator drops the sign and the letters, so "-20a2x5" becomes "2025". doc.jahr stays 0
    // until the field is left.
    QTest::keyClicks(jahr, QStringLiteral("-20a2x5"));  // sign and letters are refused
    EXPECT_EQ(jahr->text(), QStringLiteral("2025"));
    EXPECT_EQ(doc.jahr, 0);
    Tab(jahr);
    EXPECT_EQ(doc.jahr, 2025);
    EXPECT_TRUE(doc.IsModified());

    // A number longer than the document holds is refused where it would no longer fit.
    QLineEdit* u15 = dlg.Field(EventDatenForm::kU15);
    u15->setFocus();
    u15->clear();
    QTest::keyClicks(u15, QStringLiteral("99999999999"));
    // Eleven nines are typed, but only nine are kept: every digit after the ninth is refused.
    EXPECT_EQ(u15->text(), QStringLiteral("999999999"));
    Tab(u15);
    EXPECT_EQ(doc.kranzkursjj, 999999999);

    QLineEdit* verein = dlg.Field(EventDatenForm::kVerein);
    verein->setFocus();
    verein->insert(QStringLiteral("SG Hörnli"));
    // A click on "Schliessen" leaves the field first; without a district the dialog stays.
    QTest::mouseClick(dlg.Schliessen(), Qt::LeftButton);
    // The document holds the club name in a single-byte encoding where ö is the byte F6 (Latin-1).
    EXPECT_EQ(doc.verein, "SG H\xF6rnli");
    // Exactly one message is collected, the missing-district warning, and the focus is moved to
    // the district box.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Bitte wählen Sie einen Bezirk aus!");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dlg.Bezirk());

    // Escape writes the field that has the focus and closes once a district is chosen.
    dlg.Bezirk()->setCurrentIndex(2);
    QLineEdit* kurs3 = dlg.Field(EventDatenForm::kKurs3);
    kurs3->setFocus();
    kurs3->clear();
    QTest::keyClick(kurs3, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(doc.kranzkurs3, 0);
    EXPECT_EQ(doc.county, "1.19.0.06");
}

TEST_F(RecordDialogsTest, SektionControlsMaskAndPointsFields) {
    // Id 0 opens the dialog for a new section. While the document has no district, the OP and WS
    // points fields are hidden.
    CDlgSektion plain(doc, prompt, 0);
    ShowActive(plain);
    EXPECT_EQ(QApplication::focusWidget(), plain.Field(SektionForm::kName));
    EXPECT_FALSE(plain.Field(SektionForm::kOpPoints)->isVisible());
    EXPECT_FALSE(plain.Field(SektionForm::kWsPoints)->isVisible());
    EXPECT_TRUE(plain.Field(SektionForm::kWettkampf)->isReadOnly());
    EXPECT_TRUE(plain.Field(SektionForm::kZaehlresultate)->isReadOnly());
    QLineEdit* nummer = plain.Field(SektionForm::kVereinsnummer);
    // An untouched club number keeps its placeholders, which text() would drop.
    EXPECT_EQ(CDlgSektion::VereinsnummerOf(nummer), "_.__._.__.___");
    nummer->setFocus();
    nummer->home(false);
    // The letters are refused and the digits fill the mask positions across the dots: "1x19a0"
    // gives "1.19.0.__.___".
    QTest::keyClicks(nummer, QStringLiteral("1x19a0"));
    EXPECT_EQ(CDlgSektion::VereinsnummerOf(nummer), "1.19.0.__.___");
    CDlgSektion::ShowVereinsnummer(nummer, "1.19.0.10.123");
    EXPECT_EQ(CDlgSektion::VereinsnummerOf(nummer), "1.19.0.10.123");
    // ShowVereinsnummer keeps underscores in a partial number as placeholders.
    CDlgSektion::ShowVereinsnummer(nummer, "1.19.0.__.__7");
    EXPECT_EQ(CDlgSektion::VereinsnummerOf(nummer), "1.19.0.__.__7");
    plain.close();

    // Once a district is set, the OP and WS points fields appear and join the tab chain.
    doc.county = "1.19.0.06";
    CDlgSektion points(doc, prompt, 0);
    ShowActive(points);
    EXPECT_EQ(TabChain(points.Field(SektionForm::kVereinsnummer), 10),
              (std::vector<std::string>{"vereinsnummer", "sektionsname", "kursteilnehmer",
                                        "punkteOP", "punkteFS", "teilnehmer", "zaehlresultate",
                                        "punkteWS", "ok", "schliessen"}));
    QTest::keyClicks(points.Field(SektionForm::kName), QStringLiteral("Horn"));
    QTest::keyClick(points.Field(SektionForm::kName), Qt::Key_Tab);
    QTest::keyClicks(points.Field(SektionForm::kKursbestand), QStringLiteral("x"));
    // The letter is refused, so the course-strength field keeps its starting "0".
    EXPECT_EQ(points.Field(SektionForm::kKursbestand)->text(), QStringLiteral("0"));
    QTest::keyClick(points.Field(SektionForm::kKursbestand), Qt::Key_Tab);
    QTest::keyClicks(points.Field(SektionForm::kOpPoints), QStringLiteral("5"));
    // Return saves the new section and clears the form for the next one, with the focus back in
    // the name field.
    QTest::keyClick(points.Field(SektionForm::kOpPoints), Qt::Key_Return);
    ASSERT_EQ(doc.SektionCount(), 1u);
    EXPECT_EQ(doc.SektionAt(0).name, "Horn");
    EXPECT_EQ(doc.SektionAt(0).oppoints, 5);
    // Ready for the next section.
    EXPECT_TRUE(points.isVisible());
    EXPECT_EQ(points.Field(SektionForm::kName)->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), points.Field(SektionForm::kName));
}

TEST_F(RecordDialogsTest, SektionKursteilnehmerActsOnLeavingNotOnReturn) {
    const int id = AddSektion(doc, "Horn");
    AddSchuetze(doc, {"A", "a", id, 1, 80});
    CDlgSektion dlg(doc, prompt, id);
    ShowActive(dlg);
    QLineEdit* kurs = dlg.Field(SektionForm::kKursbestand);
    // A competitor and no course strength: the dialog says so and starts there.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Kursbestand fehlt");
    EXPECT_EQ(QApplication::focusWidget(), kurs);
    prompt.messages.clear();

    // Emptied and left: refused, the focus back with the text selected.
    kurs->clear();
    // Leaving the field empty is refused with "Enter an integer.", and the focus stays in the
    // field.
    Tab(kurs);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().text, "Enter an integer.");
    EXPECT_EQ(QApplication::focusWidget(), kurs);

    // 0 and Tab counts the course participants at once.
    QTest::keyClicks(kurs, QStringLiteral("0"));
    // 0 and Tab replace the value with the count of course participants: 1, for the section's one
    // shooter.
    Tab(kurs);
    EXPECT_EQ(kurs->text(), QStringLiteral("1"));
    EXPECT_EQ(doc.FindSektion(id)->kursbestand, 1);

    // 0 and Return saves as typed: Return does not leave the field first.
    kurs->setFocus();
    kurs->selectAll();
    QTest::keyClicks(kurs, QStringLiteral("0"));
    // Return saves the 0 as typed, and for an existing section it also closes the dialog.
    QTest::keyClick(kurs, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(doc.FindSektion(id)->kursbestand, 0);
}

TEST_F(RecordDialogsTest, GruppenKeysAndDoubleClicks) {
    const int horn = AddSektion(doc, "Horn");
    const int a = AddSchuetze(doc, {"Aebi", "A", horn, 1, 80});
    AddSchuetze(doc, {"Baer", "B", horn, 1, 70});
    // Id 0 opens the dialog for a new group. The focus starts in the name field, although the tab
    // chain begins at the section box.
    CDlgGruppen dlg(doc, prompt, 0);
    ShowActive(dlg);
    EXPECT_EQ(QApplication::focusWidget(), dlg.Name());
    EXPECT_EQ(TabChain(dlg.Sektion(), 9),
              (std::vector<std::string>{"sektion", "gruppenname", "jugend", "ohneGruppe",
                                        "btnHinzufuegen", "inGruppe", "btnEntfernen", "ok",
                                        "schliessen"}));
    ASSERT_EQ(dlg.Frei()->count(), 2);
    EXPECT_EQ(dlg.Frei()->item(0)->text(), QStringLiteral("Aebi A"));

    // Double-click moves into the group and disables the youth box; Space moves back.
    QListWidget* frei = dlg.Frei();
    const QRect first = frei->visualItemRect(frei->item(0));
    // The view takes a double-click on the index the press was on.
    QTest::mousePress(frei->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(frei->viewport(), Qt::LeftButton, {}, first.center());
    ASSERT_EQ(dlg.Mitglieder()->count(), 1);
    // The youth box is disabled while the group has a member and is enabled again once the group
    // is empty.
    EXPECT_FALSE(dlg.Jugend()->isEnabled());
    dlg.Mitglieder()->setFocus();
    dlg.Mitglieder()->setCurrentRow(0);
    QTest::keyClick(dlg.Mitglieder(), Qt::Key_Space);
    EXPECT_EQ(dlg.Mitglieder()->count(), 0);
    EXPECT_TRUE(dlg.Jugend()->isEnabled());

    // Return in a list moves the shooter and saves nothing; so do the buttons' mnemonics.
    frei->setFocus();
    frei->setCurrentRow(0);
    // Return in a list moves the current shooter across and saves no group.
    QTest::keyClick(frei, Qt::Key_Return);
    EXPECT_EQ(doc.GruppeCount(), 0u);
    ASSERT_EQ(dlg.Mitglieder()->count(), 1);
    auto* entfernen = dlg.findChild<QPushButton*>(QStringLiteral("btnEntfernen"));
    auto* hinzufuegen = dlg.findChild<QPushButton*>(QStringLiteral("btnHinzufuegen"));
    EXPECT_EQ(QKeySequence::mnemonic(entfernen->text()), QKeySequence(Qt::ALT | Qt::Key_E));
    EXPECT_EQ(QKeySequence::mnemonic(hinzufuegen->text()), QKeySequence(Qt::ALT | Qt::Key_H));
    entfernen->click();
    EXPECT_EQ(dlg.Mitglieder()->count(), 0);
    frei->setCurrentRow(0);
    hinzufuegen->click();
    EXPECT_EQ(dlg.Mitglieder()->count(), 1);
    EXPECT_EQ(doc.GruppeCount(), 0u);
    QTest::keyClicks(dlg.Name(), QStringLiteral("Alpha"));
    // Return in the name field saves "Alpha" with Aebi as its member. The dialog stays open, the
    // name is cleared and only Baer is left in the free list.
    QTest::keyClick(dlg.Name(), Qt::Key_Return);
    ASSERT_EQ(doc.GruppeCount(), 1u);
    EXPECT_EQ(doc.GruppeAt(0).name, "Alpha");
    EXPECT_EQ(doc.FindSchuetze(a)->gruppe, doc.GruppeAt(0).id);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Name()->text(), QString());
    EXPECT_EQ(dlg.Frei()->count(), 1);

    // An existing group keeps its section.
    CDlgGruppen edit(doc, prompt, doc.GruppeAt(0).id);
    // The section box of an existing group is disabled.
    EXPECT_FALSE(edit.Sektion()->isEnabled());
    EXPECT_EQ(edit.Name()->text(), QStringLiteral("Alpha"));
}

// A pasted 10,000-character text is cut to what a name field takes, in every dialog.
TEST_F(RecordDialogsTest, AVeryLongPastedNameIsCutToTheFieldLength) {
    CDlgSektion dlg(doc, prompt, 0);
    ShowActive(dlg);
    dlg.Field(SektionForm::kName)->insert(QString(10000, QLatin1Char('x')));
    // The 10,000 characters are cut to 60 before Return saves them.
    QTest::keyClick(dlg.Field(SektionForm::kName), Qt::Key_Return);
    ASSERT_EQ(doc.SektionCount(), 1u);
    EXPECT_EQ(doc.SektionAt(0).name.size(), 60u);

    CDlgGruppen gruppen(doc, prompt, 0);
    gruppen.Name()->insert(QString(10000, QLatin1Char('g')));
    EXPECT_EQ(gruppen.Name()->text().size(), 60);
    CDlgEventDaten event(doc, prompt);
    // No line edit in the event-data dialog takes more than 60 characters.
    for (QLineEdit* edit : event.findChildren<QLineEdit*>()) {
        edit->insert(QString(10000, QLatin1Char('1')));
        EXPECT_LE(edit->text().size(), 60) << edit->objectName().toStdString();
    }
}

}  // namespace
}  // namespace korvane
