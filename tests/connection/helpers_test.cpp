// Seat bits, wrapped text, padding, the table's wealth and the waits.
#include <gtest/gtest.h>

#include "connection/roster_state.h"
#include "connection/seat_bits.h"
#include "connection/text_columns.h"
#include "connection/waits.h"
#include "dispatch/table_wealth.h"
#include "platform/core/loop.h"
#include "platform/ui/controls.h"
#include "platform/ui/timer.h"
#include "support/world.h"

namespace {

// BitIndex gives the position of the highest bit set: 12 is 1100 in binary, so 3. Zero and 1 both
// give 0, so a caller can't tell "no bit" from the first seat by the result. PowerOfTwo gives 1
// for exponents of zero and below. It throws at 15, because 32768 does not fit a signed 16-bit
// number.
TEST(Helpers, BitIndexAndPowerOfTwo) {
    const std::pair<uint8_t, uint8_t> bits[] = {{0, 0}, {1, 0},  {2, 1},  {4, 2},
                                                {8, 3}, {12, 3}, {255, 7}};
    for (auto [b, i] : bits)
        EXPECT_EQ(BitIndex(b), i) << int(b);
    const std::pair<int16_t, int16_t> powers[] = {{0, 1}, {-3, 1}, {1, 2}, {3, 8}, {14, 16384}};
    for (auto [n, p] : powers)
        EXPECT_EQ(PowerOfTwo(n), p) << n;
    EXPECT_THROW(PowerOfTwo(15), plat::RuntimeError);
}

// The side is the bit index of the first seat minus that of the second, modulo 4. For seats 4 and
// 8 that is 2 - 3 = -1, so 3. Swapping the arguments turns 1 into 3 and back, and leaves 0 and 2
// alike.
TEST(Helpers, RelativeSides) {
    EXPECT_EQ(RelativeSide(4, 1), 2);
    EXPECT_EQ(RelativeSide(4, 8), 3);
    EXPECT_EQ(RelativeSide(4, 4), 0);
    EXPECT_EQ(RelativeSide(1, 2), 3);
    EXPECT_EQ(RelativeSide(1, 8), 1);
}

std::vector<std::string> Wrap(const std::string& text, int16_t width) {
    plat::ListBox list;
    AddWrappedText(list, text, width);
    return list.Items();
}

// The space in front of a piece is not counted in its width: 50 letters at width 46 give pieces of
// 46 and 4.
TEST(Helpers, AddWrappedTextPieces) {
    EXPECT_EQ(Wrap(std::string(50, 'a'), 46),
              (std::vector<std::string>{" " + std::string(46, 'a'), " aaaa"}));
    // A double-byte character that crosses the limit stays in its piece (47 columns).
    EXPECT_EQ(Wrap(std::string(45, 'a') + "啊bc", 46),
              (std::vector<std::string>{" " + std::string(45, 'a') + "啊", " bc"}));
    // The lengths are passed because a string built from the literal alone would end at the zero
    // byte. The text counts up to its first zero, so one that starts with a zero adds no row, not
    // even an empty one.
    EXPECT_TRUE(Wrap(std::string("\0abc", 4), 46).empty());
    EXPECT_EQ(Wrap(std::string("ab\0cd", 5), 46), (std::vector<std::string>{" ab"}));
    EXPECT_TRUE(Wrap("", 46).empty());
    EXPECT_EQ(Wrap("中文字", 4), (std::vector<std::string>{" 中文", " 字"}));
}

// The first character decides, whatever follows it. An empty text has none, and that is an error
// rather than false.
TEST(Helpers, SingleByteCharacters) {
    EXPECT_TRUE(IsSingleByteChar("a"));
    EXPECT_TRUE(IsSingleByteChar("~x"));
    EXPECT_FALSE(IsSingleByteChar("啊"));
    EXPECT_THROW(IsSingleByteChar(""), plat::RuntimeError);
}

// Padding counts characters, where the wrapping above counts columns: two double-byte characters
// at width 4 get two spaces, although they fill four columns already. A text longer than the width
// comes back uncut.
TEST(Helpers, PadLeft) {
    EXPECT_EQ(PadLeft("12", 5), "   12");
    EXPECT_EQ(PadLeft("1234567", 5), "1234567");
    EXPECT_EQ(PadLeft("中文", 4), "  中文");
}

// Zero and negative entries are passed over, so the -1 in the first case does not win over 300.
// With no positive entry the result is 0.
TEST(Helpers, TableWealthIsTheSmallestPositiveEntry) {
    test::World w;
    auto& tc = w.Start({"", 1280, 1024, false});
    const std::pair<plat::CheckedArray<int32_t, 4>, int32_t> cases[] = {
        {{0, 500, 300, -1}, 300}, {{200, 0, 500, 100}, 100}, {{0, -5, 0, -1}, 0}};
    for (const auto& [seats, expected] : cases) {
        tc->roster.SeatWealth = seats;
        EXPECT_EQ(TableWealth(*tc), expected);
    }
}

TEST(Helpers, WaitsYieldOrBlock) {
    test::World w;
    auto& tc = w.Start({"", 1280, 1024, false});
    // The timer shows whether the loop ran during a wait. It fires every 100 ms: five times in the
    // first wait, which ends shortly after 500 ms, and at 600 and 700 in the second, which makes
    // seven. SleepSeconds moves the clock by exactly its length without running the loop.
    int ticks = 0;
    plat::Timer t(*tc.app, "t");
    t.SetInterval(100);
    t.OnTimer = [&] { ++ticks; };
    t.SetEnabled(true);
    plat::Millis start = w.Loop().Now();
    WaitSeconds(*tc, 0.5f);
    EXPECT_GT(w.Loop().Now() - start, 500);
    EXPECT_EQ(ticks, 5);  // other events ran meanwhile
    start = w.Loop().Now();
    WaitMilliseconds(*tc, 250);
    EXPECT_GE(w.Loop().Now() - start, 250);
    EXPECT_EQ(ticks, 7);
    start = w.Loop().Now();
    SleepSeconds(*tc, 1.0f);
    EXPECT_EQ(w.Loop().Now() - start, 1000);
    EXPECT_EQ(ticks, 7);  // nothing ran during the sleep
}

// The wait starts 200 ms before local midnight, so a clock that counts from midnight falls back to
// zero in the middle of it. The upper bound catches a wait that then starts over or goes on for a
// day.
TEST(Helpers, WaitSecondsSpansMidnight) {
    test::World w;
    auto& tc = w.Start({"", 1280, 1024, false});
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 12;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    // Lets mktime work out daylight saving for that day. A wrong fixed value could move the start
    // an hour away from midnight.
    tm.tm_isdst = -1;
    // A time_t holds whole seconds, so the 800 ms are added afterwards.
    w.Loop().SetSimulatedWallClock(std::chrono::system_clock::from_time_t(std::mktime(&tm)) +
                                   std::chrono::milliseconds(800));
    plat::Millis start = w.Loop().Now();
    WaitSeconds(*tc, 0.5f);
    plat::Millis took = w.Loop().Now() - start;
    EXPECT_GT(took, 500);
    EXPECT_LT(took, 600);
}

}  // namespace
