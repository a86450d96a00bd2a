/*
 * Reads the stations' small flat JSON requests and writes the answers. Reader walks a string_view
 * with a single position and skips whitespace before each token. JsonObject::Parse drives it key
 * by key and returns nullopt at the first thing outside the accepted shape, so a half-read object
 * never comes back. Values are stored by kind in a map, and each accessor hands a value out only
 * as the kind it asks for. JsonWriter appends to one string, and one flag decides whether a comma
 * goes before the next item.
 */
#include "station/StationJson.h"

#include <cstdio>

#include "core/Text.h"

namespace korvane {

namespace {

// The longest string a request may hold; the requests are a few hundred bytes.
constexpr size_t kMaxStringBytes = 4096;

class Reader {
public:
    // Only a view is kept, so the text must outlive the Reader; Parse keeps both in one scope.
    explicit Reader(std::string_view text) : text_(text) {}

    void Space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    // Consumes `c` only when it is the next non-space character; otherwise only the whitespace is
    // consumed.
    bool Take(char c) {
        Space();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        Space();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    bool AtEnd() {
        Space();
        return pos_ == text_.size();
    }
    // substr clamps at the end, so a rest shorter than `word` simply compares unequal. Text such
    // as "trueX" passes here and is refused later at the separator check.
    bool Word(std::string_view word) {
        Space();
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Nullopt for a missing opening quote, a raw control character, an unknown escape, a missing
    // closing quote, an overlong text, or bytes that are not UTF-8.
    std::optional<std::string> String() {
        if (!Take('"')) return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"') return ValidUtf8(out) ? std::optional(out) : std::nullopt;
            if (c < 0x20) return std::nullopt;
            // The length is tested before each further character is read, not after an escape's
            // bytes are appended.
            if (out.size() > kMaxStringBytes) return std::nullopt;
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (pos_ >= text_.size()) return std::nullopt;
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out.push_back(e);
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    auto unit = Hex4();
                    if (!unit) return std::nullopt;
                    char32_t cp = *unit;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (!Word("\\u")) return std::nullopt;
                        auto low = Hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return std::nullopt;
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // A whole number without sign, fraction or exponent: the page sends nothing else.
    std::optional<std::string> Digits() {
        Space();
        const size_t begin = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
        // At most 18 digits, so the text always fits a signed 64-bit number, since 10^18 < 2^63. A
        // sign, fraction or exponent stops the digits, and the separator check after them then
        // fails.
        if (pos_ == begin || pos_ - begin > 18) return std::nullopt;
        return std::string(text_.substr(begin, pos_ - begin));
    }

private:
    // Builds the value four bits per digit and accepts either case, so "00e9" gives 0xE9. A bad
    // digit refuses the whole escape.
    std::optional<char32_t> Hex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<char32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<char32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<char32_t>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return v;
    }

    // NextUtf8 reports a bad sequence as 0xFFFD. Only a 0xFFFD whose bytes are the real three-byte
    // encoding of U+FFFD counts as valid text.
    static bool ValidUtf8(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            const size_t before = i;
            if (NextUtf8(s, i) == 0xFFFD && s.substr(before, i - before) != "\xEF\xBF\xBD")
                return false;
        }
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

// Accepts, for example, {"lizenz":"123","korrektur":false,"bestaetigt":[]}; "{}" is an empty
// object.
std::optional<JsonObject> JsonObject::Parse(std::string_view text) {
    Reader r(text);
    JsonObject object;
    if (!r.Take('{')) return std::nullopt;
    if (!r.Take('}')) {
        do {
            auto key = r.String();
            // A key already present is refused before the new value is read, so duplicate keys
            // never overwrite each other.
            if (!key || !r.Take(':') || object.Has(*key)) return std::nullopt;
            Value v;
            // The first character picks the kind: a quote means a string, the words true or false
            // a flag, "[" a list whose items may only be strings, anything else digits.
            if (r.Peek('"')) {
                auto s = r.String();
                if (!s) return std::nullopt;
                v.text = std::move(*s);
            } else if (r.Word("true")) {
                v.kind = Value::kBool;
                v.flag = true;
            } else if (r.Word("false")) {
                v.kind = Value::kBool;
            } else if (r.Take('[')) {
                v.kind = Value::kList;
                if (!r.Take(']')) {
                    do {
                        auto s = r.String();
                        if (!s) return std::nullopt;
                        v.list.push_back(std::move(*s));
                    } while (r.Take(','));
                    if (!r.Take(']')) return std::nullopt;
                }
            } else {
                // Null, negative numbers and nested objects all end up here and fail because they
                // are not digits.
                auto digits = r.Digits();
                if (!digits) return std::nullopt;
                v.kind = Value::kNumber;
                v.text = std::move(*digits);
            }
            object.values_.emplace(std::move(*key), std::move(v));
        } while (r.Take(','));
        if (!r.Take('}')) return std::nullopt;
    }
    // Any text after the closing brace refuses the whole request.
    if (!r.AtEnd()) return std::nullopt;
    return object;
}

// Numbers come back as their digit text, so the caller applies its own digit limits.
std::optional<std::string> JsonObject::Text(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() ||
        (it->second.kind != Value::kString && it->second.kind != Value::kNumber))
        return std::nullopt;
    return it->second.text;
}

std::optional<bool> JsonObject::Flag(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind != Value::kBool) return std::nullopt;
    return it->second.flag;
}

// An absent key gives an empty list, so optional list fields need no Has check first.
std::optional<std::vector<std::string>> JsonObject::Texts(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::vector<std::string>();
    if (it->second.kind != Value::kList) return std::nullopt;
    return it->second.list;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '<':
                out += "\\u003c";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out.push_back(ch);
                }
        }
    }
    out += '"';
    return out;
}

// Puts a comma only when an item already stands at this level.
void JsonWriter::Separate() {
    if (!first_) out_ += ',';
    first_ = false;
}

JsonWriter& JsonWriter::Begin() {
    Separate();
    out_ += '{';
    first_ = true;
    return *this;
}

// Clearing the flag makes a sibling after this object get its comma. Example: Begin().Field("ok",
// true).Field("a", 1).End() gives {"ok":true,"a":1}.
JsonWriter& JsonWriter::End() {
    out_ += '}';
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::BeginList() {
    Separate();
    out_ += '[';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::EndList() {
    out_ += ']';
    first_ = false;
    return *this;
}

// Setting the flag keeps the value that follows the key from getting a comma.
JsonWriter& JsonWriter::Key(std::string_view key) {
    Separate();
    out_ += JsonString(key);
    out_ += ':';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    Separate();
    out_ += JsonString(value);
    return *this;
}

JsonWriter& JsonWriter::Number(long long value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
}

}  // namespace korvane
