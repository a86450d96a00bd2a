#include "forms/DocumentRecovery.h"

#include <chrono>
#include <cstdio>

#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "files/DocumentFiles.h"
#include "files/KrvWriter.h"

namespace korvane {

std::string RecoveryQuestion(const RecoveryCopy& copy) {
    const std::string name =
        copy.originalPath.empty() ? CKVDoc::kUntitled : FileNameOf(copy.originalPath);
    char clock[8] = "";
    std::snprintf(clock, sizeof clock, "%02d:%02d", copy.time.hour % 100, copy.time.minute % 100);
    return "Nicht gespeicherte Änderungen von " + name + " vom " + FormatDate(copy.time) + " " +
           clock + " wiederherstellen?";
}

DocumentRecovery::DocumentRecovery(CKVDoc& doc, const Clock& clock, std::string folder,
                                   RecoveryDelays delays)
    : doc_(doc), clock_(clock), policy_(delays), store_(std::move(folder)) {}

DocumentRecovery::~DocumentRecovery() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DocumentRecovery::Check() {
    switch (policy_.Look(doc_.IsModified(), doc_.ChangeCount(), clock_.TickMs())) {
        case RecoveryStep::Write: {
            const auto start = std::chrono::steady_clock::now();
            Job job{true, {WriteKrvDaten(doc_), doc_.FilePath(), {}}};
            lastFormatMicros_ =
                static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
            if (std::optional<DateTime> now = clock_.Now()) job.snapshot.time = *now;
            Hand(std::move(job));
            break;
        }
        case RecoveryStep::Remove:
            Hand(Job{});
            break;
        case RecoveryStep::None:
            break;
    }
}

void DocumentRecovery::Discard() {
    policy_.Removed();
    Hand(Job{});
}

void DocumentRecovery::Hand(Job job) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(job);
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void DocumentRecovery::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
        if (!pending_) break;  // stopped with nothing left to do
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        int error = 0;
        if (job.write)
            error = store_.Write(job.snapshot);
        else
            store_.Remove();
        lock.lock();
        lastError_ = error;
        if (error == 0) failureTold_ = false;
        busy_ = false;
        idle_.notify_all();
    }
}

void DocumentRecovery::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::string DocumentRecovery::CopyPath() {
    Flush();
    return store_.CopyPath();
}

int DocumentRecovery::LastError() {
    Flush();
    return lastError_;
}

std::optional<std::string> DocumentRecovery::TakeFailureNotice() {
    std::lock_guard lock(mutex_);
    if (lastError_ == 0 || failureTold_) return std::nullopt;
    failureTold_ = true;
    return RecoveryFailureText(lastError_);
}

bool DocumentRecovery::Failing() {
    std::lock_guard lock(mutex_);
    return lastError_ != 0;
}

std::string RecoveryFailureText(int error) {
    return Format(
        "Die Wiederherstellungskopie konnte nicht geschrieben werden (%s).\r\n"
        "Nach einem Absturz wären die nicht gespeicherten Änderungen verloren: "
        "bitte die Datei speichern.",
        ErrorText(error).c_str());
}

bool DocumentRecovery::OfferCopies(UserPrompt& prompt) {
    // The store is the worker's while it works; at start it has nothing to do.
    Flush();
    for (const RecoveryCopy& copy : store_.Orphans()) {
        if (!prompt.Ask("Wiederherstellen?", RecoveryQuestion(copy))) {
            store_.Discard(copy);
            continue;
        }
        FileContext context{doc_, prompt, clock_};
        if (!LoadFile(context, copy.copyPath)) {
            // LoadFile has said why; a copy that cannot be read is of no further use.
            store_.Discard(copy);
            continue;
        }
        doc_.SetFilePath(copy.originalPath);
        doc_.SetTitle(copy.originalPath.empty() ? CKVDoc::kUntitled
                                                : FileNameOf(copy.originalPath));
        doc_.SetModified(true);
        store_.Adopt(copy);
        policy_.Adopted(doc_.ChangeCount());
        return true;
    }
    return false;
}

}  // namespace korvane
