/*
 * Converts text between Windows-1252 record bytes and UTF-8 program text, including the decimal
 * character references that carry characters the code page lacks. It also formats and parses
 * numbers independently of the locale and offers ASCII and Windows-1252 case helpers, trimming and
 * path splitting. Utf8ToCp1252 decodes with NextUtf8, maps with UnicodeToCp1252 and falls back to
 * AppendCharReference. RecordToUtf8 reverses this, decoding bytes with Cp1252ToUnicode and
 * emitting with AppendUtf8. The one kHigh table serves both directions, so a round trip gives back
 * the same bytes.
 */
#include "core/Text.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <vector>

namespace korvane {

namespace {

// Switches the calling thread to the "C" locale for as long as it lives, so numbers
// keep the decimal point whatever locale the process or a toolkit has set.
class CNumbers {
public:
    // The "C" locale object is made once per process by the function-local static; if newlocale
    // fails, previous_ stays null and the thread locale is left alone.
    CNumbers() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (c) previous_ = uselocale(c);
    }
    ~CNumbers() {
        if (previous_) uselocale(previous_);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    // Null means no switch took place, so the destructor restores nothing.
    locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace

// Formats into a 256-byte stack buffer first; vsnprintf returns the full length without the
// terminator, so a 300-character result gives n = 300, a 301-byte string is filled on the second
// pass and then cut to 300. A negative n (a formatting error) gives the empty text.
std::string FormatV(const char* format, va_list args) {
    CNumbers numbers;
    char small[256];
    va_list copy;
    // A copy is consumed here because `args` is needed again for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatV(format, args);
    va_end(args);
    return s;
}

// Skips leading blanks, reads an optional sign and then the digits, and stops at the first other
// character: "  -12abc" gives -12 and "" gives 0.
int ParseIntText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Growth stops once the value exceeds INT_MAX + 1, so the long long stays far below its
        // limit while the remaining digits are still consumed. "-2147483648" keeps 2147483648 and
        // negates it to INT_MIN exactly; "99999999999" clamps to INT_MAX.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

namespace {
// Code points of the bytes 0x80..0x9F; 0 marks the unassigned ones.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
}  // namespace

// Bytes outside 0x80..0x9F are their own code point; inside that range a zero table entry makes
// the byte stand for itself.
char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        char32_t cp = kHigh[byte - 0x80];
        return cp ? cp : byte;
    }
    return byte;
}

// A reverse search through the table; the `cp != 0` test keeps the zero entries from matching
// anything.
int UnicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp && cp != 0) return 0x80 + i;
    // Mirrors Cp1252ToUnicode, so a code point equal to an unassigned byte maps back to that byte;
    // assigned bytes in this range give -1 for their own value.
    if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0) return static_cast<int>(cp);
    return -1;
}

// Picks 1 to 4 bytes by the size of the code point, e.g. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The extra quarter is a size guess; text with many high bytes may still reallocate.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char c : bytes) AppendUtf8(out, Cp1252ToUnicode(c));
    return out;
}

// At "&#" up to eight digits are read and must end in ';'. "&#20013;" is above 255, so U+4E2D is
// appended and `i` jumps to the ';', which the loop increment skips. "&#60;" is not valid, so only
// the '&' is copied and the scan resumes at '#'.
std::string RecordToUtf8(std::string_view record) {
    std::string out;
    out.reserve(record.size() + record.size() / 4);
    for (size_t i = 0; i < record.size(); ++i) {
        if (record[i] == '&' && i + 3 < record.size() && record[i + 1] == '#') {
            size_t end = i + 2;
            char32_t cp = 0;
            while (end < record.size() && end < i + 10 && record[end] >= '0' && record[end] <= '9')
                cp = cp * 10 + static_cast<char32_t>(record[end++] - '0');
            // Only what the data file holds as a reference is one: a character above
            // 255, or the euro sign's byte that the writer turns into the euro's own
            // reference. Anything below was typed as it stands ("&#60;b&#62;", "&#0;").
            bool valid = end > i + 2 && end < record.size() && record[end] == ';' &&
                         (cp > 0xFF || cp == 0x80) && cp <= 0x10FFFF &&
                         (cp < 0xD800 || cp > 0xDFFF);
            // This replacement takes effect only when the reference is valid; 128 stands for the
            // character of Windows-1252 byte 0x80.
            if (cp == 0x80) cp = Cp1252ToUnicode(0x80);
            if (valid) {
                AppendUtf8(out, cp);
                i = end;
                continue;
            }
        }
        // Everything else is one byte decoded through the code page.
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(record[i])));
    }
    return out;
}

// The lead byte fixes the length. When a continuation byte is missing at position k, only k bytes
// are consumed, so the next call starts at the offending byte: "\xC3(" gives U+FFFD and then '('.
char32_t NextUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    size_t len = 1;
    if (c < 0x80) {
        cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        len = 2;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        len = 3;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        len = 4;
    } else {
        cp = 0xFFFD;  // stray continuation byte
    }
    if (len > 1) {
        // A sequence truncated by the end of the text consumes all remaining bytes.
        if (i + len > s.size()) {
            cp = 0xFFFD;
            len = s.size() - i;
        } else {
            for (size_t k = 1; k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    cp = 0xFFFD;
                    len = k;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
    }
    i += len;
    return cp;
}

// Code points that the code page cannot hold become references, e.g. U+4E2D becomes "&#20013;".
std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = NextUtf8(s, i);
        int b = UnicodeToCp1252(cp);
        if (b >= 0)
            out += static_cast<char>(b);
        else
            AppendCharReference(out, cp);
    }
    return out;
}

// The buffer is prefilled with "&#00" and the digits start one or two places later for small
// values: 38 gives n = 3 and "&#038;", 5 gives "&#005;", 8364 gives "&#8364;". Sixteen bytes fit
// the ten digits of any uint32_t.
void AppendCharReference(std::string& out, char32_t cp) {
    char buf[16] = {'&', '#', '0', '0'};
    size_t n = 2 + (cp < 100) + (cp < 10);
    n = static_cast<size_t>(
        std::to_chars(buf + n, buf + sizeof buf, static_cast<uint32_t>(cp)).ptr - buf);
    buf[n++] = ';';
    out.append(buf, n);
}

// The text before `begin` is never touched, and each search resumes after the last replacement:
// "aaa" with "aa" replaced by "b" gives "ba".
void ReplaceAll(std::string& text, std::string_view from, std::string_view to, size_t begin) {
    if (from.empty() || begin > text.size()) return;
    size_t pos = text.find(from, begin);
    if (pos == std::string::npos) return;
    // One pass into a new tail: replacing in place would move the rest once per hit.
    std::string tail;
    tail.reserve(text.size() - begin);
    size_t last = begin;
    for (; pos != std::string::npos; pos = text.find(from, last)) {
        tail.append(text, last, pos - last);
        tail.append(to);
        last = pos + from.size();
    }
    tail.append(text, last, std::string::npos);
    text.resize(begin);
    text += tail;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

// With equal lengths, a case-free prefix match is full equality.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

unsigned char LowerCp1252(unsigned char c) {
    // The range 0xC0..0xDE moves down by 0x20, except 0xD7.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;  // Š Œ Ž
    if (c == 0x9F) return 0xFF;                                // Ÿ
    return c;
}

// Compares byte by byte, so it applies to record bytes, not to UTF-8 text.
bool EqualsNoCaseRecord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerCp1252(static_cast<unsigned char>(a[i])) !=
            LowerCp1252(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
    return true;
}

// Returns a view into `text`, so the caller's text must outlive it; text made only of `chars`
// gives an empty view.
std::string_view Trim(std::string_view text, std::string_view chars) {
    size_t begin = text.find_first_not_of(chars);
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(chars);
    return text.substr(begin, end - begin + 1);
}

// Keeps the separator: "a/b\\c.txt" gives "a/b\\", and a path without one gives "".
std::string FolderOf(std::string_view path) {
    size_t pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

// A path ending in a separator gives the empty name.
std::string FileNameOf(std::string_view path) {
    size_t pos = path.find_last_of("/\\");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

}  // namespace korvane
