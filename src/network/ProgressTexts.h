#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "network/DownloadProgress.h"

namespace korvane {

// "unbekannt", "%d Bytes", "%.2f KB" or "%.2f MB" for a byte count.
std::string SizeText(int64_t bytes);

// "%dh %dm %ds", "%dm %ds" or "%ds".
std::string RemainingTimeText(int64_t seconds);

// The URL split at its last '/': the file name after it, the location up to and
// including it (empty without a '/').
struct UrlParts {
    std::string fileName;
    std::string location;
};
UrlParts SplitDownloadUrl(std::string_view url);

// The four value lines beside "Downloading:", "von:", "nach:", "Grösse:".
std::string RequestInfoText(const DownloadRequest& request);

// The texts of the progress window over one download, without the window: the line
// of remaining time, size received and rate is recomputed at most every 250 ms, and
// the rate shown moves only in steps of more than 512 bytes per second.
class ProgressTexts {
public:
    static constexpr uint64_t kTextIntervalMs = 250;
    static constexpr int kRateStep = 512;

    // The window is ready: start time and last text time are now.
    void Start(const DownloadRequest& request, uint64_t nowMs);
    // A response header arrived; returns the info text.
    std::string Init(const DownloadRequest& request);
    // The new status line, or nullopt while the last one is younger than 250 ms.
    std::optional<std::string> Progress(int64_t received, uint64_t nowMs);

    int32_t Total() const { return total_; }
    double RateShown() const { return rateShown_; }

private:
    int32_t total_ = 0;
    uint64_t startMs_ = 0;
    uint64_t lastTextMs_ = 0;
    double rateShown_ = 0;
};

}  // namespace korvane
