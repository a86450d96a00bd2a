#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Records.h"

namespace korvane {

class CKVDoc;

// The event data as the file holds them.
struct UndoEventData {
    std::string verein;
    std::string datum;
    int jahr = 0;
    std::string county;
    int kranzkurs[7] = {};

    bool operator==(const UndoEventData&) const = default;
};
UndoEventData EventDataOf(const CKVDoc& doc);
void SetEventData(CKVDoc& doc, const UndoEventData& event);

template <typename Record>
using SharedRecords = std::vector<std::shared_ptr<const Record>>;

// One state of the history: what the file would hold. A record that did not change
// between two states is the same object in both.
struct UndoState {
    std::string name;  // of the step that led here
    UndoEventData event;
    SharedRecords<_sektion> sektionen;
    SharedRecords<_gruppe> gruppen;
    SharedRecords<_schuetze> schuetzen;
    int nextSektion = 1;
    int nextGruppe = 1;
    int nextSchuetze = 1;
    size_t bytes = 0;        // the pointer lists and the records first copied here
    size_t recordBytes = 0;  // all its records, shared or not
};

// Undo and redo of the changes to a competition. After every command that may change the
// document the window records its state; a state shares the records that did not change
// with the one before, so a step at 20,000 shooters costs its pointers and the records it
// touched, and going back is a copy of the records, not a reload of the file.
class UndoHistory {
public:
    // The oldest steps go when there are more than `maxSteps` or their memory passes
    // `maxBytes`.
    explicit UndoHistory(size_t maxBytes = size_t{64} << 20, size_t maxSteps = 200);
    ~UndoHistory();

    // Starts anew from the document as it is (a file was opened or a new one started);
    // that state is the saved one.
    void Reset(const CKVDoc& doc);
    // After a command: when the document differs from the current state, records a step
    // with this name ("Schütze löschen") and drops what could be redone. True when a step
    // was recorded. With `trim` false the oldest steps beyond the limits stay until Trim:
    // a caller that hands the new step on first (to the journal) lets the history free
    // what it no longer keeps afterwards.
    bool Record(const CKVDoc& doc, const std::string& name, bool trim = true);
    // Drops the oldest steps while there are more than the limits allow.
    void Trim();
    // The document now matches the file. Computed figures the lists refreshed since the
    // last step are taken into the current state, so undoing back to it gives the file.
    void MarkSaved(const CKVDoc& doc);

    bool CanUndo() const { return index_ > 0; }
    bool CanRedo() const { return index_ + 1 < states_.size(); }
    // The name of the step Undo or Redo would take back or do again; empty without one.
    std::string UndoName() const;
    std::string RedoName() const;
    // Puts the document into the state before (after) the step. The document is modified
    // unless that state is the saved one. False when there is nothing to do.
    bool Undo(CKVDoc& doc);
    bool Redo(CKVDoc& doc);

    // The state the document is in (after the last step, undo or redo); null before the
    // first Reset. It stays valid while it is held, also once the history dropped it.
    std::shared_ptr<const UndoState> Current() const;

    size_t StepCount() const { return states_.empty() ? 0 : states_.size() - 1; }
    // What the kept states hold beyond the document itself, roughly.
    size_t MemoryBytes() const;

private:
    using State = UndoState;
    static std::shared_ptr<State> Capture(const CKVDoc& doc, const State* before, bool& changed);
    void Restore(CKVDoc& doc, const State& state) const;

    size_t maxBytes_;
    size_t maxSteps_;
    std::vector<std::shared_ptr<State>> states_;
    size_t index_ = 0;
    std::optional<size_t> saved_;
};

}  // namespace korvane
