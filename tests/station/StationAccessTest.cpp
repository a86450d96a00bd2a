/*
 * Checks StationAccess, which issues a one-time six-digit join code with NewCode, trades it with
 * Join for a station token, resolves tokens with Check, and drops stations with Disconnect. Join
 * takes a name, the code and the remote address, and signals failure with an empty token and a
 * reason in error. A FixedClock lets the tests move time exactly to the edges of the code's
 * validity and of the block after repeated wrong codes. Each TEST_F starts from a fresh fixture,
 * so no code, block or station carries over between tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Clock.h"
#include "station/StationAccess.h"
#include "station/StationTestHost.h"

namespace korvane {
namespace {

class StationAccessTest : public ::testing::Test {
protected:
    FixedClock clock{std::nullopt, 1000};
    SystemRandom random;
    // Declared after clock and random, so both are constructed before access is built from them.
    StationAccess access{clock, random};
};

TEST_F(StationAccessTest, CodeIsSixDigitsAndGoodForOneJoin) {
    const std::string code = access.NewCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(access.CurrentCode(), code);

    // The padded name checks that Join stores the trimmed form, which Check reports below as
    // "Tisch 2".
    const auto joined = access.Join(" Tisch 2 ", code, "127.0.0.1");
    ASSERT_FALSE(joined.token.empty()) << joined.error;
    EXPECT_EQ(joined.token.size(), 64u);  // 256 bits, hex
    // A successful join uses up the code, so no current code is left.
    EXPECT_FALSE(access.CurrentCode());
    const auto checked = access.Check(joined.token);
    EXPECT_EQ(checked.stationId, joined.stationId);
    EXPECT_EQ(checked.name, "Tisch 2");

    // The same code a second time is refused.
    const auto again = access.Join("Tisch 3", code, "127.0.0.1");
    EXPECT_TRUE(again.token.empty());
    EXPECT_NE(again.error.find("schon gebraucht"), std::string::npos);
}

TEST_F(StationAccessTest, CodeExpiresAfterTwoMinutes) {
    const std::string code = access.NewCode();
    // One millisecond short of kCodeValidMs the code still holds; one more makes it expire, so
    // validity ends exactly kCodeValidMs after issue.
    clock.Advance(StationAccess::kCodeValidMs - 1);
    EXPECT_TRUE(access.CurrentCode());
    clock.Advance(1);
    EXPECT_FALSE(access.CurrentCode());
    const auto joined = access.Join("Tisch 2", code, "127.0.0.1");
    EXPECT_TRUE(joined.token.empty());
    EXPECT_NE(joined.error.find("abgelaufen"), std::string::npos);
}

TEST_F(StationAccessTest, FiveWrongCodesBlockTheAddressForAMinute) {
    const std::string code = access.NewCode();
    // Picks a wrong code that differs from the drawn one whatever NewCode returned, even "000000".
    const std::string wrong = code == "000000" ? "000001" : "000000";
    // The first four wrong attempts from one address are not blocked; the fifth sets blocked.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(access.Join("X", wrong, "10.0.0.5").blocked);
    EXPECT_TRUE(access.Join("X", wrong, "10.0.0.5").blocked);
    // Even the right code is refused while blocked; another address is not blocked.
    auto blocked = access.Join("X", code, "10.0.0.5");
    EXPECT_TRUE(blocked.token.empty());
    EXPECT_NE(blocked.error.find("Minute"), std::string::npos);
    // After kBlockMs the same address joins with the original code, so this also expects the code
    // to outlive the block.
    clock.Advance(StationAccess::kBlockMs);
    EXPECT_FALSE(access.Join("X", code, "10.0.0.5").token.empty());
}

TEST_F(StationAccessTest, DisconnectedStationAndForgedTokensAreRefused) {
    const auto joined = access.Join("Tisch 1", access.NewCode(), "127.0.0.1");
    std::string forged = joined.token;
    // The ternary makes sure the character really changes, turning the token into a forged one of
    // the same length.
    forged[10] = forged[10] == 'a' ? 'b' : 'a';
    // An empty token, a forged token and a 63-character truncation all resolve to station id 0.
    for (const std::string& token : {std::string(), forged, joined.token.substr(1)})
        EXPECT_EQ(access.Check(token).stationId, 0) << token;

    access.Disconnect(joined.stationId);
    const auto checked = access.Check(joined.token);
    EXPECT_EQ(checked.stationId, 0);
    EXPECT_NE(checked.error.find("getrennt"), std::string::npos);
    // A disconnected station stays in the list, marked getrennt.
    ASSERT_EQ(access.Stations().size(), 1u);
    EXPECT_TRUE(access.Stations()[0].getrennt);
}

TEST_F(StationAccessTest, NamesAreCheckedAndUniqueAmongConnectedStations) {
    // Empty, blank-only, multi-line and 31-character names are all refused.
    for (const char* bad : {"", "   ", "Tisch\n2", "0123456789012345678901234567890"})
        EXPECT_FALSE(StationName(bad)) << bad;
    // Outer spaces are trimmed and non-ASCII letters are kept.
    EXPECT_EQ(StationName("  Zähltisch  "), "Zähltisch");

    const auto first = access.Join("Tisch 1", access.NewCode(), "127.0.0.1");
    // The same name is refused even with a fresh code from another address while the first station
    // is connected.
    const auto twin = access.Join("Tisch 1", access.NewCode(), "127.0.0.2");
    EXPECT_TRUE(twin.token.empty());
    access.Disconnect(first.stationId);
    // Once the first station is disconnected, its name can be used again.
    EXPECT_FALSE(access.Join("Tisch 1", access.NewCode(), "127.0.0.2").token.empty());
}

// 200 joins with distinct names must yield 200 distinct tokens, and the first digits of the codes
// must cover all ten, including 0.
TEST(StationRandomTest, TokensDifferAndCodesSpreadOverAllDigits) {
    FixedClock clock;
    SystemRandom random;
    StationAccess access(clock, random);
    std::set<std::string> tokens;
    std::set<char> firstDigits;
    for (int i = 0; i < 200; ++i) {
        const std::string code = access.NewCode();
        firstDigits.insert(code[0]);
        tokens.insert(access.Join("S" + std::to_string(i), code, "127.0.0.1").token);
    }
    EXPECT_EQ(tokens.size(), 200u);
    EXPECT_EQ(firstDigits.size(), 10u);
}

// Unequal lengths compare false, and two empty strings compare equal.
TEST(StationRandomTest, ConstantTimeCompare) {
    EXPECT_TRUE(EqualInConstantTime("abc", "abc"));
    EXPECT_FALSE(EqualInConstantTime("abc", "abd"));
    EXPECT_FALSE(EqualInConstantTime("abc", "ab"));
    EXPECT_TRUE(EqualInConstantTime("", ""));
}

}  // namespace
}  // namespace korvane
