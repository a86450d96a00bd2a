/*
 * Checks the about dialog's text helpers and its window. The helpers group digits with an
 * apostrophe every three places, turn bytes into whole kilobytes, give a percentage of free disk
 * space and build the version line. The dialog's disk labels are checked before and after a disk
 * is set, and the window must have a fixed size with a close button but no maximise button.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ui/app/AboutDlg.h"

namespace korvane {
namespace {

TEST(AboutDlg, DigitGroupingAndKilobytes) {
    const std::pair<const char*, const char*> groups[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1'000"},
        {"123456", "123'456"},
        {"1234567", "1'234'567"},
    };
    for (const auto& [in, out] : groups) EXPECT_EQ(GroupDigits(in), out) << in;
    // 1'023'999 bytes truncate to 999 KB, not 1'000 KB: the kilobyte count is rounded down.
    EXPECT_EQ(KilobyteText(999 * 1024 + 1023), "999 KB");
    EXPECT_EQ(KilobyteText(1000 * 1024), "1'000 KB");
}

// The expectations fit free space divided by the total's whole hundredths, so a total of 1099
// counts as 10 hundredths and 999 reads 99 % rather than 90 %.
TEST(AboutDlg, PercentUsesWholeHundredthsAndNeverDividesByZero) {
    EXPECT_EQ(PercentText({250, 1000}), "25 %");
    EXPECT_EQ(PercentText({999, 1099}), "99 %");  // 999 / 10
    // A total of 99 has zero whole hundredths, so the divisor would be zero; the text is "0 %"
    // instead.
    EXPECT_EQ(PercentText({5, 99}), "0 %");
}

TEST(AboutDlg, VersionAndBuildText) {
    EXPECT_EQ(VersionText("May 27 2021", "14:03:11"),
              "Korvane Version 1.7\r\nBuild 79 (May 27 2021  14:03:11)");
}

TEST(AboutDlg, UnreadableDiskSaysSo) {
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Info über Korvane"));
    dlg.SetDisk(std::nullopt, "");
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("diskLabel"))->text(),
              QStringLiteral("Free disk space"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("diskKb"))->text(),
              QStringLiteral("Unavailable"));
    EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("diskPercent"))->text().isEmpty());

    // The 64-bit factors keep 8192 * 1024 * 1024 from overflowing an int; 2048 MiB is 2'097'152
    // KB, which is a quarter of 8192 MiB.
    dlg.SetDisk(FreeSpace{uint64_t{2048} * 1024 * 1024, uint64_t{8192} * 1024 * 1024}, "/home");
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("diskLabel"))->text(),
              QStringLiteral("Freier Speicherplatz auf /home:"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("diskKb"))->text(),
              QStringLiteral("2'097'152 KB"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("diskPercent"))->text(),
              QStringLiteral("25 %"));
    // The label's line break is a bare "\n", while VersionText gives "\r\n".
    EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("version"))
                    ->text()
                    .startsWith(QStringLiteral("Korvane Version 1.7\nBuild 79 (")));
}

TEST(AboutDlg, HasAFixedSizeAndNoMaximiseButton) {
    CAboutDlg dlg;
    dlg.show();
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_EQ(dlg.size(), dlg.minimumSize());
    EXPECT_GE(dlg.width(), 400);
    // The buttons are chosen explicitly, and maximise is not among them.
    EXPECT_TRUE(dlg.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
}

}  // namespace
}  // namespace korvane
