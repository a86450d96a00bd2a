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
        case FontRole::Compact:
            return "compact";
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
        case FontRole::Compact:
            return 25;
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

std::string FitTextMiddle(PageCanvas& canvas, std::string_view text, int maxWidth) {
    if (canvas.TextWidth(text) <= maxWidth) return std::string(text);
    // Character starts of the UTF-8 text, and its end.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) starts.push_back(i);
    const size_t n = starts.size();
    starts.push_back(text.size());
    auto piece = [&](size_t from, size_t to) {
        return std::string(text.substr(starts[from], starts[to] - starts[from]));
    };
    // Whether character i starts a word or a part of a double name.
    auto startsPart = [&](size_t i) {
        if (i == 0 || i >= n || text[starts[i]] == ' ') return false;
        const char before = text[starts[i] - 1];
        return before == ' ' || before == '-';
    };
    // The end: whole words and parts while they take at most a little more than half the
    // room; a last word wider than that keeps as much of its end.
    const int tailRoom = maxWidth * 11 / 20;
    size_t tail = n;
    for (size_t i = n; i-- > 1;) {
        if (!startsPart(i)) continue;
        if (canvas.TextWidth(piece(i, n)) > tailRoom) break;
        tail = i;
    }
    if (tail == n)
        while (tail > 1 && canvas.TextWidth(piece(tail - 1, n)) <= tailRoom) --tail;
    const std::string end = std::string(kEllipsis) + (startsPart(tail) ? " " : "") + piece(tail, n);
    // The start: as many characters as the room leaves, ended with a word or a part where
    // that keeps most of them.
    auto withStart = [&](size_t chars) {
        std::string start = piece(0, chars);
        while (!start.empty() && start.back() == ' ') start.pop_back();
        return start.empty() ? end : start + " " + end;
    };
    size_t lo = 0;
    size_t hi = tail;
    while (hi > lo) {
        const size_t mid = (lo + hi + 1) / 2;
        if (canvas.TextWidth(withStart(mid)) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo == 0 && canvas.TextWidth(end) > maxWidth) return kEllipsis;
    for (size_t k = lo; k * 3 >= lo * 2 && k > 0; --k)
        if (startsPart(k)) return withStart(k);
    return withStart(lo);
}

}  // namespace korvane
