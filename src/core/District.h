#pragma once

#include <string>

namespace korvane {

// The three districts of the association, in their fixed order.
inline constexpr int kDistrictCount = 3;
inline constexpr const char* kCountyBrovanSelmig = "1.19.0.05";
inline constexpr const char* kCountyQuarnholt = "1.19.0.06";
inline constexpr const char* kCountyVindelo = "1.19.0.10";

// Name and code by table index; an index outside the table gives the empty text.
std::string DistrictName(int index);
std::string DistrictCode(int index);
// Name by code; an unknown code gives the empty text.
std::string DistrictNameByCode(const std::string& code);

}  // namespace korvane
