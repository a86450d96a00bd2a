/*
 * Splits the program's scheme-less URLs into host, port and path, and turns a redirect's Location
 * value into the next URL in the same form.
 */
#include "network/Url.h"

#include "core/Text.h"

namespace korvane {

std::optional<Url> ParseUrl(std::string_view url) {
    // Every request is plain HTTP; an address written with its scheme means the same.
    if (StartsWithNoCase(url, "http://")) url.remove_prefix(7);
    Url out;
    size_t slash = url.find('/');
    std::string_view hostPart = url.substr(0, slash);
    // Without a '/', the whole text is the host part. For example, "h.org:8080/a/b" gives host
    // "h.org", port 8080 and path "a/b".
    if (hostPart.size() > kMaxHostPartLength) return std::nullopt;
    out.hostPort = std::string(hostPart);
    size_t colon = hostPart.find(':');
    out.host = std::string(hostPart.substr(0, colon));
    if (out.host.empty()) return std::nullopt;
    if (colon != std::string_view::npos) {
        std::string_view digits = hostPart.substr(colon + 1);
        if (digits.empty() || digits.size() > 5) return std::nullopt;
        int port = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return std::nullopt;
        out.port = port;
    }
    if (slash != std::string_view::npos) {
        out.hasPath = true;
        out.path = std::string(url.substr(slash + 1));
    }
    return out;
}

std::string ResolveLocation(const Url& current, std::string_view location) {
    // Blanks around the header value are not part of it.
    while (!location.empty() && (location.front() == ' ' || location.front() == '\t'))
        location.remove_prefix(1);
    while (!location.empty() && (location.back() == ' ' || location.back() == '\t'))
        location.remove_suffix(1);
    if (StartsWithNoCase(location, "http://")) return std::string(location.substr(7));
    if (StartsWithNoCase(location, "https://")) return std::string(location.substr(8));
    std::string out = current.hostPort;
    // A relative location gets the current host, plus a '/' when it lacks one: "h:81" with "a/b"
    // gives "h:81/a/b", and an empty location gives "h:81/".
    if (location.empty() || location.front() != '/') out += '/';
    out += location;
    return out;
}

}  // namespace korvane
