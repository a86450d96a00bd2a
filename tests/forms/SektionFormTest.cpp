/*
 * Drives SektionForm against a real CKVDoc, with a RecordingPrompt that keeps every message, to
 * check how the form's text fields become section records. A form built with id 0 adds new
 * sections and stays open after Ok, emptying its fields for the next entry. A form built with an
 * existing id edits that record and closes. Each test calls Open before changing fields, since
 * Open fills them from the record, or with defaults for a new section. KursbestandLeft writes the
 * course count of an edited section at once and refreshes the computed fields, while Ok checks the
 * numbers before it writes anything.
 */
#include <gtest/gtest.h>

#include "core/KVDoc.h"
#include "forms/SektionForm.h"
#include "support/RecordBuilders.h"
#include "support/RecordingPrompt.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempFolder.h"

namespace korvane {
namespace {

using F = SektionForm;
using test::AddSchuetze;
using test::AddSektion;

// Each test gets a fresh empty document and recorder, so section and message counts start at zero.
class SektionFormTest : public ::testing::Test {
protected:
    CKVDoc doc;
    test::RecordingPrompt prompt;
};

TEST_F(SektionFormTest, NewSectionsOneAfterAnother) {
    // Id 0 opens the form for a new section; with the document's default county no point fields
    // are offered.
    F form(doc, prompt, 0);
    EXPECT_FALSE(form.withPoints);
    EXPECT_EQ(form.Open().focus, F::kName);
    EXPECT_EQ(form.vereinsnummer, "_.__._.__.___");
    EXPECT_EQ(form.kursbestand, "0");

    form.name = "Horn";
    form.kursbestand = "12";
    form.oppoints = "5";  // hidden without points: not stored
    const F::Outcome o = form.Ok();
    // Adding a section keeps the form open with the focus back on the name, so sections can be
    // entered one after another.
    EXPECT_FALSE(o.close);
    EXPECT_EQ(o.focus, F::kName);
    ASSERT_EQ(doc.SektionCount(), 1u);
    const _sektion& s = doc.SektionAt(0);
    EXPECT_EQ(s.name, "Horn");
    EXPECT_EQ(s.vereinsnummer, "_.__._.__.___");  // the untouched club number
    EXPECT_EQ(s.kursbestand, 12);
    EXPECT_EQ(s.oppoints, 0);
    EXPECT_EQ(s.fspoints, 0);
    EXPECT_TRUE(doc.IsModified());
    // The fields are empty again for the next section.
    EXPECT_EQ(form.name, "");
    EXPECT_EQ(form.kursbestand, "0");
    EXPECT_EQ(form.vereinsnummer, "_.__._.__.___");

    form.name = "Arbon";
    form.vereinsnummer = "1.19.0.10.007";
    form.Ok();
    ASSERT_EQ(doc.SektionCount(), 2u);
    EXPECT_EQ(doc.SektionAt(1).vereinsnummer, "1.19.0.10.007");
    // Neither save raised a message.
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SektionFormTest, RefusalsOfNewAndEditedSections) {
    // An empty name is refused only for a new section.
    F neu(doc, prompt, 0);
    neu.Open();
    // The refusal keeps the form open and adds exactly one message, with the error icon.
    EXPECT_FALSE(neu.Ok().close);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Bitte einen Sektionsnamen eingeben.");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Error);
    EXPECT_EQ(doc.SektionCount(), 0u);

    // An emptied number is refused before anything is written, the focus on its field.
    neu.name = "Horn";
    neu.kursbestand = "";
    const F::Outcome o = neu.Ok();
    EXPECT_EQ(o.focus, F::kKursbestand);
    // The outcome also asks for the field's text to be selected.
    EXPECT_TRUE(o.select);
    EXPECT_EQ(prompt.Last().text, "Enter an integer.");
    EXPECT_EQ(doc.SektionCount(), 0u);

    // AddSektion returns the record's id, and a form given that id edits the record instead of
    // adding one.
    const int id = AddSektion(doc, "Alt");
    F edit(doc, prompt, id);
    edit.Open();
    edit.name = "";
    // For an edited section the empty name is written and the form closes.
    EXPECT_TRUE(edit.Ok().close);
    EXPECT_EQ(doc.FindSektion(id)->name, "");
    // This count is the baseline that shows the vanished-section case adds no message.
    const size_t shown = prompt.messages.size();

    // A section that vanished is not recreated.
    F gone(doc, prompt, id);
    gone.Open();
    // Deleting between Open and Ok removes the record while the form is open; Ok then closes
    // without any message.
    doc.DeleteSektion(id);
    EXPECT_TRUE(gone.Ok().close);
    EXPECT_EQ(doc.SektionCount(), 0u);
    EXPECT_EQ(prompt.messages.size(), shown);
}

TEST_F(SektionFormTest, PointsOnlyForTheDistrictThatScoresThem) {
    // This county matches the start of the section's club number, and withPoints comes out true.
    doc.county = "1.19.0.06";
    _sektion s;
    s.name = "Horn";
    s.vereinsnummer = "1.19.0.06.001";
    s.oppoints = 7;
    s.fspoints = 8;
    s.wspoints = 9;
    const int id = doc.AddSektion(s);
    F form(doc, prompt, id);
    EXPECT_TRUE(form.withPoints);
    form.Open();
    EXPECT_EQ(form.oppoints, "7");
    EXPECT_EQ(form.wspoints, "9");
    EXPECT_EQ(form.vereinsnummer, "1.19.0.06.001");

    // With another county the points are not offered: Open shows 0, and Ok stores 0 over the
    // stored 7 and 8.
    doc.county = "1.19.0.05";
    F without(doc, prompt, id);
    without.Open();
    EXPECT_EQ(without.oppoints, "0");
    without.Ok();
    EXPECT_EQ(doc.FindSektion(id)->oppoints, 0);
    EXPECT_EQ(doc.FindSektion(id)->fspoints, 0);
}

TEST_F(SektionFormTest, KursteilnehmerLeftWritesAndRecomputesAnEditedSection) {
    const int id = AddSektion(doc, "Horn");
    AddSchuetze(doc, {"A", "a", id, 1, 80});
    AddSchuetze(doc, {"B", "b", id, 0, 0});
    AddSchuetze(doc, {"C", "c", id, kKursJugend, 70});  // youth: no course participant
    F form(doc, prompt, id);
    form.Open();

    // 0 counts the course participants.
    form.kursbestand = "0";
    form.KursbestandLeft();
    EXPECT_EQ(form.kursbestand, "2");
    EXPECT_EQ(doc.FindSektion(id)->kursbestand, 2);
    // The computed fields are refreshed in both the form and the record.
    EXPECT_EQ(form.wettkampf, "1");
    EXPECT_EQ(doc.FindSektion(id)->wettkampf, 1);
    EXPECT_EQ(form.zaehlresultate, std::to_string(doc.FindSektion(id)->zaehlresultate));

    // Another number is kept even when the dialog is then closed without OK.
    form.kursbestand = "12";
    form.KursbestandLeft();
    // KursbestandLeft wrote this straight to the document, with no Ok.
    EXPECT_EQ(doc.FindSektion(id)->kursbestand, 12);

    // An emptied field is refused and writes nothing.
    form.kursbestand = "";
    EXPECT_EQ(form.KursbestandLeft().focus, F::kKursbestand);
    EXPECT_EQ(prompt.Last().text, "Enter an integer.");
    EXPECT_EQ(doc.FindSektion(id)->kursbestand, 12);
}

TEST_F(SektionFormTest, KursteilnehmerLeftInANewSectionZeroesTheComputedFields) {
    F form(doc, prompt, 0);
    form.Open();
    form.wettkampf = "3";
    form.zaehlresultate = "4";
    form.kursbestand = "9";
    // A new section has no record to count from, so leaving the field resets the computed fields
    // to 0 and adds nothing.
    form.KursbestandLeft();
    EXPECT_EQ(form.wettkampf, "0");
    EXPECT_EQ(form.zaehlresultate, "0");
    EXPECT_EQ(form.kursbestand, "9");
    EXPECT_EQ(doc.SektionCount(), 0u);
}

TEST_F(SektionFormTest, OkOnAnEditedSectionRecomputesItsResult) {
    doc.county = "1.19.0.05";
    const int id = AddSektion(doc, "Horn");
    AddSchuetze(doc, {"A", "a", id, 1, 80});
    AddSchuetze(doc, {"B", "b", id, 2, 90});
    // Clearing the flag lets the last check show that Ok itself marked the document modified.
    doc.SetModified(false);
    F form(doc, prompt, id);
    form.Open();
    form.name = "Horn-Arbon";
    form.kursbestand = "2";
    // Ok on an edited section writes the name and count, then recomputes wettkampf and resultat
    // from the two shooters.
    EXPECT_TRUE(form.Ok().close);
    const _sektion& s = *doc.FindSektion(id);
    EXPECT_EQ(s.name, "Horn-Arbon");
    EXPECT_EQ(s.wettkampf, 2);
    EXPECT_GT(s.resultat, 0.0);
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace korvane
