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
    canvas.Text(x, y, FitText(canvas, text, right - x));
}

int DrawTitle(PageCanvas& canvas, LayoutFonts& fonts, const Sheet& sheet,
              const std::string& title) {
    if (sheet.number == 1) {
        fonts.Select(FontRole::Title);
        if (canvas.TextWidth(title) > kPageRight) {
            fonts.Select(FontRole::Subtitle);
            canvas.Text(0, -200, FitText(canvas, title, kPageRight));
        } else {
            canvas.Text(0, -200, title);
        }
        return -350;
    }
    fonts.Select(FontRole::Subtitle);
    canvas.Text(0, kFortsetzungY,
                FitText(canvas, title, kPageRight - canvas.TextWidth(kFortsetzung)) + kFortsetzung);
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
