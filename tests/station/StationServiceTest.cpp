/*
 * Drives StationService::Handle directly with hand-built StationRequest values, with no HTTP in
 * between. Its DirectStationHost applies work straight to the document, records the name of each
 * step and has durable and open switches. The fixture builds one section with three shooters and
 * one master-data person, then marks that state as unmodified and as the start of the undo
 * history. The Join and Enter helpers build JSON bodies by string concatenation. Keys and Confirm
 * pull question keys out of a response and send them back as a "bestaetigt" list, which is how a
 * station answers the service's questions. The tests cover lookups, entries as named undo steps,
 * questions between stations, refusals, durability, static pages and the flat JSON reader.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "station/StationJson.h"
#include "station/StationService.h"
#include "station/StationTestHost.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

// A section with two shooters in the file (Anna Meier with 80 entered before, Beat
// Meier without a result, and Karl Huber without a course) and one person of the master
// data, Doris Frei, who is a course member of the section but not yet in the file.
class StationServiceTest : public ::testing::Test {
protected:
    // Everything built here becomes the baseline: SetModified(false) and history.Reset come last,
    // so later checks on IsModified, the steps and Undo see only what the test itself did.
    StationServiceTest() {
        doc.jahr = 2024;
        _sektion s;
        s.name = "Colmar";
        s.vereinsnummer = "1.19.0.10.003";
        s.kursbestand = 3;
        colmar = doc.AddSektion(std::move(s));
        test::AddSchuetze(doc, {.name = "Meier",
                                .vorname = "Anna",
                                .sektion = colmar,
                                .kurs = 2,
                                .punkte = 80,
                                .lizenz = 100});
        test::AddSchuetze(
            doc, {.name = "Meier", .vorname = "Beat", .sektion = colmar, .kurs = 3, .lizenz = 101});
        test::AddSchuetze(doc, {.name = "Huber",
                                .vorname = "Karl",
                                .sektion = colmar,
                                .kurs = kKursNone,
                                .lizenz = 102});
        auto doris = std::make_unique<_stammdaten>();
        doris->adressnummer = 200;
        doris->nachname = "Frei";
        doris->vorname = "Doris";
        doris->geburtsdatum = DateTime::Date(2012, 5, 1);
        // The section's Vereinsnummer links Doris to Colmar, and the master-data test expects her
        // to land in that section.
        doris->vereine.push_back({"1.19.0.10.003", "", "", true});
        doc.AddStammdaten(std::move(doris));
        doc.SetModified(false);
        host.history.Reset(doc);
        // The clock reads 10:32, the time that shows up in letzterEintrag and in the questions
        // between stations.
        clock.Set(DateTime::Make(2024, 6, 1, 10, 32, 0));
    }

    // Builds a request that passes the origin checks: a matching host and origin, a same-origin
    // fetch and a JSON content type; the refusal cases change single fields.
    StationRequest Post(const std::string& path, const std::string& body,
                        const std::string& token = {}) {
        StationRequest r;
        r.method = "POST";
        r.path = path;
        r.remoteAddress = "127.0.0.1";
        r.host = "127.0.0.1:8080";
        r.origin = "http://127.0.0.1:8080";
        r.secFetchSite = "same-origin";
        r.contentType = "application/json";
        r.body = body;
        // The token sits behind another cookie, so the service has to pick korvane_station out of
        // a cookie list.
        if (!token.empty()) r.cookie = std::string("a=b; korvane_station=") + token;
        return r;
    }

    // Joins as `name` and returns the station's token.
    std::string Join(const std::string& name) {
        const std::string code = service.Access().NewCode();
        StationResponse r = service.Handle(
            Post("/api/anmelden", R"({"name":")" + name + R"(","code":")" + code + R"("})"));
        EXPECT_EQ(r.status, 200) << r.body;
        const std::string prefix = "korvane_station=";
        // rfind(prefix, 0) == 0 holds only when the cookie starts with the prefix.
        EXPECT_EQ(r.setCookie.rfind(prefix, 0), 0u);
        EXPECT_NE(r.setCookie.find("HttpOnly"), std::string::npos);
        EXPECT_NE(r.setCookie.find("SameSite=Strict"), std::string::npos);
        // The token is the 64 characters right after "korvane_station=".
        return r.setCookie.substr(prefix.size(), 64);
    }

    StationResponse Enter(const std::string& token, const std::string& lizenz,
                          const std::string& resultat, const std::string& more = {}) {
        // `more` goes just before the closing brace, so it must start with a comma; Enter(t,
        // "101", "87") sends {"lizenz":"101","resultat":"87"}.
        return service.Handle(Post(
            "/api/eintrag",
            R"({"lizenz":")" + lizenz + R"(","resultat":")" + resultat + "\"" + more + "}", token));
    }

    static std::vector<std::string> Keys(const StationResponse& r) {
        // The answer's question keys, in order.
        std::vector<std::string> keys;
        // Skips the 7 characters of "key":" and copies up to the next quote; escaped quotes inside
        // a key are not handled.
        size_t at = 0;
        while ((at = r.body.find("\"key\":\"", at)) != std::string::npos) {
            at += 7;
            keys.push_back(r.body.substr(at, r.body.find('"', at) - at));
        }
        return keys;
    }

    // Confirm({"a", "b"}) gives ,"bestaetigt":["a","b"], ready to pass to Enter as `more`.
    static std::string Confirm(const std::vector<std::string>& keys) {
        std::string list = ",\"bestaetigt\":[";
        for (size_t i = 0; i < keys.size(); ++i) list += (i ? ",\"" : "\"") + keys[i] + "\"";
        return list + "]";
    }

    const _schuetze& Shooter(int lizenz) { return *doc.FindSchuetzeByLizenz(lizenz); }

    CKVDoc doc;
    int colmar = 0;
    test::DirectStationHost host{doc};
    FixedClock clock{std::nullopt, 5000};
    SystemRandom random;
    // Declared last, so host, clock and random already exist when the service is built from them.
    StationService service{host, clock, random};
};

TEST_F(StationServiceTest, LicenceShowsTheShooterAndAnEntryIsOneNamedStep) {
    const std::string token = Join("Tisch 2");
    StationResponse found = service.Handle(Post("/api/lizenz", R"({"lizenz":"101"})", token));
    ASSERT_EQ(found.status, 200) << found.body;
    // The lookup shows surname then first name, and the section by its name.
    EXPECT_NE(found.body.find(R"("name":"Meier Beat","sektion":"Colmar")"), std::string::npos);

    StationResponse saved = Enter(token, "101", "87");
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_NE(saved.body.find(R"("status":"gespeichert")"), std::string::npos);
    EXPECT_EQ(Shooter(101).punkte, 87);
    EXPECT_TRUE(doc.IsModified());
    // The step is named after the station and the shooter, so an undo in the window can tell which
    // station made it.
    EXPECT_EQ(host.steps, std::vector<std::string>{"Resultat von Tisch 2: Meier Beat"});
    // letzterEintrag records name, points and the clock's hour and minute.
    EXPECT_EQ(service.Access().Stations()[0].letzterEintrag, "Meier Beat: 87, 10:32");
    // The section's figures follow as after a typed entry.
    EXPECT_EQ(doc.FindSektion(colmar)->wettkampf, 2);

    // The undone entry is what the station sees next time.
    ASSERT_TRUE(host.history.Undo(doc));
    found = service.Handle(Post("/api/lizenz", R"({"lizenz":"101"})", token));
    EXPECT_NE(found.body.find(R"("resultat":"")"), std::string::npos) << found.body;
}

TEST_F(StationServiceTest, QuestionsOfTheFastEntryAreAnsweredOnTheStation) {
    const std::string token = Join("Tisch 2");
    // Above 100: asked, and saved once confirmed.
    StationResponse asked = Enter(token, "101", "110");
    EXPECT_NE(asked.body.find("höher als 100"), std::string::npos);
    // The key carries the value it was asked about.
    EXPECT_EQ(Keys(asked), std::vector<std::string>{"hoch:110"});
    // Nothing is saved until the question is confirmed.
    EXPECT_EQ(Shooter(101).punkte, 0);
    EXPECT_NE(Enter(token, "101", "110", Confirm(Keys(asked))).body.find("gespeichert"),
              std::string::npos);
    EXPECT_EQ(Shooter(101).punkte, 110);

    // Replacing the PC's result names its value and who entered it.
    asked = Enter(token, "100", "90");
    // The question names Anna's 80 points and says they were entered at the PC.
    EXPECT_NE(asked.body.find("80 Punkte, am PC erfasst"), std::string::npos) << asked.body;
    EXPECT_EQ(Shooter(100).punkte, 80);

    // No course: asked.
    asked = Enter(token, "102", "70");
    EXPECT_NE(asked.body.find("kein Kurs"), std::string::npos);

    // A confirmation of another question answers nothing.
    asked = Enter(token, "100", "90", Confirm({"hoch:90", "ersetzen:1:81:0"}));
    EXPECT_EQ(Keys(asked).size(), 1u);
    // The unrelated keys saved nothing: the only step is still the confirmed 110 for Beat.
    EXPECT_EQ(host.steps.size(), 1u);
}

TEST_F(StationServiceTest, SecondStationSeesTheFirstAndMustConfirm) {
    const std::string t1 = Join("Tisch 1");
    const std::string t2 = Join("Tisch 2");
    ASSERT_NE(Enter(t1, "101", "85").body.find("gespeichert"), std::string::npos);

    StationResponse asked = Enter(t2, "101", "58");
    // The question names the other station's value, the station and the time it was entered.
    EXPECT_NE(asked.body.find("85 Punkte, von Tisch 1 um 10:32 erfasst"), std::string::npos)
        << asked.body;
    const std::vector<std::string> keys = Keys(asked);
    EXPECT_EQ(Shooter(101).punkte, 85);

    // Meanwhile Tisch 1 corrects its own last entry without a question; Tisch 2's yes
    // was given to the old state and asks again.
    EXPECT_NE(Enter(t1, "101", "86", R"(,"korrektur":true)").body.find("gespeichert"),
              std::string::npos);
    // The keys were given to the 85 state; after the correction to 86 they no longer match and the
    // station is asked again.
    asked = Enter(t2, "101", "58", Confirm(keys));
    EXPECT_NE(asked.body.find("86 Punkte, von Tisch 1"), std::string::npos) << asked.body;
    // Keys taken from the latest answer match the current state, so this entry saves.
    EXPECT_NE(Enter(t2, "101", "58", Confirm(Keys(asked))).body.find("gespeichert"),
              std::string::npos);
    EXPECT_EQ(Shooter(101).punkte, 58);

    // A correction of an entry that is no longer the station's own asks as well.
    EXPECT_EQ(Keys(Enter(t1, "101", "87", R"(,"korrektur":true)")).size(), 1u);
    // The same station entering a shooter twice is asked.
    EXPECT_EQ(Keys(Enter(t2, "101", "59")).size(), 1u);
}

TEST_F(StationServiceTest, MasterDataShooterJoinsTheFileAndUnknownLicenceIsTold) {
    const std::string token = Join("Tisch 2");
    // Licence 200 is Doris's address number: she is found in the master data and flagged neu.
    StationResponse found = service.Handle(Post("/api/lizenz", R"({"lizenz":"200"})", token));
    EXPECT_NE(found.body.find(R"("name":"Frei Doris")"), std::string::npos) << found.body;
    EXPECT_NE(found.body.find(R"("neu":true)"), std::string::npos);
    // Saving her result adds her to the file, in the section her club entry names.
    EXPECT_NE(Enter(token, "200", "77").body.find("gespeichert"), std::string::npos);
    EXPECT_EQ(Shooter(200).punkte, 77);
    EXPECT_EQ(Shooter(200).sektion, colmar);

    StationResponse unknown = service.Handle(Post("/api/lizenz", R"({"lizenz":"999"})", token));
    // An unknown licence gets 404 both on lookup and on entry.
    EXPECT_EQ(unknown.status, 404);
    EXPECT_NE(unknown.body.find("weder in diesem Wettschiessen"), std::string::npos);
    EXPECT_EQ(Enter(token, "999", "50").status, 404);
}

// Every refusal says why and leaves the document as it was.
TEST_F(StationServiceTest, RefusalsLeaveTheDocumentUnchanged) {
    const std::string token = Join("Tisch 1");
    const std::string removedToken = Join("Tisch 9");
    // Disconnects Tisch 9 by name, so its token stays well-formed but belongs to a removed
    // station.
    for (const StationInfo& s : service.Access().Stations())
        if (s.name == "Tisch 9") service.Access().Disconnect(s.id);
    std::string forged = token;
    // Flipping the first character keeps the length but breaks the token.
    forged[0] = forged[0] == 'f' ? 'e' : 'f';
    const std::string entry = R"({"lizenz":"101","resultat":"87"})";

    // One refused request: its label, the request, the expected status and a text the body must
    // contain.
    struct Case {
        const char* what;
        StationRequest request;
        int status;
        const char* message;
    };
    std::vector<Case> cases;
    // A five-digit code is refused with 403.
    cases.push_back({"wrong code", Post("/api/anmelden", R"({"name":"X","code":"12345"})"), 403,
                     "Code stimmt nicht"});
    {
        const std::string code = service.Access().NewCode();
        // Advancing exactly kCodeValidMs expires the code, matching the edge checked in the access
        // tests.
        clock.Advance(StationAccess::kCodeValidMs);
        cases.push_back({"expired code",
                         Post("/api/anmelden", R"({"name":"X","code":")" + code + "\"}"), 403,
                         "abgelaufen"});
    }
    // A removed station gets "getrennt", while forged and missing tokens both get "nicht
    // angemeldet".
    cases.push_back(
        {"removed station", Post("/api/eintrag", entry, removedToken), 401, "getrennt"});
    cases.push_back({"forged token", Post("/api/eintrag", entry, forged), 401, "nicht angemeldet"});
    cases.push_back({"missing token", Post("/api/eintrag", entry), 401, "nicht angemeldet"});
    {
        StationRequest form = Post("/api/eintrag", "lizenz=101&resultat=87", token);
        form.contentType = "application/x-www-form-urlencoded";
        form.origin = "http://evil.example";
        form.secFetchSite = "cross-site";
        // A form-encoded post from another site is refused by its content type, with 415.
        cases.push_back({"cross-site form post", form, 415, "abgelehnt"});
        StationRequest json = Post("/api/eintrag", entry, token);
        json.origin = "http://evil.example";
        cases.push_back({"foreign origin", json, 403, "anderen Seite"});
        // Without an Origin header, a cross-site Sec-Fetch-Site alone still gets 403.
        json.origin.clear();
        json.secFetchSite = "cross-site";
        cases.push_back({"cross-site fetch", json, 403, "anderen Seite"});
    }
    cases.push_back({"oversized body",
                     Post("/api/eintrag", std::string(StationService::kMaxBody + 1, ' '), token),
                     413, "zu gross"});
    // Empty, non-digit, zero, ten-digit and negative licences are all 400.
    for (const char* lizenz : {"", "12a", "0", "1234567890", "-5"})
        cases.push_back(
            {"malformed licence",
             Post("/api/eintrag", R"({"lizenz":")" + std::string(lizenz) + R"(","resultat":"87"})",
                  token),
             400, "Lizenznummer"});
    // Empty, fractional, four-digit, alphabetic and blank results are all 400.
    for (const char* resultat : {"", "8.5", "1000", "abc", " "})
        cases.push_back(
            {"malformed result",
             Post("/api/eintrag", R"({"lizenz":"101","resultat":")" + std::string(resultat) + "\"}",
                  token),
             400, "Resultat"});
    cases.push_back(
        {"malformed low shot",
         Post("/api/eintrag", R"({"lizenz":"101","resultat":"87","tiefschuss":"x"})", token), 400,
         "Tiefschuss"});
    // A bare number and a trailing comma make the body unreadable.
    cases.push_back(
        {"not JSON", Post("/api/eintrag", R"({"lizenz":101,})", token), 400, "nicht lesbar"});

    // The change counter is taken after all the cases are built, so only Handle can move it.
    const uint64_t changes = doc.ChangeCount();
    for (const Case& c : cases) {
        const StationResponse r = service.Handle(c.request);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_NE(r.body.find(c.message), std::string::npos) << c.what << ": " << r.body;
        EXPECT_NE(r.body.find(R"("ok":false)"), std::string::npos) << c.what;
        // Refusals also carry a Content-Security-Policy.
        EXPECT_FALSE(r.contentSecurityPolicy.empty()) << c.what;
    }
    // No case changed the document, set it modified, added a step or gave Beat a result.
    EXPECT_EQ(doc.ChangeCount(), changes);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(host.steps.empty());
    EXPECT_EQ(Shooter(101).punkte, 0);
}

TEST_F(StationServiceTest, NothingIsAcknowledgedThatIsNotDurable) {
    const std::string token = Join("Tisch 1");
    host.durable = false;
    const StationResponse r = Enter(token, "101", "87");
    // A write the host cannot make durable is answered with 500, and the body never says
    // "gespeichert".
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.body.find("gespeichert\""), std::string::npos);
    // A host that stopped taking work answers that it is not available.
    host.open = false;
    // A closed host gives 503.
    EXPECT_EQ(Enter(token, "101", "88").status, 503);
}

TEST_F(StationServiceTest, PagesAreServedFromMemoryAndTheRankingCanBeSwitchedOff) {
    StationRequest get;
    get.method = "GET";
    // Each built-in page comes back with a CSP that starts from default-src 'none'.
    for (const char* path : {"/", "/station.js", "/station.css"}) {
        get.path = path;
        const StationResponse r = service.Handle(get);
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_NE(r.contentSecurityPolicy.find("default-src 'none'"), std::string::npos);
    }
    // Dot-segment, unknown and double-slash paths are not mapped to any page.
    for (const char* path : {"/../etc/passwd", "/index.html/..", "/etc/passwd", "//station.js"}) {
        get.path = path;
        EXPECT_EQ(service.Handle(get).status, 404) << path;
    }
    get.path = "/rangliste";
    StationResponse page = service.Handle(get);
    EXPECT_EQ(page.status, 200);
    // The ranking lists Anna Meier, the only shooter in the fixture with a result, and loads its
    // own script.
    EXPECT_NE(page.body.find("Meier Anna"), std::string::npos);
    EXPECT_NE(page.body.find("/rangliste.js"), std::string::npos);
    service.SetOptions({.rangliste = false});
    // With rangliste switched off, the ranking path is 404.
    EXPECT_EQ(service.Handle(get).status, 404);
}

TEST(StationJsonTest, ReadsFlatObjectsOnly) {
    auto o =
        JsonObject::Parse(R"({"a":"x\u00e4\"","n":12,"t":true,"f":false,"l":["k1","k2"],"e":[]})");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Text("a"), "xä\"");
    EXPECT_EQ(o->Text("n"), "12");
    EXPECT_EQ(o->Flag("t"), true);
    EXPECT_EQ(o->Flag("f"), false);
    EXPECT_EQ(o->Texts("l")->size(), 2u);
    // A missing key yields an empty list rather than no value.
    EXPECT_TRUE(o->Texts("missing")->empty());
    // Text on a boolean field gives no value.
    EXPECT_FALSE(o->Text("t"));
    // Rejected: empty input, a top-level array, an unterminated object, a duplicate key, nesting,
    // a negative or fractional number, a lone surrogate, a byte that is not valid UTF-8, trailing
    // text, a non-string array element and null.
    for (const char* bad :
         {"", "[]", "{", R"({"a":1,"a":2})", R"({"a":{"b":1}})", R"({"a":-1})", R"({"a":1.5})",
          R"({"a":"\ud800"})", "{\"a\":\"\xff\"}", R"({} x)", R"({"a":[1]})", R"({"a":null})"})
        EXPECT_FALSE(JsonObject::Parse(bad)) << bad;
    EXPECT_EQ(JsonString("a\"<\n"), R"("a\"\u003c\n")");
}

}  // namespace
}  // namespace korvane
