#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Records.h"

namespace korvane {

class CKVDoc;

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
    // was recorded.
    bool Record(const CKVDoc& doc, const std::string& name);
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

    size_t StepCount() const { return states_.empty() ? 0 : states_.size() - 1; }
    // What the kept states hold beyond the document itself, roughly.
    size_t MemoryBytes() const;

private:
    struct State;
    static std::unique_ptr<State> Capture(const CKVDoc& doc, const State* before, bool& changed);
    void Restore(CKVDoc& doc, const State& state) const;
    void Trim();

    size_t maxBytes_;
    size_t maxSteps_;
    std::vector<std::unique_ptr<State>> states_;
    size_t index_ = 0;
    std::optional<size_t> saved_;
};

}  // namespace korvane
