#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/DateTime.h"

namespace korvane {

// Why a text is not a usable SOAP 1.1 message.
enum class SoapParseError {
    None,
    NotWellFormed,  // not XML, or no document element
    NotSoap11,      // the document element is not the SOAP 1.1 envelope
    BodyMissing,    // no Body where it belongs
    BodyEmpty,      // the Body has no child
};

// The message text shown for a parse failure (empty for None).
std::string_view SoapParseErrorText(SoapParseError error);

// A parsed SOAP message in section-5 encoding, read with expat. It keeps just what
// the data files need: element names, the kind an element's attributes declare, its
// text and its element children. Texts are held in the record form: Windows-1252
// bytes, and decimal character references for characters beyond 255.
class SoapMessage {
public:
    using Node = uint32_t;
    static constexpr Node kNone = UINT32_MAX;

    enum class Kind : uint8_t {
        None,
        Int,
        Double,
        Boolean,
        String,
        DateTime,
        Binary,
        Struct,
        Array
    };

    // How strictly a text is taken.
    struct Options {
        // The text must be a whole document; by default a text cut short gives what was
        // read up to the cut (a data file from an interrupted save still loads).
        bool complete = false;
        // Elements nested deeper than this make the text not well-formed; 0: no limit.
        size_t maxDepth = 0;
    };

    // Parses the text: from its first '<' up to its first NUL byte. Then checks the
    // envelope and finds the method element. Running out of memory throws
    // std::bad_alloc, as the standard containers do.
    SoapParseError Parse(std::string_view text) { return Parse(text, Options{}); }
    SoapParseError Parse(std::string_view text, const Options& options);

    // The Body's first child element.
    Node Method() const { return method_; }

    // A member of a struct: the first child element with that local name (prefixes
    // ignored). Multi-references ("href") are followed to the element they name.
    bool HasMember(Node parent, std::string_view name) const;
    int GetInt(Node parent, std::string_view name) const;                   // atoi; 0 by default
    double GetDouble(Node parent, std::string_view name) const;             // atof; 0 by default
    bool GetBool(Node parent, std::string_view name) const;                 // "1" or "true"
    std::string GetString(Node parent, std::string_view name) const;        // empty by default
    std::string_view StringView(Node parent, std::string_view name) const;  // GetString's text
    DateTime GetDateTime(Node parent, std::string_view name) const;         // invalid by default
    DateTime GetCalendarDate(Node parent, std::string_view name) const;     // see ParseSoapDate
    Node GetStruct(Node parent, std::string_view name) const;               // kNone by default
    Node GetArray(Node parent, std::string_view name) const;                // kNone by default

    // Element children in document order (the items of an array).
    Node FirstChild(Node node) const;
    Node NextSibling(Node node) const;
    // The element a multi-reference stands for (itself when it is none; kNone for a
    // reference to nothing).
    Node Resolve(Node node) const;
    // The kind of an element, multi-references followed (None for a reference to
    // nothing).
    Kind KindOf(Node node) const;
    std::string_view LocalName(Node node) const;
    std::string_view Text(Node node) const;

    size_t ElementCount() const { return elements_.size(); }
    // The length of the text parsed last.
    size_t ParsedSize() const { return parsedSize_; }
    // Where the text stopped before the document element was closed (its end, or its
    // first NUL byte), as an offset into the text parsed; none for a whole document.
    std::optional<uint64_t> StoppedEarlyAt() const { return stoppedEarlyAt_; }

private:
    friend class SoapBuilder;

    // Kept small: a data file of 20,000 shooters has about 300,000 elements.
    struct Element {
        Node firstChild = kNone;
        Node nextSibling = kNone;
        uint32_t name = 0;  // index of the interned local name
        uint32_t textOffset = 0;
        uint32_t textLength = 0;
        Kind declared = Kind::None;    // from arrayType or type; None: look at the children
        bool hasHref = false;          // the target is in hrefs_
        bool childrenStarted = false;  // a child element or a kept text came
        bool firstChildIsElement = false;
    };

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameTable = std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>>;

    Node FindMember(Node parent, std::string_view name) const;
    Node MemberOfKind(Node parent, std::string_view name, Kind kind) const;

    std::vector<Element> elements_;
    std::string texts_;
    NameTable nameIds_;
    std::vector<std::string_view> names_;          // views of nameIds_' keys
    std::unordered_map<Node, std::string> hrefs_;  // identifier after '#'; empty: not "#..."
    std::unordered_map<std::string, Node> ids_;    // "id" attributes, first one wins
    Node method_ = kNone;
    std::optional<uint64_t> stoppedEarlyAt_;
    size_t parsedSize_ = 0;
};

// Date-time text of a data file read back into local time (invalid when it does not
// match any of the accepted forms).
DateTime ParseSoapDateTime(std::string_view text);

// A calendar date (a birth date) of a data file: its fields as written, whatever the
// offset, so that a date written in one time zone is the same day in every other.
// Invalid where ParseSoapDateTime is.
DateTime ParseSoapDate(std::string_view text);

}  // namespace korvane
