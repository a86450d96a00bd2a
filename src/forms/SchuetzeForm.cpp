#include "forms/SchuetzeForm.h"

#include <algorithm>
#include <memory>

#include "core/GeburtsdatumText.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "forms/GruppenForm.h"
#include "masterdata/MasterData.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// Leaders above this age, youth below the next, counted in whole years of the event.
constexpr int kLeiterAbAlter = 20;
constexpr int kJugendBisAlter = 15;

// The course an age sets: leader or youth; kKursNone between, where the course stays.
int KursNachAlter(int alter) {
    if (alter > kLeiterAbAlter) return kKursLeiter;
    if (alter < kJugendBisAlter) return kKursJugend;
    return kKursNone;
}
// The membership category that lets a leader or youth shooter join the section.
constexpr const char* kKategorieAktivA = "Aktiv-A G300m";
// Award threshold of the courses without one: no result reaches it except full marks.
constexpr int kOhneKranzLimite = 100;

// The lists sort by name the way the user reads them, letters without regard to case.
bool NameBefore(const ListenEintrag& a, const ListenEintrag& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) {
                                            return LowerCp1252(static_cast<unsigned char>(x)) <
                                                   LowerCp1252(static_cast<unsigned char>(y));
                                        });
}

std::string NumberText(int value) {
    return value == 0 ? std::string() : Format("%d", value);
}

}  // namespace

SchuetzeForm::SchuetzeForm(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths)
    : doc_(doc), prompt_(prompt), paths_(paths), geburtsdatum_(kGeburtsdatumLeer) {}

const std::vector<KursEintrag>& SchuetzeForm::KursListe() {
    static const std::vector<KursEintrag> liste = {
        {kKursNone, ""}, {1, "1. Kurs"},       {2, "2. Kurs"},
        {3, "3. Kurs"},  {4, "4. Kurs"},       {5, "5. Kurs"},
        {6, "6. Kurs"},  {kKursJugend, "U15"}, {kKursLeiter, "Leiter"},
    };
    return liste;
}

void SchuetzeForm::Open(int schuetzeId) {
    jahr_ = doc_.jahr;
    // A missing default file only means that no master records are found.
    if (doc_.Stammdaten().empty()) ImportStammdaten(doc_, std::string(), prompt_, paths_);

    sektionen_.clear();
    for (const auto& s : doc_.Sektionen()) sektionen_.push_back({s->id, s->name});
    std::stable_sort(sektionen_.begin(), sektionen_.end(), NameBefore);
    sektion_ = sektionen_.empty() ? -1 : sektionen_.front().id;
    kurs_ = kKursNone;
    FillGruppen(0);

    editedId_ = schuetzeId > 0 && doc_.FindSchuetze(schuetzeId) ? schuetzeId : 0;
    if (editedId_ != 0)
        ShowRecord();
    else
        EmptyForm();
}

_schuetze* SchuetzeForm::Edited() {
    return editedId_ != 0 ? doc_.FindSchuetze(editedId_) : nullptr;
}

_stammdaten* SchuetzeForm::StammdatenZuLizenz() {
    if (lizenz_.empty()) return nullptr;
    return doc_.FindStammdaten(ParseIntText(lizenz_));
}

void SchuetzeForm::ShowRecord() {
    _schuetze* r = Edited();
    if (!r) {
        EmptyForm();
        return;
    }
    filling_ = true;
    lizenz_ = NumberText(r->lizenz);
    ergebnis_ = NumberText(r->punkte);
    tiefschuss_ = NumberText(r->tiefschuss);
    name_ = r->name;
    vorname_ = r->vorname;
    geburtsdatum_ = BirthDateFieldText(r->birthdate);
    SelectKurs(r->kurs, false);
    SelectSektionByProgram(r->sektion, false);
    gruppeEnabled_ = r->kurs != kKursLeiter;
    gruppe_ = 0;
    for (const ListenEintrag& e : gruppen_)
        if (e.id == r->gruppe) gruppe_ = r->gruppe;
    weiblich_ = r->IsWeiblich();
    // Another person's address must not stay next to this shooter.
    const _stammdaten* st = StammdatenZuLizenz();
    strasse_ = st ? st->strasse : std::string();
    wohnort_ = st ? st->plzort : std::string();
    telefonP_ = st ? st->telefonp : std::string();
    telefonG_ = st ? st->telefonm : std::string();
    email_ = st ? st->emailp : std::string();
    UpdatePunkteEnabled();
    Focus(SchuetzeFeld::Ergebnis);
    filling_ = false;
}

void SchuetzeForm::EmptyForm() {
    filling_ = true;
    editedId_ = 0;
    for (std::string* text : {&lizenz_, &name_, &vorname_, &ergebnis_, &tiefschuss_, &strasse_,
                              &wohnort_, &telefonP_, &telefonG_, &email_, &kategorie_})
        text->clear();
    geburtsdatum_ = kGeburtsdatumLeer;
    weiblich_ = false;
    // The section stays; one the list does not hold (an edited shooter's lost section)
    // gives way to the first entry, so that a new shooter gets a listed one.
    bool listed = std::any_of(sektionen_.begin(), sektionen_.end(),
                              [this](const ListenEintrag& e) { return e.id == sektion_; });
    if (!listed) sektion_ = sektionen_.empty() ? -1 : sektionen_.front().id;
    kurs_ = kKursNone;
    gruppeEnabled_ = true;
    FillGruppen(0);
    UpdatePunkteEnabled();
    Focus(SchuetzeFeld::Lizenznummer);
    filling_ = false;
}

void SchuetzeForm::SelectSektionByProgram(int sektionId, bool reversal, int keepGruppe) {
    sektion_ = sektionId;
    if (!reversal) FillGruppen(keepGruppe);
    kategorie_.clear();
    const _stammdaten* st = StammdatenZuLizenz();
    const _sektion* s = doc_.FindSektion(sektionId);
    if (st && s) {
        if (const _verein* m = FindMitgliedschaft(doc_, *st, *s)) kategorie_ = m->kategorie;
    }
}

void SchuetzeForm::SelectKurs(int kurs, bool byUser) {
    kurs_ = kurs;
    if (kurs == kKursLeiter) {
        gruppe_ = 0;
        gruppeEnabled_ = false;
    } else {
        gruppeEnabled_ = true;
    }
    if (byUser) FillGruppen(gruppe_);
    UpdatePunkteEnabled();
}

void SchuetzeForm::FillGruppen(int keep) {
    gruppen_.assign(1, ListenEintrag{0, {}});
    gruppe_ = 0;
    const bool normal = kurs_ < kKursJugend;
    const bool jugend = kurs_ == kKursJugend;
    const _schuetze* edited = Edited();
    for (const auto& g : doc_.Gruppen()) {
        if (g->sektion != sektion_) continue;
        if (!(normal && !g->IsJugend()) && !(jugend && g->IsJugend())) continue;
        if (!(edited && edited->gruppe == g->id)) {
            int members =
                static_cast<int>(std::count_if(doc_.Schuetzen().begin(), doc_.Schuetzen().end(),
                                               [&g](const auto& s) { return s->gruppe == g->id; }));
            if (members >= GruppenVollbestand(*g)) continue;
        }
        gruppen_.push_back({g->id, g->name});
    }
    std::stable_sort(gruppen_.begin() + 1, gruppen_.end(), NameBefore);
    if (keep != 0) {
        for (const ListenEintrag& e : gruppen_)
            if (e.id == keep) gruppe_ = keep;
    }
}

void SchuetzeForm::UpdatePunkteEnabled() {
    punkteEnabled_ = ParseBirthDateField(geburtsdatum_).valid && kurs_ != kKursNone;
}

void SchuetzeForm::SetTiefschuss(std::string text) {
    int v = ParseIntText(text);
    if (v <= 0)
        text.clear();
    else if (v > 100)
        text = "100";
    tiefschuss_ = std::move(text);
}

bool SchuetzeForm::Auszeichnung() const {
    return ParseIntText(ergebnis_) >= KranzLimite(doc_, kurs_).value_or(kOhneKranzLimite);
}

void SchuetzeForm::LizenznummerLeft() {
    if (filling_ || lizenz_.empty()) return;
    const int n = ParseIntText(lizenz_);
    if (const _schuetze* s = doc_.FindSchuetzeByLizenz(n)) {
        editedId_ = s->id;
        ShowRecord();
        return;
    }
    editedId_ = 0;
    const _stammdaten* st = doc_.FindStammdaten(n);
    if (!st) {
        std::string typed = lizenz_;
        EmptyForm();
        lizenz_ = std::move(typed);
        Focus(SchuetzeFeld::Sektion);
        return;
    }
    name_ = st->nachname;
    vorname_ = st->vorname;
    strasse_ = st->strasse;
    wohnort_ = st->plzort;
    telefonP_ = st->telefonp;
    telefonG_ = st->telefonm;
    email_ = st->emailp;
    weiblich_ = st->weiblich;
    geburtsdatum_ = BirthDateFieldText(st->geburtsdatum);

    // A record without a date counts as old enough to lead.
    const int geburtsjahr = st->geburtsdatum.valid ? st->geburtsdatum.year : -1;
    const bool leiterOderJugend = SelectKursNachGeburtsjahr(geburtsjahr);

    // The group typed before the lookup stays while the new section still offers it.
    const int typedGruppe = gruppe_;
    bool selected = false;
    for (const _verein& v : st->vereine) {
        bool qualifies =
            v.jskursteilnehmer || (leiterOderJugend && v.kategorie == kKategorieAktivA);
        if (!qualifies) continue;
        if (const _sektion* s = doc_.FindSektionByVereinsnummer(v.verein)) {
            SelectSektionByProgram(s->id, false, typedGruppe);
            selected = true;
            break;
        }
    }
    if (!selected) {
        const _sektion* first =
            st->vereine.empty() ? nullptr : doc_.FindSektionByVereinsnummer(st->vereine[0].verein);
        if (first)
            SelectSektionByProgram(first->id, false, typedGruppe);
        else
            kategorie_.clear();
    }
    UpdatePunkteEnabled();
}

bool SchuetzeForm::GeburtsdatumLeft() {
    DateTime d = ParseBirthDateField(geburtsdatum_);
    if (!d.valid) {
        PromptMessage m;
        m.heading = "Ungültiges Geburtsdatum";
        m.text =
            "Das Geburtsdatum muss im Format Tag.Monat.Jahr eingegeben werden. Falls Tag und "
            "Monat nicht bekannt, dann jeweils 01 eingeben.";
        m.icon = PromptIcon::Error;
        prompt_.Show(m);
        Focus(SchuetzeFeld::Geburtsdatum);
        return false;
    }
    SelectKursNachGeburtsjahr(d.year);
    UpdatePunkteEnabled();
    return true;
}

bool SchuetzeForm::SelectKursNachGeburtsjahr(int geburtsjahr) {
    const int kurs = KursNachAlter(jahr_ - geburtsjahr);
    if (kurs == kKursNone) return false;
    SelectKurs(kurs, false);
    if (kurs == kKursJugend) FillGruppen(gruppe_);
    return true;
}

void SchuetzeForm::SektionChosen(int sektionId) {
    if (sektionId == sektion_) return;
    const _stammdaten* st = StammdatenZuLizenz();
    const _sektion* s = doc_.FindSektion(sektionId);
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
            SelectSektionByProgram(sektion_, true);
            return;
        }
    }
    SelectSektionByProgram(sektionId, false);
}

void SchuetzeForm::KursChosen(int kurs) {
    SelectKurs(kurs, true);
}

void SchuetzeForm::NeueGruppe() {
    InputRequest request;
    request.title = "Neue Gruppe erstellen";
    request.text = "Gruppennamen:";
    request.preset = "Neuer Gruppenname";
    request.icon = PromptIcon::Question;
    std::optional<std::string> answer = prompt_.Input(request);
    if (!answer) return;
    std::string name = Utf8ToCp1252(*answer);
    if (RefuseTakenGruppenname(doc_, name, prompt_)) return;
    _gruppe g;
    g.name = std::move(name);
    g.sektion = sektion_;
    DateTime d = ParseBirthDateField(geburtsdatum_);
    if (d.valid && KursNachAlter(jahr_ - d.year) == kKursJugend) g.flags |= _gruppe::kFlagJugend;
    int id = doc_.AddGruppe(std::move(g));
    FillGruppen(id);
}

void SchuetzeForm::LeereMaske() {
    EmptyForm();
}

void SchuetzeForm::Speichern() {
    const int sektionId = sektion_;
    const int gruppeId = gruppe_;
    std::unique_ptr<_schuetze> neu;
    _schuetze* r = Edited();
    if (!r) {
        neu = std::make_unique<_schuetze>();
        r = neu.get();
    }
    r->lizenz = lizenz_.empty() ? 0 : ParseIntText(lizenz_);
    r->name = name_;
    r->vorname = vorname_;
    r->birthdate = ParseBirthDateField(geburtsdatum_);
    r->punkte = ParseIntText(ergebnis_);
    r->tiefschuss = ParseIntText(tiefschuss_);
    r->sektion = sektionId;
    r->kurs = kurs_;
    r->gruppe = gruppeId;
    r->flags =
        weiblich_ ? (r->flags | _schuetze::kFlagWeiblich) : (r->flags & ~_schuetze::kFlagWeiblich);
    r->flags =
        kurs_ == kKursJugend ? (r->flags | _schuetze::kFlagU15) : (r->flags & ~_schuetze::kFlagU15);
    if (neu) doc_.AddSchuetze(std::move(neu));
    // The recomputations mark the document only when the section exists; an edited
    // shooter of no listed section is still a change to save.
    doc_.SetModified(true);

    CountWettkampf(doc_, sektionId);
    CalcZaehlresultate(doc_, sektionId);
    CalcSektionsresultat(doc_, sektionId);
    CalcGruppe(doc_, gruppeId);
    EmptyForm();
}

bool SchuetzeForm::Taste(SchuetzeTaste taste) {
    switch (taste) {
        case SchuetzeTaste::F4:
        case SchuetzeTaste::Escape:
            return true;
        case SchuetzeTaste::F6:
            NeueGruppe();
            break;
        case SchuetzeTaste::F7:
            LeereMaske();
            break;
        case SchuetzeTaste::F8:
        case SchuetzeTaste::Enter:
            Speichern();
            break;
    }
    return false;
}

std::optional<SchuetzeFeld> SchuetzeForm::TakeFocus() {
    std::optional<SchuetzeFeld> f = focus_;
    focus_.reset();
    return f;
}

}  // namespace korvane
