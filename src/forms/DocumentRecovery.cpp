#include "forms/DocumentRecovery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "core/WholeFile.h"
#include "files/DocumentFiles.h"
#include "files/KrvWriter.h"
#include "forms/DocumentSteps.h"
#include "forms/StepRecord.h"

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
    worker_.Flush();
    // Nothing to recover from a journal that holds no step after its base.
    if (journal_ && journal_->StepsSinceStart() == 0 && !continued_) journal_->Remove();
    journal_.reset();
}

void DocumentRecovery::Connect(DocumentSteps& steps) {
    // The session's id names the journal, so the session is opened now (before the
    // worker's first job). A folder that cannot be made leaves the journal without a
    // path: its writes fail and are told.
    store_.Open();
    journal_ = std::make_unique<Journal>(store_.JournalPath());
    steps_ = &steps;
    steps.AttachJournal(journal_.get(), doc_);
}

void DocumentRecovery::Check() {
    if (steps_ && doc_.ChangeCount() != steps_->CommittedChanges()) return;
    // Only writes of the copy fail (a removal does not report); a copy that failed is
    // written again on the interval until one works, which ends the warning.
    switch (
        policy_.Look(doc_.IsModified(), doc_.ChangeCount(), clock_.TickMs(), worker_.Failing())) {
        case RecoveryStep::Write: {
            const auto start = std::chrono::steady_clock::now();
            auto snapshot = std::make_shared<RecoverySnapshot>(RecoverySnapshot{
                WriteKrvDaten(doc_), doc_.FilePath(), {}, steps_ ? steps_->LastSeq() : 0});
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
    if (journal_) journal_->Remove();
}

void DocumentRecovery::HandRemove() {
    worker_.Hand([this] {
        store_.Remove();
        return 0;
    });
}

void DocumentRecovery::Flush() {
    worker_.Flush();
    if (journal_) journal_->Flush();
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
    const int journalError = journal_ ? journal_->LastError() : 0;
    if (journalError == 0) journalFailureTold_ = false;
    if (journalError != 0 && !journalFailureTold_) {
        journalFailureTold_ = true;
        return RecoveryFailureText(journalError);
    }
    return std::nullopt;
}

bool DocumentRecovery::Failing() {
    return worker_.Failing() || (journal_ && journal_->LastError() != 0);
}

std::string RecoveryFailureText(int error) {
    return Format(
        "Die Wiederherstellungskopie konnte nicht geschrieben werden (%s).\r\n"
        "Nach einem Absturz wären die nicht gespeicherten Änderungen verloren: "
        "bitte die Datei speichern.",
        ErrorText(error).c_str());
}

// How a session's leftovers give its document: a base (the copy, the saved file or the
// whole competition in the journal) and the journal's steps after it.
struct DocumentRecovery::Plan {
    enum class Base { Copy, File, Journal } base = Base::Copy;
    std::string filePath;           // Base::File
    JournalContents journal;        // read from the session's journal
    size_t firstStep = 0;           // the record the replay starts at
    bool continuesJournal = false;  // the restored session writes on in that journal
};

std::optional<DocumentRecovery::Plan> DocumentRecovery::PlanFor(RecoveryCopy& copy) {
    Plan plan;
    if (!copy.journalPath.empty()) plan.journal = ReadJournal(copy.journalPath);
    const std::vector<JournalRecord>& records = plan.journal.records;
    // The journal's last base: everything before it was saved or given up.
    std::optional<size_t> base;
    for (size_t i = records.size(); i-- > 0 && !base;)
        if (KindOfRecord(records[i].bytes) == StepRecordKind::FileBase ||
            KindOfRecord(records[i].bytes) == StepRecordKind::DocumentBase)
            base = i;

    // The copy counts as the state it names only when its bytes are the ones its index
    // describes: a kill between writing the two leaves a newer copy beside an older index.
    bool copyExact = false;
    if (!copy.copyPath.empty() && copy.checksum && copy.journalSeq != 0) {
        WholeFile bytes;
        copyExact =
            bytes.Read(copy.copyPath) == 0 && RecoveryChecksum(bytes.View()) == *copy.checksum;
    }
    if (base && copyExact && records[*base].seq <= copy.journalSeq) {
        for (size_t i = *base; i < records.size(); ++i) {
            if (records[i].seq != copy.journalSeq) continue;
            plan.base = Plan::Base::Copy;
            plan.firstStep = i + 1;
            plan.continuesJournal = true;
            return plan;
        }
    }
    if (base) {
        std::string path;
        BaseStamp stamp;
        const std::string& baseRecord = records[*base].bytes;
        const bool fileBase = ReadFileBase(baseRecord, path, stamp);
        // A file changed since (saved by another program) is no base for the steps.
        if (!fileBase || BaseStampOf(path) == stamp) {
            plan.base = fileBase ? Plan::Base::File : Plan::Base::Journal;
            plan.filePath = path;
            plan.firstStep = fileBase ? *base + 1 : *base;
            plan.continuesJournal = true;
            if (copy.originalPath.empty()) copy.originalPath = path;
            // Without a step after the base there is nothing the file lacks, also not in
            // a copy written before the base (the document was saved since).
            const size_t steps = records.size() - *base - 1;
            if (steps == 0) return std::nullopt;
            return plan;
        }
    }
    if (!copy.copyPath.empty()) {
        // No journal to go on from: the copy alone, as it was written.
        plan.base = Plan::Base::Copy;
        plan.firstStep = records.size();
        plan.continuesJournal = false;
        return plan;
    }
    return std::nullopt;
}

bool DocumentRecovery::Restore(UserPrompt& prompt, const RecoveryCopy& copy, Plan& plan) {
    FileContext context{doc_, prompt, clock_};
    switch (plan.base) {
        case Plan::Base::Copy:
            if (!LoadFile(context, copy.copyPath)) return false;
            break;
        case Plan::Base::File:
            if (!LoadFile(context, plan.filePath)) return false;
            break;
        case Plan::Base::Journal:
            doc_.ClearCompetition();
            break;
    }
    // Each step exactly once, in the order it was made. The records carry checksums: one
    // that cannot be applied ends the replay at the last good state.
    for (size_t i = plan.firstStep; i < plan.journal.records.size(); ++i) {
        const std::string& record = plan.journal.records[i].bytes;
        if (KindOfRecord(record) == StepRecordKind::FileBase || !ApplyRecord(doc_, record)) {
            plan.journal.validBytes = 0;  // not to be continued after this point
            plan.continuesJournal = false;
            break;
        }
    }
    return true;
}

bool DocumentRecovery::OfferCopies(UserPrompt& prompt) {
    // The store is the worker's while it works; at start it has nothing to do.
    Flush();
    for (RecoveryCopy& copy : store_.Orphans()) {
        std::optional<Plan> plan = PlanFor(copy);
        if (!plan) {
            store_.Discard(copy);  // a journal that adds nothing to its file
            continue;
        }
        if (!prompt.Ask("Wiederherstellen?", RecoveryQuestion(copy))) {
            store_.Discard(copy);
            continue;
        }
        if (!Restore(prompt, copy, *plan)) {
            // LoadFile has said why; what cannot be read is of no further use.
            store_.Discard(copy);
            continue;
        }
        doc_.SetFilePath(copy.originalPath);
        doc_.SetTitle(copy.originalPath.empty() ? CKVDoc::kUntitled
                                                : FileNameOf(copy.originalPath));
        doc_.SetModified(true);
        // The session goes on in the files it restored from: its own journal goes first.
        if (journal_) journal_->Remove();
        journal_.reset();
        store_.Adopt(copy);
        // Its numbers go on after every number the copy or the journal taken over named.
        const uint64_t lastSeq = std::max(
            copy.journalSeq, plan->journal.records.empty() ? 0 : plan->journal.records.back().seq);
        if (steps_) journal_ = std::make_unique<Journal>(store_.JournalPath(), lastSeq);
        if (!steps_) {
            // Nobody makes steps: the copy and journal taken over stay as they are.
        } else if (plan->continuesJournal && !plan->journal.records.empty()) {
            journal_->Continue(store_.JournalPath(), plan->journal.validBytes,
                               plan->journal.records.back().seq);
            continued_ = true;
            if (steps_) steps_->Adopt(journal_.get(), doc_);
        } else {
            // A journal to start anew, from the whole restored document.
            steps_->AttachJournal(journal_.get(), doc_);
        }
        if (plan->base == Plan::Base::Copy) policy_.Adopted(doc_.ChangeCount());
        return true;
    }
    return false;
}

}  // namespace korvane
