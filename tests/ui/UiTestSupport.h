#pragma once

// What the window's tests share: the record builders, the scripted file chooser, the
// temporary folders, and showing a dialog to drive it. The one QApplication is made by
// UiTestMain.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "core/KVDoc.h"
#include "support/RecordBuilders.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane::test {

// Shows a window as the active one without running its own event loop, so that the test
// drives it as the user would.
inline void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The child of that object name; a missing one fails the test.
template <typename W>
W* Child(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace korvane::test
