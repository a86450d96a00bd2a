#pragma once

#include <functional>
#include <string>
#include <vector>

#include "printing/PageCanvas.h"

namespace korvane {

// Sits between the layouts and a device. It keeps each page's drawing until the page
// ends; lines that would fall below the device's printable bottom move to a further
// page, under a new page header, starting where the headings of a list's later pages
// stand. A block (a group with its members, the statistics) moves as a whole when it
// does not start the page. A device without a bottom gets every page as drawn.
class PageOverflow : public PageCanvas {
public:
    // `header` draws the page header on the device.
    PageOverflow(PageCanvas& device, std::function<void(PageCanvas&)> header);

    FontRole SelectFont(FontRole role) override;
    FontRole SelectedFont() const override { return font_; }
    void Text(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextWidthIn(FontRole role, std::string_view text) override;
    void TextRight(int x, int y, std::string_view text) override;
    void TextCenter(int x, int y, std::string_view text) override;
    void DrawRule(int y) override;
    void DrawLine(int x1, int y1, int x2, int y2, int width) override;
    void EndPage() override;
    void BeginBlock() override;
    int PrintableBottom() const override { return device_.PrintableBottom(); }

    // Where moved lines start on the further page.
    static constexpr int kContinueY = -200;

private:
    enum class Kind { Font, Left, Right, Center, Rule, Line, Block };
    struct Op {
        Kind kind;
        FontRole font;  // the font selected (Font) or in effect (drawing)
        int x = 0;
        int y = 0;  // a line's y: its higher end
        std::string text;
        int x2 = 0;  // a line's other end, down by dy, and its width
        int dy = 0;
        int width = 0;
    };
    void Add(Kind kind, int x, int y, std::string_view text);
    void Replay(const Op& op, int dy);
    // The highest y from which on the page's lines move, or nothing to move.
    bool FindCut(const std::vector<Op>& ops, int bottom, int& cutY) const;

    PageCanvas& device_;
    std::function<void(PageCanvas&)> header_;
    FontRole font_ = FontRole::Small;
    std::vector<Op> ops_;
};

// Height of a line of text in the font: the character height plus the descent below it.
int LineHeight(FontRole role);

}  // namespace korvane
