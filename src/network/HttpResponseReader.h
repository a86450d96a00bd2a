#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

class BodySink;

// Reads one response of an HTTP/1.0 server from the bytes of the connection as they
// arrive: the header (or the decision that there is none: then all of it is body with
// status 200), then the body into a sink. No socket here, so that any byte stream can
// be fed to it.
class HttpResponseReader {
public:
    enum class Step {
        More,      // waiting for more bytes
        Response,  // the response is complete
        Redirect,  // a redirect to follow: Location() and SetCookie() hold it
        NoData,    // the server closed without sending a byte
        Failed,    // header too long or never ended, body cut short, sink refused
    };

    static constexpr size_t kMaxHeaderBytes = 64 * 1024;

    // `mayFollow`: a redirect (301, 302, 303) with a location ends the response as
    // Redirect instead of giving its body. `onBody` runs once the body begins, after
    // the sink was reset, with the announced length (-1: none).
    HttpResponseReader(BodySink& sink, bool mayFollow,
                       std::function<void(int64_t contentLength)> onBody = {});

    // The next bytes received (size > 0).
    Step Feed(const char* data, size_t size);
    // The server closed the connection.
    Step Close();
    // The whole announced body has arrived: the response ends without waiting for the
    // server to close.
    bool Complete() const {
        return inBody_ && contentLength_ >= 0 && bodyReceived_ >= contentLength_;
    }

    bool InBody() const { return inBody_; }
    // The status of the response whose body is read, or of the redirect.
    int Status() const { return status_; }
    int64_t Received() const { return received_; }
    int64_t ContentLength() const { return contentLength_; }
    const std::string& Location() const { return location_; }
    const std::string& SetCookie() const { return setCookie_; }

private:
    bool BeginBody(int status, int64_t contentLength);
    bool TakeBody(const char* data, size_t size);

    BodySink& sink_;
    bool mayFollow_;
    std::function<void(int64_t)> onBody_;
    std::string head_;
    bool inBody_ = false;
    int status_ = 0;
    int64_t received_ = 0;
    int64_t bodyReceived_ = 0;
    int64_t contentLength_ = -1;
    std::string location_;
    std::string setCookie_;
};

}  // namespace korvane
