#pragma once

#include <compare>
#include <initializer_list>
#include <string>
#include <string_view>

namespace korvane {

// Record texts (Windows-1252) in German dictionary order, the one order of every list of
// names the user reads (shooters, sections, groups), decided level by level:
// 1. the letters without accent and case ("ä" as "a", "ß" as "ss", "æ" and "œ" as "ae"
//    and "oe"); a space before the other signs, signs before digits, digits before
//    letters; a text before a longer one that starts with it;
// 2. among texts equal so far, a letter without accent before one with ("ss" before
//    "ß"), signs by their byte;
// 3. then lower case before upper case;
// 4. last the bytes, so that only equal texts compare equal.
// A key is made once per record and compared often while sorting.
class CollationKey {
public:
    explicit CollationKey(std::string_view text);
    // Several texts compared as one at every level, each part before the next ("name",
    // then "first name"): "Meier Zoe" before "Meierhans Anna".
    CollationKey(std::initializer_list<std::string_view> parts);

    std::strong_ordering operator<=>(const CollationKey&) const = default;
    bool operator==(const CollationKey&) const = default;

private:
    void Append(std::string_view text);

    std::string primary_;
    std::string secondary_;
    std::string tertiary_;
    std::string bytes_;
};

// Two record texts in the order of CollationKey.
std::strong_ordering Collate(std::string_view a, std::string_view b);
inline bool CollatesBefore(std::string_view a, std::string_view b) {
    return Collate(a, b) < 0;
}

}  // namespace korvane
