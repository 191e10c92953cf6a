// The jump tag: the label it makes current, its one leading '*' dropped and
// its letter case kept, and the jumps it leaves alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../FlowTagFixture.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kag::jumptag {

using mirel::app::krkrz::KAGAttributeMap;

class JumpTag : public FlowTagFixture {};

// Lines: 0 a command (where the play stands; no label, so a miss that fell
// back to a label would show), 1 *start, 2 *Target, 3 @jump (the caller's
// place), 4 *target.
TEST_F(JumpTag, StarStrippedCaseKept)
{
    folder_.write("jump.ks", "@wait time=1\n*start\n*Target\n@wait time=1\n*target\n*end\n");
    constexpr std::int32_t kUnchanged = 0;
    const struct Case {
        KAGAttributeMap attributes;
        std::int32_t line;
    } cases[] = {
        {{{"target", "*target"}}, 4},
        {{{"target", "target"}}, 4},
        {{{"target", "Target"}}, 2},
        {{{"target", "TARGET"}}, kUnchanged},
        // Only one '*' is dropped.
        {{{"target", "**target"}}, kUnchanged},
        {{{"target", "nowhere"}}, kUnchanged},
        {{}, kUnchanged},
        // Jumps into files are not this tag's.
        {{{"storage", "main.ks"}, {"target", "target"}}, kUnchanged},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<Scenario> scenario = start("jump.ks");
        ASSERT_NE(scenario->currentSpan(), nullptr);
        ASSERT_EQ(scenario->currentSpan()->line(), kUnchanged);
        EXPECT_EQ(runTag(*scenario, "jump", c.attributes, 3), 1);
        EXPECT_EQ(scenario->currentSpan()->line(), c.line)
            << (c.attributes.empty() ? "<none>" : c.attributes.rbegin()->second);
        EXPECT_EQ(current(), "jump.ks");
    }
}

} // namespace dravel::test::kag::jumptag
