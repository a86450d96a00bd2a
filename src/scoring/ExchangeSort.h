#pragma once

#include <cstdint>
#include <vector>

// The result of the exchange sort every ranking order is built with, computed without
// running it: the ranking sorts and their tests share it.
namespace korvane::scoring_detail {

// A sub-key that is not there: such an entry neither beats nor loses to any entry of
// its class.
constexpr int32_t kOhneUnterschluessel = -1;

// The order (indices, best first) that the exchange sort leaves the entries 0..n-1 in:
// for each place i from the first, each later place j whose entry beats the entry at
// place i swaps with it. Entry B beats entry A when B's `klasse` is greater, or when
// the classes are equal, both have a sub-key (`unterschluessel` >= 0) and B's is
// greater. Both arrays hold one value per entry.
//
// The same result as the sort itself, also for the order of tied entries, in
// O(n log n) plus the rotations of tied runs: the sort's swaps can number n * n / 4.
std::vector<int32_t> ExchangeSortOrder(const std::vector<int32_t>& klasse,
                                       const std::vector<int32_t>& unterschluessel);

}  // namespace korvane::scoring_detail
