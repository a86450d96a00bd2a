/*
 * Renders a document as the text of a data file. WriteKrvDaten writes the declaration and the
 * envelope start straight into one string, then hands that string to a Writer, which appends the
 * event data and the three lists through WriteList and one write function per record kind. Writer
 * holds only a reference to the caller's string and a cache of local UTC offsets, so the elements
 * land in exactly the order of the calls. Each typed member is an opening tag with its xsi:type,
 * the value and a closing tag that ends the line with CR LF. Record texts go through
 * AppendKrvText, which keeps the file pure ASCII.
 */
#include "files/KrvWriter.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/DateTime.h"
#include "core/KVDoc.h"
#include "core/Text.h"
#include "files/KrvMembers.h"

namespace korvane {

namespace {

using krv::Key;
using krv::KeyName;

constexpr std::string_view kSoapEncoding = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr std::string_view kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kXmlSchema = "http://www.w3.org/2001/XMLSchema";
constexpr std::string_view kXmlSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Appends to a string owned by the caller, which must outlive the Writer; nothing here checks that
// opens and closes pair up.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Open(std::string_view name) {
        out_ += '<';
        out_ += name;
        out_ += '>';
    }
    // Only closing tags end a line, so a member element and its nested elements run together until
    // the first close.
    void Close(std::string_view name) {
        out_ += "</";
        out_ += name;
        out_ += ">\r\n";
    }

    void Int(Key key, int value) { IntMember(KeyName(key), value); }
    // The number of records of a list.
    void Count(int value) { IntMember("count", value); }

    // Fixed notation with six decimals, so 12.5 is written as "12.500000". The largest double
    // needs 309 integer digits plus sign, point and decimals, well inside the 400-byte buffer, so
    // to_chars cannot fail for lack of room.
    void Double(Key key, double value) {
        const std::string_view name = KeyName(key);
        Typed(name, "xsd:double");
        // "%f", independent of the process locale.
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
        out_.append(buf, static_cast<size_t>(r.ptr - buf));
        Close(name);
    }

    void Bool(Key key, bool value) {
        const std::string_view name = KeyName(key);
        Typed(name, "xsd:boolean");
        out_ += value ? "true" : "false";
        Close(name);
    }

    void String(Key key, std::string_view bytes) {
        const std::string_view name = KeyName(key);
        Typed(name, "xsd:string");
        AppendKrvText(out_, bytes);
        Close(name);
    }

    // An invalid date writes an empty element. A valid one gets milliseconds and its local offset:
    // an offset of 60 minutes gives "...T00:00:00.000+01:00", an offset of -330 gives "-05:30",
    // and 0 gives "Z".
    void Date(Key key, const DateTime& value) {
        const std::string_view name = KeyName(key);
        Typed(name, "xsd:dateTime");
        if (value.valid) {
            char buf[96];
            // Seven ints of at most 11 characters each fit in 96 bytes even for out-of-range
            // fields, so n is the full length.
            int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", value.year,
                                  value.month, value.day, value.hour, value.minute, value.second,
                                  value.millisecond);
            out_.append(buf, static_cast<size_t>(n));
            int offset = OffsetOf(value);
            if (offset == 0) {
                out_ += 'Z';
            } else {
                int a = std::abs(offset);
                n = std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset > 0 ? '+' : '-', a / 60,
                                  a % 60);
                out_.append(buf, static_cast<size_t>(n));
            }
        }
        Close(name);
    }

    void Array(std::string_view name) {
        out_ += '<';
        out_ += name;
        out_ += " enc:arrayType=\"xsd:anyType[]\">";
    }

private:
    void IntMember(std::string_view name, int value) {
        Typed(name, "xsd:int");
        // Sixteen bytes hold any 32-bit int with its sign.
        char buf[16];
        out_.append(buf,
                    static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
        Close(name);
    }

    void Typed(std::string_view name, std::string_view type) {
        out_ += '<';
        out_ += name;
        out_ += " xsi:type=\"";
        out_ += type;
        out_ += "\">";
    }

    // The local offset costs a time-zone lookup; birth dates repeat a lot.
    int OffsetOf(const DateTime& v) {
        // The key packs year, month, day, hour, minute and second into one 64-bit value with 4, 5,
        // 5, 6 and 6 bits below the year. Fields outside those widths would collide with their
        // neighbours, so such times skip the cache. Milliseconds are not in the key, so times that
        // differ only there share one entry.
        bool packable = v.month >= 0 && v.month < 16 && v.day >= 0 && v.day < 32 && v.hour >= 0 &&
                        v.hour < 32 && v.minute >= 0 && v.minute < 64 && v.second >= 0 &&
                        v.second < 64;
        if (!packable) return LocalUtcOffsetMinutes(v);
        // The year goes through uint32_t first, so a negative year fills only bits 26 to 57 and
        // cannot sign-extend over the other fields.
        uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(v.year)) << 26) |
                       static_cast<uint64_t>(v.month) << 22 | static_cast<uint64_t>(v.day) << 17 |
                       static_cast<uint64_t>(v.hour) << 12 | static_cast<uint64_t>(v.minute) << 6 |
                       static_cast<uint64_t>(v.second);
        auto it = offsets_.find(key);
        if (it != offsets_.end()) return it->second;
        int offset = LocalUtcOffsetMinutes(v);
        offsets_.emplace(key, offset);
        return offset;
    }

    std::string& out_;
    std::unordered_map<uint64_t, int> offsets_;
};

// Every member is written, including those ReadSektion treats as optional, so a file written here
// never relies on the reader's defaults.
void WriteSektion(Writer& w, const _sektion& s) {
    w.Open("struct");
    w.Int(Key::id, s.id);
    w.String(Key::name, s.name);
    w.String(Key::vereinsnummer, s.vereinsnummer);
    w.Int(Key::kursbestand, s.kursbestand);
    w.Int(Key::wettkampf, s.wettkampf);
    w.Int(Key::zaehlresultate, s.zaehlresultate);
    w.Int(Key::oppoints, s.oppoints);
    w.Int(Key::fspoints, s.fspoints);
    w.Int(Key::wspoints, s.wspoints);
    w.Double(Key::resultat, s.resultat);
    w.String(Key::leitername, s.leitername);
    w.String(Key::leiterstrasse, s.leiterstrasse);
    w.String(Key::leiterort, s.leiterort);
    w.String(Key::leitertelefon, s.leitertelefon);
    w.String(Key::leiteremail, s.leiteremail);
    w.Int(Key::flags, s.flags);
    w.Close("struct");
}

void WriteGruppe(Writer& w, const _gruppe& g) {
    w.Open("struct");
    w.Int(Key::id, g.id);
    w.String(Key::name, g.name);
    w.Int(Key::sektion, g.sektion);
    w.Int(Key::punkte, g.punkte);
    w.Int(Key::hoechstresultat, g.hoechstresultat);
    w.Bool(Key::vollstaendig, g.vollstaendig);
    w.Int(Key::flags, g.flags);
    w.Close("struct");
}

// The birth date always goes as a full date and the female mark only inside flags; the older
// jahrgang and weiblich members are never written.
void WriteSchuetze(Writer& w, const _schuetze& s) {
    w.Open("struct");
    w.Int(Key::id, s.id);
    w.Int(Key::lizenz, s.lizenz);
    w.String(Key::name, s.name);
    w.String(Key::vorname, s.vorname);
    w.Date(Key::birthdate, s.birthdate);
    w.Int(Key::kurs, s.kurs);
    w.Int(Key::sektion, s.sektion);
    w.Int(Key::gruppe, s.gruppe);
    w.Int(Key::punkte, s.punkte);
    w.Int(Key::tiefschuss, s.tiefschuss);
    w.Int(Key::flags, s.flags);
    w.Close("struct");
}

// The list is a struct named by key, holding count and an array of the same name. That is why name
// is closed twice: first the array, then the struct.
template <typename Record, typename WriteItem>
void WriteList(Writer& w, Key key, const std::vector<std::unique_ptr<Record>>& list,
               WriteItem writeItem) {
    const std::string_view name = KeyName(key);
    w.Open(name);
    w.Count(static_cast<int>(list.size()));
    w.Array(name);
    for (const auto& r : list)
        if (r) writeItem(w, *r);
    w.Close(name);
    w.Close(name);
}

}  // namespace

// begin marks where this text starts in out, so the euro replacements below cannot touch what was
// written before it.
void AppendKrvText(std::string& out, std::string_view bytes) {
    size_t begin = out.size();
    bool references = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
            // A line break (CR LF) is written as it is and read back as one; a carriage
            // return alone would read back as a line break, so it goes as a reference.
            AppendCharReference(out, c);
        } else if (c < 32) {
            // XML 1.0 cannot carry the other control characters, not even as references.
            if (c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
        } else if (c < 128 && c != '"' && c != '&' && c != '\'' && c != '<' && c != '>') {
            out += static_cast<char>(c);
        } else {
            AppendCharReference(out, c);
            // Only an ampersand or byte 128 can produce the patterns replaced below, so texts
            // without either skip the four scans.
            references |= (c == '&' || c == 128);
        }
    }
    if (!references) return;
    // The euro sign, and what users type for it, become the euro's own reference.
    ReplaceAll(out, "&#128;", "&#8364;", begin);
    // Euro signs that were typed as "&euro;", "&#128;" or "&#8364;" are matched in the escaped
    // form written above and become the euro's own reference.
    ReplaceAll(out, "&#038;euro;", "&#8364;", begin);
    ReplaceAll(out, "&#038;#128;", "&#8364;", begin);
    ReplaceAll(out, "&#038;#8364;", "&#8364;", begin);
}

// The reserve is an estimate per record from typical output sizes, so the string rarely regrows
// while it is built.
std::string WriteKrvDaten(const CKVDoc& doc) {
    std::string out;
    out.reserve(1024 + doc.SektionCount() * 1100 + doc.GruppeCount() * 330 +
                doc.SchuetzeCount() * 560);
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    out += "<env:Envelope env:encodingStyle=\"";
    out += kSoapEncoding;
    out += "\" xmlns:enc=\"";
    out += kSoapEncoding;
    out += "\" xmlns:env=\"";
    out += kSoapEnvelope;
    out += "\" xmlns:xsd=\"";
    out += kXmlSchema;
    out += "\" xmlns:xsi=\"";
    out += kXmlSchemaInstance;
    out += "\">";

    Writer w(out);
    w.Open("env:Body");
    w.Open("krv_daten");

    w.Open(KeyName(Key::allgemein));
    // The version written is always kKrvVersion, so rereading a saved file never runs
    // UpdateOldKurs's conversion of course code 6.
    w.Int(Key::version, kKrvVersion);
    w.String(Key::county, doc.county);
    w.String(Key::verein, doc.verein);
    w.String(Key::datum, doc.datum);
    w.Int(Key::jahr, doc.jahr);
    w.Int(Key::kranzkurs1, doc.kranzkurs1);
    w.Int(Key::kranzkurs2, doc.kranzkurs2);
    w.Int(Key::kranzkurs3, doc.kranzkurs3);
    w.Int(Key::kranzkurs4, doc.kranzkurs4);
    w.Int(Key::kranzkurs5, doc.kranzkurs5);
    w.Int(Key::kranzkurs6, doc.kranzkurs6);
    w.Int(Key::kranzkursjj, doc.kranzkursjj);
    w.Close(KeyName(Key::allgemein));

    WriteList(w, Key::sektionen, doc.Sektionen(), WriteSektion);
    WriteList(w, Key::gruppen, doc.Gruppen(), WriteGruppe);
    WriteList(w, Key::schuetzen, doc.Schuetzen(), WriteSchuetze);

    w.Close("krv_daten");
    w.Close("env:Body");
    w.Close("env:Envelope");
    return out;
}

}  // namespace korvane
