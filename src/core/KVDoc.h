#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FlatIndex.h"
#include "core/Records.h"

namespace korvane {

class Clock;

// The one document: event data, the three record lists, the master records, file path,
// title and modified flag. The rankings are computed from it (scoring/Ranglisten). It is the only
// place where records are added and deleted; other code keeps ids across user actions.
class CKVDoc {
public:
    static constexpr const char* kUntitled = "Unbenannt";
    // The crown limits of a new document, course by course.
    static constexpr int kNewKranzkurs1 = 75;
    static constexpr int kNewKranzkurs2 = 75;
    static constexpr int kNewKranzkurs3 = 76;
    static constexpr int kNewKranzkurs4 = 78;
    static constexpr int kNewKranzkurs5 = 80;
    static constexpr int kNewKranzkurs6 = 82;
    static constexpr int kNewKranzkursJj = 74;

    CKVDoc();

    // Event data.
    std::string verein;
    std::string datum;
    int jahr = 0;
    std::string county;
    int kranzkurs1 = kNewKranzkurs1;
    int kranzkurs2 = kNewKranzkurs2;
    int kranzkurs3 = kNewKranzkurs3;
    int kranzkurs4 = kNewKranzkurs4;
    int kranzkurs5 = kNewKranzkurs5;
    int kranzkurs6 = kNewKranzkurs6;
    int kranzkursjj = kNewKranzkursJj;

    // Frees every record and master record, next ids back to 1.
    void ClearCompetition();
    // ClearCompetition plus the event data of a new document; the file path empties.
    // `jahr` is the clock's year, -1 when the clock cannot be read.
    void SetNewDocumentValues(const Clock& clock);

    // Adding gives the record the next id of its kind, marks modified and returns the
    // id; a missing record gives 0 and changes nothing.
    int AddSektion(std::unique_ptr<_sektion> record);
    int AddGruppe(std::unique_ptr<_gruppe> record);
    int AddSchuetze(std::unique_ptr<_schuetze> record);
    int AddSektion(_sektion record) {
        return AddSektion(std::make_unique<_sektion>(std::move(record)));
    }
    int AddGruppe(_gruppe record) {
        return AddGruppe(std::make_unique<_gruppe>(std::move(record)));
    }
    int AddSchuetze(_schuetze record) {
        return AddSchuetze(std::make_unique<_schuetze>(std::move(record)));
    }

    // First record in list order with the id (FindGruppe(0) is always none).
    _sektion* FindSektion(int id);
    const _sektion* FindSektion(int id) const;
    _gruppe* FindGruppe(int id);
    const _gruppe* FindGruppe(int id) const;
    _schuetze* FindSchuetze(int id);
    const _schuetze* FindSchuetze(int id) const;
    _schuetze* FindSchuetzeByLizenz(int lizenz);
    // The first group of any section whose name equals `name` without regard to case
    // (EqualsNoCaseRecord): group names are unique in the whole competition.
    const _gruppe* FindGruppeByName(std::string_view name) const;
    // Byte-for-byte comparison of the club number.
    _sektion* FindSektionByVereinsnummer(const std::string& vereinsnummer);

    // Deletes with their cascades; false when no record has the id.
    bool DeleteSchuetze(int id);
    bool DeleteGruppe(int id);   // its shooters stay, with gruppe 0
    bool DeleteSektion(int id);  // its shooters, then its groups, then itself

    // The lists in document order. Pointers stay valid until a delete or a clear.
    const std::vector<std::unique_ptr<_sektion>>& Sektionen() const { return sektionen_; }
    const std::vector<std::unique_ptr<_gruppe>>& Gruppen() const { return gruppen_; }
    const std::vector<std::unique_ptr<_schuetze>>& Schuetzen() const { return schuetzen_; }
    size_t SektionCount() const { return sektionen_.size(); }
    size_t GruppeCount() const { return gruppen_.size(); }
    size_t SchuetzeCount() const { return schuetzen_.size(); }
    _sektion& SektionAt(size_t pos) { return *sektionen_[pos]; }
    const _sektion& SektionAt(size_t pos) const { return *sektionen_[pos]; }
    _gruppe& GruppeAt(size_t pos) { return *gruppen_[pos]; }
    const _gruppe& GruppeAt(size_t pos) const { return *gruppen_[pos]; }
    _schuetze& SchuetzeAt(size_t pos) { return *schuetzen_[pos]; }
    const _schuetze& SchuetzeAt(size_t pos) const { return *schuetzen_[pos]; }

    int NextSektionId() const { return nextSektionId_; }
    int NextGruppeId() const { return nextGruppeId_; }
    int NextSchuetzeId() const { return nextSchuetzeId_; }

    // For the file reader: appends a record as read (keeping its id, not marking
    // modified) and sets the next ids after the read.
    void AppendLoaded(std::unique_ptr<_sektion> record);
    void AppendLoaded(std::unique_ptr<_gruppe> record);
    void AppendLoaded(std::unique_ptr<_schuetze> record);
    void SetNextIds(int sektion, int gruppe, int schuetze);
    void ReserveRecords(size_t sektionen, size_t gruppen, size_t schuetzen);
    // For the undo history: all records and next ids at once. Master records, event data
    // and the document state stay.
    void ReplaceRecords(std::vector<std::unique_ptr<_sektion>> sektionen,
                        std::vector<std::unique_ptr<_gruppe>> gruppen,
                        std::vector<std::unique_ptr<_schuetze>> schuetzen, int nextSektion,
                        int nextGruppe, int nextSchuetze);

    // The event data and copies of all records of `other`, as a document of its own for
    // work on another thread (the live page). Master records and the document state stay
    // as they are.
    void CopyCompetitionFrom(const CKVDoc& other);

    // Master records of the shooter file, in file order. Lookup by adressnummer finds
    // the first record with that number in constant time.
    const std::vector<std::unique_ptr<_stammdaten>>& Stammdaten() const { return stammdaten_; }
    _stammdaten& AddStammdaten(std::unique_ptr<_stammdaten> record);
    _stammdaten* FindStammdaten(int32_t adressnummer);
    // For an import reading numbers in file order: loads the lookup of the next one early.
    void PrefetchStammdaten(int32_t adressnummer) const { stammdatenIndex_.Prefetch(adressnummer); }
    const _stammdaten* FindStammdaten(int32_t adressnummer) const;
    void ClearStammdaten();
    // Room for `count` master records, so that a large shooter file does not rehash.
    void ReserveStammdaten(size_t count) {
        stammdaten_.reserve(count);
        stammdatenIndex_.Reserve(count);
    }

    // Document state.
    bool IsModified() const { return modified_; }
    void SetModified(bool modified) {
        modified_ = modified;
        if (modified) ++changeCount_;
    }
    // Grows with every SetModified(true), so that a watcher sees changes also while the
    // flag stays set (the recovery copy).
    uint64_t ChangeCount() const { return changeCount_; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& FilePath() const { return filePath_; }
    void SetFilePath(const std::string& path) { filePath_ = path; }

private:
    std::vector<std::unique_ptr<_sektion>> sektionen_;
    std::vector<std::unique_ptr<_gruppe>> gruppen_;
    std::vector<std::unique_ptr<_schuetze>> schuetzen_;
    int nextSektionId_ = 1;
    int nextGruppeId_ = 1;
    int nextSchuetzeId_ = 1;

    std::vector<std::unique_ptr<_stammdaten>> stammdaten_;
    FlatIndex stammdatenIndex_;

    bool modified_ = false;
    uint64_t changeCount_ = 0;
    std::string title_ = kUntitled;
    std::string filePath_;
};

}  // namespace korvane
