/*
 * Runs `update-check` against a local TestServer whose address reaches the command through
 * KORVANE_UPDATE_HOST. For each case the server is given the update description first and the
 * reply to the installer request second, and only the exit code is checked. A download that is
 * refused, missing, cut short or empty must end with 1, while a stored installer ends with 0. The
 * cases with version "1" or without `--download` expect 0 with an empty installer reply.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../network/TestServer.h"
#include "cli/CliRun.h"

namespace korvane {
namespace {

using namespace clitest;
using test::TestServer;

// Builds the SOAP reply that carries the offered version and the installer URL; the element name
// DowloadFile is used exactly as written here.
std::string Description(const std::string& version, const std::string& url) {
    return "<?xml version=\"1.0\"?>\n<SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n<SOAP-ENV:Body><default>"
           "<KRVUpdate><Version xsi:type=\"xsd:int\">" +
           version + "</Version><DowloadFile>" + url +
           "</DowloadFile></KRVUpdate></default></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
}

TEST(CliUpdate, DownloadThatIsRefusedOrFailsExitsWithOne) {
    struct Case {
        const char* name;
        const char* version;
        std::string installer;  // the reply to the installer's request
        const char* args;
        int exitCode;
    } cases[] = {
        {"stored", "999999", TestServer::Ok("MZ installer"), "--download", 0},
        {"refused", "999999", "HTTP/1.0 403 Forbidden\r\nContent-Length: 0\r\n\r\n", "--download",
         1},
        {"not found", "999999", "HTTP/1.0 404 Not Found\r\n\r\n", "--download", 1},
        {"cut off", "999999", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nMZ", "--download", 1},
        {"empty", "999999", TestServer::Ok(""), "--download", 1},
        {"no newer build", "1", "", "--download", 0},
        {"not asked to download", "999999", "", "", 0},
    };
    for (const Case& c : cases) {
        TestServer server;
        // The description's URL points back at the same server, so the installer is requested
        // there as well.
        server.Add(TestServer::Ok(Description(c.version, server.Url("/KRV-new.exe"))));
        server.Add(c.installer);
        // The variable is set in this process so the shell started by Cli inherits it; it is
        // removed only after the loop because no ASSERT can leave the loop early.
        setenv("KORVANE_UPDATE_HOST", server.HostPort().c_str(), 1);
        CliRun r = Cli(std::string("update-check ") + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.out << r.err;
    }
    unsetenv("KORVANE_UPDATE_HOST");
}

}  // namespace
}  // namespace korvane
