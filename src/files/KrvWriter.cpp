#include "files/KrvWriter.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/DateTime.h"
#include "core/KVDoc.h"
#include "core/Text.h"

namespace korvane {

namespace {

constexpr std::string_view kSoapEncoding = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr std::string_view kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kXmlSchema = "http://www.w3.org/2001/XMLSchema";
constexpr std::string_view kXmlSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Open(std::string_view name) {
        out_ += '<';
        out_ += name;
        out_ += '>';
    }
    void Close(std::string_view name) {
        out_ += "</";
        out_ += name;
        out_ += ">\r\n";
    }

    void Int(std::string_view name, int value) {
        Typed(name, "xsd:int");
        char buf[16];
        out_.append(buf,
                    static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
        Close(name);
    }

    void Double(std::string_view name, double value) {
        Typed(name, "xsd:double");
        // "%f", independent of the process locale.
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
        out_.append(buf, static_cast<size_t>(r.ptr - buf));
        Close(name);
    }

    void Bool(std::string_view name, bool value) {
        Typed(name, "xsd:boolean");
        out_ += value ? "true" : "false";
        Close(name);
    }

    void String(std::string_view name, std::string_view bytes) {
        Typed(name, "xsd:string");
        AppendKrvText(out_, bytes);
        Close(name);
    }

    void Date(std::string_view name, const DateTime& value) {
        Typed(name, "xsd:dateTime");
        if (value.valid) {
            char buf[96];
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
    void Typed(std::string_view name, std::string_view type) {
        out_ += '<';
        out_ += name;
        out_ += " xsi:type=\"";
        out_ += type;
        out_ += "\">";
    }

    // The local offset costs a time-zone lookup; birth dates repeat a lot.
    int OffsetOf(const DateTime& v) {
        bool packable = v.month >= 0 && v.month < 16 && v.day >= 0 && v.day < 32 && v.hour >= 0 &&
                        v.hour < 32 && v.minute >= 0 && v.minute < 64 && v.second >= 0 &&
                        v.second < 64;
        if (!packable) return LocalUtcOffsetMinutes(v);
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

void WriteSektion(Writer& w, const _sektion& s) {
    w.Open("struct");
    w.Int("id", s.id);
    w.String("name", s.name);
    w.String("vereinsnummer", s.vereinsnummer);
    w.Int("kursbestand", s.kursbestand);
    w.Int("wettkampf", s.wettkampf);
    w.Int("zaehlresultate", s.zaehlresultate);
    w.Int("oppoints", s.oppoints);
    w.Int("fspoints", s.fspoints);
    w.Int("wspoints", s.wspoints);
    w.Double("resultat", s.resultat);
    w.String("leitername", s.leitername);
    w.String("leiterstrasse", s.leiterstrasse);
    w.String("leiterort", s.leiterort);
    w.String("leitertelefon", s.leitertelefon);
    w.String("leiteremail", s.leiteremail);
    w.Int("flags", s.flags);
    w.Close("struct");
}

void WriteGruppe(Writer& w, const _gruppe& g) {
    w.Open("struct");
    w.Int("id", g.id);
    w.String("name", g.name);
    w.Int("sektion", g.sektion);
    w.Int("punkte", g.punkte);
    w.Int("hoechstresultat", g.hoechstresultat);
    w.Bool("vollstaendig", g.vollstaendig);
    w.Int("flags", g.flags);
    w.Close("struct");
}

void WriteSchuetze(Writer& w, const _schuetze& s) {
    w.Open("struct");
    w.Int("id", s.id);
    w.Int("lizenz", s.lizenz);
    w.String("name", s.name);
    w.String("vorname", s.vorname);
    w.Date("birthdate", s.birthdate);
    w.Int("kurs", s.kurs);
    w.Int("sektion", s.sektion);
    w.Int("gruppe", s.gruppe);
    w.Int("punkte", s.punkte);
    w.Int("tiefschuss", s.tiefschuss);
    w.Int("flags", s.flags);
    w.Close("struct");
}

template <typename Record, typename WriteItem>
void WriteList(Writer& w, std::string_view name, const std::vector<std::unique_ptr<Record>>& list,
               WriteItem writeItem) {
    w.Open(name);
    w.Int("count", static_cast<int>(list.size()));
    w.Array(name);
    for (const auto& r : list)
        if (r) writeItem(w, *r);
    w.Close(name);
    w.Close(name);
}

}  // namespace

void AppendKrvText(std::string& out, std::string_view bytes) {
    size_t begin = out.size();
    bool references = false;
    for (unsigned char c : bytes) {
        if (c < 32) {
            // XML 1.0 cannot carry the other control characters, not even as references.
            if (c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
        } else if (c < 128 && c != '"' && c != '&' && c != '\'' && c != '<' && c != '>') {
            out += static_cast<char>(c);
        } else {
            AppendCharReference(out, c);
            references |= (c == '&' || c == 128);
        }
    }
    if (!references) return;
    // The euro sign, and what users type for it, become the euro's own reference.
    ReplaceAll(out, "&#128;", "&#8364;", begin);
    ReplaceAll(out, "&#038;euro;", "&#8364;", begin);
    ReplaceAll(out, "&#038;#128;", "&#8364;", begin);
    ReplaceAll(out, "&#038;#8364;", "&#8364;", begin);
}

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

    w.Open("allgemein");
    w.Int("version", kKrvVersion);
    w.String("county", doc.county);
    w.String("verein", doc.verein);
    w.String("datum", doc.datum);
    w.Int("jahr", doc.jahr);
    w.Int("kranzkurs1", doc.kranzkurs1);
    w.Int("kranzkurs2", doc.kranzkurs2);
    w.Int("kranzkurs3", doc.kranzkurs3);
    w.Int("kranzkurs4", doc.kranzkurs4);
    w.Int("kranzkurs5", doc.kranzkurs5);
    w.Int("kranzkurs6", doc.kranzkurs6);
    w.Int("kranzkursjj", doc.kranzkursjj);
    w.Close("allgemein");

    WriteList(w, "sektionen", doc.Sektionen(), WriteSektion);
    WriteList(w, "gruppen", doc.Gruppen(), WriteGruppe);
    WriteList(w, "schuetzen", doc.Schuetzen(), WriteSchuetze);

    w.Close("krv_daten");
    w.Close("env:Body");
    w.Close("env:Envelope");
    return out;
}

}  // namespace korvane
