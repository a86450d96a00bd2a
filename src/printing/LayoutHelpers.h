#pragma once

#include <cstddef>
#include <string>

#include "printing/PageCanvas.h"

namespace korvane {

struct Sheet;

// Drawing steps the printed layouts share.
namespace layout {

// Space kept between a fitted text and the next column: 2.5 mm.
inline constexpr int kGap = 25;

// Record bytes as the canvas takes them.
std::string U(const std::string& record);

// Font selections of one layout; the font selected before it is restored at its end.
class LayoutFonts {
public:
    explicit LayoutFonts(PageCanvas& canvas) : canvas_(canvas) {}
    ~LayoutFonts();
    LayoutFonts(const LayoutFonts&) = delete;
    LayoutFonts& operator=(const LayoutFonts&) = delete;
    void Select(FontRole role);

private:
    PageCanvas& canvas_;
    FontRole previous_ = FontRole::Small;
    bool selected_ = false;
};

// Text with its left edge at x that ends before `right`: whole in the selected font, or
// else whole in the largest smaller cell font that holds it (down to the compact font, on
// the same baseline), or else shortened in the middle in the compact font (FitTextMiddle).
void FitLeft(PageCanvas& canvas, int x, int y, const std::string& text, int right);

// The title: on the first sheet at (0, -200) in the title font, or in the subtitle font
// when that is too wide for the page; on a further sheet with "(Fortsetzung)" in the
// subtitle font above the headings. A title too wide even then is shortened in the
// middle. Returns the y of the column headings.
int DrawTitle(PageCanvas& canvas, LayoutFonts& fonts, const Sheet& sheet, const std::string& title);

// The rank "%d." right-aligned at `right` (80 before the name column). A rank too wide
// for the row's font (thousands of shooters) takes the small font, and moves right into
// the gap before the names only as far as it must to start at `right` - 80.
void DrawRank(PageCanvas& canvas, size_t position, int y, int right = 80);

}  // namespace layout

}  // namespace korvane
