// The host seam: tags reach the story frame's state, the game data and the
// frame's switches only through the host their context carries.
#include "game/app/krkrz/base/KagHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace dravel::test::kaghost {

using namespace mirel::app::krkrz;

// Runs `name` through one context holding `host` and `stage` until it ends
// (at most `calls` calls).
void runTag(KagScenario& scenario, KagHost& host, KAGService& stage, const char* name, KAGAttributeMap attributes,
            int calls = 1)
{
    ScenarioData data(name, std::move(attributes));
    KagStepRecord step;
    KagExecContext context(&step, nullptr, nullptr, 16);
    context.frame = &host;
    context.stage = &stage;
    const KagTagHandler handler = data.handler;
    ASSERT_NE(handler, nullptr) << name;
    for (int call = 0; call < calls; ++call) {
        if ((scenario.*handler)(&context, &data, 0) != 0) {
            return;
        }
    }
    ADD_FAILURE() << name << " did not end within " << calls << " calls";
}

TEST(KagHost, TagsReachFrameOnlyThroughHost)
{
    // No story frame is built: no play controller, main frame or lock word.
    // The process's own state record must stay as it was.
    const StoryFrameState before = StoryFrameState::instance();
    kag::RecordingKagHost host;
    kag::FreshStage stage;
    KagScenario scenario("host.ks", KagScenario::kNoStartLine, {});
    host.storyState().dateTitleActive = true;

    runTag(scenario, host, stage.service(), "locktextshowing", {});
    runTag(scenario, host, stage.service(), "demomode", {});
    runTag(scenario, host, stage.service(), "setnopictureopenmode", {{"enable", "true"}});
    runTag(scenario, host, stage.service(), "_date_title", {}, 2);
    runTag(scenario, host, stage.service(), "wv", {{"exit", "yes"}}, 5);

    const StoryFrameState& story = host.storyState();
    EXPECT_TRUE(story.textShowingLock);
    EXPECT_NE(story.saveBlockMask & StoryFrameState::kDemoMode, 0u);
    EXPECT_TRUE(host.commonData()->system.nopicflag);
    EXPECT_FALSE(story.dateTitleActive) << "the end of the date title";
    const std::vector<std::string> calls{"titleState", "skipTitle",   "movies",          "movies",
                                         "movies",     "unlockInput", "requestMovieExit"};
    EXPECT_EQ(host.calls(), calls);

    const StoryFrameState& process = StoryFrameState::instance();
    EXPECT_EQ(process.textShowingLock, before.textShowingLock);
    EXPECT_EQ(process.saveBlockMask, before.saveBlockMask);
    EXPECT_EQ(process.dateTitleActive, before.dateTitleActive);
}

} // namespace dravel::test::kaghost
