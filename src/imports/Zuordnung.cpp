/*
 * Maps the columns of an imported spreadsheet to the fields of a list. Headings and field words
 * are compared after Reduced, which keeps only lower-case ASCII letters, digits and non-ASCII
 * bytes. RateZuordnung guesses a mapping from the first row, WendeTextAn applies a text of
 * "column=field" parts, and Text writes one back in that form. ErinnereZuordnung and
 * MerkeZuordnung keep a chosen mapping in the settings under a hash of the reduced headings, so a
 * list with the same headings gets it again.
 */
#include "imports/Zuordnung.h"

#include <cstdint>

#include "core/SettingsStore.h"
#include "core/Text.h"

namespace korvane {

namespace {

struct FeldName {
    Feld feld;
    const char* wort;
    const char* titel;
};

// FeldWort and FeldTitel index this table by the enum's value, so its entries must stay in the
// order of Feld, one per value.
constexpr FeldName kFelder[] = {
    {Feld::Keins, "-", "(nicht übernehmen)"},
    {Feld::Lizenz, "lizenz", "Lizenz"},
    {Feld::Name, "name", "Name"},
    {Feld::Vorname, "vorname", "Vorname"},
    {Feld::Geburtsdatum, "geburtsdatum", "Geburtsdatum"},
    {Feld::Geschlecht, "geschlecht", "Geschlecht"},
    {Feld::Sektion, "sektion", "Sektion"},
    {Feld::Kurs, "kurs", "Kurs"},
    {Feld::Gruppe, "gruppe", "Gruppe"},
    {Feld::Resultat, "resultat", "Resultat"},
    {Feld::Tiefschuss, "tiefschuss", "Tiefschuss"},
};

// Headings as clubs write them, reduced to lower-case letters and digits (umlauts as
// their UTF-8 bytes).
struct Ueberschrift {
    const char* text;
    Feld feld;
};

// Entries must be reduced already or they never match: "Lizenz-Nr." reduces to "lizenznr".
constexpr Ueberschrift kUeberschriften[] = {
    {"lizenz", Feld::Lizenz},         {"lizenznr", Feld::Lizenz},
    {"lizenznummer", Feld::Lizenz},   {"lizenzno", Feld::Lizenz},
    {"adressnummer", Feld::Lizenz},   {"name", Feld::Name},
    {"nachname", Feld::Name},         {"familienname", Feld::Name},
    {"vorname", Feld::Vorname},       {"geburtsdatum", Feld::Geburtsdatum},
    {"gebdatum", Feld::Geburtsdatum}, {"geburtstag", Feld::Geburtsdatum},
    {"jahrgang", Feld::Geburtsdatum}, {"jg", Feld::Geburtsdatum},
    {"geschlecht", Feld::Geschlecht}, {"mw", Feld::Geschlecht},
    {"sektion", Feld::Sektion},       {"verein", Feld::Sektion},
    {"vereinsname", Feld::Sektion},   {"vereinsnummer", Feld::Sektion},
    {"vereinsnr", Feld::Sektion},     {"kurs", Feld::Kurs},
    {"kursjahr", Feld::Kurs},         {"gruppe", Feld::Gruppe},
    {"gruppenname", Feld::Gruppe},    {"resultat", Feld::Resultat},
    {"punkte", Feld::Resultat},       {"ergebnis", Feld::Resultat},
    {"tiefschuss", Feld::Tiefschuss}, {"tiefschüsse", Feld::Tiefschuss},
};

// Lower-cases ASCII first, then keeps letters, digits and every byte from 0x80, so UTF-8 umlauts
// survive: "Tiefschüsse" gives "tiefschüsse", "M/W" gives "mw".
std::string Reduced(std::string_view text) {
    std::string out;
    for (char c : LowerAscii(text))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            static_cast<unsigned char>(c) >= 0x80)
            out += c;
    return out;
}

constexpr const char* kSettingsSection = "Import-Zuordnung";

// The settings name of a heading set: a hash of the reduced headings in order.
std::string HeadingsKey(const Zuordnung& z) {
    // Each reduced heading is followed by "|", so headings "ab","c" and "a","bc" hash differently,
    // while headings differing only in case or punctuation share a key.
    uint64_t h = 1469598103934665603ull;
    for (const std::string& u : z.ueberschriften) {
        for (char c : Reduced(u) + "|") {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    }
    return Format("Spalten%016llx", static_cast<unsigned long long>(h));
}

}  // namespace

const char* FeldWort(Feld feld) {
    return kFelder[static_cast<int>(feld)].wort;
}

const char* FeldTitel(Feld feld) {
    return kFelder[static_cast<int>(feld)].titel;
}

// "-" reduces to the empty text, so it gives Keins like "keins"; other words are reduced before
// matching, so "Lizenz" works as well as "lizenz".
std::optional<Feld> FeldAusWort(std::string_view wort) {
    const std::string w = Reduced(wort);
    if (w.empty() || w == "keins") return Feld::Keins;
    for (const FeldName& f : kFelder)
        if (w == f.wort) return f.feld;
    return std::nullopt;
}

Feld FeldAusUeberschrift(std::string_view ueberschrift) {
    const std::string u = Reduced(ueberschrift);
    for (const Ueberschrift& e : kUeberschriften)
        if (u == e.text) return e.feld;
    return Feld::Keins;
}

// An out-of-range column is ignored. Keins may sit on any number of columns, so only a real field
// is taken from the others.
void Zuordnung::Setze(size_t spalte, Feld feld) {
    if (spalte >= spalten.size()) return;
    if (feld != Feld::Keins)
        for (Feld& f : spalten)
            if (f == feld) f = Feld::Keins;
    spalten[spalte] = feld;
}

std::optional<size_t> Zuordnung::SpalteVon(Feld feld) const {
    for (size_t i = 0; i < spalten.size(); ++i)
        if (spalten[i] == feld) return i;
    return std::nullopt;
}

// Falls back to the column letter without a heading row, when the row is shorter than the column,
// or when its heading is empty.
std::string Zuordnung::SpaltenTitel(size_t spalte) const {
    if (kopfzeile && spalte < ueberschriften.size() && !ueberschriften[spalte].empty())
        return ueberschriften[spalte];
    return SpaltenName(spalte);
}

// Unmapped columns are left out: headings "Nr","Name" mapped to Lizenz and Name give
// "Nr=lizenz,Name=name".
std::string Zuordnung::Text() const {
    std::string out;
    for (size_t i = 0; i < spalten.size(); ++i) {
        if (spalten[i] == Feld::Keins) continue;
        if (!out.empty()) out += ',';
        out += SpaltenTitel(i) + "=" + FeldWort(spalten[i]);
    }
    return out;
}

bool Zuordnung::WendeTextAn(std::string_view text, std::string& fehler) {
    while (!text.empty()) {
        // Parts are split at commas and blank parts skipped; a part names a column by title
        // without regard to case or by exact letter, the first matching column winning.
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (Trim(part).empty()) continue;
        const size_t eq = part.find('=');
        const std::string_view spalte = Trim(part.substr(0, eq));
        const std::optional<Feld> feld =
            eq == std::string_view::npos ? std::nullopt : FeldAusWort(part.substr(eq + 1));
        std::optional<size_t> found;
        for (size_t i = 0; i < spalten.size() && !found; ++i)
            if (EqualsNoCase(SpaltenTitel(i), spalte) || SpaltenName(i) == spalte) found = i;
        if (!found || !feld) {
            // "Ort=name" with no column titled Ort gives "Die Zuordnung "Ort=name" nennt keine
            // Spalte der Liste.".
            fehler = Format("Die Zuordnung \"%.*s\" nennt %s.", static_cast<int>(part.size()),
                            part.data(), found ? "kein bekanntes Feld" : "keine Spalte der Liste");
            return false;
        }
        spalten[*found] = *feld;
    }
    return true;
}

Zuordnung RateZuordnung(const Tabelle& tabelle) {
    Zuordnung z;
    // One entry per column of the widest row; with no rows the mapping stays empty.
    z.spalten.assign(tabelle.Spalten(), Feld::Keins);
    if (tabelle.zeilen.empty()) return z;
    const TabellenZeile& first = tabelle.zeilen.front();
    for (size_t i = 0; i < first.zellen.size(); ++i) {
        const Feld f = FeldAusUeberschrift(first.zellen[i]);
        // A field already given to an earlier column is skipped, so each field goes to the first
        // heading naming it.
        if (f == Feld::Keins || z.SpalteVon(f)) continue;
        z.spalten[i] = f;
        z.kopfzeile = true;
    }
    // The headings are the first row's cells, which may be fewer than the columns.
    if (z.kopfzeile) z.ueberschriften = first.zellen;
    return z;
}

void ErinnereZuordnung(const SettingsStore& settings, Zuordnung& zuordnung) {
    // Without a heading row there is no key, so nothing is recalled.
    if (!zuordnung.kopfzeile) return;
    const std::string text = settings.GetText(kSettingsSection, HeadingsKey(zuordnung), "");
    if (text.empty()) return;
    // The stored text is applied to a copy with every column cleared, and replaces the guess only
    // when every part applies; a text naming a vanished column leaves the guess.
    Zuordnung remembered = zuordnung;
    remembered.spalten.assign(remembered.spalten.size(), Feld::Keins);
    std::string fehler;
    if (remembered.WendeTextAn(text, fehler)) zuordnung = std::move(remembered);
}

void MerkeZuordnung(SettingsStore& settings, const Zuordnung& zuordnung) {
    // Without a heading row there is no key, so nothing is stored.
    if (!zuordnung.kopfzeile) return;
    settings.SetText(kSettingsSection, HeadingsKey(zuordnung), zuordnung.Text());
}

}  // namespace korvane
