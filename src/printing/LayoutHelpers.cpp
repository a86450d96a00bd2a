#include "printing/LayoutHelpers.h"

#include <algorithm>

#include "core/Text.h"
#include "lists/RanglistenZeilen.h"
#include "printing/SheetPlan.h"

namespace korvane::layout {

namespace {

// The title of a continuation sheet, between the page header and the headings at -200.
constexpr int kFortsetzungY = -132;
constexpr const char* kFortsetzung = " (Fortsetzung)";

// The fonts a cell's text may take, largest first, down to the smallest that is still
// read with ease.
constexpr FontRole kCellFonts[] = {FontRole::Row, FontRole::Detail, FontRole::Small,
                                   FontRole::Compact};
// Arial's ascent, in thousandths of its height.
constexpr int kAscent = 905;

}  // namespace

std::string U(const std::string& record) {
    return RecordToUtf8(record);
}

LayoutFonts::~LayoutFonts() {
    if (selected_) canvas_.SelectFont(previous_);
}

void LayoutFonts::Select(FontRole role) {
    const FontRole previous = canvas_.SelectFont(role);
    if (!selected_) previous_ = previous;
    selected_ = true;
}

void FitLeft(PageCanvas& canvas, int x, int y, const std::string& text, int right) {
    const int width = right - x;
    if (canvas.TextWidth(text) <= width) {
        canvas.Text(x, y, text);
        return;
    }
    const int height = FontHeight(canvas.SelectedFont());
    FontRole role = FontRole::Compact;
    for (FontRole smaller : kCellFonts)
        if (FontHeight(smaller) < height && canvas.TextWidthIn(smaller, text) <= width) {
            role = smaller;
            break;
        }
    if (FontHeight(role) >= height) {  // the selected font is the smallest already
        canvas.Text(x, y, FitTextMiddle(canvas, text, width));
        return;
    }
    // The smaller text stands on the row's baseline.
    const int down = (height - FontHeight(role)) * kAscent / 1000;
    FontScope font(canvas, role);
    canvas.Text(x, y - down, FitTextMiddle(canvas, text, width));
}

int DrawTitle(PageCanvas& canvas, LayoutFonts& fonts, const Sheet& sheet,
              const std::string& title) {
    if (sheet.number == 1) {
        fonts.Select(FontRole::Title);
        if (canvas.TextWidth(title) > kPageRight) {
            fonts.Select(FontRole::Subtitle);
            canvas.Text(0, -200, FitTextMiddle(canvas, title, kPageRight));
        } else {
            canvas.Text(0, -200, title);
        }
        return -350;
    }
    fonts.Select(FontRole::Subtitle);
    canvas.Text(
        0, kFortsetzungY,
        FitTextMiddle(canvas, title, kPageRight - canvas.TextWidth(kFortsetzung)) + kFortsetzung);
    return -200;
}

void DrawRank(PageCanvas& canvas, size_t position, int y, int right) {
    const std::string rank = RangCell(position);
    if (canvas.TextWidth(rank) <= 80) {
        canvas.TextRight(right, y, rank);
        return;
    }
    FontScope small(canvas, FontRole::Small);
    canvas.TextRight(std::max(right, right - 80 + canvas.TextWidth(rank)), y, rank);
}

}  // namespace korvane::layout
