/*
 * Keeps the document's undo history as a list of states with an index to the current one. Record
 * captures the document against the current state, sharing unchanged records, drops any redo tail
 * and appends. Undo and Redo move the index, and Restore copies that state back into the document.
 * Each state's bytes counts only its pointer lists and newly copied records, which is what Trim
 * weighs when it drops the oldest states. saved_ marks the state that matches the file.
 */
#include "forms/UndoHistory.h"

#include <cmath>
#include <unordered_map>

#include "core/KVDoc.h"

namespace korvane {

namespace {

// Equal as the file writes them: -0.0 and 0.0 are written differently.
bool Same(const _sektion& a, const _sektion& b) {
    return a == b && std::signbit(a.resultat) == std::signbit(b.resultat);
}
bool Same(const _gruppe& a, const _gruppe& b) {
    return a == b;
}
bool Same(const _schuetze& a, const _schuetze& b) {
    return a == b;
}

// Rough footprint: the struct plus what each string has reserved (capacity, not length).
size_t Bytes(const _sektion& s) {
    return sizeof s + s.name.capacity() + s.vereinsnummer.capacity() + s.leitername.capacity() +
           s.leiterstrasse.capacity() + s.leiterort.capacity() + s.leitertelefon.capacity() +
           s.leiteremail.capacity();
}
size_t Bytes(const _gruppe& g) {
    return sizeof g + g.name.capacity();
}
size_t Bytes(const _schuetze& s) {
    return sizeof s + s.name.capacity() + s.vorname.capacity();
}

template <typename Record>
using Shared = SharedRecords<Record>;

// The document's records, sharing with `before` every record that did not change: first
// at the same position, else (after an insert or delete) by id. Adds the bytes of the new
// copies to `bytes` and those of all records to `recordBytes`; `changed` tells whether
// anything differs.
template <typename Record>
Shared<Record> CaptureRecords(const std::vector<std::unique_ptr<Record>>& records,
                              const Shared<Record>& before, size_t& bytes, size_t& recordBytes,
                              bool& changed) {
    Shared<Record> out;
    out.reserve(records.size());
    // A shorter or longer list is a change even when every kept record is shared, as after
    // deleting the last one.
    if (records.size() != before.size()) changed = true;
    std::unordered_map<int, size_t> byId;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = *records[i];
        // Fast path: same position and equal, so the pointer from before is reused.
        if (i < before.size() && Same(*before[i], r)) {
            out.push_back(before[i]);
        } else if (i < before.size() && before[i]->id == r.id) {
            // Changed in its place (a result entered): no look-up by id.
            changed = true;
            out.push_back(std::make_shared<const Record>(r));
            bytes += Bytes(r);
        } else {
            // Reached when the record moved or is new; either way the order differs from before,
            // so this is a change even if the record itself ends up shared.
            changed = true;
            // The id map is built once, on the first moved record; filling it from the back leaves
            // each id mapped to its first position when a file holds an id twice.
            if (byId.empty())
                for (size_t k = before.size(); k-- > 0;) byId[before[k]->id] = k;
            if (auto it = byId.find(r.id); it != byId.end() && Same(*before[it->second], r)) {
                out.push_back(before[it->second]);
            } else {
                out.push_back(std::make_shared<const Record>(r));
                bytes += Bytes(r);
            }
        }
        // recordBytes counts every record of the state, shared or copied; bytes counts only the
        // new copies.
        recordBytes += Bytes(*out.back());
    }
    // Each state owns its pointer vector, so its reserved slots count too.
    bytes += out.capacity() * sizeof(out[0]);
    return out;
}

template <typename Record>
std::vector<std::unique_ptr<Record>> Copies(const Shared<Record>& records) {
    std::vector<std::unique_ptr<Record>> out;
    out.reserve(records.size());
    // Deep copies, so the document can change its records without touching the ones the states
    // share.
    for (const auto& r : records) out.push_back(std::make_unique<Record>(*r));
    return out;
}

}  // namespace

UndoEventData EventDataOf(const CKVDoc& doc) {
    return {doc.verein,
            doc.datum,
            doc.jahr,
            doc.county,
            {doc.kranzkurs1, doc.kranzkurs2, doc.kranzkurs3, doc.kranzkurs4, doc.kranzkurs5,
             doc.kranzkurs6, doc.kranzkursjj}};
}

void SetEventData(CKVDoc& doc, const UndoEventData& event) {
    doc.verein = event.verein;
    doc.datum = event.datum;
    doc.jahr = event.jahr;
    doc.county = event.county;
    int* const kranz[7] = {&doc.kranzkurs1, &doc.kranzkurs2, &doc.kranzkurs3, &doc.kranzkurs4,
                           &doc.kranzkurs5, &doc.kranzkurs6, &doc.kranzkursjj};
    for (size_t k = 0; k < 7; ++k) *kranz[k] = event.kranzkurs[k];
}

UndoHistory::UndoHistory(size_t maxBytes, size_t maxSteps)
    : maxBytes_(maxBytes), maxSteps_(maxSteps) {}

UndoHistory::~UndoHistory() = default;

void UndoHistory::Reset(const CKVDoc& doc) {
    // Emptied first so Capture has nothing to compare with and always yields a state, which
    // becomes the saved base.
    states_.clear();
    index_ = 0;
    Record(doc, {});
    index_ = 0;
    saved_ = 0;
}

std::shared_ptr<UndoHistory::State> UndoHistory::Capture(const CKVDoc& doc, const State* before,
                                                         bool& changed) {
    static const State kEmpty;
    const State& base = before ? *before : kEmpty;
    auto state = std::make_shared<State>();
    changed = before == nullptr;
    state->event = EventDataOf(doc);
    changed = changed || !(state->event == base.event);
    size_t& all = state->recordBytes;
    state->sektionen = CaptureRecords(doc.Sektionen(), base.sektionen, state->bytes, all, changed);
    state->gruppen = CaptureRecords(doc.Gruppen(), base.gruppen, state->bytes, all, changed);
    state->schuetzen = CaptureRecords(doc.Schuetzen(), base.schuetzen, state->bytes, all, changed);
    state->nextSektion = doc.NextSektionId();
    state->nextGruppe = doc.NextGruppeId();
    state->nextSchuetze = doc.NextSchuetzeId();
    changed = changed || state->nextSektion != base.nextSektion ||
              state->nextGruppe != base.nextGruppe || state->nextSchuetze != base.nextSchuetze;
    return state;
}

bool UndoHistory::Record(const CKVDoc& doc, const std::string& name, bool trim) {
    bool changed = false;
    std::shared_ptr<State> state =
        Capture(doc, states_.empty() ? nullptr : states_[index_].get(), changed);
    // Nothing differs: no step is recorded, and what could be redone stays.
    if (!changed) return false;
    state->name = name;
    // What could be redone is gone once something new happens.
    if (!states_.empty()) states_.resize(index_ + 1);
    // The saved state was in the dropped redo tail and can no longer be reached, so no state
    // counts as the file.
    if (saved_ && *saved_ > index_) saved_.reset();
    states_.push_back(std::move(state));
    index_ = states_.size() - 1;
    if (trim) Trim();
    return true;
}

void UndoHistory::Trim() {
    // Keeps at least one state; size minus one is the step count, so with maxSteps 200 a 202nd
    // state makes 201 steps and the oldest goes.
    while (states_.size() > 1 && (states_.size() - 1 > maxSteps_ || MemoryBytes() > maxBytes_)) {
        // The oldest state goes; its successor keeps the records it shared, so only what
        // was copied for the oldest alone is freed.
        states_.erase(states_.begin());
        State& front = *states_.front();
        front.name.clear();
        // The new oldest state now holds alone what it shared with the one that went.
        front.bytes =
            (front.sektionen.capacity() + front.gruppen.capacity() + front.schuetzen.capacity()) *
                sizeof(std::shared_ptr<const _sektion>) +
            front.recordBytes;
        --index_;
        // The saved position shifts with the erase; if the saved state was the one erased (0),
        // none remains saved.
        if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<size_t>(*saved_ - 1);
    }
}

void UndoHistory::MarkSaved(const CKVDoc& doc) {
    if (states_.empty()) return Reset(doc);
    bool changed = false;
    // Re-captured against the current state, whose step name it keeps, and put in its place
    // instead of adding a step, so figures the lists refreshed are not an undoable change.
    std::shared_ptr<State> refreshed = Capture(doc, states_[index_].get(), changed);
    if (changed) {
        refreshed->name = states_[index_]->name;
        states_[index_] = std::move(refreshed);
    }
    saved_ = index_;
}

std::shared_ptr<const UndoState> UndoHistory::Current() const {
    return states_.empty() ? nullptr : states_[index_];
}

std::string UndoHistory::UndoName() const {
    return CanUndo() ? states_[index_]->name : std::string();
}

std::string UndoHistory::RedoName() const {
    return CanRedo() ? states_[index_ + 1]->name : std::string();
}

bool UndoHistory::Undo(CKVDoc& doc) {
    if (!CanUndo()) return false;
    // The index moves before Restore, which compares it with saved_ to set the modified flag.
    --index_;
    Restore(doc, *states_[index_]);
    return true;
}

bool UndoHistory::Redo(CKVDoc& doc) {
    if (!CanRedo()) return false;
    ++index_;
    Restore(doc, *states_[index_]);
    return true;
}

void UndoHistory::Restore(CKVDoc& doc, const State& s) const {
    SetEventData(doc, s.event);
    doc.ReplaceRecords(Copies(s.sektionen), Copies(s.gruppen), Copies(s.schuetzen), s.nextSektion,
                       s.nextGruppe, s.nextSchuetze);
    doc.SetModified(!(saved_ && *saved_ == index_));
}

size_t UndoHistory::MemoryBytes() const {
    size_t bytes = 0;
    // Shared records are counted once, in the state that first copied them.
    for (const auto& s : states_) bytes += s->bytes;
    return bytes;
}

}  // namespace korvane
