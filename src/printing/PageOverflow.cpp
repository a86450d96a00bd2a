/*
 * Records each page's drawing as operations stamped with the font in effect, and replays them on
 * the device only when the page ends. Widths are asked of the device in the recorded font, so
 * layouts measure as if drawing directly. At EndPage, FindCut finds the highest y from which lines
 * reach below the printable bottom. Lines above it are replayed and the device page ends. The
 * header is drawn, and the rest is shifted up to kContinueY and checked again.
 */
#include "printing/PageOverflow.h"

#include <limits>
#include <utility>

namespace korvane {

// Example: the row font's 40 gives 45; the compact font's 25 gives 28 by integer division.
int LineHeight(FontRole role) {
    // Arial's cell is about 9/8 of its character height.
    return FontHeight(role) * 9 / 8;
}

PageOverflow::PageOverflow(PageCanvas& device, std::function<void(PageCanvas&)> header)
    : device_(device), header_(std::move(header)) {}

void PageOverflow::Add(Kind kind, int x, int y, std::string_view text) {
    ops_.push_back(Op{kind, font_, x, y, std::string(text)});
}

// Only recorded: the device's selection changes when this op is replayed in order with the texts,
// and until then font_ is what TextWidth measures with.
FontRole PageOverflow::SelectFont(FontRole role) {
    const FontRole previous = font_;
    font_ = role;
    Add(Kind::Font, 0, 0, {});
    return previous;
}

void PageOverflow::Text(int x, int y, std::string_view text) {
    Add(Kind::Left, x, y, text);
}

int PageOverflow::TextWidth(std::string_view text) {
    return device_.TextWidthIn(font_, text);
}

int PageOverflow::TextWidthIn(FontRole role, std::string_view text) {
    return device_.TextWidthIn(role, text);
}

void PageOverflow::TextRight(int x, int y, std::string_view text) {
    Add(Kind::Right, x, y, text);
}

void PageOverflow::TextCenter(int x, int y, std::string_view text) {
    Add(Kind::Center, x, y, text);
}

void PageOverflow::DrawRule(int y) {
    Add(Kind::Rule, 0, y, {});
}

void PageOverflow::DrawLine(int x1, int y1, int x2, int y2, int width) {
    // Kept by its higher end, so that the line moves as a whole.
    if (y2 > y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // After the swap dy = y1 - y2 is never negative, and Replay draws the other end at y - dy.
    ops_.push_back(Op{Kind::Line, font_, x1, y1, {}, x2, y1 - y2, width});
}

void PageOverflow::BeginBlock() {
    Add(Kind::Block, 0, 0, {});
}

void PageOverflow::Replay(const Op& op, int dy) {
    switch (op.kind) {
        case Kind::Font:
            device_.SelectFont(op.font);
            break;
        case Kind::Left:
            device_.Text(op.x, op.y + dy, op.text);
            break;
        case Kind::Right:
            device_.TextRight(op.x, op.y + dy, op.text);
            break;
        case Kind::Center:
            device_.TextCenter(op.x, op.y + dy, op.text);
            break;
        case Kind::Rule:
            device_.DrawRule(op.y + dy);
            break;
        case Kind::Line:
            device_.DrawLine(op.x, op.y + dy, op.x2, op.y + dy - op.dy, op.width);
            break;
        case Kind::Block:
            break;
    }
}

// An op falls off when its lowest point is below bottom: a rule reaches 43 below its y, a line its
// lower end plus half its width, a text its line height. Example: a row-font text at -2700 reaches
// -2745, so with a bottom of -2720 the cut is at -2700 or higher.
bool PageOverflow::FindCut(const std::vector<Op>& ops, int bottom, int& cutY) const {
    auto isDrawing = [](const Op& op) { return op.kind != Kind::Font && op.kind != Kind::Block; };
    auto lowest = [](const Op& op) {
        if (op.kind == Kind::Rule) return op.y - 43;
        if (op.kind == Kind::Line) return op.y - op.dy - op.width / 2;
        return op.y - LineHeight(op.font);
    };
    cutY = std::numeric_limits<int>::min();
    for (const Op& op : ops)
        if (isDrawing(op) && lowest(op) < bottom && op.y > cutY) cutY = op.y;
    if (cutY == std::numeric_limits<int>::min()) return false;
    // A block that starts above the cut moves with it, unless it starts the page's
    // content (then moving it gains nothing).
    int blockStart = std::numeric_limits<int>::min();
    bool inBlock = false;
    // Walks in drawing order: blockStart is the y of the first drawing op after the latest block
    // mark, and the first op at or below the cut decides which block is pulled along.
    for (const Op& op : ops) {
        if (op.kind == Kind::Block) {
            inBlock = true;
            blockStart = std::numeric_limits<int>::min();
            continue;
        }
        if (!isDrawing(op)) continue;
        if (inBlock && blockStart == std::numeric_limits<int>::min()) blockStart = op.y;
        if (op.y <= cutY) {
            if (inBlock && blockStart > cutY && blockStart < kContinueY) cutY = blockStart;
            break;
        }
    }
    // Lines already at the top of a page cannot gain by moving.
    return cutY < kContinueY;
}

// A device whose bottom is 0 skips the loop and gets the page as drawn; otherwise it ends when
// nothing falls off or the cut is at or above kContinueY.
void PageOverflow::EndPage() {
    std::vector<Op> page = std::move(ops_);
    ops_.clear();
    const int bottom = device_.PrintableBottom();
    int cutY = 0;
    while (bottom < 0 && FindCut(page, bottom, cutY)) {
        std::vector<Op> rest;
        for (const Op& op : page) {
            const bool drawing = op.kind != Kind::Font && op.kind != Kind::Block;
            if (!drawing || op.y > cutY) Replay(op, 0);
            // Font changes go to both pages, so every moved line keeps its font.
            if (!drawing || op.y <= cutY) rest.push_back(op);
        }
        device_.EndPage();
        header_(device_);
        // Example: a cut at -2700 gives dy = 2500, so the first moved line stands at -200 and the
        // lines below keep their distances.
        const int dy = kContinueY - cutY;
        for (Op& op : rest)
            if (op.kind != Kind::Font && op.kind != Kind::Block) op.y += dy;
        page = std::move(rest);
    }
    for (const Op& op : page) Replay(op, 0);
    device_.EndPage();
}

}  // namespace korvane
