/*
 * Holds the wizard's choices for a new competition and turns them into a document. The constructor
 * takes the year and the seven award limits from a freshly initialised CKVDoc; CheckEventDaten
 * decides whether the event page may be left; ReadVereine fills the club list for the chosen
 * district with every club chosen, keeping `gewaehlt` parallel to `vereine_` by index; Apply
 * writes the event data and limits into the target document, adds the chosen clubs as sections and
 * marks it modified.
 */
#include "forms/NeuesWettschiessen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/Clock.h"
#include "core/District.h"
#include "core/KVDoc.h"
#include "core/UserPrompt.h"
#include "masterdata/MasterData.h"

namespace korvane {

NeuesWettschiessenForm::NeuesWettschiessenForm(const Clock& clock) {
    // The district table holds no limits of its own: every district starts from the
    // association's values of a new document.
    CKVDoc fresh;
    fresh.SetNewDocumentValues(clock);
    jahr = fresh.jahr;
    // Index 6 holds the U15 limit, matching the order of kKranzNamen.
    kranz = {fresh.kranzkurs1, fresh.kranzkurs2, fresh.kranzkurs3, fresh.kranzkurs4,
             fresh.kranzkurs5, fresh.kranzkurs6, fresh.kranzkursjj};
}

bool NeuesWettschiessenForm::CheckEventDaten(UserPrompt& prompt) const {
    const char* missing = nullptr;
    // Only the first missing item is reported: the district is checked before the club, and a club
    // name of nothing but spaces counts as missing.
    if (bezirk < 0 || bezirk >= kDistrictCount)
        missing = "Bitte wählen Sie einen Bezirk aus!";
    else if (verein.find_first_not_of(' ') == std::string::npos)
        missing = "Bitte geben Sie den durchführenden Verein ein!";
    if (!missing) return true;
    PromptMessage m;
    m.heading = missing;
    m.icon = PromptIcon::Error;
    prompt.Show(m);
    return false;
}

int NeuesWettschiessenForm::ReadVereine(const std::string& path, UserPrompt& prompt) {
    vereine_.clear();
    gewaehlt.clear();
    // Recorded before the early returns, so a missing file or a refused import still counts as
    // read for this district, with empty lists.
    vereineBezirk_ = bezirk;
    std::error_code error;
    if (bezirk < 0 || bezirk >= kDistrictCount || !std::filesystem::exists(path, error)) return 0;
    // The club import itself decides which lines are clubs of the district, on a document
    // of their own.
    CKVDoc clubs;
    clubs.county = DistrictCode(bezirk);
    int count = 0;
    // A refused import returns 0 with both lists left empty.
    if (ImportVereine(clubs, path, count, prompt) != kImportOk) return 0;
    for (const auto& s : clubs.Sektionen()) {
        vereine_.push_back(*s);
        // The id the import's document gave the section is not carried over.
        vereine_.back().id = 0;
    }
    gewaehlt.assign(vereine_.size(), true);
    return static_cast<int>(vereine_.size());
}

void NeuesWettschiessenForm::WaehleAlle(bool chosen) {
    std::fill(gewaehlt.begin(), gewaehlt.end(), chosen);
}

int NeuesWettschiessenForm::GewaehltCount() const {
    return static_cast<int>(std::count(gewaehlt.begin(), gewaehlt.end(), true));
}

void NeuesWettschiessenForm::Apply(CKVDoc& doc) const {
    // With no district chosen (-1) the county stays empty.
    doc.county = bezirk >= 0 ? DistrictCode(bezirk) : std::string();
    doc.verein = verein;
    doc.datum = datum;
    doc.jahr = jahr;
    doc.kranzkurs1 = kranz[0];
    doc.kranzkurs2 = kranz[1];
    doc.kranzkurs3 = kranz[2];
    doc.kranzkurs4 = kranz[3];
    doc.kranzkurs5 = kranz[4];
    doc.kranzkurs6 = kranz[5];
    doc.kranzkursjj = kranz[6];
    // Bounded by both sizes because `gewaehlt` is public and the widgets may have resized it.
    for (size_t i = 0; i < vereine_.size() && i < gewaehlt.size(); ++i)
        if (gewaehlt[i]) doc.AddSektion(vereine_[i]);
    doc.SetModified(true);
}

}  // namespace korvane
