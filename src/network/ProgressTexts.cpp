#include "network/ProgressTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Text.h"

namespace korvane {

std::string SizeText(int64_t bytes) {
    if (bytes <= 0) return "unbekannt";
    if (bytes > 1048576) return Format("%.2f MB", static_cast<double>(bytes) / 1048576.0);
    if (bytes <= 1024) return Format("%d Bytes", static_cast<int>(bytes));
    return Format("%.2f KB", static_cast<double>(bytes) / 1024.0);
}

std::string RemainingTimeText(int64_t s) {
    long long h = s / 3600;
    long long m = (s % 3600) / 60;
    long long sec = s % 60;
    if (h >= 1) return Format("%lldh %lldm %llds", h, m, sec);
    if (m > 0) return Format("%lldm %llds", m, sec);
    return Format("%llds", sec);
}

UrlParts SplitDownloadUrl(std::string_view url) {
    size_t slash = url.rfind('/');
    if (slash == std::string_view::npos) return {std::string(url), {}};
    return {std::string(url.substr(slash + 1)), std::string(url.substr(0, slash + 1))};
}

std::string RequestInfoText(const DownloadRequest& request) {
    UrlParts parts = SplitDownloadUrl(request.url);
    return Format("%s\r\n%s\r\n%s\r\n%s", parts.fileName.c_str(), parts.location.c_str(),
                  request.destination.c_str(), SizeText(request.totalSize).c_str());
}

void ProgressTexts::Start(const DownloadRequest& request, uint64_t nowMs) {
    Init(request);
    startMs_ = lastTextMs_ = nowMs;
}

std::string ProgressTexts::Init(const DownloadRequest& request) {
    total_ = request.totalSize;
    return RequestInfoText(request);
}

std::optional<std::string> ProgressTexts::Progress(int64_t received, uint64_t nowMs) {
    if (nowMs <= lastTextMs_ + kTextIntervalMs) return std::nullopt;
    uint64_t elapsed = nowMs > startMs_ ? nowMs - startMs_ : 0;
    double rate = elapsed > 0 ? static_cast<double>(received) * 1000.0 / elapsed : 0;
    std::string time;
    if (rate > 0) {
        double s = static_cast<double>(total_ - received) / rate + 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max()));
        time = RemainingTimeText(static_cast<int64_t>(s));
    } else {
        // Nothing has arrived yet, so no time can be estimated.
        time = "unbekannt";
    }
    if (static_cast<int64_t>(std::fabs(rate - rateShown_)) > kRateStep) rateShown_ = rate;
    lastTextMs_ = nowMs;
    return Format("%s (%s, %s)", time.c_str(), SizeText(received).c_str(),
                  Format("%.1fKB/s", rateShown_ / 1024.0).c_str());
}

}  // namespace korvane
