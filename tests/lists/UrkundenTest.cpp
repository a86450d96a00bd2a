#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/Urkunden.h"
#include "scoring/DocBuilder.h"
#include "scoring/Ranglisten.h"

namespace korvane {
namespace {

using test::AddSchuetze;
using test::AddSektion;

// Two sections; in each course the points tell the rank. Leaders, shooters without a
// result and shooters without a course are there to be left out where they must.
struct Fixture {
    CKVDoc doc;
    int au = AddSektion(doc, "Au");
    int bern = AddSektion(doc, "Bern");
    Fixture() {
        AddSchuetze(doc, au, 1, 90);              // id 1: rank 2 overall, 1st of course 1
        AddSchuetze(doc, bern, 1, 80);            // 2: 4th overall, 2nd of course 1
        AddSchuetze(doc, au, 1, 70);              // 3: 5th, 3rd of course 1
        AddSchuetze(doc, bern, 2, 95);            // 4: 1st, 1st of course 2
        AddSchuetze(doc, au, 0, 85);              // 5: 3rd, no course
        AddSchuetze(doc, au, 2, 0);               // 6: no result
        AddSchuetze(doc, au, kKursJugend, 60);    // 7: youth 2nd
        AddSchuetze(doc, bern, kKursJugend, 75);  // 8: youth 1st
        AddSchuetze(doc, au, kKursLeiter, 99);    // 9: leader
        rankings = ComputeRankings(doc);
    }
    Rankings rankings;
};

// "id:rank:course rank" of each certificate.
std::vector<std::string> Described(const std::vector<Urkunde>& urkunden) {
    std::vector<std::string> out;
    for (const Urkunde& u : urkunden)
        out.push_back(std::to_string(u.schuetze->id) + (u.jugend ? ":J" : ":") +
                      std::to_string(u.position + 1) + ":" + std::to_string(u.kursRang));
    return out;
}

TEST(Urkunden, TheChosenSetInRankingOrder) {
    Fixture f;
    struct Case {
        const char* name;
        UrkundenWahl wahl;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all: both rankings, no leader, nobody without a result",
         {UrkundenSatz::Alle},
         {"4:1:1", "1:2:1", "5:3:1", "2:4:2", "3:5:3", "8:J1:1", "7:J2:2"}},
        {"first two of each course, course by course, the youth last",
         {UrkundenSatz::ErsteJeKurs, 2},
         {"1:2:1", "2:4:2", "4:1:1", "8:J1:1", "7:J2:2"}},
        {"first one", {UrkundenSatz::ErsteJeKurs, 1}, {"1:2:1", "4:1:1", "8:J1:1"}},
        {"no first", {UrkundenSatz::ErsteJeKurs, 0}, {}},
        {"one section", {UrkundenSatz::Sektion, 0, f.bern}, {"4:1:1", "2:4:2", "8:J1:1"}},
        {"a section that is gone", {UrkundenSatz::Sektion, 0, 77}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Described(UrkundenFor(f.doc, f.rankings, c.wahl)), c.expected) << c.name;
}

}  // namespace
}  // namespace korvane
