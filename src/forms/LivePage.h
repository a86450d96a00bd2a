#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/NewestJobWorker.h"

namespace korvane {

class CKVDoc;
class Clock;
class SettingsStore;

// The live page as the settings box sets it.
struct LivePageSettings {
    bool on = false;
    std::string folder;
    int intervalSeconds = 30;  // while entering, at most one write in this time
    bool operator==(const LivePageSettings&) const = default;
};

// The page's one file in the folder: the name a web server serves for the folder itself.
inline constexpr const char* kLivePageFileName = "index.html";
// The interval the settings box offers.
inline constexpr int kLivePageMinSeconds = 5;
inline constexpr int kLivePageMaxSeconds = 3600;

LivePageSettings ReadLivePageSettings(const SettingsStore& store);
void WriteLivePageSettings(SettingsStore& store, const LivePageSettings& settings);
// What the settings box says before it takes the values (a page that is on needs an
// existing folder); nullopt when they are fine.
std::optional<std::string> LivePageSettingsError(const LivePageSettings& settings);

// The window's web page of the rankings that follows the entry, for a shared or synced
// folder or a web server: the export's page with "Stand" and a reload hint, as
// "index.html" in the chosen folder and nothing else there. It is written at once after
// every save, and while the document has changes the page does not show, at most once
// an interval (the first change at once, the last one when the interval is up). The
// competition is copied on the calling thread; the rankings, the page and the write are
// a worker's, so that a large competition never holds up typing. A document that was
// opened or started anew is not written until it is changed or saved: opening last
// year's file to look something up publishes nothing. The temporary files of the page a
// killed program left in the folder go when the page is set up.
class LivePage {
public:
    LivePage(const CKVDoc& doc, const Clock& clock, LivePageSettings settings = {});

    // New settings from the box; a page that is on is written at once, so that the user
    // learns straight away whether the folder takes it.
    void Configure(LivePageSettings settings);
    const LivePageSettings& Settings() const { return settings_; }
    // The document was replaced (opened, new): its state counts as shown.
    void Adopt();
    // On the window's timer and after every command: writes when the page is due.
    void Check();
    // After every save: writes at once.
    void Saved();

    // Waits until the worker has written everything handed to it (the tests).
    void Flush() { worker_.Flush(); }
    // folder/index.html
    std::string PagePath() const;
    // After waiting: the errno of the last write, 0 when it worked.
    int LastError() { return worker_.LastError(); }
    // Without waiting: the message for a write that failed, once a run of failures (a
    // write that works again ends the run); the page keeps being tried each interval.
    std::optional<std::string> TakeFailureNotice();

private:
    // What the page shows of the document.
    struct Shown {
        uint64_t changes = 0;
        bool modified = false;
        bool operator==(const Shown&) const = default;
    };
    Shown Now() const;
    // On, with a folder: a folder left empty in the settings file never means the
    // current working folder.
    bool Active() const { return settings_.on && !settings_.folder.empty(); }
    void Write();

    const CKVDoc& doc_;
    const Clock& clock_;
    LivePageSettings settings_;
    Shown shown_;
    std::optional<uint64_t> lastWriteMs_;
    NewestJobWorker worker_;
};

// What the window says when the page cannot be written (`error` an errno).
std::string LivePageFailureText(const std::string& path, int error);

}  // namespace korvane
