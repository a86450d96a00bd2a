#pragma once

#include <string>
#include <string_view>

namespace korvane {

// The fonts of the printed lists (all Arial; heights without internal leading). The
// subtitle is the title's smaller form: a title too wide for the page, and the title of a
// continuation sheet between the page header and the column headings. The heading of a
// certificate has a font of its own, in the title's style. The compact font is the
// smallest a cell's text takes before it is shortened (2.5 mm, about 7 pt).
enum class FontRole { Title, Row, Detail, Small, Subtitle, Urkunde, Compact };
inline constexpr int kFontRoles = 7;

// "title", "row", "detail", "small", "subtitle", "urkunde", "compact".
const char* FontRoleName(FontRole role);
// Character height in tenths of a millimetre: 80, 40, 35, 30, 50, 150, 25.
int FontHeight(FontRole role);

// Page coordinates: tenths of a millimetre, x from 0 (6 mm from the left paper edge) to
// kPageRight, y from 0 at the top of the printable area and negative downwards. A text's
// position is the top-left corner of its cell.
inline constexpr int kPageRight = 1950;

// The few drawing operations the list layouts need; printers, PDF files and tests
// implement it. Texts are UTF-8.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    // Selects a font and returns the one selected before. A fresh canvas has the small
    // font selected (the device's own font is never drawn with).
    virtual FontRole SelectFont(FontRole role) = 0;
    // The font selected now.
    virtual FontRole SelectedFont() const = 0;
    // Text with its left edge at x.
    virtual void Text(int x, int y, std::string_view text) = 0;
    // Width of the text in the selected font.
    virtual int TextWidth(std::string_view text) = 0;
    // Width of the text in a font, leaving the selection and the drawing as they are.
    virtual int TextWidthIn(FontRole role, std::string_view text) = 0;
    // Text ending at the right edge x: it starts at x minus its width.
    virtual void TextRight(int x, int y, std::string_view text);
    // Text centred on x: it starts at x minus half its width (truncated toward zero).
    virtual void TextCenter(int x, int y, std::string_view text);
    // A black bar from x = 0 to kPageRight between y - 40 and y - 43, just below a
    // heading line at y.
    virtual void DrawRule(int y) = 0;
    // A black straight line `width` thick, centred on the line from (x1, y1) to (x2, y2),
    // with square ends.
    virtual void DrawLine(int x1, int y1, int x2, int y2, int width) = 0;
    // The next drawing goes to a new page.
    virtual void EndPage() = 0;
    // Marks the start of lines that belong together (a group with its members, the
    // statistics): content that falls off the page moves on from there. Draws nothing.
    virtual void BeginBlock() {}
    // The lowest y of the printable area (negative), for content that would fall off the
    // page; 0 when the canvas has no bottom.
    virtual int PrintableBottom() const { return 0; }
};

// The text as it fits into `maxWidth` in the canvas's selected font: unchanged when it
// fits, otherwise cut at a character and ended with "…" (nothing but "…" when not even one
// character fits).
std::string FitText(PageCanvas& canvas, std::string_view text, int maxWidth);

// The text as it fits into `maxWidth` in the canvas's selected font: unchanged when it
// fits, otherwise shortened in the middle, so that names which differ only at their end
// stay apart: the start up to the end of a word, " … ", and the whole words of the end
// that take a little more than half the room ("Pistolen- und … Dübendorf-Gfenn 12"); an
// end of one long word keeps as many of its last characters.
std::string FitTextMiddle(PageCanvas& canvas, std::string_view text, int maxWidth);

// Selects a font for a scope and restores the one selected before, as every layout does.
class FontScope {
public:
    FontScope(PageCanvas& canvas, FontRole role)
        : canvas_(canvas), previous_(canvas.SelectFont(role)) {}
    ~FontScope() { canvas_.SelectFont(previous_); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    PageCanvas& canvas_;
    FontRole previous_;
};

}  // namespace korvane
