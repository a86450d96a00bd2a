/*
 * Drives the shooter entry dialog CDlgSchuetze the way a user does: its tab order and labels, the
 * input filters, the birth-date mask, looking up a licence number, the function keys (F4 closes,
 * F6 adds a group, F7 empties the form, F8 saves) and Escape with an unsaved entry. Each test uses
 * an EntryFixture document with the section Colmar, shows the dialog without its own event loop
 * and sends keys and clicks to the focused widget, then checks the widgets, dlg->Form() and the
 * document. Licence 5002 is looked up as Alt, a Leiter born 04.05.2002, without being a shooter of
 * the document, so a lookup fills the form but adds nobody until the form is saved.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <functional>

#include "support/EntryFixture.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DlgSchuetze.h"

namespace korvane {
namespace {

using test::Child;

class DlgSchuetzeTest : public test::EntryFixture {
protected:
    // Colmar is the document's first section, and the dialog opens on it.
    DlgSchuetzeTest() { colmar = AddSektion("Colmar", "1.19.0.10.003"); }

    // Shows the dialog without its own event loop, so that the test drives it.
    std::unique_ptr<CDlgSchuetze> Show(int schuetzeId = 0) {
        // A schuetzeId of 0 opens the dialog on an empty form for a new shooter.
        auto dlg = std::make_unique<CDlgSchuetze>(nullptr, doc, prompt, paths, schuetzeId);
        test::ShowActive(*dlg);
        return dlg;
    }

    int colmar = 0;
};

TEST_F(DlgSchuetzeTest, ControlsLabelsAndTabOrder) {
    auto dlg = Show();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Schützen erfassen / editieren"));
    // Expected Tab order from the licence to the last button.
    const char* order[] = {"lizenznummer",  "sektion",      "name",          "vorname",
                           "weiblich",      "geburtsdatum", "kurs",          "gruppe",
                           "btnNeueGruppe", "ergebnis",     "tiefschuss",    "strasse",
                           "wohnort",       "telefonP",     "telefonG",      "email",
                           "kategorie",     "btnSpeichern", "btnSchliessen", "btnLeereMaske"};
    QWidget* w = Child<QWidget>(*dlg, order[0]);
    for (size_t i = 1; i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        EXPECT_EQ(w->objectName(), QString::fromLatin1(order[i]));
    }
    // Every field is named by a label that gives the focus to it.
    for (const char* name : {"lizenznummer", "sektion", "geburtsdatum", "ergebnis", "kategorie"}) {
        QWidget* field = Child<QWidget>(*dlg, name);
        bool labelled = false;
        // A field counts as labelled if any label in the dialog names it as its buddy.
        for (QLabel* l : dlg->findChildren<QLabel*>()) labelled |= l->buddy() == field;
        EXPECT_TRUE(labelled) << name;
    }
    auto* kurs = Child<QComboBox>(*dlg, "kurs");
    QStringList kurse;
    for (int i = 0; i < kurs->count(); ++i) kurse << kurs->itemText(i);
    // The empty entry is index 0, so indexes 1 to 6 equal the course numbers; the Down key test
    // relies on this when it reads course 1.
    EXPECT_EQ(kurse, (QStringList{QString(), QStringLiteral("1. Kurs"), QStringLiteral("2. Kurs"),
                                  QStringLiteral("3. Kurs"), QStringLiteral("4. Kurs"),
                                  QStringLiteral("5. Kurs"), QStringLiteral("6. Kurs"),
                                  QStringLiteral("U15"), QStringLiteral("Leiter")}));
    EXPECT_TRUE(Child<QPushButton>(*dlg, "btnSpeichern")->isDefault());
    // The award box is not for editing: it follows the typed result, as the last test shows.
    EXPECT_FALSE(Child<QCheckBox>(*dlg, "auszeichnung")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(*dlg, "strasse")->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(*dlg, "lizenznummer"));
}

TEST_F(DlgSchuetzeTest, NumericFieldsTakeDigitsAlone) {
    auto dlg = Show();
    auto* lizenz = Child<QLineEdit>(*dlg, "lizenznummer");
    // Only the digits survive, so "-5a+7 " becomes "57".
    QTest::keyClicks(lizenz, QStringLiteral("-5a+7 "));
    EXPECT_EQ(lizenz->text(), QStringLiteral("57"));
    lizenz->clear();
    // A licence number beyond the int range is cut where it would no longer fit.
    QTest::keyClicks(lizenz, QStringLiteral("123456789012345"));
    EXPECT_EQ(lizenz->text(), QStringLiteral("1234567890"));
    EXPECT_EQ(dlg->Form().lizenznummer, "1234567890");
}

TEST_F(DlgSchuetzeTest, BirthDateMaskKeepsThePlaceholders) {
    auto dlg = Show();
    auto* datum = Child<QLineEdit>(*dlg, "geburtsdatum");
    // The display text shows the mask placeholders, while text() drops them and keeps only the
    // dots.
    EXPECT_EQ(datum->displayText(), QStringLiteral("__.__.____"));
    EXPECT_EQ(datum->text(), QStringLiteral(".."));
    datum->setFocus();
    // Typing starts at the day field.
    datum->setCursorPosition(0);
    // The letter is refused, so the six digits fill day, month and two year places: "07.08.05__".
    QTest::keyClicks(datum, QStringLiteral("07a0805"));
    EXPECT_EQ(datum->displayText(), QStringLiteral("07.08.05__"));
    // The form keeps the display text, placeholders included.
    EXPECT_EQ(dlg->Form().geburtsdatum, "07.08.05__");

    QTest::keyClick(datum, Qt::Key_Tab);  // 19 years in 2024: accepted, course stays
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(*dlg, "kurs"));

    datum->setFocus();
    datum->selectAll();
    // Typed over the whole selection, "3102" gives the 31st of February, a day that does not
    // exist.
    QTest::keyClicks(datum, QStringLiteral("3102"));
    EXPECT_EQ(datum->displayText(), QStringLiteral("31.02.____"));
    QTest::keyClick(datum, Qt::Key_Tab);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Ungültiges Geburtsdatum");
    // The refused date keeps the focus, so the user cannot leave it until it is corrected.
    EXPECT_EQ(QApplication::focusWidget(), datum);
    // The refused date is typed over, not continued.
    QTest::keyClicks(datum, QStringLiteral("01012010"));
    EXPECT_EQ(datum->displayText(), QStringLiteral("01.01.2010"));
}

TEST_F(DlgSchuetzeTest, FocusMovesOfTheDialogAndButtonClicksAreNoLeaving) {
    auto dlg = Show();
    // The name is set in the form directly, so that F8 has something to save.
    dlg->Form().name = "Da";
    auto* datum = Child<QLineEdit>(*dlg, "geburtsdatum");
    datum->setFocus();
    QTest::keyClick(datum, Qt::Key_F8);  // the emptied form moves the focus to the licence
    EXPECT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(*dlg, "lizenznummer"));
    datum->setFocus();
    // The click takes the focus away from the date field, yet no check of the date runs and no
    // message appears.
    QTest::mouseClick(Child<QPushButton>(*dlg, "btnSchliessen"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(DlgSchuetzeTest, LeavingTheLicenceOrReturnInItLooksItUp) {
    auto dlg = Show();
    auto* lizenz = Child<QLineEdit>(*dlg, "lizenznummer");
    QTest::keyClicks(lizenz, QStringLiteral("5002"));
    // Leaving the licence field by Tab looks the number up and fills the form from the master
    // record.
    QTest::keyClick(lizenz, Qt::Key_Tab);
    EXPECT_EQ(Child<QLineEdit>(*dlg, "name")->text(), QStringLiteral("Alt"));
    EXPECT_EQ(Child<QLineEdit>(*dlg, "geburtsdatum")->displayText(), QStringLiteral("04.05.2002"));
    EXPECT_EQ(Child<QComboBox>(*dlg, "kurs")->currentText(), QStringLiteral("Leiter"));
    // For a Leiter the group box is disabled.
    EXPECT_FALSE(Child<QComboBox>(*dlg, "gruppe")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(*dlg, "kategorie")->text(), QStringLiteral("Aktiv-A G300m"));
    EXPECT_TRUE(Child<QLineEdit>(*dlg, "ergebnis")->isEnabled());

    // F7 empties every field, and the date mask goes back to its placeholders.
    QTest::keyClick(Child<QLineEdit>(*dlg, "ergebnis"), Qt::Key_F7);
    EXPECT_EQ(Child<QLineEdit>(*dlg, "geburtsdatum")->displayText(), QStringLiteral("__.__.____"));
    EXPECT_EQ(Child<QLineEdit>(*dlg, "name")->text(), QString());
    // After F7 nothing unsaved is left, so Escape closes without asking.
    QTest::keyClick(Child<QLineEdit>(*dlg, "lizenznummer"), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    // The lookup itself added no shooter.
    EXPECT_EQ(doc.SchuetzeCount(), 0u);

    dlg = Show();
    lizenz = Child<QLineEdit>(*dlg, "lizenznummer");
    QTest::keyClicks(lizenz, QStringLiteral("5002"));
    QTest::keyClick(lizenz, Qt::Key_Return);  // looked up, and on to the next field
    EXPECT_EQ(doc.SchuetzeCount(), 0u);
    EXPECT_EQ(Child<QLineEdit>(*dlg, "name")->text(), QStringLiteral("Alt"));
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(*dlg, "sektion"));
    // Return in the section combo box presses the default button, Speichern.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(doc.SchuetzeAt(0).name, "Alt");
    EXPECT_EQ(doc.SchuetzeAt(0).kurs, kKursLeiter);
    // After saving, the focus returns to the licence, ready for the next entry.
    EXPECT_EQ(QApplication::focusWidget(), lizenz);
    EXPECT_TRUE(prompt.messages.empty());

    // Return in the empty form saves no shooter without name and licence.
    QTest::keyClick(lizenz, Qt::Key_Return);
    EXPECT_EQ(doc.SchuetzeCount(), 1u);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Bitte einen Namen oder eine Lizenznummer eingeben.");
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DlgSchuetzeTest, OnlyTheUsersFocusMovesLeaveTheLicence) {
    auto dlg = Show();
    auto* lizenz = Child<QLineEdit>(*dlg, "lizenznummer");
    auto* name = Child<QLineEdit>(*dlg, "name");
    // A second window that can take the activation away from the dialog.
    QWidget other;
    struct Case {
        const char* how;
        std::function<void()> leave;
        bool lookedUp;
    };
    // Focus changes made by the program and switches between windows must not look the licence up;
    // only the user's click and Shift+Tab should.
    const Case cases[] = {
        {"program", [&] { name->setFocus(Qt::OtherFocusReason); }, false},
        {"other window",
         [&] {
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             dlg->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
         },
         false},
        {"click", [&] { QTest::mouseClick(name, Qt::LeftButton); }, true},
        {"Shift+Tab", [&] { QTest::keyClick(lizenz, Qt::Key_Backtab); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // F7 empties the form and puts the focus on the licence, so every case starts from the
        // same state.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);  // empty, on the licence
        ASSERT_EQ(QApplication::focusWidget(), lizenz);
        QTest::keyClicks(lizenz, QStringLiteral("5002"));
        c.leave();
        // Finding "Alt" in the name field shows that the lookup ran.
        EXPECT_EQ(name->text(), c.lookedUp ? QStringLiteral("Alt") : QString());
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(DlgSchuetzeTest, FunctionKeysAlsoFromAComboBox) {
    auto dlg = Show();
    auto* kurs = Child<QComboBox>(*dlg, "kurs");
    kurs->setFocus();
    // Down moves the combo box from the empty entry to index 1.
    QTest::keyClick(kurs, Qt::Key_Down);  // "1. Kurs"
    EXPECT_EQ(dlg->Form().kurs, 1);
    dlg->Form().name = "Eins";
    // F8 works from a combo box as well; saving also resets the course to the empty entry.
    QTest::keyClick(kurs, Qt::Key_F8);
    ASSERT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(doc.SchuetzeAt(0).kurs, 1);
    EXPECT_EQ(kurs->currentIndex(), 0);

    // F6 asks for the new group's name through the prompt, so the answer is queued first.
    prompt.inputAnswers.push_back("Adler");
    QTest::keyClick(kurs, Qt::Key_F6);
    ASSERT_EQ(doc.GruppeCount(), 1u);
    EXPECT_EQ(Child<QComboBox>(*dlg, "gruppe")->currentText(), QStringLiteral("Adler"));

    dlg->Form().name = "x";
    QTest::keyClick(kurs, Qt::Key_F7);
    // F7 resets the group to the empty entry.
    EXPECT_EQ(Child<QComboBox>(*dlg, "gruppe")->currentIndex(), 0);

    // Return in a combo box presses the default button too.
    dlg->Form().name = "Zwei";
    QTest::keyClick(kurs, Qt::Key_Return);
    EXPECT_EQ(doc.SchuetzeCount(), 2u);

    kurs->setFocus();
    // F4 closes the dialog as rejected, and the document still holds only the two saved shooters.
    QTest::keyClick(kurs, Qt::Key_F4);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(doc.SchuetzeCount(), 2u);
}

TEST_F(DlgSchuetzeTest, TypingAfterTheProgramMovedTheFocusReplacesTheText) {
    // Da: section Colmar, course 2, 86 points, licence 4711, born 2011.
    const int id =
        test::AddSchuetze(doc, {"Da", "", colmar, 2, 86, 0, 0, 4711, DateTime::Date(2011, 1, 1)});
    struct Case {
        const char* how;
        std::function<std::unique_ptr<CDlgSchuetze>()> reach;
    };
    // Opens a fresh dialog, types licence 4711 and leaves the field with the given key.
    auto typeLicence = [this](Qt::Key key) {
        auto dlg = Show();
        auto* lizenz = Child<QLineEdit>(*dlg, "lizenznummer");
        QTest::keyClicks(lizenz, QStringLiteral("4711"));
        QTest::keyClick(lizenz, key);
        return dlg;
    };
    const Case cases[] = {
        {"Tab after the licence", [&] { return typeLicence(Qt::Key_Tab); }},
        {"Return after the licence", [&] { return typeLicence(Qt::Key_Return); }},
        {"F8 after the licence", [&] { return typeLicence(Qt::Key_F8); }},
        {"opened on the shooter", [&] { return Show(id); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Reset for each round, because the previous case saved 90.
        doc.FindSchuetze(id)->punkte = 86;
        auto dlg = c.reach();
        auto* ergebnis = Child<QLineEdit>(*dlg, "ergebnis");
        // Every way of getting here moves the focus to the result field by program.
        ASSERT_EQ(QApplication::focusWidget(), ergebnis);
        EXPECT_EQ(ergebnis->text(), QStringLiteral("86"));
        // The text is selected, so typing "90" replaces "86" instead of giving "8690".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("90"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        // The count staying at one means the existing shooter was updated, not added a second
        // time.
        EXPECT_EQ(doc.SchuetzeCount(), 1u);
        EXPECT_EQ(doc.FindSchuetze(id)->punkte, 90);
    }
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(DlgSchuetzeTest, OpenedWithALicenceLooksItUp) {
    // Nobody: the number stays for manual entry, the section comes next.
    auto dlg = std::make_unique<CDlgSchuetze>(nullptr, doc, prompt, paths, 0, 9999);
    test::ShowActive(*dlg);
    EXPECT_EQ(Child<QLineEdit>(*dlg, "lizenznummer")->text(), QStringLiteral("9999"));
    // With nobody found, the focus moves on to the section so the entry can be made by hand.
    EXPECT_EQ(QApplication::focusWidget(), Child<QComboBox>(*dlg, "sektion"));
    EXPECT_TRUE(Child<QLineEdit>(*dlg, "name")->text().isEmpty());
    // A master record fills the form.
    dlg = std::make_unique<CDlgSchuetze>(nullptr, doc, prompt, paths, 0, 5002);
    test::ShowActive(*dlg);
    EXPECT_EQ(Child<QLineEdit>(*dlg, "name")->text(), QStringLiteral("Alt"));
    // Filling the form from the master record adds no shooter.
    EXPECT_EQ(doc.SchuetzeCount(), 0u);
}

TEST_F(DlgSchuetzeTest, EscapeWithAnUnsavedEntryAsksFirst) {
    auto dlg = Show();
    auto* name = Child<QLineEdit>(*dlg, "name");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Neu"));

    // Cancel keeps the dialog open and the typed text in place.
    prompt.Answer(PromptAnswer::Cancel);
    QTest::keyClick(name, Qt::Key_Escape);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Änderungen speichern?");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(name->text(), QStringLiteral("Neu"));

    // No discards the entry and closes.
    prompt.Answer(PromptAnswer::No);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(doc.SchuetzeCount(), 0u);

    dlg = Show();
    name = Child<QLineEdit>(*dlg, "name");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Neu"));
    // Yes saves the entry, then closes.
    prompt.Answer(PromptAnswer::Yes);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    ASSERT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(doc.SchuetzeAt(0).name, "Neu");
    // Three prompts in all: the Cancel, the No and the Yes.
    EXPECT_EQ(prompt.messages.size(), 3u);
}

TEST_F(DlgSchuetzeTest, GroupListShowsALongGroupNameWhole) {
    // The dialog opens on Colmar, which has no group; the long name comes with the
    // section chosen afterwards.
    const int duebendorf = test::AddSektion(doc,
                                            "D\xFC"
                                            "bendorf");
    test::AddGruppe(doc, duebendorf,
                    "Pistolen- und Gewehrsch\xFCtzen D\xFC"
                    "bendorf 1");
    auto dlg = Show();
    auto* sektion = Child<QComboBox>(*dlg, "sektion");
    sektion->setFocus();
    // Down moves from Colmar to the second section.
    QTest::keyClick(sektion, Qt::Key_Down);
    ASSERT_EQ(dlg->Form().sektion, duebendorf);
    // However narrow the window is made.
    dlg->resize(1, 1);
    dlg->layout()->activate();
    auto* gruppe = Child<QComboBox>(*dlg, "gruppe");
    // The empty entry plus the one group.
    ASSERT_EQ(gruppe->count(), 2);
    gruppe->setCurrentIndex(1);
    EXPECT_EQ(gruppe->currentText(), QStringLiteral("Pistolen- und Gewehrschützen Dübendorf 1"));
    QStyleOptionComboBox opt;
    opt.initFrom(gruppe);
    opt.rect = gruppe->rect();
    // The style's edit-field rectangle is the space in which the combo box actually draws its
    // text.
    const QRect field = gruppe->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                        QStyle::SC_ComboBoxEditField, gruppe);
    EXPECT_GE(field.width(), gruppe->fontMetrics().horizontalAdvance(gruppe->currentText()));
}

TEST_F(DlgSchuetzeTest, TiefschussAndAwardFollowTheTyping) {
    _schuetze s;
    s.name = "Da";
    s.sektion = colmar;
    s.kurs = 1;
    s.birthdate = DateTime::Date(2010, 1, 1);
    // Added directly to the document: course 1, born 2010, no result yet.
    int id = doc.AddSchuetze(std::move(s));
    auto dlg = Show(id);
    auto* ergebnis = Child<QLineEdit>(*dlg, "ergebnis");
    EXPECT_EQ(QApplication::focusWidget(), ergebnis);
    // "75" checks the award box; Backspace leaves "7", which clears it again.
    QTest::keyClicks(ergebnis, QStringLiteral("75"));
    EXPECT_TRUE(Child<QCheckBox>(*dlg, "auszeichnung")->isChecked());
    QTest::keyClick(ergebnis, Qt::Key_Backspace);
    EXPECT_FALSE(Child<QCheckBox>(*dlg, "auszeichnung")->isChecked());

    auto* tief = Child<QLineEdit>(*dlg, "tiefschuss");
    tief->setFocus();
    // Typing 1, 5 and 0 would give 150, but the field holds the value at 100.
    QTest::keyClicks(tief, QStringLiteral("150"));
    EXPECT_EQ(tief->text(), QStringLiteral("100"));
    tief->selectAll();
    // Zero is shown as an empty field.
    QTest::keyClicks(tief, QStringLiteral("0"));
    EXPECT_EQ(tief->text(), QString());
}

}  // namespace
}  // namespace korvane
