// Jump requests over the nav fixture (three pages, a "say" before the first
// text of pages 2 and 3, a story flag on page 2, a call of callee.ks and a
// "return"): where the page searches land, the waits for a called or an
// earlier script, the line jump that finds no span, and the stage reset
// that hands the play mode back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagHostFixture.h"
#include "../NavScenarioFixture.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kagjump {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using Scenario = mirel::app::krkrz::KagScenario;
using krkrz::PageRequestState;

class JumpRequest : public kag::NavScenarioFixture {
protected:
    dravel::test::kag::StoryHostScope storyHost_;

    void SetUp() override
    {
        NavScenarioFixture::SetUp();
        mirel::app::menu::MenuApi::initialize();
        Kag::setNow(1000);
        writeScript("callee.ks");
    }
    void TearDown() override
    {
        mirel::app::frame::story::StoryPlayController::destroyInstance();
        Kag::setAutoPlay(false);
        Kag::setReverseMode(false);
        mirel::app::menu::MenuApi::initialize();
        NavScenarioFixture::TearDown();
    }

    // `name` loaded and running, its current span the first one on `line`.
    static std::shared_ptr<Scenario> startAt(const char* name, std::int32_t line)
    {
        auto scenario = NavScenarioFixture::startAt(name, line);
        EXPECT_NE(scenario->track(), nullptr) << name;
        EXPECT_EQ(scenario->currentSpan()->line(), line);
        return scenario;
    }

    // Updates the running scenario until no request is pending (at most
    // `frames` times); the number of updates it took.
    int updateUntilDone(int frames)
    {
        for (int frame = 1; frame <= frames; ++frame) {
            Kag::setNow(Kag::now() + 16);
            Kag::runningScenario()->update(nullptr);
            if (Kag::jumpRequest() == nullptr) {
                return frame;
            }
        }
        return -1;
    }

    static std::int32_t targetLine(const Scenario& scenario)
    {
        const auto* target = scenario.jumpInfo() != nullptr ? scenario.jumpInfo()->targetCursor.span() : nullptr;
        return target != nullptr ? target->line() : -1;
    }
};

TEST_F(JumpRequest, PrevPageLandsOnSayBeforeText)
{
    using Make = std::function<std::shared_ptr<krkrz::JumpRequest>()>;
    const Make firstInput = [] { return std::make_shared<krkrz::ToPrevPageFirstInputOrSayRequest>(); };
    const Make lastInput = [] { return std::make_shared<krkrz::ToPrevPageLastInputRequest>(); };
    struct Case {
        const char* what;
        Make make;
        std::int32_t from;
        std::int32_t target;
        // The story flag on line 13 lies between and is taken back.
        bool reverts;
    };
    const Case cases[] = {
        {"first text of page 2", firstInput, 12, 2, false},
        {"after the flag on page 2", firstInput, 14, 2, true},
        {"page 3", firstInput, 22, 11, true},
        // The last input is page 2's break, moved back to the text before it.
        {"last input from page 3", lastInput, 22, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogThreshold threshold(200);
        const auto scenario = startAt("nav.ks", c.from);
        const auto request = c.make();
        CapturingSink log;
        std::int32_t elapsed = 500;
        EXPECT_TRUE(request->execute(*scenario, elapsed));
        EXPECT_EQ(targetLine(*scenario), c.target);
        EXPECT_EQ(elapsed, 0);
        EXPECT_EQ(log.contains("@useWeapon"), c.reverts);
        EXPECT_EQ(static_cast<krkrz::ToPrevPageRequestBase&>(*request).state(), PageRequestState::kDone);
    }
}

TEST_F(JumpRequest, PrevPageThroughCallLoadsAtEnd)
{
    startAt("nav.ks", 24);
    Kag::requestPrevPage();
    // Where the request leaves the play (the called script plays on to its
    // end and back afterwards).
    std::string file;
    std::int32_t line = -1;
    std::vector<krkrz::KagReturnPoint> returns;
    Kag::jumpRequest()->onFinished = [&](bool) {
        const std::shared_ptr<Scenario> running = Kag::runningScenario();
        file = running->ksname();
        line = running->currentSpan() != nullptr ? running->currentSpan()->line() : -1;
        returns = Kag::pendingScenarios();
    };
    EXPECT_EQ(updateUntilDone(4), 2);

    // The called script was loaded at its end (its last span, line 6) with a
    // return point to the call.
    EXPECT_EQ(file, "callee.ks");
    EXPECT_EQ(line, 6);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].fileName, "nav.ks");
    EXPECT_EQ(returns[0].mode, 23);
}

TEST_F(JumpRequest, PrevPageOnFirstPageResetsStage)
{
    using mirel::app::frame::story::StoryPlayController;
    StoryPlayController::createInstance();
    StoryPlayController& controller = *StoryPlayController::instance();
    controller.setMode(StoryPlayController::REWIND);
    controller.setResumeMode(StoryPlayController::AUTO);
    Kag::setReverseMode(true);
    const auto scenario = startAt("nav.ks", 3);
    std::vector<bool> finished;
    Kag::requestPrevPage();
    Kag::jumpRequest()->onFinished = [&finished](bool done) { finished.push_back(done); };

    // No earlier script: the search gives up and jumps to the script's start.
    EXPECT_EQ(updateUntilDone(4), 2);
    EXPECT_EQ(Kag::runningScenario(), scenario);
    EXPECT_EQ(finished, std::vector<bool>{true});
    // Rewind ends and the auto play it interrupted starts again.
    EXPECT_EQ(controller.mode(), StoryPlayController::AUTO);
    EXPECT_EQ(controller.resumeMode(), StoryPlayController::REWIND);
    EXPECT_TRUE(Kag::autoPlay());
    EXPECT_FALSE(Kag::reverseMode());
}

TEST_F(JumpRequest, NextPageAtLastPageGoesToReturn)
{
    // From page 1 the "say" before page 2's text is the next page.
    auto scenario = startAt("nav.ks", 3);
    auto request = std::make_shared<krkrz::ToNextPageRequest>();
    std::int32_t elapsed = 0;
    EXPECT_TRUE(request->execute(*scenario, elapsed));
    EXPECT_EQ(targetLine(*scenario), 11);

    // On the last page, off the flow chart: to the return, then on to the
    // next script once the jump is over.
    scenario = startAt("nav.ks", 40);
    request = std::make_shared<krkrz::ToNextPageRequest>();
    EXPECT_FALSE(request->execute(*scenario, elapsed));
    EXPECT_EQ(targetLine(*scenario), 42);
    EXPECT_EQ(request->state(), PageRequestState::kWaiting);
    EXPECT_EQ(request->flags & krkrz::JumpRequest::kNextScriptSwitch, 0);
    scenario->dropJumpInfo();
    EXPECT_NE(request->flags & krkrz::JumpRequest::kNextScriptSwitch, 0) << "the jump's end waits for the next script";
    EXPECT_TRUE(request->waitStep);
}

TEST_F(JumpRequest, NextPageAtEndWithoutReturnEndsScript)
{
    // Off the flow chart with nothing after the last page: the request ends
    // the script instead of holding the pending slot.
    const auto scenario = startAt("callee.ks", 5);
    Kag::requestNextPage();
    CapturingSink log;
    EXPECT_EQ(scenario->update(nullptr), 1);
    EXPECT_EQ(Kag::jumpRequest(), nullptr);
    EXPECT_EQ(scenario->currentSpan(), nullptr);
    EXPECT_TRUE(log.contains("no page and no return after callee.ks"));
}

TEST_F(JumpRequest, UnknownLineFinishesNextFrame)
{
    const auto scenario = startAt("nav.ks", 3);
    std::vector<bool> finished;
    Kag::requestJumpToLine(999, [&finished](bool done) { finished.push_back(done); });

    Kag::setNow(Kag::now() + 16);
    scenario->update(nullptr);
    const auto pending = std::dynamic_pointer_cast<krkrz::ToLineRequest>(Kag::jumpRequest());
    ASSERT_NE(pending, nullptr);
    EXPECT_NE(pending->flags & krkrz::JumpRequest::kFinished, 0);
    EXPECT_EQ(scenario->jumpInfo(), nullptr);
    EXPECT_TRUE(finished.empty());

    EXPECT_EQ(updateUntilDone(1), 1);
    EXPECT_EQ(finished, std::vector<bool>{true});

    // A line that exists is jumped to; the request finishes in the frame
    // after the one it landed in.
    Kag::requestJumpToLine(12, [&finished](bool done) { finished.push_back(done); });
    EXPECT_EQ(updateUntilDone(4), 2);
    EXPECT_EQ(finished.size(), 2u);
    // From line 12 play goes on as far as the text reveal lets it, but not
    // past the page's end.
    EXPECT_GE(scenario->currentSpan()->line(), 12);
    EXPECT_LE(scenario->currentSpan()->line(), 16);
}

} // namespace dravel::test::kagjump
