#include "printing/PageCanvas.h"

#include <vector>

namespace korvane {

namespace {

constexpr const char* kEllipsis = "\u2026";

}  // namespace

const char* FontRoleName(FontRole role) {
    switch (role) {
        case FontRole::Title:
            return "title";
        case FontRole::Row:
            return "row";
        case FontRole::Detail:
            return "detail";
        case FontRole::Subtitle:
            return "subtitle";
        case FontRole::Urkunde:
            return "urkunde";
        case FontRole::Small:
            break;
    }
    return "small";
}

int FontHeight(FontRole role) {
    switch (role) {
        case FontRole::Title:
            return 80;
        case FontRole::Row:
            return 40;
        case FontRole::Detail:
            return 35;
        case FontRole::Subtitle:
            return 50;
        case FontRole::Urkunde:
            return 150;
        case FontRole::Small:
            break;
    }
    return 30;
}

void PageCanvas::TextRight(int x, int y, std::string_view text) {
    Text(x - TextWidth(text), y, text);
}

void PageCanvas::TextCenter(int x, int y, std::string_view text) {
    Text(x - TextWidth(text) / 2, y, text);
}

std::string FitText(PageCanvas& canvas, std::string_view text, int maxWidth) {
    if (canvas.TextWidth(text) <= maxWidth) return std::string(text);
    // Character starts of the UTF-8 text; widths grow with the prefix, so the longest
    // prefix that fits with the ellipsis is found by halving.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) starts.push_back(i);
    auto candidate = [&](size_t chars) {
        std::string prefix(text.substr(0, chars < starts.size() ? starts[chars] : text.size()));
        while (!prefix.empty() && (prefix.back() == ' ' || prefix.back() == '-')) prefix.pop_back();
        return prefix + kEllipsis;
    };
    size_t lo = 0;  // fits (the ellipsis alone is the last resort)
    size_t hi = starts.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (canvas.TextWidth(candidate(mid)) <= maxWidth)
            lo = mid;
        else
            hi = mid;
    }
    return candidate(lo);
}

}  // namespace korvane
