#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lists/RanglistenZeilen.h"

namespace korvane {

// The search form of a record text, in which the list pane's search compares: lower-case
// ASCII with the accents stripped, so that "muller" and "MUL" find "Müller". Letters with
// accents become their base letter; "ß" becomes "ss", "Æ"/"æ" "ae", "Œ"/"œ" "oe", "Þ"/"þ"
// "th". A stored character reference ("&#321;" for "Ł") counts as its character: a
// Windows-1252 one as that byte, a letter of Latin Extended-A (and Romanian Ș/Ț) as its
// base letter; others stay the reference text. Control bytes and the no-break space
// become a space; every other byte ("€", digits, punctuation) stays as it is.
void AppendSearchForm(std::string& out, std::string_view record);
std::string SearchForm(std::string_view record);

// Which rows of a list contain a search text in one of their cells. The rows' search
// forms are made once per fill, when a search first needs them, so that a keystroke only
// runs substring searches.
class ListFilter {
public:
    // The search text as typed (record bytes); true when its search form changed.
    bool SetText(std::string_view record);
    // False while the search text is empty: every row is shown.
    bool Active() const { return !needle_.empty(); }

    // The rows changed as a whole (a fill): their search forms are made again.
    void Invalidate();
    // One row's cells changed.
    void UpdateRow(const std::vector<ListRow>& rows, size_t row);
    // The rows were reordered (new position -> old position).
    void Reorder(const std::vector<size_t>& order);

    // The positions of the rows that match, ascending; every row while not Active.
    std::vector<int> Matching(const std::vector<ListRow>& rows);

private:
    void MakeForms(const std::vector<ListRow>& rows);

    std::string needle_;
    // One text per row: the cells' search forms, each followed by a NUL, which no search
    // form contains, so a match never spans two cells.
    std::vector<std::string> forms_;
    bool formsValid_ = false;
};

}  // namespace korvane
