#include "files/SoapMessage.h"

#include <expat.h>
#include <locale.h>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/Text.h"

namespace korvane {

namespace {

constexpr std::string_view kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";

std::string_view LocalPart(std::string_view name) {
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

SoapMessage::Kind KindOfType(std::string_view value) {
    using Kind = SoapMessage::Kind;
    std::string_view t = LocalPart(value);
    if (t == "string") return Kind::String;
    if (t.starts_with("int")) return Kind::Int;
    if (t == "double" || t == "float") return Kind::Double;
    if (t == "boolean") return Kind::Boolean;
    if (t == "base64Binary") return Kind::Binary;
    if (t == "dateTime" || t == "date" || t == "time") return Kind::DateTime;
    if (t.starts_with("Array")) return Kind::Array;
    return Kind::None;
}

// White space that a text may consist of and still be dropped.
bool IsDroppable(unsigned char c) {
    return c <= 8 || (c >= 10 && c <= 13) || c == 32;
}

void AppendReference(std::string& out, unsigned value) {
    out += Format("&#%03u;", value);
}

// Expat's UTF-8 text -> record form: characters up to 255 as their byte, the others
// as decimal references; every LF becomes CR LF.
void AppendRecordText(std::string& out, std::string_view utf8) {
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (c == '\n') out += '\r';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Expat hands over well-formed UTF-8 only.
        char32_t cp;
        size_t len;
        if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else {
            cp = c & 0x07;
            len = 4;
        }
        if (i + len > n) break;
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        if (cp <= 0xFF)
            out += static_cast<char>(cp);
        else
            AppendReference(out, static_cast<unsigned>(cp));
    }
}

void ReplaceAll(std::string& s, size_t begin, std::string_view from, std::string_view to) {
    size_t pos = s.find(from, begin);
    while (pos != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos = s.find(from, pos + to.size());
    }
}

}  // namespace

std::string_view SoapParseErrorText(SoapParseError error) {
    switch (error) {
        case SoapParseError::None:
            return {};
        case SoapParseError::NotWellFormed:
            return "SOAP: XML code is not well-formed.";
        case SoapParseError::NotSoap11:
            return "SOAP: Compatibility to version 1.1 expected";
        case SoapParseError::BodyMissing:
            return "SOAP: Body element missing.";
        case SoapParseError::BodyEmpty:
            return "SOAP: The Body element is empty. No function specified.";
    }
    return {};
}

// Fills a SoapMessage from expat's callbacks.
class SoapBuilder {
public:
    using Node = SoapMessage::Node;
    using Element = SoapMessage::Element;

    explicit SoapBuilder(SoapMessage& m) : m_(m) {}

    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attrs) {
        static_cast<SoapBuilder*>(self)->Start(name, attrs);
    }
    static void XMLCALL OnEnd(void* self, const XML_Char*) {
        static_cast<SoapBuilder*>(self)->End();
    }
    static void XMLCALL OnText(void* self, const XML_Char* s, int len) {
        static_cast<SoapBuilder*>(self)->pending_.append(s, static_cast<size_t>(len));
    }

    // After the last chunk: texts of elements that were never closed still count.
    void Finish() {
        if (current_ != SoapMessage::kNone) FlushText(current_);
    }

    Node Root() const { return root_; }
    const std::string& RootNamespace() const { return rootNamespace_; }

private:
    void Start(const XML_Char* name, const XML_Char** attrs) {
        if (current_ != SoapMessage::kNone) FlushText(current_);
        pending_.clear();

        Node node = static_cast<Node>(m_.elements_.size());
        Element& e = m_.elements_.emplace_back();
        std::string_view qname(name);
        e.nameOffset = static_cast<uint32_t>(m_.pool_.size());
        e.nameLength = static_cast<uint32_t>(qname.size());
        size_t colon = qname.find(':');
        e.localOffset = colon == std::string_view::npos ? 0 : static_cast<uint32_t>(colon + 1);
        m_.pool_ += qname;

        bool haveArrayType = false;
        bool haveType = false;
        Kind typeKind = Kind::None;
        for (const XML_Char** a = attrs; *a; a += 2) {
            std::string_view an(a[0]);
            std::string_view value(a[1]);
            std::string_view local = LocalPart(an);
            if (an == "href") {
                e.hasHref = true;
                e.hrefValid = value.starts_with('#');
                if (e.hrefValid) {
                    e.hrefOffset = static_cast<uint32_t>(m_.pool_.size());
                    e.hrefLength = static_cast<uint32_t>(value.size() - 1);
                    m_.pool_ += value.substr(1);
                }
            } else if (an == "id") {
                m_.ids_.try_emplace(std::string(value), node);
            } else if (local == "arrayType") {
                haveArrayType = true;
            } else if (local == "type" && !haveType) {
                haveType = true;
                typeKind = KindOfType(value);
            }
        }
        e.declared = haveArrayType ? Kind::Array : typeKind;

        if (current_ == SoapMessage::kNone) {
            if (root_ == SoapMessage::kNone) {
                root_ = node;
                rootNamespace_ = NamespaceOfRoot(qname, attrs);
            }
        } else {
            Element& p = m_.elements_[current_];
            e.parent = current_;
            if (!p.childrenStarted) {
                p.childrenStarted = true;
                p.firstChildIsElement = true;
            }
            if (p.lastChild == SoapMessage::kNone)
                p.firstChild = node;
            else
                m_.elements_[p.lastChild].nextSibling = node;
            p.lastChild = node;
        }
        current_ = node;
    }

    void End() {
        if (current_ == SoapMessage::kNone) return;
        FlushText(current_);
        current_ = m_.elements_[current_].parent;
    }

    void FlushText(Node node) {
        if (pending_.empty()) return;
        bool droppable = true;
        for (unsigned char c : pending_) {
            if (!IsDroppable(c)) {
                droppable = false;
                break;
            }
        }
        if (!droppable) {
            Element& e = m_.elements_[node];
            if (!e.childrenStarted) e.childrenStarted = true;
            // An element's texts follow each other in the pool unless a child came
            // between them; then its earlier text moves to the end first.
            if (e.textLength && e.textOffset + e.textLength != m_.pool_.size()) {
                std::string earlier(m_.Pool(e.textOffset, e.textLength));
                e.textOffset = static_cast<uint32_t>(m_.pool_.size());
                m_.pool_ += earlier;
            }
            if (!e.textLength) e.textOffset = static_cast<uint32_t>(m_.pool_.size());
            size_t begin = m_.pool_.size();
            AppendRecordText(m_.pool_, pending_);
            if (m_.pool_.find('&', begin) != std::string::npos) {
                // The euro sign ends up as its own reference, however it was written.
                ReplaceAll(m_.pool_, e.textOffset, "&#128;", "&#8364;");
                ReplaceAll(m_.pool_, e.textOffset, "&euro;", "&#8364;");
            }
            e.textLength = static_cast<uint32_t>(m_.pool_.size() - e.textOffset);
        }
        pending_.clear();
    }

    // The namespace of the document element's prefix, as the element itself declares
    // it (nothing above it can).
    static std::string NamespaceOfRoot(std::string_view qname, const XML_Char** attrs) {
        size_t colon = qname.find(':');
        std::string wanted = colon == std::string_view::npos
                                 ? "xmlns"
                                 : "xmlns:" + std::string(qname.substr(0, colon));
        for (const XML_Char** a = attrs; *a; a += 2)
            if (wanted == a[0]) return a[1];
        return {};
    }

    using Kind = SoapMessage::Kind;
    SoapMessage& m_;
    Node current_ = SoapMessage::kNone;
    Node root_ = SoapMessage::kNone;
    std::string pending_;
    std::string rootNamespace_;
};

SoapParseError SoapMessage::Parse(std::string_view text) {
    elements_.clear();
    pool_.clear();
    ids_.clear();
    method_ = kNone;

    if (size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    size_t lt = text.find('<');
    if (lt == std::string_view::npos) return SoapParseError::NotWellFormed;
    text = text.substr(lt);
    if (text.size() > static_cast<size_t>(INT_MAX)) return SoapParseError::NotWellFormed;

    elements_.reserve(text.size() / 40 + 16);
    pool_.reserve(text.size() / 3 + 64);

    SoapBuilder builder(*this);
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return SoapParseError::NotWellFormed;
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, SoapBuilder::OnStart, SoapBuilder::OnEnd);
    XML_SetCharacterDataHandler(parser, SoapBuilder::OnText);
    // Not the final chunk: a text that stops early is not an error.
    XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_FALSE);
    XML_ParserFree(parser);
    if (status != XML_STATUS_OK) return SoapParseError::NotWellFormed;
    builder.Finish();

    Node root = builder.Root();
    if (root == kNone) return SoapParseError::NotWellFormed;
    if (LocalName(root) != "Envelope" || builder.RootNamespace() != kSoapEnvelope)
        return SoapParseError::NotSoap11;
    Node body = FirstChild(root);
    if (body != kNone && LocalName(body) == "Header") body = NextSibling(body);
    if (body == kNone || LocalName(body) != "Body") return SoapParseError::BodyMissing;
    method_ = FirstChild(body);
    if (method_ == kNone) return SoapParseError::BodyEmpty;
    return SoapParseError::None;
}

SoapMessage::Node SoapMessage::FirstChild(Node node) const {
    return node == kNone ? kNone : elements_[node].firstChild;
}

SoapMessage::Node SoapMessage::NextSibling(Node node) const {
    return node == kNone ? kNone : elements_[node].nextSibling;
}

std::string_view SoapMessage::LocalName(Node node) const {
    const Element& e = elements_[node];
    return Pool(e.nameOffset + e.localOffset, e.nameLength - e.localOffset);
}

std::string_view SoapMessage::Text(Node node) const {
    if (node == kNone) return {};
    const Element& e = elements_[node];
    return Pool(e.textOffset, e.textLength);
}

SoapMessage::Node SoapMessage::Resolve(Node node) const {
    // A chain of references ends somewhere or is given up; a cycle never hangs.
    for (int hops = 0; node != kNone && elements_[node].hasHref; ++hops) {
        const Element& e = elements_[node];
        if (!e.hrefValid || hops >= 32) return kNone;
        auto it = ids_.find(std::string(Pool(e.hrefOffset, e.hrefLength)));
        node = it == ids_.end() ? kNone : it->second;
    }
    return node;
}

SoapMessage::Kind SoapMessage::KindOf(Node node) const {
    node = Resolve(node);
    if (node == kNone) return Kind::None;
    const Element& e = elements_[node];
    if (e.declared != Kind::None) return e.declared;
    return e.firstChildIsElement ? Kind::Struct : Kind::String;
}

SoapMessage::Node SoapMessage::FindMember(Node parent, std::string_view name) const {
    for (Node c = FirstChild(parent); c != kNone; c = elements_[c].nextSibling)
        if (LocalName(c) == name) return c;
    return kNone;
}

SoapMessage::Node SoapMessage::MemberOfKind(Node parent, std::string_view name, Kind kind) const {
    Node member = FindMember(parent, name);
    if (member == kNone || KindOf(member) != kind) return kNone;
    return Resolve(member);
}

bool SoapMessage::HasMember(Node parent, std::string_view name) const {
    return FindMember(parent, name) != kNone;
}

int SoapMessage::GetInt(Node parent, std::string_view name) const {
    Node n = MemberOfKind(parent, name, Kind::Int);
    return n == kNone ? 0 : ParseIntText(Text(n));
}

double SoapMessage::GetDouble(Node parent, std::string_view name) const {
    Node n = MemberOfKind(parent, name, Kind::Double);
    if (n == kNone) return 0.0;
    // atof in the C locale: the point is always the decimal separator.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::string text(Text(n));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

bool SoapMessage::GetBool(Node parent, std::string_view name) const {
    Node n = MemberOfKind(parent, name, Kind::Boolean);
    if (n == kNone) return false;
    std::string_view t = Text(n);
    return t == "1" || t == "true";
}

std::string SoapMessage::GetString(Node parent, std::string_view name) const {
    return std::string(Text(MemberOfKind(parent, name, Kind::String)));
}

DateTime SoapMessage::GetDateTime(Node parent, std::string_view name) const {
    Node n = MemberOfKind(parent, name, Kind::DateTime);
    return n == kNone ? DateTime{} : ParseSoapDateTime(Text(n));
}

SoapMessage::Node SoapMessage::GetStruct(Node parent, std::string_view name) const {
    return MemberOfKind(parent, name, Kind::Struct);
}

SoapMessage::Node SoapMessage::GetArray(Node parent, std::string_view name) const {
    return MemberOfKind(parent, name, Kind::Array);
}

namespace {

// A small sscanf: reads the format's "%d" and "%0Nd" numbers (white space before a
// number skipped, optional sign, at most N characters) and matches its other
// characters literally. Returns how many numbers were read.
int Scan(std::string_view text, std::string_view format, int* values, int maxValues) {
    size_t t = 0;
    int count = 0;
    for (size_t f = 0; f < format.size(); ++f) {
        if (format[f] != '%') {
            if (t >= text.size() || text[t] != format[f]) return count;
            ++t;
            continue;
        }
        ++f;
        size_t width = 0;
        while (f < format.size() && format[f] >= '0' && format[f] <= '9')
            width = width * 10 + static_cast<size_t>(format[f++] - '0');
        // format[f] is 'd'
        while (t < text.size() && (text[t] == ' ' || (text[t] >= '\t' && text[t] <= '\r'))) ++t;
        size_t limit = width ? t + width : text.size();
        if (limit > text.size()) limit = text.size();
        bool negative = false;
        if (t < limit && (text[t] == '+' || text[t] == '-')) {
            negative = text[t] == '-';
            ++t;
        }
        size_t digits = t;
        long long v = 0;
        while (t < limit && text[t] >= '0' && text[t] <= '9') {
            if (v < INT_MAX) v = v * 10 + (text[t] - '0');
            ++t;
        }
        if (t == digits || count >= maxValues) return count;
        if (v > INT_MAX) v = INT_MAX;
        values[count++] = static_cast<int>(negative ? -v : v);
    }
    return count;
}

}  // namespace

DateTime ParseSoapDateTime(std::string_view text) {
    int v[7] = {0, 0, 0, 0, 0, 0, 0};
    if (text.size() > 18) {
        int n = Scan(text, "%04d-%02d-%02dT%02d:%02d:%02d.%d", v, 7);
        if (n < 6) return {};
        DateTime d = DateTime::Make(v[0], v[1], v[2], v[3], v[4], v[5], n > 6 ? v[6] : 0);
        size_t zone = text.find_first_of("+-Z", 19);
        if (zone == std::string_view::npos) return d;
        int offset = 0;
        if (text[zone] != 'Z') {
            int hm[2];
            if (Scan(text.substr(zone + 1), "%02d:%02d", hm, 2) < 2) return d;
            offset = hm[0] * 60 + hm[1];
            if (text[zone] == '-') offset = -offset;
        }
        return ToLocalFromOffset(d, offset);
    }
    if (text.size() > 10 || text.empty()) return {};
    if (Scan(text, "%04d-%02d-%02d", v, 3) == 3) return DateTime::Date(v[0], v[1], v[2]);
    if (Scan(text, "%02d:%02d:%02d", v, 3) == 3)
        return DateTime::Make(1900, 1, 1, v[0], v[1], v[2]);
    return {};
}

}  // namespace korvane
