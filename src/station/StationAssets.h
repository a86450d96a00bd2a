#pragma once

#include <cstddef>
#include <string_view>

namespace korvane {

// One file of the station's page, compiled into the program (resources/station).
struct StationAsset {
    const char* data;
    size_t size;
    const char* contentType;
};

// The file served at `path` ("/index.html", "/station.js"); null for every other path.
const StationAsset* FindStationAsset(std::string_view path);

}  // namespace korvane
