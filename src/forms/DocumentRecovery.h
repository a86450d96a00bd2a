#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/Journal.h"
#include "files/RecoveryStore.h"
#include "forms/NewestJobWorker.h"
#include "forms/RecoveryPolicy.h"

namespace korvane {

class CKVDoc;
class Clock;
class DocumentSteps;
class UserPrompt;

// The recovery copy and the journal of the window's document. Every step goes into the
// journal at once (DocumentSteps, written by the journal's own thread); the copy is the
// periodic base, so that a start after a crash replays only the steps after it. Check
// runs on the window's timer and after every command: the policy decides, the
// document's text is made on the calling thread (a few milliseconds at 600 shooters)
// and a worker thread writes and syncs it, so that a slow disk never holds up typing.
// The files live in the program folder's recovery folder (RecoveryStore), never next to
// the user's file.
class DocumentRecovery {
public:
    DocumentRecovery(CKVDoc& doc, const Clock& clock, std::string folder,
                     RecoveryDelays delays = {});
    // Finishes the work in hand. A copy or journal that is still wanted stays for the next
    // start; a journal without steps goes.
    ~DocumentRecovery();
    DocumentRecovery(const DocumentRecovery&) = delete;
    DocumentRecovery& operator=(const DocumentRecovery&) = delete;

    // From now on the steps go into this session's journal, which starts from the
    // document as it is; a restored document continues the journal it came from. Called
    // once, before the first Check.
    void Connect(DocumentSteps& steps);

    // Writes or removes the copy when the policy says so; a copy that could not be
    // written (a full disk) is tried again each quiet time, changed or not. A document
    // with changes that no step holds yet (a dialog is still at work) waits: the copy
    // holds a journalled state, so that the steps after it replay exactly.
    void Check();
    // The close went on without saving: the copy and the journal go now.
    void Discard();
    // Waits until the worker has done everything handed to it (the close, the tests).
    void Flush();

    // At start: offers what each session that no longer runs left (its copy and the
    // steps of its journal after it; without a copy, its saved file or new document and
    // the journal's steps), newest first, until one is taken. Yes restores it as a
    // modified document under its original path and title; No removes it. True when the
    // document was restored.
    bool OfferCopies(UserPrompt& prompt);

    const RecoveryDelays& Delays() const { return policy_.Delays(); }
    // Where this session's copy is written; empty before the first write.
    std::string CopyPath();
    // The errno of the last write or removal that failed, 0 when the last one worked.
    int LastError();
    // Without waiting for the worker: the message for a write that failed, once for each
    // run of failures (a write that works again ends the run); nullopt otherwise. The
    // window shows it, so that nobody relies on a copy that is not there.
    std::optional<std::string> TakeFailureNotice();
    // Without waiting: the last write or removal of the copy, or the last write of the
    // journal, failed.
    bool Failing();
    // Microseconds the last Check took to make the document's text.
    uint64_t LastFormatMicros() const { return lastFormatMicros_; }

private:
    struct Plan;
    void HandRemove();
    std::optional<Plan> PlanFor(RecoveryCopy& copy);
    bool Restore(UserPrompt& prompt, const RecoveryCopy& copy, Plan& plan);

    CKVDoc& doc_;
    const Clock& clock_;
    RecoveryPolicy policy_;
    uint64_t lastFormatMicros_ = 0;
    DocumentSteps* steps_ = nullptr;
    bool journalFailureTold_ = false;
    bool continued_ = false;            // the journal goes on from a killed session's
    RecoveryStore store_;               // the worker's while it works
    std::unique_ptr<Journal> journal_;  // from Connect on
    // Declared last: its jobs use the store, so it finishes them before the store goes.
    NewestJobWorker worker_;
};

// "Nicht gespeicherte Änderungen von <Datei> vom <dd.mm.yyyy HH:MM> wiederherstellen?"
std::string RecoveryQuestion(const RecoveryCopy& copy);
// What the window says when the copy cannot be written (`error` an errno).
std::string RecoveryFailureText(int error);

}  // namespace korvane
