/*
 * Folds record text, which is bytes that may hold decimal character references, into a lower-case,
 * accent-free search form. A 256-entry table built at compile time does the folding, and
 * ListFilter then picks list rows by substring search in that form. ListFilter keeps one folded
 * string per row. Invalidate drops these strings, Matching builds them when a search first needs
 * them, and UpdateRow and Reorder keep them aligned with the rows between fills. SetText folds the
 * query with the same function, so query and rows compare in one form.
 */
#include "forms/ListFilter.h"

#include <array>

#include "core/Text.h"

namespace korvane {

namespace {

// The search form of one byte: up to two characters.
struct Folded {
    // One or two output bytes; length tells how many of text are used.
    char text[2];
    unsigned char length;
};

constexpr Folded One(char c) {
    return {{c, 0}, 1};
}
constexpr Folded Two(char a, char b) {
    return {{a, b}, 2};
}

// Later assignments override earlier ones. The table starts as identity, then gets control bytes,
// ASCII capitals and the accented upper block, and finally the two-letter and single special
// entries.
constexpr std::array<Folded, 256> MakeByteTable() {
    std::array<Folded, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = One(static_cast<char>(b));
    for (int b = 0; b < 0x20; ++b) t[b] = One(' ');
    for (int b = 'A'; b <= 'Z'; ++b) t[b] = One(static_cast<char>(b + 0x20));
    // À..ß and à..ÿ: upper and lower case lie 0x20 apart; '-' keeps × and ÷, '?' is
    // set below.
    constexpr std::string_view kLatin1 = "aaaaaa?ceeeeiiiidnooooo-ouuuuy??";
    for (size_t i = 0; i < kLatin1.size(); ++i) {
        // A skipped position keeps its identity mapping from the first loop, or gets its value
        // from an assignment below.
        if (kLatin1[i] == '-' || kLatin1[i] == '?') continue;
        // One string position sets both the upper-case byte and its lower-case partner 0x20
        // higher.
        t[0xC0 + i] = t[0xE0 + i] = One(kLatin1[i]);
    }
    t[0xC6] = t[0xE6] = Two('a', 'e');
    t[0xDE] = t[0xFE] = Two('t', 'h');
    t[0xDF] = Two('s', 's');
    t[0xFF] = t[0x9F] = One('y');
    t[0x83] = One('f');  // ƒ
    t[0x8A] = t[0x9A] = One('s');
    t[0x8C] = t[0x9C] = Two('o', 'e');
    t[0x8E] = t[0x9E] = One('z');
    t[0xA0] = One(' ');
    return t;
}

constexpr std::array<Folded, 256> kByteTable = MakeByteTable();

// Base letters of Latin Extended-A (U+0100..U+017F); '1' stands for "ij", '2' for "oe".
constexpr std::string_view kLatinExtendedA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii11jjkkkllllllllllnnnnnnnnnoooooo22rrrrrr"
    "ssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
// Ensures that the index cp - 0x100 used below stays inside the string.
static_assert(kLatinExtendedA.size() == 0x80);

void AppendFolded(std::string& out, const Folded& f) {
    out += f.text[0];
    if (f.length == 2) out += f.text[1];
}

// The search form of a referenced code point; false when it has none of its own.
bool AppendCodePoint(std::string& out, char32_t cp) {
    // A character that Windows-1252 can hold folds exactly like its raw byte, so a reference and
    // the byte itself are found alike.
    const int byte = UnicodeToCp1252(cp);
    if (byte >= 0) {
        AppendFolded(out, kByteTable[static_cast<size_t>(byte)]);
        return true;
    }
    char base = 0;
    if (cp >= 0x100 && cp < 0x180) base = kLatinExtendedA[cp - 0x100];
    if (cp >= 0x218 && cp <= 0x219) base = 's';  // Ș ș
    if (cp >= 0x21A && cp <= 0x21B) base = 't';  // Ț ț
    // Returning false makes the caller fold the reference text byte by byte instead.
    if (base == 0) return false;
    if (base == '1')
        out += "ij";
    else if (base == '2')
        out += "oe";
    else
        out += base;
    return true;
}

// The length of a decimal character reference "&#NNN;" at text[i], 0 for none.
size_t ReferenceAt(std::string_view text, size_t i, char32_t& cp) {
    // A reference needs at least four bytes from i, as in "&#N;".
    if (i + 3 >= text.size() || text[i] != '&' || text[i + 1] != '#') return 0;
    size_t j = i + 2;
    char32_t value = 0;
    // At most eight digits are read, since j stays below i + 10, so value stays within char32_t. A
    // longer number fails the ';' check and is not taken as a reference.
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9' && j < i + 10; ++j)
        value = value * 10 + static_cast<char32_t>(text[j] - '0');
    if (j == i + 2 || j >= text.size() || text[j] != ';') return 0;
    cp = value;
    // Example: "&#321;" at i reads digits up to j = i + 5, finds ';' there and returns 6.
    return j + 1 - i;
}

}  // namespace

void AppendSearchForm(std::string& out, std::string_view record) {
    for (size_t i = 0; i < record.size(); ++i) {
        const auto byte = static_cast<unsigned char>(record[i]);
        if (byte == '&') {
            char32_t cp = 0;
            const size_t length = ReferenceAt(record, i, cp);
            if (length > 0 && AppendCodePoint(out, cp)) {
                // Adds length - 1 because the loop's ++i steps past the last byte of the
                // reference.
                i += length - 1;
                continue;
            }
        }
        // Any byte that is not part of an accepted reference, including a lone '&', is folded
        // through the table.
        AppendFolded(out, kByteTable[byte]);
    }
}

std::string SearchForm(std::string_view record) {
    std::string out;
    out.reserve(record.size());
    AppendSearchForm(out, record);
    return out;
}

bool ListFilter::SetText(std::string_view record) {
    std::string needle = SearchForm(record);
    // Example: changing the query from "m" to "M" gives the same needle, so this returns false and
    // no refilter is needed.
    if (needle == needle_) return false;
    needle_ = std::move(needle);
    return true;
}

void ListFilter::Invalidate() {
    forms_.clear();
    formsValid_ = false;
}

void ListFilter::UpdateRow(const std::vector<ListRow>& rows, size_t row) {
    // Does nothing before the forms exist or for a row out of range; MakeForms builds every row
    // later.
    if (!formsValid_ || row >= forms_.size() || row >= rows.size()) return;
    std::string& form = forms_[row];
    form.clear();
    size_t length = 0;
    for (const std::string& cell : rows[row].cells) length += cell.size() + 1;
    // The extra eighth leaves room for two-letter folds such as "ss" or "ae".
    form.reserve(length + length / 8);
    for (const std::string& cell : rows[row].cells) {
        AppendSearchForm(form, cell);
        form += '\0';
    }
}

void ListFilter::Reorder(const std::vector<size_t>& order) {
    if (!formsValid_) return;
    std::vector<std::string> reordered;
    reordered.reserve(order.size());
    // order[new] gives the old row. The strings are moved rather than folded again, so every entry
    // of order must be a valid old position.
    for (size_t old : order) reordered.push_back(std::move(forms_[old]));
    forms_ = std::move(reordered);
}

void ListFilter::MakeForms(const std::vector<ListRow>& rows) {
    forms_.assign(rows.size(), std::string());
    // Set before the loop, because UpdateRow returns at once while formsValid_ is false.
    formsValid_ = true;
    for (size_t r = 0; r < rows.size(); ++r) UpdateRow(rows, r);
}

std::vector<int> ListFilter::Matching(const std::vector<ListRow>& rows) {
    std::vector<int> result;
    if (!Active()) {
        result.resize(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) result[r] = static_cast<int>(r);
        return result;
    }
    // A changed row count also forces a rebuild, so forms_ and rows never pair up wrongly.
    if (!formsValid_ || forms_.size() != rows.size()) MakeForms(rows);
    for (size_t r = 0; r < forms_.size(); ++r)
        if (forms_[r].find(needle_) != std::string::npos) result.push_back(static_cast<int>(r));
    return result;
}

}  // namespace korvane
