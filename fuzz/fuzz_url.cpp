// The URL parser, the redirect location and the proxy bypass list. The first byte
// chooses the parser; two texts are separated by the first NUL byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "network/ProxySettings.h"
#include "network/Url.h"

using namespace korvane;

namespace {

// A parsed URL must have a host, a port from 1 to 65535 and a host part no longer than
// kMaxHostPartLength.
void CheckUrl(const Url& url) {
    fuzz::Check(!url.host.empty(), "empty host accepted");
    fuzz::Check(url.port >= 1 && url.port <= 65535, "port out of range");
    fuzz::Check(url.hostPort.size() <= kMaxHostPartLength, "host part too long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte modulo 3 picks the case (4 gives case 1); the rest of the bytes is the text.
    const int which = data[0] % 3;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (which) {
        case 0:
            if (auto url = ParseUrl(text)) CheckUrl(*url);
            break;
        case 1: {
            // The current URL before the NUL, the Location value after it; the location is
            // resolved only against a URL that parsed, and the result is checked only if it
            // parses.
            auto [current, location] = fuzz::SplitAtNul(text);
            if (auto url = ParseUrl(current)) {
                CheckUrl(*url);
                std::string next = ResolveLocation(*url, location);
                if (auto nextUrl = ParseUrl(next)) CheckUrl(*nextUrl);
            }
            break;
        }
        case 2: {
            auto [list, host] = fuzz::SplitAtNul(text);
            // The answer for an arbitrary list is not checked; only the self-bypass rule below is,
            // and only for hosts of letters, digits, dots and hyphens.
            bool direct = BypassesProxy(list, host);
            // A host name as the only entry always bypasses itself.
            if (!host.empty() && host.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") ==
                                     std::string_view::npos)
                fuzz::Check(BypassesProxy(host, host), "a host does not bypass itself");
            (void)direct;
            // The same two texts as the system's proxy values with the proxy switched on; nothing
            // is checked on what the detection gives.
            ProxySystemValues values;
            values.proxyEnable = "1";
            values.proxyServer = std::string(host);
            values.proxyOverride = std::string(list);
            DetectProxySettings(values);
            break;
        }
    }
    return 0;
}
