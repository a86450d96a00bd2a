#pragma once

#include <functional>
#include <string>

#include "network/ProxySettings.h"

namespace korvane {

class AppPaths;
class Clock;
class DownloadProgress;
class HttpClient;
class RequestRunner;
class SettingsStore;
class UserPrompt;

// What the update check, the downloads and the master-data download work with. The
// main window fills it once and keeps it (with the proxy settings) for its lifetime.
struct NetworkContext {
    NetworkContext(UserPrompt& prompt, SettingsStore& settings, const Clock& clock,
                   const AppPaths& paths)
        : prompt(prompt), settings(settings), clock(clock), paths(paths) {}

    UserPrompt& prompt;
    SettingsStore& settings;
    const Clock& clock;
    const AppPaths& paths;
    // The proxy settings of the last detection (the main window holds them).
    ProxySettings proxy;
    // The progress window of the installer download; none: no progress is shown.
    DownloadProgress* progress = nullptr;
    // Where requests run; none: in place.
    RequestRunner* runner = nullptr;
    // Proxy detection; none: DetectProxySettings() from this system's values.
    std::function<ProxySettings()> detectProxy;
    // The offline test of the automatic check; none: SystemIsOffline().
    std::function<bool()> isOffline;
    // host[:port] of the update server; empty: UpdateHost().
    std::string updateHost;
    // Wait limit of every request (tests shorten it).
    int waitLimitMs = 30000;

    void DetectProxy();
    std::string Host() const;
    void RunRequest(const std::function<void()>& work) const;
    // What every request of the program shares: proxy, user agent, wait limit, GET.
    void ConfigureClient(HttpClient& client) const;
};

}  // namespace korvane
