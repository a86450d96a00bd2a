/*
 * Tests of EventDatenForm on a CKVDoc. Open reads the document's values into the text fields and
 * the district choice. FieldLeft parses one field back into the document and marks it modified
 * only when the value changed. Close writes the chosen district as a county code, or refuses with
 * an error prompt when no district is chosen.
 */
#include <gtest/gtest.h>

#include "core/KVDoc.h"
#include "forms/EventDatenForm.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

using F = EventDatenForm;

class EventDatenFormTest : public ::testing::Test {
protected:
    // The form is opened at construction, so each test starts with the document's values shown.
    EventDatenFormTest() { form.Open(); }
    CKVDoc doc;
    test::RecordingPrompt prompt;
    EventDatenForm form{doc, prompt};
};

TEST_F(EventDatenFormTest, NewDocumentShowsItsValuesAndTheEmptyDistrict) {
    // -1 means no district is chosen, which is why Close below is refused.
    EXPECT_EQ(form.district, -1);
    EXPECT_EQ(form.text[F::kKurs1], "75");
    EXPECT_EQ(form.text[F::kKurs6], "82");
    EXPECT_EQ(form.text[F::kU15], "74");
    EXPECT_EQ(form.text[F::kJahr], "0");
    EXPECT_EQ(form.text[F::kVerein], "");
    EXPECT_EQ(F::DistrictEntries(),
              (std::vector<std::string>{"", "Brovan/Selmig", "Quarnholt", "Vindelo"}));

    // Closing without a district is refused with the message.
    EXPECT_FALSE(form.Close());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.Last().heading, "Bitte wählen Sie einen Bezirk aus!");
    EXPECT_EQ(prompt.Last().text, "");
    EXPECT_EQ(prompt.Last().icon, PromptIcon::Error);
    EXPECT_EQ(prompt.Last().buttons, PromptButtons::Ok);
    EXPECT_EQ(doc.county, "");
}

TEST_F(EventDatenFormTest, OpensOnTheDistrictOfTheCountyAndAnUnknownCountyOnNone) {
    doc.county = "1.19.0.10";
    form.Open();
    EXPECT_EQ(form.district, 2);
    // An unknown county opens on no district. Close is then refused and keeps the county as it
    // was.
    doc.county = "1.19.0.99";
    form.Open();
    EXPECT_EQ(form.district, -1);
    EXPECT_FALSE(form.Close());
    EXPECT_EQ(doc.county, "1.19.0.99");
}

TEST_F(EventDatenFormTest, FieldsAreWrittenWhenLeftAndMarkTheDocumentOnlyWhenChanged) {
    struct Case {
        F::Feld feld;
        std::string text;
        int CKVDoc::*number;
        int expected;
    };
    // Numbers parse with leading zeros: "070" becomes 70. An empty field gives 0, and a number too
    // large is clamped to 2147483647, the largest int.
    const Case cases[] = {
        {F::kJahr, "2025", &CKVDoc::jahr, 2025},
        {F::kKurs3, "", &CKVDoc::kranzkurs3, 0},  // emptied: 0
        {F::kKurs1, "070", &CKVDoc::kranzkurs1, 70},
        {F::kU15, "99999999999", &CKVDoc::kranzkursjj, 2147483647},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.feld));
        // The flag is cleared before each case, so the check shows that this FieldLeft marked the
        // document.
        doc.SetModified(false);
        form.text[c.feld] = c.text;
        form.FieldLeft(c.feld);
        EXPECT_EQ(doc.*c.number, c.expected);
        EXPECT_TRUE(doc.IsModified());
    }

    // The same value again changes nothing, so the document stays unmodified.
    doc.SetModified(false);
    // The field still holds "2025", so leaving it stores an equal value.
    form.FieldLeft(F::kJahr);
    EXPECT_FALSE(doc.IsModified());

    form.text[F::kVerein] = "SG Horn";
    form.text[F::kDatum] = "14. Juni";
    form.FieldLeft(F::kVerein);
    form.FieldLeft(F::kDatum);
    EXPECT_EQ(doc.verein, "SG Horn");
    EXPECT_EQ(doc.datum, "14. Juni");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(EventDatenFormTest, CloseWritesTheDistrictCode) {
    form.district = 1;
    EXPECT_TRUE(form.Close());
    EXPECT_EQ(doc.county, "1.19.0.06");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(prompt.messages.empty());

    // Closing again on the same district leaves the document unmodified.
    doc.SetModified(false);
    EXPECT_TRUE(form.Close());
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace korvane
