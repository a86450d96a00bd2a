#pragma once

#include <string>
#include <string_view>

namespace korvane {

// The proxy the requests go through; an empty server means that none is used. Held by
// the main window and replaced by every detection.
struct ProxySettings {
    int port = 0;
    std::string server;
    std::string bypass;  // hosts reached directly, separated by ';' or ','
};

// The four values the detection looks at, each as text (a missing value is empty).
struct ProxySystemValues {
    std::string proxyEnable;
    std::string proxyServer;
    std::string proxyOverride;
    std::string autoConfigUrl;
};

// Proxy settings from the four values. A configuration script address is not
// followed: the manual values decide.
ProxySettings DetectProxySettings(const ProxySystemValues& values);

// The values of this system: http_proxy (else HTTP_PROXY) gives the server as
// "host:port" and switches the proxy on, no_proxy (else NO_PROXY) gives the bypass
// list; no_proxy "*" switches the proxy off.
ProxySystemValues SystemProxyValues();

// DetectProxySettings(SystemProxyValues()).
ProxySettings DetectProxySettings();

// True when the host is reached directly: an entry of the list equals the host or is
// a suffix of it that begins after a '.' (letters compared without case).
bool BypassesProxy(std::string_view bypassList, std::string_view host);

}  // namespace korvane
