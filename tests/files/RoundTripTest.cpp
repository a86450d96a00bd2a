/*
 * Checks that saving and loading settle after one pass. A seeded generator fills documents with
 * extreme integers, doubles, dates, and texts full of references, line ends and high bytes. Each
 * document is written, read back through SoapMessage and ReadKrvDaten, then written and read
 * again. The first save may change values, but from the first load on, the document as Dump spells
 * it and the written bytes must stay the same. A second test follows carriage returns spelled in
 * several ways through the verein field.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/KrvReader.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"

namespace korvane {
namespace {

// Random competitions with every awkward text and value the records can hold.
class Generator {
public:
    // A fixed seed makes each document reproducible, so a failing seed number identifies its
    // input.
    explicit Generator(uint32_t seed) : rng_(seed) {}

    void Fill(CKVDoc& doc) {
        // The general values first get their new-document defaults; kranzkurs2 to kranzkurs5 keep
        // them, while the other general fields are overwritten.
        doc.SetNewDocumentValues(FixedClock(DateTime::Date(2024, 5, 1)));
        doc.county = Text();
        doc.verein = Text();
        doc.datum = Text();
        doc.jahr = Int();
        doc.kranzkurs1 = Int();
        doc.kranzkurs6 = Int();
        doc.kranzkursjj = Int();
        // Below(4) gives 0 to 3 sections, so some documents have none.
        for (int i = Below(4); i > 0; --i) {
            _sektion s;
            s.name = Text();
            s.vereinsnummer = Text();
            s.kursbestand = Int();
            s.wettkampf = Int();
            s.zaehlresultate = Int();
            s.leitername = Text();
            s.leiterstrasse = Text();
            s.leiterort = Text();
            s.leitertelefon = Text();
            s.leiteremail = Text();
            s.oppoints = Int();
            s.fspoints = Int();
            s.wspoints = Int();
            s.resultat = Double();
            s.flags = Int();
            doc.AddSektion(s);
            // The id is set on the stored record after adding, so any Int() value, including
            // duplicates and negatives, reaches the file.
            doc.SektionAt(doc.SektionCount() - 1).id = Int();
        }
        for (int i = Below(4); i > 0; --i) {
            _gruppe g;
            g.sektion = Int();
            g.name = Text();
            g.punkte = Int();
            g.hoechstresultat = Int();
            g.vollstaendig = Below(2) == 1;
            g.flags = Int();
            doc.AddGruppe(g);
            doc.GruppeAt(doc.GruppeCount() - 1).id = Int();
        }
        // Below(6) gives 0 to 5 shooters.
        for (int i = Below(6); i > 0; --i) {
            _schuetze s;
            s.lizenz = Int();
            s.name = Text();
            s.vorname = Text();
            s.birthdate = Date();
            s.kurs = Int();
            s.sektion = Int();
            s.gruppe = Int();
            s.punkte = Int();
            s.tiefschuss = Int();
            s.flags = Int();
            doc.AddSchuetze(s);
            doc.SchuetzeAt(doc.SchuetzeCount() - 1).id = Int();
        }
    }

private:
    // The modulo of a 32-bit draw gives 0 to n-1; n must be positive.
    int Below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    // Each case takes a quarter of the draws: 0 to 99, then -1, 0 or 1 (Below(3) - 1), then
    // INT_MAX or INT_MIN, then any 32-bit pattern.
    int Int() {
        switch (Below(4)) {
            case 0:
                return Below(100);
            case 1:
                return Below(3) - 1;
            case 2:
                return Below(2) ? INT_MAX : INT_MIN;
            default:
                return static_cast<int>(rng_());
        }
    }

    // Covers three-place decimals, negative zero, the largest finite values of both signs, the
    // smallest denormal, a random integer scaled by a power of two from 2^-40 to 2^39, and
    // infinity. Six fixed decimals turn values such as the smallest denormal into 0.000000, which
    // is why only saves after the first load must agree.
    double Double() {
        switch (Below(6)) {
            case 0:
                return Below(100000) / 1000.0;
            case 1:
                return -0.0;
            case 2:
                return std::numeric_limits<double>::max() * (Below(2) ? 1 : -1);
            case 3:
                return std::numeric_limits<double>::denorm_min();
            case 4:
                return std::ldexp(static_cast<double>(rng_()), Below(80) - 40);
            default:
                return std::numeric_limits<double>::infinity();
        }
    }

    // The days stop at 28, so every generated date exists in every month.
    DateTime Date() {
        switch (Below(6)) {
            case 0:
                // The default DateTime is the unknown date, written as an empty element.
                return {};
            case 1:  // local mean time before 1894
                return DateTime::Date(1700 + Below(194), 1 + Below(12), 1 + Below(28));
            case 2:  // the hours around the changes of summer time
                // Days 25 to 31 always contain the month's last Sunday, and hours 0 to 3 cover the
                // local hour that is skipped or repeated around it.
                return DateTime::Make(1981 + Below(40), Below(2) ? 3 : 10, 25 + Below(7), Below(4),
                                      Below(60), Below(60), Below(1000));
            case 3:  // around 1 January 1970, 01:00
                // In Zurich these local times fall on both sides of the epoch, including 00:59:59,
                // whose conversion gives -1.
                return DateTime::Make(1970, 1, 1, Below(3), Below(60), Below(60), Below(1000));
            default:
                return DateTime::Make(1 + Below(9999), 1 + Below(12), 1 + Below(28), Below(24),
                                      Below(60), Below(60), Below(1000));
        }
    }

    // One text in eight is empty, and one in eight of the rest is one to three spaces. The others
    // join 0 to 23 items, about a third from kPieces and the rest single bytes 1 to 255, so any
    // byte except NUL can appear.
    std::string Text() {
        // These pieces look like markup, comments, CDATA ends or character references, including
        // references too large for a character. The writer must escape them rather than pass them
        // through. Bare and paired line ends are mixed in too.
        static const char* const kPieces[] = {
            "\r\n",     "\n",          "\r",        "\x80",         "&#123;",     "&#8364;",
            "&euro;",   "&#128;",      "&amp;",     "<b>x</b>",     "]]>",        "&#038;#128;",
            "&#xFFFF;", "&#99999999;", "&#x1F600;", "\xe2\x82\xac", "<!-- c -->", "&",
            "  ",       "\t",          "<?xml?>",   "\"'",          "&lt;",       "&#0;",
        };
        std::string t;
        if (Below(8) == 0) return t;
        if (Below(8) == 0) return std::string(static_cast<size_t>(1 + Below(3)), ' ');
        for (int n = Below(24); n > 0; --n) {
            if (Below(3) == 0)
                t += kPieces[Below(static_cast<int>(std::size(kPieces)))];
            else
                t += static_cast<char>(1 + Below(255));
        }
        return t;
    }

    // std::mt19937's output is fully specified and no distribution is used, so the same seed gives
    // the same documents on every platform.
    std::mt19937 rng_;
};

std::string Write(const CKVDoc& doc) {
    return WriteKrvDaten(doc);
}

// Through the general reader; the direct reader must load the same.
bool Load(const std::string& text, CKVDoc& doc) {
    // Defaults come from a fixed clock, so no load depends on today's date.
    const FixedClock clock(DateTime::Date(2024, 5, 1));
    doc.SetNewDocumentValues(clock);
    SoapMessage message;
    // A parse error skips ReadKrvDaten, and loaded is then false.
    const bool loaded = message.Parse(text) == SoapParseError::None && ReadKrvDaten(doc, message);
    // The direct reader's check receives the loaded document, or null if this load failed.
    test::ExpectDirectReadAgrees(text, loaded ? &doc : nullptr, clock);
    return loaded;
}

// Every field the file holds, spelled out independently of the writer.
std::string Dump(const CKVDoc& doc) {
    // Texts are bracketed so that empty texts and leading or trailing spaces show. %.17g
    // distinguishes any two doubles, so -0.0, infinity and denormals compare exactly.
    std::string out;
    auto text = [&](const std::string& s) { out += "[" + s + "]"; };
    auto num = [&](long long v) { out += " " + std::to_string(v); };
    auto dbl = [&](double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %.17g", v);
        out += buf;
    };
    auto date = [&](const DateTime& d) {
        // An invalid date prints only "-", so its leftover fields are not compared; the comma
        // expression lets the lambda return void.
        if (!d.valid) return out += " -", void();
        out += Format(" %d-%d-%d %d:%d:%d.%d", d.year, d.month, d.day, d.hour, d.minute, d.second,
                      d.millisecond);
    };
    text(doc.county), text(doc.verein), text(doc.datum);
    for (int v : {doc.jahr, doc.kranzkurs1, doc.kranzkurs2, doc.kranzkurs3, doc.kranzkurs4,
                  doc.kranzkurs5, doc.kranzkurs6, doc.kranzkursjj})
        num(v);
    for (size_t i = 0; i < doc.SektionCount(); ++i) {
        const _sektion& s = doc.SektionAt(i);
        out += "\nS";
        for (int v : {s.id, s.kursbestand, s.wettkampf, s.zaehlresultate, s.oppoints, s.fspoints,
                      s.wspoints, s.flags})
            num(v);
        dbl(s.resultat);
        for (const auto* t : {&s.name, &s.vereinsnummer, &s.leitername, &s.leiterstrasse,
                              &s.leiterort, &s.leitertelefon, &s.leiteremail})
            text(*t);
    }
    for (size_t i = 0; i < doc.GruppeCount(); ++i) {
        const _gruppe& g = doc.GruppeAt(i);
        out += "\nG";
        for (int v : {g.id, g.sektion, g.punkte, g.hoechstresultat, int(g.vollstaendig), g.flags})
            num(v);
        text(g.name);
    }
    for (size_t i = 0; i < doc.SchuetzeCount(); ++i) {
        const _schuetze& s = doc.SchuetzeAt(i);
        out += "\nP";
        for (int v : {s.id, s.lizenz, s.kurs, s.sektion, s.gruppe, s.punkte, s.tiefschuss, s.flags})
            num(v);
        date(s.birthdate);
        text(s.name), text(s.vorname);
    }
    return out;
}

// Zurich is fixed because every birthdate is written with the offset of its date.
TEST(RoundTrip, GeneratedCompetitionsAreStableAfterTheFirstSaveAndLoad) {
    test::ZoneGuard zone("Europe/Zurich");
    int differences = 0;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        CKVDoc original, first, second;
        Generator(seed).Fill(original);
        const std::string written = Write(original);
        // ASSERT ends the test at the first failed load, since the later comparisons would be
        // meaningless.
        ASSERT_TRUE(Load(written, first)) << "seed " << seed;
        // load -> save -> load gives the same document, save -> load -> save the same bytes.
        const std::string again = Write(first);
        ASSERT_TRUE(Load(again, second)) << "seed " << seed;
        const std::string third = Write(second);
        // This combines both checks so that at the fifth seed with any difference FAIL ends the
        // test, while each earlier difference is still reported by the EXPECTs below.
        bool same = Dump(first) == Dump(second) && again == third;
        EXPECT_EQ(Dump(first), Dump(second)) << "seed " << seed;
        EXPECT_TRUE(test::SameBytes(again, third)) << "seed " << seed;
        if (!same && ++differences == 5) FAIL() << "more differences not shown";
    }
}

// A text holding a carriage return without its line feed (a reference in the file: a
// bare one reads as a line break) keeps it through every save and load.
TEST(RoundTrip, ACarriageReturnInATextStaysOne) {
    test::ZoneGuard zone("Europe/Zurich");
    // &#013; and &#13; both read as a lone CR. A bare CR or LF in the file reads as the records'
    // CR LF, as the third case shows.
    const struct {
        const char* file;
        const char* record;
    } cases[] = {
        {"SV M&#252;ller&#013;&#038; S&#246;hne&#13;", "SV M\xFCller\r& S\xF6hne\r"},
        // A line feed reads as the records' line break, CR LF.
        {"Zeile 1&#013;&#010;Zeile 2", "Zeile 1\r\r\nZeile 2"},
        {"Zeile 1\r\nZeile 2\rZeile 3\nZeile 4", "Zeile 1\r\nZeile 2\r\nZeile 3\r\nZeile 4"},
    };
    for (const auto& c : cases) {
        CKVDoc named;
        // The placeholder "x" marks where the case's raw file text is put.
        named.verein = "x";
        std::string file = Write(named);
        const std::string field = "<verein xsi:type=\"xsd:string\">x</verein>";
        ASSERT_NE(file.find(field), std::string::npos);
        // "</verein>" is 9 characters, so the x sits at size - 10; it is replaced by the case's
        // file text unescaped.
        file.replace(file.find(field) + field.size() - 10, 1, c.file);

        CKVDoc first, second;
        ASSERT_TRUE(Load(file, first)) << c.file;
        // After the first load, verein must already hold the record form of the text.
        EXPECT_EQ(first.verein, c.record) << c.file;
        const std::string written = Write(first);
        ASSERT_TRUE(Load(written, second)) << c.file;
        EXPECT_EQ(second.verein, c.record) << c.file;
        // Writing the twice-loaded document must give exactly the bytes of the first write.
        EXPECT_TRUE(test::SameBytes(Write(second), written)) << c.file;
    }
}

}  // namespace
}  // namespace korvane
