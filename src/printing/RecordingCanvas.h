#pragma once

#include <string>
#include <vector>

#include "printing/PageCanvas.h"

namespace korvane {

// Records every drawing operation as one line of text, in order:
//   page N                  at the start of each page (counting from 1)
//   font title|row|detail|small|subtitle|urkunde
//   text L|R|C X Y TEXT     L: X is the left edge, R: the right edge, C: the centre
//   rule Y
//   line X1 Y1 X2 Y2 WIDTH
// With a target canvas it draws there as well (text widths then come from the target).
class RecordingCanvas : public PageCanvas {
public:
    // `bottom`: the printable bottom it reports (0: none); a target's wins.
    explicit RecordingCanvas(PageCanvas* target = nullptr, int bottom = 0);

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
    int PrintableBottom() const override;

    const std::vector<std::string>& Lines() const { return lines_; }
    // Pages ended so far.
    int PageCount() const { return pagesEnded_; }
    // The lines of page n (1-based) without its "page" line.
    std::vector<std::string> PageLines(int n) const;
    // All lines joined with '\n' (each line ends with one).
    std::string Joined() const;

private:
    void StartPageIfNeeded();
    void AddText(char anchor, int x, int y, std::string_view text);

    PageCanvas* target_;
    int bottom_;
    FontRole font_ = FontRole::Small;
    bool pageOpen_ = false;
    int pagesEnded_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace korvane
