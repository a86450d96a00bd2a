#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "printing/FontMetrics.h"
#include "printing/PageCanvas.h"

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

}  // namespace korvane::test
