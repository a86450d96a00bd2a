// DownloadFile of 50 MB from a loopback server, next to its baselines: `curl -o` of the
// same file from the same server in the same run, and curl followed by `sync` of the
// file (what the download gives: a file that is on the disk). The summary times the
// three in turn, several rounds, and compares their fastest rounds: the download's goal
// is curl's throughput, and 1.2 times that of curl followed by sync.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "core/UserPrompt.h"
#include "network/DownloadFile.h"
#include "network/NetworkContext.h"

namespace {

using namespace korvane;

// Used three ways: as the Content-Length, as the body length and, for the summary, as bytes per
// run, where 52,428,800 / (1024 × 1024) gives the 50 MB printed.
constexpr size_t kFileSize = 50u * 1024 * 1024;

// Answers every connection with the same 50 MB response, one thread per connection.
class FileServer {
public:
    // The whole response, header and 50 MiB of 'k', is built once and kept. Every connection
    // thread only reads it.
    FileServer()
        : response_("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kFileSize) +
                    "\r\n\r\n") {
        response_.append(kFileSize, 'k');
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // sin_port stays zero, so the kernel picks a free loopback port. getsockname reads it back
        // into port_, and HostPort then reports it.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // Serve checks stop_ at least every 50 ms, so join returns soon after the flag is set. The
    // connection threads are detached and are not waited for here.
    ~FileServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    // Each accepted connection gets a detached thread. It reads until the blank line that ends the
    // request header, ignores the request path, sends the full response and closes. A slow client
    // does not hold up the accept loop.
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::thread([this, fd] {
                char buf[4096];
                std::string request;
                // If the peer closes or recv fails before the header is complete, the loop breaks
                // and the thread still tries to send.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    request.append(buf, static_cast<size_t>(n));
                }
                size_t sent = 0;
                // send may write only part of what it is given, so the offset advances until
                // everything is out. MSG_NOSIGNAL turns a closed peer into an error return instead
                // of SIGPIPE, which would end the benchmark process.
                while (sent < response_.size()) {
                    ssize_t n =
                        ::send(fd, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
                ::close(fd);
            }).detach();
        }
    }

    std::string response_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Unlike the shared SilentPrompt, this one writes each message to stderr, so the reason for a
// failed download is visible. It returns a default-constructed result.
class SilentPrompt : public UserPrompt {
public:
    PromptResult Show(const PromptMessage& m) override {
        std::fprintf(stderr, "%s\n", m.text.c_str());
        return {};
    }
    std::optional<std::string> Input(const InputRequest&) override { return std::nullopt; }
};

// The function-local static starts the server on the first call, exactly once. Every benchmark and
// the summary then share the same port and thread.
FileServer& Server() {
    static FileServer server;
    return server;
}

// The process id keeps concurrent runs apart. Every download and every curl run writes the same
// path, each overwriting the last.
std::string Target() {
    return "/tmp/korvane-bench-download-" + std::to_string(::getpid());
}

// The prompt, settings and context are built inside every call, so their setup is part of each
// timed download.
bool Download() {
    SilentPrompt prompt;
    MemorySettingsStore settings;
    FixedAppPaths paths("/tmp");
    NetworkContext context(prompt, settings, SystemClock::Instance(), paths);
    return DownloadFile(context, Server().HostPort() + "/software/big.bin", Target(), false);
}

std::string CurlCommand(bool sync) {
    std::string command =
        "curl -s -o " + Target() + " http://" + Server().HostPort() + "/software/big.bin";
    return sync ? command + " && sync " + Target() : command;
}

// The shell's `command -v` exits with 0 only when curl is on the PATH.
bool HasCurl() {
    return std::system("command -v curl >/dev/null 2>&1") == 0;
}

// Throughput comes from iterations × 52,428,800 bytes over real time. A failed download marks the
// run as an error, but the loop keeps going.
void BM_DownloadFile(benchmark::State& state) {
    for (auto _ : state)
        if (!Download()) state.SkipWithError("download failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    ::unlink(Target().c_str());
}
BENCHMARK(BM_DownloadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Without curl both baselines are skipped before any iteration. The output file is removed at the
// end, as in the download benchmark.
void Curl(benchmark::State& state, bool sync) {
    if (!HasCurl()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    for (auto _ : state)
        if (std::system(CurlCommand(sync).c_str()) != 0) state.SkipWithError("curl failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
    ::unlink(Target().c_str());
}
void BM_CurlBaseline(benchmark::State& state) {
    Curl(state, false);
}
void BM_CurlAndSyncBaseline(benchmark::State& state) {
    Curl(state, true);
}
BENCHMARK(BM_CurlBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CurlAndSyncBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

template <typename Step>
double Seconds(Step step) {
    auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Rounds of download, curl and curl with sync in turn; the fastest round of each counts,
// so that a busy moment of the machine falls on one round, not on one contender.
void PrintSummary() {
    // Each minimum starts at 1e9 seconds, so the first round always replaces it. Failures are not
    // checked here; a failing step is timed like any other.
    constexpr int kRounds = 7;
    double download = 1e9, curl = 1e9, curlSync = 1e9;
    const bool haveCurl = HasCurl();
    for (int round = 0; round < kRounds; ++round) {
        download = std::min(download, Seconds([] { Download(); }));
        // Without curl, curl and curlSync stay at 1e9 but are never printed.
        if (!haveCurl) continue;
        curl = std::min(curl, Seconds([] { std::system(CurlCommand(false).c_str()); }));
        curlSync = std::min(curlSync, Seconds([] { std::system(CurlCommand(true).c_str()); }));
    }
    ::unlink(Target().c_str());
    // The one-minute load average is printed so a busy machine can be spotted next to the figures.
    double loadAverage[1] = {0};
    getloadavg(loadAverage, 1);
    const double mb = static_cast<double>(kFileSize) / (1024 * 1024);
    std::printf(
        "download: %.0f MB in %.1f ms (%.0f MB/s), fastest of %d rounds; load average %.2f\n", mb,
        download * 1000, mb / download, kRounds, loadAverage[0]);
    if (!haveCurl) {
        std::printf("download: curl is not installed, no baseline\n");
        return;
    }
    // curl's time divided by the download's: above 1 means the download was faster. Example: curl
    // 400 ms and download 500 ms print 0.80.
    std::printf("download: throughput %.2f x curl (%.1f ms) (goal 1)\n", curl / download,
                curl * 1000);
    std::printf("download: throughput %.2f x curl and sync (%.1f ms) (goal 1.2)\n",
                curlSync / download, curlSync * 1000);
}

}  // namespace

// The summary runs after all benchmarks, in the same process and with the same server.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
