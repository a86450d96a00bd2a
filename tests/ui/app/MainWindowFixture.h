#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <memory>
#include <string>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/RecentFileList.h"
#include "core/SettingsStore.h"
#include "forms/UiServices.h"
#include "support/FakeDialogs.h"
#include "support/RecordingPrompt.h"
#include "ui/UiTestSupport.h"
#include "ui/app/MainFrame.h"
#include "ui/panes/KVView.h"

namespace korvane::test {

// The main window on recorders: settings in memory, scripted boxes and file dialogs, a
// fixed clock and a program folder of its own. Create() builds it with an empty document.
class MainWindowFixture : public ::testing::Test {
protected:
    void Create(UiServices services = {}) {
        MainFrameDeps deps{doc,    settings, prompt, chooser, clock,   paths,
                           recent, services, false,  nullptr, nullptr, recovery};
        frame = std::make_unique<CMainFrame>(deps);
        frame->Documents().StartEmpty();
    }
    // Returns once the window's background-write watch has looked at the document again
    // (the recovery copy and the live page are decided there).
    void WaitForNextWatch() {
        auto* watch = frame->findChild<QTimer*>(QStringLiteral("backgroundWriteWatch"));
        ASSERT_NE(watch, nullptr);
        QSignalSpy looked(watch, &QTimer::timeout);
        ASSERT_TRUE(looked.wait(10'000));
    }
    // The record dialogs as fakes, the other services left out.
    UiServices WithDialogs() {
        UiServices services;
        services.dialogs = &dialogs;
        return services;
    }

    void ChooseNode(NodeCode code) { frame->Tree()->setCurrentItem(frame->Tree()->FindNode(code)); }
    bool Enabled(int id) { return frame->Action(id)->isEnabled(); }

    TempDir dir;
    const std::string folder = dir.Path();
    FixedAppPaths paths{folder, folder};
    FixedClock clock{DateTime::Make(2024, 3, 1, 8, 0, 0)};
    CKVDoc doc;
    MemorySettingsStore settings;
    RecordingPrompt prompt;
    ScriptedFileChooser chooser;
    RecentFileList recent{4};
    RecoveryDelays recovery{};
    FakeDialogs dialogs;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace korvane::test
