/*
 * Tests ExchangeSortOrder against Plain, a direct exchange sort that compares each position with
 * every later one and swaps whenever the later entry beats it. Random and ordered inputs must give
 * exactly the same order, ties included.
 */
#include "scoring/ExchangeSort.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace korvane::scoring_detail {
namespace {

// The exchange sort itself, one comparison at a time.
std::vector<int32_t> Plain(const std::vector<int32_t>& klasse, const std::vector<int32_t>& unter) {
    // Higher klasse wins. On equal klasse, the higher sub-key wins, but an entry without a sub-key
    // neither beats nor is beaten.
    auto beats = [&](int32_t b, int32_t a) {
        if (klasse[b] != klasse[a]) return klasse[b] > klasse[a];
        if (unter[b] == kOhneUnterschluessel || unter[a] == kOhneUnterschluessel) return false;
        return unter[b] > unter[a];
    };
    std::vector<int32_t> order;
    for (size_t e = 0; e < klasse.size(); ++e) order.push_back(static_cast<int32_t>(e));
    // Swaps can reorder tied entries. For example, klasse {0,0,1} gives {2,1,0}, with the tied
    // entries 0 and 1 reversed, and the faster sort must reproduce that too.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (beats(order[j], order[i])) std::swap(order[i], order[j]);
    return order;
}

TEST(ExchangeSortOrder, SameAsTheSortOneComparisonAtATime) {
    // From all-tied to all-distinct, with none, some or all entries without a sub-key;
    // few values make long tied runs between the entries above them.
    struct Fall {
        int klassen;
        int unterschluessel;
        int ohneProzent;
    };
    const Fall faelle[] = {{1, 1, 0},  {1, 1, 100}, {1, 5, 30},  {3, 3, 50},    {6, 1, 0},
                           {6, 6, 20}, {40, 2, 60}, {2, 40, 10}, {500, 500, 25}};
    // A fixed seed makes any failing round repeatable.
    std::mt19937 rng(3);
    auto zahl = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const Fall& f : faelle) {
        for (int runde = 0; runde < 150; ++runde) {
            // The first 100 rounds use at most 40 entries and the last 50 at most 300.
            const int n = zahl(0, runde < 100 ? 40 : 300);
            std::vector<int32_t> klasse, unter;
            for (int e = 0; e < n; ++e) {
                klasse.push_back(zahl(0, f.klassen - 1));
                // ohneProzent is the chance, in percent, that an entry gets no sub-key.
                unter.push_back(zahl(1, 100) <= f.ohneProzent ? kOhneUnterschluessel
                                                              : zahl(0, f.unterschluessel - 1));
            }
            ASSERT_EQ(ExchangeSortOrder(klasse, unter), Plain(klasse, unter))
                << f.klassen << " " << f.unterschluessel << " " << f.ohneProzent << " n " << n;
        }
    }
}

TEST(ExchangeSortOrder, StoredWorstFirstAndBestFirst) {
    for (int n : {0, 1, 2, 7, 200}) {
        std::vector<int32_t> aufsteigend, absteigend, unter;
        for (int e = 0; e < n; ++e) {
            aufsteigend.push_back(e / 3);  // runs of three tied entries
            absteigend.push_back((n - e) / 3);
            // Even-indexed entries have no sub-key, and odd ones get e % 5.
            unter.push_back(e % 2 == 0 ? kOhneUnterschluessel : e % 5);
        }
        EXPECT_EQ(ExchangeSortOrder(aufsteigend, unter), Plain(aufsteigend, unter)) << n;
        EXPECT_EQ(ExchangeSortOrder(absteigend, unter), Plain(absteigend, unter)) << n;
    }
}

}  // namespace
}  // namespace korvane::scoring_detail
