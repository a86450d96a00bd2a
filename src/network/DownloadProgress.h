#pragma once

#include <cstdint>
#include <string>

namespace korvane {

// What a download passes to the HTTP client and what the progress window shows.
struct DownloadRequest {
    std::string url;          // host[:port]/path
    std::string destination;  // shown on the window's "nach:" line
    // Set by the client when a response header arrives: the "Content-Length:" value,
    // or kUnknownTotalSize without one; 0 before.
    int32_t totalSize = 0;
    bool showProgress = true;

    static constexpr int32_t kUnknownTotalSize = 2147483647;
};

// The progress window as the HTTP client drives it, on the thread that runs the
// request: Start once the request is sent, Init whenever a response header has
// arrived, Progress after every receive with the bytes received so far (header
// included), End when the request has finished, successfully or not.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    virtual void Start(const DownloadRequest& request) = 0;
    virtual void Init(const DownloadRequest& request) = 0;
    virtual void Progress(int64_t received) = 0;
    virtual void End() = 0;
};

}  // namespace korvane
