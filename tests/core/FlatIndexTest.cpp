#include <gtest/gtest.h>

#include <climits>

#include "core/FlatIndex.h"

namespace korvane {
namespace {

TEST(FlatIndex, FirstPositionOfAKeyWinsAcrossGrowth) {
    FlatIndex index;
    EXPECT_EQ(index.Find(7), FlatIndex::kNone);
    // Colliding and extreme keys, enough of them to grow the table several times.
    for (int32_t k = 0; k < 5000; ++k) index.InsertFirst(k * 1024, static_cast<uint32_t>(k));
    index.InsertFirst(INT_MIN, 9001);
    index.InsertFirst(-1, 9002);
    index.InsertFirst(2048, 9003);  // a later record with a known number
    EXPECT_EQ(index.Find(2048), 2u);
    EXPECT_EQ(index.Find(4999 * 1024), 4999u);
    EXPECT_EQ(index.Find(INT_MIN), 9001u);
    EXPECT_EQ(index.Find(-1), 9002u);
    EXPECT_EQ(index.Find(1), FlatIndex::kNone);
    index.Clear();
    EXPECT_EQ(index.Find(0), FlatIndex::kNone);
    index.InsertFirst(0, 3);
    EXPECT_EQ(index.Find(0), 3u);
}

}  // namespace
}  // namespace korvane
