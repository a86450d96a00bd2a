#include "ui/dialogs/DlgDownloading.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <thread>

#include "core/AppPaths.h"
#include "core/SettingsStore.h"
#include "network/DownloadFile.h"
#include "network/NetworkContext.h"
#include "network/TestServer.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"
#include "ui/adapters/QtRequestRunner.h"

namespace korvane {
namespace {

void EnsureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Runs one call on another thread, as the downloading thread would, then lets the
// window carry it out.
template <typename F>
void FromWorker(F call) {
    std::thread(call).join();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString Values(QDialog* w) {
    return w->findChild<QLabel*>(QStringLiteral("werte"))->text();
}
QString Status(QDialog* w) {
    return w->findChild<QLabel*>(QStringLiteral("restdauer"))->text();
}
QProgressBar* Bar(QDialog* w) {
    return w->findChild<QProgressBar*>(QStringLiteral("fortschritt"));
}

TEST(DlgDownloading, ShowsRequestSizeAndThrottledStatus) {
    EnsureApplication();
    FixedClock clock(std::nullopt, 5000);
    CDlgDownloading dlg(nullptr, clock);
    DownloadRequest r;
    r.url = "updates.example.invalid/software/KRV-1.8.exe";
    r.destination = "/home/u/Korvane/Updates/KRV.exe";

    FromWorker([&] { dlg.Start(r); });
    QDialog* w = dlg.Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Values(w), QStringLiteral("KRV-1.8.exe\nupdates.example.invalid/software/\n"
                                        "/home/u/Korvane/Updates/KRV.exe\nunbekannt"));

    r.totalSize = 1048577;
    FromWorker([&] { dlg.Init(r); });
    EXPECT_TRUE(Values(w).endsWith(QStringLiteral("\n1.00 MB")));
    EXPECT_EQ(Bar(w)->maximum(), 1048577);

    clock.Advance(100);
    FromWorker([&] { dlg.Progress(4096); });
    EXPECT_EQ(Bar(w)->value(), 4096);
    EXPECT_TRUE(Status(w).isEmpty());  // within 250 ms only the bar moves

    clock.Advance(900);  // 1 s after the start: 102400 B/s
    FromWorker([&] { dlg.Progress(102400); });
    EXPECT_EQ(Status(w), QStringLiteral("9s (100.00 KB, 100.0KB/s)"));

    FromWorker([&] { dlg.End(); });
    EXPECT_EQ(dlg.Window(), nullptr);
}

TEST(DlgDownloading, WindowClosedByTheUserIgnoresLaterCalls) {
    EnsureApplication();
    FixedClock clock(std::nullopt, 0);
    CDlgDownloading dlg(nullptr, clock);
    DownloadRequest r;
    r.url = "plainname";
    FromWorker([&] { dlg.Start(r); });
    ASSERT_NE(dlg.Window(), nullptr);
    EXPECT_EQ(Values(dlg.Window()), QStringLiteral("plainname\n\n\nunbekannt"));
    QTest::keyClick(dlg.Window(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dlg.Window(), nullptr);
    clock.Advance(1000);
    FromWorker([&] { dlg.Init(r); });
    FromWorker([&] { dlg.Progress(10); });
    FromWorker([&] { dlg.End(); });
    EXPECT_EQ(dlg.Window(), nullptr);
}

// A download on a worker thread: the window appears and the event loop keeps running
// (a timer of the main window goes on ticking) until the file is stored.
TEST(DlgDownloading, DownloadOnAWorkerKeepsTheWindowsAlive) {
    EnsureApplication();
    test::TestServer server;
    // About 1.6 s of download: on a busy machine (the sanitizer run beside other builds)
    // half a second left too few timer ticks to tell a running event loop from a stalled one.
    server.Add({test::TestServer::Ok(std::string(6000, 'x')), 0, 300, 80});
    test::TempDir folder;
    test::RecordingPrompt prompt;
    MemorySettingsStore settings;
    FixedAppPaths paths(folder.Path());
    CDlgDownloading dlg;
    QtRequestRunner runner;
    NetworkContext context(prompt, settings, SystemClock::Instance(), paths);
    context.progress = &dlg;
    context.runner = &runner;

    int ticks = 0;
    bool windowSeen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (dlg.Window() && dlg.Window()->isVisible()) windowSeen = true;
    });
    timer.start(20);
    EXPECT_TRUE(DownloadFile(context, server.Url("/software/KRV.exe"), folder / "KRV.exe", true));
    timer.stop();
    EXPECT_TRUE(windowSeen);
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(std::filesystem::file_size(folder / "KRV.exe"), 6000u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dlg.Window(), nullptr);
}

}  // namespace
}  // namespace korvane
