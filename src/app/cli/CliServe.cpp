#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/DocumentFiles.h"
#include "files/Journal.h"
#include "forms/DocumentSteps.h"
#include "forms/StepRecord.h"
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

// The journal beside the file: every accepted entry is in it, on disk, before its
// station hears "gespeichert"; the file itself is written at most every few seconds.
std::string JournalPath(const std::string& file) {
    return file + ".journal";
}

// The entries a killed host left in the journal beside the file go into the document, in
// order. Each record holds absolute values, so a record the file already has changes
// nothing. Returns how many steps were taken over; -1 when the journal belongs to another
// file or cannot be read.
int ReplayJournal(CKVDoc& doc, const std::string& file) {
    const JournalContents journal = ReadJournal(JournalPath(file));
    if (journal.error || journal.records.empty()) return 0;
    const std::string& base = journal.records.front().bytes;
    switch (KindOfRecord(base)) {
        case StepRecordKind::FileBase: {
            std::string path;
            BaseStamp stamp;
            if (!ReadFileBase(base, path, stamp) || path != doc.FilePath()) return -1;
            break;
        }
        case StepRecordKind::DocumentBase:
            if (!ApplyRecord(doc, base)) return -1;
            break;
        default:
            return -1;
    }
    int steps = 0;
    for (size_t i = 1; i < journal.records.size(); ++i) {
        if (KindOfRecord(journal.records[i].bytes) != StepRecordKind::Step) continue;
        if (!ApplyRecord(doc, journal.records[i].bytes)) break;
        ++steps;
    }
    return steps;
}

// The document's owner without a window: this thread runs the stations' work, writes the
// file and ends on SIGINT or SIGTERM. Every entry is one step of the document's history
// and goes into the journal; the file is written at most every few seconds, after which
// the journal starts anew from it.
class ServeHost : public StationDocument {
public:
    ServeHost(CKVDoc& doc, FileContext& context)
        : doc_(doc),
          context_(context),
          queue_([this] { Wake(); }),
          journal_(JournalPath(doc.FilePath())) {
        steps_.AttachJournal(&journal_, doc_);
    }

    bool Post(std::function<void()> work) override { return queue_.Post(std::move(work)); }
    CKVDoc& Document() override { return doc_; }
    std::optional<uint64_t> Commit(const std::string& stepName) override {
        return steps_.Commit(doc_, stepName);
    }
    bool WaitDurable(uint64_t seq) override { return steps_.WaitDurable(seq); }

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
            if (doc_.IsModified() && tick - lastSave >= kSaveIntervalMs) {
                Save();
                lastSave = tick;
            }
        }
    }

    // No more work is taken; what waits is dropped (its stations hear that the host is
    // not available).
    void Close() { queue_.Close(); }

    // The last write; false when it failed (the journal then stays for the next start).
    bool Finish() {
        if (doc_.IsModified() && !Save()) return false;
        journal_.Remove();
        journal_.Flush();
        return true;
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
        if (!SaveFile(context_)) return false;
        steps_.MarkSaved(doc_);
        return true;
    }

    CKVDoc& doc_;
    FileContext& context_;
    StationQueue queue_;
    DocumentSteps steps_;
    Journal journal_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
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

    CliDocument file;
    if (!file.Load(path)) return 1;
    CKVDoc& doc = file.Doc();
    FileContext& context = file.Context();
    // A killed host's half-written save beside the file goes now, not at the first save.
    RemoveStaleTemporaries(doc.FilePath());
    // What a killed host acknowledged goes into the file before anything else.
    const int replayed = ReplayJournal(doc, doc.FilePath());
    if (replayed < 0) {
        std::fprintf(stderr,
                     "Das Journal %s gehört nicht zu dieser Datei oder ist beschädigt; "
                     "es wird nicht übernommen.\n",
                     JournalPath(doc.FilePath()).c_str());
    } else if (replayed > 0) {
        if (!SaveFile(context)) return 1;
        std::printf("%d Einträge aus dem Journal übernommen.\n", replayed);
    }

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

    host.Close();
    server.Stop();
    const bool saved = host.Finish();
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
