/*
 * Downloads through HttpClient into an AtomicFileSink, so the body goes to a temporary file that
 * is committed only after a complete, successful, non-empty answer. The sink keeps the first file
 * error. DownloadFile checks that error first, then the HTTP state and status, then the size, and
 * discards the temporary file on every failure.
 */
#include "network/DownloadFile.h"

#include <cstdint>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/FileErrors.h"
#include "core/UserPrompt.h"
#include "network/HttpClient.h"
#include "network/NetworkContext.h"

namespace korvane {

namespace {

// Streams the body into the destination's atomic writer; the temporary file is made
// when the first response body begins, so a failed connection leaves no trace.
class AtomicFileSink : public BodySink {
public:
    explicit AtomicFileSink(const std::string& destination) : file_(destination) {}

    // Opens the temporary file for the first body and restarts it for any later body, so only the
    // last body's bytes remain.
    bool Reset() override { return Check(file_.IsOpen() ? file_.Restart() : file_.Open()); }
    bool Write(const char* data, size_t size) override {
        return Check(file_.Append(std::string_view(data, size)));
    }
    bool Commit() { return Check(file_.Commit()); }
    void Discard() { file_.Discard(); }

    uint64_t Size() const { return file_.Size(); }
    int Error() const { return error_; }

private:
    bool Check(int error) {
        // Only the first error is kept, so the message names the cause rather than a follow-up
        // error.
        if (error != 0 && error_ == 0) error_ = error;
        return error == 0;
    }

    AtomicFile file_;
    int error_ = 0;
};

}  // namespace

bool DownloadFile(NetworkContext& context, const std::string& url, const std::string& destination,
                  bool showProgress) {
    HttpClient client;
    context.ConfigureClient(client);

    AtomicFileSink sink(destination);
    client.SetBodySink(&sink);
    DownloadRequest request;
    request.url = url;
    request.destination = destination;
    request.showProgress = showProgress;
    HttpState state = HttpState::Failed;
    // The lambda stores the final state. The sink must stay alive and bound to the client until
    // the request has returned.
    context.RunRequest([&] { state = client.Request(request, context.progress); });

    // A file error is reported ahead of the HTTP outcome, with the error code the sink recorded.
    if (sink.Error() != 0) {
        sink.Discard();
        TellFileError(context.prompt, FileAction::Save, destination, sink.Error());
        return false;
    }
    // Only a completed request with status 200 passes. Redirects have already been followed inside
    // the client.
    if (!IsSuccessful(state, client.StatusCode())) {
        sink.Discard();
        context.prompt.Tell("", HttpFailureText(state, client.StatusCode()), PromptIcon::Error);
        return false;
    }
    if (sink.Size() == 0) {
        // An empty answer is no file; an earlier one stays.
        sink.Discard();
        return false;
    }
    // When the commit fails, Check has recorded its code, so sink.Error() names it in the message.
    if (!sink.Commit()) {
        sink.Discard();
        TellFileError(context.prompt, FileAction::Save, destination, sink.Error());
        return false;
    }
    return true;
}

}  // namespace korvane
