// The power easing: eased fractions and times in and out, the limits past
// the end, power 0 passing the time through, and a duration of 0 or less
// giving the duration instead of a division by zero.
#include <gtest/gtest.h>

#include <cmath>

#include "game/app/krkrz/base/KagEasing.h"

namespace dravel::test::kageasing {
namespace {

namespace KagEasing = mirel::app::krkrz::KagEasing;

TEST(KagEasing, EaseInAndOut)
{
    EXPECT_FLOAT_EQ(KagEasing::ease(0.5f, 3.0f), 0.125f);
    EXPECT_FLOAT_EQ(KagEasing::ease(0.5f, -3.0f), 0.875f);
    EXPECT_FLOAT_EQ(KagEasing::ease(1.5f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(KagEasing::ease(1.5f, -2.0f), 1.0f);
    EXPECT_FLOAT_EQ(KagEasing::ease(0.3f, 0.0f), 0.3f);
}

TEST(KagEasing, EaseTimeCases)
{
    const struct {
        float power;
        std::uint32_t elapsed;
        float duration;
        float eased;
    } cases[] = {
        {2.0f, 250, 1000.0f, 62.5f},
        {-2.0f, 250, 1000.0f, 437.5f},
        {2.0f, 1500, 1000.0f, 1000.0f},
        {-2.0f, 1500, 1000.0f, 1000.0f},
        {0.0f, 1500, 1000.0f, 1500.0f},
        {-3.0f, 400, 800.0f, 700.0f},
        // No length: the move is done at once, whatever the time.
        {3.0f, 0, 0.0f, 0.0f},
        {-2.0f, 50, 0.0f, 0.0f},
        {2.0f, 50, -10.0f, -10.0f},
        // Power 0 still hands the time back.
        {0.0f, 70, 0.0f, 70.0f},
    };
    for (const auto& c : cases) {
        const float eased = KagEasing::easeTime(c.power, c.elapsed, c.duration);
        EXPECT_FALSE(std::isnan(eased));
        EXPECT_FLOAT_EQ(eased, c.eased) << "power " << c.power << " elapsed " << c.elapsed << " of " << c.duration;
    }
}

} // namespace
} // namespace dravel::test::kageasing
