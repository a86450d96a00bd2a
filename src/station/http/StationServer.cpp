/*
 * Runs a cpp-httplib server on its own thread and passes every GET and POST request to
 * StationService::Handle as a StationRequest, then copies the service's StationResponse back with
 * fixed security headers. Start stops any earlier server, sets the read limits, binds, starts the
 * listen loop on thread_ and waits until that loop is running. Stop ends the loop, joins the
 * thread and drops the server. The server's own errors go through an error handler that builds the
 * same kind of answer, so refusals carry the same headers as normal answers.
 */
#include "station/http/StationServer.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/Text.h"
#include "station/StationService.h"

namespace korvane {

namespace {

// Every answer gets the service's Content-Security-Policy and the same three fixed headers;
// Set-Cookie is sent only when the service set a value.
void Answer(const StationResponse& from, httplib::Response& to) {
    to.status = from.status;
    to.set_content(from.body, from.contentType.c_str());
    to.set_header("Content-Security-Policy", from.contentSecurityPolicy);
    to.set_header("X-Content-Type-Options", "nosniff");
    to.set_header("Referrer-Policy", "no-referrer");
    to.set_header("Cache-Control", "no-store");
    if (!from.setCookie.empty()) to.set_header("Set-Cookie", from.setCookie);
}

}  // namespace

std::string StationUrl(const std::string& address, int port) {
    const bool v6 = address.find(':') != std::string::npos;
    return Format(v6 ? "http://[%s]:%d/" : "http://%s:%d/", address.c_str(), port);
}

StationServer::StationServer(StationService& service) : service_(service) {}

StationServer::~StationServer() {
    Stop();
}

std::string StationServer::Start(const std::string& address, int port) {
    // Stopping first means a second Start never leaves an earlier listen thread running on a
    // server that is being replaced.
    Stop();
    server_ = std::make_unique<httplib::Server>();
    httplib::Server& s = *server_;
    // httplib refuses a larger body before any handler runs, with status 413, which the error
    // handler below turns into a message.
    s.set_payload_max_length(StationService::kMaxBody);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    // An idle connection holds a stop up this long.
    s.set_keep_alive_timeout(1);
    s.set_tcp_nodelay(true);
    // Runs on httplib's worker threads, possibly several at once. Only the headers the service
    // checks are copied; a missing header becomes an empty string.
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        StationRequest r;
        r.method = req.method;
        r.path = req.path;
        r.remoteAddress = req.remote_addr;
        r.host = req.get_header_value("Host");
        r.origin = req.get_header_value("Origin");
        r.secFetchSite = req.get_header_value("Sec-Fetch-Site");
        r.contentType = req.get_header_value("Content-Type");
        r.cookie = req.get_header_value("Cookie");
        r.body = req.body;
        Answer(service_.Handle(r), res);
    };
    s.Get(".*", handle);
    s.Post(".*", handle);
    // The server's own refusals (a body too large, a method it does not route) carry a
    // message and the headers, too.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A response that already has a body, such as a refusal built by the service, is left as
        // it is.
        if (!res.body.empty()) return;
        const std::string message = res.status == 413 ? "Die Anfrage ist zu gross."
                                                      : "Diese Anfrage kennt der Dienst nicht.";
        Answer(StationService::Refusal(res.status, message), res);
    });
    // With port 0 the OS picks a free port; bind_to_any_port returns it, or a value of 0 or less
    // on failure, and storing it in port_ lets Port() report the real port.
    const bool bound = port == 0 ? (port_ = s.bind_to_any_port(address), port_ > 0)
                                 : s.bind_to_port(address, port);
    if (!bound) {
        // errno is read before server_.reset(), because the teardown could overwrite it; a zero
        // errno gets a generic reason.
        const int error = errno;
        server_.reset();
        return Format("Der Dienst kann nicht auf %s, Port %d hören: %s", address.c_str(), port,
                      error ? std::strerror(error) : "Adresse oder Port nicht verfügbar");
    }
    if (port != 0) port_ = port;
    // listen_after_bind blocks until stop() is called. The lambda uses this, so the destructor's
    // Stop must join the thread before the object goes away.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would go unnoticed by it.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::string();
}

void StationServer::Stop() {
    // Works when nothing was started: both checks skip. The reset comes after the join so the
    // listen thread never uses a destroyed server.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

}  // namespace korvane
