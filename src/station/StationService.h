#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "station/StationAccess.h"
#include "station/StationBook.h"
#include "station/StationJson.h"

namespace korvane {

class CKVDoc;
class Clock;

// A request as the HTTP server hands it on: what the rules look at, nothing more.
// Header values are as sent (empty when absent); `body` is at most what the server let
// through.
struct StationRequest {
    std::string method;  // "GET", "POST"
    std::string path;    // without the query
    std::string remoteAddress;
    std::string host;
    std::string origin;
    std::string secFetchSite;
    std::string contentType;
    std::string cookie;
    std::string body;
};

struct StationResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::string setCookie;              // the Set-Cookie value, empty for none
    std::string contentSecurityPolicy;  // every response carries one
};

// What the service needs of the program that owns the document: a way onto the
// document's thread (the window's event loop, the command-line host's own loop) and the
// step history with its journal.
class StationDocument {
public:
    virtual ~StationDocument() = default;
    // Hands `work` to the document's thread; false when the owner takes no more work.
    // Work that is dropped unrun is destroyed, which ends the wait for it.
    virtual bool Post(std::function<void()> work) = 0;
    // On the document's thread.
    virtual CKVDoc& Document() = 0;
    // On the document's thread, after an accepted entry changed the document: records it
    // as one undo step named `stepName` and appends it to the journal. The journal's
    // sequence number to wait for; nullopt when there is nothing to wait for.
    virtual std::optional<uint64_t> Commit(const std::string& stepName) = 0;
    // On a server thread: blocks until record `seq` is on disk; false when it cannot be.
    virtual bool WaitDurable(uint64_t seq) = 0;
    // On the document's thread, before the server stops there: the work still waiting is
    // dropped and no more is taken, so that no server thread waits for a thread that
    // waits for the server. TakeWork takes work again (a new start).
    virtual void StopTakingWork() {}
    virtual void TakeWork() {}
};

struct StationOptions {
    // The ranking page for spectators at the same address, without joining.
    bool rangliste = true;
};

// The stations' service without the network: joining, the entries and the ranking page
// as answers to requests. The HTTP server hands every request to Handle, from any
// number of threads; the document is touched only on its own thread, through
// StationDocument::Post, and an entry is answered "gespeichert" only once its journal
// record is on disk.
class StationService {
public:
    // The largest request body taken; the server refuses bigger ones before they arrive.
    static constexpr size_t kMaxBody = 2048;
    static constexpr const char* kCookieName = "korvane_station";

    StationService(StationDocument& host, const Clock& clock, RandomSource& random,
                   StationOptions options = {});
    ~StationService();

    StationResponse Handle(const StationRequest& request);

    StationAccess& Access() { return access_; }
    void SetOptions(const StationOptions& options);
    StationOptions Options() const;
    // On the document's thread: another document took its place.
    void DocumentReplaced();

    // The answer to a refused request (also for the server's own refusals, such as a body
    // that is too large).
    static StationResponse Refusal(int status, const std::string& message);

private:
    StationResponse Page(const StationRequest& request);
    StationResponse Join(const StationRequest& request);
    StationResponse State(const StationAccess::Checked& station);
    StationResponse Lookup(const StationAccess::Checked& station, const JsonObject& body);
    StationResponse Enter(const StationAccess::Checked& station, const JsonObject& body);
    StationResponse Rangliste();
    StationResponse Stand();
    // Runs `work` on the document's thread and waits for it; false when the owner did not
    // run it.
    bool OnDocument(std::function<void()> work);

    StationDocument& host_;
    StationAccess access_;
    StationBook book_;  // on the document's thread only
    mutable std::mutex mutex_;
    StationOptions options_;
    // The ranking page of the document state `pageKey_`.
    std::string pageKey_;
    std::shared_ptr<const std::string> page_;
};

// "<changes>-<modified>": changes when the document does, also through an undo back to
// the saved state.
std::string DocumentStateKey(const CKVDoc& doc);

}  // namespace korvane
