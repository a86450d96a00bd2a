#include "files/KrvReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "core/District.h"
#include "core/KVDoc.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"

namespace korvane {

namespace {

using Node = SoapMessage::Node;

// In older files course code 6 stood for the course leader.
constexpr int kOldKursLeiter = 6;

// The next id after a load: one above the largest id read (at least 1), kept inside
// the int range so that a file holding the largest int cannot overflow it.
int NextIdAfter(int64_t largest) {
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(largest, 1) + 1, INT_MAX));
}

// Walks the struct items of the list `name` (a struct holding a `count` and an array
// of the same name). Returns the next id for the kind, or 0 when the file has no such
// list.
template <typename ReadItem>
int ReadList(const SoapMessage& m, Node daten, const char* name, ReadItem readItem) {
    if (!m.HasMember(daten, name)) return 0;
    int64_t largest = 1;
    Node array = m.GetArray(m.GetStruct(daten, name), name);
    for (Node item = m.FirstChild(array); item != SoapMessage::kNone; item = m.NextSibling(item)) {
        if (m.KindOf(item) != SoapMessage::Kind::Struct) continue;
        int id = readItem(m.Resolve(item));
        largest = std::max<int64_t>(largest, id);
    }
    return NextIdAfter(largest);
}

void ReadSektion(CKVDoc& doc, const SoapMessage& m, Node item, int& id) {
    auto s = std::make_unique<_sektion>();
    s->id = m.GetInt(item, "id");
    s->name = m.GetString(item, "name");
    s->kursbestand = m.GetInt(item, "kursbestand");
    s->wettkampf = m.GetInt(item, "wettkampf");
    s->zaehlresultate = m.GetInt(item, "zaehlresultate");
    s->resultat = m.GetDouble(item, "resultat");
    s->leitername = m.GetString(item, "leitername");
    s->leiterstrasse = m.GetString(item, "leiterstrasse");
    s->leiterort = m.GetString(item, "leiterort");
    s->leitertelefon = m.GetString(item, "leitertelefon");
    // Members that older files may lack keep their zero or empty values.
    if (m.HasMember(item, "oppoints")) s->oppoints = m.GetInt(item, "oppoints");
    if (m.HasMember(item, "fspoints")) s->fspoints = m.GetInt(item, "fspoints");
    if (m.HasMember(item, "wspoints")) s->wspoints = m.GetInt(item, "wspoints");
    if (m.HasMember(item, "vereinsnummer")) s->vereinsnummer = m.GetString(item, "vereinsnummer");
    if (m.HasMember(item, "flags")) s->flags = m.GetInt(item, "flags");
    if (m.HasMember(item, "leiteremail")) s->leiteremail = m.GetString(item, "leiteremail");
    id = s->id;
    doc.AppendLoaded(std::move(s));
}

void ReadGruppe(CKVDoc& doc, const SoapMessage& m, Node item, int& id) {
    auto g = std::make_unique<_gruppe>();
    g->id = m.GetInt(item, "id");
    g->name = m.GetString(item, "name");
    g->sektion = m.GetInt(item, "sektion");
    g->punkte = m.GetInt(item, "punkte");
    g->hoechstresultat = m.GetInt(item, "hoechstresultat");
    g->vollstaendig = m.GetBool(item, "vollstaendig");
    if (m.HasMember(item, "flags")) g->flags = m.GetInt(item, "flags");
    id = g->id;
    doc.AppendLoaded(std::move(g));
}

void ReadSchuetze(CKVDoc& doc, const SoapMessage& m, Node item, int version, int& id) {
    auto s = std::make_unique<_schuetze>();
    s->id = m.GetInt(item, "id");
    s->name = m.GetString(item, "name");
    s->vorname = m.GetString(item, "vorname");
    s->kurs = m.GetInt(item, "kurs");
    s->sektion = m.GetInt(item, "sektion");
    s->gruppe = m.GetInt(item, "gruppe");
    s->punkte = m.GetInt(item, "punkte");
    s->tiefschuss = m.GetInt(item, "tiefschuss");
    if (version < kKrvVersion && s->kurs == kOldKursLeiter) s->kurs = kKursLeiter;
    if (m.HasMember(item, "birthdate")) {
        s->birthdate = m.GetCalendarDate(item, "birthdate");
    } else if (m.HasMember(item, "jahrgang")) {
        s->birthdate = DateTime::Date(m.GetInt(item, "jahrgang"), 1, 1);
    }
    if (m.HasMember(item, "lizenz")) s->lizenz = m.GetInt(item, "lizenz");
    if (m.HasMember(item, "flags")) s->flags = m.GetInt(item, "flags");
    if (m.HasMember(item, "weiblich") && m.GetBool(item, "weiblich"))
        s->flags |= _schuetze::kFlagWeiblich;
    id = s->id;
    doc.AppendLoaded(std::move(s));
}

}  // namespace

bool ReadKrvDaten(CKVDoc& doc, const SoapMessage& m) {
    const Node daten = m.Method();
    int version = kKrvVersion;

    if (m.HasMember(daten, "allgemein")) {
        Node a = m.GetStruct(daten, "allgemein");
        if (m.HasMember(a, "version")) version = m.GetInt(a, "version");
        if (version > kKrvVersion) return false;
        doc.county = m.HasMember(a, "county") ? m.GetString(a, "county") : kCountyVindelo;
        doc.verein = m.GetString(a, "verein");
        doc.datum = m.GetString(a, "datum");
        doc.jahr = m.GetInt(a, "jahr");
        doc.kranzkurs1 = m.GetInt(a, "kranzkurs1");
        doc.kranzkurs2 = m.GetInt(a, "kranzkurs2");
        doc.kranzkurs3 = m.GetInt(a, "kranzkurs3");
        doc.kranzkurs4 = m.GetInt(a, "kranzkurs4");
        if (m.HasMember(a, "kranzkurs5")) doc.kranzkurs5 = m.GetInt(a, "kranzkurs5");
        if (m.HasMember(a, "kranzkurs6")) doc.kranzkurs6 = m.GetInt(a, "kranzkurs6");
        if (m.HasMember(a, "kranzkursjj")) doc.kranzkursjj = m.GetInt(a, "kranzkursjj");
    }

    // A rough reserve from the size of the message keeps the lists from regrowing.
    size_t elements = m.ElementCount();
    doc.ReserveRecords(std::max<size_t>(100, elements / 400), std::max<size_t>(100, elements / 40),
                       std::max<size_t>(500, elements / 13));

    int nextSektion = ReadList(m, daten, "sektionen", [&](Node item) {
        int id = 0;
        ReadSektion(doc, m, item, id);
        return id;
    });
    int nextGruppe = ReadList(m, daten, "gruppen", [&](Node item) {
        int id = 0;
        ReadGruppe(doc, m, item, id);
        return id;
    });
    int nextSchuetze = ReadList(m, daten, "schuetzen", [&](Node item) {
        int id = 0;
        ReadSchuetze(doc, m, item, version, id);
        return id;
    });
    doc.SetNextIds(nextSektion ? nextSektion : doc.NextSektionId(),
                   nextGruppe ? nextGruppe : doc.NextGruppeId(),
                   nextSchuetze ? nextSchuetze : doc.NextSchuetzeId());
    return true;
}

}  // namespace korvane
