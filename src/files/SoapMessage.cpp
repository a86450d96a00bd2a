#include "files/SoapMessage.h"

#include <expat.h>
#include <locale.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/Text.h"
#include "files/SoapParsing.h"

namespace korvane {

namespace soap {

std::string_view LocalPart(std::string_view name) {
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string NamespaceOfRoot(std::string_view qname, const XML_Char** attrs) {
    size_t colon = qname.find(':');
    std::string wanted =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(qname.substr(0, colon));
    for (const XML_Char** a = attrs; *a; a += 2)
        if (wanted == a[0]) return a[1];
    return {};
}

// Expat's UTF-8 text -> record form: characters up to 255 as their byte, the others
// as decimal references; every LF becomes CR LF. True when an ampersand was written.
bool AppendRecordText(std::string& out, std::string_view utf8) {
    size_t i = 0;
    const size_t n = utf8.size();
    bool ampersand = false;
    while (i < n) {
        // A run of characters that stay as they are, in one piece.
        size_t end = i;
        for (; end < n; ++end) {
            const unsigned char c = static_cast<unsigned char>(utf8[end]);
            if (c >= 0x80 || c == '\n') break;
            ampersand |= c == '&';
        }
        out.append(utf8.data() + i, end - i);
        i = end;
        if (i == n) break;
        if (utf8[i] == '\n') {
            out += "\r\n";
            ++i;
            continue;
        }
        char32_t cp = NextUtf8(utf8, i);
        if (cp <= 0xFF) {
            out += static_cast<char>(cp);
        } else {
            AppendCharReference(out, cp);
            ampersand = true;
        }
    }
    return ampersand;
}

void UnifyEuro(std::string& texts, size_t elementBegin) {
    ReplaceAll(texts, "&#128;", "&#8364;", elementBegin);
    ReplaceAll(texts, "&euro;", "&#8364;", elementBegin);
}

void AppendElementText(std::string& texts, size_t elementBegin, std::string_view utf8) {
    if (AppendRecordText(texts, utf8)) UnifyEuro(texts, elementBegin);
}

double ParseDoubleText(std::string_view text) {
    // atof in the C locale: the point is always the decimal separator.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::string terminated(text);
    return strtod_l(terminated.c_str(), nullptr, cLocale);
}

}  // namespace soap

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
    using Kind = SoapMessage::Kind;

    SoapBuilder(SoapMessage& m, XML_Parser parser, size_t maxDepth)
        : m_(m), parser_(parser), maxDepth_(maxDepth) {}

    // The handler of soap::SetHandlers.
    void Start(const XML_Char* name, const XML_Char** attrs);
    void End() {
        if (open_.empty()) return;
        FlushText(open_.back().node);
        open_.pop_back();
    }
    void Text(const XML_Char* s, size_t len) { pending_.append(s, len); }
    void StopOutOfMemory() {
        outOfMemory_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    bool OutOfMemory() const { return outOfMemory_; }

    // After the last chunk: texts of elements that were never closed still count.
    // True when the document element was still open (the text stopped early).
    bool Finish() {
        if (!open_.empty()) FlushText(open_.back().node);
        return !open_.empty();
    }

    Node Root() const { return root_; }
    const std::string& RootNamespace() const { return rootNamespace_; }
    // The texts outgrew what the message can address (a file of gigabytes), or the
    // elements were nested deeper than allowed.
    bool TooLarge() const { return tooLarge_; }

private:
    struct Open {
        Node node;
        Node lastChild;
    };

    uint32_t NameId(std::string_view local) {
        auto it = m_.nameIds_.find(local);
        if (it != m_.nameIds_.end()) return it->second;
        auto id = static_cast<uint32_t>(m_.names_.size());
        auto inserted = m_.nameIds_.emplace(std::string(local), id).first;
        m_.names_.push_back(inserted->first);
        return id;
    }

    void FlushText(Node node) {
        if (pending_.empty()) return;
        if (!soap::IsDroppableText(pending_)) {
            Element& e = m_.elements_[node];
            e.childrenStarted = true;
            std::string& texts = m_.texts_;
            // A character takes at most ten bytes in record form.
            if (texts.size() + 2 * e.textLength + 10 * pending_.size() > UINT32_MAX) {
                tooLarge_ = true;
                XML_StopParser(parser_, XML_FALSE);
                pending_.clear();
                return;
            }
            // An element's texts follow each other unless a child came between them;
            // then its earlier text moves to the end first.
            if (e.textLength && e.textOffset + e.textLength != texts.size()) {
                std::string earlier = texts.substr(e.textOffset, e.textLength);
                e.textOffset = static_cast<uint32_t>(texts.size());
                texts += earlier;
            }
            if (!e.textLength) e.textOffset = static_cast<uint32_t>(texts.size());
            soap::AppendElementText(texts, e.textOffset, pending_);
            e.textLength = static_cast<uint32_t>(texts.size() - e.textOffset);
        }
        pending_.clear();
    }

    SoapMessage& m_;
    XML_Parser parser_;
    size_t maxDepth_;
    bool tooLarge_ = false;
    bool outOfMemory_ = false;
    std::vector<Open> open_;
    Node root_ = SoapMessage::kNone;
    std::string pending_;
    std::string rootNamespace_;
};

void SoapBuilder::Start(const XML_Char* name, const XML_Char** attrs) {
    if (maxDepth_ && open_.size() >= maxDepth_) {
        tooLarge_ = true;
        XML_StopParser(parser_, XML_FALSE);
        return;
    }
    if (!open_.empty()) FlushText(open_.back().node);
    pending_.clear();

    Node node = static_cast<Node>(m_.elements_.size());
    Element& e = m_.elements_.emplace_back();
    std::string_view qname(name);
    e.name = NameId(soap::LocalPart(qname));

    soap::DeclaredKind declared;
    for (const XML_Char** a = attrs; *a; a += 2) {
        std::string_view an(a[0]);
        std::string_view value(a[1]);
        if (an == "href") {
            e.hasHref = true;
            m_.hrefs_[node] = value.starts_with('#') ? std::string(value.substr(1)) : "";
            continue;
        }
        if (an == "id") {
            m_.ids_.try_emplace(std::string(value), node);
            continue;
        }
        declared.Attribute(a[0], a[1]);
    }
    e.declared = declared.Kind();

    if (open_.empty()) {
        if (root_ == SoapMessage::kNone) {
            root_ = node;
            rootNamespace_ = soap::NamespaceOfRoot(qname, attrs);
        }
    } else {
        Open& parent = open_.back();
        Element& p = m_.elements_[parent.node];
        if (!p.childrenStarted) {
            p.childrenStarted = true;
            p.firstChildIsElement = true;
        }
        if (parent.lastChild == SoapMessage::kNone)
            p.firstChild = node;
        else
            m_.elements_[parent.lastChild].nextSibling = node;
        parent.lastChild = node;
    }
    open_.push_back({node, SoapMessage::kNone});
}

SoapParseError SoapMessage::Parse(std::string_view text, const Options& options) {
    elements_.clear();
    texts_.clear();
    nameIds_.clear();
    names_.clear();
    hrefs_.clear();
    ids_.clear();
    method_ = kNone;
    stoppedEarlyAt_.reset();
    parsedSize_ = text.size();

    if (size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    const uint64_t end = text.size();
    size_t lt = text.find('<');
    if (lt == std::string_view::npos) return SoapParseError::NotWellFormed;
    text = text.substr(lt);

    elements_.reserve(text.size() / 40 + 16);
    texts_.reserve(text.size() / 8 + 64);

    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) throw std::bad_alloc();
    soap::LimitAmplification(parser);
    SoapBuilder builder(*this, parser, options.maxDepth);
    soap::SetHandlers(parser, builder);
    // Unless the text must be complete, never the final chunk: a text that stops early
    // is not an error then. Expat copies what it is given into its own buffer; pieces
    // of a bounded size keep that buffer small.
    XML_Status status = XML_STATUS_OK;
    for (size_t at = 0; at < text.size() && status == XML_STATUS_OK; at += soap::kParseChunk) {
        size_t n = std::min(soap::kParseChunk, text.size() - at);
        bool last = options.complete && at + n == text.size();
        status = XML_Parse(parser, text.data() + at, static_cast<int>(n), last);
    }
    const bool outOfMemory =
        builder.OutOfMemory() || XML_GetErrorCode(parser) == XML_ERROR_NO_MEMORY;
    XML_ParserFree(parser);
    if (outOfMemory) throw std::bad_alloc();
    if (status != XML_STATUS_OK) return SoapParseError::NotWellFormed;
    if (builder.Finish()) stoppedEarlyAt_ = end;
    if (builder.TooLarge()) return SoapParseError::NotWellFormed;

    Node root = builder.Root();
    if (root == kNone) return SoapParseError::NotWellFormed;
    if (LocalName(root) != "Envelope" || builder.RootNamespace() != soap::kEnvelopeNamespace)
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
    return names_[elements_[node].name];
}

std::string_view SoapMessage::Text(Node node) const {
    if (node == kNone) return {};
    const Element& e = elements_[node];
    return std::string_view(texts_).substr(e.textOffset, e.textLength);
}

SoapMessage::Node SoapMessage::Resolve(Node node) const {
    // A chain of references ends somewhere or is given up; a cycle never hangs.
    for (int hops = 0; node != kNone && elements_[node].hasHref; ++hops) {
        const std::string& target = hrefs_.at(node);
        if (target.empty() || hops >= 32) return kNone;
        auto it = ids_.find(target);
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
    auto it = nameIds_.find(name);
    if (it == nameIds_.end()) return kNone;
    const uint32_t id = it->second;
    for (Node c = FirstChild(parent); c != kNone; c = elements_[c].nextSibling)
        if (elements_[c].name == id) return c;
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
    return n == kNone ? 0.0 : soap::ParseDoubleText(Text(n));
}

bool SoapMessage::GetBool(Node parent, std::string_view name) const {
    Node n = MemberOfKind(parent, name, Kind::Boolean);
    if (n == kNone) return false;
    std::string_view t = Text(n);
    return t == "1" || t == "true";
}

std::string SoapMessage::GetString(Node parent, std::string_view name) const {
    return std::string(StringView(parent, name));
}

std::string_view SoapMessage::StringView(Node parent, std::string_view name) const {
    return Text(MemberOfKind(parent, name, Kind::String));
}

DateTime SoapMessage::GetDateTime(Node parent, std::string_view name) const {
    Node n = MemberOfKind(parent, name, Kind::DateTime);
    return n == kNone ? DateTime{} : ParseSoapDateTime(Text(n));
}

DateTime SoapMessage::GetCalendarDate(Node parent, std::string_view name) const {
    Node n = MemberOfKind(parent, name, Kind::DateTime);
    return n == kNone ? DateTime{} : ParseSoapDate(Text(n));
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

// The numbers of a long date-time text as Scan reads them with the writer's format
// ("%04d-%02d-%02dT%02d:%02d:%02d.%d"): the form the program writes is taken digit by
// digit, any other goes to Scan.
int ScanDateTime(std::string_view text, int* v) {
    constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:dd";
    bool plain = text.size() >= kForm.size();
    for (size_t i = 0; plain && i < kForm.size(); ++i)
        plain = kForm[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kForm[i];
    if (!plain) return Scan(text, "%04d-%02d-%02dT%02d:%02d:%02d.%d", v, 7);
    auto number = [&](size_t at, size_t digits) {
        int value = 0;
        for (size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    v[0] = number(0, 4);
    v[1] = number(5, 2);
    v[2] = number(8, 2);
    v[3] = number(11, 2);
    v[4] = number(14, 2);
    v[5] = number(17, 2);
    if (text.size() <= 20 || text[19] != '.') return 6;
    return 6 + Scan(text.substr(20), "%d", v + 6, 1);
}

}  // namespace

DateTime ParseSoapDateTime(std::string_view text) {
    int v[7] = {0, 0, 0, 0, 0, 0, 0};
    if (text.size() > 18) {
        int n = ScanDateTime(text, v);
        if (n < 6) return {};
        DateTime d = DateTime::Make(v[0], v[1], v[2], v[3], v[4], v[5], n > 6 ? v[6] : 0);
        size_t zone = text.find_first_of("+-Z", 19);
        if (zone == std::string_view::npos) return d;
        int offset = 0;
        if (text[zone] != 'Z') {
            int hm[2];
            if (Scan(text.substr(zone + 1), "%02d:%02d", hm, 2) < 2) {
                // An offset that does not read still says UTC when the text ends in "Z".
                return text.back() == 'Z' ? ToLocalFromOffset(d, 0) : d;
            }
            offset = hm[0] * 60 + hm[1];
            if (text[zone] == '-') offset = -offset;
        }
        DateTime local = ToLocalFromOffset(d, offset);
        // A time written here carries this computer's offset in whole minutes. Where that
        // is no exact offset (the local mean time before 1894 is +00:29:46) or the time
        // does not exist (the hour skipped in spring), converting would move it; the
        // offset the writer gives those fields means they are meant as they stand.
        if (local != d && LocalUtcOffsetMinutes(d) == offset) return d;
        return local;
    }
    if (text.size() > 10 || text.empty()) return {};
    if (Scan(text, "%04d-%02d-%02d", v, 3) == 3) return DateTime::Date(v[0], v[1], v[2]);
    if (Scan(text, "%02d:%02d:%02d", v, 3) == 3)
        return DateTime::Make(1900, 1, 1, v[0], v[1], v[2]);
    return {};
}

DateTime ParseSoapDate(std::string_view text) {
    if (text.size() <= 18) return ParseSoapDateTime(text);
    // A long text is valid exactly when its six numbers read (ParseSoapDateTime then
    // converts them, which a calendar date does without).
    int v[7] = {0, 0, 0, 0, 0, 0, 0};
    const int n = ScanDateTime(text, v);
    if (n < 6) return {};
    return DateTime::Make(v[0], v[1], v[2], v[3], v[4], v[5], n > 6 ? v[6] : 0);
}

}  // namespace korvane
