#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "forms/Commands.h"
#include "support/RecordingPrompt.h"
#include "ui/FakeHost.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/app/MainFrame.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/panes/KVView.h"
#include "ui/panes/ListPane.h"
#include "ui/panes/ViewList.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

// The search field in the main window, driven by the keyboard as a user does.
class ListSearchTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        Create(WithDialogs());
        doc.verein = "Org";
        const int s = AddSektion(doc, "Sch\xFCtzen Z\xFCrich");
        aebi = AddSchuetze(doc, {"Aebi", "Eva", s, 1, 90});
        mueller = AddSchuetze(doc, {"M\xFCller", "Urs", s, 1, 70});
        mulder = AddSchuetze(doc, {"Mulder", "Lea", s, 1, 60});
        zaugg = AddSchuetze(doc, {"Zaugg", "Max", s, 1, 80});
        frame->RebuildPanes(false);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ChooseNode(node::kSchuetzen);  // Aebi, Mulder, Müller, Zaugg
        list = frame->List();
        field = frame->findChild<QLineEdit*>(QStringLiteral("suchfeld"));
        ASSERT_NE(field, nullptr);
        list->setFocus();
    }

    std::vector<std::string> Names() {
        std::vector<std::string> n;
        for (int r = 0; r < list->Model().rowCount(); ++r)
            n.push_back(list->Model().CellText(r, 1).toStdString());
        return n;
    }

    CViewList* list = nullptr;
    QLineEdit* field = nullptr;
    int aebi = 0, mueller = 0, mulder = 0, zaugg = 0;
};

using V = std::vector<std::string>;

TEST_F(ListSearchTest, CtrlFOpensTheFieldAndTypingFilters) {
    EXPECT_TRUE(field->isHidden());
    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(field->isClearButtonEnabled());
    QTest::keyClicks(field, QStringLiteral("mul"));
    EXPECT_EQ(Names(), (V{"Mulder Lea", "Müller Urs"}));
    QTest::keyClick(field, Qt::Key_L);
    EXPECT_EQ(Names(), V{"Müller Urs"});
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, QStringLiteral("D"));
    EXPECT_EQ(Names(), V{"Mulder Lea"});
    // The edit keys belong to the field: Del takes a character, not a record.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("ulD"));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(doc.SchuetzeCount(), 4u);
    // The section column counts too.
    field->setText(QStringLiteral("ZÜRICH"));
    EXPECT_EQ(Names().size(), 4u);
}

TEST_F(ListSearchTest, EscapeRestoresTheListTheSelectionAndTheFocus) {
    // Nothing picked among the rows found: the selection from before comes back.
    list->setCurrentIndex(list->Model().index(3, 0));  // Zaugg
    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("mul"));
    EXPECT_EQ(list->SelectedCount(), 0);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(Names().size(), 4u);
    EXPECT_EQ(list->SelectedIds(), std::vector<int>{zaugg});
    EXPECT_EQ(list->CurrentId(), zaugg);

    // A row picked among those found stays selected; Escape works from the list too.
    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QString());
    QTest::keyClicks(field, QStringLiteral("mul"));
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(list->CurrentId(), mulder);  // the first row found
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->CurrentId(), mueller);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(field->isHidden());
    EXPECT_EQ(Names().size(), 4u);
    EXPECT_EQ(list->SelectedIds(), std::vector<int>{mueller});
    EXPECT_EQ(list->CurrentId(), mueller);
    EXPECT_EQ(list->currentIndex().row(), 2);
}

TEST_F(ListSearchTest, DelAndTheContextMenuKeyActOnTheRowsFound) {
    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("muell"));  // nothing: "ü" is "u"
    EXPECT_TRUE(Names().empty());
    field->setText(QStringLiteral("m\u00fcl"));
    EXPECT_EQ(Names(), (V{"Mulder Lea", "Müller Urs"}));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    // Shift+F10 keeps the row found as the selection; the menu closes again.
    {
        test::WhenPopup<QMenu> whenShown([](QMenu* menu) { menu->close(); });
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    }
    EXPECT_EQ(list->SelectedIds(), std::vector<int>{mueller});
    // The offscreen platform does not give the activation back after a popup.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    list->setFocus();
    prompt.Answer(PromptAnswer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.Last().text.find("M\u00fcller"), std::string::npos) << prompt.Last().text;
    EXPECT_EQ(doc.FindSchuetze(mueller), nullptr);
    EXPECT_EQ(doc.SchuetzeCount(), 3u);
    // The refill after deleting keeps the search.
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(Names(), V{"Mulder Lea"});
}

TEST_F(ListSearchTest, ARefillKeepsTheSearchAndAnotherNodeOrDocumentDropsIt) {
    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("mul"));
    // A new shooter entered through the menu: tree rebuilt, list refilled.
    dialogs.effect = [](CKVDoc& d, const char*, int) { AddSchuetze(d, {"Mullis", "Noah", 1}); };
    frame->RunCommand(cmd::kSchuetzen);
    EXPECT_EQ(Names(), (V{"Mulder Lea", "Mullis Noah", "Müller Urs"}));
    EXPECT_EQ(field->text(), QStringLiteral("mul"));

    ChooseNode(node::kSektionen);
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(list->Model().rowCount(), 1);
    ChooseNode(node::kSchuetzen);
    EXPECT_EQ(Names().size(), 5u);

    QTest::keyClick(frame.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("mul"));
    frame->RebuildPanes(true);  // as after opening another file
    EXPECT_TRUE(field->isHidden());
    EXPECT_FALSE(list->Searching());
}

TEST_F(ListSearchTest, TheMenuEntryByKeyboard) {
    // Alt+N opens "Ansicht" with "Symbolleiste" active; S goes on to the next item with that
    // mnemonic.
    QTest::keyClick(frame.get(), Qt::Key_N, Qt::AltModifier);
    auto* ansicht = frame->menuBar()->findChild<QMenu*>(QStringLiteral("menuAnsicht"));
    ASSERT_EQ(QApplication::activePopupWidget(), ansicht);
    QTest::keyClick(ansicht, Qt::Key_S);
    ASSERT_NE(ansicht->activeAction(), nullptr);
    EXPECT_EQ(ansicht->activeAction()->objectName(), QStringLiteral("actionSuchen"));
    EXPECT_EQ(ansicht->activeAction()->text(), QStringLiteral("&Suchen..."));
    QTest::keyClick(ansicht, Qt::Key_Return);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());
}

}  // namespace
}  // namespace korvane
