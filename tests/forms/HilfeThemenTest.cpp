#include "forms/HilfeThemen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "forms/Commands.h"

namespace korvane {
namespace {

const std::filesystem::path kQuellen = std::filesystem::path(KORVANE_TEST_DATA) / ".." / "..";

std::string Lies(const std::filesystem::path& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the guide has `seite` ("fenster.html#suchen"): the page, and on it the anchor.
bool GuideHas(const std::string& seite) {
    const size_t raute = seite.find('#');
    const std::filesystem::path datei = kQuellen / "docs" / "hilfe" / seite.substr(0, raute);
    if (!std::filesystem::is_regular_file(datei)) return false;
    return raute == std::string::npos ||
           Lies(datei).find(" id=\"" + seite.substr(raute + 1) + "\"") != std::string::npos;
}

// The objectName every window of the program gives itself before its title.
std::set<std::string> FensterDesProgramms() {
    static const std::regex fenster(
        R"re(setObjectName\(QStringLiteral\("(\w+)"\)\);\s*setWindowTitle\()re");
    std::set<std::string> namen;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kQuellen / "src" / "ui")) {
        if (e.path().extension() != ".cpp") continue;
        const std::string quelle = Lies(e.path());
        for (std::sregex_iterator m(quelle.begin(), quelle.end(), fenster), end; m != end; ++m)
            namen.insert((*m)[1]);
    }
    return namen;
}

TEST(HilfeThemen, EveryCommandHasItsPlaceInTheGuide) {
    for (const CommandInfo& c : AllCommands()) {
        SCOPED_TRACE(c.objectName);
        const char* seite = HilfeZuBefehl(c.id);
        ASSERT_NE(seite, nullptr) << "no page of the guide for the command";
        EXPECT_TRUE(GuideHas(seite)) << seite;
    }
}

TEST(HilfeThemen, EveryWindowOfTheProgramHasItsPlaceInTheGuide) {
    const std::set<std::string> fenster = FensterDesProgramms();
    // The four record dialogs, the fast entry and the print selection are among them: the
    // search of the sources finds the windows.
    for (const char* bekannt :
         {"eventDaten", "sektion", "gruppen", "dlgSchuetze", "dlgResultate", "dlgPrintAuswahl"})
        EXPECT_TRUE(fenster.count(bekannt)) << bekannt;
    for (const std::string& name : fenster) {
        const char* seite = HilfeZuFenster(name);
        EXPECT_NE(seite, nullptr) << "the window " << name << " has no page of the guide";
    }
    for (const HilfeThema& t : HilfeThemen()) EXPECT_TRUE(GuideHas(t.seite)) << t.seite;
    EXPECT_TRUE(GuideHas(kHilfeInhalt));
}

TEST(HilfeThemen, APaneNameCountsOnlyForAPaneAndAWindowNameOnlyForAWindow) {
    // "sektion" names the section dialog, and a choice inside other dialogs.
    EXPECT_STREQ(HilfeZuFenster("sektion"), "vorbereiten.html#sektionen");
    EXPECT_EQ(HilfeZuBereich("sektion"), nullptr);
    EXPECT_STREQ(HilfeZuBereich("suchfeld"), "fenster.html#suchen");
    EXPECT_EQ(HilfeZuFenster("suchfeld"), nullptr);
    EXPECT_EQ(HilfeZuBefehl(0), nullptr);
}

TEST(HilfeThemen, TheSearchFindsPagesWithEveryWordWhateverTheirCaseAndAccents) {
    HilfeSuche suche;
    suche.Seite("a.html", "Schützen", "Der Sch\xFCtze M\xFCller schiesst. M\xFCller trifft.");
    suche.Seite("b.html", "Gruppen", "Eine Gruppe von Sch\xFCtzen, ohne den Namen.");
    suche.Seite("c.html", "Strasse",
                "Die Stra\xDF"
                "e des Sch\xFCtzen M\xFCller und M\xFCller.");
    struct Fall {
        const char* suche;
        std::vector<std::string> seiten;
    } const faelle[] = {
        {"muller", {"a.html", "c.html"}},  // no accents, lower case
        {"SCH\xDCTZE", {"a.html", "b.html", "c.html"}},
        {"m\xFCller strasse", {"c.html"}},  // every word, and "ß" as "ss"
        {"gruppe m\xFCller", {}},
        {"  ", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.suche);
        std::vector<std::string> gefunden;
        for (const HilfeSuche::Treffer& t : suche.Suche(f.suche)) gefunden.push_back(t.datei);
        EXPECT_EQ(gefunden, f.seiten);
    }
    // Most hits first: "Müller" twice on a and on c, "Strasse" once more on c.
    const std::vector<HilfeSuche::Treffer> t = suche.Suche(
        "m\xFC"
        "ller stra");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].titel, "Strasse");
    EXPECT_EQ(t[0].anzahl, 3);
}

}  // namespace
}  // namespace korvane
