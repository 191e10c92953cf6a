// The story play controller: its modes and their transitions with the
// runtime flags they switch (auto play, the scenario's fast flag, the rewind
// flag), the voice and effect speed the media library gets, the story menu's
// status icons, the guards, the per-frame update and the date-title requests;
// and the scenario file names of (route, day, variant).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StartStoryBot.h"
#include "RecordingStoryOverlay.h"
#include "CapturingSink.h"
#include "dravel/fw/media/SoundManager.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/StoryScenario.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "FakeStorySound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace dravel::test::playcontroller {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace KagSound = mirel::app::krkrz::KagSound;
using mirel::app::debug::DebugStoryBot;
using mirel::app::frame::story::StoryPlayController;
using mirel::app::gamedata::StoryScenario;
using mirel::app::gamedata::cmn::GameDataRoot;
using mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::StoryFrameState;
using MenuStory = mirel::app::menu::StoryOverlay;
using Mode = StoryPlayController::Mode;

// Bit 2 of config.soundflag. With it set, the auto play speed also reaches the sound categories.
// With it clear, soundSpeed() still reports the speed but the categories stay at 1.0.
constexpr std::int32_t kSoundFlagAutoSpeed = 4;

// The speed the media library plays a category at, read back from its
// diagnostic dump: the manager keeps no other record of it.
std::vector<std::string> g_dumpLines;
// The callback gets nothing but the text, so the lines go into a file-level vector. Each one is
// copied into a string, so appliedSpeed() can read it after dump() has returned.
void keepDumpLine(const char* line)
{
    g_dumpLines.emplace_back(line);
}

// Dumps the sound manager's state into g_dumpLines and parses the speed out of the line for this
// category. If no line parses, the test is marked as failed and -1 comes back, which equals none
// of the speeds the tests expect. A sound manager instance must exist.
float appliedSpeed(tvn::sound::SoundCategory category)
{
    tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance();
    // Lines of an earlier dump have to go first, or the loop below would find the old speed before
    // the new one.
    g_dumpLines.clear();
    sounds->enableDebugLog(true);
    sounds->setDebugLogCallback(keepDumpLine);
    sounds->dump();
    sounds->setDebugLogCallback(nullptr);
    sounds->enableDebugLog(false);
    // The blank after the number ends the match, so category 5 does not also match a line for
    // category 50.
    const std::string prefix = "dump: category " + std::to_string(category) + " ";
    for (const std::string& line : g_dumpLines) {
        // The prefix may stand anywhere in the line, so text in front of it does no harm.
        const std::size_t at = line.find(prefix);
        float volume = 0.0f;
        float speed = 0.0f;
        // The npos test must come first, because the pointer sum is only valid for a found prefix.
        // Both numbers have to be read, so a line that has the prefix but another layout is passed
        // over.
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at + prefix.size(), "volume %f speed %f", &volume, &speed) == 2) {
            return speed;
        }
    }
    ADD_FAILURE() << "no dump line for category " << category;
    return -1.0f;
}

class PlayController : public ::testing::Test {
protected:
    // Leaves a controller in NORMAL with everything that fast mode asks for: a running scenario,
    // its current line read and the controller enabled. Tests then take away one condition at a
    // time.
    void SetUp() override
    {
        root_.reset();
        root_.config.soundflag = kSoundFlagAutoSpeed;
        // With this on, fast mode is refused on an unread line, which is why markRead(true)
        // follows below.
        root_.config.autotextskip = true;
        GameDataRoot::setInstance(&root_);
        StoryFrameState::instance().reset();
        tvn::sound::SoundManager::createInstance(nullptr, -1);
        Kag::setRunningScenario(scenario_);
        markRead(true);
        StoryPlayController::createInstance();
        controller().setMenuStory(&menu_);
    }
    // The controller goes first, while the game data, the sound manager and the menu it was given
    // still exist. The remaining calls undo state that lives outside the fixture and would
    // otherwise leak into the next test.
    void TearDown() override
    {
        StoryPlayController::destroyInstance();
        // The sound speed is static and can outlive the controller: destroying it with speed index
        // 0 or 3 leaves the speed alone. It is reset here while there is still a sound manager.
        StoryPlayController::applySoundSpeed(1.0f);
        tvn::sound::SoundManager::releaseInstance();
        Kag::setRunningScenario(nullptr);
        Kag::setAutoPlay(false);
        Kag::setReverseMode(false);
        KagSound::clearAll();
        dravel::test::stopStoryBot();
        StoryFrameState::instance().reset();
        GameDataRoot::setInstance(nullptr);
    }

    static StoryPlayController& controller() { return *StoryPlayController::instance(); }

    // The scenario's current line (page 0, line 0) read or not.
    void markRead(bool read)
    {
        // The whole system data is replaced, so markRead(false) also removes a mark set earlier.
        // The file name below must be the one scenario_ is built with, or the line counts as
        // unread.
        root_.system = {};
        if (read) {
            root_.system.setRead("play.ks", 0, 0);
        }
    }

    // Auto play as the story frame starts it from NORMAL.
    static void startAuto(std::int32_t index)
    {
        // The resume mode is where stopPlayMode() or the end of fast mode leads. Setting it to
        // NORMAL first means that stopping this auto play ends in NORMAL, whatever mode ran
        // before.
        controller().setResumeMode(StoryPlayController::NORMAL);
        controller().setMode(StoryPlayController::AUTO);
        controller().startAutoPlay(index);
    }
    // Rewind as the story frame starts it.
    static void startRewind()
    {
        // setSuspended() changes the mode but does not raise the rewind flag, as the "normal
        // suspend rewind" row of the table shows, so the flag is set separately.
        controller().setSuspended(true, StoryPlayController::REWIND);
        Kag::setReverseMode(true);
    }

    // Asks the scenario object itself, not the controller. The fixture holds its own pointer to
    // it, so the flag can be read even while no scenario is set as running.
    bool fastFlag() const { return scenario_->skipMode(); }

    GameDataRoot root_;
    // The controller is handed the address of this object, so it has to outlive the controller.
    // TearDown() destroys the controller before the fixture's members go.
    dravel::test::RecordingStoryOverlay menu_;
    std::shared_ptr<KagScenario> scenario_ = std::make_shared<KagScenario>("play.ks", 0, nullptr);
};

TEST_F(PlayController, FastFromAutoRestoresAuto)
{
    startAuto(1);
    // One voice and one effect are put in place so that the checks below can prove that entering
    // fast mode drops both.
    KagSound::voiceMap()["v01.fcd"].sound = dravel::test::fakeSound();
    KagSound::seList().push_back(dravel::test::namedSound("se01.fcd"));
    // startAuto() has already shown an icon. Clearing the record leaves just the calls made by the
    // switch to fast mode.
    menu_.clearCalls();

    controller().setFastMode(true);
    EXPECT_EQ(controller().mode(), StoryPlayController::FAST);
    EXPECT_EQ(controller().resumeMode(), StoryPlayController::AUTO);
    EXPECT_FALSE(Kag::autoPlay());
    EXPECT_TRUE(fastFlag());
    EXPECT_TRUE(KagSound::voiceMap().empty());
    EXPECT_TRUE(KagSound::seList().empty());
    // Auto play at index 1 had raised this category to 1.3. Entering fast mode ends auto play, and
    // its speed goes with it.
    EXPECT_FLOAT_EQ(appliedSpeed(5), 1.0f);
    // Auto play's stop shows icon 5, which fast mode replaces at once.
    EXPECT_EQ(menu_.calls(), (std::vector<std::string>{"hideStatusIcon", "showStatusIcon 5 1 1.5", "hideStatusIcon",
                                                       "showStatusIcon 0 0 0"}));

    controller().setFastMode(false);
    EXPECT_EQ(controller().mode(), StoryPlayController::AUTO);
    // The two modes have swapped places: the resume mode now holds the one just left.
    EXPECT_EQ(controller().resumeMode(), StoryPlayController::FAST);
    // The speed index survives fast mode, so auto play comes back as it was: index 1 gives icon 2
    // + 1 = 3 and speed 1.3.
    EXPECT_EQ(controller().speedIndex(), 1);
    EXPECT_TRUE(Kag::autoPlay());
    EXPECT_FALSE(fastFlag());
    EXPECT_EQ(menu_.statusIcon(), StoryPlayController::kIconAuto + 1);
    EXPECT_FLOAT_EQ(appliedSpeed(5), 1.3f);
    EXPECT_FLOAT_EQ(appliedSpeed(6), 1.3f);
}

TEST_F(PlayController, DestroyResetsSpeedIndexTwo)
{
    // The index counts, not whether auto play still runs.
    struct Case {
        std::int32_t index;
        float speedAfter;
    };
    // Destroying the controller at index 1 or 2 puts the speed back to 1.0, while index 0 or 3
    // leaves the 1.7 set below.
    for (const Case c : {Case{0, 1.7f}, Case{1, 1.0f}, Case{2, 1.0f}, Case{3, 1.7f}}) {
        SCOPED_TRACE(c.index);
        StoryPlayController::createInstance();
        controller().startAutoPlay(c.index);
        // Auto play is switched off behind the controller's back, so its speed index stays as it
        // was.
        Kag::switchAutoPlay(0);
        // Set after startAutoPlay(), which sets a speed of its own. 1.7 differs from the reset
        // value 1.0, so the check can tell a reset from a speed left alone.
        StoryPlayController::applySoundSpeed(1.7f);
        StoryPlayController::destroyInstance();
        EXPECT_EQ(StoryPlayController::instance(), nullptr);
        EXPECT_FLOAT_EQ(StoryPlayController::soundSpeed(), c.speedAfter);
        EXPECT_FLOAT_EQ(appliedSpeed(5), c.speedAfter);
    }
}

// Each row builds a new controller, brings it into a starting state, runs one operation and
// compares the mode and the three runtime flags. The steps look up controller() when they run, so
// they act on the controller of their own row.
TEST_F(PlayController, TransitionTable)
{
    using Step = std::function<void()>;
    const Step normal = [] {};
    const Step autoPlay = [] { startAuto(1); };
    const Step fast = [] { controller().setFastMode(true); };
    const Step fastFromAuto = [] {
        startAuto(1);
        controller().setFastMode(true);
    };
    // The rewind starts out of auto play, so AUTO is the mode to return to. Ending it must start
    // auto play again.
    const Step rewindFromAuto = [] {
        startAuto(1);
        startRewind();
    };
    const Step pausedAuto = [] {
        startAuto(1);
        controller().pause();
    };
    const Step pausedFast = [] {
        controller().setFastMode(true);
        controller().pause();
    };
    const Step pausedRewind = [] {
        startRewind();
        controller().pause();
    };
    // Sets the mode alone. Compare fastOn, which goes through setFastMode() and also raises the
    // scenario's fast flag.
    const Step suspendFast = [] { controller().setSuspended(true, StoryPlayController::FAST); };
    const Step suspendRewind = [] { controller().setSuspended(true, StoryPlayController::REWIND); };
    const Step leaveFast = [] { controller().setSuspended(false, StoryPlayController::FAST); };
    const Step leaveRewind = [] { controller().setSuspended(false, StoryPlayController::REWIND); };
    const Step fastOn = [] { controller().setFastMode(true); };
    const Step fastOff = [] { controller().setFastMode(false); };
    const Step stop = [] { controller().stopPlayMode(); };
    const Step pause = [] { controller().pause(); };
    const Step resume = [] { controller().resume(); };

    struct Case {
        const char* name;
        Step from;
        Step operation;
        Mode mode;
        bool autoPlay;
        bool fast;
        bool rewind;
    };
    // FAST and REWIND do not replace each other, and leaving a mode works just for the one that is
    // active. Stopping returns to the resume mode, so fast from auto ends in AUTO, but stopping
    // while paused ends in NORMAL. "rewind leave" keeps the rewind flag, whereas "rewind stop"
    // clears it.
    const Case cases[] = {
        {"normal pause", normal, pause, StoryPlayController::NORMAL, false, false, false},
        {"normal resume", normal, resume, StoryPlayController::NORMAL, false, false, false},
        {"normal stop", normal, stop, StoryPlayController::NORMAL, false, false, false},
        {"normal leave fast", normal, leaveFast, StoryPlayController::NORMAL, false, false, false},
        {"normal suspend fast", normal, suspendFast, StoryPlayController::FAST, false, false, false},
        {"normal suspend rewind", normal, suspendRewind, StoryPlayController::REWIND, false, false, false},
        {"auto fast on", autoPlay, fastOn, StoryPlayController::FAST, false, true, false},
        {"auto suspend rewind", autoPlay, suspendRewind, StoryPlayController::REWIND, false, false, false},
        {"auto stop", autoPlay, stop, StoryPlayController::NORMAL, false, false, false},
        {"auto pause", autoPlay, pause, StoryPlayController::PAUSED, false, false, false},
        {"fast suspend rewind", fast, suspendRewind, StoryPlayController::FAST, false, true, false},
        {"fast leave rewind", fast, leaveRewind, StoryPlayController::FAST, false, true, false},
        {"fast stop", fast, stop, StoryPlayController::NORMAL, false, false, false},
        {"fast from auto off", fastFromAuto, fastOff, StoryPlayController::AUTO, true, false, false},
        {"fast from auto stop", fastFromAuto, stop, StoryPlayController::AUTO, true, false, false},
        {"fast pause", fast, pause, StoryPlayController::PAUSED, false, false, false},
        {"rewind stop", rewindFromAuto, stop, StoryPlayController::AUTO, true, false, false},
        {"rewind leave", rewindFromAuto, leaveRewind, StoryPlayController::AUTO, true, false, true},
        {"rewind pause", rewindFromAuto, pause, StoryPlayController::PAUSED, false, false, false},
        {"rewind fast on", rewindFromAuto, fastOn, StoryPlayController::REWIND, false, false, true},
        {"normal fast off", normal, fastOff, StoryPlayController::NORMAL, false, false, false},
        {"paused auto resume", pausedAuto, resume, StoryPlayController::AUTO, true, false, false},
        {"paused fast resume", pausedFast, resume, StoryPlayController::FAST, false, true, false},
        {"paused rewind resume", pausedRewind, resume, StoryPlayController::REWIND, false, false, true},
        {"paused auto stop", pausedAuto, stop, StoryPlayController::NORMAL, false, false, false},
        {"paused fast stop", pausedFast, stop, StoryPlayController::NORMAL, false, false, false},
        {"paused rewind stop", pausedRewind, stop, StoryPlayController::NORMAL, false, false, false},
        {"paused fast on", pausedAuto, fastOn, StoryPlayController::PAUSED, false, false, false},
        {"paused suspend fast", pausedAuto, suspendFast, StoryPlayController::PAUSED, false, false, false},
        {"paused pause", pausedAuto, pause, StoryPlayController::PAUSED, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller carries over no mode, resume mode or speed index. It gets no
        // setMenuStory() call, so the rows do not look at icons.
        StoryPlayController::destroyInstance();
        StoryPlayController::createInstance();
        // These flags live in Kag and in the scenario, not in the controller, so they need a reset
        // by hand. Otherwise the rewind flag that "rewind leave" keeps would show up in the next
        // row.
        Kag::setAutoPlay(false);
        Kag::setReverseMode(false);
        scenario_->setSkipMode(false);
        c.from();
        c.operation();
        EXPECT_EQ(controller().mode(), c.mode);
        EXPECT_EQ(Kag::autoPlay(), c.autoPlay);
        EXPECT_EQ(fastFlag(), c.fast);
        EXPECT_EQ(Kag::reverseMode(), c.rewind);
    }
}

TEST_F(PlayController, FastModeGuards)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"unread line with autotextskip on", [this] { markRead(false); }},
        {"disabled", [] { controller().setEnabled(false); }},
        {"no scenario", [] { Kag::setRunningScenario(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the previous row's obstacle, so that each refusal has exactly one cause.
        markRead(true);
        Kag::setRunningScenario(scenario_);
        controller().setEnabled(true);
        // A refused request must return before it touches the sounds. The voice still being in the
        // map afterwards proves that.
        KagSound::voiceMap()["v01.fcd"].sound = dravel::test::fakeSound();
        c.arrange();
        controller().setFastMode(true);
        EXPECT_EQ(controller().mode(), StoryPlayController::NORMAL);
        EXPECT_FALSE(fastFlag());
        EXPECT_EQ(KagSound::voiceMap().size(), 1u) << "voices keep playing";
        KagSound::clearAll();
    }

    // The same unread line is fine once "autotextskip" is off.
    Kag::setRunningScenario(scenario_);
    // The last row left no running scenario. With it restored and the controller enabled, the
    // unread line is the one condition left to test.
    controller().setEnabled(true);
    markRead(false);
    root_.config.autotextskip = false;
    controller().setFastMode(true);
    EXPECT_EQ(controller().mode(), StoryPlayController::FAST);
    EXPECT_TRUE(fastFlag());
}

TEST_F(PlayController, DisabledKeepsTemporaryModesAndResumeStopsFirst)
{
    controller().setFastMode(true);
    controller().setEnabled(false);
    // While the controller is disabled, a stop request changes nothing: the mode and the fast flag
    // both stay.
    controller().stopPlayMode();
    EXPECT_EQ(controller().mode(), StoryPlayController::FAST);
    EXPECT_TRUE(fastFlag());

    // Disabled, resume ends the paused auto play instead of restoring it.
    controller().setEnabled(true);
    // Fast mode was started from NORMAL, so this leads back there and the auto play below starts
    // from a plain state.
    controller().setFastMode(false);
    startAuto(2);
    controller().pause();
    controller().setEnabled(false);
    controller().resume();
    EXPECT_EQ(controller().mode(), StoryPlayController::NORMAL);
    EXPECT_FALSE(Kag::autoPlay());
    EXPECT_EQ(menu_.statusIcon(), StoryPlayController::kIconAutoStopped);
}

TEST_F(PlayController, AutoSpeedReachesSoundsOnlyWithTheSoundFlag)
{
    struct Case {
        std::int32_t soundflag;
        float applied;
    };
    // The last value has every bit set except the one for the auto speed, which shows that no
    // other bit lets the speed through.
    for (const Case c : {Case{kSoundFlagAutoSpeed, 1.3f}, Case{0, 1.0f}, Case{~kSoundFlagAutoSpeed, 1.0f}}) {
        SCOPED_TRACE(c.soundflag);
        root_.config.soundflag = c.soundflag;
        startAuto(1);
        // The reported speed is 1.3 in all three rows. The flag decides only what reaches the
        // categories.
        EXPECT_FLOAT_EQ(StoryPlayController::soundSpeed(), 1.3f);
        EXPECT_FLOAT_EQ(appliedSpeed(5), c.applied);
        EXPECT_FLOAT_EQ(appliedSpeed(6), c.applied);
        EXPECT_FLOAT_EQ(appliedSpeed(4), 1.0f) << "music keeps its speed";
        controller().pause();
        EXPECT_FLOAT_EQ(StoryPlayController::soundSpeed(), 1.0f);
        EXPECT_FLOAT_EQ(appliedSpeed(5), 1.0f);
        // Resuming has to apply the speed again, since pausing set it back to 1.0.
        controller().resume();
        EXPECT_FLOAT_EQ(appliedSpeed(6), c.applied);
        controller().stopPlayMode();
    }
}

TEST_F(PlayController, StatusIcons)
{
    // Auto play shows 2 + index; an index beyond the table shows none and
    // keeps the speed.
    startAuto(2);
    EXPECT_EQ(menu_.statusIcon(), 4);
    controller().startAutoPlay(3);
    EXPECT_EQ(menu_.statusIcon(), MenuStory::kNoIcon);
    EXPECT_FLOAT_EQ(StoryPlayController::soundSpeed(), 2.0f);

    // Pausing keeps the icon; refreshing shows the paused mode's.
    controller().setMode(StoryPlayController::NORMAL);
    startRewind();
    controller().pause();
    EXPECT_EQ(menu_.statusIcon(), StoryPlayController::kIconRewind);
    // Hidden by hand, so that the icon seen next can only come from the refresh.
    menu_.hideStatusIcon();
    controller().refreshStatusIcon(true);
    EXPECT_EQ(menu_.statusIcon(), StoryPlayController::kIconRewind);
    controller().refreshStatusIcon(false);
    EXPECT_EQ(menu_.statusIcon(), MenuStory::kNoIcon);

    // Without its icon nodes the overlay neither hides nor shows.
    menu_.showStatusIcon(1, false, 0.0f);
    // Icon 1 was shown just before. It has to stay through the mode changes below, each of which
    // would otherwise touch the icon.
    menu_.iconsMissing = true;
    menu_.clearCalls();
    controller().resume();
    controller().stopPlayMode();
    startAuto(0);
    EXPECT_EQ(controller().mode(), StoryPlayController::AUTO);
    EXPECT_TRUE(menu_.calls().empty());
    EXPECT_EQ(menu_.statusIcon(), 1);

    // Without an icon shown, a hide plays nothing.
    menu_.iconsMissing = false;
    menu_.hideStatusIcon();
    menu_.clearCalls();
    controller().startAutoPlay(1);
    // Icon 3 is 2 + index 1. No hide comes before it because no icon was showing.
    EXPECT_EQ(menu_.calls(), std::vector<std::string>{"showStatusIcon 3 0 0"});

    // Without a story menu the modes still change.
    controller().setMenuStory(nullptr);
    controller().setSuspended(true, StoryPlayController::FAST);
    EXPECT_EQ(controller().mode(), StoryPlayController::FAST);
    // The one call left over from the step above, so nothing was sent to the detached menu.
    EXPECT_EQ(menu_.calls().size(), 1u);
}

TEST_F(PlayController, UpdateSetsTitleSpeedFastFlagAndWindow)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        float titleSpeed;
        bool fast;
        std::int32_t window;
    };
    // Disabling brings the title speed to 1.0 in both fast mode and auto play, but the auto rows
    // keep the window flag at 1. An index beyond the table, such as 7 on a new controller, also
    // gives 1.0.
    const Case cases[] = {
        {"normal", [] {}, 1.0f, false, 0},
        {"fast", [] { controller().setFastMode(true); }, 2.0f, true, 0},
        {"fast, bot at its fastest speed",
         [] {
             dravel::test::startStoryBot("story_bot_speed_type: 5\n");
             controller().setFastMode(true);
         },
         8.0f, true, 0},
        {"fast, bot at another speed",
         [] {
             dravel::test::startStoryBot("story_bot_speed_type: 4\n");
             controller().setFastMode(true);
         },
         2.0f, true, 0},
        {"fast, disabled",
         [] {
             controller().setFastMode(true);
             controller().setEnabled(false);
         },
         1.0f, false, 0},
        {"auto 1", [] { startAuto(1); }, 1.3f, false, 1},
        {"auto 2", [] { startAuto(2); }, 2.0f, false, 1},
        {"auto beyond the table", [] { startAuto(7); }, 1.0f, false, 1},
        {"auto, disabled",
         [] {
             startAuto(2);
             controller().setEnabled(false);
         },
         1.0f, false, 1},
        {"paused auto",
         [] {
             startAuto(2);
             controller().pause();
         },
         1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryPlayController::destroyInstance();
        StoryPlayController::createInstance();
        // A bot left over from an earlier row would turn the 2.0 of a later fast row into 8.0.
        dravel::test::stopStoryBot();
        // Cleared before the row is arranged, so a 1 at the end was set by this row.
        StoryFrameState::instance().messageWindowShown = 0;
        c.arrange();
        // The fast flag is set again each frame, whoever cleared it.
        scenario_->setSkipMode(false);
        controller().update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(controller().dateTitle().speed(), c.titleSpeed);
        EXPECT_EQ(fastFlag(), c.fast);
        EXPECT_EQ(StoryFrameState::instance().messageWindowShown, c.window);
    }
}

TEST_F(PlayController, DateTitleSkipAndHold)
{
    // The flag is raised although no title is showing, a state in which skipping must still clear
    // it.
    StoryFrameState::instance().dateTitleActive = true;
    controller().skipDateTitle();
    EXPECT_FALSE(StoryFrameState::instance().dateTitleActive) << "cleared with no title showing";
    EXPECT_FALSE(controller().holdDateTitle());

    // With a title on show the same hold request that was refused above now succeeds.
    controller().dateTitle().show(0, -1, "0731");
    EXPECT_TRUE(controller().holdDateTitle());
    EXPECT_TRUE(controller().dateTitle().hold());

    // Without the story menu the date title's assertion reports it.
    CapturingSink log;
    controller().setMenuStory(nullptr);
    controller().skipDateTitle();
    EXPECT_TRUE(log.contains("[menustoryPtr_] <mirel assertion failed>"));
}

TEST(StoryScenario, SpecialNamesThenRouteFiles)
{
    struct Case {
        std::int32_t route;
        std::int32_t day;
        std::int32_t variant;
        const char* file; // null: none
    };
    // Special names are tried first, then a route file with the day in Japanese numerals and the
    // variant in two digits. For route 0 on day 16, variant 0 is the epilogue while variant 1
    // gives the route file ending in -01. Route 3 takes its number from the variant, as days 0 and
    // 9 show.
    const Case cases[] = {
        {0, 16, 0, "ケストルエピローグ.ks"},
        {0, 16, 1, "ケストルルート十六日目-01.ks"},
        {1, 15, 1, "ユンエピローグ2.ks"},
        {1, 15, 0, "ユンエピローグ.ks"},
        {1, 15, 2, "ユンルート十五日目-02.ks"},
        {2, 17, 1, "ペローラエピローグ2.ks"},
        {2, 17, 0, "ペローラエピローグ.ks"},
        {2, 17, 2, nullptr},
        {2, 1, 12, "ペローラルート一日目-12.ks"},
        {3, 0, 2, "プロローグ2日目.ks"},
        {3, 9, 3, "プロローグ3日目.ks"},
        {3, 1, 0, nullptr},
        {4, 17, 0, "ラストエピソード.ks"},
        {4, 17, 1, nullptr},
        {4, 16, 0, nullptr},
        {5, 0, 2, "ミニ劇場その2.ks"},
        {5, 3, 4, "フェニックヒントコーナーすぺしゃる.ks"},
        {5, 0, 5, nullptr},
        {0, 0, 0, nullptr},
        {0, 17, 0, nullptr},
        {1, 3, -1, nullptr},
        {6, 1, 0, nullptr},
        {-1, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.route) + "," + std::to_string(c.day) + "," + std::to_string(c.variant));
        // A failed lookup must leave the output as it was, and this text makes a stray write
        // visible.
        std::string out = "untouched";
        const bool found = StoryScenario::getSpecialScenarioName(c.route, c.day, c.variant, out);
        EXPECT_EQ(found, c.file != nullptr);
        EXPECT_EQ(out, c.file != nullptr ? c.file : "untouched");
    }
}

} // namespace
} // namespace dravel::test::playcontroller
