#include "network/NetworkContext.h"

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

}  // namespace korvane
