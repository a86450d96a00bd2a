#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Collation.h"
#include "core/Text.h"

namespace korvane {
namespace {

// The cases are written in UTF-8 and compared as the record bytes (Windows-1252).
std::string R(const char* utf8) {
    return Utf8ToCp1252(utf8);
}

int Sign(std::strong_ordering o) {
    return o < 0 ? -1 : (o > 0 ? 1 : 0);
}

TEST(Collation, GermanOrderOfRecordTexts) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"Müller", "Muster", -1},  // ü as u, not after z
        {"Äbi", "Abt", -1},        // Ä as A
        {"Äbi", "Abi", 1},         // same letters: the umlaut after
        {"Maß", "Mass", 1},        // ß as ss, after it
        {"Maß", "Mast", -1},       // ... and before what follows ss
        {"Straße", "Strasse", 1},
        {"abt", "Baer", -1},     // case does not count first
        {"meier", "Meier", -1},  // ... lower before upper when it decides
        {"MEIER", "meier", 1},
        {"École", "Ecole", 1},            // accents after the plain letter
        {"été", "zoo", -1},               // an accented letter among its letters
        {"Café", "Cafè", 1},              // accents differ: the bytes decide
        {"Æbi", "Aebi", 1},               // Æ as AE
        {"Šala", "Sala", 1},              // Š as S
        {"Meier", "Meierhans", -1},       // a prefix first
        {"Meier Hans", "Meierhans", -1},  // a space before letters
        {"Sektion 9", "Sektion A", -1},   // digits before letters
        {"St. Gallen", "St Gallen", 1},   // a space before other signs
        {"", "a", -1},
        {"Horn", "Horn", 0},
        {"Schützen Horn", "SCHÜTZEN HORN", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(Collate(R(c.a), R(c.b))), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(Collate(R(c.b), R(c.a))), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(Collation, NameThenFirstNameAtEveryLevel) {
    // The name decides before the first name, a shorter name first.
    EXPECT_LT(CollationKey({"Meier", "Zoe"}), CollationKey({"Meierhans", "Anna"}));
    // The letters of the whole name decide before the umlaut of the name, as in a phone
    // book: "Müller Anna" before "Muller Zoe", but after "Muller Anna".
    EXPECT_LT(CollationKey({R("Müller"), "Anna"}), CollationKey({"Muller", "Zoe"}));
    EXPECT_GT(CollationKey({R("Müller"), "Anna"}), CollationKey({"Muller", "Anna"}));
    // The parts stay apart: the same bytes split differently are different names.
    EXPECT_NE(CollationKey({"Ab", "c"}), CollationKey({"A", "bc"}));
    EXPECT_EQ(CollationKey({"Ab", "c"}), CollationKey({"Ab", "c"}));
}

TEST(Collation, SortsAListAsAReaderExpects) {
    std::vector<std::string> names;
    for (const char* n : {"Zbinden", "von Allmen", "Öhri", "Oehrli", "Ohr", "Aebi", "Äbi"})
        names.push_back(R(n));
    std::sort(names.begin(), names.end(), CollatesBefore);
    std::vector<std::string> expected;
    for (const char* n : {"Äbi", "Aebi", "Oehrli", "Ohr", "Öhri", "von Allmen", "Zbinden"})
        expected.push_back(R(n));
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace korvane
