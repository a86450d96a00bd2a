#include "network/ProgressTexts.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ProgressTexts, SizeAndTimeTexts) {
    const std::pair<int64_t, const char*> sizes[] = {
        {0, "unbekannt"},     {-5, "unbekannt"},          {1, "1 Bytes"},
        {1024, "1024 Bytes"}, {1025, "1.00 KB"},          {1048576, "1024.00 KB"},
        {1048577, "1.00 MB"}, {2147483647, "2048.00 MB"},
    };
    for (auto [bytes, text] : sizes) EXPECT_EQ(SizeText(bytes), text) << bytes;

    const std::pair<int64_t, const char*> times[] = {
        {3725, "1h 2m 5s"}, {3600, "1h 0m 0s"}, {125, "2m 5s"},
        {60, "1m 0s"},      {59, "59s"},        {0, "0s"},
    };
    for (auto [seconds, text] : times) EXPECT_EQ(RemainingTimeText(seconds), text) << seconds;
}

TEST(ProgressTexts, InfoLinesSplitTheUrlAtItsLastSlash) {
    DownloadRequest r;
    r.url = "updates.example.invalid/software/setup/KRV-1.8.exe";
    r.destination = "/home/u/Korvane/Updates/KRV.exe";
    EXPECT_EQ(RequestInfoText(r),
              "KRV-1.8.exe\r\nupdates.example.invalid/software/setup/\r\n"
              "/home/u/Korvane/Updates/KRV.exe\r\nunbekannt");
    r.url = "justaname";
    r.totalSize = 2048;
    EXPECT_EQ(RequestInfoText(r), "justaname\r\n\r\n/home/u/Korvane/Updates/KRV.exe\r\n2.00 KB");
}

TEST(ProgressTexts, StatusLineIsThrottledAndRateMovesInSteps) {
    DownloadRequest r;
    r.totalSize = 1000000;
    ProgressTexts t;
    t.Start(r, 10000);
    // Within 250 ms only the progress bar moves.
    EXPECT_FALSE(t.Progress(100, 10100));
    EXPECT_FALSE(t.Progress(200, 10250));
    // 100 bytes in 400 ms: 250 B/s is below the step, so the rate shown stays 0;
    // 999900 / 250 + 0.5 -> 4000 s.
    EXPECT_EQ(t.Progress(100, 10400), "1h 6m 40s (100 Bytes, 0.0KB/s)");
    EXPECT_FALSE(t.Progress(150, 10650));
    // 20480 bytes after 1 s: 20 KB/s; (1000000 - 20480) / 20480 + 0.5 -> 48 s.
    EXPECT_EQ(t.Progress(20480, 11000), "48s (20.00 KB, 20.0KB/s)");
    // 27156 bytes after 1.3 s: 20889 B/s differs by 409 B/s, so the rate shown stays,
    // while the time uses the new rate: 972844 / 20889.2 + 0.5 -> 47 s.
    EXPECT_EQ(t.Progress(27156, 11300), "47s (26.52 KB, 20.0KB/s)");
    // No bytes give no estimate; a fall to 0 B/s is a step.
    EXPECT_EQ(t.Progress(0, 12000), "unbekannt (unbekannt, 0.0KB/s)");
}

}  // namespace
}  // namespace korvane
