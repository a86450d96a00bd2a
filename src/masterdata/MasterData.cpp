#include "masterdata/MasterData.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/AppPaths.h"
#include "core/DateTime.h"
#include "core/FileErrors.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "core/WholeFile.h"
#include "masterdata/CsvText.h"

namespace korvane {

namespace {

constexpr const char* kVereineColumns[] = {"verein", "vereinsname"};
constexpr size_t kVereineMinFields = 2;

constexpr const char* kSchuetzenColumns[] = {
    "adressnummer", "geschlecht", "vorname",   "nachname",   "strasse",
    "plz",          "ort",        "telefonp",  "telefonm",   "emailp",
    "geburtsdatum", "verein",     "kategorie", "taetigkeit", "jskursteilnehmer"};
constexpr size_t kSchuetzenMinFields = 12;
// Neither file reads beyond its 15th field; one more keeps "at least 15" exact.
constexpr size_t kMaxFields = 16;

// Column positions of the shooter file.
enum : size_t {
    kAdressnummer,
    kGeschlecht,
    kVorname,
    kNachname,
    kStrasse,
    kPlz,
    kOrt,
    kTelefonP,
    kTelefonM,
    kEmailP,
    kGeburtsdatum,
    kVerein,
    kKategorie,
    kTaetigkeit,
    kJsKursteilnehmer,
};

// The district code is the first nine characters of a 13-character club number.
constexpr size_t kVereinsnummerLength = 13;
constexpr size_t kCountyLength = 9;
constexpr size_t kMinMembershipVereinLength = 11;

std::string_view FieldAt(const std::vector<std::string_view>& fields, size_t index) {
    return index < fields.size() ? fields[index] : std::string_view{};
}

void ShowFormatError(UserPrompt& prompt) {
    prompt.Tell("Dateifehler!",
                "Die angegebene Datei hat nicht das entsprechende Format, importieren ist "
                "nicht möglich!",
                PromptIcon::Exclamation);
}

// Names beyond the header's field count are not checked; columns after the listed
// ones are not checked either.
template <size_t N>
bool HeaderMatches(const std::vector<std::string_view>& fields, const char* const (&names)[N]) {
    for (size_t i = 0; i < N && i < fields.size(); ++i)
        if (!EqualsNoCase(fields[i], names[i])) return false;
    return true;
}

_verein MakeVerein(const std::vector<std::string_view>& fields) {
    _verein v;
    v.verein = FieldAt(fields, kVerein);
    v.kategorie = FieldAt(fields, kKategorie);
    v.taetigkeit = FieldAt(fields, kTaetigkeit);
    v.jskursteilnehmer = FieldAt(fields, kJsKursteilnehmer) == "1";
    return v;
}

std::unique_ptr<_stammdaten> MakeStammdaten(const std::vector<std::string_view>& fields,
                                            int32_t adressnummer) {
    auto p = std::make_unique<_stammdaten>();
    p->adressnummer = adressnummer;
    p->nachname = FieldAt(fields, kNachname);
    p->vorname = FieldAt(fields, kVorname);
    p->strasse = FieldAt(fields, kStrasse);
    std::string_view plz = FieldAt(fields, kPlz);
    std::string_view ort = FieldAt(fields, kOrt);
    p->plzort.reserve(plz.size() + 1 + ort.size());
    p->plzort.append(plz).append(1, ' ').append(ort);
    p->telefonp = FieldAt(fields, kTelefonP);
    p->telefonm = FieldAt(fields, kTelefonM);
    p->emailp = FieldAt(fields, kEmailP);
    // A birth date is a calendar date; a time of day in the text is dropped.
    DateTime d = ParseDateTimeText(FieldAt(fields, kGeburtsdatum));
    p->geburtsdatum = DateTime::Date(d.year, d.month, d.day);
    p->weiblich = FieldAt(fields, kGeschlecht) == "w";
    p->vereine.push_back(MakeVerein(fields));
    return p;
}

// An upper bound of the persons in the lines after the header: one per line, and a
// qualifying line holds at least eleven semicolons and an eleven-character club number.
size_t CountPersonsAtMost(std::string_view content) {
    size_t lines = 1;
    for (const char* p = content.data();;) {
        size_t left = static_cast<size_t>(content.data() + content.size() - p);
        const void* lf = left ? std::memchr(p, '\n', left) : nullptr;
        if (!lf) break;
        ++lines;
        p = static_cast<const char*>(lf) + 1;
    }
    return std::min(lines, content.size() / 23 + 1);
}

}  // namespace

std::string DefaultStammdatenPath(const AppPaths& paths) {
    return paths.DataFolder() + kSchuetzenFileName;
}

int ReadVereine(CKVDoc& doc, std::string_view content, int& count, UserPrompt& prompt) {
    count = 0;
    if (content.empty()) return kImportFileEmpty;
    std::vector<std::string_view> fields;
    bool headerSeen = false;
    while (!content.empty()) {
        SplitFields(NextLine(content), fields, kMaxFields);
        if (fields.size() < kVereineMinFields) continue;
        if (!headerSeen) {
            if (!HeaderMatches(fields, kVereineColumns)) {
                ShowFormatError(prompt);
                return kImportFileError;
            }
            headerSeen = true;
            continue;
        }
        std::string_view nummer = fields[0];
        if (nummer.size() != kVereinsnummerLength || nummer.substr(0, kCountyLength) != doc.county)
            continue;
        std::string vereinsnummer(nummer);
        if (doc.FindSektionByVereinsnummer(vereinsnummer)) continue;
        _sektion s;
        s.vereinsnummer = std::move(vereinsnummer);
        s.name = fields[1];
        if (fields.size() >= 6) {
            // A six-field line has no e-mail column: leiteremail stays empty.
            s.leitername = FieldAt(fields, 2);
            s.leiterstrasse = FieldAt(fields, 3);
            s.leiterort = FieldAt(fields, 4);
            s.leitertelefon = FieldAt(fields, 5);
            s.leiteremail = FieldAt(fields, 6);
        }
        if (doc.AddSektion(std::move(s))) ++count;
    }
    return kImportOk;
}

int ReadStammdaten(CKVDoc& doc, std::string_view content, UserPrompt& prompt) {
    if (content.empty()) return kImportFileEmpty;
    doc.ClearStammdaten();
    std::vector<std::string_view> fields;
    bool headerSeen = false;
    while (!content.empty()) {
        SplitFields(NextLine(content), fields, kMaxFields);
        if (fields.size() < kSchuetzenMinFields) continue;
        if (!headerSeen) {
            if (!HeaderMatches(fields, kSchuetzenColumns)) {
                ShowFormatError(prompt);
                return kImportFileError;
            }
            headerSeen = true;
            doc.ReserveStammdaten(CountPersonsAtMost(content));
            continue;
        }
        if (fields[kVerein].size() < kMinMembershipVereinLength) continue;
        int32_t nummer = ParseIntText(fields[kAdressnummer]);
        // One line per membership: the person's columns come from the first line only.
        // Columns missing from a short line (12 to 14 fields) read as empty.
        // The next line's number leads it; its slot loads while this line is stored.
        doc.PrefetchStammdaten(ParseIntText(content.substr(0, 16)));
        if (_stammdaten* person = doc.FindStammdaten(nummer))
            person->vereine.push_back(MakeVerein(fields));
        else
            doc.AddStammdaten(MakeStammdaten(fields, nummer));
    }
    return kImportOk;
}

int ImportVereine(CKVDoc& doc, const std::string& path, int& count, UserPrompt& prompt) {
    count = 0;
    WholeFile content;
    if (int error = content.Read(path)) {
        TellFileError(prompt, FileAction::Load, path, error);
        return kImportFileError;
    }
    try {
        return ReadVereine(doc, content.View(), count, prompt);
    } catch (const std::bad_alloc&) {
        // The sections made before memory ran out are whole and stay.
        count = 0;
        TellFileError(prompt, FileAction::Load, path, ENOMEM);
        return kImportFileError;
    }
}

int ImportStammdaten(CKVDoc& doc, const std::string& path, UserPrompt& prompt,
                     const AppPaths& paths) {
    const std::string file = path.empty() ? DefaultStammdatenPath(paths) : path;
    WholeFile content;
    if (int error = content.Read(file)) {
        if (error == ENOENT || error == ENOTDIR) return kImportFileMissing;
        TellFileError(prompt, FileAction::Load, file, error);
        return kImportFileError;
    }
    try {
        return ReadStammdaten(doc, content.View(), prompt);
    } catch (const std::bad_alloc&) {
        // A file too big for the memory there is; the records read so far go as well.
        doc.ClearStammdaten();
        TellFileError(prompt, FileAction::Load, file, ENOMEM);
        return kImportFileError;
    }
}

const _verein* FindMitgliedschaft(const CKVDoc& doc, const _stammdaten& person,
                                  const _sektion& sektion) {
    for (const _verein& v : person.vereine) {
        // The first section with the club number decides, as FindSektionByVereinsnummer.
        for (const auto& s : doc.Sektionen()) {
            if (s->vereinsnummer != v.verein) continue;
            if (s->id == sektion.id) return &v;
            break;
        }
    }
    return nullptr;
}

}  // namespace korvane
