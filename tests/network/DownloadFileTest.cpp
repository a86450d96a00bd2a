/*
 * Checks DownloadFile, which fetches a URL through the fixture's context and stores the body at a
 * destination path. A successful fetch replaces the earlier file. HTTP errors, a cut-off body, an
 * empty body and an unwritable destination all return false, leave the earlier file as it was and
 * leave no other file in the folder. All but the empty body show one message. The last test sends
 * the request through a configured proxy.
 */
#include "network/DownloadFile.h"

#include "NetworkFixture.h"

namespace korvane {
namespace {

using test::TestServer;

class DownloadFileTest : public test::NetworkFixture {
protected:
    // Every test writes into the fixture's folder, so dir.Names() can list exactly what a download
    // left there.
    std::string Dest() const { return folder + "ruv-vereine.csv"; }
    bool Download() {
        return DownloadFile(*context, server.Url("/software/ruv-vereine.csv"), Dest(), false);
    }
};

TEST_F(DownloadFileTest, WritesTheBodyAndReplacesAnEarlierFile) {
    // The earlier content is longer than the new body, so a file that was only overwritten without
    // being truncated would fail the comparison.
    Write(Dest(), "old content that is longer than the new one");
    server.Add(TestServer::Ok("verein;vereinsname\r\n"));
    EXPECT_TRUE(Download());
    EXPECT_EQ(Read(Dest()), "verein;vereinsname\r\n");
    EXPECT_TRUE(prompt.messages.empty());
    // Only the destination is in the folder, so no partial or temporary file remains.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"ruv-vereine.csv"});
}

TEST_F(DownloadFileTest, FailuresLeaveTheEarlierFileUntouched) {
    struct Case {
        const char* name;
        std::string reply;
        const char* message;  // nullptr: nothing shown
    };
    // A 404 shows its HTTP error, a Content-Length of 50 with only 9 body bytes counts as a
    // connection error, and a body of length 0 fails without any message.
    const Case cases[] = {
        {"404", "HTTP/1.0 404 Not Found\r\n\r\n<html>missing</html>",
         "Http Fehler 404 - Datei nicht gefunden"},
        {"cut off", "HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nonly part",
         "Verbindungsfehler!\r\n\r\nBitte überprüfen Sie Ihre Internetverbindung."},
        {"empty", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", nullptr},
    };
    for (const Case& k : cases) {
        test::TestServer s;
        s.Add(k.reply);
        // Each case has its own server, and the context's update host points to it.
        context->updateHost = s.HostPort();
        prompt.messages.clear();
        Write(Dest(), "earlier");
        EXPECT_FALSE(DownloadFile(*context, s.Url("/f.csv"), Dest(), false)) << k.name;
        EXPECT_EQ(Read(Dest()), "earlier") << k.name;
        // A failed download leaves nothing beside the earlier file.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"ruv-vereine.csv"}) << k.name;
        if (!k.message) {
            EXPECT_TRUE(prompt.messages.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u) << k.name;
        EXPECT_EQ(prompt.Last().text, k.message);
        EXPECT_EQ(prompt.Last().icon, PromptIcon::Error);
    }
}

// The parent folder does not exist and is not created, so saving fails with a file error rather
// than a network error.
TEST_F(DownloadFileTest, UnwritableDestinationIsAFailure) {
    server.Add(TestServer::Ok("data"));
    std::string dest = folder + "missing/ruv-vereine.csv";
    EXPECT_FALSE(DownloadFile(*context, server.Url("/x"), dest, false));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Dateifehler");
    // rfind(..., 0) == 0 checks only that the text starts with the expected message, whatever
    // follows it.
    EXPECT_EQ(prompt.Last().text.rfind("Datei konnte nicht gespeichert werden:\r\n" + dest +
                                           "\r\n\r\nDatei oder Ordner nicht gefunden",
                                       0),
              0u)
        << prompt.Last().text;
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Exclamation);
}

TEST_F(DownloadFileTest, UsesTheDetectedProxy) {
    server.Add(TestServer::Ok("through the proxy"));
    context->proxy = {server.Port(), "127.0.0.1", ""};
    EXPECT_TRUE(
        DownloadFile(*context, "updates.example.invalid/software/ruv-vereine.csv", Dest(), false));
    EXPECT_EQ(Read(Dest()), "through the proxy");
    EXPECT_EQ(server.Requests()[0].substr(0, 68),
              "GET http://updates.example.invalid/software/ruv-vereine.csv HTTP/1.0");
}

}  // namespace
}  // namespace korvane
