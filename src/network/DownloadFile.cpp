#include "network/DownloadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Text.h"
#include "core/UserPrompt.h"
#include "network/HttpClient.h"
#include "network/NetworkContext.h"

namespace korvane {

namespace {

// Streams the body into a temporary file beside the destination; the file is created
// when the first response body begins, so a failed connection leaves no trace.
class TempFileSink : public BodySink {
public:
    explicit TempFileSink(std::string destination) : destination_(std::move(destination)) {}
    ~TempFileSink() override { Discard(); }

    bool Reset() override {
        size_ = 0;
        if (fd_ < 0) {
            std::vector<char> name(destination_.begin(), destination_.end());
            const char suffix[] = ".download-XXXXXX";
            name.insert(name.end(), suffix, suffix + sizeof suffix);
            fd_ = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd_ < 0) return Fail(errno);
            tempPath_ = name.data();
            return true;
        }
        if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return Fail(errno);
        return true;
    }

    bool Write(const char* data, size_t size) override {
        while (size > 0) {
            ssize_t n = ::write(fd_, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Fail(errno);
            }
            data += n;
            size -= static_cast<size_t>(n);
            size_ += n;
        }
        return true;
    }

    // Moves the finished file onto the destination, replacing an earlier one.
    bool Commit() {
        mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd_, 0666 & ~mask) != 0) return Fail(errno);
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return Fail(errno);
        if (::rename(tempPath_.c_str(), destination_.c_str()) != 0) return Fail(errno);
        tempPath_.clear();
        return true;
    }

    void Discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }

    int64_t Size() const { return size_; }
    int Error() const { return error_; }

private:
    bool Fail(int error) {
        if (error_ == 0) error_ = error;
        return false;
    }

    std::string destination_;
    std::string tempPath_;
    int fd_ = -1;
    int64_t size_ = 0;
    int error_ = 0;
};

void ShowFileError(UserPrompt& prompt, const std::string& path, int error) {
    std::string description = std::strerror(error);
    if (description.size() > 255) description.resize(255);
    prompt.Tell("Dateifehler",
                Format("Datei konnte nicht gespeichert werden:\r\n%s\r\n\r\n%s", path.c_str(),
                       description.c_str()),
                PromptIcon::Exclamation);
}

}  // namespace

bool DownloadFile(NetworkContext& context, const std::string& url, const std::string& destination,
                  bool showProgress) {
    HttpClient client;
    if (!context.proxy.server.empty())
        client.SetProxy(context.proxy.server, context.proxy.port, context.proxy.bypass);
    client.SetUserAgent("DHSUpdater");
    client.SetWaitLimit(context.waitLimitMs);
    client.SetMethod("GET");

    TempFileSink sink(destination);
    client.SetBodySink(&sink);
    DownloadRequest request;
    request.url = url;
    request.destination = destination;
    request.showProgress = showProgress;
    HttpState state = HttpState::Failed;
    context.RunRequest([&] { state = client.Request(request, context.progress); });

    if (sink.Error() != 0) {
        sink.Discard();
        ShowFileError(context.prompt, destination, sink.Error());
        return false;
    }
    if (!IsSuccessful(state, client.StatusCode())) {
        sink.Discard();
        context.prompt.Tell("", HttpFailureText(state, client.StatusCode()), PromptIcon::Error);
        return false;
    }
    if (sink.Size() <= 0) {
        // An empty answer is no file; an earlier one stays.
        sink.Discard();
        return false;
    }
    if (!sink.Commit()) {
        sink.Discard();
        ShowFileError(context.prompt, destination, sink.Error());
        return false;
    }
    return true;
}

}  // namespace korvane
