#include "core/Collation.h"

#include "core/Text.h"

namespace korvane {

namespace {

// Primary weights: the part separator below a space, a space below the other signs,
// those below digits and digits below letters.
constexpr char kSeparator = '\0';
constexpr char kSpace = '\1';
constexpr char kSign = '\2';
constexpr char kLetterOffset = 0x20;

// The base letter of a lower-case Windows-1252 letter, 0 for a sign.
char BaseLetter(unsigned char lower) {
    // 0xE0..0xFF: à á â ã ä å æ ç è é ê ë ì í î ï ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    static constexpr char kBase[] = "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9'))
        return static_cast<char>(lower);
    if (lower >= 0xE0) return kBase[lower - 0xE0];
    if (lower == 0x9A) return 's';  // š
    if (lower == 0x9E) return 'z';  // ž
    return 0;
}

// Letters written as two: ß, æ, œ.
const char* Expansion(unsigned char lower) {
    switch (lower) {
        case 0xDF:
            return "ss";
        case 0xE6:
            return "ae";
        case 0x9C:
            return "oe";
        default:
            return nullptr;
    }
}

}  // namespace

CollationKey::CollationKey(std::string_view text) {
    Append(text);
}

CollationKey::CollationKey(std::initializer_list<std::string_view> parts) {
    bool first = true;
    for (std::string_view part : parts) {
        if (!first) {
            primary_ += kSeparator;
            secondary_ += kSeparator;
            tertiary_ += kSeparator;
            bytes_ += kSeparator;
        }
        first = false;
        Append(part);
    }
}

void CollationKey::Append(std::string_view text) {
    primary_.reserve(primary_.size() + text.size());
    bytes_ += text;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const unsigned char lower = LowerCp1252(b);
        const char caseWeight = lower != b ? '\1' : '\0';
        if (const char* letters = Expansion(lower)) {
            for (const char* l = letters; *l; ++l) {
                primary_ += static_cast<char>(*l + kLetterOffset);
                secondary_ += '\1';
                tertiary_ += caseWeight;
            }
            continue;
        }
        const char base = BaseLetter(lower);
        if (base) {
            primary_ += static_cast<char>(base + kLetterOffset);
            secondary_ += static_cast<char>(base != static_cast<char>(lower) ? 1 : 0);
        } else {
            primary_ += b == ' ' ? kSpace : kSign;
            secondary_ += c;
        }
        tertiary_ += caseWeight;
    }
}

std::strong_ordering Collate(std::string_view a, std::string_view b) {
    return CollationKey(a) <=> CollationKey(b);
}

}  // namespace korvane
