/*
 * Checks the bytes WriteKrvDaten makes from a CKVDoc, and the escaping of AppendKrvText. The
 * output is a SOAP envelope holding the general struct, then the section, group and shooter
 * arrays, with CR LF after each element. Where the document is fixed, a test compares the whole
 * output with SameBytes. Otherwise it searches for one element with find, so other fields may
 * vary. Written dates depend on the process time zone, so each test that writes one first sets the
 * zone through ZoneGuard.
 */
#include <gtest/gtest.h>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "files/KrvWriter.h"

namespace korvane {
namespace {

using test::SameBytes;

// The body follows <krv_daten> with no line break and must end in its own CR LF before
// </krv_daten> is appended.
std::string Envelope(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<env:Envelope env:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
           "xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
           "xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><env:Body><krv_daten>" +
           body + "</krv_daten>\r\n</env:Body>\r\n</env:Envelope>\r\n";
}

// Even with no records, each array is written with a count of 0 and an empty nested array element.
TEST(KrvWriter, EmptyDocumentWritesEveryStructWithEmptyArrays) {
    CKVDoc doc;
    // The fixed clock makes the output independent of today's date; with 1 March 2024 jahr comes
    // out as 2024.
    doc.SetNewDocumentValues(FixedClock(DateTime::Date(2024, 3, 1)));
    std::string expected = Envelope(
        "<allgemein><version xsi:type=\"xsd:int\">1600</version>\r\n"
        "<county xsi:type=\"xsd:string\"></county>\r\n"
        "<verein xsi:type=\"xsd:string\"></verein>\r\n"
        "<datum xsi:type=\"xsd:string\"></datum>\r\n"
        "<jahr xsi:type=\"xsd:int\">2024</jahr>\r\n"
        "<kranzkurs1 xsi:type=\"xsd:int\">75</kranzkurs1>\r\n"
        "<kranzkurs2 xsi:type=\"xsd:int\">75</kranzkurs2>\r\n"
        "<kranzkurs3 xsi:type=\"xsd:int\">76</kranzkurs3>\r\n"
        "<kranzkurs4 xsi:type=\"xsd:int\">78</kranzkurs4>\r\n"
        "<kranzkurs5 xsi:type=\"xsd:int\">80</kranzkurs5>\r\n"
        "<kranzkurs6 xsi:type=\"xsd:int\">82</kranzkurs6>\r\n"
        "<kranzkursjj xsi:type=\"xsd:int\">74</kranzkursjj>\r\n"
        "</allgemein>\r\n"
        "<sektionen><count xsi:type=\"xsd:int\">0</count>\r\n"
        "<sektionen enc:arrayType=\"xsd:anyType[]\"></sektionen>\r\n</sektionen>\r\n"
        "<gruppen><count xsi:type=\"xsd:int\">0</count>\r\n"
        "<gruppen enc:arrayType=\"xsd:anyType[]\"></gruppen>\r\n</gruppen>\r\n"
        "<schuetzen><count xsi:type=\"xsd:int\">0</count>\r\n"
        "<schuetzen enc:arrayType=\"xsd:anyType[]\"></schuetzen>\r\n</schuetzen>\r\n");
    // SameBytes compares every byte, so any change in element order, spacing or line endings fails
    // here.
    EXPECT_TRUE(SameBytes(expected, WriteKrvDaten(doc)));
}

// No id is set, yet the first record of each kind is written with id 1, and members left at their
// defaults are still written, in a fixed order.
TEST(KrvWriter, RecordItemsCarryTheirMembersInFileOrder) {
    // The birthdate carries the offset of its own date, so the zone must be fixed: Zurich on 1
    // August 2009 is in summer time, +02:00.
    test::ZoneGuard zone("Europe/Zurich");
    CKVDoc doc;
    _sektion s;
    s.name = "A";
    s.kursbestand = 4;
    // Written with six fixed decimals as 81.062500.
    s.resultat = 81.0625;
    s.leiteremail = "x@y";
    s.flags = -1;
    doc.AddSektion(s);
    _gruppe g;
    g.sektion = 1;
    g.vollstaendig = true;
    doc.AddGruppe(g);
    _schuetze p;
    p.lizenz = 99;
    p.birthdate = DateTime::Date(2009, 8, 1);
    p.kurs = 10;
    doc.AddSchuetze(p);
    std::string out = WriteKrvDaten(doc);

    // This fragment runs through both closing sektionen tags, so it also shows that this section
    // is the array's only item.
    const char* sektion =
        "<sektionen enc:arrayType=\"xsd:anyType[]\"><struct><id xsi:type=\"xsd:int\">1</id>\r\n"
        "<name xsi:type=\"xsd:string\">A</name>\r\n"
        "<vereinsnummer xsi:type=\"xsd:string\"></vereinsnummer>\r\n"
        "<kursbestand xsi:type=\"xsd:int\">4</kursbestand>\r\n"
        "<wettkampf xsi:type=\"xsd:int\">0</wettkampf>\r\n"
        "<zaehlresultate xsi:type=\"xsd:int\">0</zaehlresultate>\r\n"
        "<oppoints xsi:type=\"xsd:int\">0</oppoints>\r\n"
        "<fspoints xsi:type=\"xsd:int\">0</fspoints>\r\n"
        "<wspoints xsi:type=\"xsd:int\">0</wspoints>\r\n"
        "<resultat xsi:type=\"xsd:double\">81.062500</resultat>\r\n"
        "<leitername xsi:type=\"xsd:string\"></leitername>\r\n"
        "<leiterstrasse xsi:type=\"xsd:string\"></leiterstrasse>\r\n"
        "<leiterort xsi:type=\"xsd:string\"></leiterort>\r\n"
        "<leitertelefon xsi:type=\"xsd:string\"></leitertelefon>\r\n"
        "<leiteremail xsi:type=\"xsd:string\">x@y</leiteremail>\r\n"
        "<flags xsi:type=\"xsd:int\">-1</flags>\r\n"
        "</struct>\r\n</sektionen>\r\n</sektionen>\r\n";
    const char* gruppe =
        "<struct><id xsi:type=\"xsd:int\">1</id>\r\n"
        "<name xsi:type=\"xsd:string\"></name>\r\n"
        "<sektion xsi:type=\"xsd:int\">1</sektion>\r\n"
        "<punkte xsi:type=\"xsd:int\">0</punkte>\r\n"
        "<hoechstresultat xsi:type=\"xsd:int\">0</hoechstresultat>\r\n"
        "<vollstaendig xsi:type=\"xsd:boolean\">true</vollstaendig>\r\n"
        "<flags xsi:type=\"xsd:int\">0</flags>\r\n</struct>\r\n";
    // With no time given the date is midnight, so it is written as T00:00:00.000.
    const char* schuetze =
        "<struct><id xsi:type=\"xsd:int\">1</id>\r\n"
        "<lizenz xsi:type=\"xsd:int\">99</lizenz>\r\n"
        "<name xsi:type=\"xsd:string\"></name>\r\n"
        "<vorname xsi:type=\"xsd:string\"></vorname>\r\n"
        "<birthdate xsi:type=\"xsd:dateTime\">2009-08-01T00:00:00.000+02:00</birthdate>\r\n"
        "<kurs xsi:type=\"xsd:int\">10</kurs>\r\n"
        "<sektion xsi:type=\"xsd:int\">0</sektion>\r\n"
        "<gruppe xsi:type=\"xsd:int\">0</gruppe>\r\n"
        "<punkte xsi:type=\"xsd:int\">0</punkte>\r\n"
        "<tiefschuss xsi:type=\"xsd:int\">0</tiefschuss>\r\n"
        "<flags xsi:type=\"xsd:int\">0</flags>\r\n</struct>\r\n";
    // On failure the whole output is printed to show where it differs.
    EXPECT_NE(out.find(sektion), std::string::npos) << out;
    EXPECT_NE(out.find(gruppe), std::string::npos) << out;
    EXPECT_NE(out.find(schuetze), std::string::npos) << out;
}

// Special XML characters and bytes from 0xA0 up become decimal references padded to at least three
// digits, so & becomes &#038;. Control bytes other than tab, CR and LF are dropped. A CR not
// followed by LF becomes &#013;. Among references already in the text, only the three euro
// spellings are recognised; any other ampersand is escaped.
TEST(KrvWriter, TextEncoding) {
    struct Case {
        std::string bytes;
        std::string written;
    } cases[] = {
        {"M\xFCller & S\xF6hne", "M&#252;ller &#038; S&#246;hne"},
        {"\"&'<>", "&#034;&#038;&#039;&#060;&#062;"},
        {"!#$%()*+,-./09:;=?@AZ[\\]^_`az{|}~\x7F", "!#$%()*+,-./09:;=?@AZ[\\]^_`az{|}~\x7F"},
        {"   ", "   "},
        {"a\r\nb\tc", "a\r\nb\tc"},
        // A carriage return without its line feed would read back as a line break.
        {"a\rb\r\r\nc\r", "a&#013;b&#013;\r\nc&#013;"},
        {std::string("a\x01\x1F\x0B", 4) + std::string(1, '\0') + "b", "ab"},
        {"\xA0\xFF", "&#160;&#255;"},
        {"\x84\x9F", "&#132;&#159;"},
        {"5 \x80", "5 &#8364;"},
        {"&euro; &#128; &#8364;", "&#8364; &#8364; &#8364;"},
        {"&amp; &#252;", "&#038;amp; &#038;#252;"},
        {"", ""},
    };
    // Starting the output with "<" checks that AppendKrvText appends to the string rather than
    // replacing it.
    for (const auto& c : cases) {
        std::string out = "<";
        AppendKrvText(out, c.bytes);
        // PrintToString shows the input with its control and high bytes escaped, so a failing case
        // can be read.
        EXPECT_EQ("<" + c.written, out) << ::testing::PrintToString(c.bytes);
    }
}

// The offset written is the one the zone had on that date, not today's. Zurich is +01:00 in winter
// and +02:00 in summer, UTC is written as Z, and Kolkata has a half-hour offset.
TEST(KrvWriter, DateTimeCarriesTheLocalOffsetOfThatDate) {
    struct Case {
        const char* zone;
        DateTime value;
        const char* written;
    } cases[] = {
        {"Europe/Zurich", DateTime::Date(2008, 1, 15), "2008-01-15T00:00:00.000+01:00"},
        {"Europe/Zurich", DateTime::Make(2011, 7, 4, 13, 5, 9, 42),
         "2011-07-04T13:05:09.042+02:00"},
        {"UTC", DateTime::Date(2011, 7, 4), "2011-07-04T00:00:00.000Z"},
        // Its conversion gives -1, a valid time.
        {"Europe/Zurich", DateTime::Make(1970, 1, 1, 0, 59, 59), "1970-01-01T00:59:59.000+01:00"},
        // Local mean time, +00:29:46, in whole minutes as the format has them.
        {"Europe/Zurich", DateTime::Date(1880, 5, 1), "1880-05-01T00:00:00.000+00:29"},
        {"America/New_York", DateTime::Date(2011, 1, 4), "2011-01-04T00:00:00.000-05:00"},
        {"Asia/Kolkata", DateTime::Date(2011, 1, 4), "2011-01-04T00:00:00.000+05:30"},
    };
    // A new guard for each case sets that case's zone before the document is written.
    for (const auto& c : cases) {
        test::ZoneGuard zone(c.zone);
        CKVDoc doc;
        _schuetze s;
        s.birthdate = c.value;
        doc.AddSchuetze(s);
        std::string out = WriteKrvDaten(doc);
        std::string element =
            std::string("<birthdate xsi:type=\"xsd:dateTime\">") + c.written + "</birthdate>\r\n";
        EXPECT_NE(out.find(element), std::string::npos) << c.zone << ": " << c.written;
    }
    // An unknown date is an element without content.
    CKVDoc doc;
    doc.AddSchuetze(_schuetze{});
    EXPECT_NE(WriteKrvDaten(doc).find("<birthdate xsi:type=\"xsd:dateTime\"></birthdate>\r\n"),
              std::string::npos);
}

// The format works like %f: a tiny value such as 1e-7 rounds to 0.000000, the minus sign of
// -0.0004 stays, and large values keep all their integer digits.
TEST(KrvWriter, DoublesAreFixedWithSixDecimals) {
    struct Case {
        double value;
        const char* written;
    } cases[] = {
        {0.0, "0.000000"},
        {81.5, "81.500000"},
        {-0.0004, "-0.000400"},
        {1e-7, "0.000000"},
        {123456789.25, "123456789.250000"},
    };
    for (const auto& c : cases) {
        CKVDoc doc;
        _sektion s;
        s.resultat = c.value;
        doc.AddSektion(s);
        std::string element =
            std::string("<resultat xsi:type=\"xsd:double\">") + c.written + "</resultat>";
        EXPECT_NE(WriteKrvDaten(doc).find(element), std::string::npos) << c.written;
    }
}

// FillSample must build exactly the competition the golden file holds. The Zurich zone is needed
// because its dates are written with their offsets.
TEST(KrvWriter, SampleCompetitionMatchesGoldenFile) {
    test::ZoneGuard zone("Europe/Zurich");
    CKVDoc doc;
    test::FillSample(doc);
    EXPECT_TRUE(SameBytes(test::ReadBytes(test::DataPath("sample.krv")), WriteKrvDaten(doc)));
}

}  // namespace
}  // namespace korvane
