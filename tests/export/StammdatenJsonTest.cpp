/*
 * Tests the JSON writer for address records: AppendJsonString on a raw byte string, then
 * StammdatenToJson on an empty document and on one with two records, comparing whole output
 * strings.
 */
#include "export/StammdatenJson.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(StammdatenJson, EscapesQuotesBackslashesAndControlCharacters) {
    std::string out;
    // The text holds a NUL byte, so its length comes from sizeof minus the terminator; with strlen
    // the escaper would never see the NUL or the 'z' after it.
    static constexpr char kText[] = "a\"b\\c\n\r\t\b\f\x01\x1f\x7f\0z/\xc3\xa4";
    AppendJsonString(out, std::string_view(kText, sizeof kText - 1));
    EXPECT_EQ(out,
              std::string("\"a\\\"b\\\\c\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\\u0000z/\xc3\xa4\""));
}

TEST(StammdatenJson, RecordsInListOrderWithUtf8Texts) {
    CKVDoc doc;
    // No records still gives an array and the trailing newline.
    EXPECT_EQ(StammdatenToJson(doc), "[]\n");

    auto a = std::make_unique<_stammdaten>();
    a->adressnummer = 4711;
    a->nachname = "M\xfcller \"Jr\"";
    a->vorname = "Ren\xe9";
    a->plzort = "8000 Z\x9frich";  // 0x9F is Ÿ in Windows-1252
    a->emailp = "a\\b";
    a->geburtsdatum = DateTime::Date(1995, 12, 24);
    a->weiblich = true;
    a->vereine.push_back({"1.19.0.10.001", "Aktiv-A G300m", "", true});
    a->vereine.push_back({"1.19.0.10.002", "Passiv", "Pr\xe4sident", false});
    doc.AddStammdaten(std::move(a));
    auto b = std::make_unique<_stammdaten>();
    // A record with only a number set shows the defaults: every text and the birth date as "",
    // weiblich false, an empty vereine array.
    b->adressnummer = -3;
    doc.AddStammdaten(std::move(b));

    // Records follow list order, joined by ",\n "; the birth date is written day.month.year, and
    // each single-byte text in the input comes out as UTF-8.
    EXPECT_EQ(
        StammdatenToJson(doc),
        "[{\"adressnummer\": 4711, \"nachname\": \"M\xc3\xbcller \\\"Jr\\\"\", "
        "\"vorname\": \"Ren\xc3\xa9\", \"strasse\": \"\", \"plzort\": \"8000 Z\xc5\xb8rich\", "
        "\"telefonp\": \"\", \"telefonm\": \"\", \"emailp\": \"a\\\\b\", "
        "\"geburtsdatum\": \"24.12.1995\", \"weiblich\": true, \"vereine\": ["
        "{\"verein\": \"1.19.0.10.001\", \"kategorie\": \"Aktiv-A G300m\", "
        "\"taetigkeit\": \"\", \"jskursteilnehmer\": true}, "
        "{\"verein\": \"1.19.0.10.002\", \"kategorie\": \"Passiv\", "
        "\"taetigkeit\": \"Pr\xc3\xa4sident\", \"jskursteilnehmer\": false}]},\n"
        " {\"adressnummer\": -3, \"nachname\": \"\", \"vorname\": \"\", \"strasse\": \"\", "
        "\"plzort\": \"\", \"telefonp\": \"\", \"telefonm\": \"\", \"emailp\": \"\", "
        "\"geburtsdatum\": \"\", \"weiblich\": false, \"vereine\": []}]\n");
}

}  // namespace
}  // namespace korvane
