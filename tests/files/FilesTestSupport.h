/*
 * Gives the file tests raw bytes to and from disk, a byte comparison that says where two texts
 * part, a check that the direct reader matches the general one, a pinned process time zone, and a
 * sample competition that uses every field and the awkward texts. Tests usually fill a document
 * with FillSample, write it, and compare or read back the bytes. ZoneGuard changes process-wide
 * state, so it must cover every call in a test that depends on the zone, because its destructor
 * restores the old TZ.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Clock.h"
#include "core/KVDoc.h"
#include "support/DirectReadCheck.h"
#include "support/TempFolder.h"

namespace korvane::test {

// The data files for these tests live in the files subfolder of the folder the build passes as
// KORVANE_TEST_DATA.
inline std::string DataPath(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/files/" + name;
}

// Copies the whole stream buffer in binary mode, so CR LF and NUL bytes come through unchanged; a
// file that cannot be opened gives an empty string, not an error.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    // Truncates any existing file and writes exactly bytes.size() bytes, so embedded NUL bytes are
    // written too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Byte-for-byte comparison that names the first offset where the texts differ.
inline ::testing::AssertionResult SameBytes(const std::string& expected,
                                            const std::string& actual) {
    // Walks the common prefix; i stops at the first differing offset, or at the shorter length
    // when one text starts the other.
    size_t n = std::min(expected.size(), actual.size());
    size_t i = 0;
    while (i < n && expected[i] == actual[i]) ++i;
    // Succeeds only when the whole prefix matched and the sizes agree: "abc" against "abcd" stops
    // at i = 3 = n, fails on size and reports offset 3.
    if (i == n && expected.size() == actual.size()) return ::testing::AssertionSuccess();
    auto around = [&](const std::string& s) {
        // Shows up to 80 bytes starting 40 before the difference, or from offset 0 when the
        // difference lies in the first 40 bytes; substr clips at the end.
        size_t from = i < 40 ? 0 : i - 40;
        return ::testing::PrintToString(s.substr(from, 80));
    };
    return ::testing::AssertionFailure()
           << "first difference at offset " << i << " (sizes " << expected.size() << " and "
           << actual.size() << ")\n  expected: " << around(expected)
           << "\n  actual:   " << around(actual);
}

// The direct reader agrees with the general one on a text (see DirectReadCheck.h).
inline void ExpectDirectReadAgrees(std::string_view text, const CKVDoc* general,
                                   const Clock& clock) {
    // An empty disagreement text means both readers agree; on failure the first 300 bytes of the
    // input are printed to identify the case.
    EXPECT_EQ(DirectReadDisagreement(text, general, clock), "")
        << ::testing::PrintToString(std::string(text.substr(0, 300)));
}

// Switches the process time zone for one test.
class ZoneGuard {
public:
    // Remembers whether TZ was set, and its value, before overwriting it; tzset makes the C
    // library take the new zone at once.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts TZ back exactly as it was, unsetting it when it was absent, so one test's zone does not
    // carry into later tests.
    ~ZoneGuard() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

// A small competition that touches every field and the awkward texts.
inline void FillSample(CKVDoc& doc) {
    // Texts here carry raw high bytes, quotes, angle brackets, ampersands, CR LF, a tab and a text
    // of only blanks, so a write and read round trip exercises escaping and the dropping of blank
    // texts.
    doc.verein = "SV M\xFCller & S\xF6hne";
    doc.datum = "12. Juni 2021";
    doc.jahr = 2021;
    doc.county = "1.19.0.06";
    doc.kranzkurs1 = 70;
    doc.kranzkursjj = 73;

    _sektion a;
    a.name = "Sch\xFCtzen \"Alpenrose\" <Nord>";
    a.vereinsnummer = "4711";
    a.kursbestand = 12;
    a.wettkampf = 9;
    a.zaehlresultate = 6;
    a.leitername = "Hans O'Brien";
    a.leiterstrasse = "Dorfstr. 1\r\n2. Stock";
    a.leiterort = "   ";
    a.leitertelefon = "079 555 12 34";
    a.leiteremail = "hans@example.org";
    a.oppoints = 3;
    a.fspoints = -2;
    a.wspoints = 14;
    a.resultat = 81.5;
    a.flags = 5;
    doc.AddSektion(a);
    _sektion b;
    // Holds both a raw byte and a literal named reference, so both forms meet the writer.
    b.name = "Preis 5 \x80 & 10 &euro;";
    b.resultat = -0.0004;
    doc.AddSektion(b);

    _gruppe g1;
    g1.sektion = 1;
    g1.name = "Gruppe 1";
    g1.punkte = 301;
    g1.hoechstresultat = 88;
    g1.vollstaendig = true;
    g1.flags = 1;
    doc.AddGruppe(g1);
    _gruppe g2;
    g2.sektion = 2;
    g2.name = "Tab\there";
    doc.AddGruppe(g2);

    _schuetze s1;
    s1.lizenz = 123456;
    s1.sektion = 1;
    s1.gruppe = 1;
    s1.name = "B\xE4r";
    s1.vorname = "Lea";
    s1.birthdate = DateTime::Date(2008, 1, 15);  // winter time
    s1.kurs = 3;
    s1.punkte = 91;
    s1.tiefschuss = 7;
    s1.flags = 1;
    doc.AddSchuetze(s1);
    _schuetze s2;
    s2.sektion = 1;
    // Leaves the birth date, group, licence and points unset, so fields left at their initial
    // values are round-tripped too.
    s2.name = "Ohne";
    s2.vorname = "Datum";
    s2.kurs = 10;
    doc.AddSchuetze(s2);
    _schuetze s3;
    s3.sektion = 2;
    s3.gruppe = 2;
    s3.name = "Sommer";
    s3.vorname = "Kind";
    s3.birthdate = DateTime::Make(2011, 7, 4, 13, 5, 9, 42);  // summer time
    s3.kurs = 7;
    s3.flags = 2;
    doc.AddSchuetze(s3);
}

}  // namespace korvane::test
