/*
 * Records each drawing call as one line of text and, given a target canvas, forwards the call
 * there too, so one layout run both prints and leaves a transcript to compare line by line. Pages
 * open lazily: the first operation after construction or after EndPage writes the "page N" line
 * that PageLines later splits on. Text widths and the printable bottom come from the target when
 * there is one, else from the print font's metrics and the bottom passed in.
 */
#include "printing/RecordingCanvas.h"

#include "core/Text.h"
#include "printing/FontMetrics.h"

namespace korvane {

RecordingCanvas::RecordingCanvas(PageCanvas* target, int bottom)
    : target_(target), bottom_(bottom) {}

void RecordingCanvas::StartPageIfNeeded() {
    if (pageOpen_) return;
    pageOpen_ = true;
    // N counts from the pages already ended, so the first page is "page 1".
    lines_.push_back(Format("page %d", pagesEnded_ + 1));
}

FontRole RecordingCanvas::SelectFont(FontRole role) {
    StartPageIfNeeded();
    lines_.push_back(std::string("font ") + FontRoleName(role));
    const FontRole previous = font_;
    font_ = role;
    if (target_) target_->SelectFont(role);
    return previous;
}

// Only records; each public text method forwards to the target itself after calling this.
void RecordingCanvas::AddText(char anchor, int x, int y, std::string_view text) {
    StartPageIfNeeded();
    std::string line = Format("text %c %d %d ", anchor, x, y);
    line.append(text);
    lines_.push_back(std::move(line));
}

void RecordingCanvas::Text(int x, int y, std::string_view text) {
    AddText('L', x, y, text);
    if (target_) target_->Text(x, y, text);
}

// Measures in the font last selected here, which matches the target's because SelectFont forwards
// every change.
int RecordingCanvas::TextWidth(std::string_view text) {
    return TextWidthIn(font_, text);
}

int RecordingCanvas::TextWidthIn(FontRole role, std::string_view text) {
    if (target_) return target_->TextWidthIn(role, text);
    // Without a device: the print font's own widths, so that fitted texts come out as
    // they do on paper.
    return MeasureText(role, text);
}

void RecordingCanvas::TextRight(int x, int y, std::string_view text) {
    AddText('R', x, y, text);
    if (target_) target_->TextRight(x, y, text);
}

void RecordingCanvas::TextCenter(int x, int y, std::string_view text) {
    AddText('C', x, y, text);
    if (target_) target_->TextCenter(x, y, text);
}

void RecordingCanvas::DrawRule(int y) {
    StartPageIfNeeded();
    lines_.push_back(Format("rule %d", y));
    if (target_) target_->DrawRule(y);
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2, int width) {
    StartPageIfNeeded();
    lines_.push_back(Format("line %d %d %d %d %d", x1, y1, x2, y2, width));
    if (target_) target_->DrawLine(x1, y1, x2, y2, width);
}

void RecordingCanvas::EndPage() {
    // Opening the page first gives a page with no drawing its own "page" line as well, so it still
    // appears in PageLines.
    StartPageIfNeeded();
    pageOpen_ = false;
    ++pagesEnded_;
    if (target_) target_->EndPage();
}

void RecordingCanvas::BeginBlock() {
    if (target_) target_->BeginBlock();
}

int RecordingCanvas::PrintableBottom() const {
    return target_ ? target_->PrintableBottom() : bottom_;
}

std::vector<std::string> RecordingCanvas::PageLines(int n) const {
    std::vector<std::string> out;
    const std::string start = Format("page %d", n);
    bool inside = false;
    for (const std::string& line : lines_) {
        // Every "page" line switches the state, so only lines between "page n" and the next "page"
        // line are kept.
        if (line.rfind("page ", 0) == 0) {
            inside = line == start;
            continue;
        }
        if (inside) out.push_back(line);
    }
    return out;
}

std::string RecordingCanvas::Joined() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace korvane
