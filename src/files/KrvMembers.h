#pragma once

// The member names of a data file, which the writer (KrvWriter.cpp) writes and the
// readers look up, and how the members fill the event data and the records. Shared by
// the reader on the general message tree (KrvReader.cpp) and the direct reader
// (KrvDirectReader.cpp): both hand over a view of one struct's members with the same
// lookup rules, so the two fill a document the same way.
//
// A member view M offers, for a Key:
//   bool Has(Key)                    the struct has a member of that name (any kind)
//   int Int(Key), double Double(Key), bool Bool(Key), std::string String(Key),
//   DateTime CalendarDate(Key)       the value when the member is of that kind, else
//                                    the default (0, false, empty, invalid)
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Records.h"
#include "files/KrvWriter.h"

namespace korvane::krv {

enum class Key : uint8_t {
    // The lists and the event data in the method element.
    allgemein,
    sektionen,
    gruppen,
    schuetzen,
    // Event data.
    version,
    county,
    verein,
    datum,
    jahr,
    kranzkurs1,
    kranzkurs2,
    kranzkurs3,
    kranzkurs4,
    kranzkurs5,
    kranzkurs6,
    kranzkursjj,
    // Members of the records.
    id,
    name,
    vereinsnummer,
    kursbestand,
    wettkampf,
    zaehlresultate,
    oppoints,
    fspoints,
    wspoints,
    resultat,
    leitername,
    leiterstrasse,
    leiterort,
    leitertelefon,
    leiteremail,
    flags,
    sektion,
    punkte,
    hoechstresultat,
    vollstaendig,
    lizenz,
    vorname,
    birthdate,
    kurs,
    gruppe,
    tiefschuss,
    jahrgang,
    weiblich,
    kCount
};

inline constexpr std::string_view kKeyNames[] = {
    "allgemein",  "sektionen",      "gruppen",         "schuetzen",
    "version",    "county",         "verein",          "datum",
    "jahr",       "kranzkurs1",     "kranzkurs2",      "kranzkurs3",
    "kranzkurs4", "kranzkurs5",     "kranzkurs6",      "kranzkursjj",
    "id",         "name",           "vereinsnummer",   "kursbestand",
    "wettkampf",  "zaehlresultate", "oppoints",        "fspoints",
    "wspoints",   "resultat",       "leitername",      "leiterstrasse",
    "leiterort",  "leitertelefon",  "leiteremail",     "flags",
    "sektion",    "punkte",         "hoechstresultat", "vollstaendig",
    "lizenz",     "vorname",        "birthdate",       "kurs",
    "gruppe",     "tiefschuss",     "jahrgang",        "weiblich",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::kCount));
static_assert(static_cast<size_t>(Key::kCount) <= 64, "a member set is a 64-bit mask");

constexpr std::string_view KeyName(Key k) {
    return kKeyNames[static_cast<size_t>(k)];
}

// No real name, address or date is this long: a longer text of a file is cut here (in
// characters, a reference for a character beyond 255 counting as one), so that no
// list, page or workbook has to cope with megabytes in one cell.
inline constexpr size_t kLongestText = 1000;

// Cuts `text` (record form) to kLongestText characters, never inside a reference; true
// when it was longer.
inline bool CutLongText(std::string& text) {
    if (text.size() <= kLongestText) return false;
    size_t chars = 0;
    size_t at = 0;
    while (at < text.size() && chars < kLongestText) {
        size_t next = at + 1;
        if (text[at] == '&' && at + 1 < text.size() && text[at + 1] == '#') {
            const size_t end = text.find(';', at);
            if (end != std::string::npos && end - at <= 10) next = end + 1;
        }
        at = next;
        ++chars;
    }
    if (at >= text.size()) return false;
    text.resize(at);
    return true;
}

// The three lists in file order; each is a struct of that name holding a `count` and
// an array of the same name.
inline constexpr Key kListKeys[] = {Key::sektionen, Key::gruppen, Key::schuetzen};

// In older files course code 6 stood for the course leader.
constexpr int kOldKursLeiter = 6;

// The next id after a load: one above the largest id read (at least 1), kept inside
// the int range so that a file holding the largest int cannot overflow it.
inline int NextIdAfter(int64_t largest) {
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(largest, 1) + 1, INT_MAX));
}

// The event data of `allgemein` into the document. False when the file's version is
// newer than this program's; then nothing has been set.
template <typename M>
bool ReadAllgemein(CKVDoc& doc, const M& a, int& version) {
    if (a.Has(Key::version)) version = a.Int(Key::version);
    if (version > kKrvVersion) return false;
    doc.county = a.Has(Key::county) ? a.String(Key::county) : kCountyVindelo;
    doc.verein = a.String(Key::verein);
    doc.datum = a.String(Key::datum);
    doc.jahr = a.Int(Key::jahr);
    doc.kranzkurs1 = a.Int(Key::kranzkurs1);
    doc.kranzkurs2 = a.Int(Key::kranzkurs2);
    doc.kranzkurs3 = a.Int(Key::kranzkurs3);
    doc.kranzkurs4 = a.Int(Key::kranzkurs4);
    if (a.Has(Key::kranzkurs5)) doc.kranzkurs5 = a.Int(Key::kranzkurs5);
    if (a.Has(Key::kranzkurs6)) doc.kranzkurs6 = a.Int(Key::kranzkurs6);
    if (a.Has(Key::kranzkursjj)) doc.kranzkursjj = a.Int(Key::kranzkursjj);
    return true;
}

// Members that older files may lack keep their zero or empty values.
template <typename M>
void ReadSektion(_sektion& s, const M& m) {
    s.id = m.Int(Key::id);
    s.name = m.String(Key::name);
    s.kursbestand = m.Int(Key::kursbestand);
    s.wettkampf = m.Int(Key::wettkampf);
    s.zaehlresultate = m.Int(Key::zaehlresultate);
    s.resultat = m.Double(Key::resultat);
    s.leitername = m.String(Key::leitername);
    s.leiterstrasse = m.String(Key::leiterstrasse);
    s.leiterort = m.String(Key::leiterort);
    s.leitertelefon = m.String(Key::leitertelefon);
    if (m.Has(Key::oppoints)) s.oppoints = m.Int(Key::oppoints);
    if (m.Has(Key::fspoints)) s.fspoints = m.Int(Key::fspoints);
    if (m.Has(Key::wspoints)) s.wspoints = m.Int(Key::wspoints);
    if (m.Has(Key::vereinsnummer)) s.vereinsnummer = m.String(Key::vereinsnummer);
    if (m.Has(Key::flags)) s.flags = m.Int(Key::flags);
    if (m.Has(Key::leiteremail)) s.leiteremail = m.String(Key::leiteremail);
}

template <typename M>
void ReadGruppe(_gruppe& g, const M& m) {
    g.id = m.Int(Key::id);
    g.name = m.String(Key::name);
    g.sektion = m.Int(Key::sektion);
    g.punkte = m.Int(Key::punkte);
    g.hoechstresultat = m.Int(Key::hoechstresultat);
    g.vollstaendig = m.Bool(Key::vollstaendig);
    if (m.Has(Key::flags)) g.flags = m.Int(Key::flags);
}

// Everything but the course code of older files, which needs the file's version (see
// UpdateOldKurs).
template <typename M>
void ReadSchuetze(_schuetze& s, const M& m) {
    s.id = m.Int(Key::id);
    s.name = m.String(Key::name);
    s.vorname = m.String(Key::vorname);
    s.kurs = m.Int(Key::kurs);
    s.sektion = m.Int(Key::sektion);
    s.gruppe = m.Int(Key::gruppe);
    s.punkte = m.Int(Key::punkte);
    s.tiefschuss = m.Int(Key::tiefschuss);
    if (m.Has(Key::birthdate)) {
        s.birthdate = m.CalendarDate(Key::birthdate);
    } else if (m.Has(Key::jahrgang)) {
        s.birthdate = DateTime::Date(m.Int(Key::jahrgang), 1, 1);
    }
    if (m.Has(Key::lizenz)) s.lizenz = m.Int(Key::lizenz);
    if (m.Has(Key::flags)) s.flags = m.Int(Key::flags);
    if (m.Has(Key::weiblich) && m.Bool(Key::weiblich)) s.flags |= _schuetze::kFlagWeiblich;
}

inline void UpdateOldKurs(_schuetze& s, int version) {
    if (version < kKrvVersion && s.kurs == kOldKursLeiter) s.kurs = kKursLeiter;
}

}  // namespace korvane::krv
