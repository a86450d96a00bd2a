/*
 * Checks HttpClient against a local TestServer. The tests cover the exact request bytes sent
 * directly and through a proxy, the Host header, the proxy bypass list, redirects with cookie
 * echo, limits on oversized input, many response shapes, the inactivity wait limit, the progress
 * callbacks and the German status texts. Expected rebuilds the byte-exact request a test compares
 * with server.Requests(), and Configure gives every client the same user agent, limits and method.
 */
#include "network/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>

#include "TestServer.h"

namespace korvane {
namespace {

using test::TestServer;

// The marker shows where the Host line goes: between User-Agent and Accept.
const std::string kFixedHeaders =
    "User-Agent: DHSUpdater\r\n"
    "%HOST%"
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, image/png, */*\r\n"
    "Accept-Language: en\r\n"
    "Accept-Charset: iso-8859-1,*,utf-8\r\n";

std::string Expected(const std::string& requestLine, const std::string& connection,
                     const std::string& host, const std::string& extra = "") {
    std::string h = kFixedHeaders;
    // 6 is the length of "%HOST%".
    h.replace(h.find("%HOST%"), 6, "Host: " + host + "\r\n");
    // The order is: request line, connection line, fixed headers, any extra header, then the empty
    // line that ends the header.
    return requestLine + "\r\n" + connection + "\r\n" + h + extra + "\r\n";
}

// The wait limit defaults to 2000 ms, and the poll interval is 20 ms.
void Configure(HttpClient& c, int waitLimitMs = 2000) {
    c.SetUserAgent("DHSUpdater");
    c.SetWaitLimit(waitLimitMs);
    c.SetPollInterval(20);
    c.SetMethod("GET");
}

TEST(HttpClient, DirectRequestBytesAndBody) {
    TestServer server;
    // Bytes after the length that the Ok reply announces are not part of the body.
    server.Add(TestServer::Ok("<xml/>") + "ignored after the announced length");
    HttpClient c;
    Configure(c);
    EXPECT_EQ(c.Request(server.Url("/software/update.xml")), HttpState::Completed);
    EXPECT_EQ(c.StatusCode(), 200);
    EXPECT_EQ(c.Body(), "<xml/>");
    ASSERT_EQ(server.Connections(), 1u);
    // A direct request puts only the path in the request line and sends "Connection: Close".
    EXPECT_EQ(server.Requests()[0], Expected("GET /software/update.xml HTTP/1.0",
                                             "Connection: Close", server.HostPort()));
}

TEST(HttpClient, ProxyRequestLinesAndHostRule) {
    struct Case {
        std::string url, requestLine, host;
    };
    const Case cases[] = {
        {"updates.example.invalid/software/x.csv",
         "GET http://updates.example.invalid/software/x.csv HTTP/1.0", "updates.example.invalid"},
        {"updates.example.invalid", "GET http://updates.example.invalid/ HTTP/1.0",
         "updates.example.invalid"},
        {"updates.example.invalid:443/a", "GET http://updates.example.invalid:443/a HTTP/1.0",
         "updates.example.invalid"},
        {"updates.example.invalid:8080/a", "GET http://updates.example.invalid:8080/a HTTP/1.0",
         "updates.example.invalid:8080"},
        {"http://updates.example.invalid/a", "GET http://updates.example.invalid/a HTTP/1.0",
         "updates.example.invalid"},
    };
    for (const Case& k : cases) {
        TestServer proxy;
        proxy.Add(TestServer::Ok("via proxy"));
        HttpClient c;
        Configure(c);
        c.SetProxy("127.0.0.1", proxy.Port(), "other.invalid;example.org");
        EXPECT_EQ(c.Request(k.url), HttpState::Completed) << k.url;
        EXPECT_EQ(c.Body(), "via proxy");
        ASSERT_EQ(proxy.Connections(), 1u);
        EXPECT_EQ(proxy.Requests()[0], Expected(k.requestLine, "Proxy-Connection: Close", k.host))
            << k.url;
    }
}

TEST(HttpClient, BypassedHostGoesDirectlyAndUrlWithoutPathAsksForRoot) {
    TestServer server;
    server.Add(TestServer::Ok("direct"));
    HttpClient c;
    Configure(c);
    c.SetProxy("127.0.0.1", 1, "proxy.invalid; 127.0.0.1");  // the proxy port is dead
    EXPECT_EQ(c.Request(server.HostPort()), HttpState::Completed);
    EXPECT_EQ(c.Body(), "direct");
    // A URL with no path asks for "/".
    EXPECT_EQ(server.Requests()[0].substr(0, 16), "GET / HTTP/1.0\r\n");
}

TEST(HttpClient, FollowsRedirectsWithRelativeLocationAndEchoesCookieOnce) {
    TestServer server;
    server.Add("HTTP/1.1 302 Found\r\nSet-Cookie: sid=42; Path=/\r\nLocation: /software/b\r\n\r\n");
    server.Add("HTTP/1.0 301 Moved\r\nLocation: HTTP://" + server.HostPort() + "/c\r\n\r\n");
    server.Add(TestServer::Ok("final"));
    HttpClient c;
    Configure(c);
    EXPECT_EQ(c.Request(server.Url("/software/a")), HttpState::Completed);
    EXPECT_EQ(c.StatusCode(), 200);
    EXPECT_EQ(c.Body(), "final");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1], Expected("GET /software/b HTTP/1.0", "Connection: Close",
                                    server.HostPort(), "COOKIE: sid=42\r\n"));
    EXPECT_EQ(requests[2], Expected("GET /c HTTP/1.0", "Connection: Close", server.HostPort()));
}

// The one added reply answers every connection: the first request plus 10 follows make 11. The
// last 302 is then returned as a completed answer.
TEST(HttpClient, RedirectLoopStopsAfterTenFollows) {
    TestServer server;
    server.Add("HTTP/1.0 302 Found\r\nLocation: /loop\r\n\r\n");
    HttpClient c;
    Configure(c);
    EXPECT_EQ(c.Request(server.Url("/loop")), HttpState::Completed);
    EXPECT_EQ(c.StatusCode(), 302);
    EXPECT_EQ(server.Connections(), 11u);
    EXPECT_EQ(HttpFailureText(c.State(), c.StatusCode()), "Http Fehler 302 - Moved Temporarily");
}

// A 10 KB host in Location fails after the first connection without a second one, and a
// 100-character host in the URL itself gives the connection error text.
TEST(HttpClient, OversizedLocationOrHostPartFailsWithoutHanging) {
    TestServer server;
    server.Add("HTTP/1.0 302 Found\r\nLocation: http://" + std::string(10 * 1024, 'h') +
               "/x\r\n\r\n");
    HttpClient c;
    Configure(c);
    EXPECT_EQ(c.Request(server.Url("/a")), HttpState::Failed);
    EXPECT_EQ(c.StatusCode(), 0);
    EXPECT_EQ(server.Connections(), 1u);

    HttpClient d;
    Configure(d);
    EXPECT_EQ(d.Request(std::string(100, 'a') + "/x"), HttpState::Failed);
    EXPECT_EQ(HttpFailureText(d.State(), d.StatusCode()),
              "Verbindungsfehler!\r\n\r\nBitte überprüfen Sie Ihre Internetverbindung.");
}

// Answers that end in a clear state: the status, the body and how many connections the
// client made.
TEST(HttpClient, ResponseForms) {
    struct Case {
        const char* name;
        std::vector<TestServer::Reply> replies;
        HttpState state;
        int status;
        std::string body;
        size_t connections;
    };
    // 10 MB with no status line, all of which must come back as the body.
    std::string garbage(10 * 1024 * 1024, '\x7f');
    const Case cases[] = {
        {"404",
         {{"HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nnope"}},
         HttpState::Completed,
         404,
         "nop",
         1},
        {"no length, read until close",
         {{"HTTP/1.0 200 OK\r\n\r\nfirst|second|third", 0, 6, 30}},
         HttpState::Completed,
         200,
         "first|second|third",
         1},
        {"negative length reads until close",
         {{"HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\nabcdef"}},
         HttpState::Completed,
         200,
         "abcdef",
         1},
        {"length beyond the body",
         {{"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nshort"}},
         HttpState::Failed,
         0,
         "",
         1},
        {"status without reason", {{"HTTP/1.1 503\r\n\r\n"}}, HttpState::Completed, 503, "", 1},
        {"bare line feeds",
         {{"HTTP/1.0 200 OK\nContent-Length: 2\n\nhi"}},
         HttpState::Completed,
         200,
         "hi",
         1},
        {"no status line: all of it is the body",
         {{"plain text"}},
         HttpState::Completed,
         200,
         "plain text",
         1},
        {"10 MB of garbage", {{garbage}}, HttpState::Completed, 200, garbage, 1},
        {"header never ends", {{"HTTP/1.0 200 OK\r\nServer: x\r\n"}}, HttpState::Failed, 0, "", 1},
        {"endless header",
         {{"HTTP/1.0 200 OK\r\n" + std::string(200 * 1024, 'x') + "\r\n\r\nbody"}},
         HttpState::Failed,
         0,
         "",
         1},
        {"closed at once, twice", {{""}}, HttpState::NoAnswer, 0, "", 2},
        {"closed at once, then an answer",
         {{""}, {TestServer::Ok("second")}},
         HttpState::Completed,
         200,
         "second",
         2},
    };
    // Each case gets a fresh server and client. For the "closed at once" cases the client connects
    // a second time after an empty answer, giving 2 connections.
    for (const Case& k : cases) {
        TestServer server;
        for (const auto& r : k.replies) server.Add(r);
        HttpClient c;
        Configure(c);
        EXPECT_EQ(c.Request(server.Url("/f")), k.state) << k.name;
        EXPECT_EQ(c.StatusCode(), k.status) << k.name;
        if (k.state == HttpState::Completed) {
            // Compared with == so that a failure does not print the 10 MB body the way EXPECT_EQ
            // would.
            EXPECT_TRUE(c.Body() == k.body) << k.name;
            EXPECT_EQ(c.BodyLength(), static_cast<int64_t>(k.body.size())) << k.name;
        }
        EXPECT_EQ(server.Connections(), k.connections) << k.name;
    }
}

// The wait limit applies to each silent stretch, not to the whole transfer.
TEST(HttpClient, WaitLimitCountsInactivityNotTheWholeTransfer) {
    using namespace std::chrono;
    {
        // Eight bytes every 60 ms for about 0.5 s with a 250 ms limit: never idle long
        // enough to end.
        TestServer slow;
        // The reply is sent 8 bytes at a time with 60 ms between pieces, always within the 250 ms
        // limit.
        slow.Add({TestServer::Ok("slow but steady"), 0, 8, 60});
        HttpClient c;
        Configure(c, 250);
        EXPECT_EQ(c.Request(slow.Url("/")), HttpState::Completed);
        EXPECT_EQ(c.Body(), "slow but steady");
    }
    {
        // A silent server is a connection failure after the limit and is not asked again.
        TestServer silent;
        // The server stays silent far longer than the limit. The request must end between 250 and
        // 1500 ms, and unlike a connection closed at once it is not retried.
        silent.Add({"", 0, 0, 0, 3000});
        HttpClient c;
        Configure(c, 250);
        auto start = steady_clock::now();
        EXPECT_EQ(c.Request(silent.Url("/")), HttpState::Failed);
        auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
        EXPECT_GE(took, 250);
        EXPECT_LT(took, 1500);
        EXPECT_EQ(silent.Connections(), 1u);
    }
}

// The server is destroyed as the block ends, so its port refuses the connection, which fails with
// status 0.
TEST(HttpClient, RefusedConnectionFails) {
    int port;
    {
        TestServer gone;
        port = gone.Port();
    }
    HttpClient c;
    Configure(c);
    EXPECT_EQ(c.Request("127.0.0.1:" + std::to_string(port) + "/x"), HttpState::Failed);
    EXPECT_EQ(c.StatusCode(), 0);
}

// Stores the callbacks by name and the received counts separately, since Progress may be called
// many times.
class RecordingProgress : public DownloadProgress {
public:
    std::vector<std::string> calls;
    std::vector<int64_t> received;
    void Start(const DownloadRequest& r) override {
        calls.push_back("Start " + std::to_string(r.totalSize));
    }
    void Init(const DownloadRequest& r) override {
        calls.push_back("Init " + std::to_string(r.totalSize));
    }
    void Progress(int64_t r) override { received.push_back(r); }
    void End() override { calls.push_back("End"); }
};

// The first answer announces 5000 bytes, and the second has no length.
TEST(HttpClient, DrivesTheProgressWindow) {
    const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n";
    TestServer server;
    server.Add({header + std::string(5000, 'b'), 0, 1000, 5});
    server.Add("HTTP/1.0 200 OK\r\n\r\nno length");
    RecordingProgress progress;
    DownloadRequest request;
    request.url = server.Url("/setup.exe");
    HttpClient c;
    Configure(c);
    EXPECT_EQ(c.Request(request, &progress), HttpState::Completed);
    // Start comes with totalSize 0 before the header is read, and Init comes with the
    // Content-Length.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"Start 0", "Init 5000", "End"}));
    ASSERT_FALSE(progress.received.empty());
    // The last received count includes the header bytes: the header's size plus 5000.
    EXPECT_EQ(progress.received.back(), static_cast<int64_t>(header.size() + 5000));
    // The client writes the announced length back into the request.
    EXPECT_EQ(request.totalSize, 5000);

    RecordingProgress unknown;
    HttpClient d;
    Configure(d);
    EXPECT_EQ(d.Request(request, &unknown), HttpState::Completed);
    // Start shows 0 again even though the request still held 5000, so the size is reset before
    // each request. Without a length, Init gets 2147483647.
    EXPECT_EQ(unknown.calls, (std::vector<std::string>{"Start 0", "Init 2147483647", "End"}));

    RecordingProgress hidden;
    request.showProgress = false;
    HttpClient e;
    Configure(e);
    e.Request(request, &hidden);
    // With showProgress off, no callback is made at all.
    EXPECT_TRUE(hidden.calls.empty());
}

// An unknown code such as 418 gets a generic text, no answer and a failed connection share one
// text, and only status 200 counts as success.
TEST(HttpClient, StatusTexts) {
    EXPECT_EQ(HttpFailureText(HttpState::Completed, 404), "Http Fehler 404 - Datei nicht gefunden");
    EXPECT_EQ(HttpStatusText(302), "Moved Temporarily");
    EXPECT_EQ(HttpStatusText(418), "Unbekannter Fehler");
    EXPECT_EQ(HttpFailureText(HttpState::NoAnswer, 0), HttpFailureText(HttpState::Failed, 0));
    EXPECT_TRUE(IsSuccessful(HttpState::Completed, 200));
    EXPECT_FALSE(IsSuccessful(HttpState::Completed, 201));
}

}  // namespace
}  // namespace korvane
