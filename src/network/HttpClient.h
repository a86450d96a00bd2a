#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/DownloadProgress.h"
#include "network/HttpResponseReader.h"
#include "network/Url.h"

namespace korvane {

// How a request ended: a response arrived (Completed), the request was sent but the
// server closed without a byte, also on the repeated attempt (NoAnswer), or anything
// else went wrong (Failed).
enum class HttpState { Completed, NoAnswer, Failed };

// Where the body of the final response goes. Reset is called before every response
// whose body may be kept (a redirect or a repeated attempt starts over).
class BodySink {
public:
    virtual ~BodySink() = default;
    virtual bool Reset() = 0;
    // False stops the request as failed (a full disk, a body too large).
    virtual bool Write(const char* data, size_t size) = 0;
};

// A plain HTTP/1.0 client over one POSIX socket per attempt. One instance per request.
class HttpClient {
public:
    static constexpr int kDefaultWaitLimitMs = 30000;
    static constexpr int kDefaultPollIntervalMs = 100;
    static constexpr int kDefaultRedirectLimit = 10;
    static constexpr size_t kMaxHeaderBytes = HttpResponseReader::kMaxHeaderBytes;
    static constexpr size_t kMaxMemoryBody = 64 * 1024 * 1024;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void SetProxy(const std::string& server, int port, const std::string& bypass);
    void SetUserAgent(const std::string& agent) { userAgent_ = agent; }
    // Longest wait for the connection to become writable or readable without progress.
    void SetWaitLimit(int milliseconds) { waitLimitMs_ = milliseconds; }
    // How often a wait looks at the connection.
    void SetPollInterval(int milliseconds) { pollIntervalMs_ = milliseconds; }
    void SetMethod(const std::string& method) { method_ = method; }
    void SetRedirectLimit(int limit) { redirectLimit_ = limit; }
    // The body goes to the sink instead of memory (the sink outlives the request).
    void SetBodySink(BodySink* sink) { sink_ = sink; }

    HttpState Request(const std::string& url);
    // Fills request.totalSize and drives the progress window when the request asks for
    // it and `progress` is given.
    HttpState Request(DownloadRequest& request, DownloadProgress* progress);

    HttpState State() const { return state_; }
    int StatusCode() const { return status_; }  // 0 when none was received
    // The body of the final response when no sink was set.
    const std::string& Body() const { return body_; }
    int64_t BodyLength() const { return bodyLength_; }
    // The exact bytes of the last request sent (for diagnostics and tests).
    const std::string& LastRequestBytes() const { return lastRequest_; }

private:
    class MemorySink;
    class Socket;
    enum class AttemptResult { Response, Redirect, NoData, SendFailed, Failed };

    // The request across its redirects and repeated attempts.
    struct Transfer {
        DownloadRequest& request;
        DownloadProgress* progress;  // null: no progress window
        BodySink& sink;
        bool started = false;  // the progress window has been started
    };
    // One URL, tried once or twice; a redirect leaves where it points and its cookie.
    struct Attempt {
        std::string url;
        std::string cookie;
        bool mayFollow = false;
        std::string location{};
        std::string setCookie{};
    };

    AttemptResult RunAttempt(Attempt& attempt, Transfer& transfer);
    // The bytes of the request for `url`, sent to the proxy when `viaProxy`.
    std::string RequestBytes(const Url& url, bool viaProxy, const std::string& cookie) const;
    // Each step ends the attempt with its result when it fails, else gives nullopt.
    std::optional<AttemptResult> Connect(const std::string& host, int port, Socket& socket) const;
    std::optional<AttemptResult> Send(const Socket& socket, const std::string& bytes) const;
    // Reads the response; the status code it has is kept even when the attempt fails.
    AttemptResult Receive(const Socket& socket, Attempt& attempt, Transfer& transfer);

    std::string proxyServer_;
    int proxyPort_ = 0;
    std::string proxyBypass_;
    std::string userAgent_;
    int waitLimitMs_ = kDefaultWaitLimitMs;
    int pollIntervalMs_ = kDefaultPollIntervalMs;
    std::string method_ = "GET";
    int redirectLimit_ = kDefaultRedirectLimit;
    BodySink* sink_ = nullptr;

    HttpState state_ = HttpState::Failed;
    int status_ = 0;
    std::string body_;
    int64_t bodyLength_ = 0;
    std::string lastRequest_;
};

// The reason phrase used in failure messages ("Unbekannter Fehler" for codes not listed).
std::string HttpStatusText(int code);

// Completed with status 200.
bool IsSuccessful(HttpState state, int status);

// The message text of an unsuccessful request: "Http Fehler %d - %s" when a response
// arrived, else the connection failure text.
std::string HttpFailureText(HttpState state, int status);

}  // namespace korvane
