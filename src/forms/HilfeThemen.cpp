/*
 * Maps commands, windows and panes to pages of the user guide through two constant tables that are
 * searched linearly. It also keeps a full-text search over guide pages. Seite stores each page
 * text already in search form. Suche splits the query into words the same way, keeps only pages
 * that contain every word, and ranks them by the summed number of occurrences. Query and pages
 * both pass through SearchForm, so case and accents are ignored on both sides alike.
 */
#include "forms/HilfeThemen.h"

#include <algorithm>

#include "forms/Commands.h"
#include "forms/ListFilter.h"

namespace korvane {

namespace {

// One row of the command table: a command id and the page, with its anchor, that covers it.
struct BefehlsSeite {
    int id;
    const char* seite;
};

// Several commands share a page. Only the first row with a given id is ever returned, so a
// repeated id further down would never be reached.
constexpr BefehlsSeite kBefehle[] = {
    {cmd::kNeu, "fenster.html#datei"},
    {cmd::kOeffnen, "fenster.html#datei"},
    {cmd::kSpeichern, "nachher.html#speichern"},
    {cmd::kSpeichernUnter, "nachher.html#speichern"},
    {cmd::kLetzteDatei, "fenster.html#datei"},
    {cmd::kDrucken, "fenster.html#drucken"},
    {cmd::kSeitenansicht, "fenster.html#drucken"},
    {cmd::kUrkundenDrucken, "rangverlesen.html#urkunden"},
    {cmd::kExportieren, "nachher.html#exportieren"},
    {cmd::kImportieren, "wettkampftag.html#importe"},
    {cmd::kImportAnmeldungen, "vorbereiten.html#anmeldungen-importieren"},
    {cmd::kImportResultate, "wettkampftag.html#resultate-importieren"},
    {cmd::kZusammenfuehren, "wettkampftag.html#zusammenfuehren"},
    {cmd::kBeenden, "fenster.html#datei"},
    {cmd::kRueckgaengig, "wettkampftag.html#rueckgaengig"},
    {cmd::kWiederherstellen, "wettkampftag.html#rueckgaengig"},
    {cmd::kDurchfuehrung, "vorbereiten.html#durchfuehrung"},
    {cmd::kSektionen, "vorbereiten.html#sektionen"},
    {cmd::kGruppen, "vorbereiten.html#gruppen"},
    {cmd::kSchuetzen, "vorbereiten.html#schuetzen"},
    {cmd::kResultateErfassen, "wettkampftag.html#resultate-erfassen"},
    {cmd::kStationen, "wettkampftag.html#stationen"},
    {cmd::kRanglistenDrucken, "rangverlesen.html#ranglisten-drucken"},
    {cmd::kRanglistenAnzeigen, "rangverlesen.html#anzeige"},
    {cmd::kLiveSeite, "rangverlesen.html#live-seite"},
    {cmd::kStatistik, "rangverlesen.html#statistik"},
    {cmd::kAlsPdf, "rangverlesen.html#als-pdf"},
    {cmd::kSektionsblaetterPdf, "rangverlesen.html#sektionsblaetter"},
    {cmd::kDruckereinrichtung, "fenster.html#druckereinrichtung"},
    {cmd::kAnpassen, "fenster.html#anpassen"},
    {cmd::kSymbolleiste, "fenster.html#ansicht"},
    {cmd::kStatusleiste, "fenster.html#ansicht"},
    {cmd::kSuchen, "fenster.html#suchen"},
    {cmd::kHilfe, "fenster.html#hilfe"},
    {cmd::kUpdates, "fenster.html#updates"},
    {cmd::kInfo, "fenster.html#info"},
    {cmd::kEditieren, "fenster.html#liste"},
    {cmd::kLoeschen, "fenster.html#liste"},
    {cmd::kNeuerDatensatz, "fenster.html#liste"},
    {cmd::kNaechsterBereich, "fenster.html#tasten"},
    {cmd::kVorherigerBereich, "fenster.html#tasten"},
};

// Only the first entry that matches both objectName and kind is ever returned.
constexpr HilfeThema kThemen[] = {
    // The main window and its panes.
    {"mainFrame", "fenster.html#hauptfenster", true},
    {"treePane", "fenster.html#baum", false},
    {"suchfeld", "fenster.html#suchen", false},
    {"listPaneFrame", "fenster.html#liste", false},
    {"startseite", "vorbereiten.html#startseite", false},
    // Getting ready: the guide to a new competition and the record dialogs.
    {"neuesWettschiessen", "vorbereiten.html#neues-wettschiessen", true},
    {"eventDaten", "vorbereiten.html#durchfuehrung", true},
    {"sektion", "vorbereiten.html#sektionen", true},
    {"gruppen", "vorbereiten.html#gruppen", true},
    {"dlgSchuetze", "vorbereiten.html#schuetzen", true},
    {"dlgDownloading", "vorbereiten.html#stammdaten", true},
    {"dlgAnmeldungenImport", "vorbereiten.html#anmeldungen-importieren", true},
    // The competition day.
    {"dlgResultate", "wettkampftag.html#resultate-erfassen", true},
    {"dlgStationen", "wettkampftag.html#stationen", true},
    {"dlgResultateImport", "wettkampftag.html#resultate-importieren", true},
    {"dlgZusammenfuehren", "wettkampftag.html#zusammenfuehren", true},
    // The prize-giving.
    {"dlgAnzeige", "rangverlesen.html#anzeige", true},
    {"anzeigeWindow", "rangverlesen.html#anzeige", true},
    {"dlgPrintAuswahl", "rangverlesen.html#ranglisten-drucken", true},
    {"dlgUrkunden", "rangverlesen.html#urkunden", true},
    {"dlgLiveSeite", "rangverlesen.html#live-seite", true},
    {"dlgStatistik", "rangverlesen.html#statistik", true},
    // After the day, and the window's own boxes.
    {"dlgExport", "nachher.html#exportieren", true},
    {"dlgAnpassen", "fenster.html#anpassen", true},
    {"aboutBox", "fenster.html#info", true},
    {"hilfeFenster", "fenster.html#hilfe", true},
};

// The kind is compared as well, so a pane lookup never returns a window's page for the same
// objectName; returns null when nothing matches.
const char* Finde(std::string_view objectName, bool fenster) {
    for (const HilfeThema& t : kThemen)
        if (t.fenster == fenster && objectName == t.objectName) return t.seite;
    return nullptr;
}

// The words of a search text in their search form.
std::vector<std::string> Woerter(std::string_view text) {
    std::vector<std::string> woerter;
    std::string wort;
    // The appended space flushes the last word without an extra step after the loop. SearchForm
    // already turns tab and other control bytes into spaces.
    for (char c : SearchForm(text) + ' ') {
        if (c == ' ' || c == '\t') {
            // Runs of spaces yield no empty words, so every word has at least one byte.
            if (!wort.empty()) woerter.push_back(std::move(wort));
            wort.clear();
        } else {
            wort += c;
        }
    }
    return woerter;
}

// Each search resumes one byte after the last hit, so overlapping occurrences count: "aa" occurs
// twice in "aaa".
int Vorkommen(const std::string& text, const std::string& wort) {
    int n = 0;
    for (size_t at = text.find(wort); at != std::string::npos; at = text.find(wort, at + 1)) ++n;
    return n;
}

}  // namespace

// A linear scan of the command table; returns null for any id the table lacks.
const char* HilfeZuBefehl(int commandId) {
    for (const BefehlsSeite& b : kBefehle)
        if (b.id == commandId) return b.seite;
    return nullptr;
}

// The span views a static table, so it stays valid for the whole run.
std::span<const HilfeThema> HilfeThemen() {
    return kThemen;
}

const char* HilfeZuFenster(std::string_view objectName) {
    return Finde(objectName, true);
}

const char* HilfeZuBereich(std::string_view objectName) {
    return Finde(objectName, false);
}

// Only the text is folded, while file name and title are kept as given for display. Pages keep the
// order in which they were added, which later breaks ties between hits.
void HilfeSuche::Seite(std::string datei, std::string titel, std::string_view text) {
    seiten_.push_back({std::move(datei), std::move(titel), SearchForm(text)});
}

std::vector<HilfeSuche::Treffer> HilfeSuche::Suche(std::string_view text) const {
    const std::vector<std::string> woerter = Woerter(text);
    std::vector<Treffer> treffer;
    // An empty query, or one made only of spaces, gives no hits rather than every page.
    if (woerter.empty()) return treffer;
    for (const Eintrag& s : seiten_) {
        int anzahl = 0;
        for (const std::string& w : woerter) {
            const int n = Vorkommen(s.form, w);
            // A page that lacks any one word scores 0 and is dropped, so every word must occur on
            // it.
            if (n == 0) {
                anzahl = 0;
                break;
            }
            anzahl += n;
        }
        // Example: words found 3 and 1 times on a page give anzahl 4.
        if (anzahl > 0) treffer.push_back({s.datei, s.titel, anzahl});
    }
    // The sort is stable, so pages with equal counts keep the order in which they were added.
    std::stable_sort(treffer.begin(), treffer.end(),
                     [](const Treffer& a, const Treffer& b) { return a.anzahl > b.anzahl; });
    return treffer;
}

}  // namespace korvane
