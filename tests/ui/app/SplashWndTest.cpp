/*
 * Checks the splash window through its static calls: ShowSplash returns the one splash, or null
 * while one is already up or when its flag is false, and a key or click on the main window closes
 * it and emits closed once.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "ui/app/SplashWnd.h"

namespace korvane {
namespace {

// A window that counts the key presses it receives.
class KeyCounter : public QWidget {
public:
    int keys = 0;

protected:
    // Counting here proves that the key which closed the splash never reached the window, while
    // the key after it did.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

TEST(SplashWnd, PictureIs320By399) {
    const QPixmap pm = SplashPicture();
    EXPECT_EQ(pm.size(), QSize(320, 399));
}

TEST(SplashWnd, AKeyPressClosesItAndIsSwallowed) {
    KeyCounter main;
    main.show();
    CSplashWnd* splash = CSplashWnd::ShowSplash(&main, true);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(CSplashWnd::ShowSplash(&main, true), nullptr);  // only one at a time
    QSignalSpy closed(splash, &CSplashWnd::closed);

    QTest::keyClick(&main, Qt::Key_A);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(main.keys, 0);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    QTest::keyClick(&main, Qt::Key_B);  // the next key reaches the window
    EXPECT_EQ(main.keys, 1);
    EXPECT_EQ(closed.count(), 1);
}

TEST(SplashWnd, AClickClosesItAndTheTimerWouldToo) {
    QWidget main;
    main.show();
    CSplashWnd* splash = CSplashWnd::ShowSplash(&main, true);
    QSignalSpy closed(splash, &CSplashWnd::closed);
    QTest::mouseClick(&main, Qt::RightButton);
    EXPECT_EQ(closed.count(), 1);

    splash = CSplashWnd::ShowSplash(&main, true);
    QSignalSpy timed(splash, &CSplashWnd::closed);
    // The wait allows kShowMs plus two seconds, so with no click the splash's own timer must emit
    // closed.
    EXPECT_TRUE(timed.wait(CSplashWnd::kShowMs + 2000));
}

TEST(SplashWnd, NotShownWhenTheCommandLineForbidsIt) {
    QWidget main;
    EXPECT_EQ(CSplashWnd::ShowSplash(&main, false), nullptr);
}

}  // namespace
}  // namespace korvane
