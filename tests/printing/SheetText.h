#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "printing/FontMetrics.h"
#include "printing/PageCanvas.h"
#include "printing/PageOverflow.h"

namespace korvane::test {

// One drawn text of a recorded page with its extent, as the print font measures it.
struct Extent {
    int left;
    int right;
    int y;
    FontRole font;
    std::string text;
};

inline FontRole RoleNamed(const std::string& name) {
    for (int r = 0; r < kFontRoles; ++r)
        if (name == FontRoleName(static_cast<FontRole>(r))) return static_cast<FontRole>(r);
    return FontRole::Small;
}

// The texts of a page's recorded lines (RecordingCanvas), in drawing order.
inline std::vector<Extent> Extents(const std::vector<std::string>& page) {
    std::vector<Extent> out;
    FontRole font = FontRole::Small;
    for (const std::string& line : page) {
        if (line.rfind("font ", 0) == 0) {
            font = RoleNamed(line.substr(5));
            continue;
        }
        if (line.rfind("text ", 0) != 0) continue;
        char anchor = 0;
        int x = 0;
        int y = 0;
        int used = 0;
        std::sscanf(line.c_str(), "text %c %d %d %n", &anchor, &x, &y, &used);
        const std::string text = line.substr(static_cast<size_t>(used));
        const int w = MeasureText(font, text);
        const int left = anchor == 'L' ? x : anchor == 'R' ? x - w : x - w / 2;
        out.push_back({left, left + w, y, font, text});
    }
    return out;
}

// What a reader would see wrong on a sheet: text outside the page or below its printable
// bottom, and texts of one line that run into each other.
inline std::vector<std::string> Faults(const std::vector<std::string>& page, int bottom) {
    std::vector<std::string> faults;
    const std::vector<Extent> texts = Extents(page);
    for (const Extent& e : texts) {
        if (e.left < 0 || e.right > kPageRight) faults.push_back("outside the page: " + e.text);
        if (bottom < 0 && e.y - LineHeight(e.font) < bottom)
            faults.push_back("below the bottom: " + e.text);
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const Extent& p = texts[a];
            const Extent& q = texts[b];
            if (p.y == q.y && p.left < q.right && q.left < p.right)
                faults.push_back("\"" + p.text + "\" runs into \"" + q.text + "\"");
        }
    return faults;
}

}  // namespace korvane::test
