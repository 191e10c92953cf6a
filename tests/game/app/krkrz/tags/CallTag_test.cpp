// The call tag: which files it calls, the return point it leaves, the
// flowchart's narrower choice, the wait while the called file loads, and the
// resume of the caller after the called file's return.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../FlowTagFixture.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kag::calltag {

namespace Kag = mirel::app::krkrz::Kag;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::StoryFrameState;
using Points = std::vector<std::string>;

class CallTag : public FlowTagFixture {
protected:
    struct Case {
        const char* storage;
        std::int32_t result;
        const char* current;
    };

    // Each case calls from line 3 of a freshly started main.ks.
    void check(const Case& c)
    {
        SCOPED_TRACE(c.storage != nullptr ? c.storage : "<no storage>");
        Kag::clearPendingScenarios();
        const std::shared_ptr<Scenario> main = start("main.ks");
        KAGAttributeMap attributes;
        if (c.storage != nullptr) {
            attributes.emplace("storage", c.storage);
            if (std::string(c.storage).find('/') == std::string::npos) {
                folder_.write(c.storage, "*called\n");
            }
        }
        EXPECT_EQ(runTag(*main, "call", attributes, 3), c.result);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(returnPoints(), c.result == 1 ? Points{} : Points{"main.ks:3"});
    }
};

TEST_F(CallTag, ListedFilesAndShrineScenesOnly)
{
    const Case cases[] = {
        {nullptr, 1, "main.ks"},
        {"other.ks", 1, "main.ks"},
        {"sub.ks", 2, "sub.ks"},
        {"ケストルエピローグ.ks", 2, "ケストルエピローグ.ks"},
        {"おみくじ3.ks", 2, "おみくじ3.ks"},
        {"絵馬.ks", 2, "絵馬.ks"},
        // Shrine names that would leave the resource root.
        {"../おみくじ3.ks", 1, "main.ks"},
        {"/tmp/絵馬.ks", 1, "main.ks"},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(CallTag, FlowchartPlayOnlyPrologueAndEpilogue)
{
    story().flowchartReplay = true;
    const Case cases[] = {
        {"sub.ks", 1, "main.ks"},
        {"ケストルエピローグ.ks", 1, "main.ks"},
        {"おみくじ3.ks", 1, "main.ks"},
        {"ユンエピローグ.ks", 2, "ユンエピローグ.ks"},
        {"プロローグ2日目.ks", 2, "プロローグ2日目.ks"},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(CallTag, OwnFileLeavesNoReturnPoint)
{
    const std::shared_ptr<Scenario> main = start("main.ks");
    EXPECT_EQ(runTag(*main, "call", {{"storage", "main.ks"}}, 3), 2);
    EXPECT_EQ(Kag::runningScenario(), main);
    EXPECT_TRUE(returnPoints().empty());
}

// The file is not in the folder: its load stays with the loader, and the tag
// waits without leaving a second return point.
TEST_F(CallTag, WaitsWhileTheCalledFileLoads)
{
    const std::shared_ptr<Scenario> main = start("main.ks");
    EXPECT_EQ(runTag(*main, "call", {{"storage", "missing.ks"}}, 3), 0);
    EXPECT_EQ(current(), "missing.ks");
    EXPECT_EQ(runTag(*main, "call", {{"storage", "missing.ks"}}, 3), 0);
    EXPECT_EQ(returnPoints(), Points{"main.ks:3"});
}

// main.ks played frame by frame: the call on line 3 runs sub.ks, whose
// return resumes main.ks on line 4.
TEST_F(CallTag, ReturnResumesTheCallerOnTheNextLine)
{
    start("main.ks");
    Points seen;
    for (int frame = 0; frame < 8; ++frame) {
        // Held: the step may switch the current scenario under itself.
        const std::shared_ptr<Scenario> running = Kag::runningScenario();
        ASSERT_NE(running, nullptr);
        running->update(nullptr);
        seen.push_back(current() + " " + std::to_string(Kag::pendingScenarios().size()));
        if (current() == "main.ks" && seen.size() > 1) {
            break;
        }
    }
    EXPECT_EQ(seen, (Points{"sub.ks 1", "main.ks 0"}));
    const std::shared_ptr<Scenario> resumed = Kag::runningScenario();
    ASSERT_NE(resumed->currentSpan(), nullptr);
    EXPECT_EQ(resumed->currentSpan()->line(), 4);
}

} // namespace dravel::test::kag::calltag
