#include "network/UpdateCheck.h"

#include "NetworkFixture.h"
#include "core/SettingsKeys.h"
#include "network/UpdateDescription.h"

namespace korvane {
namespace {

using test::TestServer;

const char* const kNoUpdate =
    "Es ist zur Zeit keine neuere Softwareversion verfügbar.\r\nBitte versuchen Sie es später "
    "noch einmal.";
const char* const kOffer =
    "Es ist eine neuere Softwareversion verfügbar.\r\nMöchten Sie das Update herunterladen?";
const char* const kAutoQuestion =
    "Möchten Sie nun online überprüfen,\r\nob eine neuerer Programmversion verfügbar ist?";

std::string Description(const std::string& members) {
    return "<?xml version=\"1.0\"?>\n<SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n<SOAP-ENV:Body><default>"
           "<KRVUpdate>" +
           members + "</KRVUpdate></default></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
}

std::string Version(int v) {
    return "<Version xsi:type=\"xsd:int\">" + std::to_string(v) + "</Version>";
}

class UpdateCheckTest : public test::NetworkFixture {
protected:
    std::string LastCheck() { return settings::kLastUpdateCheck.Read(settings); }
};

TEST_F(UpdateCheckTest, SameBuildOrUnreadableAnswerMeansNoNewerVersion) {
    for (std::string body : {Description(Version(79)), Description("<Version>80</Version>"),
                             std::string("no xml at all")}) {
        test::TestServer s;
        s.Add(TestServer::Ok(body));
        context->updateHost = s.HostPort();
        prompt.messages.clear();
        settings.Remove("Common", "LastUpdateCheck");
        UpdateCheckResult r = CheckForUpdates(*context);
        EXPECT_TRUE(r.fetched);
        EXPECT_FALSE(r.newer);
        ASSERT_EQ(prompt.messages.size(), 1u) << body;
        EXPECT_EQ(prompt.Last().heading, "Suche nach Updates");
        EXPECT_EQ(prompt.Last().text, kNoUpdate);
        EXPECT_EQ(LastCheck(), "15.03.2024 14:05:09");
        EXPECT_EQ(s.Requests()[0].substr(0, 33), "GET /software/update.xml HTTP/1.0");
    }
}

TEST_F(UpdateCheckTest, NewerBuildIsOfferedAndStoredInUpdates) {
    server.Add(TestServer::Ok(Description(Version(80) + "<DowloadFile>" + server.HostPort() +
                                          "/software/KRV-1.8.exe</DowloadFile>")));
    server.Add(TestServer::Ok("MZ installer bytes"));
    MakeFolders(paths->UpdatesFolder());
    Write(paths->UpdatesFolder() + "KRV.exe", "old installer");
    prompt.Answer(PromptAnswer::Yes);

    UpdateCheckResult r = CheckForUpdates(*context);
    EXPECT_TRUE(r.newer);
    EXPECT_TRUE(r.downloaded);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].heading, "Neues Update vorhanden");
    EXPECT_EQ(prompt.messages[0].text, kOffer);
    EXPECT_EQ(prompt.messages[0].buttons, PromptButtons::YesNo);
    std::string dest = paths->UpdatesFolder() + "KRV.exe";
    EXPECT_EQ(prompt.messages[1].text,
              "Das Update wurde nach\r\n\r\n" + dest + "\r\n\r\nheruntergeladen.");
    EXPECT_EQ(Read(dest), "MZ installer bytes");
    EXPECT_EQ(server.Requests()[1].substr(0, 30), "GET /software/KRV-1.8.exe HTTP");
}

// A download address written with "http://" leads to the same request.
TEST_F(UpdateCheckTest, DownloadAddressWithItsScheme) {
    server.Add(TestServer::Ok(Description(Version(80) + "<DowloadFile>http://" + server.HostPort() +
                                          "/software/KRV-1.8.exe</DowloadFile>")));
    server.Add(TestServer::Ok("MZ installer bytes"));
    prompt.Answer(PromptAnswer::Yes);
    UpdateCheckResult r = CheckForUpdates(*context);
    EXPECT_TRUE(r.downloaded);
    EXPECT_EQ(Read(paths->UpdatesFolder() + "KRV.exe"), "MZ installer bytes");
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].substr(0, 30), "GET /software/KRV-1.8.exe HTTP");
}

TEST_F(UpdateCheckTest, AnsweringNoDownloadsNothing) {
    server.Add(TestServer::Ok(Description(Version(80) + "<DowloadFile>h/x.exe</DowloadFile>")));
    prompt.Answer(PromptAnswer::No);
    UpdateCheckResult r = CheckForUpdates(*context);
    EXPECT_TRUE(r.newer);
    EXPECT_FALSE(r.downloaded);
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(server.Connections(), 1u);
}

TEST_F(UpdateCheckTest, FaultyDownloadMembersShowTheConfigurationError) {
    for (std::string members :
         std::vector<std::string>{"", "<DestinationFile>../KRV.exe</DestinationFile>",
                                  "<DestinationFile>/tmp/KRV.exe</DestinationFile>",
                                  "<DestinationFile>sub/KRV.exe</DestinationFile>",
                                  "<DestinationFile>..</DestinationFile>"}) {
        bool hasUrl = !members.empty();
        test::TestServer s;
        s.Add(TestServer::Ok(Description(
            Version(80) + (hasUrl ? "<DowloadFile>" + s.HostPort() + "/x.exe</DowloadFile>" : "") +
            members)));
        context->updateHost = s.HostPort();
        prompt.messages.clear();
        prompt.Answer(PromptAnswer::Yes);
        UpdateCheckResult r = CheckForUpdates(*context);
        EXPECT_FALSE(r.downloaded) << members;
        ASSERT_EQ(prompt.messages.size(), 2u) << members;
        EXPECT_EQ(prompt.Last().text, "Fehler beim Uebertragen der Konfigurationsparameter.");
        EXPECT_EQ(s.Connections(), 1u) << members;
    }
}

TEST_F(UpdateCheckTest, FailedFetchesKeepTheLastCheck) {
    struct Case {
        std::vector<TestServer::Reply> replies;
        const char* heading;
        const char* text;
        PromptIcon icon;
    };
    const Case cases[] = {
        {{{""}},
         "Verbindungsfehler zum Server",
         "Zeitüberschreitung\r\n\r\nBitte versuchen Sie es zu einem späteren Zeitpunkt wieder.",
         PromptIcon::Information},
        {{{"HTTP/1.0 404 Not Found\r\n\r\n"}},
         "",
         "Http Fehler 404 - Datei nicht gefunden",
         PromptIcon::Error},
        {{{"", 0, 0, 0, 2000}},
         "",
         "Verbindungsfehler!\r\n\r\nBitte überprüfen Sie Ihre Internetverbindung.",
         PromptIcon::Error},
    };
    context->waitLimitMs = 200;
    for (const Case& k : cases) {
        test::TestServer s;
        for (const auto& r : k.replies) s.Add(r);
        context->updateHost = s.HostPort();
        prompt.messages.clear();
        settings::kLastUpdateCheck.Write(settings, "01.02.2024");
        EXPECT_FALSE(CheckForUpdates(*context).fetched) << k.text;
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.Last().heading, k.heading);
        EXPECT_EQ(prompt.Last().text, k.text);
        EXPECT_EQ(prompt.Last().icon, k.icon);
        EXPECT_EQ(LastCheck(), "01.02.2024");
    }
}

TEST_F(UpdateCheckTest, LastCheckTextForms) {
    EXPECT_EQ(FormatLastUpdateCheck(DateTime::Make(2024, 3, 5, 0, 0, 0)), "05.03.2024");
    EXPECT_EQ(FormatLastUpdateCheck(DateTime::Make(2024, 3, 5, 0, 0, 1)), "05.03.2024 00:00:01");
    EXPECT_EQ(ReadLastUpdateCheck(""), DateTime::Make(2000, 1, 1, 0, 0, 0));
    EXPECT_EQ(ReadLastUpdateCheck("garbage"), DateTime::Make(2000, 1, 1, 0, 0, 0));
    EXPECT_EQ(ReadLastUpdateCheck("05.03.2024 07:08:09"), DateTime::Make(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(ReadLastUpdateCheck("5.3.05"), DateTime::Make(2005, 3, 5, 0, 0, 0));
    EXPECT_EQ(ReadLastUpdateCheck("5.3.24"), DateTime::Make(1924, 3, 5, 0, 0, 0));
}

TEST_F(UpdateCheckTest, AutomaticQuestionAfterThirtyDaysToTheSecond) {
    struct Case {
        const char* last;
        bool asked;
    };
    // Now is 15.03.2024 14:05:09; 30 days back (February has 29 days) is 14.02.2024.
    const Case cases[] = {
        {"14.02.2024 14:05:09", false},
        {"14.02.2024 14:05:08", true},
        {"15.02.2024", false},
        {"", true},
    };
    for (const Case& k : cases) {
        prompt.messages.clear();
        settings::kLastUpdateCheck.Write(settings, k.last);
        prompt.Answer(PromptAnswer::No);
        AutoCheckForUpdates(*context);
        ASSERT_EQ(prompt.messages.size(), k.asked ? 1u : 0u) << k.last;
        prompt.answers.clear();
        if (!k.asked) continue;
        EXPECT_EQ(prompt.Last().heading, "Suche nach Updates");
        EXPECT_EQ(prompt.Last().text, kAutoQuestion);
        EXPECT_EQ(prompt.Last().checkBoxText, "Nicht mehr fragen");
        EXPECT_FALSE(prompt.Last().checkBoxChecked);
        EXPECT_EQ(prompt.Last().icon, PromptIcon::Question);
    }
    EXPECT_EQ(server.Connections(), 0u);
    EXPECT_EQ(settings::kUpdateCheckMode.Read(settings), 1);
}

TEST_F(UpdateCheckTest, AutomaticCheckIsSilentWhenSwitchedOffOrOffline) {
    context->isOffline = [] { return true; };
    AutoCheckForUpdates(*context);
    context->isOffline = [] { return false; };
    settings::kUpdateCheckMode.Write(settings, 0);
    AutoCheckForUpdates(*context);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(UpdateCheckTest, NeverAskAgainWithYesChecksNowAndNeverAgain) {
    server.Add(TestServer::Ok(Description(Version(79))));
    prompt.Answer(PromptAnswer::Yes, true);
    AutoCheckForUpdates(*context);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.Last().text, kNoUpdate);
    EXPECT_EQ(settings::kUpdateCheckMode.Read(settings), 0);
    EXPECT_EQ(LastCheck(), "15.03.2024 14:05:09");

    settings::kLastUpdateCheck.Write(settings, "");
    AutoCheckForUpdates(*context);
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(server.Connections(), 1u);
}

}  // namespace
}  // namespace korvane
