/*
 * Tests the search folding and row filter of list panes. SearchForm turns record text into a
 * lower-case, accent-free form: whitespace becomes plain spaces and well-formed stored character
 * references are resolved. ListFilter folds the search text the same way and returns the indices
 * of rows where a single cell's form contains it. The filter keeps cell forms between calls, so
 * the tests call SetText, Matching, UpdateRow, Reorder and Invalidate in the order a pane would
 * after edits, sorts and refills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/ListFilter.h"

namespace korvane {
namespace {

TEST(ListFilter, SearchFormOfRecordTexts) {
    // Each case pairs raw record bytes with their expected form. Accented letters fold to plain
    // ones, ligatures and the sharp s become two letters, and signs and digits pass unchanged.
    // Malformed references stay literal: those missing the number, the semicolon or a digit. The
    // two high references in the CJK-looking case stay literal too.
    const struct {
        const char* record;  // Windows-1252
        std::string form;
    } cases[] = {
        {"M\xFCller MEIER", "muller meier"},
        {"\xC0\xC1\xC2\xC3\xC4\xC5 \xE0\xE1\xE2\xE3\xE4\xE5", "aaaaaa aaaaaa"},
        {"\xC7\xE7 \xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB \xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF",
         "cc eeeeeeee iiiiiiii"},
        {"\xD1\xF1 \xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8 "
         "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC",
         "nn oooooooooooo uuuuuuuu"},
        {"\xDD\xFD\xFF\x9F \xD0\xF0", "yyyy dd"},
        {"Stra\xDF"
         "e",
         "strasse"},
        {"\xC6sop \xE6 \x8C\x9C \xDE\xF3r \xFE", "aesop ae oeoe thor th"},
        {"\x8A\x9A \x8E\x9E \x83", "ss zz f"},
        // Signs and digits stay as they are; ranks and results keep their points.
        {"\x80 12.50 \xA7 \xD7\xF7", "\x80 12.50 \xA7 \xD7\xF7"},
        {"1. 75.000 02.03.2011", "1. 75.000 02.03.2011"},
        {"a\tb\xA0"
         "c",
         "a b c"},
        // Stored character references count as their characters.
        {"&#321;ukasz &#322;", "lukasz l"},
        {"&#346;imi&#263; &#536;tef&#539;", "simic steft"},
        {"&#038; &#8364; &#220;", "& \x80 u"},
        {"&#20013;&#25991;", "&#20013;&#25991;"},
        {"&#; &#12 &x; &#65x;", "&#; &#12 &x; &#65x;"},
    };
    // The raw record is streamed on failure, so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(SearchForm(c.record), c.form) << c.record;
}

// Returns row indices into rows, not ListRow ids: rows with ids 1 to 3 come back as 0 to 2.
std::vector<int> Find(ListFilter& filter, const std::vector<ListRow>& rows, const char* text) {
    filter.SetText(text);
    return filter.Matching(rows);
}

TEST(ListFilter, MatchesWithinOneCellOfARow) {
    std::vector<ListRow> rows = {
        {1,
         {"1",
          "M\xFC"
          "ller Urs",
          "Sch\xFCtzen Z\xFCrich"}},
        {2,
         {"2", "Meier Eva",
          "Stra\xDF"
          "enbau"}},
        {3, {"3", "&#321;ukasz Nowak", "Ba\xEF"}},
    };
    ListFilter filter;
    // An empty filter is inactive and passes every row.
    EXPECT_FALSE(filter.Active());
    EXPECT_EQ(filter.Matching(rows), (std::vector<int>{0, 1, 2}));
    using V = std::vector<int>;
    EXPECT_EQ(Find(filter, rows, "muller"), V{0});
    EXPECT_EQ(Find(filter, rows, "MUL"), V{0});
    // The query is folded like the cells, so upper case and accents in the search text still
    // match.
    EXPECT_EQ(Find(filter, rows, "M\xDCLLER"), V{0});
    EXPECT_EQ(Find(filter, rows, "zurich"), V{0});
    EXPECT_EQ(Find(filter, rows, "strasse"), V{1});
    EXPECT_EQ(Find(filter, rows, "stra\xDF"), V{1});
    // A query typed as reference text folds to the same form as "luk" and finds the same row.
    EXPECT_EQ(Find(filter, rows, "&#321;uk"), V{2});  // "Łuk" as the field stores it
    EXPECT_EQ(Find(filter, rows, "luk"), V{2});
    EXPECT_EQ(Find(filter, rows, "e"), (V{0, 1}));
    EXPECT_EQ(Find(filter, rows, "3"), V{2});
    // Never across two cells.
    EXPECT_EQ(Find(filter, rows, "2meier"), V{});
    EXPECT_EQ(Find(filter, rows, "urs sch"), V{});
    EXPECT_EQ(Find(filter, rows, "xyz"), V{});
    EXPECT_TRUE(filter.Active());
    // SetText reports whether the folded form changed; "XYZ" folds to the current "xyz", so it
    // returns false.
    EXPECT_FALSE(filter.SetText("XYZ"));  // the same search form
    // Empty text deactivates the filter, and all rows match again.
    EXPECT_EQ(Find(filter, rows, ""), (V{0, 1, 2}));
    EXPECT_FALSE(filter.Active());
}

TEST(ListFilter, FormsFollowEditsReordersAndFills) {
    std::vector<ListRow> rows = {{1, {"Aebi"}}, {2, {"Zaugg"}}, {3, {"Meier"}}};
    ListFilter filter;
    EXPECT_EQ(Find(filter, rows, "meier"), std::vector<int>{2});
    rows[0].cells = {"Meierhans"};
    // UpdateRow refreshes only row 0's cached form, so the edited "Meierhans" now matches.
    filter.UpdateRow(rows, 0);
    EXPECT_EQ(filter.Matching(rows), (std::vector<int>{0, 2}));
    std::swap(rows[0], rows[1]);
    // For each new position, the argument gives the row's old index: old row 0 now sits at 1,
    // giving {1, 2}.
    filter.Reorder({1, 0, 2});
    EXPECT_EQ(filter.Matching(rows), (std::vector<int>{1, 2}));
    // A fill brings other rows.
    rows = {{7, {"Meier"}}};
    // Replacing the rows wholesale needs Invalidate, so the next Matching builds forms from the
    // new single row.
    filter.Invalidate();
    EXPECT_EQ(filter.Matching(rows), std::vector<int>{0});
}

}  // namespace
}  // namespace korvane
