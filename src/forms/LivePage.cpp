#include "forms/LivePage.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "core/SettingsKeys.h"
#include "core/Text.h"
#include "export/Export.h"
#include "scoring/Ranglisten.h"

namespace korvane {

LivePageSettings ReadLivePageSettings(const SettingsStore& store) {
    return {settings::kLiveSeiteAn.Read(store) != 0, settings::kLiveSeiteOrdner.Read(store),
            std::clamp(settings::kLiveSeiteSekunden.Read(store), kLivePageMinSeconds,
                       kLivePageMaxSeconds)};
}

void WriteLivePageSettings(SettingsStore& store, const LivePageSettings& s) {
    settings::kLiveSeiteAn.Write(store, s.on ? 1 : 0);
    settings::kLiveSeiteOrdner.Write(store, s.folder);
    settings::kLiveSeiteSekunden.Write(store, s.intervalSeconds);
}

std::optional<std::string> LivePageSettingsError(const LivePageSettings& s) {
    if (s.intervalSeconds < kLivePageMinSeconds || s.intervalSeconds > kLivePageMaxSeconds)
        return Format("Das Intervall muss zwischen %d und %d Sekunden liegen.", kLivePageMinSeconds,
                      kLivePageMaxSeconds);
    if (!s.on) return std::nullopt;
    if (s.folder.empty()) return "Bitte einen Ordner für die Live-Seite wählen.";
    struct stat st {};
    if (stat(s.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "Der Ordner " + s.folder + " existiert nicht.";
    return std::nullopt;
}

LivePage::LivePage(const CKVDoc& doc, const Clock& clock, LivePageSettings settings)
    : doc_(doc), clock_(clock), settings_(std::move(settings)), shown_(Now()) {
    // What a killed window left of a write in the folder goes at once, not only at the
    // next write (which waits for a change). On the worker: the folder may be slow.
    if (Active())
        worker_.Hand([path = PagePath()] {
            RemoveStaleTemporaries(path);
            return 0;
        });
}

LivePage::Shown LivePage::Now() const {
    return {doc_.ChangeCount(), doc_.IsModified()};
}

void LivePage::Configure(LivePageSettings settings) {
    settings_ = std::move(settings);
    if (Active()) Write();
}

void LivePage::Adopt() {
    shown_ = Now();
}

void LivePage::Check() {
    if (!Active()) return;
    // A page that failed is tried again when the interval is up, changed or not.
    if (Now() == shown_ && !worker_.Failing()) return;
    const uint64_t intervalMs =
        static_cast<uint64_t>(std::max(settings_.intervalSeconds, 1)) * 1000;
    if (lastWriteMs_ && clock_.TickMs() - *lastWriteMs_ < intervalMs) return;
    Write();
}

void LivePage::Saved() {
    if (Active()) Write();
}

std::string LivePage::PagePath() const {
    std::string path = settings_.folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + kLivePageFileName;
}

void LivePage::Write() {
    // The page is made off this thread, from a copy: the user goes on changing the
    // document meanwhile.
    auto copy = std::make_shared<CKVDoc>();
    copy->CopyCompetitionFrom(doc_);
    const std::optional<DateTime> time = clock_.Now();
    worker_.Hand([copy, time, path = PagePath()] {
        // The file in the folder is the program's own: a FIFO or link put in its place is
        // replaced, never written through (a FIFO without a reader would hold the worker).
        const auto failure =
            ExportLivePage(*copy, ComputeRankings(*copy), ExportStand::Provisorisch, time, path,
                           FileKind::OwnFile);
        return failure ? failure->error : 0;
    });
    shown_ = Now();
    lastWriteMs_ = clock_.TickMs();
}

std::optional<std::string> LivePage::TakeFailureNotice() {
    if (const std::optional<int> error = worker_.TakeUntoldFailure())
        return LivePageFailureText(PagePath(), *error);
    return std::nullopt;
}

std::string LivePageFailureText(const std::string& path, int error) {
    return "Die Live-Seite konnte nicht geschrieben werden:\r\n" + path + "\r\n\r\n" +
           ErrorText(error) +
           "\r\n\r\nSie wird weiter versucht; diese Meldung kommt erst wieder, wenn sie "
           "zwischendurch geschrieben werden konnte.";
}

}  // namespace korvane
