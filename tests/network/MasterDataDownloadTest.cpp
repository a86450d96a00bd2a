#include "network/MasterDataDownload.h"

#include "NetworkFixture.h"
#include "core/KVDoc.h"

namespace korvane {
namespace {

using test::TestServer;

const std::string kVereine =
    "verein;vereinsname;leitername;leiterstrasse;leiterort;leitertelefon;leiteremail\r\n"
    "1.19.0.10.001;SG Vindelo;Ada Brun;Feldweg 3;8000 Vindelo;044 1;ada@example.org\r\n"
    "1.19.0.10.002;SV Vindelo-Nord;;;;;\r\n"
    "1.19.0.06.004;SV Quarnholt;;;;;\r\n";
const std::string kSchuetzen =
    "adressnummer;geschlecht;vorname;nachname;strasse;plz;ort;telefonp;telefonm;emailp;"
    "geburtsdatum;verein;kategorie;taetigkeit;jskursteilnehmer\r\n"
    "4711;w;Lea;Brun;Weg 1;8000;Vindelo;;;;24.12.2008;1.19.0.10.001;Jungschuetze;;1\r\n";
const std::string k404 = "HTTP/1.0 404 Not Found\r\n\r\n";

class MasterDataDownloadTest : public test::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        doc.county = "1.19.0.10";
    }
    void Run() {
        UpdateMasterData(*context, doc, [this] { ++rebuilds; });
    }
    CKVDoc doc;
    int rebuilds = 0;
};

TEST_F(MasterDataDownloadTest, ImportsBothFilesAndSummarises) {
    server.Add(TestServer::Ok(kVereine));
    server.Add(TestServer::Ok(kSchuetzen));
    Run();
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].substr(0, 40), "GET /software/ruv-vereine.csv HTTP/1.0\r\n");
    EXPECT_EQ(requests[1].substr(0, 42), "GET /software/ruv-schuetzen.csv HTTP/1.0\r\n");
    EXPECT_EQ(doc.SektionCount(), 2u);
    EXPECT_NE(doc.FindStammdaten(4711), nullptr);
    EXPECT_EQ(rebuilds, 1);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Daten eingelesen");
    EXPECT_EQ(prompt.Last().text,
              "2 Sektionen eingelesen und erstellt\r\nSchützen-Stammdaten eingelesen");
    EXPECT_EQ(Read(paths->DataFolder() + "ruv-vereine.csv"), kVereine);
    // Addresses, phones and birth dates: the user's alone.
    struct stat st {};
    ASSERT_EQ(stat(paths->DataFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const char* name : {"ruv-vereine.csv", "ruv-schuetzen.csv"}) {
        ASSERT_EQ(stat((paths->DataFolder() + name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }

    // A second run creates no duplicates.
    server.Add(TestServer::Ok(kVereine));
    server.Add(TestServer::Ok(kSchuetzen));
    prompt.messages.clear();
    Run();
    EXPECT_EQ(doc.SektionCount(), 2u);
    EXPECT_EQ(prompt.Last().text,
              "0 Sektionen eingelesen und erstellt\r\nSchützen-Stammdaten eingelesen");
}

TEST_F(MasterDataDownloadTest, FailedClubDownloadStillImportsTheShooters) {
    server.Add(k404);
    server.Add(TestServer::Ok(kSchuetzen));
    Run();
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, "Http Fehler 404 - Datei nicht gefunden");
    EXPECT_EQ(prompt.messages[1].text, "Schützen-Stammdaten eingelesen");
    EXPECT_EQ(doc.SektionCount(), 0u);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(MasterDataDownloadTest, BothDownloadsFailingShowTwoMessagesAndNoSummary) {
    server.Add(k404);
    Run();
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[1].text, "Http Fehler 404 - Datei nicht gefunden");
}

TEST_F(MasterDataDownloadTest, WrongFormatClubFileIsReportedTwiceAfterBothDownloads) {
    server.Add(TestServer::Ok("nummer;name\r\n1;x\r\n"));
    server.Add(k404);
    Run();
    ASSERT_EQ(prompt.messages.size(), 3u);
    EXPECT_EQ(prompt.messages[0].text, "Http Fehler 404 - Datei nicht gefunden");
    EXPECT_EQ(prompt.messages[1].text,
              "Die angegebene Datei hat nicht das entsprechende Format, importieren ist nicht "
              "möglich!");
    EXPECT_EQ(prompt.messages[2].text, "Fehler beim Erstellen der Sektionen!");
    EXPECT_EQ(prompt.messages[2].icon, PromptIcon::Error);
}

TEST_F(MasterDataDownloadTest, OfferOnlyWithoutSections) {
    server.Add(TestServer::Ok(kVereine));
    server.Add(TestServer::Ok(kSchuetzen));
    prompt.Answer(PromptAnswer::No);
    OfferMasterDataUpdate(*context, doc, {});
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Daten aktualisieren?");
    EXPECT_EQ(server.Connections(), 0u);

    prompt.Answer(PromptAnswer::Yes);
    OfferMasterDataUpdate(*context, doc, {});
    EXPECT_EQ(doc.SektionCount(), 2u);
    EXPECT_EQ(prompt.Last().heading, "Daten eingelesen");

    prompt.messages.clear();
    OfferMasterDataUpdate(*context, doc, {});
    EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
}  // namespace korvane
