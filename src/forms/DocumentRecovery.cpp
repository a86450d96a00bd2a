#include "forms/DocumentRecovery.h"

#include <chrono>
#include <cstdio>
#include <memory>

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

void DocumentRecovery::Check() {
    switch (policy_.Look(doc_.IsModified(), doc_.ChangeCount(), clock_.TickMs())) {
        case RecoveryStep::Write: {
            const auto start = std::chrono::steady_clock::now();
            auto snapshot = std::make_shared<RecoverySnapshot>(
                RecoverySnapshot{WriteKrvDaten(doc_), doc_.FilePath(), {}});
            lastFormatMicros_ =
                static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
            if (std::optional<DateTime> now = clock_.Now()) snapshot->time = *now;
            worker_.Hand([this, snapshot] { return store_.Write(*snapshot); });
            break;
        }
        case RecoveryStep::Remove:
            HandRemove();
            break;
        case RecoveryStep::None:
            break;
    }
}

void DocumentRecovery::Discard() {
    policy_.Removed();
    HandRemove();
}

void DocumentRecovery::HandRemove() {
    worker_.Hand([this] {
        store_.Remove();
        return 0;
    });
}

void DocumentRecovery::Flush() {
    worker_.Flush();
}

std::string DocumentRecovery::CopyPath() {
    Flush();
    return store_.CopyPath();
}

int DocumentRecovery::LastError() {
    return worker_.LastError();
}

std::optional<std::string> DocumentRecovery::TakeFailureNotice() {
    if (const std::optional<int> error = worker_.TakeUntoldFailure())
        return RecoveryFailureText(*error);
    return std::nullopt;
}

bool DocumentRecovery::Failing() {
    return worker_.Failing();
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
