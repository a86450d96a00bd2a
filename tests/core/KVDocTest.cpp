/*
 * Checks CKVDoc's record bookkeeping through its public calls: defaults for a new document taken
 * from a clock, the ids the Add methods hand out, deletes that cascade and deletes that do not,
 * and lookups by id, number, license and group name. The two helpers build bare shooters and
 * groups tied to a section id, so the delete cases can wire records together by the ids that
 * AddSektion and AddGruppe return. Every case builds its own local objects, so no state passes
 * between cases. The district table and the Windows-1252 case folding are checked here as well.
 */
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/District.h"
#include "core/KVDoc.h"
#include "core/Text.h"

namespace korvane {
namespace {

// Only the section and the group are set; every other field keeps its default, which is all the
// delete cases need.
_schuetze Shooter(int sektion, int gruppe) {
    _schuetze s;
    s.sektion = sektion;
    s.gruppe = gruppe;
    return s;
}

_gruppe Group(int sektion) {
    _gruppe g;
    g.sektion = sektion;
    return g;
}

TEST(KVDoc, NewDocumentValues) {
    CKVDoc doc;
    doc.verein = "x";
    doc.AddSektion(_sektion{});
    // The fixed clock supplies the time from which SetNewDocumentValues takes the year, 2026 here.
    FixedClock clock(DateTime::Make(2026, 12, 13, 10, 0, 0));
    doc.SetFilePath("/tmp/a.krv");
    // The reset must drop the section, the club name and the file path set above, and restart the
    // id counter, so the next section would again get id 1.
    doc.SetNewDocumentValues(clock);
    EXPECT_EQ(doc.jahr, 2026);
    EXPECT_EQ(doc.SektionCount(), 0u);
    EXPECT_EQ(doc.NextSektionId(), 1);
    EXPECT_TRUE(doc.verein.empty());
    EXPECT_TRUE(doc.county.empty());
    EXPECT_TRUE(doc.FilePath().empty());
    // Expected defaults in field order, kranzkurs1 to kranzkurs6 and then kranzkursjj; the index
    // streamed with each failure points at the field.
    int expected[] = {75, 75, 76, 78, 80, 82, 74};
    int actual[] = {doc.kranzkurs1, doc.kranzkurs2, doc.kranzkurs3, doc.kranzkurs4,
                    doc.kranzkurs5, doc.kranzkurs6, doc.kranzkursjj};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(actual[i], expected[i]) << i;

    // A clock that yields no time sets the year to -1 instead of leaving the earlier 2026.
    FixedClock broken(std::nullopt);
    doc.SetNewDocumentValues(broken);
    EXPECT_EQ(doc.jahr, -1);
}

TEST(KVDoc, AddAssignsGrowingIdsAndMarksModified) {
    CKVDoc doc;
    _sektion s;
    s.id = 77;  // an id carried before is overwritten
    // AddSektion returns the id it assigned, starting at 1, and the add sets the modified flag.
    EXPECT_EQ(doc.AddSektion(s), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.AddSektion(_sektion{}), 2);
    // A null pointer is refused with id 0 and adds nothing, so the count stays at 2.
    EXPECT_EQ(doc.AddSektion(std::unique_ptr<_sektion>()), 0);
    EXPECT_EQ(doc.SektionCount(), 2u);

    // Deleting the highest id does not let the next record reuse it.
    EXPECT_TRUE(doc.DeleteSektion(2));
    // After ids 1 and 2, deleting 2 and adding again gives 3: the counter only grows.
    EXPECT_EQ(doc.AddSektion(_sektion{}), 3);
}

TEST(KVDoc, DeleteSektionCascades) {
    CKVDoc doc;
    int a = doc.AddSektion(_sektion{});
    int b = doc.AddSektion(_sektion{});
    int g1 = doc.AddGruppe(Group(a));
    int g2 = doc.AddGruppe(Group(a));
    int gb = doc.AddGruppe(Group(b));
    doc.AddSchuetze(Shooter(a, g1));
    doc.AddSchuetze(Shooter(b, gb));
    doc.AddSchuetze(Shooter(a, g1));
    doc.AddSchuetze(Shooter(a, g2));
    // The flag is cleared here so the check after the delete proves that DeleteSektion itself sets
    // it.
    doc.SetModified(false);

    // Removing section a drops its three shooters and both of its groups; section b's shooter and
    // group stay and move to index 0.
    EXPECT_TRUE(doc.DeleteSektion(a));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.SchuetzeCount(), 1u);
    EXPECT_EQ(doc.SchuetzeAt(0).sektion, b);
    ASSERT_EQ(doc.GruppeCount(), 1u);
    EXPECT_EQ(doc.GruppeAt(0).id, gb);
    ASSERT_EQ(doc.SektionCount(), 1u);
    // A second delete of the same id finds nothing and returns false.
    EXPECT_FALSE(doc.DeleteSektion(a));
}

TEST(KVDoc, DeleteGruppeKeepsShooters) {
    CKVDoc doc;
    int s = doc.AddSektion(_sektion{});
    int g = doc.AddGruppe(Group(s));
    doc.AddSchuetze(Shooter(s, g));
    doc.AddSchuetze(Shooter(s, g));
    // Deleting a group keeps its members and resets their group field to 0.
    EXPECT_TRUE(doc.DeleteGruppe(g));
    EXPECT_EQ(doc.GruppeCount(), 0u);
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_EQ(doc.SchuetzeAt(0).gruppe, 0);
    EXPECT_EQ(doc.SchuetzeAt(1).gruppe, 0);
    EXPECT_FALSE(doc.DeleteGruppe(g));
    // An unknown shooter id returns false as well.
    EXPECT_FALSE(doc.DeleteSchuetze(99));
}

TEST(KVDoc, Lookups) {
    CKVDoc doc;
    auto zero = std::make_unique<_gruppe>();
    zero->id = 0;  // as a file may hold it
    doc.AppendLoaded(std::move(zero));
    // Looking up id 0 gives null even though a loaded group holds that id.
    EXPECT_EQ(doc.FindGruppe(0), nullptr);

    _sektion x;
    x.vereinsnummer = "1.19.0.10.001";
    int first = doc.AddSektion(x);
    // Two sections share the number; the lookup returns the one added first.
    doc.AddSektion(x);
    EXPECT_EQ(doc.FindSektionByVereinsnummer("1.19.0.10.001")->id, first);
    // A prefix of the number does not match, so the whole text has to be equal.
    EXPECT_EQ(doc.FindSektionByVereinsnummer("1.19.0.10.00"), nullptr);

    _schuetze s;
    s.lizenz = 4711;
    int id = doc.AddSchuetze(s);
    EXPECT_EQ(doc.FindSchuetzeByLizenz(4711)->id, id);
    EXPECT_EQ(doc.FindSchuetze(id + 1), nullptr);
}

TEST(KVDoc, StammdatenIndexFindsFirstRecordOfNumber) {
    CKVDoc doc;
    auto a = std::make_unique<_stammdaten>();
    a->adressnummer = 5;
    a->nachname = "first";
    auto b = std::make_unique<_stammdaten>();
    b->adressnummer = 5;
    b->nachname = "second";
    doc.AddStammdaten(std::move(a));
    // Both records carry number 5; the lookup must return the one added first.
    doc.AddStammdaten(std::move(b));
    EXPECT_EQ(doc.FindStammdaten(5)->nachname, "first");
    // ClearCompetition empties the master data too, and the lookup must not return a stale record
    // afterwards.
    doc.ClearCompetition();
    EXPECT_EQ(doc.FindStammdaten(5), nullptr);
    EXPECT_TRUE(doc.Stammdaten().empty());
}

// Names and codes come from a fixed table indexed from 0; an index past its end or below 0 gives
// the empty text, and so does an unknown code.
TEST(District, Table) {
    EXPECT_EQ(DistrictName(0), "Brovan/Selmig");
    EXPECT_EQ(DistrictCode(2), "1.19.0.10");
    EXPECT_EQ(DistrictCode(3), "");
    EXPECT_EQ(DistrictCode(-1), "");
    EXPECT_EQ(DistrictNameByCode("1.19.0.06"), "Quarnholt");
    EXPECT_EQ(DistrictNameByCode("1.19.0.07"), "");
}

TEST(KVDoc, GroupNamesAreFoundWithoutRegardToCaseInEverySection) {
    CKVDoc doc;
    _gruppe a;
    a.sektion = 1;
    a.name = "J\xFCnglinge";  // Windows-1252 "Jünglinge"
    doc.AddGruppe(a);
    _gruppe b;
    b.sektion = 2;
    b.name = "Adler";
    const int idB = doc.AddGruppe(b);
    struct Case {
        const char* name;
        bool found;
    };
    // Folding covers accented Windows-1252 letters as well as ASCII, but the whole text must
    // match: a trailing space, a shorter name, a spelling without the accent or a different first
    // letter are misses, and the empty name finds nothing.
    const Case cases[] = {{"ADLER", true},
                          {"adler", true},
                          {"J\xDCNGLINGE", true},
                          {"j\xFCnglinge", true},
                          {"Adler ", false},
                          {"Adle", false},
                          {"Junglinge", false},
                          {"\xC6"
                           "dler",
                           false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(doc.FindGruppeByName(c.name) != nullptr, c.found) << c.name;
    // Group b belongs to section 2, so the name search is not limited to one section.
    EXPECT_EQ(doc.FindGruppeByName("aDlEr")->id, idB);
    EXPECT_TRUE(EqualsNoCaseRecord("\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"));  // Š Œ Ž Ÿ
    EXPECT_FALSE(EqualsNoCaseRecord("\xD7", "\xF7"));                         // × is no ÷
    // Folding maps one byte to one byte, so the sharp s never equals a two-letter spelling.
    EXPECT_FALSE(
        EqualsNoCaseRecord("Stra\xDF"
                           "e",
                           "STRASSE"));
}

}  // namespace
}  // namespace korvane
