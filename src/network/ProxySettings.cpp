#include "network/ProxySettings.h"

#include <cstdlib>

#include "core/Text.h"

namespace korvane {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string Env(const char* lower, const char* upper) {
    if (const char* v = std::getenv(lower); v && *v) return v;
    if (const char* v = std::getenv(upper); v && *v) return v;
    return {};
}

// "http://user:secret@proxy:3128/" -> "proxy:3128". Credentials are dropped: the
// requests carry no authorization.
std::string ProxyHostPort(std::string_view value) {
    std::string trimmed(Trim(value, kBlanks));
    std::string_view v = trimmed;
    if (size_t scheme = v.find("://"); scheme != std::string_view::npos) v = v.substr(scheme + 3);
    v = v.substr(0, v.find('/'));
    if (size_t at = v.rfind('@'); at != std::string_view::npos) v = v.substr(at + 1);
    return std::string(v);
}

// no_proxy entries may begin with "." or "*." to mean "this domain"; the bypass rule
// already takes a domain's hosts, so the prefix goes.
std::string BypassFromNoProxy(std::string_view value) {
    std::string out;
    size_t pos = 0;
    while (pos <= value.size()) {
        size_t end = value.find_first_of(",;", pos);
        if (end == std::string_view::npos) end = value.size();
        std::string entry(Trim(value.substr(pos, end - pos), kBlanks));
        if (entry.rfind("*.", 0) == 0) entry.erase(0, 2);
        while (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
        if (!entry.empty()) {
            if (!out.empty()) out += ';';
            out += entry;
        }
        pos = end + 1;
    }
    return out;
}

}  // namespace

ProxySettings DetectProxySettings(const ProxySystemValues& values) {
    ProxySettings out;
    if (ParseIntText(values.proxyEnable) != 1) return out;
    std::string server = LowerAscii(values.proxyServer);
    if (size_t http = server.find("http="); http != std::string::npos) server.erase(0, http + 5);
    if (size_t semi = server.find(';'); semi != std::string::npos) server.erase(semi);
    if (size_t colon = server.find(':'); colon != std::string::npos) {
        out.port = ParseIntText(std::string_view(server).substr(colon + 1));
        server.erase(colon);
    }
    out.server = server;
    out.bypass = values.proxyOverride;
    return out;
}

ProxySystemValues SystemProxyValues() {
    ProxySystemValues values;
    std::string proxy = Env("http_proxy", "HTTP_PROXY");
    std::string noProxy = Env("no_proxy", "NO_PROXY");
    if (proxy.empty() || Trim(noProxy, kBlanks) == "*") return values;
    return {std::string(1, '1'), ProxyHostPort(proxy), BypassFromNoProxy(noProxy), {}};
}

ProxySettings DetectProxySettings() {
    return DetectProxySettings(SystemProxyValues());
}

bool BypassesProxy(std::string_view bypassList, std::string_view host) {
    std::string h = LowerAscii(host);
    size_t pos = 0;
    while (pos <= bypassList.size()) {
        size_t end = bypassList.find_first_of(";,", pos);
        if (end == std::string_view::npos) end = bypassList.size();
        std::string entry = LowerAscii(Trim(bypassList.substr(pos, end - pos), kBlanks));
        pos = end + 1;
        if (entry.empty()) continue;
        if (entry == h) return true;
        if (h.size() > entry.size() &&
            h.compare(h.size() - entry.size(), entry.size(), entry) == 0 &&
            h[h.size() - entry.size() - 1] == '.')
            return true;
    }
    return false;
}

}  // namespace korvane
