/*
 * Tests how a competition document becomes table rows for the list nodes. ColumnsFor gives the
 * column specs of a node code, RowsFor builds that node's rows from the document, EntryCells
 * builds the cells of one entry, and RankingRows builds rows from given Rankings. Codes 1 to 3
 * give the plain section, group and shooter lists and codes 4 to 9 the rankings, which carry a
 * "Rang" column. Section nodes start at 101 and are built by SektionNode. Each test fills a CKVDoc
 * with the record builders and compares the cell strings exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/District.h"
#include "core/KVDoc.h"
#include "lists/RanglistenZeilen.h"
#include "scoring/Ranglisten.h"
#include "support/RecordBuilders.h"

namespace korvane {
namespace {

using test::AddGruppe;
using test::AddSchuetze;
using test::AddSektion;

// Collects only the column titles, so a node's whole column set can be compared as one vector.
std::vector<std::string> Titles(NodeCode node, const CKVDoc& doc) {
    std::vector<std::string> t;
    for (const ColumnSpec& c : ColumnsFor(node, doc)) t.push_back(c.title);
    return t;
}

TEST(RanglistenZeilen, ColumnSetsPerNode) {
    CKVDoc doc;
    using V = std::vector<std::string>;
    EXPECT_EQ(Titles(1, doc), (V{"Sektion", "Kursbestand", "Teilnehmer", "Zählresultate"}));
    EXPECT_EQ(Titles(2, doc), (V{"Sektion", "Gruppenname", "Punkte"}));
    EXPECT_EQ(Titles(3, doc), (V{"Lizenz", "Name", "Geburtsdatum", "Kurs", "Sektion", "Punkte"}));
    EXPECT_EQ(Titles(4, doc),
              (V{"Rang", "Sektion", "Kursbestand", "Teilnehmer", "Zählresultate", "Punkte"}));
    EXPECT_EQ(Titles(5, doc), (V{"Rang", "Sektion", "Gruppenname", "Best.Res.", "Punkte"}));
    // Node 8 (the youth group ranking, see GroupRankingShowsCompleteGroups) reuses the columns of
    // node 5.
    EXPECT_EQ(Titles(8, doc), Titles(5, doc));
    EXPECT_EQ(Titles(6, doc), (V{"Rang", "Name", "Geburtsdatum", "Kurs", "Sektion", "Punkte", "TS",
                                 "Auszeichnung"}));
    // Node 9 (youth individuals) reuses the columns of node 6.
    EXPECT_EQ(Titles(9, doc), Titles(6, doc));
    EXPECT_EQ(Titles(7, doc), (V{"Rang", "Name", "Geburtsdatum", "Sektion", "Punkte"}));
    const V section{"Rang",   "Name", "Geburtsdatum", "Kurs",
                    "Punkte", "TS",   "Auszeichnung", "Gruppenname"};
    // Codes from 101 up take the section-node columns, and so does 1000, although RowsFor gives it
    // no rows.
    EXPECT_EQ(Titles(101, doc), section);
    EXPECT_EQ(Titles(1000, doc), section);
    // Zero, negative codes and 100, which lies just below the first section code, have no columns
    // at all.
    EXPECT_TRUE(Titles(0, doc).empty());
    EXPECT_TRUE(Titles(-2, doc).empty());
    EXPECT_TRUE(Titles(100, doc).empty());

    const auto c6 = ColumnsFor(6, doc);
    // In node 6, column 0 is "Rang", 5 is "Punkte" and 7 is "Auszeichnung".
    EXPECT_EQ(c6[0].width, 50);
    EXPECT_EQ(c6[5].align, ColumnAlign::Right);
    EXPECT_EQ(c6[7].align, ColumnAlign::Center);
    EXPECT_EQ(ColumnsFor(101, doc)[3].width, 60);  // "Kurs" is narrower in a section node

    // Only the county changes here; the section list then gains three point columns after the four
    // usual ones.
    doc.county = kCountyQuarnholt;
    EXPECT_EQ(Titles(1, doc), (V{"Sektion", "Kursbestand", "Teilnehmer", "Zählresultate",
                                 "Punkte OP", "Punkte FS", "Punkte WS"}));
}

TEST(RanglistenZeilen, CourseTexts) {
    // Courses 1 to 6 print as "Kurs n", 7 as "U15" and 10 as "Leiter"; 0, 8 and -1 give an empty
    // text.
    const std::pair<int, const char*> cases[] = {{0, ""}, {1, "Kurs 1"},  {6, "Kurs 6"}, {7, "U15"},
                                                 {8, ""}, {10, "Leiter"}, {-1, ""}};
    for (const auto& [kurs, text] : cases) EXPECT_EQ(KursText(kurs), text) << kurs;
}

TEST(RanglistenZeilen, EntryListCells) {
    CKVDoc doc;
    const int s = AddSektion(doc, "Sch\xFCtzen Vindelo");  // Windows-1252 "ü"
    const int g = AddGruppe(doc, s, "Adler");
    // The group's section 99 does not exist, yet the group is still listed (two group rows below),
    // with an empty section cell.
    AddGruppe(doc, 99, "Waise");
    AddSchuetze(doc, {"Muster", "Hans", s, 3, 88, 0, g, 4711, DateTime::Date(2006, 7, 5)});
    // Section 42 does not exist and there is no birth date, so the row shows license "0", an empty
    // date and section, and "Leiter" for course 10.
    AddSchuetze(doc, {"Niemand", "Eva", 42, 10, 0, 0, 0, 0, {}});
    // The course count is set after the fact through position 0; Teilnehmer and Zählresultate stay
    // "0" because nothing sets them.
    doc.SektionAt(0).kursbestand = 12;

    auto sections = RowsFor(1, doc);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].cells, (std::vector<std::string>{"Sch\xFCtzen Vindelo", "12", "0", "0"}));
    doc.county = kCountyQuarnholt;
    doc.SektionAt(0).oppoints = 3;
    // Once the county is set, the row has seven cells, and cell 4 holds the section's oppoints.
    EXPECT_EQ(RowsFor(1, doc)[0].cells.size(), 7u);
    EXPECT_EQ(RowsFor(1, doc)[0].cells[4], "3");

    auto groups = RowsFor(2, doc);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].cells, (std::vector<std::string>{"Sch\xFCtzen Vindelo", "Adler", "0"}));
    EXPECT_EQ(groups[1].cells[0], "");  // a section that does not exist

    auto shooters = RowsFor(3, doc);
    ASSERT_EQ(shooters.size(), 2u);
    // The cells are the license, "Nachname Vorname", the date as dd.mm.yyyy, the course text, the
    // section and the points.
    EXPECT_EQ(shooters[0].cells, (std::vector<std::string>{"4711", "Muster Hans", "05.07.2006",
                                                           "Kurs 3", "Sch\xFCtzen Vindelo", "88"}));
    EXPECT_EQ(shooters[1].cells,
              (std::vector<std::string>{"0", "Niemand Eva", "", "Leiter", "", "0"}));
    // The row id is the shooter's id. The first shooter has id 1, so EntryCells(3, 1) repeats the
    // first row, and an unknown id gives no cells.
    EXPECT_EQ(shooters[1].id, 2);

    EXPECT_EQ(EntryCells(3, 1, doc), shooters[0].cells);
    EXPECT_TRUE(EntryCells(3, 99, doc).empty());
}

TEST(RanglistenZeilen, IndividualRankingsWithRanksAwardsAndSectionNodes) {
    CKVDoc doc;
    const int a = AddSektion(doc, "A");
    const int b = AddSektion(doc, "B");
    const int g = AddGruppe(doc, b, "Falken");
    AddSchuetze(doc, {"Eins", "E", a, 1, 70});
    // The sixth value shows up in the "TS" column, and g puts this shooter in group Falken.
    AddSchuetze(doc, {"Zwei", "Z", b, 1, 90, 3, g});
    AddSchuetze(doc, {"Drei", "D", b, 2, 80});
    AddSchuetze(doc, {"Jung", "J", a, 7, 74});
    AddSchuetze(doc, {"Chef", "C", a, 10, 99});

    // Node 6 ranks courses 1 to 6 only; the youth shooter (course 7) and the leader (course 10) go
    // to nodes 9 and 7. That leaves three rows, ordered by 90, 80 and 70 points.
    auto einzel = RowsFor(6, doc);
    ASSERT_EQ(einzel.size(), 3u);
    EXPECT_EQ(einzel[0].cells,
              (std::vector<std::string>{"1.", "Zwei Z", "", "Kurs 1", "B", "90", "3", "KA"}));
    EXPECT_EQ(einzel[1].cells[0], "2.");
    EXPECT_EQ(einzel[1].cells[7], "KA");  // 80 reaches the 75 of course 2
    EXPECT_EQ(einzel[2].cells[7], "");    // 70 does not

    auto jugend = RowsFor(9, doc);
    ASSERT_EQ(jugend.size(), 1u);
    EXPECT_EQ(jugend[0].cells[3], "U15");
    EXPECT_EQ(jugend[0].cells[7], "KA");  // 74 for the youth

    auto leiter = RowsFor(7, doc);
    ASSERT_EQ(leiter.size(), 1u);
    // The leader ranking has no course, TS or award columns.
    EXPECT_EQ(leiter[0].cells, (std::vector<std::string>{"1.", "Chef C", "", "A", "99"}));

    // A section's node shows its shooters with their rank in the whole ranking.
    auto sectionB = RowsFor(100 + b, doc);
    ASSERT_EQ(sectionB.size(), 2u);
    EXPECT_EQ(sectionB[0].cells,
              (std::vector<std::string>{"1.", "Zwei Z", "", "Kurs 1", "90", "3", "KA", "Falken"}));
    auto sectionA = RowsFor(100 + a, doc);
    ASSERT_EQ(sectionA.size(), 1u);
    // Section A's only ranked shooter, Eins with 70, keeps rank 3 from the whole ranking. Without
    // a group, the last cell is empty.
    EXPECT_EQ(sectionA[0].cells[0], "3.");
    EXPECT_EQ(sectionA[0].cells[7], "");

    EXPECT_TRUE(RowsFor(1000, doc).empty());
    // Code 177 names section 77, which does not exist, so there are no rows.
    EXPECT_TRUE(RowsFor(100 + 77, doc).empty());
}

TEST(RanglistenZeilen, SectionRankingLeavesOutSectionsWithoutCompetitors) {
    CKVDoc doc;
    const int leer = AddSektion(doc, "Leer");
    const int voll = AddSektion(doc, "Voll");
    // Only Voll gets a competitor count and result numbers; Leer keeps its defaults and must not
    // appear.
    doc.FindSektion(voll)->wettkampf = 2;
    doc.FindSektion(voll)->kursbestand = 2;
    doc.FindSektion(voll)->zaehlresultate = 2;
    AddSchuetze(doc, {"X", "x", voll, 1, 80});
    AddSchuetze(doc, {"Y", "y", voll, 1, 70});
    (void)leer;
    auto rows = RowsFor(4, doc);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[0], "1.");
    EXPECT_EQ(rows[0].cells[1], "Voll");
    // The result is written with three decimals.
    const std::string& result = rows[0].cells[5];
    // At least five characters are needed so that index size-4 exists and something stands before
    // the dot, as in "0.000".
    ASSERT_GE(result.size(), 5u);
    EXPECT_EQ(result[result.size() - 4], '.');
}

TEST(RanglistenZeilen, GroupRankingShowsCompleteGroups) {
    CKVDoc doc;
    const int s = AddSektion(doc, "S");
    const int voll = AddGruppe(doc, s, "Vier");
    const int halb = AddGruppe(doc, s, "Drei");
    // The fourth argument marks a youth group, which is ranked in node 8 and not in node 5.
    const int jung = AddGruppe(doc, s, "Jung", true);
    for (int i = 0; i < 4; ++i) AddSchuetze(doc, {"V", "v", s, 1, 80 + i, 0, voll});
    for (int i = 0; i < 3; ++i) AddSchuetze(doc, {"H", "h", s, 1, 90, 0, halb});
    for (int i = 0; i < 3; ++i) AddSchuetze(doc, {"J", "j", s, 7, 70 + i, 0, jung});
    auto rows = RowsFor(5, doc);
    ASSERT_EQ(rows.size(), 1u);
    // Only "Vier" has four members. Its best result is 83 and its sum is 80+81+82+83 = 326;
    // "Drei", with three members, is not listed.
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"1.", "S", "Vier", "83", "326"}));
    auto youth = RowsFor(8, doc);
    ASSERT_EQ(youth.size(), 1u);
    // The youth group shows with three members, while the three-member ordinary group above does
    // not.
    EXPECT_EQ(youth[0].cells[2], "Jung");
}

TEST(RanglistenZeilen, SectionNodeCodes) {
    // Ordinary ids keep the codes 101..999; others move far above "Alle Sektionen".
    const int ids[] = {1, 2, 899, 900, 901, 0, -5, INT_MAX, INT_MIN};
    for (int id : ids) {
        const NodeCode code = SektionNode(id);
        EXPECT_NE(code, node::kAlleSektionen) << id;
        EXPECT_EQ(SektionOfNode(code), id) << id;
        EXPECT_EQ(ColumnsFor(code, CKVDoc()).size(), 8u) << id;
    }
    EXPECT_EQ(SektionNode(7), 107);
    EXPECT_FALSE(SektionOfNode(node::kAlleSektionen));
    for (NodeCode other : {NodeCode{0}, NodeCode{1}, NodeCode{9}, NodeCode{100}, NodeCode{-3},
                           node::kSektionWide + 5})
        EXPECT_FALSE(IsSektionNode(other)) << other;
    EXPECT_EQ(NodeTitle(node::kEinzelranglisteJugend), "Einzelrangliste Jugendliche");
}

TEST(RanglistenZeilen, SectionWithALargeIdHasItsOwnRows) {
    CKVDoc doc;
    // 900 sections take ids 1 to 900, so the next one gets 901, outside the 101..999 code range.
    for (int i = 0; i < 900; ++i) AddSektion(doc, "S" + std::to_string(i));
    const int gross = AddSektion(doc, "Gross");  // id 901
    AddSchuetze(doc, {"Weit", "W", gross, 1, 80});
    auto rows = RowsFor(SektionNode(gross), doc);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[1], "Weit W");
    // "Alle Sektionen" is a node code of its own and yields no rows.
    EXPECT_TRUE(RowsFor(node::kAlleSektionen, doc).empty());
}

TEST(RanglistenZeilen, RowsReadTheDocumentAndSkipPositionsAStaleOrderNames) {
    CKVDoc doc;
    const int s = AddSektion(doc, "S");
    const int g = AddGruppe(doc, s, "G");
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(AddSchuetze(doc, {"N", "v", s, 1, 70 + i, 0, g}));
    // Clearing the modified flag and noting the change count shows that building rows writes
    // nothing to the document.
    doc.SetModified(false);
    const uint64_t changes = doc.ChangeCount();
    EXPECT_EQ(RowsFor(node::kEinzelrangliste, doc).size(), 5u);
    EXPECT_EQ(RowsFor(node::kGruppenrangliste, doc).size(), 0u);   // five members: incomplete
    EXPECT_EQ(RowsFor(node::kSektionsrangliste, doc).size(), 0u);  // no competitors stored
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ChangeCount(), changes);
    // After one deletion the group has exactly four members and becomes complete.
    doc.DeleteSchuetze(ids[4]);
    EXPECT_EQ(RowsFor(node::kEinzelrangliste, doc).size(), 4u);
    EXPECT_EQ(RowsFor(node::kGruppenrangliste, doc).size(), 1u);

    // Rankings that name positions past the end (as stale ones would) are read safely.
    Rankings stale;
    // The order names positions up to 4, and -1, for a document with a single shooter. Only
    // position 0 exists, and it is the fifth entry of the order, so its row reads "5.".
    stale.orders.einzel = {4, 3, 2, 1, 0, -1};
    stale.orders.sektionen = {7};
    stale.orders.gruppen = {2};
    CKVDoc one;
    AddSchuetze(one, {"A", "a", 0, 1, 80});
    auto rows = RankingRows(node::kEinzelrangliste, one, stale);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[0], "5.");
    // The section and group orders name positions 7 and 2, which do not exist, so no rows come
    // out.
    EXPECT_TRUE(RankingRows(node::kSektionsrangliste, one, stale).empty());
    EXPECT_TRUE(RankingRows(node::kGruppenrangliste, one, stale).empty());
}

}  // namespace
}  // namespace korvane
