/*
 * Moves the event data between the document and the dialog's text fields. Open fills `text` and
 * `bezirk` from the document, FieldLeft writes one field back, and Close writes the district.
 * Number maps each numeric field to its int in the document, so Open and FieldLeft share one
 * switch. The two text fields have no int and take the other branch.
 */
#include "forms/EventDatenForm.h"

#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"

namespace korvane {

// Entry 0 is the empty entry, so district table index i appears at position i + 1.
std::vector<std::string> EventDatenForm::BezirkEntries() {
    std::vector<std::string> entries{""};
    for (int i = 0; i < kDistrictCount; ++i) entries.push_back(DistrictName(i));
    return entries;
}

// Returns nullptr for kVerein and kDatum (the default case), which is how Open and FieldLeft tell
// text fields from numeric ones.
int* EventDatenForm::Number(Field f) {
    switch (f) {
        case kJahr:
            return &doc_.jahr;
        case kKurs1:
            return &doc_.kranzkurs1;
        case kKurs2:
            return &doc_.kranzkurs2;
        case kKurs3:
            return &doc_.kranzkurs3;
        case kKurs4:
            return &doc_.kranzkurs4;
        case kKurs5:
            return &doc_.kranzkurs5;
        case kKurs6:
            return &doc_.kranzkurs6;
        case kU15:
            return &doc_.kranzkursjj;
        default:
            return nullptr;
    }
}

void EventDatenForm::Open() {
    // Stays -1 when no code matches; without a break, the last matching index is kept.
    bezirk = -1;
    for (int i = 0; i < kDistrictCount; ++i)
        if (doc_.county == DistrictCode(i)) bezirk = i;
    text[kVerein] = doc_.verein;
    text[kDatum] = doc_.datum;
    for (int f = 0; f < kFieldCount; ++f)
        if (const int* n = Number(static_cast<Field>(f))) text[f] = Format("%d", *n);
}

void EventDatenForm::FieldLeft(Field f) {
    bool changed = false;
    if (int* n = Number(f)) {
        const int value = ParseIntText(text[f]);
        // The comparison happens before the assignment, so only a real difference marks the
        // document modified.
        changed = *n != value;
        *n = value;
    } else {
        std::string& target = f == kVerein ? doc_.verein : doc_.datum;
        changed = target != text[f];
        target = text[f];
    }
    if (changed) doc_.SetModified(true);
}

bool EventDatenForm::Close() {
    // Catches -1 (the empty entry) and any index past the table, and keeps the dialog open.
    if (bezirk < 0 || bezirk >= kDistrictCount) {
        PromptMessage m;
        m.heading = "Bitte wählen Sie einen Bezirk aus!";
        m.icon = PromptIcon::Error;
        prompt_.Show(m);
        return false;
    }
    const std::string code = DistrictCode(bezirk);
    if (doc_.county != code) {
        doc_.county = code;
        doc_.SetModified(true);
    }
    return true;
}

}  // namespace korvane
