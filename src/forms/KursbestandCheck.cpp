/*
 * Finds sections that have scoring competitors but a course strength of 0. Before printing, it
 * names those sections and asks the user whether to print anyway.
 */
#include "forms/KursbestandCheck.h"

#include <unordered_map>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "core/UserPrompt.h"
#include "scoring/Resultate.h"

namespace korvane {

const char* const kKursbestandFehltHinweis =
    "Kursbestand 0: Sektionsresultat 0.000, fehlt in der kompletten Rangliste";

std::vector<int> SektionenOhneKursbestand(const CKVDoc& doc) {
    // Competitors as the section result counts them: course participants with points.
    std::unordered_map<int, int> teilnehmer;
    // Only course participants with more than 0 points count, so a section whose shooters all have
    // 0 points is not reported.
    for (const auto& s : doc.Schuetzen())
        if (IsKursteilnehmer(*s) && s->punkte > 0) ++teilnehmer[s->sektion];
    std::vector<int> ids;
    for (const auto& s : doc.Sektionen())
        if (s->kursbestand == 0 && teilnehmer.contains(s->id)) ids.push_back(s->id);
    return ids;
}

bool ConfirmPrintWithoutKursbestand(const CKVDoc& doc, UserPrompt& prompt) {
    const std::vector<int> ids = SektionenOhneKursbestand(doc);
    if (ids.empty()) return true;
    std::string namen;
    for (int id : ids)
        if (const _sektion* s = doc.FindSektion(id)) namen += RecordToUtf8(s->name) + "\r\n";
    return prompt.Ask("Kursbestand fehlt",
                      "Diese Sektionen haben Teilnehmer, aber den Kursbestand 0:\r\n" + namen +
                          "\r\nSie erhalten das Sektionsresultat 0.000, stehen in der "
                          "Sektionsrangliste zuletzt und fehlen in der kompletten Rangliste. "
                          "Trotzdem drucken?",
                      PromptAnswer::Yes, PromptIcon::Exclamation);
}

}  // namespace korvane
