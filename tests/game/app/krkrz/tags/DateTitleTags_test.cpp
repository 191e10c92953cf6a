// The date title: "date_title" offering a save first (or not), showing the
// card, blacking out once it is fully shown and handing its end to the
// "_date_title" it inserts; a skipped span deciding the offer but not
// waiting for the card.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StartStoryBot.h"
#include "RecordingStoryOverlay.h"
#include "MenuWindowsProbe.h"
#include "CapturingSink.h"
#include "../KagHostFixture.h"
#include "../KagTagRun.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace dravel::test::datetitletags {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace menu = mirel::app::menu;
using kag::KagTagRun;
using mirel::app::debug::DebugStoryBot;
using mirel::app::frame::story::DateTitleController;
using mirel::app::frame::story::StoryPlayController;
using mirel::app::input::GameKeyMap;
using mirel::app::krkrz::GameStatics;
using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::StoryFrameState;

// The tests read both attributes back from the card: the route word becomes day() 1, and the date
// gets a two-digit month, so "4月1日" is shown as "04月1日".
const KAGAttributeMap kDay{{"date", "4月1日"}, {"route", "ユンルート"}};

// Each test calls the tag by hand, one call standing for one frame with its elapsed milliseconds.
// The step lives in the scenario and not in the KagTagRun, so a second run on the same scenario
// goes on where the first stopped. The card, the frame state, the statics and the flow tracker are
// shared by the whole process, which is why SetUp and TearDown both reset them.
class DateTitleTags : public ::testing::Test {
protected:
    dravel::test::kag::StoryHostScope storyHost_;

    // A waiting card past its start wait and fade in: fully shown.
    void bringCardToHold()
    {
        card().update(0.6f);
        card().update(1.0f);
    }
    // Ends whatever card shows at once.
    void endCard()
    {
        // The request alone only marks the card; it takes an update, even one of zero seconds, to
        // carry it out. That is why skipRequested() can still be true after a tag has asked for
        // the end.
        card().requestSkip();
        card().update(0.0f);
    }

    void SetUp() override
    {
        StoryFrameState::instance().reset();
        GameStatics::instance().reset();
        // Must follow the reset, which would otherwise overwrite it. With 1 the tag offers the
        // save, so a test that wants no offer sets it to 0.
        GameStatics::instance().saveWarning = 1;
        menu::MenuApi::initialize();
        StoryPlayController::createInstance();
        StoryPlayController::instance()->setMenuStory(&storyMenu_);
        keys_ = GameKeyMap::create(nullptr);
        Kag::createFlowTracker();
        // Neither the prologue nor the first scene: the save is offered.
        Kag::flowTracker()->setScenario("ケストルルート二日目-01.ks");
    }
    // The controller holds a pointer to storyMenu_, so it is destroyed here, while the fixture's
    // members still exist. The bot is stopped here too, in case a test ends before doing so
    // itself.
    void TearDown() override
    {
        Kag::releaseFlowTracker();
        GameKeyMap::destroy();
        StoryPlayController::destroyInstance();
        menu::MenuApi::initialize();
        dravel::test::stopStoryBot();
        GameStatics::instance().reset();
        StoryFrameState::instance().reset();
    }

    DateTitleController& card() { return StoryPlayController::instance()->dateTitle(); }

    // Calls until the step is `step` or the tag finishes; the last result.
    std::int32_t callUntilStep(KagTagRun& run, std::int32_t step)
    {
        std::int32_t result = 0;
        // The step is checked before each call, so a step already reached costs no call and
        // returns 0. The limit of 8 calls turns a tag that is stuck into a failed expectation
        // instead of an endless loop. Elapsed time starts again from 0 on every use.
        for (std::int32_t call = 0; call < 8 && result == 0 && scenario_.dateTitleStep() != step; ++call) {
            result = run.call(scenario_, 16 * call);
        }
        return result;
    }

    dravel::test::RecordingStoryOverlay storyMenu_;
    // Borrowed: the key map is released through GameKeyMap::destroy() in TearDown, not through
    // this pointer.
    GameKeyMap* keys_ = nullptr;
    KagScenario scenario_{"date.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(DateTitleTags, SkippedSpanShowsWhileBusy)
{
    CapturingSink log;
    // Put up first so that the card the tag asks for later meets one already showing.
    card().show(DateTitleController::kDateTitle, -1, "0731");
    KagTagRun run("date_title", kDay, true);
    run.only("date_title");

    // The offer is not skipped: it waits for the reader.
    EXPECT_EQ(run.call(scenario_, 0), 0);
    EXPECT_EQ(run.call(scenario_, 16), 0);
    // Nonzero while an offer is open and the handle needed to answer it, so the test cannot go on
    // without it.
    const std::int32_t select = scenario_.saveWarningSelect();
    ASSERT_NE(select, 0);
    EXPECT_EQ(dravel::test::heldWindows().size(), 1u);
    EXPECT_EQ(keys_->inputMode(), GameKeyMap::kMenu);
    // Answer 1 declines and leads straight to step 2, closing the window and giving the keys back
    // to the game; answer 0 accepts and passes through step 1.
    menu::MenuApi::answer(select, 1);
    EXPECT_EQ(run.call(scenario_, 32), 0);
    EXPECT_EQ(scenario_.dateTitleStep(), 2);
    EXPECT_TRUE(dravel::test::heldWindows().empty());
    EXPECT_EQ(keys_->inputMode(), GameKeyMap::kInGame);
    EXPECT_FALSE(StoryFrameState::instance().openSaveMenu);

    // Shown although a card is still up: the controller itself refuses.
    EXPECT_EQ(run.call(scenario_, 48), 0);
    // The two messages tell the paths apart. A skipped tag asks for its card regardless and gets
    // the controller's refusal, while an unskipped one finds the busy card itself and logs the
    // "intertitle" line.
    EXPECT_TRUE(log.contains("cannot show date title"));
    EXPECT_FALSE(log.contains("cannot show intertitle"));
    EXPECT_TRUE(StoryFrameState::instance().dateTitleActive);

    // Step 4 does not wait for the full card; step 5 ends the one showing.
    EXPECT_EQ(callUntilStep(run, 5), 0);
    EXPECT_EQ(run.call(scenario_, 64), 1);
    EXPECT_TRUE(card().skipRequested());
    // Back at 0, the next date title on this scenario starts from the beginning. The skipped tag
    // does this cleanup itself, since it inserts no "_date_title" to do it.
    EXPECT_EQ(scenario_.dateTitleStep(), 0);
    EXPECT_FALSE(StoryFrameState::instance().dateTitleActive);
    EXPECT_EQ(run.commandNames(), std::vector<std::string>{"date_title"}) << "no black-out";
}

TEST_F(DateTitleTags, FullCardBlacksOutThenEndTagWaitsForIt)
{
    GameStatics::instance().saveWarning = 0;
    // These flags are raised beforehand so that the checks at the end prove that "_date_title"
    // cleared them, and not that they were never set.
    StoryFrameState::instance().dateTitleSecond = true;
    StoryFrameState::instance().skipOfferBlock = true;
    scenario_.setTimelineFlag(true);
    KagTagRun run("date_title", kDay);
    run.only("date_title");
    EXPECT_EQ(callUntilStep(run, 3), 0);
    EXPECT_TRUE(dravel::test::heldWindows().empty());
    EXPECT_EQ(card().state(), DateTitleController::kWaiting);
    EXPECT_EQ(card().kind(), DateTitleController::kDateTitle);
    EXPECT_EQ(card().day(), 1);
    EXPECT_EQ(card().text(), "04月1日");

    EXPECT_EQ(callUntilStep(run, 4), 0);
    EXPECT_EQ(run.call(scenario_, 100), 0) << "not fully shown yet";
    bringCardToHold();
    // The tag finishes but leaves the step at 4 on purpose for its successor: "_date_title" works
    // on the same scenario and sets the step to 0 only when the card has gone.
    EXPECT_EQ(run.call(scenario_, 116), 1);
    EXPECT_EQ(scenario_.dateTitleStep(), 4);
    const std::vector<std::string> inserted{"date_title", "blackout", "_date_title"};
    ASSERT_EQ(run.commandNames(), inserted);
    auto command = run.schedule().commands().begin();
    // The iterator starts on "date_title" itself, so each increment before reading moves to the
    // next inserted command. The name check above guarantees that both exist.
    const KAGAttributeMap blackout = (*++command)->attributes();
    EXPECT_EQ(blackout, (KAGAttributeMap{{"time", "0"}}));
    const KAGAttributeMap end = (*++command)->attributes();
    EXPECT_EQ(end, kDay);

    // "_date_title" waits while the card shows, then ends everything.
    KagTagRun finish("_date_title", end);
    EXPECT_EQ(finish.call(scenario_, 0), 0);
    EXPECT_EQ(finish.call(scenario_, 16), 0);
    EXPECT_EQ(scenario_.dateTitleStep(), 4);
    endCard();
    // The call that finds the card gone still returns 0; the cleanup and the result 1 come with
    // the following call.
    EXPECT_EQ(finish.call(scenario_, 32), 0);
    EXPECT_EQ(finish.call(scenario_, 48), 1);
    EXPECT_EQ(scenario_.dateTitleStep(), 0);
    EXPECT_FALSE(StoryFrameState::instance().dateTitleActive);
    EXPECT_FALSE(StoryFrameState::instance().dateTitleSecond);
    EXPECT_FALSE(StoryFrameState::instance().skipOfferBlock) << "a scene read before may be offered for skipping";
    EXPECT_FALSE(scenario_.timelineFlag());
    EXPECT_FALSE(card().skipRequested()) << "no card left to skip";

    // Skipped, it ends a card still showing early.
    card().show(DateTitleController::kDateTitle, 0, "05月2日");
    // Unlike the unskipped run, this one does not wait for the card: the second call asks it to
    // end and finishes at once.
    KagTagRun skipped("_date_title", end, true);
    EXPECT_EQ(skipped.call(scenario_, 0), 0);
    EXPECT_EQ(skipped.call(scenario_, 16), 1);
    EXPECT_TRUE(card().skipRequested());
}

TEST_F(DateTitleTags, AcceptedOfferWaitsForTheSave)
{
    StoryFrameState& frame = StoryFrameState::instance();
    KagTagRun run("date_title", kDay);
    run.only("date_title");
    EXPECT_EQ(run.call(scenario_, 0), 0);
    // The select handle exists only after the first call has opened the offer, and it is 0 again
    // once the tag has taken the answer.
    menu::MenuApi::answer(scenario_.saveWarningSelect(), 0);
    EXPECT_EQ(run.call(scenario_, 16), 0);
    EXPECT_EQ(scenario_.dateTitleStep(), 1);
    EXPECT_TRUE(frame.openSaveMenu);
    EXPECT_TRUE(frame.dateSaveMark);
    EXPECT_EQ(scenario_.saveWarningSelect(), 0);
    EXPECT_EQ(run.call(scenario_, 32), 0);
    EXPECT_EQ(scenario_.dateTitleStep(), 1) << "still saving";
    // Plays the part of the save menu closing. Step 1 watches this flag alone, so the tag would
    // stay there for as long as it is set.
    frame.openSaveMenu = false;
    EXPECT_EQ(run.call(scenario_, 48), 0);
    EXPECT_EQ(scenario_.dateTitleStep(), 2);
    EXPECT_FALSE(frame.dateSaveMark);
    // Reaching step 2 does not yet show anything; the card is asked for on the call after it.
    EXPECT_EQ(run.call(scenario_, 64), 0);
    EXPECT_EQ(card().state(), DateTitleController::kWaiting);
}

TEST_F(DateTitleTags, WhenNoOfferIsMade)
{
    struct Case {
        const char* what;
        void (*arrange)(KagScenario& scenario);
    };
    // SetUp arranges everything an offer needs, and each row breaks one of those conditions, so a
    // failing row points to the check that was lost.
    const Case cases[] = {
        {"no-save-warning flag", [](KagScenario&) { StoryFrameState::instance().noSaveWarning = true; }},
        {"statics byte 0", [](KagScenario&) { GameStatics::instance().saveWarning = 0; }},
        {"prologue", [](KagScenario&) { Kag::flowTracker()->setScenario("プロローグ1日目.ks"); }},
        {"first scene", [](KagScenario&) { Kag::flowTracker()->setScenario("ケストルルート一日目-00.ks"); }},
        {"skip-warning byte", [](KagScenario& scenario) { scenario.setSkipWarning(true); }},
        {"story bot", [](KagScenario&) { dravel::test::startStoryBot(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A fresh scenario starts at step 0 and keeps the skip warning of one row from reaching
        // the next.
        KagScenario scenario("date.ks", KagScenario::kNoStartLine, {});
        each.arrange(scenario);
        KagTagRun run("date_title", kDay);
        run.only("date_title");
        // With no offer to wait for, a single call goes from step 0 past the saving step 1 to step
        // 2.
        EXPECT_EQ(run.call(scenario, 0), 0);
        EXPECT_EQ(scenario.dateTitleStep(), 2);
        EXPECT_TRUE(dravel::test::heldWindows().empty()) << "none open (the bot closes its own at once)";
        EXPECT_EQ(keys_->inputMode(), GameKeyMap::kInGame);
        EXPECT_TRUE(StoryFrameState::instance().dateTitleActive);
        // Puts back what SetUp arranged, because these values outlive the row. Left changed, they
        // would suppress the offer in later rows for the wrong reason.
        StoryFrameState::instance().reset();
        GameStatics::instance().saveWarning = 1;
        Kag::flowTracker()->setScenario("ケストルルート二日目-01.ks");
        dravel::test::stopStoryBot();
    }
}

TEST_F(DateTitleTags, RouteWordsBusyCardAndMissingDate)
{
    GameStatics::instance().saveWarning = 0;
    // Only the whole word counts: a shortened name, a trailing space or a missing route all give
    // -1, while the known words give 0 and 2 here and 1 for kDay.
    const std::pair<KAGAttributeMap, std::int32_t> routes[] = {
        {{{"date", "1"}, {"route", "ケストルルート"}}, 0},
        {{{"date", "1"}, {"route", "ペローラルート"}}, 2},
        {{{"date", "1"}, {"route", "ケストル"}}, -1},
        {{{"date", "1"}, {"route", "ユンルート "}}, -1},
        {{{"date", "1"}}, -1},
    };
    for (const auto& [attributes, route] : routes) {
        KagScenario scenario("date.ks", KagScenario::kNoStartLine, {});
        KagTagRun run("date_title", attributes);
        // The first call reaches step 2 and the second shows the card, which is all that day()
        // needs.
        for (std::int32_t call = 0; call < 2; ++call) {
            run.call(scenario, 16 * call);
        }
        EXPECT_EQ(card().day(), route) << mirel::app::krkrz::findAttribute(attributes, "route");
        // Without this the next row would find a card still up and its own would not be shown.
        endCard();
    }

    // A card still up when not skipping: the error line, and no new card.
    CapturingSink log;
    card().show(DateTitleController::kInterlude, 2, "interlude");
    KagTagRun busy("date_title", kDay);
    busy.only("date_title");
    // The refusal does not hold up the tag, which still moves on to step 3.
    EXPECT_EQ(callUntilStep(busy, 3), 0);
    EXPECT_TRUE(log.contains("[zym][error][KAGParserTagDateTitle:"));
    EXPECT_TRUE(log.contains("cannot show intertitle"));
    EXPECT_EQ(card().text(), "interlude");

    // Without a date no card is asked for and the tag runs to its end.
    endCard();
    KagScenario plain("date.ks", KagScenario::kNoStartLine, {});
    KagTagRun dateless("date_title", {{"route", "ユンルート"}});
    // Starts at 1 because the loop's initialiser already makes the first call. Four more calls
    // until the result is 1 give 5, and the limit of 10 ends the loop if the tag never finishes.
    std::int32_t calls = 1;
    for (std::int32_t result = dateless.call(plain, 0); result == 0 && calls < 10; ++calls) {
        result = dateless.call(plain, 16 * calls);
    }
    EXPECT_EQ(calls, 5) << "steps 0, 2, 3, 4 and 5";
    // The text survives the end of its card, so the old "interlude" shows that nothing replaced
    // it.
    EXPECT_EQ(card().text(), "interlude");
    EXPECT_EQ(plain.dateTitleStep(), 0);
}

} // namespace
} // namespace dravel::test::datetitletags
