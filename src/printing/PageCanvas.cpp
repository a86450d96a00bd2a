#include "printing/PageCanvas.h"

namespace korvane {

const char* FontRoleName(FontRole role) {
    switch (role) {
        case FontRole::Title:
            return "title";
        case FontRole::Row:
            return "row";
        case FontRole::Detail:
            return "detail";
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

}  // namespace korvane
