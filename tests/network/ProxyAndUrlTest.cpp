#include <gtest/gtest.h>

#include <cstdlib>

#include "network/ProxySettings.h"
#include "network/Url.h"

namespace korvane {
namespace {

TEST(ProxySettings, DetectionFromTheFourValues) {
    struct Case {
        ProxySystemValues values;
        int port;
        const char* server;
        const char* bypass;
    };
    const Case cases[] = {
        {{"1", "http=Proxy.Example.ORG:8080;https=secure.example.org:443", "<local>", ""},
         8080,
         "proxy.example.org",
         "<local>"},
        {{"1", "Cache.Example.Net:3128", "a.example;B.example", ""},
         3128,
         "cache.example.net",
         "a.example;B.example"},
        {{" 1xyz", "proxy.example.org", "", ""}, 0, "proxy.example.org", ""},
        {{"0", "proxy.example.org:3128", "x", ""}, 0, "", ""},
        {{"", "proxy.example.org:3128", "", ""}, 0, "", ""},
        {{"2", "proxy.example.org:3128", "", ""}, 0, "", ""},
        // A configuration script is not fetched: the manual values decide.
        {{"1", "proxy.example.org:81", "", "http://wpad.example/proxy.pac"},
         81,
         "proxy.example.org",
         ""},
    };
    for (const Case& k : cases) {
        ProxySettings s = DetectProxySettings(k.values);
        EXPECT_EQ(s.port, k.port) << k.values.proxyServer;
        EXPECT_EQ(s.server, k.server) << k.values.proxyServer;
        EXPECT_EQ(s.bypass, k.bypass) << k.values.proxyServer;
    }
}

class ProxyEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : kNames) unsetenv(n);
    }
    void TearDown() override { SetUp(); }
    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"};
};

TEST_F(ProxyEnvironment, HttpProxyAndNoProxyMapOntoTheValues) {
    EXPECT_EQ(DetectProxySettings().server, "");

    setenv("HTTP_PROXY", "http://upper.example:1111", 1);
    setenv("http_proxy", "http://user:secret@Lower.Example:3128/", 1);
    setenv("NO_PROXY", "localhost, .intern.example,*.lan", 1);
    ProxySettings s = DetectProxySettings();
    EXPECT_EQ(s.server, "lower.example");
    EXPECT_EQ(s.port, 3128);
    EXPECT_EQ(s.bypass, "localhost;intern.example;lan");
    EXPECT_TRUE(BypassesProxy(s.bypass, "files.intern.example"));

    unsetenv("http_proxy");
    setenv("no_proxy", "*", 1);
    EXPECT_EQ(DetectProxySettings().server, "");
}

TEST(ProxySettings, BypassRule) {
    struct Case {
        const char* list;
        const char* host;
        bool direct;
    };
    const Case cases[] = {
        {"other.example;updates.example.org", "updates.example.org", true},
        {" other.example , UPDATES.example.org ", "Updates.Example.Org", true},
        {"example.org", "updates.example.org", true},
        {"example.org", "badexample.org", false},
        {"example.org", "example.org.evil", false},
        {"", "updates.example.org", false},
        {";;", "updates.example.org", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(BypassesProxy(k.list, k.host), k.direct) << k.list << " / " << k.host;
}

TEST(Url, Parsing) {
    auto u = ParseUrl("updates.example.org:8080/software/update.xml");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->host, "updates.example.org");
    EXPECT_EQ(u->port, 8080);
    EXPECT_EQ(u->path, "software/update.xml");
    EXPECT_TRUE(u->hasPath);

    u = ParseUrl("updates.example.org");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->port, 80);
    EXPECT_FALSE(u->hasPath);

    // An address written with its scheme: the same request.
    for (const char* withScheme : {"http://updates.example.org:8080/software/update.xml",
                                   "HTTP://updates.example.org:8080/software/update.xml"}) {
        u = ParseUrl(withScheme);
        ASSERT_TRUE(u) << withScheme;
        EXPECT_EQ(u->host, "updates.example.org");
        EXPECT_EQ(u->port, 8080);
        EXPECT_EQ(u->hostPort, "updates.example.org:8080");
        EXPECT_EQ(u->path, "software/update.xml");
    }

    EXPECT_TRUE(ParseUrl(std::string(99, 'h') + "/x"));
    for (std::string bad : {std::string(100, 'h') + "/x", std::string(95, 'h') + ":8080/x",
                            std::string("/path"), std::string(":80/x"), std::string("h:0/x"),
                            std::string("h:65536/x"), std::string("h:8o/x"), std::string("h:/x"),
                            std::string("http://"), std::string("https://h/x")})
        EXPECT_FALSE(ParseUrl(bad)) << bad;
}

TEST(Url, RedirectLocations) {
    Url current = *ParseUrl("updates.example.org:8080/software/a/update.xml");
    const std::pair<const char*, const char*> cases[] = {
        {"/software/b.xml", "updates.example.org:8080/software/b.xml"},
        {"b.xml", "updates.example.org:8080/b.xml"},
        {"http://mirror.example.net/x", "mirror.example.net/x"},
        {"HTTPS://mirror.example.net:8443/x", "mirror.example.net:8443/x"},
        {"  /padded ", "updates.example.org:8080/padded"},
    };
    for (auto [location, url] : cases) EXPECT_EQ(ResolveLocation(current, location), url);
}

}  // namespace
}  // namespace korvane
