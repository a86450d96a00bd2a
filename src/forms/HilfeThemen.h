#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Where the user guide speaks of a command, a window or a pane: its page and anchor
// ("vorbereiten.html#sektionen"), relative to the guide's folder.

// The guide's first page, for whatever has no page of its own.
inline constexpr const char* kHilfeInhalt = "index.html";

// The page of a command of the command table; null for an id the guide does not know.
const char* HilfeZuBefehl(int commandId);

// A window (a dialog, the main window, the display) or a pane inside one, by its
// objectName. A pane's name is looked for on widgets inside a window, a window's on the
// window alone: inner controls reuse names such as "sektion".
struct HilfeThema {
    const char* objectName;
    const char* seite;
    bool fenster;  // a window's objectName; false: a pane's
};
std::span<const HilfeThema> HilfeThemen();
const char* HilfeZuFenster(std::string_view objectName);
const char* HilfeZuBereich(std::string_view objectName);

// The guide's search: every page that holds all words of the search text, in the
// search form of the list pane's search (case and accents do not count), most hits
// first, then in the order the pages were added.
class HilfeSuche {
public:
    struct Treffer {
        std::string datei;
        std::string titel;
        int anzahl = 0;  // how often the words occur on the page
    };
    // A page's title and text as record bytes (Windows-1252), as the window gives them.
    void Seite(std::string datei, std::string titel, std::string_view text);
    // Empty for a search text without words.
    std::vector<Treffer> Suche(std::string_view text) const;

private:
    struct Eintrag {
        std::string datei;
        std::string titel;
        std::string form;  // the text's search form
    };
    std::vector<Eintrag> seiten_;
};

}  // namespace korvane
