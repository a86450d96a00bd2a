#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::test {

// A server on 127.0.0.1 that records the request bytes of every connection and plays
// scripted replies, one per connection in order (the last one repeats).
class TestServer {
public:
    struct Reply {
        std::string data;      // sent after the request has been read
        int delayMs = 0;       // silence before the first byte
        size_t chunk = 0;      // send in pieces of this size (0: at once)
        int chunkDelayMs = 0;  // pause between the pieces
        int holdMs = 0;        // keep the connection open after sending
    };

    TestServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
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

    ~TestServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }

    int Port() const { return port_; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return HostPort() + path; }

    void Add(Reply reply) {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(reply));
    }
    void Add(std::string data) { Add(Reply{std::move(data)}); }

    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t Connections() const { return Requests().size(); }

    static std::string Ok(const std::string& body) {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            Reply reply;
            {
                std::lock_guard lock(mutex_);
                size_t i = std::min(requests_.size(), replies_.empty() ? 0 : replies_.size() - 1);
                if (!replies_.empty()) reply = replies_[i];
                requests_.emplace_back();
            }
            std::string request = ReadRequest(fd);
            {
                std::lock_guard lock(mutex_);
                requests_.back() = request;
            }
            Play(fd, reply);
            ::close(fd);
        }
    }

    std::string ReadRequest(int fd) {
        std::string data;
        char buf[4096];
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (data.find("\r\n\r\n") == std::string::npos && !stop_ &&
               std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
        }
        return data;
    }

    // Waits in short steps so that a stopping server never hangs a test.
    void Pause(int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    bool SendAll(int fd, const char* data, size_t size) {
        while (size > 0 && !stop_) {
            ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return size == 0;
    }

    void Play(int fd, const Reply& r) {
        Pause(r.delayMs);
        size_t chunk = r.chunk ? r.chunk : r.data.size();
        for (size_t pos = 0; pos < r.data.size() && !stop_; pos += chunk) {
            if (pos > 0) Pause(r.chunkDelayMs);
            if (!SendAll(fd, r.data.data() + pos, std::min(chunk, r.data.size() - pos))) return;
        }
        Pause(r.holdMs);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace korvane::test
