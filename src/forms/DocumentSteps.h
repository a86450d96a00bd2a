#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "forms/StepRecord.h"
#include "forms/UndoHistory.h"

namespace korvane {

class CKVDoc;
class Journal;

// The steps of the document: its undo history, and the journal every step goes into so
// that a crash loses none of them. Everything here runs on the document's thread (the
// window's): a step is what changed since the last one, so two sources of changes (the
// fast entry, an entry station) must each commit their change before the other makes
// one. Appending to the journal costs the step's encoding; the journal's own thread
// writes it, and only a thread that must answer after the disk (a station's request)
// waits for it with WaitDurable.
//
// In the window, DocumentRecovery::Connect attaches the session's journal. A station's
// entry: on the document's thread, wait while HasUncommittedChanges (a dialog of the
// window is at work), change the document, Commit(doc, "Resultat von Tisch 2: Muster
// Hans"), and hand the sequence number to the request's thread for WaitDurable. The
// fast entry commits each entry itself, so the two never share a step.
class DocumentSteps {
public:
    explicit DocumentSteps(size_t maxBytes = size_t{64} << 20, size_t maxSteps = 200);
    ~DocumentSteps();
    DocumentSteps(const DocumentSteps&) = delete;
    DocumentSteps& operator=(const DocumentSteps&) = delete;

    // From now on every step goes into `journal` (null: none), which starts anew from the
    // document as it is.
    void AttachJournal(Journal* journal, const CKVDoc& doc);

    // Starts anew from the document as it is (a file was opened or a new one started);
    // the journal starts anew from it.
    void Reset(const CKVDoc& doc);
    // The document now matches its file; the journal starts anew from the file.
    void MarkSaved(const CKVDoc& doc);
    // The document was restored from a killed session's copy and journal: the history
    // starts anew from it and the steps go on in `journal`, which took that journal over.
    void Adopt(Journal* journal, const CKVDoc& doc);

    // After a command: when the document differs from the last step, records a step with
    // this name and appends it to the journal. Returns the journal's sequence number of
    // the step (0 without a journal), nullopt when nothing changed.
    std::optional<uint64_t> Commit(CKVDoc& doc, const std::string& stepName);
    // Undo and redo are journalled as the change they make. False when there is nothing
    // to do.
    bool Undo(CKVDoc& doc);
    bool Redo(CKVDoc& doc);

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    std::string UndoName() const { return history_.UndoName(); }
    std::string RedoName() const { return history_.RedoName(); }
    size_t StepCount() const { return history_.StepCount(); }
    const UndoHistory& History() const { return history_; }

    // From any thread: blocks until the journal record `seq` is on disk. False when its
    // write failed or there is no journal; the caller must then not say it is safe.
    bool WaitDurable(uint64_t seq);
    // The sequence number of the last record handed to the journal; 0 without one.
    uint64_t LastSeq() const { return lastSeq_; }
    // The document's change count when its state was last taken (a step, undo, redo, a
    // reset); a document whose count differs holds changes no step holds yet.
    uint64_t CommittedChanges() const { return committedChanges_; }
    // The document holds changes no step holds yet (a dialog of the window is at work):
    // a change from elsewhere (an entry station) waits until they are committed, so that
    // no step mixes the two.
    bool HasUncommittedChanges(const CKVDoc& doc) const;

private:
    // Hands the change from the last journalled state to the current one to the journal.
    uint64_t Journalize();
    void StartJournal(const std::string& filePath);

    UndoHistory history_;
    Journal* journal_ = nullptr;
    std::shared_ptr<const UndoState> journalled_;  // the state the journal has reached
    StepIds ids_;                                  // of that state
    uint64_t lastSeq_ = 0;
    uint64_t committedChanges_ = 0;
};

}  // namespace korvane
