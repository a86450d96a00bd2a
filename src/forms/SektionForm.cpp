/*
 * Drives the section dialog's logic on text fields. Read turns the numeric texts into numbers in a
 * fixed order and stops at the first that is not one. KursbestandLeft recounts into the shown
 * texts, and Ok writes a new or edited section into the document. Reset sets the blank state,
 * which both the constructor and Open start from, so an id with no section in the document shows
 * blank fields. Each operation returns where the focus goes and whether the dialog closes.
 */
#include "forms/SektionForm.h"

#include <algorithm>

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "forms/KursbestandCheck.h"
#include "scoring/Resultate.h"

namespace korvane {

namespace {

// A digits-only field holds a number unless it is empty (or blank).
bool ReadNumber(const std::string& text, int& value) {
    // Example: "  12" reads as 12, while "", "   " and "x1" are refused. A leading sign is passed
    // on to ParseIntText.
    const std::string_view t = Trim(text);
    if (t.empty()) return false;
    const char c = t.front();
    if (!(c >= '0' && c <= '9') && c != '-' && c != '+') return false;
    value = ParseIntText(t);
    return true;
}

}  // namespace

SektionForm::SektionForm(CKVDoc& d, UserPrompt& prompt, int id)
    : doc(d), sektionId(id), withPoints(d.county == kCountyQuarnholt), prompt_(prompt) {
    Reset();
}

void SektionForm::Reset() {
    name.clear();
    vereinsnummer = kLeereVereinsnummer;
    // From a string, not from "0": assigning the literal is a GCC 12 -Wrestrict false
    // positive at -O3.
    const std::string zero(1, '0');
    kursbestand = wettkampf = zaehlresultate = oppoints = fspoints = wspoints = zero;
}

// Only the three computed numbers are shown; the points texts keep what they hold.
void SektionForm::Show(const Zahlen& z) {
    kursbestand = Format("%d", z.kursbestand);
    wettkampf = Format("%d", z.wettkampf);
    zaehlresultate = Format("%d", z.zaehlresultate);
}

SektionForm::Outcome SektionForm::Open() {
    Reset();
    if (!IsNew()) {
        if (const _sektion* s = doc.FindSektion(sektionId)) {
            name = s->name;
            kursbestand = Format("%d", s->kursbestand);
            wettkampf = Format("%d", s->wettkampf);
            zaehlresultate = Format("%d", s->zaehlresultate);
            if (withPoints) {
                oppoints = Format("%d", s->oppoints);
                fspoints = Format("%d", s->fspoints);
                wspoints = Format("%d", s->wspoints);
            }
            if (!s->vereinsnummer.empty()) vereinsnummer = s->vereinsnummer;
            const std::vector<int> ohne = SektionenOhneKursbestand(doc);
            // A section with participants but course size 0 gets a warning. The focus then goes to
            // the course size with its text selected, and the dialog stays open.
            if (std::find(ohne.begin(), ohne.end(), sektionId) != ohne.end()) {
                prompt_.Tell("Kursbestand fehlt",
                             "Diese Sektion hat Teilnehmer, aber den Kursbestand 0. So erhält "
                             "sie das Sektionsresultat 0.000, steht in der Sektionsrangliste "
                             "zuletzt und fehlt in der kompletten Rangliste.\r\nBitte geben "
                             "Sie die Anzahl Kursteilnehmer ein; bei 0 zählt das Programm "
                             "die Kursteilnehmer der Sektion.",
                             PromptIcon::Exclamation);
                return {kKursbestand, true, false};
            }
        }
    }
    return {kName, false, false};
}

bool SektionForm::Read(Zahlen& z, Field& refused) {
    const struct {
        const std::string& text;
        int& value;
        Field field;
    } fields[] = {
        {kursbestand, z.kursbestand, kKursbestand},
        {oppoints, z.oppoints, kOpPoints},
        {fspoints, z.fspoints, kFsPoints},
        {wettkampf, z.wettkampf, kWettkampf},
        {zaehlresultate, z.zaehlresultate, kZaehlresultate},
    };
    // The table order decides which field gets the focus when several are empty: course size
    // first, then OP and FS points, then the computed ones. WS points are never read.
    for (const auto& f : fields) {
        if (!ReadNumber(f.text, f.value)) {
            PromptMessage m;
            m.text = "Enter an integer.";
            m.icon = PromptIcon::Exclamation;
            prompt_.Show(m);
            // Values read before the refused field are already in `z`, but every caller drops `z`
            // when this returns false.
            refused = f.field;
            return false;
        }
    }
    return true;
}

SektionForm::Outcome SektionForm::KursbestandLeft() {
    Zahlen z{};
    Field refused = kNone;
    if (!Read(z, refused)) return {refused, true, false};
    if (IsNew()) {
        z.wettkampf = 0;
        z.zaehlresultate = 0;
    } else if (_sektion* s = doc.FindSektion(sektionId)) {
        // A typed 0 is not stored. The section keeps its course size, and the field shows
        // CountKursbestand's count instead.
        if (z.kursbestand != 0)
            s->kursbestand = z.kursbestand;
        else
            z.kursbestand = CountKursbestand(doc, *s);
        z.wettkampf = CountWettkampf(doc, *s);
        z.zaehlresultate = CalcZaehlresultate(doc, *s);
    }
    // When the edited section is not found, the numbers are shown as they were read.
    Show(z);
    return {};
}

SektionForm::Outcome SektionForm::Ok() {
    Zahlen z{};
    Field refused = kNone;
    if (!Read(z, refused)) return {refused, true, false};
    // Without points, OP and FS are written as 0 whatever the fields hold. WS points are never
    // written here.
    if (!withPoints) z.oppoints = z.fspoints = 0;
    if (IsNew()) {
        if (name.empty()) {
            PromptMessage m;
            m.heading = "Bitte einen Sektionsnamen eingeben.";
            m.icon = PromptIcon::Error;
            prompt_.Show(m);
            // An empty name keeps the dialog open with everything typed still in place.
            return {};
        }
        _sektion s;
        s.name = name;
        s.vereinsnummer = vereinsnummer;
        s.kursbestand = z.kursbestand;
        s.wettkampf = z.wettkampf;
        s.zaehlresultate = z.zaehlresultate;
        s.oppoints = z.oppoints;
        s.fspoints = z.fspoints;
        doc.AddSektion(std::move(s));
        // The fields are emptied and the focus returns to the name, so the next new section can
        // follow.
        Reset();
        return {kName, false, false};
    }
    if (_sektion* s = doc.FindSektion(sektionId)) {
        s->name = name;
        s->vereinsnummer = vereinsnummer;
        s->kursbestand = z.kursbestand;
        s->wettkampf = z.wettkampf;
        s->zaehlresultate = z.zaehlresultate;
        s->oppoints = z.oppoints;
        s->fspoints = z.fspoints;
        // Recounting follows the writes. The dialog closes even when the section was not found.
        CountWettkampf(doc, *s);
        CalcZaehlresultate(doc, *s);
        CalcSektionsresultat(doc, *s);
    }
    return {kNone, false, true};
}

}  // namespace korvane
