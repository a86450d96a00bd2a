#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvane {

// The page framework of the printed lists: which rows of a list stand on which sheet of
// paper, found from the list's shape and the device's printable area.

// One sheet of paper of a list: which positions of the list's order it carries and
// whether the list's closing block (totals, the section summary, the statistics) stands
// on it. The first sheet carries the title; a further sheet the title with
// "(Fortsetzung)" above the column headings.
struct Sheet {
    int number = 1;  // sheet of its list, from 1
    int count = 1;   // sheets of the list; 0: not known, no number is printed
    size_t first = 0;
    size_t last = 0;  // positions [first, last)
    bool trailer = false;
    int trailerTop = 0;  // y of the closing block's first line
};

// Where the rows of a list stand on its sheets, for finding the sheet breaks.
struct ListShape {
    size_t rows = 0;  // positions of the order (some may draw nothing)
    // How far y moves down after position i (0 for a skipped position).
    std::function<int(size_t)> advance;
    // How far position i's lines reach below its y; 0 when it draws nothing.
    std::function<int(size_t)> depth;
    // Positions on the first sheet and on every further one when they fit.
    size_t firstCap = SIZE_MAX;
    size_t laterCap = SIZE_MAX;
    int minSheets = 1;               // the list's own page count
    int trailerGap = 0;              // from the y below the last row to the closing block
    int trailerDepth = 0;            // its height; 0: the list has none
    bool trailerAtHeadings = false;  // on a sheet without rows it stands at the headings
    // The closing block reads against the rows above it (totals, a summary): where it does
    // not fit below them, the sheet's last row goes on with it, so that it never stands
    // alone under no headings.
    bool trailerWithRow = false;
};

// y of the first row on the first sheet and on further sheets.
inline constexpr int kFirstRowY = -430;
inline constexpr int kLaterRowY = -280;

// The sheets of a list on a device whose printable area ends at `bottom` (0: no end).
// Each sheet holds the positions the list's own page would hold, fewer when they do
// not fit, so that every sheet is full but the last; rows that fit give the list's own
// pages.
std::vector<Sheet> PlanSheets(const ListShape& shape, int bottom);

// Whether any position of the list draws a row.
bool DrawsRows(const ListShape& shape);

// A list whose positions each move y down by `advance` and reach `depth` below it when
// `drawn` says they draw a row, and take no room otherwise.
ListShape UniformRows(size_t rows, int advance, int depth, std::function<bool(size_t)> drawn);

// The lists whose sheets hold a fixed number of rows.
enum class RowLayout { GruppenEinfach, GruppenErweitert, GruppenErweitertJugend, Einzel, Leiter };

// How many positions of its order a sheet of the list holds: the first sheet, below the
// title, and every further one. The one table of the lists' capacity: the page counts
// and the sheet planning both read it.
struct SheetCapacity {
    size_t first;
    size_t later;
};
SheetCapacity CapacityOf(RowLayout layout);

// The shape's caps from the list's capacity.
void SetCapacity(ListShape& shape, RowLayout layout);

}  // namespace korvane
