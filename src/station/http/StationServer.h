#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace korvane {

class StationService;

// The stations' HTTP server: Debian's cpp-httplib, listening on one address, handing
// every request to the service. It limits what it reads (header, body, time) and adds
// the security headers; everything else is the service's.
class StationServer {
public:
    explicit StationServer(StationService& service);
    ~StationServer();
    StationServer(const StationServer&) = delete;
    StationServer& operator=(const StationServer&) = delete;

    // Listens on `address` ("127.0.0.1", "192.168.1.20", "::1") and `port` (0: any free
    // one). An empty string when it listens, else why not (a German message).
    std::string Start(const std::string& address, int port);
    void Stop();
    bool Running() const { return thread_.joinable(); }
    int Port() const { return port_; }

private:
    StationService& service_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// The address a station opens: "http://192.168.1.20:8080/" ("[::1]" for IPv6).
std::string StationUrl(const std::string& address, int port);

}  // namespace korvane
