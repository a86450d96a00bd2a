#include "forms/DocumentSteps.h"

#include "forms/RankingFigures.h"

#include "core/KVDoc.h"
#include "files/Journal.h"

namespace korvane {

DocumentSteps::DocumentSteps(size_t maxBytes, size_t maxSteps) : history_(maxBytes, maxSteps) {}

DocumentSteps::~DocumentSteps() = default;

void DocumentSteps::AttachJournal(Journal* journal, const CKVDoc& doc) {
    journal_ = journal;
    if (!history_.Current()) history_.Reset(doc);
    committedChanges_ = doc.ChangeCount();
    StartJournal(doc.IsModified() ? std::string() : doc.FilePath());
}

void DocumentSteps::StartJournal(const std::string& filePath) {
    journalled_ = history_.Current();
    ids_ = IdsOf(*journalled_);
    if (journal_) lastSeq_ = journal_->Start(EncodeBase(filePath, *journalled_));
}

void DocumentSteps::Reset(const CKVDoc& doc) {
    history_.Reset(doc);
    committedChanges_ = doc.ChangeCount();
    // A document just read from its file starts from the file; a new one (or one the
    // reading changed) is written whole.
    StartJournal(doc.IsModified() ? std::string() : doc.FilePath());
}

void DocumentSteps::MarkSaved(const CKVDoc& doc) {
    history_.MarkSaved(doc);
    committedChanges_ = doc.ChangeCount();
    StartJournal(doc.FilePath());
}

void DocumentSteps::Adopt(Journal* journal, const CKVDoc& doc) {
    journal_ = journal;
    history_.Reset(doc);
    committedChanges_ = doc.ChangeCount();
    journalled_ = history_.Current();
    ids_ = IdsOf(*journalled_);
    if (journal_) lastSeq_ = journal_->LastSeq();
}

uint64_t DocumentSteps::Journalize() {
    std::shared_ptr<const UndoState> now = history_.Current();
    if (now == journalled_) return lastSeq_;
    if (!journalled_) {
        // The first state the history saw: the journal starts from it.
        StartJournal(std::string());
        return lastSeq_;
    }
    std::string record = EncodeStep(*journalled_, *now, ids_);
    journalled_ = std::move(now);
    if (journal_) lastSeq_ = journal_->Append(std::move(record));
    return lastSeq_;
}

std::optional<uint64_t> DocumentSteps::Commit(CKVDoc& doc, const std::string& stepName) {
    // A step that changed the competition carries the figures its rankings compute, so that
    // a saved file holds what the lists show; an opened file stays as stored until then.
    if (HasUncommittedChanges(doc) && doc.IsModified()) StoreRankingFigures(doc);
    const bool recorded = history_.Record(doc, stepName, false);
    committedChanges_ = doc.ChangeCount();
    if (!recorded) return std::nullopt;
    const uint64_t seq = Journalize();
    // The oldest steps go once the new one is on its way to the disk: a station waiting
    // for it does not wait for the history to free them.
    history_.Trim();
    return seq;
}

bool DocumentSteps::Undo(CKVDoc& doc) {
    if (!history_.Undo(doc)) return false;
    committedChanges_ = doc.ChangeCount();
    Journalize();
    return true;
}

bool DocumentSteps::Redo(CKVDoc& doc) {
    if (!history_.Redo(doc)) return false;
    committedChanges_ = doc.ChangeCount();
    Journalize();
    return true;
}

bool DocumentSteps::HasUncommittedChanges(const CKVDoc& doc) const {
    return doc.ChangeCount() != committedChanges_;
}

bool DocumentSteps::WaitDurable(uint64_t seq) {
    return journal_ && journal_->WaitDurable(seq);
}

}  // namespace korvane
