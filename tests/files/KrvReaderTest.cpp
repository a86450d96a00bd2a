/*
 * Tests reading krv documents from SOAP text. SoapMessage::Parse checks the envelope, ReadKrvDaten
 * fills a CKVDoc, and the local Read helper sends every text, accepted or refused, through the
 * direct reader as well, which must come to the same document. The cases cover round trips through
 * WriteKrvDaten, defaults and course codes of older versions, members found by local name and
 * kind, numbers clamped to the int range, text entity forms, date and time parsing across zones,
 * envelope errors and files cut short. Tests whose result depends on the local zone pin it with
 * ZoneGuard.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/KrvReader.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"
#include "support/KrvEnvelope.h"

namespace korvane {
namespace {

using test::kEnvelopeEnd;
using test::kEnvelopeStart;
using test::Wrap;

// Builds a member typed xsd:int: Int("id", 4) gives <id xsi:type="xsd:int">4</id>. long long lets
// a case write values beyond 32 bits.
std::string Int(const char* name, long long v) {
    return Format("<%s xsi:type=\"xsd:int\">%lld</%s>", name, v, name);
}
// The value is inserted as it stands, so callers can pass entity references and CDATA exactly as
// the reader will see them.
std::string Str(const char* name, const char* v) {
    return Format("<%s xsi:type=\"xsd:string\">%s</%s>", name, v, name);
}
// Wraps the items in an outer element holding a count member and an inner array of the same name.
// The count is always 0, yet several items still read, so the count does not limit the records
// read.
std::string List(const char* name, const std::string& items) {
    return Format("<%s>%s<%s enc:arrayType=\"xsd:anyType[]\">%s</%s></%s>", name,
                  Int("count", 0).c_str(), name, items.c_str(), name, name);
}

// Parses and reads a text into a new document; false when the parse or the read fails.
// The direct reader must agree on every text read here.
bool Read(const std::string& text, CKVDoc& doc) {
    const FixedClock clock(DateTime::Date(2024, 5, 1));
    // Starts from the new-document values of a fixed 1 May 2024 clock, so fields the text lacks
    // keep them, such as jahr 2024.
    doc.SetNewDocumentValues(clock);
    SoapMessage m;
    const bool accepted = m.Parse(text) == SoapParseError::None && ReadKrvDaten(doc, m);
    // A refused text passes null, so the direct reader must refuse it too.
    test::ExpectDirectReadAgrees(text, accepted ? &doc : nullptr, clock);
    return accepted;
}

// A birth date is a calendar date: a file written in Zurich shows the same day on a
// machine in any other zone (a shooter born on 1 January must stay in his year).
TEST(KrvReader, BirthDatesAreTheSameDayInEveryTimeZone) {
    std::string written;
    {
        test::ZoneGuard zone("Europe/Zurich");
        CKVDoc original;
        // Writes dates on the first and last day of a year, where a shift of one hour would move
        // the date into another year.
        for (const DateTime& d : {DateTime::Date(2008, 5, 15), DateTime::Date(2008, 1, 1),
                                  DateTime::Date(2011, 12, 31)}) {
            auto s = std::make_unique<_schuetze>();
            s->name = "N";
            s->birthdate = d;
            original.AddSchuetze(std::move(s));
        }
        // The text is written inside the Zurich scope, and the guard has restored TZ before each
        // zone below reads it.
        written = WriteKrvDaten(original);
    }
    // Kiritimati is 14 hours ahead of UTC and New York is behind it, so a date that drifted with
    // the zone would change its day in one of them.
    for (const char* zoneName :
         {"UTC", "America/New_York", "Pacific/Kiritimati", "Europe/Zurich"}) {
        test::ZoneGuard zone(zoneName);
        CKVDoc doc;
        ASSERT_TRUE(Read(written, doc)) << zoneName;
        ASSERT_EQ(doc.SchuetzeCount(), 3u);
        EXPECT_EQ(doc.SchuetzeAt(0).birthdate, DateTime::Date(2008, 5, 15)) << zoneName;
        EXPECT_EQ(doc.SchuetzeAt(1).birthdate, DateTime::Date(2008, 1, 1)) << zoneName;
        EXPECT_EQ(doc.SchuetzeAt(2).birthdate, DateTime::Date(2011, 12, 31)) << zoneName;
    }
    // Whatever offset a foreign writer gave it, the fields count as written.
    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"2008-01-01T00:00:00.0000000+02:00", DateTime::Date(2008, 1, 1)},
        {"2008-01-01T00:00:00Z", DateTime::Date(2008, 1, 1)},
        {"2007-12-31T23:00:00.000-05:00", DateTime::Make(2007, 12, 31, 23, 0, 0)},
        {"2008-01-01", DateTime::Date(2008, 1, 1)},
        {"2008-07-15T22:xx:00.000Z", DateTime{}},
        {"", DateTime{}},
        // read like the C library's scan: blanks before a number, short numbers, a
        // fraction of any length
        {" 2008-01-01T00:00:00.000+02:00", DateTime::Date(2008, 1, 1)},
        {"2008-1-01T00:00:00.000000", DateTime::Date(2008, 1, 1)},
        {"2008-01-01T00:00:00. 7Z", DateTime::Make(2008, 1, 1, 0, 0, 0, 7)},
        {"2008-01-01T00:00:00.", DateTime::Date(2008, 1, 1)},
    };
    test::ZoneGuard zone("UTC");
    // ParseSoapDate keeps the written fields and ignores any offset: the -05:00 case stays at
    // 23:00 on 31 December. A blank before the fraction's digits still reads 7, and a bare dot
    // reads as no fraction.
    for (const auto& c : cases) EXPECT_EQ(ParseSoapDate(c.text), c.expected) << c.text;
}

TEST(KrvReader, WrittenFileReadsBackAsItWasWritten) {
    test::ZoneGuard zone("Europe/Zurich");
    CKVDoc original;
    test::FillSample(original);
    CKVDoc doc;
    // Read also checks the direct reader on this round trip.
    ASSERT_TRUE(Read(WriteKrvDaten(original), doc));

    EXPECT_EQ(doc.verein, original.verein);
    EXPECT_EQ(doc.datum, original.datum);
    EXPECT_EQ(doc.jahr, 2021);
    EXPECT_EQ(doc.county, "1.19.0.06");
    EXPECT_EQ(doc.kranzkurs1, 70);
    EXPECT_EQ(doc.kranzkursjj, 73);
    ASSERT_EQ(doc.SektionCount(), 2u);
    const _sektion& a = doc.SektionAt(0);
    const _sektion& a0 = original.SektionAt(0);
    EXPECT_EQ(a.name, a0.name);
    EXPECT_EQ(a.vereinsnummer, "4711");
    EXPECT_EQ(a.leitername, "Hans O'Brien");
    EXPECT_EQ(a.leiterstrasse, "Dorfstr. 1\r\n2. Stock");  // CR LF survives
    EXPECT_EQ(a.leiterort, "");                            // only blanks: dropped
    EXPECT_EQ(a.leiteremail, "hans@example.org");
    EXPECT_EQ(a.fspoints, -2);
    EXPECT_EQ(a.flags, 5);
    EXPECT_DOUBLE_EQ(a.resultat, 81.5);
    // The euro sign comes back as the text of its reference.
    EXPECT_EQ(doc.SektionAt(1).name, "Preis 5 &#8364; & 10 &#8364;");
    EXPECT_DOUBLE_EQ(doc.SektionAt(1).resultat, -0.0004);

    ASSERT_EQ(doc.GruppeCount(), 2u);
    EXPECT_TRUE(doc.GruppeAt(0).vollstaendig);
    EXPECT_EQ(doc.GruppeAt(0).flags, 1);
    EXPECT_EQ(doc.GruppeAt(1).name, "Tab\there");
    EXPECT_FALSE(doc.GruppeAt(1).vollstaendig);

    ASSERT_EQ(doc.SchuetzeCount(), 3u);
    // Ids, the section and group references, and every shooter field survive, including the winter
    // and summer birth dates.
    for (size_t i = 0; i < 3; ++i) {
        const _schuetze& s = doc.SchuetzeAt(i);
        const _schuetze& o = original.SchuetzeAt(i);
        EXPECT_EQ(s.id, o.id);
        EXPECT_EQ(s.lizenz, o.lizenz);
        EXPECT_EQ(s.name, o.name);
        EXPECT_EQ(s.vorname, o.vorname);
        EXPECT_EQ(s.birthdate, o.birthdate) << i;
        EXPECT_EQ(s.kurs, o.kurs);
        EXPECT_EQ(s.sektion, o.sektion);
        EXPECT_EQ(s.gruppe, o.gruppe);
        EXPECT_EQ(s.punkte, o.punkte);
        EXPECT_EQ(s.tiefschuss, o.tiefschuss);
        EXPECT_EQ(s.flags, o.flags);
    }
    // Next ids are one above the largest id read: 2 sections, 2 groups and 3 shooters give 3, 3
    // and 4.
    EXPECT_EQ(doc.NextSektionId(), 3);
    EXPECT_EQ(doc.NextGruppeId(), 3);
    EXPECT_EQ(doc.NextSchuetzeId(), 4);
    // A document freshly read counts as unmodified.
    EXPECT_FALSE(doc.IsModified());

    // Writing what was read gives the same bytes again (the euro text included), but
    // for the text of blanks that came back empty.
    original.SektionAt(0).leiterort.clear();
    EXPECT_TRUE(test::SameBytes(WriteKrvDaten(original), WriteKrvDaten(doc)));
}

TEST(KrvReader, ControlCharactersAreLeftOutSoTheFileStaysReadable) {
    CKVDoc original;
    _sektion s;
    // The control bytes sit between letters; after a write and a read only the letters are left.
    s.name = std::string(
        "A\x01"
        "B\x1B"
        "C",
        5);
    original.AddSektion(s);
    CKVDoc doc;
    ASSERT_TRUE(Read(WriteKrvDaten(original), doc));
    ASSERT_EQ(doc.SektionCount(), 1u);
    EXPECT_EQ(doc.SektionAt(0).name, "ABC");
}

TEST(KrvReader, OlderFilesGetTheirDefaults) {
    // Two old-form shooters: the first has a jahrgang and code 6, the second a flags value and no
    // year. weiblich is written once as true and once as 1.
    std::string schuetzen =
        List("schuetzen", "<struct>" + Int("id", 4) + Int("kurs", 6) + Int("jahrgang", 1990) +
                              "<weiblich xsi:type=\"xsd:boolean\">true</weiblich></struct>"
                              "<struct>" +
                              Int("id", 2) + Int("kurs", 5) +
                              "<weiblich xsi:type=\"xsd:boolean\">1</weiblich>" + Int("flags", 4) +
                              "</struct>");
    // Version 1500 is below 1600, so old course codes are converted. No county, kranzkurs5,
    // kranzkurs6 or kranzkursjj is given, so the reader fills them in.
    std::string text = Wrap(
        "<allgemein>" + Int("version", 1500) + Str("verein", "SG") + Int("jahr", 2003) +
        Int("kranzkurs1", 71) + "</allgemein>" +
        List("sektionen", "<struct>" + Int("id", 7) + Str("name", "X") + "</struct>") + schuetzen);
    CKVDoc doc;
    ASSERT_TRUE(Read(text, doc));
    EXPECT_EQ(doc.county, "1.19.0.10");
    EXPECT_EQ(doc.jahr, 2003);
    EXPECT_EQ(doc.kranzkurs1, 71);
    EXPECT_EQ(doc.kranzkurs2, 0);  // always read; missing gives 0
    EXPECT_EQ(doc.kranzkurs5, 80);
    EXPECT_EQ(doc.kranzkurs6, 82);
    EXPECT_EQ(doc.kranzkursjj, 74);
    ASSERT_EQ(doc.SektionCount(), 1u);
    EXPECT_EQ(doc.SektionAt(0).name, "X");
    EXPECT_EQ(doc.SektionAt(0).leiteremail, "");
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    const _schuetze& leader = doc.SchuetzeAt(0);
    EXPECT_EQ(leader.kurs, 10);  // code 6 meant the course leader
    // A jahrgang alone becomes 1 January of that year, as a valid date.
    EXPECT_EQ(leader.birthdate, DateTime::Date(1990, 1, 1));
    EXPECT_TRUE(leader.birthdate.valid);
    // weiblich sets 1 in flags: the first shooter has no flags and gets 1, the second has 4 and
    // gets 5.
    EXPECT_EQ(leader.flags, 1);
    EXPECT_EQ(leader.lizenz, 0);
    EXPECT_EQ(doc.SchuetzeAt(1).kurs, 5);
    EXPECT_FALSE(doc.SchuetzeAt(1).birthdate.valid);
    EXPECT_EQ(doc.SchuetzeAt(1).flags, 5);
    // Next ids: one above the largest; an absent list keeps 1.
    EXPECT_EQ(doc.NextSektionId(), 8);
    EXPECT_EQ(doc.NextSchuetzeId(), 5);
    EXPECT_EQ(doc.NextGruppeId(), 1);
}

TEST(KrvReader, VersionDecidesAcceptanceAndCourseCodes) {
    // Above 1600 is refused. A version of 1600, or none at all, keeps code 6. Any lower version,
    // including a string that reads as 0, turns code 6 into 10.
    struct Case {
        std::string version;  // the <version> element, or nothing
        bool accepted;
        int kurs;  // of a shooter stored with kurs 6
    } cases[] = {
        {Int("version", 1700), false, 0},
        {Int("version", 1601), false, 0},
        {Int("version", 1600), true, 6},
        {"", true, 6},
        {Int("version", 1599), true, 10},
        {Str("version", "1700"), true, 10},  // not an int: reads as 0
    };
    for (const auto& c : cases) {
        std::string text = Wrap("<allgemein>" + c.version + Str("verein", "V") + "</allgemein>" +
                                List("schuetzen", "<struct>" + Int("kurs", 6) + "</struct>"));
        CKVDoc doc;
        EXPECT_EQ(Read(text, doc), c.accepted) << c.version;
        if (c.accepted) {
            ASSERT_EQ(doc.SchuetzeCount(), 1u);
            EXPECT_EQ(doc.SchuetzeAt(0).kurs, c.kurs) << c.version;
        } else {
            // A refused version leaves no records and not even the verein from the same allgemein.
            EXPECT_EQ(doc.SchuetzeCount(), 0u);
            EXPECT_EQ(doc.verein, "");
        }
    }
}

TEST(KrvReader, WithoutAllgemeinTheNewDocumentValuesStay) {
    CKVDoc doc;
    // An empty gruppen list still moves the next group id to 2, while the absent sektionen list
    // leaves 1. county stays empty, and jahr and kranzkurs1 keep the new-document values.
    ASSERT_TRUE(Read(Wrap(List("gruppen", "")), doc));
    EXPECT_EQ(doc.county, "");
    EXPECT_EQ(doc.jahr, 2024);
    EXPECT_EQ(doc.kranzkurs1, 75);
    EXPECT_EQ(doc.NextGruppeId(), 2);  // a list without records
    EXPECT_EQ(doc.NextSektionId(), 1);
}

TEST(KrvReader, MembersAreFoundByLocalNameAndKind) {
    // One struct holds the odd cases: lookup by local name under any prefix, only the first of two
    // equal names, a wrong kind or no type reading as absent, numbers clamped to int, and href
    // references that resolve, dangle or point at themselves.
    std::string items =
        "<struct>"
        // the kind comes from the type's local part, any prefix
        "<a:id xmlns:a=\"urn:x\" xsi:type=\"q:integer\">12</a:id>"
        "<name xsi:type=\"xsd:string\">first</name>"
        "<name xsi:type=\"xsd:string\">second</name>"
        "<kursbestand xsi:type=\"xsd:string\">5</kursbestand>"  // wrong kind
        "<wettkampf>5</wettkampf>"                              // no type: a string
        "<zaehlresultate xsi:type=\"xsd:int\">  -3xyz</zaehlresultate>"
        "<oppoints xsi:type=\"xsd:int\">99999999999</oppoints>"
        "<fspoints xsi:type=\"xsd:int\">-99999999999</fspoints>"
        "<resultat xsi:type=\"xsd:float\">  12.5e1 </resultat>"
        "<leitername href=\"#n1\"/>"
        "<leiterort href=\"#missing\"/>"
        "<leitertelefon href=\"#loop\" id=\"loop\"/>"
        "</struct>"
        "<int xsi:type=\"xsd:int\">3</int>"  // not a struct: skipped
        "<struct/>"                          // empty: not a struct either
        "<struct>" +
        Int("id", 2) + "</struct><item href=\"#s3\"/>";
    // The referenced elements sit after the list, outside it; the item given only as href to s3
    // still becomes the third section.
    std::string text = Wrap(List("sektionen", items) +
                            "<ref id=\"n1\" xsi:type=\"xsd:string\">Meier &amp; Co</ref>"
                            "<other id=\"s3\">" +
                            Int("id", 3) + Str("name", "by reference") + "</other>");
    CKVDoc doc;
    ASSERT_TRUE(Read(text, doc));
    ASSERT_EQ(doc.SektionCount(), 3u);
    const _sektion& s = doc.SektionAt(0);
    EXPECT_EQ(s.id, 12);
    EXPECT_EQ(s.name, "first");
    // A string-typed or untyped member does not count as an int, so both fields stay 0.
    EXPECT_EQ(s.kursbestand, 0);
    EXPECT_EQ(s.wettkampf, 0);
    // Leading blanks are skipped and reading stops at the first non-digit, so "  -3xyz" gives -3.
    EXPECT_EQ(s.zaehlresultate, -3);
    // Values beyond 32 bits clamp to INT_MAX and INT_MIN rather than wrapping.
    EXPECT_EQ(s.oppoints, INT_MAX);
    EXPECT_EQ(s.fspoints, INT_MIN);
    EXPECT_DOUBLE_EQ(s.resultat, 125.0);
    // The reference to n1 resolves and its entity is decoded; a missing target or a reference to
    // itself gives an empty text.
    EXPECT_EQ(s.leitername, "Meier & Co");
    EXPECT_EQ(s.leiterort, "");
    EXPECT_EQ(s.leitertelefon, "");
    EXPECT_EQ(doc.SektionAt(1).id, 2);
    EXPECT_EQ(doc.SektionAt(2).name, "by reference");
    // The largest id read is 12, so the next section id is 13.
    EXPECT_EQ(doc.NextSektionId(), 13);
}

TEST(KrvReader, TextsComeBackInRecordForm) {
    // Each case goes into verein as a string member. The read text is in record form: characters
    // beyond 255 stay as decimal references and every line end becomes CR LF.
    struct Case {
        const char* written;
        std::string read;
    } cases[] = {
        {"M&#252;ller &#038; S&#246;hne", "M\xFCller & S\xF6hne"},
        {"\xC3\xBC&lt;&gt;&apos;&quot;", "\xFC<>'\""},  // raw UTF-8 and named references
        // U+0080 is the byte 128 itself; only a typed reference or name is rewritten
        {"&#x20AC; &#8364; &#128; &#038;euro; &#038;#128;", "&#8364; &#8364; \x80 &#8364; &#8364;"},
        {"&#x41;&#946;", "A&#946;"},  // beyond 255: the reference text
        {"\xF0\x9F\x98\x80", "&#128512;"},
        {"&#038;#252;", "&#252;"},
        {"a\nb\rc", "a\r\nb\r\nc"},
        {"\t", "\t"},  // a tab is not dropped
        {" \r\n ", ""},
        {"<![CDATA[<x>]]>", "<x>"},
    };
    for (const auto& c : cases) {
        CKVDoc doc;
        ASSERT_TRUE(Read(Wrap("<allgemein>" + Str("verein", c.written) + "</allgemein>"), doc))
            << c.written;
        EXPECT_EQ(doc.verein, c.read) << c.written;
    }
}

TEST(KrvReader, DateTimeForms) {
    // Offsets are converted to Zurich local time. +01:00 is Zurich's winter offset, so those
    // fields stay; -05:00 adds six hours; Z in July adds two, moving 22:30 to 00:30 on the next
    // day.
    test::ZoneGuard zone("Europe/Zurich");
    // A fraction is kept as the integer its digits read as, not scaled: .250 gives 250, .5 gives
    // 5, and an overlong run clamps to INT_MAX.
    struct Case {
        const char* text;
        DateTime expected;  // invalid: no date
    } cases[] = {
        {"2008-01-15T00:00:00.000+01:00", DateTime::Date(2008, 1, 15)},
        {"2008-01-15T00:00:00.000-05:00", DateTime::Make(2008, 1, 15, 6, 0, 0)},
        {"2008-07-15T22:30:00.250Z", DateTime::Make(2008, 7, 16, 0, 30, 0, 250)},
        {"2008-07-15T22:30:00", DateTime::Make(2008, 7, 15, 22, 30, 0)},  // local
        {"2008-07-15T22:30:00.5", DateTime::Make(2008, 7, 15, 22, 30, 0, 5)},
        {"2008-07-15", DateTime::Date(2008, 7, 15)},
        {"12:34:56", DateTime::Make(1900, 1, 1, 12, 34, 56)},
        {"2008-07-15T22:30", DateTime{}},  // 11..18 characters
        {"2008-07-15T22:xx:00.000Z", DateTime{}},
        // "Z" says UTC even when the offset before it does not read.
        {"2005-03-01T12:00:00-xxZ", DateTime::Make(2005, 3, 1, 13, 0, 0)},
        {"2005-03-01T12:00:00-xx", DateTime::Make(2005, 3, 1, 12, 0, 0)},
        // Local mean time (+00:29:46) written in whole minutes means the fields as they
        // stand; another offset of that date is converted to the second.
        {"1880-05-01T00:00:00.000+00:29", DateTime::Date(1880, 5, 1)},
        {"1880-05-01T00:00:00.000+01:00", DateTime::Make(1880, 4, 30, 23, 29, 46)},
        {"", DateTime{}},
        {"yesterday", DateTime{}},
        {"2008-07-15T22:30:00.99999999999999999999Z",
         DateTime::Make(2008, 7, 16, 0, 30, 0, INT_MAX)},
    };
    // A time alone is placed on 1 January 1900; a text of 11 to 18 characters, or one with an
    // unreadable field, gives an invalid DateTime.
    for (const auto& c : cases) EXPECT_EQ(ParseSoapDateTime(c.text), c.expected) << c.text;
}

TEST(KrvReader, BirthdateDecidesOverJahrgang) {
    // An empty birthdate member wins over jahrgang and leaves the date invalid; a date-only text
    // gives that day.
    std::string items = "<struct>" + Int("id", 1) +
                        "<birthdate xsi:type=\"xsd:dateTime\"></birthdate>" +
                        Int("jahrgang", 1990) + "</struct><struct>" + Int("id", 2) +
                        "<birthdate xsi:type=\"xsd:dateTime\">1999-03-04</birthdate></struct>";
    CKVDoc doc;
    ASSERT_TRUE(Read(Wrap(List("schuetzen", items)), doc));
    ASSERT_EQ(doc.SchuetzeCount(), 2u);
    EXPECT_FALSE(doc.SchuetzeAt(0).birthdate.valid);
    EXPECT_EQ(doc.SchuetzeAt(1).birthdate, DateTime::Date(1999, 3, 4));
}

TEST(KrvReader, NumbersBeyond32BitsStayInRange) {
    // Ids, years and points out of range clamp to the int range: jahrgang -99999999999 becomes
    // year INT_MIN.
    std::string items = "<struct>" + Int("id", 99999999999LL) + Int("jahrgang", -99999999999LL) +
                        "</struct><struct>" + Int("id", 5) + Int("jahrgang", 99999999999LL) +
                        Int("punkte", -99999999999LL) + "</struct>";
    CKVDoc doc;
    ASSERT_TRUE(Read(Wrap(List("sektionen", "<struct>" + Int("id", 99999999999LL) + "</struct>") +
                          List("schuetzen", items)),
                     doc));
    EXPECT_EQ(doc.SektionAt(0).id, INT_MAX);
    EXPECT_EQ(doc.SchuetzeAt(0).birthdate.year, INT_MIN);
    EXPECT_EQ(doc.SchuetzeAt(1).punkte, INT_MIN);
    // The next id cannot pass the largest int, and adding keeps it there.
    EXPECT_EQ(doc.NextSektionId(), INT_MAX);
    EXPECT_EQ(doc.NextSchuetzeId(), INT_MAX);
    EXPECT_EQ(doc.AddSektion(_sektion{}), INT_MAX);
    EXPECT_EQ(doc.NextSektionId(), INT_MAX);
    // Such years still write (as dates no computer clock knows).
    std::string out = WriteKrvDaten(doc);
    // The year INT_MIN is written out in full in the date form.
    EXPECT_NE(out.find(">-2147483648-01-01T00:00:00.000"), std::string::npos);
}

TEST(KrvReader, EnvelopeChecks) {
    // Only the SOAP 1.1 namespace counts for the Envelope; SOAP 1.2, no namespace, or a misspelt
    // local name gives NotSoap11.
    const char* env = "http://schemas.xmlsoap.org/soap/envelope/";
    struct Case {
        std::string text;
        SoapParseError error;
    } cases[] = {
        {"", SoapParseError::NotWellFormed},
        {"just words", SoapParseError::NotWellFormed},
        {"<a><b></a>", SoapParseError::NotWellFormed},
        {"<a>&nbsp;</a>", SoapParseError::NotWellFormed},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", SoapParseError::NotWellFormed},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xFF</a>", SoapParseError::NotWellFormed},
        {"<?xml version=\"1.0\"?>", SoapParseError::NotWellFormed},
        {std::string("\0<a/>", 5), SoapParseError::NotWellFormed},
        {"<Envelope/>", SoapParseError::NotSoap11},
        {"<s:Envelope "
         "xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><m/></s:Body></s:Envelope>",
         SoapParseError::NotSoap11},
        {Format("<e:Envelop xmlns:e=\"%s\"><e:Body><m/></e:Body></e:Envelop>", env),
         SoapParseError::NotSoap11},
        {Format("<e:Envelope xmlns:e=\"%s\"></e:Envelope>", env), SoapParseError::BodyMissing},
        {Format("<e:Envelope xmlns:e=\"%s\"><e:Header/></e:Envelope>", env),
         SoapParseError::BodyMissing},
        {Format("<e:Envelope xmlns:e=\"%s\"><x:Bod xmlns:x=\"u\"/></e:Envelope>", env),
         SoapParseError::BodyMissing},
        {Format("<e:Envelope xmlns:e=\"%s\"><e:Body>  </e:Body></e:Envelope>", env),
         SoapParseError::BodyEmpty},
        // accepted: a header before the body, any body namespace, a default namespace,
        // bytes before the first '<', a NUL that ends the text, a text cut short
        {Format("<e:Envelope xmlns:e=\"%s\"><e:Header/><Body><m/></Body></e:Envelope>", env),
         SoapParseError::None},
        {Format("<Envelope xmlns=\"%s\"><Body><m/></Body></Envelope>", env), SoapParseError::None},
        {Format("\xEF\xBB\xBFjunk<e:Envelope xmlns:e=\"%s\"><e:Body><m/></e:Body></e:Envelope>",
                env),
         SoapParseError::None},
        {Format("<e:Envelope xmlns:e=\"%s\"><e:Body><m/></e:Body>", env) +
             std::string("\0garbage<<", 10),
         SoapParseError::None},
        {Format("<e:Envelope xmlns:e=\"%s\"><e:Body><m><a", env), SoapParseError::None},
    };
    for (const auto& c : cases) {
        SoapMessage m;
        EXPECT_EQ(m.Parse(c.text), c.error) << ::testing::PrintToString(c.text);
        CKVDoc doc;
        // Each text also goes through Read, so the direct reader is compared on refused envelopes
        // too; the result itself is not checked here.
        Read(c.text, doc);
    }
}

TEST(KrvReader, FileCutShortLoadsWhatWasRead) {
    CKVDoc original;
    test::FillSample(original);
    std::string text = WriteKrvDaten(original);
    // Cut inside the third shooter's name.
    size_t cut = text.find(">Sommer<") + 4;
    CKVDoc doc;
    // A text cut short still reads: the records before the cut are whole, and the record cut
    // through keeps what it got, so it has id 3 and name "Som" but no vorname.
    ASSERT_TRUE(Read(text.substr(0, cut), doc));
    EXPECT_EQ(doc.SektionCount(), 2u);
    EXPECT_EQ(doc.GruppeCount(), 2u);
    ASSERT_EQ(doc.SchuetzeCount(), 3u);
    EXPECT_EQ(doc.SchuetzeAt(2).id, 3);
    EXPECT_EQ(doc.SchuetzeAt(2).name, "Som");
    EXPECT_EQ(doc.SchuetzeAt(2).vorname, "");
    // The record that was cut through still counts for the next id.
    EXPECT_EQ(doc.NextSchuetzeId(), 4);
}

}  // namespace
}  // namespace korvane
