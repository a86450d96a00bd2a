/*
 * Drives the group dialog's state. Open loads the group, or defaults for a new one, together with
 * the sorted sections. Fill builds the free and member lists from the document's shooters for the
 * chosen section and youth setting. AddMember and RemoveMember move entries only between those two
 * lists, and Ok writes the name, flags and group assignments back to the document. Choosing
 * another section or clicking the youth box calls Fill again, which drops moves not yet stored;
 * StoreMembers alone rewrites shooters' group ids.
 */
#include "forms/GruppenForm.h"

#include <algorithm>

#include "core/Collation.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// A stable sort by collation, so entries with equal names keep the order they were added in.
std::vector<ListEntry>& Sorted(std::vector<ListEntry>& v) {
    std::stable_sort(v.begin(), v.end(),
                     [](const auto& a, const auto& b) { return CollatesBefore(a.name, b.name); });
    return v;
}

// Surname first, then first name, so the lists sort by surname.
ListEntry ShooterEntry(const _schuetze& s) {
    return {s.id, s.name + " " + s.vorname};
}

}  // namespace

bool RefuseTakenGruppenname(const CKVDoc& doc, const std::string& name, UserPrompt& prompt) {
    // A free name shows no prompt and returns false, so the caller goes on to create the group.
    if (!doc.FindGruppeByName(name)) return false;
    prompt.Tell("Gruppenname existiert bereits",
                "Bitten wählen Sie einen neuen Namen, der Gruppenname muss eindeutig sein.",
                PromptIcon::Information);
    return true;
}

void GruppenForm::Open() {
    // A new form (id 0) never looks a group up; an id not found in the document gets the same
    // defaults as a new form below.
    const _gruppe* g = IsNew() ? nullptr : doc.FindGruppe(gruppeId);
    if (g) {
        sektion = g->sektion;
        jugend = g->IsJugend();
        name = g->name;
    }
    sektionen.clear();
    for (const auto& s : doc.Sektionen()) sektionen.push_back({s->id, s->name});
    Sorted(sektionen);
    // Without a group the section defaults to the first one in alphabetical order, or to 0 when
    // the document has no sections.
    if (!g) sektion = sektionen.empty() ? 0 : sektionen.front().id;
    Fill();
}

void GruppenForm::Fill() {
    frei.clear();
    mitglieder.clear();
    for (const auto& s : doc.Schuetzen()) {
        if (s->sektion != sektion) continue;
        // A youth group lists only shooters whose course is exactly kKursJugend; any other group
        // lists only courses below it.
        if (jugend ? s->kurs != kKursJugend : s->kurs >= kKursJugend) continue;
        // Shooters of other groups appear in neither list; a shooter whose group is -1 is also
        // listed as a member.
        if (s->gruppe == 0)
            frei.push_back(ShooterEntry(*s));
        else if ((!IsNew() && s->gruppe == gruppeId) || s->gruppe == -1)
            mitglieder.push_back(ShooterEntry(*s));
    }
    Sorted(frei);
    Sorted(mitglieder);
}

void GruppenForm::SektionChosen(int sektionId) {
    sektion = sektionId;
    Fill();
}

void GruppenForm::JugendClicked(bool checked) {
    if (!JugendEnabled()) return;
    jugend = checked;
    Fill();
}

void GruppenForm::AddMember(int schuetzeId) {
    // The capacity check comes before the lookup, so a full group shows the message even for an id
    // that is not in the free list.
    const int vollbestand = GruppenVollbestand(jugend);
    if (static_cast<int>(mitglieder.size()) >= vollbestand) {
        PromptMessage m;
        m.text = Format("Diese Gruppe enthält bereits %d Schützen!", vollbestand);
        m.icon = PromptIcon::Information;
        prompt_.Show(m);
        return;
    }
    auto it = std::find_if(frei.begin(), frei.end(),
                           [&](const ListEntry& e) { return e.id == schuetzeId; });
    // An id that is not in the free list, or not in the document, is ignored without a message.
    if (it == frei.end() || !doc.FindSchuetze(schuetzeId)) return;
    mitglieder.push_back(*it);
    frei.erase(it);
    Sorted(mitglieder);
}

void GruppenForm::RemoveMember(int schuetzeId) {
    auto it = std::find_if(mitglieder.begin(), mitglieder.end(),
                           [&](const ListEntry& e) { return e.id == schuetzeId; });
    if (it == mitglieder.end() || !doc.FindSchuetze(schuetzeId)) return;
    frei.push_back(*it);
    mitglieder.erase(it);
    Sorted(frei);
}

bool GruppenForm::StoreMembers(int g) {
    bool changed = false;
    for (const auto& s : doc.Schuetzen()) {
        const bool member = std::any_of(mitglieder.begin(), mitglieder.end(),
                                        [&](const ListEntry& e) { return e.id == s->id; });
        // Example with g = 5: a listed shooter gets 5, a shooter that was in 5 but is no longer
        // listed gets 0, and a shooter of group 3 keeps 3.
        const int want = member ? g : (s->gruppe == g ? 0 : s->gruppe);
        if (s->gruppe != want) {
            s->gruppe = want;
            changed = true;
        }
    }
    // Called after every assignment has been written, whether or not anything changed.
    CalcGruppe(doc, g);
    return changed;
}

GruppenForm::Outcome GruppenForm::Ok() {
    if (IsNew()) {
        // A taken name keeps the dialog open and asks for focus on the name field.
        if (RefuseTakenGruppenname(doc, name, prompt_)) return {true, false};
        _gruppe g;
        g.name = name;
        g.sektion = sektion;
        // A new group gets only the youth bit and no other flags.
        g.flags = jugend ? _gruppe::kFlagJugend : 0;
        const int id = doc.AddGruppe(std::move(g));
        StoreMembers(id);
        name.clear();
        // The stored members now carry the new id rather than 0, so they drop out of both lists.
        // The member list is empty again, which frees the youth box for the next group.
        Fill();
        return {true, false};
    }
    if (_gruppe* g = doc.FindGruppe(gruppeId)) {
        const int flags =
            jugend ? (g->flags | _gruppe::kFlagJugend) : (g->flags & ~_gruppe::kFlagJugend);
        // Name, youth flag and members are no computed values: their change marks the
        // document itself, so that closing the program asks to save.
        bool changed = g->name != name || g->flags != flags;
        g->name = name;
        g->flags = flags;
        // StoreMembers stands left of || so that it runs even when the name or flags have already
        // changed.
        changed = StoreMembers(gruppeId) || changed;
        if (changed) doc.SetModified(true);
    }
    // Editing always closes the dialog, even when the group id was not found.
    return {false, true};
}

}  // namespace korvane
