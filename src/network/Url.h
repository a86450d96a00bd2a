#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// The program's URL form: host[:port]/path without a scheme.
struct Url {
    std::string host;
    int port = 80;
    std::string path;      // after the first '/', without it
    bool hasPath = false;  // whether the URL has a '/' at all
    std::string hostPort;  // the text before the first '/'
};

// The longest host-and-port part a request accepts.
inline constexpr size_t kMaxHostPartLength = 99;

// Splits a URL; a leading "http://" (in any case) is skipped. Nullopt when the host is
// empty, the host part is longer than kMaxHostPartLength or the port is not a number
// from 1 to 65535 (so also for "https://", which the plain HTTP client cannot serve).
std::optional<Url> ParseUrl(std::string_view url);

// The URL a "Location:" answer leads to, in the program's URL form: "http://" or
// "https://" is dropped, any other location is taken relative to the current host.
std::string ResolveLocation(const Url& current, std::string_view location);

}  // namespace korvane
