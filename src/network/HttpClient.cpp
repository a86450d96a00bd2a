/*
 * A blocking HTTP/1.0 client over non-blocking POSIX sockets. Request resets the results, picks a
 * body sink (the caller's, or an in-memory one filling body_) and loops over attempts. Each
 * attempt builds the request bytes, connects directly or through the proxy, sends, and feeds the
 * received bytes to HttpResponseReader. A redirect restarts the loop with the resolved location
 * and the redirect's cookie, and a try that could not send or got no data is repeated once. Every
 * wait is bounded by waitLimitMs_. Progress callbacks run on the calling thread.
 */
#include "network/HttpClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "core/Text.h"
#include "network/HttpResponseReader.h"
#include "network/ProxySettings.h"
#include "network/Url.h"

namespace korvane {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A buffer of this size is allocated for each Receive call.
constexpr size_t kReceiveBuffer = 256 * 1024;

enum class WaitResult { Ready, TimedOut, Error };

// Waits for the connection in steps of the poll interval; the wait ends when the
// connection has made no progress for the whole wait limit.
WaitResult WaitFor(int fd, short events, int waitLimitMs, int pollIntervalMs) {
    auto start = SteadyClock::now();
    for (;;) {
        pollfd p{fd, events, 0};
        // At least 1 ms, because a negative poll timeout would block without limit and zero would
        // spin.
        int n = ::poll(&p, 1, std::max(1, pollIntervalMs));
        if (n > 0) {
            // Hang-up or error also counts as ready, so the caller's next send, recv or getsockopt
            // reports the actual error.
            if (p.revents & (events | POLLHUP | POLLERR)) return WaitResult::Ready;
        } else if (n < 0 && errno != EINTR) {
            return WaitResult::Error;
        }
        auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start);
        // The limit counts from this call's start. A limit of 30000 ms with a 500 ms interval
        // gives about 60 polls before TimedOut when nothing becomes ready.
        if (waited.count() >= waitLimitMs) return WaitResult::TimedOut;
    }
}

// A URL with bytes below 0x20 or with DEL is rejected, so a CR or LF cannot split the request line
// into extra header lines.
bool HasControlCharacters(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

}  // namespace

// Owns one descriptor and closes it on destruction. Move assignment swaps descriptors, so the
// target's former descriptor is closed when the source is destroyed.
class HttpClient::Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

class HttpClient::MemorySink : public BodySink {
public:
    explicit MemorySink(std::string& body) : body_(body) {}
    // Clearing lets a retry or redirect start a fresh body instead of appending to the earlier
    // one.
    bool Reset() override {
        body_.clear();
        return true;
    }
    bool Write(const char* data, size_t size) override {
        // Refuses any write that would take the body past kMaxMemoryBody; nothing of that chunk is
        // appended.
        if (body_.size() + size > kMaxMemoryBody) return false;
        body_.append(data, size);
        return true;
    }

private:
    std::string& body_;
};

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::SetProxy(const std::string& server, int port, const std::string& bypass) {
    proxyServer_ = server;
    proxyPort_ = port;
    proxyBypass_ = bypass;
}

HttpState HttpClient::Request(const std::string& url) {
    DownloadRequest request;
    request.url = url;
    request.showProgress = false;
    return Request(request, nullptr);
}

HttpState HttpClient::Request(DownloadRequest& request, DownloadProgress* progress) {
    // Every result is reset first, so a reused client never reports the previous request's state,
    // status or body.
    state_ = HttpState::Failed;
    status_ = 0;
    body_.clear();
    bodyLength_ = 0;
    lastRequest_.clear();
    request.totalSize = 0;
    if (!request.showProgress) progress = nullptr;

    MemorySink memory(body_);
    // A sink set with SetBodySink takes precedence; body_ then stays empty and bodyLength_ stays
    // 0.
    BodySink* sink = sink_ ? sink_ : &memory;
    Transfer transfer{request, progress, *sink};
    std::string url = request.url;
    std::string cookie;
    int redirects = 0;
    for (;;) {
        // Following is allowed while fewer than redirectLimit_ redirects have been taken; at the
        // limit the reader is told not to follow.
        Attempt attempt{url, cookie, redirects < redirectLimit_};
        AttemptResult result = AttemptResult::Failed;
        bool sent = false;
        // A URL gets up to two tries, and only NoData and SendFailed are retried. sent records
        // that some try reached the server but got no data.
        for (int tries = 0; tries < 2; ++tries) {
            result = RunAttempt(attempt, transfer);
            if (result == AttemptResult::NoData) sent = true;
            if (result != AttemptResult::NoData && result != AttemptResult::SendFailed) break;
        }
        if (result == AttemptResult::Redirect) {
            ++redirects;
            // ParseUrl cannot fail here: Redirect only comes back after RunAttempt has parsed this
            // same url.
            url = ResolveLocation(*ParseUrl(url), attempt.location);
            // The redirect's cookie replaces the earlier one; an empty cookie sends none.
            cookie = attempt.setCookie;
            continue;
        }
        if (result == AttemptResult::Response) {
            state_ = HttpState::Completed;
        } else if (result == AttemptResult::NoData ||
                   (result == AttemptResult::SendFailed && sent)) {
            state_ = HttpState::NoAnswer;
        } else {
            state_ = HttpState::Failed;
        }
        break;
    }
    // A status is reported only for a completed response, so the status of a redirect is dropped
    // when the follow-up fails.
    if (state_ != HttpState::Completed) status_ = 0;
    if (sink == &memory) bodyLength_ = static_cast<int64_t>(body_.size());
    // End is paired with Start, which runs only once some try has sent its request.
    if (transfer.started && progress) progress->End();
    return state_;
}

HttpClient::AttemptResult HttpClient::RunAttempt(Attempt& attempt, Transfer& transfer) {
    if (HasControlCharacters(attempt.url)) return AttemptResult::Failed;
    std::optional<Url> url = ParseUrl(attempt.url);
    if (!url) return AttemptResult::Failed;

    // The proxy is used when one is set and the host is not in the bypass list.
    const bool viaProxy = !proxyServer_.empty() && !BypassesProxy(proxyBypass_, url->host);
    // lastRequest_ always holds the latest attempt's bytes, even when connecting then fails.
    lastRequest_ = RequestBytes(*url, viaProxy, attempt.cookie);
    // A proxy without port listens on 80.
    Socket socket;
    if (std::optional<AttemptResult> end =
            viaProxy ? Connect(proxyServer_, proxyPort_ > 0 ? proxyPort_ : 80, socket)
                     : Connect(url->host, url->port, socket))
        return *end;
    if (std::optional<AttemptResult> end = Send(socket, lastRequest_)) return *end;
    // Start fires once per Request, across retries and redirects, after the first successful send.
    if (transfer.progress && !transfer.started) {
        transfer.started = true;
        transfer.progress->Start(transfer.request);
    }
    return Receive(socket, attempt, transfer);
}

std::string HttpClient::RequestBytes(const Url& url, bool viaProxy,
                                     const std::string& cookie) const {
    std::string out = method_ + ' ';
    if (viaProxy) {
        out += "http://";
        out += url.hostPort;  // the address without a scheme it may have been given with
        out += '/';
        out += url.path;
    } else {
        out += '/';
        out += url.path;
    }
    out += " HTTP/1.0\r\n";
    out += viaProxy ? "Proxy-Connection: Close\r\n" : "Connection: Close\r\n";
    if (!userAgent_.empty()) out += "User-Agent: " + userAgent_ + "\r\n";
    // Ports 80 and 443 are left out of Host; port 8080 gives "Host: h:8080".
    if (url.port == 80 || url.port == 443)
        out += "Host: " + url.host + "\r\n";
    else
        out += Format("Host: %s:%i\r\n", url.host.c_str(), url.port);
    out += "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, image/png, */*\r\n";
    out += "Accept-Language: en\r\n";
    out += "Accept-Charset: iso-8859-1,*,utf-8\r\n";
    if (!cookie.empty()) out += "COOKIE: " + cookie + "\r\n";
    out += "\r\n";
    return out;
}

std::optional<HttpClient::AttemptResult> HttpClient::Connect(const std::string& host, int port,
                                                             Socket& socket) const {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    // A failed lookup counts as SendFailed, so it is tried once more and then ends as Failed.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0)
        return AttemptResult::SendFailed;
    bool connected = false;
    bool timedOut = false;
    // Each resolved address is tried until one connects. A timeout stops the search instead of
    // moving on to the next address.
    for (addrinfo* a = addresses; a && !connected && !timedOut; a = a->ai_next) {
        Socket s(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (s.Fd() < 0) continue;
        if (::connect(s.Fd(), a->ai_addr, a->ai_addrlen) != 0) {
            // An immediate failure moves on to the next address; an immediate success falls
            // through to the move below.
            if (errno != EINPROGRESS) continue;
            WaitResult w = WaitFor(s.Fd(), POLLOUT, waitLimitMs_, pollIntervalMs_);
            if (w == WaitResult::TimedOut) {
                timedOut = true;
                break;
            }
            int err = 0;
            socklen_t len = sizeof err;
            // After POLLOUT, the outcome of the non-blocking connect is read from SO_ERROR.
            if (w != WaitResult::Ready ||
                ::getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0)
                continue;
        }
        // The move swaps descriptors, so s closes socket's previous descriptor when it goes out of
        // scope.
        socket = std::move(s);
        connected = true;
    }
    ::freeaddrinfo(addresses);
    // A timeout is final, while no connection at all returns SendFailed, which Request retries
    // once.
    if (timedOut) return AttemptResult::Failed;
    if (!connected) return AttemptResult::SendFailed;
    return std::nullopt;
}

std::optional<HttpClient::AttemptResult> HttpClient::Send(const Socket& socket,
                                                          const std::string& bytes) const {
    size_t sentBytes = 0;
    while (sentBytes < bytes.size()) {
        ssize_t n =
            ::send(socket.Fd(), bytes.data() + sentBytes, bytes.size() - sentBytes, MSG_NOSIGNAL);
        if (n > 0) {
            sentBytes += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full send buffer waits for writability under the same limit. A timeout there is final,
        // and a poll error is retryable.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitResult w = WaitFor(socket.Fd(), POLLOUT, waitLimitMs_, pollIntervalMs_);
            if (w == WaitResult::TimedOut) return AttemptResult::Failed;
            if (w == WaitResult::Error) return AttemptResult::SendFailed;
            continue;
        }
        // Zero bytes sent or any other errno ends the attempt as retryable.
        return AttemptResult::SendFailed;
    }
    return std::nullopt;
}

HttpClient::AttemptResult HttpClient::Receive(const Socket& socket, Attempt& attempt,
                                              Transfer& transfer) {
    DownloadProgress* progress = transfer.progress;
    // The reader takes the header (or decides that there is none), then the body.
    HttpResponseReader reader(transfer.sink, attempt.mayFollow, [&](int64_t contentLength) {
        // Content-Length is clamped into int32: 3000000000 becomes kUnknownTotalSize, and so does
        // a missing length, which arrives as a negative value.
        transfer.request.totalSize = static_cast<int32_t>(
            contentLength >= 0
                ? std::min<int64_t>(contentLength, DownloadRequest::kUnknownTotalSize)
                : DownloadRequest::kUnknownTotalSize);
        if (progress) progress->Init(transfer.request);
    });
    std::vector<char> buffer(kReceiveBuffer);
    for (;;) {
        ssize_t n = ::recv(socket.Fd(), buffer.data(), buffer.size(), 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                WaitResult w = WaitFor(socket.Fd(), POLLIN, waitLimitMs_, pollIntervalMs_);
                if (w == WaitResult::Ready) continue;
                // A silent server counts as a connection failure, not as no answer.
                if (w == WaitResult::TimedOut) return AttemptResult::Failed;
            }
            // A receive error before any byte arrived gives NoData, so Request tries once more;
            // after data it is a failure.
            return reader.Received() == 0 ? AttemptResult::NoData : AttemptResult::Failed;
        }
        using Step = HttpResponseReader::Step;
        // recv returning 0 means the peer closed, and the reader decides whether the response is
        // complete.
        Step step = n == 0 ? reader.Close() : reader.Feed(buffer.data(), static_cast<size_t>(n));
        // status_ is taken only once the reader has reached the body or found a redirect.
        if (reader.InBody() || step == Step::Redirect) status_ = reader.Status();
        // Progress is reported only for received body data. The count passed includes the header
        // bytes.
        if (n > 0 && progress && reader.InBody() && (step == Step::More || step == Step::Response))
            progress->Progress(reader.Received());
        switch (step) {
            case Step::More:
                continue;
            case Step::Response:
                return AttemptResult::Response;
            case Step::Redirect:
                attempt.location = reader.Location();
                attempt.setCookie = reader.SetCookie();
                return AttemptResult::Redirect;
            case Step::NoData:
                return AttemptResult::NoData;
            case Step::Failed:
                return AttemptResult::Failed;
        }
    }
}

// Gives the reason phrase for HttpFailureText's message; any code not listed gives "Unbekannter
// Fehler".
std::string HttpStatusText(int code) {
    switch (code) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Moved Temporarily";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Datei nicht gefunden";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Unbekannter Fehler";
    }
}

bool IsSuccessful(HttpState state, int status) {
    // Only status 200 counts; 204 or 206 are failures too.
    return state == HttpState::Completed && status == 200;
}

std::string HttpFailureText(HttpState state, int status) {
    // A completed request with status 404 gives "Http Fehler 404 - Datei nicht gefunden". Every
    // other state gives the connection text.
    if (state == HttpState::Completed)
        return Format("Http Fehler %d - %s", status, HttpStatusText(status).c_str());
    return "Verbindungsfehler!\r\n\r\nBitte überprüfen Sie Ihre Internetverbindung.";
}

}  // namespace korvane
