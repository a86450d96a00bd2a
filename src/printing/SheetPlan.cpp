/*
 * Splits a list's positions into sheets of paper. PlanSheets walks the positions down each sheet
 * using the shape's advance and depth callbacks, ends a sheet at its cap or where the next drawn
 * row would cross the bottom, then places the closing block, adding a sheet when it does not fit.
 * UniformRows builds the callbacks for equal rows, and SetCapacity takes the caps from one table.
 */
#include "printing/SheetPlan.h"

#include <utility>

namespace korvane {

std::vector<Sheet> PlanSheets(const ListShape& shape, int bottom) {
    // y runs downwards as negative numbers, so only a negative bottom limits a sheet; with 0 the
    // caps alone break sheets.
    const bool limited = bottom < 0;
    auto fits = [&](int y, int depth) { return !limited || y - depth >= bottom; };
    std::vector<Sheet> sheets;
    size_t next = 0;
    int y = kFirstRowY;
    for (int number = 1;; ++number) {
        Sheet sheet;
        sheet.number = number;
        sheet.first = next;
        y = number == 1 ? kFirstRowY : kLaterRowY;
        const size_t cap = number == 1 ? shape.firstCap : shape.laterCap;
        bool drawn = false;
        // Skipped positions count against the cap but never end a sheet. Example: rows advancing
        // 50 and reaching 40, bottom -2800: from -430 the 48th row would reach -2820, so 47 fit; a
        // cap of 45 ends the sheet at 45.
        while (next < shape.rows && next - sheet.first < cap) {
            const int depth = shape.depth(next);
            if (depth > 0) {
                // Every sheet takes at least one row, so that a row taller than the
                // page still moves the list on.
                if (drawn && !fits(y, depth)) break;
                drawn = true;
            }
            y -= shape.advance(next);
            ++next;
        }
        sheet.last = next;
        sheets.push_back(sheet);
        // Empty sheets are added until minSheets is reached.
        if (next >= shape.rows && number >= shape.minSheets) break;
    }
    if (shape.trailerDepth > 0) {
        const Sheet& last = sheets.back();
        int top = last.first < last.last || !shape.trailerAtHeadings
                      ? y - shape.trailerGap
                      : (last.number == 1 ? -350 : -200);
        if (!fits(top, shape.trailerDepth)) {
            Sheet extra;
            extra.number = last.number + 1;
            extra.first = extra.last = shape.rows;
            top = -200;
            if (shape.trailerWithRow) {
                // The last drawn row, unless it is the sheet's only one.
                size_t carried = last.last;
                size_t drawnRows = 0;
                for (size_t i = last.first; i < last.last; ++i)
                    if (shape.depth(i) > 0) {
                        ++drawnRows;
                        carried = i;
                    }
                // With a single drawn row the sheet would be left empty, so the block then moves
                // alone.
                if (drawnRows > 1) {
                    sheets.back().last = carried;
                    extra.first = carried;
                    int rowY = kLaterRowY;
                    for (size_t i = carried; i < shape.rows; ++i) rowY -= shape.advance(i);
                    top = rowY - shape.trailerGap;
                }
            }
            sheets.push_back(extra);
        }
        sheets.back().trailer = true;
        sheets.back().trailerTop = top;
    }
    // The total is known only once the block's sheet is settled.
    for (Sheet& sheet : sheets) sheet.count = static_cast<int>(sheets.size());
    return sheets;
}

bool DrawsRows(const ListShape& shape) {
    for (size_t i = 0; i < shape.rows; ++i)
        if (shape.depth(i) > 0) return true;
    return false;
}

ListShape UniformRows(size_t rows, int advance, int depth, std::function<bool(size_t)> drawn) {
    ListShape shape;
    shape.rows = rows;
    shape.advance = [drawn, advance](size_t i) { return drawn(i) ? advance : 0; };
    shape.depth = [drawn = std::move(drawn), depth](size_t i) { return drawn(i) ? depth : 0; };
    return shape;
}

SheetCapacity CapacityOf(RowLayout layout) {
    static constexpr SheetCapacity kCapacity[] = {
        {35, 38},  // GruppenEinfach
        {10, 11},  // GruppenErweitert
        {13, 15},  // GruppenErweitertJugend
        {45, 50},  // Einzel
        {47, 50},  // Leiter
    };
    // Indexed by the enum's value, so the rows must keep RowLayout's order.
    return kCapacity[static_cast<int>(layout)];
}

void SetCapacity(ListShape& shape, RowLayout layout) {
    const SheetCapacity capacity = CapacityOf(layout);
    shape.firstCap = capacity.first;
    shape.laterCap = capacity.later;
}

}  // namespace korvane
