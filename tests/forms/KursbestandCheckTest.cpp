/*
 * Tests the check for sections that lack a course strength (kursbestand) and the places where it
 * is shown. Four sections are set up: ohne has a participant with points and no strength set, mit
 * has strength 3, nurJugend has only a youth shooter, and ohnePunkte has a shooter with 0 points.
 * Only ohne is reported by SektionenOhneKursbestand, named in the question
 * ConfirmPrintWithoutKursbestand asks before printing, and warned about by SektionForm::Open.
 */
#include <gtest/gtest.h>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "forms/KursbestandCheck.h"
#include "forms/SektionForm.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

// A section counts as having competitors when a course participant has points; only
// then does a course strength of 0 cost it its result.
class KursbestandCheckTest : public ::testing::Test {
protected:
    KursbestandCheckTest() {
        ohne = AddSektion(doc, Utf8ToCp1252("Pistolen- und Gewehrschützen Dübendorf"));
        mit = AddSektion(doc, "Horn");
        nurJugend = AddSektion(doc, "Jugend");
        ohnePunkte = AddSektion(doc, "Leer");
        doc.FindSektion(mit)->kursbestand = 3;
        AddSchuetze(doc, {"A", "a", ohne, 1, 80});
        AddSchuetze(doc, {"B", "b", mit, 2, 75});
        AddSchuetze(doc, {"C", "c", nurJugend, kKursJugend, 70});
        AddSchuetze(doc, {"D", "d", ohnePunkte, 1, 0});
    }
    CKVDoc doc;
    test::RecordingPrompt prompt;
    int ohne = 0, mit = 0, nurJugend = 0, ohnePunkte = 0;
};

// Neither a youth-only section nor one whose shooter has 0 points counts. Giving ohne a strength
// of 1 empties the list.
TEST_F(KursbestandCheckTest, OnlySectionsWithCompetitorsAndNoCourseStrength) {
    EXPECT_EQ(SektionenOhneKursbestand(doc), std::vector<int>{ohne});
    doc.FindSektion(ohne)->kursbestand = 1;
    EXPECT_TRUE(SektionenOhneKursbestand(doc).empty());
}

// Each listed section ends with \r\n, and Horn, which has its strength, is left out. The answer No
// turns into false.
TEST_F(KursbestandCheckTest, PrintingAsksAndNamesTheSections) {
    prompt.Answer(PromptAnswer::No);
    EXPECT_FALSE(ConfirmPrintWithoutKursbestand(doc, prompt));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Kursbestand fehlt");
    EXPECT_NE(prompt.Last().text.find("Pistolen- und Gewehrschützen Dübendorf\r\n"),
              std::string::npos);
    EXPECT_EQ(prompt.Last().text.find("Horn"), std::string::npos);
    EXPECT_EQ(prompt.Last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Exclamation);

    prompt.Answer(PromptAnswer::Yes);
    EXPECT_TRUE(ConfirmPrintWithoutKursbestand(doc, prompt));

    doc.FindSektion(ohne)->kursbestand = 1;
    EXPECT_TRUE(ConfirmPrintWithoutKursbestand(doc, prompt));
    // Once no section lacks a strength, printing is allowed without asking, so the count stays 2.
    EXPECT_EQ(prompt.messages.size(), 2u);  // no question without such a section
}

// The warning makes Open put focus on the course strength field with its text selected. For a
// section with a strength, focus goes to the name and no message is added.
TEST_F(KursbestandCheckTest, TheSectionDialogWarnsAndGoesToKursteilnehmer) {
    SektionForm form(doc, prompt, ohne);
    const SektionForm::Outcome o = form.Open();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Kursbestand fehlt");
    EXPECT_EQ(o.focus, SektionForm::kKursbestand);
    EXPECT_TRUE(o.select);

    SektionForm other(doc, prompt, mit);
    EXPECT_EQ(other.Open().focus, SektionForm::kName);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

}  // namespace
}  // namespace korvane
