/*
 * Holds the shooter dialog's state as plain fields and keeps them consistent. A licence lookup
 * fills the form from the file's shooter or from the master data, the birth date or master data
 * choose a course, and course and section decide which groups are offered. editedId_ names the
 * shooter being edited, 0 for a new one, and is resolved through the document on each use. shown_
 * snapshots the fields after each fill so HasUnsavedChanges can compare, and filling_ marks those
 * fills so LizenznummerLeft stays idle. Handlers return Done, which hands over the focus requested
 * since the last call and resets it.
 */
#include "forms/SchuetzeForm.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/Collation.h"
#include "core/GeburtsdatumText.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "forms/GruppenForm.h"
#include "forms/SaveQuestion.h"
#include "forms/SchuetzeRegeln.h"
#include "masterdata/MasterData.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// Award threshold of the courses without one: no result reaches it except full marks.
constexpr int kOhneKranzLimite = 100;

// The lists sort by name the way the user reads them.
bool NameBefore(const ListEntry& a, const ListEntry& b) {
    return CollatesBefore(a.name, b.name);
}

// Zero shows as an empty field, as in the result entry line.
std::string NumberOrEmpty(int value) {
    return value == 0 ? std::string() : Format("%d", value);
}

}  // namespace

// The birth date starts as kGeburtsdatumLeer, the value EmptyForm also restores.
SchuetzeForm::SchuetzeForm(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths)
    : doc_(doc), prompt_(prompt), paths_(paths) {
    geburtsdatum = kGeburtsdatumLeer;
}

// Built once on first use. Courses 1 to 6 come before the youth and leader entries, and kKursNone
// shows as a blank entry.
const std::vector<KursEntry>& SchuetzeForm::KursListe() {
    static const std::vector<KursEntry> liste = {
        {kKursNone, ""}, {1, "1. Kurs"},       {2, "2. Kurs"},
        {3, "3. Kurs"},  {4, "4. Kurs"},       {5, "5. Kurs"},
        {6, "6. Kurs"},  {kKursJugend, "U15"}, {kKursLeiter, "Leiter"},
    };
    return liste;
}

SchuetzeForm::Outcome SchuetzeForm::Open(int schuetzeId) {
    // The competition year is kept for the age calculations in LizenznummerLeft, GeburtsdatumLeft
    // and NeueGruppe.
    jahr_ = doc_.jahr;
    StammdatenBereitstellen(doc_, prompt_, paths_);

    sektionen.clear();
    for (const auto& s : doc_.Sektionen()) sektionen.push_back({s->id, s->name});
    // Sections are listed by name and the first is preselected, -1 when the document has none.
    // Groups for that section are filled before either path.
    std::stable_sort(sektionen.begin(), sektionen.end(), NameBefore);
    sektion = sektionen.empty() ? -1 : sektionen.front().id;
    kurs = kKursNone;
    FillGruppen(0);

    // An id that is 0, negative or not found opens an empty form for a new shooter.
    editedId_ = schuetzeId > 0 && doc_.FindSchuetze(schuetzeId) ? schuetzeId : 0;
    if (editedId_ != 0)
        ShowRecord();
    else
        EmptyForm();
    return Done();
}

SchuetzeForm::Outcome SchuetzeForm::Done() {
    const Outcome o{focus_, false};
    focus_ = kNone;
    return o;
}

_schuetze* SchuetzeForm::Edited() {
    return editedId_ != 0 ? doc_.FindSchuetze(editedId_) : nullptr;
}

_stammdaten* SchuetzeForm::StammdatenZuLizenz() {
    if (lizenznummer.empty()) return nullptr;
    return doc_.FindStammdaten(ParseIntText(lizenznummer));
}

// filling_ is raised for the whole fill. Afterwards shown_ and lookedUp_ record the state, so the
// record counts as unchanged and leaving the licence field looks nothing up.
void SchuetzeForm::ShowRecord() {
    _schuetze* r = Edited();
    if (!r) {
        EmptyForm();
        return;
    }
    filling_ = true;
    lizenznummer = NumberOrEmpty(r->lizenz);
    ergebnis = NumberOrEmpty(r->punkte);
    tiefschuss = NumberOrEmpty(r->tiefschuss);
    name = r->name;
    vorname = r->vorname;
    geburtsdatum = BirthDateFieldText(r->birthdate);
    // Course comes before section because the section's group list depends on the course. The
    // stored group is kept only when that list offers it; FillGruppen always offers the edited
    // shooter's own group, even when full.
    SelectKurs(r->kurs, false);
    SelectSektionByProgram(r->sektion, false);
    gruppeEnabled = r->kurs != kKursLeiter;
    gruppe = 0;
    for (const ListEntry& e : gruppen)
        if (e.id == r->gruppe) gruppe = r->gruppe;
    weiblich = r->IsWeiblich();
    // Another person's address must not stay next to this shooter.
    const _stammdaten* st = StammdatenZuLizenz();
    strasse = st ? st->strasse : std::string();
    wohnort = st ? st->plzort : std::string();
    telefonP = st ? st->telefonp : std::string();
    telefonG = st ? st->telefonm : std::string();
    email = st ? st->emailp : std::string();
    UpdatePunkteEnabled();
    Focus(kErgebnis);
    shown_ = Current();
    lookedUp_ = lizenznummer;
    filling_ = false;
}

// shown_ ends up holding the empty state, so an untouched form has no unsaved changes.
void SchuetzeForm::EmptyForm() {
    filling_ = true;
    editedId_ = 0;
    for (std::string* text : {&lizenznummer, &name, &vorname, &ergebnis, &tiefschuss, &strasse,
                              &wohnort, &telefonP, &telefonG, &email, &kategorie})
        text->clear();
    geburtsdatum = kGeburtsdatumLeer;
    weiblich = false;
    // The section stays; one the list does not hold (an edited shooter's lost section)
    // gives way to the first entry, so that a new shooter gets a listed one.
    bool listed = std::any_of(sektionen.begin(), sektionen.end(),
                              [this](const ListEntry& e) { return e.id == sektion; });
    if (!listed) sektion = sektionen.empty() ? -1 : sektionen.front().id;
    kurs = kKursNone;
    gruppeEnabled = true;
    FillGruppen(0);
    UpdatePunkteEnabled();
    Focus(kLizenznummer);
    shown_ = Current();
    lookedUp_.clear();
    filling_ = false;
}

SchuetzeForm::Eingabe SchuetzeForm::Current() const {
    return {lizenznummer, name,     vorname, geburtsdatum, ergebnis,
            tiefschuss,   weiblich, kurs,    gruppe,       sektion};
}

// For a new shooter the section is left out, since EmptyForm keeps or preselects one the user did
// not choose. Only picking another section on an empty form therefore asks nothing on close.
bool SchuetzeForm::HasUnsavedChanges() const {
    Eingabe now = Current();
    if (editedId_ == 0) now.sektion = shown_.sektion;
    return now != shown_;
}

// reversal sets the section back without refilling the groups, so the chosen group stays.
// kategorie comes from the licence's master record membership in that section and stays empty when
// either is missing.
void SchuetzeForm::SelectSektionByProgram(int sektionId, bool reversal, int keepGruppe) {
    sektion = sektionId;
    if (!reversal) FillGruppen(keepGruppe);
    kategorie.clear();
    const _stammdaten* st = StammdatenZuLizenz();
    const _sektion* s = doc_.FindSektion(sektionId);
    if (st && s) {
        if (const _verein* m = FindMitgliedschaft(doc_, *st, *s)) kategorie = m->kategorie;
    }
}

// A leader has no group, so it is cleared and disabled. Only a user's choice refills the groups
// here, keeping the current one when still offered; other callers refill themselves.
void SchuetzeForm::SelectKurs(int neuerKurs, bool byUser) {
    kurs = neuerKurs;
    if (kurs == kKursLeiter) {
        gruppe = 0;
        gruppeEnabled = false;
    } else {
        gruppeEnabled = true;
    }
    if (byUser) FillGruppen(gruppe);
    UpdatePunkteEnabled();
}

// The list opens with an empty entry of id 0, then the current section's groups matching the
// course: youth groups for kKursJugend, other groups for courses below it, none otherwise. Full
// groups are left out. keep is reselected only when listed; otherwise the group is 0.
void SchuetzeForm::FillGruppen(int keep) {
    gruppen.assign(1, ListEntry{0, {}});
    gruppe = 0;
    const bool normal = kurs < kKursJugend;
    const bool jugend = kurs == kKursJugend;
    const _schuetze* edited = Edited();
    for (const auto& g : doc_.Gruppen()) {
        if (g->sektion != sektion) continue;
        if (!(normal && !g->IsJugend()) && !(jugend && g->IsJugend())) continue;
        if (!(edited && edited->gruppe == g->id)) {
            // Members are counted over every shooter of the document carrying this group id.
            int members =
                static_cast<int>(std::count_if(doc_.Schuetzen().begin(), doc_.Schuetzen().end(),
                                               [&g](const auto& s) { return s->gruppe == g->id; }));
            if (members >= GruppenVollbestand(*g)) continue;
        }
        gruppen.push_back({g->id, g->name});
    }
    // Sorting starts after the empty entry so that it stays first.
    std::stable_sort(gruppen.begin() + 1, gruppen.end(), NameBefore);
    if (keep != 0) {
        for (const ListEntry& e : gruppen)
            if (e.id == keep) gruppe = keep;
    }
}

// Points can be entered only once the birth date parses and a course is set.
void SchuetzeForm::UpdatePunkteEnabled() {
    punkteEnabled = ParseBirthDateField(geburtsdatum).valid && kurs != kKursNone;
}

void SchuetzeForm::TiefschussChanged() {
    tiefschuss = TiefschussText(tiefschuss);
}

// A course without an award threshold falls back to kOhneKranzLimite, so 99 earns none there and
// 100 does.
bool SchuetzeForm::Auszeichnung() const {
    return ParseIntText(ergebnis) >= KranzLimite(doc_, kurs).value_or(kOhneKranzLimite);
}

SchuetzeForm::Outcome SchuetzeForm::LizenznummerLeft() {
    // Leaving the number that is shown again looks nothing up: that would show the
    // stored record over what the user has typed since.
    if (filling_ || lizenznummer.empty() || lizenznummer == lookedUp_) return Done();
    // A file shooter with this licence is loaded for editing. An unknown number empties the form
    // but keeps the number and moves to the section. A master record fills name, address, sex and
    // birth date, then picks course and section from it.
    const int n = ParseIntText(lizenznummer);
    if (const _schuetze* s = doc_.FindSchuetzeByLizenz(n)) {
        editedId_ = s->id;
        ShowRecord();
        return Done();
    }
    editedId_ = 0;
    const _stammdaten* st = doc_.FindStammdaten(n);
    if (!st) {
        // The number survives EmptyForm, which clears it, and is marked as looked up so that
        // leaving again does nothing.
        std::string typed = lizenznummer;
        EmptyForm();
        lizenznummer = std::move(typed);
        lookedUp_ = lizenznummer;
        Focus(kSektion);
        return Done();
    }
    name = st->nachname;
    vorname = st->vorname;
    strasse = st->strasse;
    wohnort = st->plzort;
    telefonP = st->telefonp;
    telefonG = st->telefonm;
    email = st->emailp;
    weiblich = st->weiblich;
    geburtsdatum = BirthDateFieldText(st->geburtsdatum);

    // SelectKursNachAlter returns true whenever a course was set, and that value goes to
    // SektionNachMitgliedschaft.
    const bool leiterOderJugend = SelectKursNachAlter(KursNachStammdaten(jahr_, *st));

    // The group typed before the lookup stays while the new section still offers it.
    if (const _sektion* s = SektionNachMitgliedschaft(doc_, *st, leiterOderJugend))
        SelectSektionByProgram(s->id, false, gruppe);
    else
        kategorie.clear();
    UpdatePunkteEnabled();
    lookedUp_ = lizenznummer;
    return Done();
}

SchuetzeForm::Outcome SchuetzeForm::LizenznummerReturn() {
    // An empty number, or one already looked up, makes Return save as Enter does; otherwise Return
    // runs the lookup.
    if (lizenznummer.empty() || lizenznummer == lookedUp_) return KeyPressed(Key::Enter);
    Outcome o = LizenznummerLeft();
    // Return moves on as Tab would where the lookup names no field that takes input.
    if (o.focus == kNone || (o.focus == kErgebnis && !punkteEnabled)) o.focus = kSektion;
    return o;
}

SchuetzeForm::Outcome SchuetzeForm::GeburtsdatumLeft() {
    // An invalid date shows the error and keeps the focus there. A valid one sets the course from
    // the competition year minus the birth year; born 13 years before gives KursNachAlter(13).
    DateTime d = ParseBirthDateField(geburtsdatum);
    if (!d.valid) {
        PromptMessage m;
        m.heading = "Ungültiges Geburtsdatum";
        m.text =
            "Das Geburtsdatum muss im Format Tag.Monat.Jahr eingegeben werden. Falls Tag und "
            "Monat nicht bekannt, dann jeweils 01 eingeben.";
        m.icon = PromptIcon::Error;
        prompt_.Show(m);
        Focus(kGeburtsdatum);
        return Done();
    }
    SelectKursNachAlter(KursNachAlter(jahr_ - d.year));
    UpdatePunkteEnabled();
    return Done();
}

bool SchuetzeForm::SelectKursNachAlter(int kurs) {
    // kKursNone leaves the course unchanged and returns false. Youth also refills the groups,
    // because SelectKurs without byUser does not.
    if (kurs == kKursNone) return false;
    SelectKurs(kurs, false);
    if (kurs == kKursJugend) FillGruppen(gruppe);
    return true;
}

void SchuetzeForm::SektionChosen(int sektionId) {
    if (sektionId == sektion) return;
    const _stammdaten* st = StammdatenZuLizenz();
    const _sektion* s = doc_.FindSektion(sektionId);
    // Only a master record with memberships, none of them in the chosen section, asks; the answer
    // defaults to No. No restores the earlier section without refilling its groups.
    if (st && s && !st->vereine.empty() && !FindMitgliedschaft(doc_, *st, *s)) {
        PromptMessage m;
        m.heading = "Schütze gehört dieser Sektion nicht an!";
        m.text = Format(
            "Für diesen Schützen gibt es unter dem Verein \"%s\" keinen Eintrag in der "
            "VVA.\r\nMöchten Sie den Schützen trotzdem dieser Sektion zuordnen?",
            RecordToUtf8(s->name).c_str());
        m.icon = PromptIcon::Exclamation;
        m.buttons = PromptButtons::YesNo;
        m.defaultAnswer = PromptAnswer::No;
        m.wide = true;
        if (prompt_.Show(m).answer != PromptAnswer::Yes) {
            SelectSektionByProgram(sektion, true);
            return;
        }
    }
    SelectSektionByProgram(sektionId, false);
}

void SchuetzeForm::KursChosen(int gewaehlt) {
    SelectKurs(gewaehlt, true);
}

void SchuetzeForm::NeueGruppe() {
    InputRequest request;
    request.title = "Neue Gruppe erstellen";
    request.text = "Gruppennamen:";
    request.preset = "Neuer Gruppenname";
    request.icon = PromptIcon::Question;
    std::optional<std::string> answer = prompt_.Input(request);
    // Cancelling the input does nothing. The name is converted to record bytes before the
    // taken-name check.
    if (!answer) return;
    std::string gruppenname = Utf8ToCp1252(*answer);
    if (RefuseTakenGruppenname(doc_, gruppenname, prompt_)) return;
    _gruppe g;
    g.name = std::move(gruppenname);
    g.sektion = sektion;
    DateTime d = ParseBirthDateField(geburtsdatum);
    // The group is marked youth when the birth date gives a youth age. FillGruppen(id) selects it
    // only if the current course lists it.
    if (d.valid && KursNachAlter(jahr_ - d.year) == kKursJugend) g.flags |= _gruppe::kFlagJugend;
    int id = doc_.AddGruppe(std::move(g));
    FillGruppen(id);
}

SchuetzeForm::Outcome SchuetzeForm::LeereMaske() {
    EmptyForm();
    return Done();
}

SchuetzeForm::Outcome SchuetzeForm::Speichern() {
    Save();
    return Done();
}

// True when the typed number, not yet looked up, would load someone else: a file shooter other
// than the edited one, or a master record.
bool SchuetzeForm::LookupPending() const {
    if (lizenznummer.empty() || lizenznummer == lookedUp_) return false;
    const int n = ParseIntText(lizenznummer);
    if (const _schuetze* s = doc_.FindSchuetzeByLizenz(n)) return s->id != editedId_;
    return doc_.FindStammdaten(n) != nullptr;
}

bool SchuetzeForm::Save() {
    // A number typed and saved at once would give a second record of a shooter already
    // in the file, or one without the name the master data knows: it is looked up first
    // and the user sees whom the save will be for.
    if (LookupPending()) {
        // The lookup's focus goes into focus_ so that the caller's Done returns it; the user then
        // saves again.
        focus_ = LizenznummerReturn().focus;
        return false;
    }
    // Nobody could tell such a record from another, yet it would count in its section.
    if (name.find_first_not_of(' ') == std::string::npos && lizenznummer.empty()) {
        PromptMessage m;
        m.heading = "Bitte einen Namen oder eine Lizenznummer eingeben.";
        m.icon = PromptIcon::Error;
        prompt_.Show(m);
        Focus(kLizenznummer);
        return false;
    }
    // For a new shooter the old section and group passed to NachSchuetzeNeuBerechnen equal the new
    // ones.
    const int sektionId = sektion;
    const int gruppeId = gruppe;
    std::unique_ptr<_schuetze> neu;
    _schuetze* r = Edited();
    if (!r) {
        neu = std::make_unique<_schuetze>();
        r = neu.get();
    }
    // A shooter moved elsewhere no longer counts where he was.
    const int alteSektion = neu ? sektionId : r->sektion;
    const int alteGruppe = neu ? gruppeId : r->gruppe;
    // An empty licence is stored as 0. The flags are set or cleared from sex and youth course, so
    // a changed record keeps no stale flag.
    r->lizenz = lizenznummer.empty() ? 0 : ParseIntText(lizenznummer);
    r->name = name;
    r->vorname = vorname;
    r->birthdate = ParseBirthDateField(geburtsdatum);
    r->punkte = ParseIntText(ergebnis);
    r->tiefschuss = ParseIntText(tiefschuss);
    r->sektion = sektionId;
    r->kurs = kurs;
    r->gruppe = gruppeId;
    r->flags =
        weiblich ? (r->flags | _schuetze::kFlagWeiblich) : (r->flags & ~_schuetze::kFlagWeiblich);
    r->flags =
        kurs == kKursJugend ? (r->flags | _schuetze::kFlagU15) : (r->flags & ~_schuetze::kFlagU15);
    // A new record is handed to the document only once all its fields are set.
    if (neu) doc_.AddSchuetze(std::move(neu));
    // The recomputations mark the document only when the section exists; an edited
    // shooter of no listed section is still a change to save.
    doc_.SetModified(true);

    NachSchuetzeNeuBerechnen(doc_, sektionId, alteSektion, gruppeId, alteGruppe);
    EmptyForm();
    return true;
}

SchuetzeForm::Outcome SchuetzeForm::Schliessen() {
    // Cancel, and a save that Save refuses, keep the dialog open on what was typed.
    if (!HasUnsavedChanges()) return {kNone, true};
    switch (AskToSave(prompt_, "Änderungen speichern?",
                      "Der Schütze wurde noch nicht gespeichert.\r\nSpeichern?")) {
        case SaveAnswer::Save:
            // A refused save keeps the dialog open on what was typed.
            if (!Save()) return Done();
            break;
        case SaveAnswer::Discard:
            break;
        case SaveAnswer::Cancel:
            return Done();
    }
    Outcome o = Done();
    o.close = true;
    return o;
}

SchuetzeForm::Outcome SchuetzeForm::KeyPressed(Key key) {
    // F6 builds a group and then falls through to Done; all other listed keys return their
    // handler's Outcome.
    switch (key) {
        case Key::F4:
        case Key::Escape:
            return Schliessen();
        case Key::F6:
            NeueGruppe();
            break;
        case Key::F7:
            return LeereMaske();
        case Key::F8:
        case Key::Enter:
            return Speichern();
    }
    return Done();
}

}  // namespace korvane
