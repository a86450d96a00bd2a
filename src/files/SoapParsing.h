#pragma once

// The parsing rules of SoapMessage that the direct data-file reader applies too, so
// that both take a text the same way.
#include <expat.h>

#include <new>
#include <string>
#include <string_view>

#include "files/SoapMessage.h"

namespace korvane::soap {

inline constexpr std::string_view kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// Pieces of at most this size go to expat at a time: it copies what it is given into a
// buffer of its own, which stays small that way.
inline constexpr size_t kParseChunk = 1 << 20;

// The part of a qualified name after its first ':' (prefixes are ignored).
std::string_view LocalPart(std::string_view name);

// Expat's names and values are short NUL-terminated strings, looked at for every
// element and attribute: these work on them in place, without measuring them first.

// Whether `s` is exactly `expected`.
inline bool Equals(const char* s, std::string_view expected) {
    size_t i = 0;
    for (; i < expected.size(); ++i)
        if (s[i] != expected[i]) return false;
    return s[i] == '\0';
}

inline bool StartsWith(const char* s, std::string_view prefix) {
    for (size_t i = 0; i < prefix.size(); ++i)
        if (s[i] != prefix[i]) return false;
    return true;
}

// Where the local part of a qualified name starts: after its first ':'.
inline const char* LocalStart(const char* name) {
    const char* p = name;
    while (*p != '\0' && *p != ':') ++p;
    return *p == ':' ? p + 1 : name;
}

inline std::string_view LocalPart(const char* name) {
    const char* local = LocalStart(name);
    const char* end = local;
    while (*end != '\0') ++end;
    return {local, static_cast<size_t>(end - local)};
}

// The kind a "type" attribute's value names, after its prefix (None for any other).
inline SoapMessage::Kind KindOfType(const char* value) {
    using Kind = SoapMessage::Kind;
    const char* t = LocalStart(value);
    if (Equals(t, "string")) return Kind::String;
    if (StartsWith(t, "int")) return Kind::Int;
    if (Equals(t, "double") || Equals(t, "float")) return Kind::Double;
    if (Equals(t, "boolean")) return Kind::Boolean;
    if (Equals(t, "base64Binary")) return Kind::Binary;
    if (Equals(t, "dateTime") || Equals(t, "date") || Equals(t, "time")) return Kind::DateTime;
    if (StartsWith(t, "Array")) return Kind::Array;
    return Kind::None;
}

// The kind an element's attributes declare (None: its children decide): an "arrayType"
// makes an array, else the first "type" decides (any prefixes).
class DeclaredKind {
public:
    // One attribute other than "href" and "id".
    void Attribute(const char* name, const char* value) {
        const char* local = LocalStart(name);
        if (Equals(local, "arrayType")) {
            haveArrayType_ = true;
        } else if (!haveType_ && Equals(local, "type")) {
            haveType_ = true;
            type_ = KindOfType(value);
        }
    }
    SoapMessage::Kind Kind() const { return haveArrayType_ ? SoapMessage::Kind::Array : type_; }

private:
    bool haveArrayType_ = false;
    bool haveType_ = false;
    SoapMessage::Kind type_ = SoapMessage::Kind::None;
};

// The namespace of the document element's prefix, as the element itself declares it
// (nothing above it can).
std::string NamespaceOfRoot(std::string_view qname, const XML_Char** attrs);

// Whether a text between tags consists only of characters that make it be dropped
// (white space and control characters other than the tab).
inline bool IsDroppableText(std::string_view utf8) {
    for (unsigned char c : utf8)
        if (!(c <= 8 || (c >= 10 && c <= 13) || c == 32)) return false;
    return true;
}

// Appends expat's UTF-8 text in record form: characters up to 255 as their byte, the
// others as decimal references; every LF becomes CR LF. True when an ampersand was
// written.
bool AppendRecordText(std::string& out, std::string_view utf8);

// The euro sign as its own reference, however it was written, in the element's texts
// from `elementBegin` on: after each kept text that brought an ampersand.
void UnifyEuro(std::string& texts, size_t elementBegin);

// Appends one kept text (expat's UTF-8) of an element in record form to `texts`, where
// the element's earlier texts run from `elementBegin` to the end.
void AppendElementText(std::string& texts, size_t elementBegin, std::string_view utf8);

// The value of a double member's text (atof in the C locale).
double ParseDoubleText(std::string_view text);

// Expat's guard against texts that entities multiply ("billion laughs"), far tighter
// than its defaults: a data file declares no entities, so what they add may come to no
// more than the file itself, counted from its first 64 KiB on.
inline void LimitAmplification(XML_Parser parser) {
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 2.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 64 << 10);
}

template <typename Handler, typename Call>
void Guarded(void* self, Call call) {
    auto& handler = *static_cast<Handler*>(self);
    try {
        call(handler);
    } catch (const std::bad_alloc&) {
        handler.StopOutOfMemory();
    }
}

// Hands expat's element and text events to a handler with Start(name, attributes),
// End() and Text(chars, length). No exception may pass through expat's C frames:
// running out of memory calls the handler's StopOutOfMemory() instead, which stops
// the parser; the caller throws once expat has been freed.
template <typename Handler>
void SetHandlers(XML_Parser parser, Handler& handler) {
    XML_SetUserData(parser, &handler);
    XML_SetElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char** attrs) {
            Guarded<Handler>(self, [&](Handler& h) { h.Start(name, attrs); });
        },
        [](void* self, const XML_Char*) { Guarded<Handler>(self, [](Handler& h) { h.End(); }); });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* s, int len) {
        Guarded<Handler>(self, [&](Handler& h) { h.Text(s, static_cast<size_t>(len)); });
    });
}

}  // namespace korvane::soap
