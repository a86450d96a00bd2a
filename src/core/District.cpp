/*
 * Maps the fixed district table both ways, index to name or code and code to name, giving the
 * empty text for anything outside it.
 */
#include "core/District.h"

namespace korvane {

namespace {
struct District {
    const char* code;
    const char* name;
};
constexpr District kDistricts[kDistrictCount] = {
    {kCountyBrovanSelmig, "Brovan/Selmig"},
    {kCountyQuarnholt, "Quarnholt"},
    {kCountyVindelo, "Vindelo"},
};
}  // namespace

std::string DistrictName(int index) {
    return index >= 0 && index < kDistrictCount ? kDistricts[index].name : "";
}

std::string DistrictCode(int index) {
    return index >= 0 && index < kDistrictCount ? kDistricts[index].code : "";
}

std::string DistrictNameByCode(const std::string& code) {
    // An exact byte match over the table; the first matching entry wins.
    for (const auto& d : kDistricts)
        if (code == d.code) return d.name;
    return {};
}

}  // namespace korvane
