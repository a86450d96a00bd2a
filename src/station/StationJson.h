#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The stations' requests are small flat JSON objects: every value a string, a whole
// number, true or false, or a list of strings. This reads exactly that and refuses
// anything else (nesting, duplicate keys, text that is not UTF-8), so that a request
// never reaches the rules half understood.
class JsonObject {
public:
    // Nullopt when `text` is not such an object.
    static std::optional<JsonObject> Parse(std::string_view text);

    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    // The value as the page sends it: a string, or a number given as digits. Nullopt for
    // a missing key or a value of another kind.
    std::optional<std::string> Text(const std::string& key) const;
    std::optional<bool> Flag(const std::string& key) const;
    // A list of strings; an absent key is an empty list, another kind nullopt.
    std::optional<std::vector<std::string>> Texts(const std::string& key) const;

private:
    struct Value {
        enum Kind { kString, kNumber, kBool, kList } kind = kString;
        std::string text;
        bool flag = false;
        std::vector<std::string> list;
    };
    std::map<std::string, Value> values_;
};

// Builds the answers: keys and values are program texts (UTF-8), escaped as JSON needs
// and with "<" escaped too, so that no answer can close a script in a page.
class JsonWriter {
public:
    JsonWriter& Begin();  // "{"
    JsonWriter& End();    // "}"
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Number(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& BeginList();
    JsonWriter& EndList();
    // A key and its value in one.
    JsonWriter& Field(std::string_view key, std::string_view value) {
        return Key(key).String(value);
    }
    JsonWriter& Field(std::string_view key, const char* value) { return Key(key).String(value); }
    JsonWriter& Field(std::string_view key, long long value) { return Key(key).Number(value); }
    JsonWriter& Field(std::string_view key, int value) { return Key(key).Number(value); }
    JsonWriter& Field(std::string_view key, bool value) { return Key(key).Bool(value); }
    const std::string& Text() const { return out_; }

private:
    void Separate();
    std::string out_;
    // After "{" or "[" or a key: no comma before the next item.
    bool first_ = true;
};

// The JSON string of `text` with its quotes.
std::string JsonString(std::string_view text);

}  // namespace korvane
