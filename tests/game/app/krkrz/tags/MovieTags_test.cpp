// The movie tags: "playmovie" silencing the sounds, locking the input,
// clearing the stage and fading to black before the "wv" it inserts; the
// opening movies played once; "wv" through its states to the end of the
// movie, with the first opening movie leaving the story at once and any
// other giving the input back after its timer; the debug bot's skip; "cm".
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StartStoryBot.h"
#include "CapturingSink.h"
#include "../KagHostFixture.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "RecordingTimeline.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "FakeStorySound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/util/TimerList.h"

namespace dravel::test::movietags {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using mirel::app::debug::DebugStoryBot;
using mirel::app::frame::MainFrame;
using mirel::app::frame::story::StoryPlayController;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::StoryFrameState;
using mirel::app::util::TimerList;

// Plays the movie commands by hand, without a real movie, and follows the locks they set and
// release. "playmovie" is run alone; a test then takes the attributes of the "wv" it queued and
// calls that repeatedly, as the story would, until it answers something other than 0. Progress is
// kept in the scenario's wait state, while the input lock is spread over the story frame's lock
// mask, the play controller and the main frame. These and the timer list are shared by the
// process, so the fixture sets them up before each test and clears them after it.
constexpr std::int32_t kFore = 0;
constexpr std::int32_t kBack = 1;

// The list begins with "playmovie" itself, so a movie that is passed over shows as that one name
// and not as an empty list.
const std::vector<std::string> kMovieCommands{"playmovie", "cl_notrans", "imageex", "transex_w", "wv"};

class MovieTags : public ::testing::Test {
protected:
    dravel::test::kag::StoryHostScope storyHost_;

    void SetUp() override
    {
        common_.reset();
        // The instance is a plain pointer to a member of this fixture; TearDown sets it back to
        // null before the member is destroyed.
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        StoryFrameState::instance().reset();
        StoryPlayController::createInstance();
        TimerList::create();
        Kag::moduleState().stage = mirel::app::krkrz::KagStageState();
        // The clock must be well past 0, because a test sets a fade start of 900 and 0 stands for
        // no fade.
        Kag::setNow(1000);
    }
    void TearDown() override
    {
        TimerList::destroy();
        StoryPlayController::destroyInstance();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
        StoryFrameState::instance().reset();
        // Stops the bot also when a test ended early on a failed ASSERT, so it cannot skip the
        // movies of later tests.
        dravel::test::stopStoryBot();
        Kag::moduleState().textLayer.reset();
        Kag::moduleState().windowLayer.reset();
        Kag::moduleState().stage = mirel::app::krkrz::KagStageState();
        KagSound::clearAll();
        Kag::setNow(0);
    }

    // "playmovie" alone: the commands it inserts stay unrun.
    std::vector<std::string> playMovie(mirel::app::krkrz::KAGAttributeMap attributes)
    {
        KagTagRun run("playmovie", std::move(attributes));
        run.only("playmovie");
        EXPECT_EQ(run.call(scenario_, 0), 1);
        return run.commandNames();
    }

    // Calls "wv" until it finishes; the number of calls, 0 if it never does.
    std::int32_t waitForMovie(KagTagRun& wait)
    {
        // The elapsed time starts at 16 and not at 0, so each call resumes the wait instead of
        // beginning it. Ten calls are the limit, which turns a wait that never ends into a failed
        // check and not a hang.
        for (std::int32_t call = 1; call <= 10; ++call) {
            if (wait.call(scenario_, 16 * call) != 0) {
                return call;
            }
        }
        return 0;
    }

    mirel::app::gamedata::cmn::GameDataRoot common_;
    StoryPlayController& controller() { return *StoryPlayController::instance(); }
    KagStageSnapshot stage_;
    KagScenario scenario_{"movie.ks", KagScenario::kNoStartLine, {}};
};

// The game main frame for one case; it turns the loader's developer support
// off when made, which the case puts back.
class GameFrameScope {
public:
    GameFrameScope() : developer_(mirel::app::loader::environment::isDeveloperSupport()) {}
    ~GameFrameScope() { mirel::app::loader::environment::setDeveloperSupport(developer_); }
    GameFrameScope(const GameFrameScope&) = delete;
    GameFrameScope& operator=(const GameFrameScope&) = delete;

    MainFrame& frame() { return frame_; }

private:
    // Must stay declared before frame_: members are built in this order, so the setting is read
    // before the main frame's constructor turns it off.
    bool developer_;
    MainFrame frame_{640, 480};
};

TEST_F(MovieTags, OpeningMovieShownOnce)
{
    controller().setMode(StoryPlayController::AUTO);
    // One sound of each kind, voice, music and looping effect, so that each list must be emptied
    // for the check below to hold.
    KagSound::voiceMap()["v01.fcd"].sound = dravel::test::fakeSound();
    KagSound::bgmMap()["bgm01.fcd"].sound = dravel::test::fakeSound();
    KagSound::loopSeList().push_back(dravel::test::namedSound("rain.fcd"));
    KagTagRun first("playmovie", {{"storage", "op02.ogv"}});
    first.only("playmovie");
    ASSERT_EQ(first.call(scenario_, 0), 1);
    EXPECT_EQ(first.commandNames(), kMovieCommands);
    // "op02" has the bit of value 2. Later "op03" adds 4, making 6, and "op01" adds 1, making 7.
    EXPECT_EQ(common_.system.movieopen, 2);
    EXPECT_TRUE(KagSound::voiceMap().empty() && KagSound::bgmMap().empty() && KagSound::loopSeList().empty());
    // The black fade is this command's own, rewritten.
    EXPECT_STREQ(mirel::app::krkrz::findAttribute(first.command().attributes(), "file"), "black");
    EXPECT_STREQ(mirel::app::krkrz::findAttribute(first.command().attributes(), "time"), "33");
    // -1 has all bits set, so the whole input mask is locked.
    EXPECT_EQ(StoryFrameState::instance().lockMask, -1);
    EXPECT_EQ(controller().mode(), StoryPlayController::NORMAL) << "auto play ended";

    // Shown already: only the sounds are stopped.
    StoryFrameState::instance().lockMask = 0;
    controller().setEnabled(true);
    controller().setMode(StoryPlayController::AUTO);
    KagSound::voiceMap()["v02.fcd"].sound = dravel::test::fakeSound();
    // Written without ".ogv" this time, and still known as the movie already shown: the extension
    // plays no part in what is remembered.
    EXPECT_EQ(playMovie({{"storage", "op02"}}), std::vector<std::string>{"playmovie"});
    EXPECT_TRUE(KagSound::voiceMap().empty());
    EXPECT_EQ(StoryFrameState::instance().lockMask, 0);
    EXPECT_EQ(controller().mode(), StoryPlayController::AUTO) << "left alone";
    EXPECT_EQ(scenario_.movieWaitState(), 0);

    // Each opening movie has a bit of its own; another name has none, fails
    // the system data's check and still plays.
    EXPECT_EQ(playMovie({{"storage", "op03"}}), kMovieCommands);
    EXPECT_EQ(common_.system.movieopen, 6);
    CapturingSink log;
    EXPECT_EQ(playMovie({{"storage", "ed01.ogv"}}), kMovieCommands);
    EXPECT_TRUE(log.contains("[false] <mirel assertion failed>"));
    EXPECT_EQ(common_.system.movieopen, 6);
    EXPECT_EQ(playMovie({{"storage", "op01"}}), kMovieCommands);
    EXPECT_EQ(common_.system.movieopen, 7);
    EXPECT_EQ(playMovie({{"storage", "op01"}}), std::vector<std::string>{"playmovie"});
}

TEST_F(MovieTags, ExitMovieSetsFlagWithoutTimer)
{
    GameFrameScope game;
    // This call makes the text layer, which does not exist before it.
    Kag::setTextWindowImage("", nullptr);
    const std::shared_ptr<mirel::app::krkrz::KAGTextLayer> text = Kag::textLayer();
    ASSERT_NE(text, nullptr);
    text->setVisible(true);

    KagTagRun movie("playmovie", {{"storage", "op01"}});
    movie.only("playmovie");
    ASSERT_EQ(movie.call(scenario_, 0), 1);
    EXPECT_TRUE(game.frame().inputLocked_);
    EXPECT_FALSE(controller().enabled());
    EXPECT_FALSE(text->isVisible());
    // "wv" is the last command queued, and its "exit" attribute tells it to leave the story when
    // the movie is over.
    const auto wvAttributes = (*std::prev(movie.schedule().commands().end()))->attributes();
    EXPECT_STREQ(mirel::app::krkrz::findAttribute(wvAttributes, "exit"), "yes");

    // Held while the black fade still runs.
    KagTagRun wait("wv", wvAttributes);
    // With the clock at 1000 the fade has been running for 100. While the start is not 0 the wait
    // stays in state 0, however often it is called.
    Kag::moduleState().stage.fadeStart = 900;
    EXPECT_EQ(wait.call(scenario_, 0), 0);
    EXPECT_EQ(wait.call(scenario_, 16), 0);
    EXPECT_EQ(scenario_.movieWaitState(), 0);
    Kag::moduleState().stage.fadeStart = 0;
    const auto faded = KagStageSnapshot::add("1", kFore);
    // Starts below full opacity, so that the 255 expected at the end shows the wait restored it.
    faded->setOpacity(40);

    // One step for each call: state 1 at 32, the movie marked as shown at 48, state 2 at 64. Two
    // more calls then finish the wait and return the state to 0.
    EXPECT_EQ(wait.call(scenario_, 32), 0);
    EXPECT_EQ(scenario_.movieWaitState(), 1);
    EXPECT_EQ(wait.call(scenario_, 48), 0);
    EXPECT_TRUE(scenario_.movieShown());
    // No movie plays here: after its frame of grace it counts as ended.
    EXPECT_EQ(wait.call(scenario_, 64), 0);
    EXPECT_EQ(scenario_.movieWaitState(), 2);
    EXPECT_EQ(waitForMovie(wait), 2);

    EXPECT_EQ(scenario_.movieWaitState(), 0);
    EXPECT_FALSE(scenario_.movieShown());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(faded->opacity(), 255);
    EXPECT_FALSE(game.frame().inputLocked_);
    EXPECT_TRUE(game.frame().movieExit_);
    EXPECT_EQ(TimerList::instance()->size(), 0u);
    EXPECT_EQ(StoryFrameState::instance().lockMask, -1) << "the story is left; nothing gives it back";
}

TEST_F(MovieTags, OtherMovieGivesInputBackAfterItsTimer)
{
    GameFrameScope game;
    KagTagRun movie("playmovie", {{"storage", "op02"}});
    movie.only("playmovie");
    ASSERT_EQ(movie.call(scenario_, 0), 1);
    // "op02" takes the other ending, so the story goes on and the lock has to be lifted later by a
    // timer.
    KagTagRun wait("wv", (*std::prev(movie.schedule().commands().end()))->attributes());
    EXPECT_GT(waitForMovie(wait), 0);
    EXPECT_FALSE(game.frame().movieExit_);
    ASSERT_EQ(TimerList::instance()->size(), 1u);

    // After 1.0 the timer is not yet due and all three locks still hold. The further 0.6 makes 1.6
    // in total, which is past its end, and all three are released together.
    TimerList::instance()->step(1.0f);
    EXPECT_TRUE(game.frame().inputLocked_);
    EXPECT_EQ(StoryFrameState::instance().lockMask, -1);
    EXPECT_FALSE(controller().enabled());
    TimerList::instance()->step(0.6f);
    EXPECT_FALSE(game.frame().inputLocked_);
    EXPECT_EQ(StoryFrameState::instance().lockMask, 0);
    EXPECT_TRUE(controller().enabled());
}

TEST_F(MovieTags, SkippedWhileTheBotSkipsOrTheRecorderRecords)
{
    // The two causes are tried apart: the bot is stopped before the recorder's round, and the
    // recorder is made only in that round and ends with it.
    for (const bool bot : {true, false}) {
        SCOPED_TRACE(bot ? "bot" : "recorder");
        if (bot) {
            ASSERT_NE(dravel::test::startStoryBot("story_bot_skip_movie: on\n"), nullptr);
        } else {
            dravel::test::stopStoryBot();
        }
        std::optional<dravel::test::RecordingTimeline> recording;
        if (!bot) {
            recording.emplace();
        }
        const auto fore = KagStageSnapshot::add("1", kFore);
        const auto back = KagStageSnapshot::add("2", kBack);
        // The bot's round leaves this at 4. Without the reset, "op03" would be passed over in the
        // second round as already shown, and the recorder would not be tested.
        common_.system.movieopen = 0;
        controller().setMode(StoryPlayController::AUTO);

        EXPECT_EQ(playMovie({{"storage", "op03"}}), std::vector<std::string>{"playmovie"});
        EXPECT_EQ(common_.system.movieopen, 4) << "remembered as shown all the same";
        // A skipped movie still clears the fore page, but leaves the back page, the input lock and
        // auto play as they were.
        EXPECT_EQ(stage_.manager().getLayer("1", kFore), nullptr);
        EXPECT_EQ(stage_.manager().getLayer("2", kBack), back);
        EXPECT_EQ(StoryFrameState::instance().lockMask, 0);
        EXPECT_EQ(controller().mode(), StoryPlayController::AUTO);
        Kag::removeLayer(back);
    }
}

TEST_F(MovieTags, ClearMessageEmptiesTheTextLayer)
{
    EXPECT_EQ(KagTagRun("cm", {}).call(scenario_, 0), 1) << "without a text layer";
    Kag::setTextWindowImage("", nullptr);
    const std::shared_ptr<mirel::app::krkrz::KAGTextLayer> text = Kag::textLayer();
    ASSERT_NE(text, nullptr);
    // Three entries in each of the two lists, so that clearing just one of them is caught.
    text->displayedEntries().assign(3, mirel::app::text::TextGlyphEntry());
    text->workingEntries().assign(3, mirel::app::text::TextGlyphEntry());
    EXPECT_EQ(KagTagRun("cm", {}).call(scenario_, 0), 1);
    EXPECT_TRUE(text->displayedEntries().empty());
    EXPECT_TRUE(text->workingEntries().empty());
}

} // namespace
} // namespace dravel::test::movietags
