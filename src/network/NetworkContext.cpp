#include "network/NetworkContext.h"

#include "network/HttpClient.h"
#include "network/RequestRunner.h"
#include "network/UpdateServer.h"

namespace korvane {

void NetworkContext::DetectProxy() {
    proxy = detectProxy ? detectProxy() : DetectProxySettings();
}

std::string NetworkContext::Host() const {
    return updateHost.empty() ? UpdateHost() : updateHost;
}

void NetworkContext::RunRequest(const std::function<void()>& work) const {
    if (runner)
        runner->Run(work);
    else
        work();
}

void NetworkContext::ConfigureClient(HttpClient& client) const {
    if (!proxy.server.empty()) client.SetProxy(proxy.server, proxy.port, proxy.bypass);
    client.SetUserAgent("DHSUpdater");
    client.SetWaitLimit(waitLimitMs);
    client.SetMethod("GET");
}

}  // namespace korvane
