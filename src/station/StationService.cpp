/*
 * Answers the stations' HTTP requests. Handle checks the size, method, origin, body and station
 * cookie, then routes by path to a page, the state, a licence lookup, an entry or the ranking.
 * Every read or write of host_.Document() sits inside OnDocument, which posts the work to the
 * document's thread and blocks until it has run. Options and the cached ranking page are shared
 * between server threads under mutex_. When an entry changed the document, the answer waits until
 * its step is durable.
 */
#include "station/StationService.h"

#include <future>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "export/ExportData.h"
#include "export/HtmlExport.h"
#include "forms/SchuetzeRegeln.h"
#include "lists/Ausstehend.h"
#include "scoring/Ranglisten.h"
#include "station/StationAssets.h"

namespace korvane {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kHtml = "text/html; charset=utf-8";

// The pages load only their own script and style; nothing may frame them.
constexpr const char* kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
// The ranking page is the export's page with its style inline.
constexpr const char* kRanglistePolicy =
    "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// A licence number is what the federation hands out: up to nine digits, not 0.
constexpr size_t kMaxLizenzDigits = 9;
// A result and a low shot have at most three digits, as in the dialogs' fields.
constexpr size_t kMaxResultDigits = 3;

// Every JSON answer carries the strict page policy.
StationResponse Json(int status, std::string body) {
    StationResponse r;
    r.status = status;
    r.contentType = kJson;
    r.body = std::move(body);
    r.contentSecurityPolicy = kPolicy;
    return r;
}

// An empty text is not all digits.
bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The digits of a field, or nullopt when it holds anything else or too many.
std::optional<int> Number(std::string_view text, size_t maxDigits) {
    // Trimming first accepts " 87 ". The length is counted after trimming, so "0087" has four
    // digits and fails a three-digit limit.
    text = Trim(text);
    if (!AllDigits(text) || text.size() > maxDigits) return std::nullopt;
    return ParseIntText(text);
}

// Example: header "theme=x; kv=abc" with name "kv" gives "abc". The first matching part wins, and
// the result is empty when no part matches.
std::string CookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const size_t end = header.find(';');
        std::string_view part = Trim(header.substr(0, end));
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        const size_t eq = part.find('=');
        if (eq != std::string_view::npos && Trim(part.substr(0, eq)) == name)
            return std::string(Trim(part.substr(eq + 1)));
    }
    return std::string();
}

// A post must come from the station's own page: a form of another site can send
// neither a JSON body without asking first (which nothing here answers) nor this
// page's origin.
std::optional<StationResponse> CrossSite(const StationRequest& r) {
    // Only the part before ';' is compared, lower-cased, so "Application/JSON; charset=utf-8"
    // passes.
    const std::string type = LowerAscii(Trim(r.contentType.substr(0, r.contentType.find(';'))));
    if (type != "application/json")
        return StationService::Refusal(415,
                                       "Die Anfrage wurde abgelehnt: Eingaben kommen nur "
                                       "von der Seite der Station.");
    if (!r.secFetchSite.empty() && r.secFetchSite != "same-origin")
        return StationService::Refusal(403,
                                       "Die Anfrage wurde abgelehnt: sie kommt von einer "
                                       "anderen Seite.");
    if (!r.origin.empty() && r.origin != "http://" + r.host)
        return StationService::Refusal(403,
                                       "Die Anfrage wurde abgelehnt: sie kommt von einer "
                                       "anderen Seite.");
    return std::nullopt;
}

// A result or low shot of 0 is sent as an empty string, not "0".
void WriteSchuetze(JsonWriter& w, const StationSchuetze& s) {
    w.Key("schuetze").Begin();
    w.Field("lizenz", s.lizenz)
        .Field("name", s.name)
        .Field("sektion", s.sektion)
        .Field("kurs", s.kurs)
        .Field("resultat", s.punkte > 0 ? Format("%d", s.punkte) : std::string())
        .Field("tiefschuss", s.tiefschuss > 0 ? Format("%d", s.tiefschuss) : std::string())
        .Field("neu", s.neu)
        .Field("bisher", s.bisher);
    w.End();
}

void WriteZeilen(JsonWriter& w, const std::vector<StationZeile>& zeilen) {
    w.Key("eintraege").BeginList();
    for (const StationZeile& z : zeilen) {
        w.Begin();
        w.Field("lizenz", z.lizenz)
            .Field("name", z.name)
            .Field("sektion", z.sektion)
            .Field("resultat", z.resultat)
            .Field("zeit", z.zeit);
        w.End();
    }
    w.EndList();
}

StationResponse Unavailable() {
    return StationService::Refusal(503,
                                   "Der PC nimmt gerade keine Eingaben an. Bitte später "
                                   "nochmals versuchen.");
}

}  // namespace

// Example: change count 42 with unsaved changes gives "42-1". The key moves with every change and
// also when saving clears the modified flag.
std::string DocumentStateKey(const CKVDoc& doc) {
    return Format("%llu-%d", static_cast<unsigned long long>(doc.ChangeCount()),
                  doc.IsModified() ? 1 : 0);
}

StationService::StationService(StationDocument& host, const Clock& clock, RandomSource& random,
                               StationOptions options)
    : host_(host), access_(clock, random), book_(clock), options_(options) {}

StationService::~StationService() = default;

void StationService::SetOptions(const StationOptions& options) {
    std::lock_guard lock(mutex_);
    options_ = options;
}

StationOptions StationService::Options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void StationService::DocumentReplaced() {
    book_.Clear();
}

StationResponse StationService::Refusal(int status, const std::string& message) {
    JsonWriter w;
    w.Begin().Field("ok", false).Field("fehler", message).End();
    return Json(status, w.Text());
}

// The task sits in a shared_ptr because std::function needs a copyable callable. The call blocks
// until the work has run, so callers may capture locals by reference. It returns false when the
// post is refused or the future reports a future_error. Any other exception from the work is
// rethrown by get.
bool StationService::OnDocument(std::function<void()> work) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    std::future<void> done = task->get_future();
    if (!host_.Post([task] { (*task)(); })) return false;
    try {
        done.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

StationResponse StationService::Handle(const StationRequest& r) {
    // The size is checked before anything else, so no larger body is parsed.
    if (r.body.size() > kMaxBody) return Refusal(413, "Die Anfrage ist zu gross.");
    if (r.method == "GET" || r.method == "HEAD") {
        if (r.path == "/api/station") {
            const StationAccess::Checked station =
                access_.Check(CookieValue(r.cookie, kCookieName));
            // An unknown or missing cookie is not an error here: the answer is 200 with angemeldet
            // false.
            if (!station.stationId) {
                JsonWriter w;
                w.Begin().Field("ok", true).Field("angemeldet", false).End();
                return Json(200, w.Text());
            }
            return State(station);
        }
        if (r.path == "/api/stand") return Stand();
        if (r.path == "/rangliste") return Rangliste();
        return Page(r);
    }
    if (r.method != "POST") return Refusal(405, "Diese Anfrage kennt der Dienst nicht.");
    // The origin and content type are checked before the body is parsed.
    if (auto refused = CrossSite(r)) return *refused;
    const std::optional<JsonObject> body = JsonObject::Parse(r.body);
    if (!body) return Refusal(400, "Die Anfrage ist nicht lesbar.");
    // Joining is the only post that needs no station cookie.
    if (r.path == "/api/anmelden") return Join(r);
    const StationAccess::Checked station = access_.Check(CookieValue(r.cookie, kCookieName));
    if (!station.stationId) return Refusal(401, station.error);
    if (r.path == "/api/lizenz") return Lookup(station, *body);
    if (r.path == "/api/eintrag") return Enter(station, *body);
    return Refusal(404, "Diese Anfrage kennt der Dienst nicht.");
}

StationResponse StationService::Page(const StationRequest& r) {
    // "/" is served as index.html.
    const StationAsset* asset = FindStationAsset(r.path == "/" ? "/index.html" : r.path);
    if (!asset) return Refusal(404, "Diese Seite gibt es nicht.");
    // The script exists as an asset but is refused while the ranking is off.
    if (r.path == "/rangliste.js" && !Options().rangliste)
        return Refusal(404, "Die Rangliste ist ausgeschaltet.");
    StationResponse response;
    response.contentType = asset->contentType;
    response.body.assign(asset->data, asset->size);
    response.contentSecurityPolicy = kPolicy;
    return response;
}

StationResponse StationService::Join(const StationRequest& r) {
    // Dereferencing cannot fail: Handle has already parsed the same body before calling this.
    const JsonObject body = *JsonObject::Parse(r.body);
    const std::optional<std::string> name = body.Text("name");
    const std::optional<std::string> code = body.Text("code");
    if (!name || !code) return Refusal(400, "Bitte Name und Code eingeben.");
    const StationAccess::Joined joined = access_.Join(*name, *code, r.remoteAddress);
    // 429 when access_ reports the address blocked, 403 for any other failure.
    if (joined.token.empty()) return Refusal(joined.blocked ? 429 : 403, joined.error);
    StationResponse response = State(access_.Check(joined.token));
    // HttpOnly keeps the token away from page scripts. SameSite=Strict keeps other sites' requests
    // from sending it.
    response.setCookie =
        std::string(kCookieName) + "=" + joined.token + "; Path=/; HttpOnly; SameSite=Strict";
    return response;
}

StationResponse StationService::State(const StationAccess::Checked& station) {
    std::vector<StationZeile> zeilen;
    int letzte = 0;
    // Both values are read in one task, so they belong to the same state of the book.
    if (!OnDocument([&] {
            zeilen = book_.LetzteEintraege(host_.Document(), station.stationId);
            letzte = book_.LetzteLizenz(station.stationId);
        }))
        return Unavailable();
    JsonWriter w;
    w.Begin().Field("ok", true).Field("angemeldet", true).Field("station", station.name);
    w.Field("letzte", letzte);
    WriteZeilen(w, zeilen);
    w.End();
    return Json(200, w.Text());
}

StationResponse StationService::Lookup(const StationAccess::Checked&, const JsonObject& body) {
    const std::optional<std::string> text = body.Text("lizenz");
    // The licence must be 1 to 9 digits and positive, so "0" and "000" are refused.
    const std::optional<int> lizenz = text ? Number(*text, kMaxLizenzDigits) : std::nullopt;
    if (!lizenz || *lizenz <= 0)
        return Refusal(400, "Die Lizenznummer besteht nur aus Ziffern (höchstens 9).");
    StationBook::Lookup found;
    if (!OnDocument([&] { found = book_.Nachschlagen(host_.Document(), *lizenz); }))
        return Unavailable();
    if (!found.found) return Refusal(404, found.fehler);
    JsonWriter w;
    w.Begin().Field("ok", true);
    WriteSchuetze(w, found.schuetze);
    w.End();
    return Json(200, w.Text());
}

StationResponse StationService::Enter(const StationAccess::Checked& station,
                                      const JsonObject& body) {
    StationEintrag e;
    const std::optional<std::string> lizenz = body.Text("lizenz");
    const std::optional<std::string> resultat = body.Text("resultat");
    // An absent low shot counts as empty text, which means 0. A present value that is not text,
    // for example true, gives nullopt and is refused below.
    const std::optional<std::string> tiefschuss =
        body.Has("tiefschuss") ? body.Text("tiefschuss") : std::optional<std::string>("");
    const std::optional<std::vector<std::string>> bestaetigt = body.Texts("bestaetigt");
    const std::optional<bool> korrektur =
        body.Has("korrektur") ? body.Flag("korrektur") : std::optional<bool>(false);
    const std::optional<int> l = lizenz ? Number(*lizenz, kMaxLizenzDigits) : std::nullopt;
    if (!l || *l <= 0)
        return Refusal(400, "Die Lizenznummer besteht nur aus Ziffern (höchstens 9).");
    const std::optional<int> p = resultat ? Number(*resultat, kMaxResultDigits) : std::nullopt;
    if (!p) return Refusal(400, "Das Resultat besteht nur aus Ziffern (höchstens 3).");
    // Blank text keeps 0; otherwise the digits must pass the three-digit limit.
    std::optional<int> t = 0;
    if (!tiefschuss)
        t.reset();
    else if (!Trim(*tiefschuss).empty())
        t = Number(*tiefschuss, kMaxResultDigits);
    if (!t) return Refusal(400, "Der Tiefschuss besteht nur aus Ziffern (höchstens 3).");
    // bestaetigt must be a list of strings with at most 8 items, and korrektur, when present, must
    // be a flag.
    if (!bestaetigt || !korrektur || bestaetigt->size() > 8)
        return Refusal(400, "Die Anfrage ist nicht lesbar.");
    e.lizenz = *l;
    e.punkte = *p;
    e.tiefschuss = ParseIntText(TiefschussText(Format("%d", *t)));
    e.bestaetigt = *bestaetigt;
    e.korrektur = *korrektur;

    StationBook::Result result;
    std::optional<uint64_t> seq;
    std::vector<StationZeile> zeilen;
    // Checking, committing and reading the lines run as one task. No other document work comes
    // between them, and the lines already include the new entry. A step is committed only when the
    // document changed.
    if (!OnDocument([&] {
            result = book_.Eintragen(host_.Document(), station.stationId, station.name, e);
            if (result.status == StationBook::Result::kGespeichert) {
                if (result.changed) seq = host_.Commit(result.stepName);
                zeilen = book_.LetzteEintraege(host_.Document(), station.stationId);
            }
        }))
        return Unavailable();
    // Every error from the book is answered as 404 with its message.
    if (result.status == StationBook::Result::kFehler) return Refusal(404, result.meldung);
    JsonWriter w;
    w.Begin().Field("ok", true);
    // The station answers by sending the entry again with the accepted keys in bestaetigt.
    if (result.status == StationBook::Result::kFrage) {
        w.Field("status", "frage").Key("fragen").BeginList();
        for (const StationFrage& f : result.fragen)
            w.Begin().Field("key", f.key).Field("text", f.text).End();
        w.EndList().End();
        return Json(200, w.Text());
    }
    // The wait runs on the server's thread, not the document's. If the journal cannot be written,
    // the entry stays in the document but the station gets 500.
    if (seq && !host_.WaitDurable(*seq))
        return Refusal(500,
                       "Das Resultat ist im Programm, aber das Journal kann nicht auf die "
                       "Festplatte geschrieben werden. Bitte am PC melden.");
    // Records the saved text with the time of the newest line, for example "Muster Hans: 87,
    // 10:32".
    access_.NoteEntry(station.stationId,
                      zeilen.empty() ? result.meldung : result.meldung + ", " + zeilen[0].zeit);
    w.Field("status", "gespeichert").Field("text", result.meldung);
    WriteZeilen(w, zeilen);
    w.End();
    return Json(200, w.Text());
}

StationResponse StationService::Stand() {
    // The page's script compares this key with its data-stand to decide when to reload.
    if (!Options().rangliste) return Refusal(404, "Die Rangliste ist ausgeschaltet.");
    std::string key;
    if (!OnDocument([&] { key = DocumentStateKey(host_.Document()); })) return Unavailable();
    JsonWriter w;
    w.Begin().Field("ok", true).Field("stand", key).End();
    return Json(200, w.Text());
}

// The page is built at most once per document state. Only when the key differs from the cached one
// is the competition copied on the document's thread. The rankings and HTML are then built here
// from the copy, so the document's thread is held only for the copy.
StationResponse StationService::Rangliste() {
    if (!Options().rangliste) return Refusal(404, "Die Rangliste ist ausgeschaltet.");
    std::string key;
    std::shared_ptr<CKVDoc> copy;
    {
        std::string known;
        {
            std::lock_guard lock(mutex_);
            known = pageKey_;
        }
        // The copy is made on the document's thread; the rankings are computed here.
        if (!OnDocument([&] {
                key = DocumentStateKey(host_.Document());
                // Same state as the cached page: no copy is made, and the cached page is served
                // below.
                if (key == known) return;
                copy = std::make_shared<CKVDoc>();
                copy->CopyCompetitionFrom(host_.Document());
            }))
            return Unavailable();
    }
    std::shared_ptr<const std::string> page;
    if (copy) {
        // What the live page shows: whoever has no result yet is counted, not ranked.
        std::string html =
            HtmlText(CollectExportData(*copy, ComputeRankings(*copy), ExportUmfang::NurMitResultat),
                     {ExportStand::Provisorisch, std::nullopt, 0, AusstehendZeile(*copy)});
        // The page reloads itself when the data change (the script asks for the state).
        const size_t end = html.rfind("</body>");
        const std::string script =
            "<script src=\"/rangliste.js\" data-stand=\"" + key + "\"></script>\n";
        html.insert(end == std::string::npos ? html.size() : end, script);
        page = std::make_shared<const std::string>(std::move(html));
        // The key and the page are replaced together under the lock, so a later reader never pairs
        // a new key with an old page.
        std::lock_guard lock(mutex_);
        pageKey_ = key;
        page_ = page;
    } else {
        std::lock_guard lock(mutex_);
        // Only the shared_ptr is copied under the lock; the body is copied after it is released.
        page = page_;
    }
    StationResponse response;
    response.contentType = kHtml;
    response.body = *page;
    response.contentSecurityPolicy = kRanglistePolicy;
    return response;
}

}  // namespace korvane
