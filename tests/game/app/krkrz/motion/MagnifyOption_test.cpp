// The magnification option of image and move tags.
#include "game/app/krkrz/motion/MagnifyOption.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dravel::test::kagmagnify {

using mirel::app::krkrz::MagnifyOption;

// A key that is present counts even when its value is neutral: "spread" of "0" still sets bit 2.
// Beside "magnify" the flags are 7, while "spread" alone gives 2.
TEST(MagnifyOptionParse, FactorAndPresenceFlags)
{
    const struct {
        // "continuous" works the other way round: only "false" or "0" sets bit 8, and "true" gives
        // the same 0 as leaving it out.
        mirel::app::krkrz::KAGAttributeMap attributes;
        float magnify;
        std::uint8_t flags;
    } cases[] = {
        {{}, 1.0f, 0},
        {{{"magnify", "1.5"}, {"spread", "0"}}, 1.5f, 7},
        {{{"spread", "2"}}, 1.0f, 2},
        {{{"continuous", "false"}}, 1.0f, 8},
        {{{"continuous", "0"}}, 1.0f, 8},
        {{{"continuous", "true"}}, 1.0f, 0},
        {{{"continuous", "1"}}, 1.0f, 0},
    };
    for (const auto& item : cases) {
        const MagnifyOption option = MagnifyOption::parse(item.attributes);
        EXPECT_FLOAT_EQ(option.magnify, item.magnify);
        EXPECT_EQ(option.flags, item.flags);
    }
}

} // namespace dravel::test::kagmagnify
