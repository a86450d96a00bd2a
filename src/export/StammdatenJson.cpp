/*
 * Serialises the master data of all persons as a JSON array, one object per person with its
 * memberships as a nested array. Text fields are held as CP1252 and converted to UTF-8 before
 * AppendJsonString escapes them; numbers and flags are written bare. Separators are tracked by
 * first-element flags, so an empty list gives "[]".
 */
#include "export/StammdatenJson.h"

#include "core/DateTime.h"
#include "core/Text.h"

namespace korvane {

void AppendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : utf8) {
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    // High nibble first, then low nibble.
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

namespace {

void AppendTextMember(std::string& out, const char* key, std::string_view cp1252) {
    out += '"';
    out += key;
    out += "\": ";
    // The value is converted from CP1252 so that the JSON text is UTF-8.
    AppendJsonString(out, Cp1252ToUtf8(cp1252));
}

void AppendBoolMember(std::string& out, const char* key, bool value) {
    out += '"';
    out += key;
    out += "\": ";
    out += value ? "true" : "false";
}

}  // namespace

std::string StammdatenToJson(const CKVDoc& doc) {
    std::string out = "[";
    bool firstPerson = true;
    for (const auto& p : doc.Stammdaten()) {
        // Each person after the first starts on a new line.
        if (!firstPerson) out += ",\n ";
        firstPerson = false;
        out += "{\"adressnummer\": ";
        out += std::to_string(p->adressnummer);
        out += ", ";
        AppendTextMember(out, "nachname", p->nachname);
        out += ", ";
        AppendTextMember(out, "vorname", p->vorname);
        out += ", ";
        AppendTextMember(out, "strasse", p->strasse);
        out += ", ";
        AppendTextMember(out, "plzort", p->plzort);
        out += ", ";
        AppendTextMember(out, "telefonp", p->telefonp);
        out += ", ";
        AppendTextMember(out, "telefonm", p->telefonm);
        out += ", ";
        AppendTextMember(out, "emailp", p->emailp);
        out += ", ";
        // The birth date is formatted as text first, then converted like the other text fields.
        AppendTextMember(out, "geburtsdatum", FormatDate(p->geburtsdatum));
        out += ", ";
        AppendBoolMember(out, "weiblich", p->weiblich);
        out += ", \"vereine\": [";
        bool firstVerein = true;
        for (const _verein& v : p->vereine) {
            if (!firstVerein) out += ", ";
            firstVerein = false;
            out += '{';
            AppendTextMember(out, "verein", v.verein);
            out += ", ";
            AppendTextMember(out, "kategorie", v.kategorie);
            out += ", ";
            AppendTextMember(out, "taetigkeit", v.taetigkeit);
            out += ", ";
            AppendBoolMember(out, "jskursteilnehmer", v.jskursteilnehmer);
            out += '}';
        }
        out += "]}";
    }
    out += "]\n";
    return out;
}

}  // namespace korvane
