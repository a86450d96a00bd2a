#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "forms/Commands.h"
#include "scoring/Resultate.h"
#include "support/RecordBuilders.h"
#include "ui/UiTestSupport.h"
#include "ui/WhenShown.h"
#include "ui/app/AnzeigeWindow.h"
#include "ui/app/MainWindowFixture.h"
#include "ui/dialogs/DlgAnzeige.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

// A competition of 30 shooters and an entry window that has the focus.
class AnzeigeWindowTest : public ::testing::Test {
protected:
    AnzeigeWindowTest() {
        doc.verein =
            "Pistolen- und Gewehrsch\xFCtzen D\xFC"
            "bendorf";
        doc.datum = "14.06.2025";
        doc.jahr = 2025;
        sektion = AddSektion(doc,
                             "Pistolen- und Gewehrsch\xFCtzen D\xFC"
                             "bendorf");
        for (int i = 0; i < 30; ++i)
            AddSchuetze(doc, {.name = "Sch\xFCtze " + std::to_string(i),
                              .vorname = "Vorname",
                              .sektion = sektion,
                              .kurs = 1 + i % 6,
                              .punkte = 60 + i});
        doc.FindSektion(sektion)->kursbestand = 36;
        CountWettkampf(doc, sektion);
        CalcZaehlresultate(doc, sektion);
        CalcSektionsresultat(doc, sektion);
        entry.setObjectName(QStringLiteral("entry"));
        entry.resize(800, 600);
        test::ShowActive(entry);
    }

    QPointer<CAnzeigeWindow> Open(QScreen* screen) {
        return new CAnzeigeWindow(doc, clock, {AnzeigeListen(63, 0), 10}, screen, &entry);
    }

    // Saves a picture of the window where KORVANE_GRAB names a folder (for the README).
    static void Grab(QWidget& w, const char* name) {
        if (const char* folder = std::getenv("KORVANE_GRAB"))
            w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name));
    }

    FixedClock clock{DateTime::Make(2025, 6, 14, 16, 0, 0), 1'000};
    CKVDoc doc;
    int sektion = 0;
    QMainWindow entry;
};

TEST_F(AnzeigeWindowTest, FollowsTheEntryWithoutTakingTheFocusAndEndsWithEscape) {
    QPointer<CAnzeigeWindow> w = Open(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_FALSE(w->FullScreenOnOtherScreen()) << "one screen: a normal window";
    QTRY_COMPARE(QApplication::activeWindow(), &entry);
    EXPECT_EQ(w->Form().Current().titel, "Sektionsrangliste");

    // A change shows within two seconds, marked, and the focus stays in the entry window.
    const uint64_t before = doc.ChangeCount();
    AddSchuetze(doc,
                {.name = "Neu", .vorname = "Nina", .sektion = sektion, .kurs = 2, .punkte = 99});
    while (w->Form().Current().titel != "Einzelrangliste") w->Form().NextPage();
    QTRY_VERIFY_WITH_TIMEOUT(
        !w->Form().Current().rows.empty() && w->Form().Current().rows[0].cells[1] == "Neu Nina",
        2000);
    EXPECT_TRUE(w->Form().Current().rows[0].markiert);
    QTRY_COMPARE(QApplication::activeWindow(), &entry);
    EXPECT_EQ(doc.ChangeCount(), before + 1) << "the display changes nothing";

    // Escape once it was clicked, or a double-click, ends it.
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(w.isNull());
    w = Open(nullptr);
    QTest::mouseDClick(w, Qt::LeftButton);
    QTRY_VERIFY(w.isNull());
}

// Under a window manager the display opens just after its settings box closed, when no
// window of the program is active yet (the manager has not given the focus back): the
// keyboard goes back to the main window all the same.
TEST_F(AnzeigeWindowTest, GivesTheKeyboardBackToTheMainWindowWhenNoneIsActive) {
    QDialog box(&entry);
    test::ShowActive(box);
    box.hide();
    QApplication::setActiveWindow(nullptr);
    QPointer<CAnzeigeWindow> w = Open(nullptr);
    EXPECT_EQ(w->GiveBackTarget(), &entry);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTRY_COMPARE(QApplication::activeWindow(), &entry);
    w->close();
}

// A beamer of 1080 lines: how high the text of a row is, in pixels.
TEST_F(AnzeigeWindowTest, TextIsLargeEnoughForTheBackOfTheRoom) {
    QPointer<CAnzeigeWindow> w = Open(nullptr);
    w->resize(1920, 1080);
    QTRY_COMPARE(w->size(), QSize(1920, 1080));
    std::printf("row %d px, text %d px high on 1080 lines, %d rows a page\n", w->RowHeight(),
                w->RowTextHeight(), w->Form().RowsPerPage());
    EXPECT_GE(w->RowTextHeight(), 40);
    EXPECT_GE(w->Form().RowsPerPage(), 15);
    // Column headings and the event line beneath the title: at least 60 % of it.
    std::printf("headings and event line %d px\n", w->KopfPixel());
    EXPECT_GE(w->KopfPixel() * 10, w->RowTextHeight() * 6);
    w->close();
}

// Full screen on the second screen while the entry window keeps the focus on the first.
// It needs the platform's two screens: the test "Anzeige.TwoScreens" runs it so, the
// one-screen run of this program leaves it out.
TEST_F(AnzeigeWindowTest, DISABLED_TwoScreensFullScreenOnTheSecond) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    QScreen* beamer = screens[0]->name() == QLatin1String("beamer") ? screens[0] : screens[1];
    QScreen* left = beamer == screens[0] ? screens[1] : screens[0];
    entry.setScreen(left);
    entry.move(left->geometry().topLeft() + QPoint(20, 20));
    QPointer<CAnzeigeWindow> w = Open(beamer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->FullScreenOnOtherScreen());
    EXPECT_EQ(w->screen(), beamer);
    EXPECT_EQ(w->geometry(), beamer->geometry());
    QTRY_COMPARE(QApplication::activeWindow(), &entry);
    // What the platform still had to say about the window (a late move to another screen).
    QCoreApplication::processEvents();
    EXPECT_EQ(w->geometry(), beamer->geometry());
    // The picture of the README: the individual list just after an entry.
    AddSchuetze(
        doc, {.name = "Br\xE4ndli", .vorname = "Lea", .sektion = sektion, .kurs = 3, .punkte = 88});
    QTRY_VERIFY(w->Form().PageCount() > 0 && w->RefreshNow() == false);
    while (w->Form().Current().titel != "Einzelrangliste") w->Form().NextPage();
    w->repaint();
    Grab(*w, "anzeige.png");
    w->close();
}

// As on a desktop with a projector: two monitors under a window manager, "Ranglisten
// anzeigen" of the main window on the second. The main window has the keyboard back
// within moments and keeps it (the window manager would leave it with the display). The
// test "Anzeige.WindowManager" runs it under Xvfb and openbox; the other runs leave it
// out.
class AnzeigeAmDesktopTest : public test::MainWindowFixture {};

TEST_F(AnzeigeAmDesktopTest, DISABLED_WindowManagerTheMainWindowKeepsTheKeyboard) {
    QScreen* links = nullptr;
    QScreen* beamer = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == QLatin1String("links")) links = s;
        if (s->name() == QLatin1String("beamer")) beamer = s;
    }
    ASSERT_TRUE(links && beamer) << "two monitors, \"links\" and \"beamer\"";
    Create();
    doc.verein = "SG Horn";
    AddSchuetze(
        doc,
        {.name = "Muster", .vorname = "Hans", .sektion = AddSektion(doc, "Horn"), .punkte = 80});
    frame->RebuildPanes(true);
    frame->move(links->geometry().topLeft() + QPoint(40, 40));
    frame->resize(900, 600);
    test::ShowActive(*frame);

    // The settings box offers the other monitor; Return takes it.
    test::WhenModal<CDlgAnzeige> anzeigen([](CDlgAnzeige* box) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_Return);
    });
    frame->RunCommand(cmd::kRanglistenAnzeigen);
    QPointer<CAnzeigeWindow> w = frame->findChild<CAnzeigeWindow*>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->screen(), beamer);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), frame.get(), 1500);
    // Whether it stays so is a matter of time: looked at four times a second for 2 s.
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(250);
        EXPECT_EQ(QApplication::activeWindow(), frame.get()) << "after " << 250 * (i + 1) << " ms";
    }
    w->close();
}

}  // namespace
}  // namespace korvane
