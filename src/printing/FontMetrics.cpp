/*
 * Estimates the printed width of UTF-8 text without a font engine. NextCodePoint decodes the text,
 * Advance looks each code point up in the Latin-1 table or in the sorted Windows-1252 extras, and
 * MeasureText scales the summed em units to the role's font height.
 */
#include "printing/FontMetrics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace korvane {

namespace {

// Advance widths in 1/2048 em of U+0020..U+00FF (0 for the C1 controls and the soft
// hyphen), read once from the font with Qt's font metrics.
constexpr uint16_t kLatin1[224] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196, 0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    569,  682,  1139, 1139, 1139, 1139, 532,  1139, 682,  1509, 758,  1139, 1196, 0,    1509, 1131,
    819,  1124, 682,  682,  682,  1180, 1100, 682,  682,  682,  748,  1139, 1708, 1708, 1708, 1251,
    1366, 1366, 1366, 1366, 1366, 1366, 2048, 1479, 1366, 1366, 1366, 1366, 569,  569,  569,  569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1024, 1139, 1139, 1139, 1139, 569,  569,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1124, 1251, 1139, 1139, 1139, 1139, 1024, 1139, 1024,
};

// The other characters of Windows-1252, by code point.
constexpr std::pair<uint32_t, uint16_t> kWindows1252[] = {
    {0x152, 2048},  {0x153, 1933},  {0x160, 1366}, {0x161, 1024},  {0x178, 1366},  {0x17d, 1251},
    {0x17e, 1024},  {0x192, 1139},  {0x2c6, 682},  {0x2dc, 682},   {0x2013, 1139}, {0x2014, 2048},
    {0x2018, 455},  {0x2019, 455},  {0x201a, 455}, {0x201c, 682},  {0x201d, 682},  {0x201e, 682},
    {0x2020, 1139}, {0x2021, 1139}, {0x2022, 717}, {0x2026, 2048}, {0x2030, 2048}, {0x2039, 682},
    {0x203a, 682},  {0x20ac, 1139}, {0x2122, 2048}};

constexpr uint16_t kUnknown = 1139;

uint16_t Advance(uint32_t cp) {
    // Control characters below U+0020 take no width.
    if (cp < 0x20) return 0;
    if (cp < 0x100) {
        const uint16_t w = kLatin1[cp - 0x20];
        // Zero table entries fall back to kUnknown, except the soft hyphen, which keeps zero
        // width.
        return w != 0 || cp == 0xad ? w : kUnknown;
    }
    const auto* end = std::end(kWindows1252);
    // The binary search needs kWindows1252 sorted by code point; anything outside both tables gets
    // kUnknown.
    const auto* it = std::lower_bound(std::begin(kWindows1252), end, cp,
                                      [](const auto& e, uint32_t c) { return e.first < c; });
    return it != end && it->first == cp ? it->second : kUnknown;
}

// The next code point of UTF-8 text; a stray byte counts as one character.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) return b;
    // The lead byte fixes the count of continuation bytes, and its mask keeps the payload bits:
    // 0xC3 0xA9 gives 0x03, then (0x03 << 6) | 0x29 = U+00E9.
    const int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
    uint32_t cp = b & (0x3f >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A sequence cut short ends at the first byte that is not a continuation, and that byte is
        // then read as the next character.
        if ((c & 0xc0) != 0x80) break;
        cp = (cp << 6) | (c & 0x3f);
        ++i;
    }
    // A lone continuation byte becomes U+FFFD, which measures as kUnknown.
    return extra == 0 ? 0xfffd : cp;
}

}  // namespace

int MeasureText(FontRole role, std::string_view text) {
    int64_t units = 0;
    for (size_t i = 0; i < text.size();) units += Advance(NextCodePoint(text, i));
    // Rounds to the nearest unit: 1100 units at a height of 50 give (55000 + 1024) / 2048 = 27,
    // where the exact 26.86 would truncate to 26. The 64-bit sum keeps long texts from overflowing
    // before the division.
    return static_cast<int>((units * FontHeight(role) + 1024) / 2048);
}

}  // namespace korvane
