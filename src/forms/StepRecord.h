#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

class CKVDoc;
struct UndoState;

// The journal's records of the document's steps. A step record holds what changed from
// one state of the undo history to the next as absolute values: the records changed or
// added in full, the ids deleted, the id order of a kind when it is not the old order
// with the new records behind, the event data when they changed, the next ids and the
// step's name. Applied in order to the state they start from, the records give the
// document byte for byte; a record never depends on how the state was reached (undo,
// redo and the recovery copy all reach states by their content).
//
// A journal starts with a base record: the document's file, when the document is that
// file as saved, or the whole competition.

// Whether each kind's ids (sections, groups, shooters) are unique in a state. A file may
// hold a record id twice; a kind that does is written whole in every step, since its
// records cannot be named by id.
struct StepIds {
    bool unique[3] = {true, true, true};
};

// The ids of `state`, looked at once (after a file was opened).
StepIds IdsOf(const UndoState& state);
// The step from `before` to `after`. `ids` tells the ids of `before` and is updated to
// those of `after`.
std::string EncodeStep(const UndoState& before, const UndoState& after, StepIds& ids);

// What identifies one version of a file, as the base of a journal records it.
struct BaseStamp {
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    uint64_t inode = 0;
    bool operator==(const BaseStamp&) const = default;
};
std::optional<BaseStamp> BaseStampOf(const std::string& path);

// The base of a journal: the file `path` as it is now (the document was opened from it
// or saved to it), or, with an empty path, the whole competition of `state`.
std::string EncodeBase(const std::string& path, const UndoState& state);

enum class StepRecordKind { Step, FileBase, DocumentBase, Damaged };
StepRecordKind KindOfRecord(std::string_view record);
// Of a FileBase record: the file and its version.
bool ReadFileBase(std::string_view record, std::string& path, BaseStamp& stamp);
// Applies a Step or a DocumentBase record to the document, which is then modified. False
// for a record that cannot be read; the document is then unchanged.
bool ApplyRecord(CKVDoc& doc, std::string_view record);
// The step's name ("Resultat Muster Hans: 87"); empty for a base.
std::string StepName(std::string_view record);

}  // namespace korvane
