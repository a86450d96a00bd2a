#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/DocumentFiles.h"
#include "station/StationQueue.h"
#include "station/StationService.h"
#include "station/http/StationServer.h"

namespace korvane::cli {

namespace {

constexpr const char* kUsage = "serve FILE.krv [--port N] [--bind ADDR] [--ohne-rangliste]";

// The file is written at most this often while entries come in, and at the end.
constexpr uint64_t kSaveIntervalMs = 3000;
// How long the loop sleeps when nothing happens: a stop or a new code waits no longer.
constexpr auto kLoopTick = std::chrono::milliseconds(50);

// The document's owner without a window: this thread runs the stations' work, writes the
// file and ends on SIGINT or SIGTERM. An entry is acknowledged once the file that holds
// it is written; while stations wait for that, the file is written at once (their
// entries together), otherwise at most every few seconds.
class ServeHost : public StationDocument {
public:
    ServeHost(CKVDoc& doc, FileContext& context)
        : doc_(doc), context_(context), queue_([this] { Wake(); }) {}

    bool Post(std::function<void()> work) override { return queue_.Post(std::move(work)); }
    CKVDoc& Document() override { return doc_; }
    std::optional<uint64_t> Commit(const std::string&) override {
        std::lock_guard lock(mutex_);
        return ++committed_;
    }
    bool WaitDurable(uint64_t seq) override {
        std::unique_lock lock(mutex_);
        ++waiting_;
        woken_ = true;
        wake_.notify_all();
        durable_.wait(lock, [&] { return saved_ >= seq || stopped_; });
        --waiting_;
        return saved_ >= seq;
    }

    // Runs until a signal in `signals` arrives.
    void Run(const sigset_t& signals, StationAccess& access) {
        uint64_t lastSave = SystemClock::Instance().TickMs();
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, kLoopTick, [&] { return woken_; });
                woken_ = false;
            }
            queue_.RunPending();
            const timespec now{0, 0};
            if (sigtimedwait(&signals, nullptr, &now) > 0) break;
            if (!access.CurrentCode()) ShowCode(access.NewCode());
            const uint64_t tick = SystemClock::Instance().TickMs();
            bool due = false;
            {
                std::lock_guard lock(mutex_);
                due = committed_ > saved_ && (waiting_ > 0 || tick - lastSave >= kSaveIntervalMs);
            }
            if (due) {
                Save();
                lastSave = tick;
            }
        }
    }

    // No more work is taken; what waits is dropped (its stations hear that the host is
    // not available).
    void Close() { queue_.Close(); }

    // The last write; false when it failed.
    bool Finish() {
        const bool ok = !doc_.IsModified() || Save();
        std::lock_guard lock(mutex_);
        stopped_ = true;
        durable_.notify_all();
        return ok;
    }

    static void ShowCode(const std::string& code) {
        std::printf("Code für die nächste Station: %s (2 Minuten gültig)\n", code.c_str());
        std::fflush(stdout);
    }

private:
    void Wake() {
        std::lock_guard lock(mutex_);
        woken_ = true;
        wake_.notify_all();
    }

    bool Save() {
        uint64_t upTo = 0;
        {
            std::lock_guard lock(mutex_);
            upTo = committed_;
        }
        if (!SaveFile(context_)) return false;
        std::lock_guard lock(mutex_);
        saved_ = upTo;
        durable_.notify_all();
        return true;
    }

    CKVDoc& doc_;
    FileContext& context_;
    StationQueue queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable durable_;
    bool woken_ = false;
    bool stopped_ = false;
    int waiting_ = 0;
    uint64_t committed_ = 0;
    uint64_t saved_ = 0;
};

int RunServe(const std::vector<std::string>& args) {
    std::string path;
    std::string bind = "127.0.0.1";
    int port = 8080;
    StationOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--port" && hasValue) {
            const std::string& value = args[++i];
            port = ParseIntText(value);
            if (value.find_first_not_of("0123456789") != std::string::npos || port > 65535) {
                std::fprintf(stderr, "korvane-cli serve: --port takes 0 to 65535\n");
                return 2;
            }
        } else if (a == "--bind" && hasValue) {
            bind = args[++i];
        } else if (a == "--ohne-rangliste") {
            options.rangliste = false;
        } else if (path.empty() && !a.starts_with("--")) {
            path = a;
        } else {
            path.clear();
            break;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
        return 2;
    }

    ConsolePrompt prompt(stderr);
    CKVDoc doc;
    FileContext context{doc, prompt, SystemClock::Instance()};
    if (!LoadForCli(context, prompt, path)) return 1;

    // The signals wait for the loop: no thread started from here on is stopped by them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    ServeHost host(doc, context);
    SystemRandom random;
    StationService service(host, SystemClock::Instance(), random, options);
    StationServer server(service);
    if (const std::string error = server.Start(bind, port); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("Stationen öffnen %s\n", StationUrl(bind, server.Port()).c_str());
    ServeHost::ShowCode(service.Access().NewCode());
    host.Run(signals, service.Access());

    // The last write comes before the server stops: a station still waiting for its entry
    // to be on disk hears about it first.
    host.Close();
    const bool saved = host.Finish();
    server.Stop();
    std::printf("Beendet.\n");
    return saved ? 0 : 1;
}

const CliRegistration kServe{{
    "serve",
    kUsage,
    "take results from stations (browsers on the network) into FILE until SIGINT/SIGTERM",
    RunServe,
}};

}  // namespace

}  // namespace korvane::cli
