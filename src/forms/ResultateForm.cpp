/*
 * Drives the result entry line for a stack of score sheets. EingabeReturn turns the typed text
 * into a loaded shooter, Speichern checks and writes the points and low shot, and Leeren clears
 * the line for the next sheet. The shooter in the line is either geladenId_, resolved through the
 * document on each use, or neu_, an owned record built from master data that joins the document
 * only on save. erfasst_ keeps the session's shooters newest first. eintraege_ pairs each
 * committed step with the list as it stood before, so Rueckgaengig restores both together. Every
 * operation returns an Outcome that tells the dialog where the focus goes.
 */
#include "forms/ResultateForm.h"

#include <algorithm>

#include "core/Collation.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "forms/DocumentSteps.h"
#include "forms/SaveQuestion.h"
#include "forms/SchuetzeForm.h"
#include "forms/SchuetzeRegeln.h"
#include "lists/Ausstehend.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// The most shooters a message about an ambiguous name start lists.
constexpr size_t kGezeigteTreffer = 6;

// Zero shows as an empty field, so a shooter without points or low shot gets blank fields rather
// than "0": 87 gives "87", 0 gives "".
std::string NumberText(int value) {
    return value == 0 ? std::string() : Format("%d", value);
}

// The size check comes first, so substr is only taken when the text is at least as long as the
// prefix and the comparison is over equal lengths.
bool StartsWithNoCaseRecord(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsNoCaseRecord(text.substr(0, prefix.size()), prefix);
}

}  // namespace

ResultateForm::ResultateForm(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                             DocumentSteps* steps)
    : doc_(doc), prompt_(prompt), paths_(paths), steps_(steps) {}

// The name goes through RecordToUtf8 because the record holds record bytes while step names are
// program texts.
std::string ResultateForm::StepName(const _schuetze& s) {
    return Format("Resultat %s: %d", RecordToUtf8(VollerName(s)).c_str(), s.punkte);
}

ResultateForm::~ResultateForm() = default;

// Master data is made ready before the first lookup because LizenzSuchen falls back to it; the
// line then starts empty.
ResultateForm::Outcome ResultateForm::Open() {
    StammdatenBereitstellen(doc_, prompt_, paths_);
    return Leeren();
}

// A shooter built from master data comes before the id. The id is looked up anew on each call
// rather than kept as a pointer.
_schuetze* ResultateForm::Geladen() {
    if (neu_) return neu_.get();
    return geladenId_ != 0 ? doc_.FindSchuetze(geladenId_) : nullptr;
}

// Only the line and the correction mark are reset; the session list and the undo entries stay for
// the next sheet.
ResultateForm::Outcome ResultateForm::Leeren() {
    eingabe.clear();
    ergebnis.clear();
    tiefschuss.clear();
    geladenId_ = 0;
    neu_.reset();
    korrektur_ = false;
    return {kEingabe};
}

// Only the id is kept. The fields show the stored values, blank for 0, so a correction starts from
// what is saved and Schliessen can compare against it.
ResultateForm::Outcome ResultateForm::Laden(_schuetze& s, bool korrektur) {
    geladenId_ = s.id;
    korrektur_ = korrektur;
    ergebnis = NumberText(s.punkte);
    tiefschuss = NumberText(s.tiefschuss);
    return {kErgebnis};
}

// The trimmed text decides the search: digits only, e.g. "12345", go to LizenzSuchen, while
// "Muster H" goes to NamenSuchen. EingabeGeaendert runs first, so a shooter loaded before never
// survives a new search.
ResultateForm::Outcome ResultateForm::EingabeReturn() {
    const std::string text(Trim(eingabe));
    EingabeGeaendert();
    if (text.empty()) return {kEingabe};
    if (text.find_first_not_of("0123456789") == std::string::npos)
        return LizenzSuchen(ParseIntText(text));
    return NamenSuchen();
}

void ResultateForm::EingabeGeaendert() {
    geladenId_ = 0;
    neu_.reset();
    korrektur_ = false;
    ergebnis.clear();
    tiefschuss.clear();
}

// Lookup order: a shooter already in the file wins. Otherwise the master data record becomes a
// shooter that lives only in neu_ until Speichern hands it to SchuetzeAufnehmen.
ResultateForm::Outcome ResultateForm::LizenzSuchen(int lizenz) {
    if (_schuetze* s = doc_.FindSchuetzeByLizenz(lizenz)) return Laden(*s, false);
    const _stammdaten* st = doc_.FindStammdaten(lizenz);
    if (!st)
        return Unbekannt("Schütze nicht gefunden",
                         Format("Die Lizenznummer %d ist weder in diesem Wettschiessen noch in "
                                "den Stammdaten zu finden.",
                                lizenz),
                         lizenz);

    std::unique_ptr<_schuetze> s = SchuetzeAusStammdaten(doc_, *st, lizenz);
    // A null from SchuetzeAusStammdaten is reported as no section. The temporary person only
    // serves to format the full name for the message.
    if (!s) {
        _schuetze person;
        person.name = st->nachname;
        person.vorname = st->vorname;
        return Unbekannt("Keine Sektion",
                         Format("%s (Lizenz %d) ist in keiner Sektion dieses Wettschiessens "
                                "Mitglied.",
                                RecordToUtf8(VollerName(person)).c_str(), lizenz),
                         lizenz);
    }
    neu_ = std::move(s);
    korrektur_ = false;
    return {kErgebnis};
}

// The question defaults to No. A Yes returns the focus to the licence with schuetzeDialog set and
// the typed number, so the dialog can open the shooter dialog and later call SchuetzeDialogClosed.
ResultateForm::Outcome ResultateForm::Unbekannt(const char* heading, const std::string& text,
                                                int lizenz) {
    if (prompt_.Ask(heading, text + "\r\nDen Schützen im Schützendialog erfassen?",
                    PromptAnswer::No, PromptIcon::Exclamation)) {
        Outcome o{kEingabe};
        o.schuetzeDialog = true;
        o.lizenz = lizenz;
        return o;
    }
    return {kEingabe};
}

// Collects every file shooter whose full name starts with the trimmed text and orders them by the
// collation key of name, then first name. stable_sort keeps document order among equal keys.
ResultateForm::Outcome ResultateForm::NamenSuchen() {
    const std::string_view text = Trim(eingabe);
    std::vector<_schuetze*> treffer;
    for (const auto& s : doc_.Schuetzen())
        if (StartsWithNoCaseRecord(VollerName(*s), text)) treffer.push_back(s.get());
    std::stable_sort(treffer.begin(), treffer.end(), [](const _schuetze* a, const _schuetze* b) {
        return CollationKey({a->name, a->vorname}) < CollationKey({b->name, b->vorname});
    });
    // A whole name typed out stands for its shooter even when a longer one starts with it.
    std::vector<_schuetze*> genau;
    for (_schuetze* s : treffer)
        if (EqualsNoCaseRecord(VollerName(*s), text)) genau.push_back(s);
    // An exact match wins before a unique prefix. With "Muster Hans" and "Muster Hansruedi",
    // typing "Muster Hans" gives two prefix hits but one exact hit, so Hans loads.
    if (genau.size() == 1) return Laden(*genau.front(), false);
    if (treffer.size() == 1) return Laden(*treffer.front(), false);

    const std::string gesucht = RecordToUtf8(text);
    if (treffer.empty()) {
        prompt_.Tell("Schütze nicht gefunden",
                     Format("Kein Schütze dieses Wettschiessens heisst \"%s...\".\r\nNeue "
                            "Schützen werden mit ihrer Lizenznummer gefunden.",
                            gesucht.c_str()),
                     PromptIcon::Exclamation);
        return {kEingabe};
    }
    // Picking one of them would put a result on a shooter the sheet may not name.
    std::string liste;
    // At most kGezeigteTreffer names are listed, each with its section when found. With 9 hits,
    // six lines follow and then "...".
    for (size_t i = 0; i < treffer.size() && i < kGezeigteTreffer; ++i) {
        const _sektion* sektion = doc_.FindSektion(treffer[i]->sektion);
        liste += "\r\n" + RecordToUtf8(VollerName(*treffer[i]));
        if (sektion) liste += ", " + RecordToUtf8(sektion->name);
    }
    if (treffer.size() > kGezeigteTreffer) liste += "\r\n...";
    prompt_.Tell("Mehrere Schützen gefunden",
                 Format("Zu \"%s\" passen %zu Schützen:%s\r\n\r\nBitte weitere Buchstaben oder "
                        "die Lizenznummer eingeben.",
                        gesucht.c_str(), treffer.size(), liste.c_str()),
                 PromptIcon::Exclamation);
    // selectAll false keeps the typed name start with the cursor at its end, so the user can add
    // letters.
    Outcome o{kEingabe};
    o.selectAll = false;
    return o;
}

// The entry pushed here carries erfasst_ unchanged as its earlier list, so undoing the dialog's
// step leaves the session list as it is now.
ResultateForm::Outcome ResultateForm::SchuetzeDialogClosed() {
    // What the shooter dialog did is a step of its own, undone here as an entry is.
    if (steps_ && steps_->Commit(doc_, "Schützen erfassen"))
        eintraege_.push_back({steps_->History().Current(), erfasst_});
    const std::string text(Trim(eingabe));
    // Text that is not a plain number cannot name a new shooter, so the line empties. A number
    // found only now is loaded for its result; otherwise the focus stays on the licence.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return Leeren();
    const int lizenz = ParseIntText(text);
    if (_schuetze* s = doc_.FindSchuetzeByLizenz(lizenz)) return Laden(*s, false);
    return {kEingabe};
}

void ResultateForm::TiefschussChanged() {
    tiefschuss = TiefschussText(tiefschuss);
}

// Questions come in this order: missing course, a result over kHoechstesResultat, and then, unless
// correcting, a repeat entry of this session or a replaced result. Each defaults to No, and the
// first No stops the save. Stored 85 with 90 typed reads "durch 90 ersetzen"; 0 typed reads
// "löschen".
bool ResultateForm::Plausibel(const _schuetze& s, int punkte) {
    const std::string name = RecordToUtf8(VollerName(s));
    auto ask = [this](const char* heading, const std::string& text) {
        return prompt_.Ask(heading, text, PromptAnswer::No, PromptIcon::Exclamation);
    };
    if (s.kurs == kKursNone &&
        !ask("Kurs fehlt", Format("Für %s ist kein Kurs erfasst; er kann im Schützendialog "
                                  "nachgetragen werden.\r\nResultat trotzdem speichern?",
                                  name.c_str())))
        return false;
    if (punkte > kHoechstesResultat &&
        !ask("Resultat über 100", Format("Das Resultat %d ist höher als %d Punkte.\r\nTrotzdem "
                                         "speichern?",
                                         punkte, kHoechstesResultat)))
        return false;
    // A row chosen from the list is meant to be changed; asking again would only slow
    // the correction down.
    if (korrektur_) return true;
    const std::string neu = punkte > 0 ? Format("durch %d ersetzen", punkte) : "löschen";
    // A shooter whose id is 0 is never matched against the session list.
    if (s.id != 0 && std::find(erfasst_.begin(), erfasst_.end(), s.id) != erfasst_.end())
        return ask("Schon erfasst",
                   Format("%s (Lizenz %d) wurde in dieser Sitzung schon erfasst, mit dem "
                          "Resultat %d.\r\nResultat %s?",
                          name.c_str(), s.lizenz, s.punkte, neu.c_str()));
    // Only a non-zero stored result that differs asks. A first result, or the same points typed
    // again, passes.
    if (s.punkte > 0 && punkte != s.punkte)
        return ask("Resultat ersetzen?", Format("%s hat schon das Resultat %d.\r\nResultat %s?",
                                                name.c_str(), s.punkte, neu.c_str()));
    return true;
}

// With nothing loaded the focus returns to the licence; a refused check keeps it on the result.
// For a master-data shooter, SchuetzeAufnehmen's returned id replaces geladenId_, so the list and
// the step refer to the document's record.
ResultateForm::Outcome ResultateForm::Speichern() {
    _schuetze* s = Geladen();
    if (!s) return {kEingabe};
    const int punkte = ParseIntText(ergebnis);
    const int tief = ParseIntText(tiefschuss);
    if (!Plausibel(*s, punkte)) return {kErgebnis};

    if (neu_) {
        neu_->punkte = punkte;
        neu_->tiefschuss = tief;
        geladenId_ = SchuetzeAufnehmen(doc_, std::move(neu_));
    } else {
        ResultatSetzen(doc_, *s, punkte, tief);
    }
    // The earlier list is kept for undo. The shooter is removed before being put in front, so each
    // appears once.
    std::vector<int> vorher = erfasst_;
    std::erase(erfasst_, geladenId_);
    erfasst_.insert(erfasst_.begin(), geladenId_);
    // An undo entry is recorded only when a step was committed, so without steps eintraege_ stays
    // empty.
    if (steps_ && steps_->Commit(doc_, StepName(*s)))
        eintraege_.push_back({steps_->History().Current(), std::move(vorher)});
    return Leeren();
}

// Only the newest entry can be undone, and only while its state is still the history's current
// one; states are compared by pointer. When a change came in between, all entries are dropped,
// because none is the newest step any more.
ResultateForm::Outcome ResultateForm::Rueckgaengig() {
    if (!steps_ || eintraege_.empty()) return Leeren();
    if (steps_->History().Current() != eintraege_.back().state) {
        // Undo takes back the newest step, which is no longer this entry.
        prompt_.Tell("Rückgängig nicht möglich",
                     "Seit dem letzten Resultat dieser Erfassung wurde das Wettschiessen "
                     "anderswo geändert (" +
                         steps_->UndoName() +
                         ").\r\nDas Resultat kann hier nicht mehr rückgängig gemacht werden.",
                     PromptIcon::Exclamation);
        eintraege_.clear();
        return {kEingabe};
    }
    // The document is restored first, then the list stored with the entry.
    steps_->Undo(doc_);
    erfasst_ = std::move(eintraege_.back().erfasstVorher);
    eintraege_.pop_back();
    return Leeren();
}

// An unknown id leaves the line untouched. The line shows the licence, or the name for a shooter
// without one, and correction mode skips the repeat questions.
ResultateForm::Outcome ResultateForm::Korrigieren(int schuetzeId) {
    _schuetze* s = doc_.FindSchuetze(schuetzeId);
    if (!s) return {kEingabe};
    neu_.reset();
    eingabe = s->lizenz != 0 ? Format("%d", s->lizenz) : VollerName(*s);
    return Laden(*s, true);
}

ResultateForm::Outcome ResultateForm::Escape() {
    if (!Trim(eingabe).empty() || Geladen()) return Leeren();
    Outcome o;
    o.close = true;
    return o;
}

// Unsaved means a master-data shooter not yet added, or fields whose parsed values differ from the
// stored points or low shot. A save sent back to the result field keeps the dialog open; a
// completed save or Discard closes it; Cancel returns kNone and stays.
ResultateForm::Outcome ResultateForm::Schliessen() {
    const _schuetze* s = Geladen();
    const bool offen = s && (neu_ || ParseIntText(ergebnis) != s->punkte ||
                             ParseIntText(tiefschuss) != s->tiefschuss);
    if (offen) {
        switch (AskToSave(prompt_, "Resultat speichern?",
                          Format("Das Resultat von %s ist noch nicht gespeichert.\r\nSpeichern?",
                                 RecordToUtf8(VollerName(*s)).c_str()))) {
            case SaveAnswer::Save: {
                // A result the checks sent back keeps the dialog open on it.
                Outcome o = Speichern();
                if (o.focus != kEingabe) return o;
                break;
            }
            case SaveAnswer::Discard:
                break;
            case SaveAnswer::Cancel:
                return {kNone};
        }
    }
    Outcome o;
    o.close = true;
    return o;
}

// Being const, this repeats Geladen's lookup. A missing section is left out of the text.
std::string ResultateForm::Gewaehlt() const {
    const _schuetze* s = neu_ ? neu_.get() : doc_.FindSchuetze(geladenId_);
    if (!s) return std::string();
    const _sektion* sektion = doc_.FindSektion(s->sektion);
    std::string text = RecordToUtf8(VollerName(*s));
    if (sektion) text += ", " + RecordToUtf8(sektion->name);
    text += ", " + KursName(s->kurs);
    if (neu_) text += " (neu aus den Stammdaten)";
    return text;
}

// Rows follow erfasst_, newest first, and ids no longer found in the document are skipped.
std::vector<ResultateForm::Zeile> ResultateForm::Liste() const {
    std::vector<Zeile> zeilen;
    for (int id : erfasst_) {
        const _schuetze* s = doc_.FindSchuetze(id);
        if (!s) continue;
        const _sektion* sektion = doc_.FindSektion(s->sektion);
        zeilen.push_back({id, RecordToUtf8(VollerName(*s)),
                          sektion ? RecordToUtf8(sektion->name) : std::string(), KursName(s->kurs),
                          NumberText(s->punkte), HasKranz(doc_, *s)});
    }
    return zeilen;
}

std::string ResultateForm::Zaehler() const {
    return Format("%zu erfasst, %zu ohne Resultat", erfasst_.size(), AusstehendeResultate(doc_));
}

}  // namespace korvane
