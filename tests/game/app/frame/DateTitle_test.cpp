// The date and interlude titles: the scaled start wait, fade in and hold
// against the real-time fade out, the hold table with its UICONST rows, the
// epilogue's wait for the scenario, the hold and the skip, the speed change
// and the busy and missing-menu failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RecordingStoryOverlay.h"
#include "CapturingSink.h"
#include "InstalledUiconst.h"
#include "game/app/frame/story/DateTitleController.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"

namespace date_title_test {
namespace {

using dravel::test::CapturingSink;
using mirel::app::frame::story::DateTitleController;
using mirel::app::gamedata::ResidentEpk;
using mirel::app::krkrz::KagScenario;
using MenuStory = mirel::app::menu::StoryOverlay;
namespace Kag = mirel::app::krkrz::Kag;

// The sealed table that makes "ing_daytitle_time" 8 and
// "ing_interlude_end_time" 3, as the resident UICONST for one scope.
class InstalledHoldTimes : public dravel::test::InstalledUiconst {
public:
    InstalledHoldTimes() : dravel::test::InstalledUiconst(DRAVEL_UICONST_DATETITLE_DIR) {}
};

// A scenario the title asks about its wait, running for one scope.
class RunningScenario {
public:
    RunningScenario() : scenario_(std::make_shared<KagScenario>("epilogue.ks", KagScenario::kNoStartLine, nullptr))
    {
        Kag::setRunningScenario(scenario_);
    }
    ~RunningScenario() { Kag::setRunningScenario(nullptr); }
    RunningScenario(const RunningScenario&) = delete;
    RunningScenario& operator=(const RunningScenario&) = delete;

    KagScenario& get() { return *scenario_; }

private:
    std::shared_ptr<KagScenario> scenario_;
};

class DateTitle : public ::testing::Test {
protected:
    void SetUp() override { card_.setMenu(&menu_); }

    // Updates by `dt` until the state and phase are `state`/`phase`; the
    // number of updates, or -1 after `limit` of them.
    int updateUntil(std::int32_t state, std::int32_t phase, float dt, int limit = 1000)
    {
        for (int updates = 1; updates <= limit; ++updates) {
            card_.update(dt);
            if (card_.state() == state && (state == DateTitleController::kIdle || card_.phase() == phase)) {
                return updates;
            }
        }
        return -1;
    }

    // The hold chosen for a title once its start wait is over.
    float holdTimeOf(std::int32_t kind, std::int32_t day, const std::string& text)
    {
        card_.show(kind, day, text);
        card_.update(0.6f);
        const float hold = card_.state() == DateTitleController::kShowing ? card_.holdTime() : -1.0f;
        card_.requestSkip();
        card_.update(0.0f);
        return hold;
    }

    bool called(const std::string& line) const
    {
        for (const std::string& call : menu_.calls()) {
            if (call == line) {
                return true;
            }
        }
        return false;
    }

    dravel::test::RecordingStoryOverlay menu_;
    DateTitleController card_;
};

TEST_F(DateTitle, DoubleSpeedTimelineAndBusyShow)
{
    // At speed 2 with frames of 1/16 s: the start wait ends after 5 frames,
    // the fade in after 8 more, the hold of 6 s (counted from the start of
    // the fade in) after 41 more, and the fade out takes 16 frames: 1 s of
    // real time.
    card_.setSpeed(2.0f);
    card_.show(DateTitleController::kDateTitle, -1, "0731");
    EXPECT_EQ(menu_.calls(), std::vector<std::string>{"clearDayTitle"});
    EXPECT_EQ(card_.state(), DateTitleController::kWaiting);

    CapturingSink log;
    card_.show(DateTitleController::kInterlude, 2, "epilogue_in");
    EXPECT_TRUE(log.contains("[zym][error][DateTitleController:"));
    EXPECT_TRUE(log.contains("cannot show interlude"));
    EXPECT_EQ(card_.text(), "0731");

    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kFadeIn, 0.0625f), 5);
    EXPECT_FLOAT_EQ(card_.holdTime(), 6.0f);
    EXPECT_EQ(menu_.calls().back(), "resetDateWindow 0");
    log.clear();
    card_.show(DateTitleController::kDateTitle, 1, "0801");
    EXPECT_TRUE(log.contains("cannot show date title"));
    EXPECT_EQ(card_.day(), -1);

    menu_.clearCalls();
    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kHold, 0.0625f), 8);
    const std::vector<std::string> fadeIn{"fadeBlack 0.125 0", "fadeBlack 0.25 0",           "fadeBlack 0.375 0",
                                          "fadeBlack 0.5 0",   "fadeBlack 0.625 0",          "fadeBlack 0.75 0",
                                          "fadeBlack 0.875 0", "setDayTitleSpeed -1 0731 2", "showDayTitle -1 0731"};
    EXPECT_EQ(menu_.calls(), fadeIn);

    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kFadeOut, 0.0625f), 41);
    menu_.clearCalls();
    EXPECT_EQ(updateUntil(DateTitleController::kIdle, 0, 0.0625f), 16);
    ASSERT_EQ(menu_.calls().size(), 17u);
    EXPECT_EQ(menu_.calls()[0], "fadeBlack 0.0625 1");
    EXPECT_EQ(menu_.calls()[14], "fadeBlack 0.9375 1");
    EXPECT_EQ(menu_.calls()[15], "fadeBlack 1 1");
    EXPECT_EQ(menu_.calls()[16], "clearDayTitle");

    // Idle again: the next title is taken.
    card_.show(DateTitleController::kInterlude, 0, "mirel");
    EXPECT_EQ(card_.state(), DateTitleController::kWaiting);
    EXPECT_EQ(card_.kind(), DateTitleController::kInterlude);
}

TEST_F(DateTitle, HoldTableWithAndWithoutUiconstRows)
{
    struct Case {
        std::int32_t kind;
        std::int32_t day;
        const char* text;
        float fallback;
        float fromTable;
    };
    const Case cases[] = {
        {DateTitleController::kDateTitle, -1, "0731", 6.0f, 6.0f},
        {DateTitleController::kDateTitle, 0, "0731", 11.0f, 8.0f},
        {DateTitleController::kDateTitle, -1, "0801", 11.0f, 8.0f},
        // A date title is never an epilogue nor an interlude end.
        {DateTitleController::kDateTitle, -1, "epilogue_in", 11.0f, 8.0f},
        {DateTitleController::kDateTitle, 1, "16-2", 11.0f, 8.0f},
        {DateTitleController::kInterlude, -1, "mirel", 4.5f, 4.5f},
        {DateTitleController::kInterlude, 2, "mirel2", 4.5f, 4.5f},
        {DateTitleController::kInterlude, 0, "epilogue_in2", 4.5f, 4.5f},
        {DateTitleController::kInterlude, 1, "16-2", 4.5f, 3.0f},
        {DateTitleController::kInterlude, 0, "16-2", 6.0f, 6.0f},
        {DateTitleController::kInterlude, 0, "3-1-out", 4.5f, 3.0f},
        {DateTitleController::kInterlude, 1, "mirel-out", 4.5f, 3.0f},
        {DateTitleController::kInterlude, -1, "", 6.0f, 6.0f},
        {DateTitleController::kInterlude, 7, "anything", 6.0f, 6.0f},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.kind) + " " + std::to_string(each.day) + " " + each.text);
        EXPECT_FLOAT_EQ(holdTimeOf(each.kind, each.day, each.text), each.fallback);
    }
    {
        InstalledHoldTimes table;
        ASSERT_EQ(table.loadResult(), ResidentEpk::kLoaded);
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string("with rows: ") + each.text);
            EXPECT_FLOAT_EQ(holdTimeOf(each.kind, each.day, each.text), each.fromTable);
        }
    }

    // Other kinds are ignored.
    menu_.clearCalls();
    card_.show(2, 0, "0731");
    EXPECT_EQ(card_.state(), DateTitleController::kIdle);
    EXPECT_TRUE(menu_.calls().empty());
}

TEST_F(DateTitle, EpilogueWaitsForClick)
{
    // A date title with the same text goes straight on to its fade out.
    card_.show(DateTitleController::kDateTitle, 0, "epilogue_in");
    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kHold, 0.5f), 4);
    EXPECT_GT(updateUntil(DateTitleController::kShowing, DateTitleController::kFadeOut, 0.5f), 0);
    card_.requestSkip();
    card_.update(0.0f);

    card_.show(DateTitleController::kInterlude, 2, "epilogue_in");
    EXPECT_GT(updateUntil(DateTitleController::kShowing, DateTitleController::kWaitScenario, 0.5f), 0);
    // Without a scenario it stays on screen.
    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kFadeOut, 1.0f, 30), -1);
    EXPECT_EQ(card_.phase(), DateTitleController::kWaitScenario);

    RunningScenario scenario;
    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kFadeOut, 1.0f, 30), -1)
        << "no click yet";
    // The reader's click is the advance request the wait consumes.
    scenario.get().setSkipNext(true);
    card_.update(0.1f);
    EXPECT_EQ(card_.phase(), DateTitleController::kFadeOut);
    EXPECT_FALSE(scenario.get().skipNext());
    EXPECT_EQ(updateUntil(DateTitleController::kIdle, 0, 0.25f), 4);
}

TEST_F(DateTitle, HoldFreezesSkipEnds)
{
    EXPECT_FALSE(card_.requestHold()) << "nothing to hold";
    EXPECT_FALSE(card_.requestSkip()) << "nothing to skip";
    EXPECT_FALSE(card_.hold());
    EXPECT_FALSE(card_.skipRequested());

    // Held while waiting: time does not count, neither the start wait...
    card_.show(DateTitleController::kDateTitle, 0, "0801");
    EXPECT_TRUE(card_.requestHold());
    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kFadeIn, 1.0f, 10), -1);
    card_.setHold(false);
    card_.update(0.25f);
    EXPECT_EQ(card_.state(), DateTitleController::kWaiting) << "the wait starts where it stood";
    card_.update(0.3f);
    EXPECT_EQ(card_.state(), DateTitleController::kShowing);

    // ... nor the fade in.
    card_.update(0.5f);
    const std::size_t callsBefore = menu_.calls().size();
    EXPECT_TRUE(card_.requestHold());
    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kHold, 1.0f, 10), -1);
    EXPECT_EQ(menu_.calls().size(), callsBefore);

    // A skip ends a held title at once, clears the hold and the scenario's
    // date-title wait.
    RunningScenario scenario;
    scenario.get().setTimelineFlag(true);
    EXPECT_TRUE(card_.requestSkip());
    card_.update(0.0f);
    EXPECT_EQ(card_.state(), DateTitleController::kIdle);
    EXPECT_EQ(card_.phase(), DateTitleController::kFadeIn);
    EXPECT_FALSE(card_.hold());
    EXPECT_FALSE(card_.skipRequested());
    EXPECT_FALSE(scenario.get().timelineFlag());
    EXPECT_EQ(menu_.calls().back(), "clearDayTitle");

    // A skip while waiting ends it before anything is shown.
    card_.show(DateTitleController::kInterlude, 0, "1-2");
    card_.requestSkip();
    menu_.clearCalls();
    card_.update(1.0f);
    EXPECT_EQ(card_.state(), DateTitleController::kIdle);
    EXPECT_EQ(menu_.calls(), std::vector<std::string>{"clearDayTitle"});
}

TEST_F(DateTitle, SpeedChangeRetimesOnlyTheHold)
{
    card_.setSpeed(1.0f + 1e-7f);
    EXPECT_EQ(card_.speed(), 1.0f) << "a change within the float epsilon is none";
    card_.show(DateTitleController::kDateTitle, 1, "0801");
    card_.update(0.6f);
    menu_.clearCalls();
    card_.setSpeed(2.0f);
    EXPECT_TRUE(menu_.calls().empty()) << "not in the hold yet";
    // The fade in now runs at double speed: 0.5 s of real time.
    EXPECT_EQ(updateUntil(DateTitleController::kShowing, DateTitleController::kHold, 0.25f), 2);
    menu_.clearCalls();
    card_.setSpeed(8.0f);
    card_.setSpeed(8.0f);
    EXPECT_EQ(menu_.calls(), std::vector<std::string>{"setDayTitleSpeed 1 0801 8"});
}

TEST_F(DateTitle, MissingMenuAssertsAndGoesOn)
{
    DateTitleController bare;
    CapturingSink log;
    bare.show(DateTitleController::kDateTitle, -1, "0731");
    EXPECT_TRUE(log.contains("DateTitleController(272) : [menustoryPtr_] <mirel assertion failed>"));
    EXPECT_EQ(bare.state(), DateTitleController::kWaiting);
    EXPECT_TRUE(bare.requestSkip());
    EXPECT_TRUE(log.contains("DateTitleController(299) : [menustoryPtr_]"));
    EXPECT_TRUE(bare.requestHold());
    EXPECT_TRUE(log.contains("DateTitleController(307) : [menustoryPtr_]"));
    bare.update(0.1f);
    EXPECT_EQ(bare.state(), DateTitleController::kIdle);
}

} // namespace
} // namespace date_title_test
