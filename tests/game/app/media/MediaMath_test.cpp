// A float colour packed into the draw queue's 8-bit form, as the media
// manager queues it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/app/math/Color.h"

namespace mirel::app::math {
namespace {

TEST(Color, ToRgba8PacksRedLowest)
{
    struct Case {
        Color color;
        std::uint32_t word;
    };
    const Case cases[] = {
        // Truncated, not rounded (0.5 × 255 = 127.5), and clamped.
        {{1.0f, 0.5f, 0.0f, 2.0f}, 0xFF007FFFu},
        {{-1.0f, 0.0f, 1.0f, 0.0f}, 0x00FF0000u},
        {{std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.4f, 1.0f}, 0xFF663300u},
    };
    for (const Case& c : cases) {
        std::uint32_t word = 0x12345678u;
        Color::toRgba8(word, c.color);
        EXPECT_EQ(word, c.word) << std::hex << c.word;
    }
}

} // namespace
} // namespace mirel::app::math
