#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/Journal.h"
#include "forms/DocumentSteps.h"
#include "station/StationQueue.h"
#include "station/StationService.h"
#include "support/RecordBuilders.h"

namespace korvane::test {

// The competition of the station tests: `sections` sections of four-shooter groups, the
// shooters in courses 1 to 6 without results, licences 5000 and up.
inline void MakeStationCompetition(CKVDoc& doc, int sections, int shooters) {
    doc.SetNewDocumentValues(FixedClock(DateTime::Date(2024, 6, 1)));
    doc.verein = "SG Quarnholt";
    for (int i = 0; i < sections; ++i) {
        _sektion s;
        s.name = "Schiessverein Nr. " + std::to_string(i + 1);
        s.vereinsnummer = "1.19.0.06." + std::to_string(100 + i);
        s.kursbestand = shooters / sections;
        doc.AddSektion(std::move(s));
    }
    int gruppe = 0;
    for (int i = 0; i < shooters; ++i) {
        const int sektion =
            static_cast<int>(doc.SektionAt(static_cast<size_t>((i / 4) % sections)).id);
        if (i % 4 == 0) gruppe = AddGruppe(doc, sektion, "Gruppe " + std::to_string(i / 4));
        AddSchuetze(doc, {.name = "Name" + std::to_string(i),
                          .vorname = i % 3 ? "J\xfcrg" : "Lea",
                          .sektion = sektion,
                          .kurs = 1 + i % 6,
                          .gruppe = gruppe,
                          .lizenz = 5000 + i});
    }
    doc.SetModified(false);
}

// The document's owner of the loopback tests: a thread of its own runs the work as the
// window's event loop would, each entry is a step of a real history with a real journal.
class ThreadStationHost : public StationDocument {
public:
    ThreadStationHost(CKVDoc& doc, const std::string& journalPath)
        : doc_(doc), journal_(journalPath), queue_([this] { Wake(); }) {
        steps_.AttachJournal(&journal_, doc_);
        thread_ = std::thread([this] { Loop(); });
    }
    ~ThreadStationHost() override { Stop(); }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        queue_.Close();
    }

    bool Post(std::function<void()> work) override { return queue_.Post(std::move(work)); }
    CKVDoc& Document() override { return doc_; }
    std::optional<uint64_t> Commit(const std::string& name) override {
        stepNames.push_back(name);
        return steps_.Commit(doc_, name);
    }
    bool WaitDurable(uint64_t seq) override { return steps_.WaitDurable(seq); }
    const DocumentSteps& Steps() const { return steps_; }

    std::vector<std::string> stepNames;  // on the host's thread

private:
    void Wake() {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        wake_.notify_all();
    }
    void Loop() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return woken_ || stop_; });
                if (stop_) return;
                woken_ = false;
            }
            queue_.RunPending();
        }
    }

    CKVDoc& doc_;
    DocumentSteps steps_;
    Journal journal_;
    StationQueue queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// A station as a browser is one: its cookie, the page's headers and JSON.
class TestStation {
public:
    TestStation(const std::string& host, int port)
        : client_(host, port), origin_("http://" + host + ":" + std::to_string(port)) {
        client_.set_keep_alive(true);
        // Browsers send without delay; with Nagle's algorithm the body, sent after the
        // headers, would wait for the server's delayed acknowledgement (40 ms).
        client_.set_tcp_nodelay(true);
    }

    httplib::Result Send(const std::string& path, const std::string& body) {
        httplib::Headers headers{{"Origin", origin_}, {"Sec-Fetch-Site", "same-origin"}};
        if (!cookie_.empty()) headers.emplace("Cookie", cookie_);
        return client_.Post(path.c_str(), headers, body, "application/json");
    }

    bool Join(const std::string& name, const std::string& code) {
        auto r = Send("/api/anmelden", R"({"name":")" + name + R"(","code":")" + code + "\"}");
        if (!r || r->status != 200) return false;
        const std::string set = r->get_header_value("Set-Cookie");
        cookie_ = set.substr(0, set.find(';'));
        return true;
    }

    // Enters a result, confirming whatever is asked; the answer's body, empty when the
    // connection failed.
    std::string Enter(int lizenz, int punkte, bool confirm = true) {
        const std::string base = R"({"lizenz":")" + std::to_string(lizenz) + R"(","resultat":")" +
                                 std::to_string(punkte) + "\"";
        auto r = Send("/api/eintrag", base + "}");
        if (!r) return {};
        if (!confirm || r->body.find("\"frage\"") == std::string::npos) return r->body;
        std::string keys;
        size_t at = 0;
        while ((at = r->body.find("\"key\":\"", at)) != std::string::npos) {
            at += 7;
            keys += (keys.empty() ? "\"" : ",\"") + r->body.substr(at, r->body.find('"', at) - at) +
                    "\"";
        }
        r = Send("/api/eintrag", base + R"(,"bestaetigt":[)" + keys + "]}");
        return r ? r->body : std::string();
    }

    httplib::Client& Client() { return client_; }

private:
    httplib::Client client_;
    std::string origin_;
    std::string cookie_;
};

}  // namespace korvane::test
