/*
 * Checks four small helpers by value: rounding up to a power of two, splitting strings and cutting
 * extensions, the bilinear enlargement, and the scope timer. The first three are plain calls
 * compared with worked results. The timer returns nothing, so its case reads the log that a
 * CapturingSink collects while the timers live and end.
 */
#include "game/app/krkrz/stage/KAGLayerHelpers.h"
#include "game/app/krkrz/motion/MovePath.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "game/app/krkrz/stage/ScaleImageBilinear.h"
#include "game/app/krkrz/base/ScopeTimer.h"

namespace dravel::test::kaghelpers {
namespace {

using mirel::app::krkrz::nextPowerOfTwo;
using mirel::app::krkrz::removeFileExtension;
using mirel::app::krkrz::ScaleImageBilinear;
using mirel::app::krkrz::ScopeTimer;
using mirel::app::krkrz::splitByAnyOf;
using mirel::app::krkrz::splitByComma;
using Strings = std::vector<std::string>;

TEST(KagLayerHelpers, NextPowerOfTwo)
{
    // Anything below 2 is held at 2, and an exact power stays as it is. The largest input gives 1
    // << 30, since 1 << 31 does not fit a signed 32-bit result.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-4, 2}, {0, 2},       {1, 2},       {2, 2},         {3, 4},
        {4, 4},  {1000, 1024}, {1025, 2048}, {16384, 16384}, {0x7FFFFFFF, 1 << 30}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(nextPowerOfTwo(n), expected) << n;
    }
}

TEST(KagLayerHelpers, SplittingAndExtensions)
{
    EXPECT_EQ(splitByComma("1,2,,3"), (Strings{"1", "2", "", "3"}));
    EXPECT_EQ(splitByComma(",a,"), (Strings{"", "a"})); // no trailing empty part
    EXPECT_EQ(splitByComma(""), Strings{});

    // splitByAnyOf appends to the vector it is given, so "kept" has to survive. Unlike
    // splitByComma it drops empty parts: the double comma and the last semicolon add nothing.
    Strings parts{"kept"};
    splitByAnyOf(" a,,b ;c;", " ,;", parts);
    EXPECT_EQ(parts, (Strings{"kept", "a", "b", "c"}));
    splitByAnyOf(",;", ",;", parts);
    EXPECT_EQ(parts.size(), 4u);

    EXPECT_EQ(removeFileExtension("a.b.webp"), "a.b");
    // Only the last dot counts, even as the first character, which leaves an empty name.
    EXPECT_EQ(removeFileExtension(".webp"), "");
    EXPECT_EQ(removeFileExtension("noext"), "noext");
}

TEST(KagLayerHelpers, BilinearEnlargementMixesInsideAndCopiesBorders)
{
    // 2 x 2 grey levels 0, 100 / 200, 40 in every channel.
    std::array<std::uint8_t, 16> source{};
    const std::uint8_t levels[] = {0, 100, 200, 40};
    for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 4; ++c) {
            source[p * 4 + c] = levels[p];
        }
    }
    std::array<std::uint8_t, 64> target{};
    ScaleImageBilinear(source.data(), 2, 2, target.data(), 4, 4);
    const auto at = [&target](int x, int y) { return target[(y * 4 + x) * 4]; };
    // Inner destination centres fall a quarter and three quarters between the
    // source centres: 25 .. 160 mixed by 0.25 is 58.75; 75 .. 80 by 0.75 is 78.75.
    EXPECT_EQ(at(1, 1), 58);
    // Fractions are cut off, not rounded: 78.75 gives 78, as 58.75 gave 58 above.
    EXPECT_EQ(at(2, 2), 78);
    EXPECT_EQ(at(2, 1), 76); // 75 .. 80 by 0.25

    // The outer ring is not mixed; each border pixel repeats its nearest inner one, so the corner
    // (0, 0) takes (1, 1).
    EXPECT_EQ(at(0, 1), at(1, 1));
    EXPECT_EQ(at(3, 2), at(2, 2));
    EXPECT_EQ(at(0, 0), at(1, 1));
    EXPECT_EQ(at(3, 3), at(2, 2));
    EXPECT_EQ(target[(1 * 4 + 2) * 4 + 3], at(2, 1)); // every channel alike
    EXPECT_EQ(at(1, 2), 126);                         // 25 .. 160 by 0.75
}

TEST(KagLayerHelpers, ScopeTimerLogsOnlyAboveItsThreshold)
{
    CapturingSink sink;
    {
        // Debug lines have to pass the threshold before the timers end. Each timer has its own
        // block because the line is due when the timer goes out of scope.
        ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
        {
            // An elapsed time is above -1 even when it is zero, so this timer must log; the limit
            // of 1.0e9 below is out of reach.
            const ScopeTimer timer("<Test::slow> %g ms", 1000.0, -1.0);
        }
        {
            const ScopeTimer timer("<Test::quick> %g ms", 1000.0, 1.0e9);
        }
    }
    EXPECT_TRUE(sink.contains("[zym][debug][ScopeTimer.cpp:"));
    EXPECT_TRUE(sink.contains("]<Test::slow> "));
    EXPECT_TRUE(sink.contains(" ms"));
    EXPECT_FALSE(sink.contains("<Test::quick>"));
}

} // namespace
} // namespace dravel::test::kaghelpers
