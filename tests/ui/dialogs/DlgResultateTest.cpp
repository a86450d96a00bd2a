#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "support/EntryFixture.h"
#include "support/FakeDialogs.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/DlgResultate.h"

namespace korvane {
namespace {

using test::Child;

using test::AddSchuetze;

// Types into whatever widget has the focus, as the user does, and counts the keys that
// are not characters of a licence or a result.
struct Keyboard {
    int extraKeys = 0;

    static QWidget* Focus() {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr);
        return w;
    }
    void Characters(const QString& text) {
        for (QChar c : text) QTest::keyClick(Focus(), c.toLatin1());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ++extraKeys;
        QTest::keyClick(Focus(), key, modifiers);
    }
};

class DlgResultateTest : public test::EntryFixture {
protected:
    DlgResultateTest() {
        colmar = AddSektion("Colmar", "1.19.0.10.003", 3);
        gruppe = test::AddGruppe(doc, colmar, "Colmar 1");
        ids[0] = AddSchuetze(doc, {.name = "Ammann",
                                   .vorname = "Eva",
                                   .sektion = colmar,
                                   .kurs = 1,
                                   .gruppe = gruppe,
                                   .lizenz = 310001});
        ids[1] = AddSchuetze(doc, {.name = "Brunner",
                                   .vorname = "Luca",
                                   .sektion = colmar,
                                   .kurs = 4,
                                   .gruppe = gruppe,
                                   .lizenz = 310002});
        ids[2] = AddSchuetze(doc, {.name = "Caflisch",
                                   .vorname = "Ursina",
                                   .sektion = colmar,
                                   .kurs = 6,
                                   .punkte = 60,
                                   .tiefschuss = 3,
                                   .lizenz = 310003});
        doc.SetModified(false);
    }

    std::unique_ptr<CDlgResultate> Show() {
        auto dlg = std::make_unique<CDlgResultate>(nullptr, doc, prompt, paths, dialogs);
        test::ShowActive(*dlg);
        return dlg;
    }

    test::FakeDialogs dialogs;
    int colmar = 0;
    int gruppe = 0;
    int ids[3] = {};
};

// The score-sheet rhythm: licence, Return, result, Return, for one sheet after another.
TEST_F(DlgResultateTest, TwoKeysPerKnownShooterBeyondLicenceAndResult) {
    // Three shooters without a result yet: no check has anything to ask.
    doc.FindSchuetze(ids[2])->punkte = 0;
    auto dlg = Show();
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*dlg, "lizenzName"));

    const std::pair<QString, QString> sheets[] = {
        {QStringLiteral("310001"), QStringLiteral("84")},
        {QStringLiteral("310002"), QStringLiteral("91")},
        {QStringLiteral("310003"), QStringLiteral("79")},
    };
    Keyboard keyboard;
    for (const auto& [lizenz, resultat] : sheets) {
        keyboard.Characters(lizenz);
        keyboard.Key(Qt::Key_Return);
        keyboard.Characters(resultat);
        keyboard.Key(Qt::Key_Return);
    }
    EXPECT_EQ(keyboard.extraKeys, 2 * 3);

    EXPECT_EQ(doc.FindSchuetze(ids[0])->punkte, 84);
    EXPECT_EQ(doc.FindSchuetze(ids[1])->punkte, 91);
    EXPECT_EQ(doc.FindSchuetze(ids[2])->punkte, 79);
    EXPECT_EQ(doc.FindSchuetze(ids[2])->tiefschuss, 3);  // kept: not typed over
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.FindGruppe(gruppe)->punkte, 84 + 91);
    EXPECT_EQ(doc.FindSektion(colmar)->wettkampf, 3);
    EXPECT_TRUE(doc.IsModified());

    // Ready for the next sheet, the last ones listed newest first.
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*dlg, "lizenzName"));
    EXPECT_TRUE(Child<QLineEdit>(*dlg, "lizenzName")->text().isEmpty());
    auto* liste = Child<QTreeWidget>(*dlg, "liste");
    ASSERT_EQ(liste->topLevelItemCount(), 3);
    const QTreeWidgetItem* oben = liste->topLevelItem(0);
    EXPECT_EQ(oben->text(0), QStringLiteral("Caflisch Ursina"));
    EXPECT_EQ(oben->text(1), QStringLiteral("Colmar"));
    EXPECT_EQ(oben->text(2), QStringLiteral("6. Kurs"));
    EXPECT_EQ(oben->text(3), QStringLiteral("79"));
    // The award limits of the 6th and the 4th course are 82 and 78.
    EXPECT_EQ(oben->text(4), QString());
    EXPECT_EQ(liste->topLevelItem(1)->text(4), QStringLiteral("Kranz"));
    EXPECT_EQ(Child<QLabel>(*dlg, "zaehler")->text(), QStringLiteral("3 erfasst, 0 ohne Resultat"));
}

TEST_F(DlgResultateTest, OldResultSelectedTiefschussByTabAndCorrectionFromTheList) {
    auto dlg = Show();
    auto* eingabe = Child<QLineEdit>(*dlg, "lizenzName");
    auto* ergebnis = Child<QLineEdit>(*dlg, "ergebnis");
    auto* tiefschuss = Child<QLineEdit>(*dlg, "tiefschuss");
    EXPECT_FALSE(ergebnis->isEnabled());  // no shooter in the line yet

    // A name start finds the one shooter; the old result is selected, typing replaces it.
    Keyboard keyboard;
    QTest::keyClicks(eingabe, QStringLiteral("caf"));
    keyboard.Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ergebnis);
    EXPECT_EQ(ergebnis->selectedText(), QStringLiteral("60"));
    EXPECT_EQ(Child<QLabel>(*dlg, "gewaehlt")->text(),
              QStringLiteral("Caflisch Ursina, Colmar, 6. Kurs"));
    keyboard.Characters(QStringLiteral("60"));
    keyboard.Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), tiefschuss);
    keyboard.Characters(QStringLiteral("5"));
    keyboard.Key(Qt::Key_Return);
    EXPECT_EQ(doc.FindSchuetze(ids[2])->tiefschuss, 5);
    EXPECT_EQ(QApplication::focusWidget(), eingabe);
    EXPECT_TRUE(prompt.messages.empty());

    // Down reaches the list; Return there loads the row, the next Return saves it.
    keyboard.Key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Child<QTreeWidget>(*dlg, "liste"));
    keyboard.Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ergebnis);
    EXPECT_EQ(eingabe->text(), QStringLiteral("310003"));
    keyboard.Characters(QStringLiteral("66"));
    keyboard.Key(Qt::Key_Return);
    EXPECT_EQ(doc.FindSchuetze(ids[2])->punkte, 66);
    EXPECT_TRUE(prompt.messages.empty());

    // A check answered No: back to the result with its text selected.
    QTest::keyClicks(eingabe, QStringLiteral("310001"));
    QTest::keyClick(eingabe, Qt::Key_Return);
    QTest::keyClicks(ergebnis, QStringLiteral("108"));
    QTest::keyClick(ergebnis, Qt::Key_Return);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Resultat über 100");
    EXPECT_EQ(QApplication::focusWidget(), ergebnis);
    EXPECT_EQ(ergebnis->selectedText(), QStringLiteral("108"));
    EXPECT_EQ(doc.FindSchuetze(ids[0])->punkte, 0);
}

TEST_F(DlgResultateTest, UnknownLicenceOpensTheShooterDialogOnJa) {
    auto dlg = Show();
    auto* eingabe = Child<QLineEdit>(*dlg, "lizenzName");
    // The shooter dialog saves the new shooter, who takes his result right away.
    dialogs.effect = [this](CKVDoc& d, const char*, int) {
        AddSchuetze(
            d, {.name = "Neu", .vorname = "Nina", .sektion = colmar, .kurs = 2, .lizenz = 777});
    };
    prompt.Answer(PromptAnswer::Yes);
    QTest::keyClicks(eingabe, QStringLiteral("777"));
    QTest::keyClick(eingabe, Qt::Key_Return);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_STREQ(dialogs.calls[0].kind, "neuer-schuetze");
    EXPECT_EQ(dialogs.calls[0].id, 777);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*dlg, "ergebnis"));
    EXPECT_EQ(Child<QLabel>(*dlg, "gewaehlt")->text(), QStringLiteral("Neu Nina, Colmar, 2. Kurs"));

    // Escape empties the line, a second one closes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(eingabe->text().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

}  // namespace
}  // namespace korvane
