#pragma once

#include <string>

namespace korvane {

// One entry of a list of the record dialogs: the record's id and its text (record bytes).
struct ListEntry {
    int id = 0;
    std::string name;
    bool operator==(const ListEntry&) const = default;
};

}  // namespace korvane
