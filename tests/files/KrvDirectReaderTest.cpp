#include <gtest/gtest.h>

#include <string>

#include "FilesTestSupport.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/DocumentFiles.h"
#include "files/KrvDirectReader.h"
#include "files/KrvReader.h"
#include "files/KrvWriter.h"
#include "files/SoapMessage.h"
#include "support/KrvEnvelope.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

const FixedClock kClock(DateTime::Date(2024, 5, 1));

using test::kEnvelopeEnd;
using test::kEnvelopeStart;
using test::Wrap;

std::string Shooters(const std::string& items) {
    return "<schuetzen><schuetzen enc:arrayType=\"xsd:anyType[]\">" + items +
           "</schuetzen></schuetzen>";
}

// The general reader's document for a text (null when it rejects the text).
std::unique_ptr<CKVDoc> ReadGeneral(std::string_view text) {
    auto doc = std::make_unique<CKVDoc>();
    doc->SetNewDocumentValues(kClock);
    SoapMessage m;
    if (m.Parse(text) != SoapParseError::None || !ReadKrvDaten(*doc, m)) return nullptr;
    return doc;
}

// Texts where only the first member of a name counts, the kind is decided by the
// attributes or the first child, texts are split by children, or the text ends early:
// the direct reader must come to the general reader's document on each.
TEST(KrvDirectReader, AgreesWithTheGeneralReader) {
    const std::string cases[] = {
        // the first member of a name counts, whatever its kind
        Wrap(Shooters("<s><id xsi:type=\"xsd:string\">5</id><id xsi:type=\"xsd:int\">7</id>"
                      "<name xsi:type=\"xsd:string\">A</name><name>B</name></s>")),
        Wrap("<allgemein><verein>x<i/></verein><verein xsi:type=\"xsd:string\">y</verein>"
             "<version xsi:type=\"xsd:int\">1500</version></allgemein>" +
             Shooters("<s><kurs xsi:type=\"xsd:int\">6</kurs></s>")),
        // a second list of a name, a list or array of another kind
        Wrap(Shooters("<s><id xsi:type=\"xsd:int\">3</id></s>") +
             Shooters("<s><id xsi:type=\"xsd:int\">9</id></s>")),
        Wrap("<schuetzen>x<schuetzen enc:arrayType=\"a[]\"><s><id>1</id></s></schuetzen>"
             "</schuetzen>"),
        Wrap("<schuetzen><schuetzen xsi:type=\"xsd:int\"><s><a/></s></schuetzen>"
             "<schuetzen enc:arrayType=\"a[]\"><s><a/></s></schuetzen></schuetzen>"),
        Wrap("<gruppen><gruppen xsi:type=\"enc:Array\"><g><id xsi:type=\"xsd:int\">4</id></g>"
             "</gruppen></gruppen>"),
        // items: typed, text first, empty, or with an id attribute
        Wrap(Shooters("<s xsi:type=\"xsd:int\"><a/></s><s>t<a/></s><s/><s id=\"x\"><a/></s>")),
        // allgemein as a string, as a struct of another prefix
        Wrap("<allgemein>text<county>1</county></allgemein>"),
        Wrap("<p:allgemein xmlns:p=\"u\"><p:county xsi:type=\"xsd:string\">c</p:county>"
             "</p:allgemein>"),
        // texts split by children, a euro reference across them, entities and CDATA
        Wrap("<allgemein><verein xsi:type=\"xsd:string\">a&amp;#12<x>q</x>8;b&#128;"
             "<x/>&amp;euro;c</verein><datum>  <x/>d</datum></allgemein>"),
        Wrap("<sektionen><sektionen enc:arrayType=\"a[]\"><s><resultat xsi:type=\"xsd:double\">"
             " 1.5e2 </resultat><resultat xsi:type=\"xsd:double\">7</resultat>"
             "<name xsi:type=\"xsd:string\"><![CDATA[<x>]]>&#946;\xC3\xBC</name>"
             "</s></sektionen></sektionen>"),
        // unknown members, a Latin-1 text, a header before the body
        std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") +
            "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Header>"
            "<krv_daten/></e:Header><e:Body><krv_daten><allgemein><verein>M\xFCller</verein>"
            "<zzz>1</zzz></allgemein></krv_daten><x/></e:Body><e:Body/></e:Envelope>",
        // cut short inside a member, inside an item, inside a tag
        std::string(kEnvelopeStart) + Shooters("<s><name xsi:type=\"xsd:string\">Ab"),
        std::string(kEnvelopeStart) + "<schuetzen><schuetzen enc:arrayType=\"a[]\"><s><id>2",
        std::string(kEnvelopeStart) + "<allgemein><jahr xsi:type=\"xsd:int\">2021</jahr><ver",
        // rejected: newer, no body, another root, junk after the end
        Wrap("<allgemein><version xsi:type=\"xsd:int\">1601</version></allgemein>"),
        "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Header/>"
        "<env:Head/></env:Envelope>",
        "<Envelope><Body><krv_daten/></Body></Envelope>",
        Wrap("") + "<x/>",
    };
    for (const std::string& text : cases) {
        auto general = ReadGeneral(text);
        test::ExpectDirectReadAgrees(text, general.get(), kClock);
    }
}

// A text ends at its first NUL byte; expat meets no NUL byte without an error, except
// right after the first '<', where it takes the text as UTF-16. Those texts are left to
// the general reader.
TEST(KrvDirectReader, TextsWithANulByteAreLeftToTheGeneralReader) {
    // Without a declaration, which would contradict UTF-16.
    const std::string wrapped = Wrap("<allgemein><verein>x</verein></allgemein>");
    std::string utf16;
    for (char c : wrapped.substr(wrapped.find("<env:"))) {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string full = Wrap("<allgemein><verein>ab</verein></allgemein>");
    std::string cut = full;
    cut[cut.find(">ab<") + 2] = '\0';
    for (const std::string& text : {utf16, cut, std::string("x\0<", 3) + full}) {
        CKVDoc doc;
        doc.SetNewDocumentValues(kClock);
        EXPECT_EQ(ReadKrvTextDirect(doc, text), DirectRead::Declined);
        auto general = ReadGeneral(text);
        test::ExpectDirectReadAgrees(text, general.get(), kClock);
    }
    EXPECT_EQ(ReadGeneral(utf16), nullptr);
    ASSERT_NE(ReadGeneral(cut), nullptr);
    EXPECT_EQ(ReadGeneral(cut)->verein, "a");
}

// Loading goes to the general reader wherever the direct one declines, and reads a file
// of many pieces with bytes before its first '<' the same as from memory.
TEST(KrvDirectReader, LoadFileGivesTheGeneralReadersDocument) {
    CKVDoc big;
    test::FillSample(big);
    for (int i = 0; i < 12000; ++i) {
        _schuetze s;
        s.name = Format("Name %d", i);
        s.vorname = "Vorname \xE4";
        s.birthdate = DateTime::Date(2000 + i % 10, 1 + i % 12, 1 + i % 28);
        big.AddSchuetze(s);
    }
    const std::string cases[] = {
        "\xEF\xBB\xBF" + WriteKrvDaten(big),
        Wrap("<allgemein href=\"#a\"/><ref id=\"a\"><verein xsi:type=\"xsd:string\">R</verein>"
             "</ref>"),
        Wrap("<allgemein><verein>ab</verein></allgemein>")
            .replace(std::string(kEnvelopeStart).size() + 20, 1, std::string(1, '\0')),
    };
    for (const std::string& text : cases) {
        test::TempDir dir;
        const std::string path = dir / "file.krv";
        test::WriteBytes(path, text);
        CKVDoc doc;
        test::RecordingPrompt prompt;
        FileContext context{doc, prompt, kClock};
        ASSERT_TRUE(LoadFile(context, path));
        auto general = ReadGeneral(text);
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(test::DocumentDifference(*general, doc), "");
        EXPECT_EQ(doc.FilePath(), path);
    }
}

// A watcher that wants whole files only gets the general reader's error for a file cut
// short, not the records before the cut; without that wish the cut file loads as far as
// it goes.
TEST(KrvDirectReader, AFileCutShortIsRefusedWhereOnlyWholeFilesCount) {
    CKVDoc sample;
    test::FillSample(sample);
    const std::string text = WriteKrvDaten(sample);
    test::TempDir dir;
    const std::string path = dir / "cut.krv";
    test::WriteBytes(path, text.substr(0, text.size() * 2 / 3));
    for (bool wholeOnly : {false, true}) {
        CKVDoc doc;
        test::RecordingPrompt prompt;
        FileContext context{doc, prompt, kClock};
        context.wholeFileOnly = wholeOnly;
        EXPECT_EQ(LoadFile(context, path), !wholeOnly) << wholeOnly;
        EXPECT_EQ(prompt.messages.size(), wholeOnly ? 1u : 0u) << wholeOnly;
        EXPECT_EQ(doc.SektionCount() > 0, !wholeOnly) << wholeOnly;
    }
}

}  // namespace
}  // namespace korvane
