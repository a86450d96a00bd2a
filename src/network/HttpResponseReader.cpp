#include "network/HttpResponseReader.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/Text.h"
#include "network/HttpClient.h"

namespace korvane {

namespace {

// Header lines keep their CR; it goes with the blanks around names and values.
constexpr std::string_view kHeaderBlanks = " \t\r";

struct ResponseHeader {
    int status = 0;
    int64_t contentLength = -1;  // -1: none
    std::optional<std::string> location;
    std::string cookie;
};

// "HTTP/" major "." minor, blank, code; anything else gives 0.
int ParseStatusLine(std::string_view line) {
    if (!StartsWithNoCase(line, "HTTP/")) return 0;
    size_t i = 5;
    auto digits = [&] {
        size_t from = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
        return i > from;
    };
    if (!digits() || i >= line.size() || line[i] != '.') return 0;
    ++i;
    if (!digits()) return 0;
    if (i >= line.size() || line[i] != ' ') return 0;
    while (i < line.size() && line[i] == ' ') ++i;
    int code = 0;
    size_t from = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - from < 3)
        code = code * 10 + (line[i++] - '0');
    return i - from == 3 ? code : 0;
}

// A "Content-Length:" that is not a plain non-negative number counts as missing, so
// the body is read until the server closes.
int64_t ParseContentLength(std::string_view value) {
    value = Trim(value, kHeaderBlanks);
    if (value.empty()) return -1;
    int64_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return -1;
        if (n > (std::numeric_limits<int64_t>::max() - 9) / 10) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

ResponseHeader ParseHeader(std::string_view header) {
    ResponseHeader out;
    bool statusSeen = false;
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find('\n', pos);
        if (end == std::string_view::npos) end = header.size();
        std::string_view line = header.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (!statusSeen && StartsWithNoCase(line, "HTTP")) {
            out.status = ParseStatusLine(line);
            statusSeen = true;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = Trim(line.substr(0, colon), kHeaderBlanks);
        std::string_view value = Trim(line.substr(colon + 1), kHeaderBlanks);
        if (name.size() == 14 && StartsWithNoCase(name, "Content-Length")) {
            if (out.contentLength < 0) out.contentLength = ParseContentLength(value);
        } else if (name.size() == 8 && StartsWithNoCase(name, "Location")) {
            if (!out.location) out.location = std::string(value);
        } else if (name.size() == 10 && StartsWithNoCase(name, "Set-Cookie")) {
            // Only the name=value pair goes back; attributes such as Path are for the
            // cookie store, which this client does not have.
            std::string_view pair = Trim(value.substr(0, value.find(';')), kHeaderBlanks);
            if (!pair.empty()) {
                if (!out.cookie.empty()) out.cookie += "; ";
                out.cookie += pair;
            }
        }
    }
    return out;
}

// Position after the first empty line, or npos.
size_t HeaderEnd(std::string_view data, size_t searchFrom) {
    size_t from = searchFrom > 3 ? searchFrom - 3 : 0;
    for (size_t i = data.find('\n', from); i != std::string_view::npos;
         i = data.find('\n', i + 1)) {
        if (i + 1 < data.size() && data[i + 1] == '\n') return i + 2;
        if (i + 2 < data.size() && data[i + 1] == '\r' && data[i + 2] == '\n') return i + 3;
    }
    return std::string_view::npos;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303;
}

}  // namespace

HttpResponseReader::HttpResponseReader(BodySink& sink, bool mayFollow,
                                       std::function<void(int64_t)> onBody)
    : sink_(sink), mayFollow_(mayFollow), onBody_(std::move(onBody)) {}

bool HttpResponseReader::BeginBody(int status, int64_t contentLength) {
    status_ = status;
    contentLength_ = contentLength;
    if (!sink_.Reset()) return false;
    if (onBody_) onBody_(contentLength_);
    inBody_ = true;
    return true;
}

bool HttpResponseReader::TakeBody(const char* data, size_t size) {
    if (contentLength_ >= 0)
        size = static_cast<size_t>(
            std::min<int64_t>(static_cast<int64_t>(size), contentLength_ - bodyReceived_));
    bodyReceived_ += static_cast<int64_t>(size);
    return size == 0 || sink_.Write(data, size);
}

HttpResponseReader::Step HttpResponseReader::Feed(const char* data, size_t size) {
    received_ += static_cast<int64_t>(size);
    if (inBody_) {
        if (!TakeBody(data, size)) return Step::Failed;
        return Complete() ? Step::Response : Step::More;
    }
    size_t searchFrom = head_.size();
    head_.append(data, size);
    if (head_.size() >= 5 && !StartsWithNoCase(head_, "HTTP/")) {
        // Not an HTTP response: status 200 without header lines, all of it is body.
        if (!BeginBody(200, -1) || !TakeBody(head_.data(), head_.size())) return Step::Failed;
        head_.clear();
        return Step::More;
    }
    size_t end = HeaderEnd(head_, searchFrom);
    if (end == std::string::npos) return head_.size() > kMaxHeaderBytes ? Step::Failed : Step::More;
    if (end > kMaxHeaderBytes) return Step::Failed;
    ResponseHeader header = ParseHeader(std::string_view(head_).substr(0, end));
    if (IsRedirect(header.status) && mayFollow_ && header.location) {
        status_ = header.status;
        location_ = *header.location;
        setCookie_ = header.cookie;
        return Step::Redirect;
    }
    if (!BeginBody(header.status, header.contentLength) ||
        !TakeBody(head_.data() + end, head_.size() - end))
        return Step::Failed;
    head_.clear();
    return Complete() ? Step::Response : Step::More;
}

HttpResponseReader::Step HttpResponseReader::Close() {
    if (received_ == 0) return Step::NoData;
    if (inBody_) {
        if (contentLength_ >= 0 && bodyReceived_ < contentLength_)
            return Step::Failed;  // cut off before the announced end
        return Step::Response;
    }
    if (StartsWithNoCase(head_, "HTTP/")) return Step::Failed;  // header never ended
    if (!BeginBody(200, -1) || !TakeBody(head_.data(), head_.size())) return Step::Failed;
    return Step::Response;
}

}  // namespace korvane
