#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "TestServer.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "network/NetworkContext.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

namespace korvane::test {

// A program folder in a fresh temporary directory, a scripted server as update server,
// recorded messages, settings in memory and a fixed clock.
class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        paths = std::make_unique<FixedAppPaths>(folder);
        context = std::make_unique<NetworkContext>(prompt, settings, clock, *paths);
        context->detectProxy = [] { return ProxySettings{}; };
        context->isOffline = [] { return false; };
        context->updateHost = server.HostPort();
        context->waitLimitMs = 1000;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    TestServer server;
    RecordingPrompt prompt;
    MemorySettingsStore settings;
    FixedClock clock{DateTime::Make(2024, 3, 15, 14, 5, 9)};
    TempDir dir;
    const std::string folder = dir.Path();
    std::unique_ptr<FixedAppPaths> paths;
    std::unique_ptr<NetworkContext> context;
};

}  // namespace korvane::test
