/*
 * Implements the document's record store: three lists of owned records, each with its own next-id
 * counter, and the master records with a FlatIndex from adressnummer to list position. Adds and
 * deletes go through the small templates here, which number the records and mark the document
 * modified. The file reader and the undo history instead set lists and counters directly, without
 * marking. Lookups by id or other key scan the list and return the first match.
 */
#include "core/KVDoc.h"

#include <limits>

#include "core/Clock.h"
#include "core/Text.h"

namespace korvane {

CKVDoc::CKVDoc() = default;

void CKVDoc::ClearCompetition() {
    sektionen_.clear();
    gruppen_.clear();
    schuetzen_.clear();
    // Event data, title, file path and the modified flag are not touched here.
    nextSektionId_ = nextGruppeId_ = nextSchuetzeId_ = 1;
    ClearStammdaten();
}

void CKVDoc::ReplaceRecords(std::vector<std::unique_ptr<_sektion>> sektionen,
                            std::vector<std::unique_ptr<_gruppe>> gruppen,
                            std::vector<std::unique_ptr<_schuetze>> schuetzen, int nextSektion,
                            int nextGruppe, int nextSchuetze) {
    // The old records are freed here, so pointers into them from before this call no longer hold;
    // nothing is marked modified.
    sektionen_ = std::move(sektionen);
    gruppen_ = std::move(gruppen);
    schuetzen_ = std::move(schuetzen);
    nextSektionId_ = nextSektion;
    nextGruppeId_ = nextGruppe;
    nextSchuetzeId_ = nextSchuetze;
}

namespace {

template <typename Record>
std::vector<std::unique_ptr<Record>> Copies(const std::vector<std::unique_ptr<Record>>& list) {
    std::vector<std::unique_ptr<Record>> copies;
    copies.reserve(list.size());
    // Each record is copied into a new allocation, so the result shares no record with `list`.
    for (const auto& r : list) copies.push_back(std::make_unique<Record>(*r));
    return copies;
}

}  // namespace

void CKVDoc::CopyCompetitionFrom(const CKVDoc& other) {
    // Title, file path, modified flag, change count and master records are left as they were.
    verein = other.verein;
    datum = other.datum;
    jahr = other.jahr;
    county = other.county;
    kranzkurs1 = other.kranzkurs1;
    kranzkurs2 = other.kranzkurs2;
    kranzkurs3 = other.kranzkurs3;
    kranzkurs4 = other.kranzkurs4;
    kranzkurs5 = other.kranzkurs5;
    kranzkurs6 = other.kranzkurs6;
    kranzkursjj = other.kranzkursjj;
    ReplaceRecords(Copies(other.sektionen_), Copies(other.gruppen_), Copies(other.schuetzen_),
                   other.nextSektionId_, other.nextGruppeId_, other.nextSchuetzeId_);
}

void CKVDoc::SetNewDocumentValues(const Clock& clock) {
    // ClearCompetition comes first, and it also empties the master records; the modified flag and
    // title are not reset.
    ClearCompetition();
    verein.clear();
    datum.clear();
    county.clear();
    auto now = clock.Now();
    jahr = now ? now->year : -1;
    kranzkurs1 = kNewKranzkurs1;
    kranzkurs2 = kNewKranzkurs2;
    kranzkurs3 = kNewKranzkurs3;
    kranzkurs4 = kNewKranzkurs4;
    kranzkurs5 = kNewKranzkurs5;
    kranzkurs6 = kNewKranzkurs6;
    kranzkursjj = kNewKranzkursJj;
    filePath_.clear();
}

namespace {

template <typename T>
int AddRecord(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> record, int& nextId) {
    // A missing record returns 0, which callers read as nothing added; nextId stays.
    if (!record) return 0;
    // A file may hold the largest int as an id; the next id then stays there.
    record->id = nextId;
    if (nextId < std::numeric_limits<int>::max()) ++nextId;
    // The id is read before the move, since `record` is empty afterwards.
    int id = record->id;
    list.push_back(std::move(record));
    return id;
}

template <typename T>
T* FindRecord(const std::vector<std::unique_ptr<T>>& list, int id) {
    // Linear scan in list order; it returns a non-const pointer so that the const and non-const
    // lookups share it.
    for (const auto& r : list)
        if (r->id == id) return r.get();
    return nullptr;
}

template <typename T>
bool RemoveFirst(std::vector<std::unique_ptr<T>>& list, int id) {
    // Only the first match goes; the loop returns at once because erase leaves the iterator
    // invalid.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id == id) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

int CKVDoc::AddSektion(std::unique_ptr<_sektion> record) {
    int id = AddRecord(sektionen_, std::move(record), nextSektionId_);
    if (id) SetModified(true);
    return id;
}

int CKVDoc::AddGruppe(std::unique_ptr<_gruppe> record) {
    int id = AddRecord(gruppen_, std::move(record), nextGruppeId_);
    if (id) SetModified(true);
    return id;
}

int CKVDoc::AddSchuetze(std::unique_ptr<_schuetze> record) {
    int id = AddRecord(schuetzen_, std::move(record), nextSchuetzeId_);
    if (id) SetModified(true);
    return id;
}

_sektion* CKVDoc::FindSektion(int id) {
    return FindRecord(sektionen_, id);
}
const _sektion* CKVDoc::FindSektion(int id) const {
    return FindRecord(sektionen_, id);
}
_gruppe* CKVDoc::FindGruppe(int id) {
    // A shooter's gruppe 0 means no group, so id 0 finds nothing even if some group carried it.
    return id == 0 ? nullptr : FindRecord(gruppen_, id);
}
const _gruppe* CKVDoc::FindGruppe(int id) const {
    return id == 0 ? nullptr : FindRecord(gruppen_, id);
}
_schuetze* CKVDoc::FindSchuetze(int id) {
    return FindRecord(schuetzen_, id);
}
const _schuetze* CKVDoc::FindSchuetze(int id) const {
    return FindRecord(schuetzen_, id);
}

_schuetze* CKVDoc::FindSchuetzeByLizenz(int lizenz) {
    for (const auto& s : schuetzen_)
        if (s->lizenz == lizenz) return s.get();
    return nullptr;
}

const _gruppe* CKVDoc::FindGruppeByName(std::string_view name) const {
    for (const auto& g : gruppen_)
        if (EqualsNoCaseRecord(g->name, name)) return g.get();
    return nullptr;
}

_sektion* CKVDoc::FindSektionByVereinsnummer(const std::string& vereinsnummer) {
    for (const auto& s : sektionen_)
        if (s->vereinsnummer == vereinsnummer) return s.get();
    return nullptr;
}

bool CKVDoc::DeleteSchuetze(int id) {
    if (!RemoveFirst(schuetzen_, id)) return false;
    SetModified(true);
    return true;
}

bool CKVDoc::DeleteGruppe(int id) {
    // Existence is checked first, so a missing id changes no shooter; shooters are detached before
    // the group goes.
    if (!FindRecord(gruppen_, id)) return false;
    for (auto& s : schuetzen_)
        if (s->gruppe == id) s->gruppe = 0;
    RemoveFirst(gruppen_, id);
    SetModified(true);
    return true;
}

bool CKVDoc::DeleteSektion(int id) {
    if (!FindSektion(id)) return false;
    // Walk from the end so that removing a record does not skip its neighbour.
    for (size_t i = schuetzen_.size(); i-- > 0;) {
        // DeleteSchuetze removes the first record with that id, which can lie before i when ids
        // repeat; the list then shrinks, and the bound check keeps i inside it.
        if (i < schuetzen_.size() && schuetzen_[i]->sektion == id)
            DeleteSchuetze(schuetzen_[i]->id);
    }
    // Groups go after their shooters, so DeleteGruppe finds none of this section's shooters left
    // to detach.
    for (size_t i = gruppen_.size(); i-- > 0;) {
        if (i < gruppen_.size() && gruppen_[i]->sektion == id) DeleteGruppe(gruppen_[i]->id);
    }
    RemoveFirst(sektionen_, id);
    // The nested deletes have already counted their own changes; this adds one more to the change
    // count.
    SetModified(true);
    return true;
}

void CKVDoc::AppendLoaded(std::unique_ptr<_sektion> record) {
    // The record keeps its id and the counters stay, so the reader must call SetNextIds afterwards
    // or a later Add can repeat an id.
    sektionen_.push_back(std::move(record));
}
void CKVDoc::AppendLoaded(std::unique_ptr<_gruppe> record) {
    gruppen_.push_back(std::move(record));
}
void CKVDoc::AppendLoaded(std::unique_ptr<_schuetze> record) {
    schuetzen_.push_back(std::move(record));
}

void CKVDoc::SetNextIds(int sektion, int gruppe, int schuetze) {
    nextSektionId_ = sektion;
    nextGruppeId_ = gruppe;
    nextSchuetzeId_ = schuetze;
}

void CKVDoc::ReserveRecords(size_t sektionen, size_t gruppen, size_t schuetzen) {
    // Capacity only: no record is added.
    sektionen_.reserve(sektionen);
    gruppen_.reserve(gruppen);
    schuetzen_.reserve(schuetzen);
}

_stammdaten& CKVDoc::AddStammdaten(std::unique_ptr<_stammdaten> record) {
    // The position is the index the record is about to take; since InsertFirst ignores a repeated
    // number, the first record with an adressnummer keeps the lookup, and later ones are reachable
    // only through the list.
    stammdatenIndex_.InsertFirst(record->adressnummer, static_cast<uint32_t>(stammdaten_.size()));
    stammdaten_.push_back(std::move(record));
    return *stammdaten_.back();
}

_stammdaten* CKVDoc::FindStammdaten(int32_t adressnummer) {
    uint32_t position = stammdatenIndex_.Find(adressnummer);
    // Positions always lie inside the list, because the list only grows or is cleared together
    // with the index.
    return position == FlatIndex::kNone ? nullptr : stammdaten_[position].get();
}

const _stammdaten* CKVDoc::FindStammdaten(int32_t adressnummer) const {
    uint32_t position = stammdatenIndex_.Find(adressnummer);
    return position == FlatIndex::kNone ? nullptr : stammdaten_[position].get();
}

void CKVDoc::ClearStammdaten() {
    stammdaten_.clear();
    stammdatenIndex_.Clear();
}

}  // namespace korvane
