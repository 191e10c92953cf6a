// The system mode tags on the null GL backend: the demo mode's timed waits,
// its save-block bit and fixed text speed; the "enable" rule of the switch
// tags and the wipe-offset rule, each read where the switch lives; music kept
// over a scenario change; achievements; the layer look-up for "&no".
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "FakeStorySound.h"
#include "../KagEffectStage.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "hiscore/HiScore.h"

namespace dravel::test::kageffects {
namespace {

using kag::KagTagRun;
using krkrz::KAGAttributeMap;
namespace KagSound = krkrz::KagSound;

// Runs the system mode tags one at a time and reads each mode from the place that holds it: the
// scenario, the stage and module state, the colour condition, the sound module or the text layer.
// run() calls a tag once on a shared scenario, so a mode set by one call is still there for the
// next. waitEndsAfter() calls one tag twice with the clock moved in between, to find where a wait
// ends. The base fixture builds the stage first and takes it down last, because the resets here
// still need its layer manager.
class ModeTags : public EffectStage {
protected:
    void SetUp() override
    {
        EffectStage::SetUp();
        KagSound::setBgmNonStopMode(false);
        hiscore::clearPendingAchievements();
    }
    void TearDown() override
    {
        // The module would otherwise keep a test's text layer after the test has ended.
        Kag::setTextLayer(nullptr);
        KagSound::setBgmNonStopMode(false);
        hiscore::clearPendingAchievements();
        manager()->colorCondition().reset();
        EffectStage::TearDown();
    }

    std::int32_t run(const char* tag, KAGAttributeMap attributes = {})
    {
        KagTagRun command(tag, std::move(attributes));
        return command.call(scenario_, 0);
    }

    // A wait tag started now and resumed `after` ms later: whether it ended.
    bool waitEndsAfter(const char* tag, std::int32_t after)
    {
        // Both calls must go to the same command object, since the second one resumes the wait the
        // first one began.
        KagTagRun command(tag, {});
        const std::int32_t start = Kag::now();
        // A first call that does not return 0 never waited, which counts as ended.
        if (command.call(scenario_, 0) != 0) {
            return true;
        }
        // The clock is left at the new time, so a later wait starts from there and not from the
        // test's first value.
        Kag::setNow(start + after);
        return command.call(scenario_, after) != 0;
    }

    krkrz::KagScenario scenario_{"modes.ks", krkrz::KagScenario::kNoStartLine, {}};
};

TEST_F(ModeTags, DemoWaitsEndOnTimers)
{
    const auto text = std::make_shared<krkrz::KAGTextLayer>();
    Kag::setTextLayer(text);
    auto& mask = story().saveBlockMask;
    // Another bit is set beforehand, so the checks can tell adding and removing the demo bit from
    // overwriting the whole mask.
    mask = krkrz::StoryFrameState::kStageBusy;
    text->revealStyle().textSpeed = 200;
    // The display time at the layer's own speed is taken before the demo starts, to compare with
    // after it ends. It must differ from 480, or the change to the fixed speed would not show.
    const std::int64_t ownSpeedTime = text->computeDisplayTime("0123456789");
    ASSERT_NE(ownSpeedTime, 480);

    EXPECT_FALSE(waitEndsAfter("l", 5000)) << "outside the demo a line waits for the reader";

    // A stale mark from before the demo must not end the first wait.
    scenario_.setDemoMark(0, Kag::now() - 10000);
    scenario_.setDemoMark(1, Kag::now() - 10000);
    // Starting the demo twice must give the same state as starting it once: the bit is set, not
    // toggled, and a single demomode_off undoes it.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(run("demomode"), 1);
    }
    EXPECT_TRUE(scenario_.demoMode());
    EXPECT_FALSE(scenario_.isSkipping(500, false)) << "both wait starts are cleared";
    EXPECT_EQ(mask, krkrz::StoryFrameState::kStageBusy | krkrz::StoryFrameState::kDemoMode);
    EXPECT_EQ(text->computeDisplayTime("0123456789"), 480) << "the fixed speed shows text at speed 35";

    // The limit itself is still waiting: a line ends after more than 950 ms, a page after more
    // than 3000 ms.
    EXPECT_FALSE(waitEndsAfter("l", 950));
    EXPECT_TRUE(waitEndsAfter("l", 951));
    EXPECT_FALSE(waitEndsAfter("p", 3000));
    EXPECT_TRUE(waitEndsAfter("p", 3001));

    EXPECT_EQ(run("demomode_off"), 1);
    EXPECT_FALSE(scenario_.demoMode());
    EXPECT_EQ(mask, krkrz::StoryFrameState::kStageBusy) << "only the demo bit goes";
    // Ending the demo clears the factor behind the fixed speed, and the layer's own speed of 200
    // applies again.
    EXPECT_EQ(text->revealStyle().instantFactor, 0.0f);
    EXPECT_EQ(text->computeDisplayTime("0123456789"), ownSpeedTime);
    EXPECT_FALSE(waitEndsAfter("l", 5000));

    // Without a text layer the demo still runs.
    Kag::setTextLayer(nullptr);
    EXPECT_EQ(run("demomode"), 1);
    EXPECT_TRUE(scenario_.demoMode());
}

TEST_F(ModeTags, EnableExactWordsOnly)
{
    struct Switch {
        const char* tag;
        std::function<bool()> on;
    };
    // Each entry pairs a tag with a reader of the state it sets, so a tag that changed the wrong
    // switch would fail.
    const Switch switches[] = {
        {"tvnlv2cond", [] { return manager()->colorCondition().tagactive_; }},
        {"setantiquakemode", [] { return (Kag::drawMode() & Kag::kAntiQuakeBit) != 0; }},
        {"setnocameraresetmode", [] { return stage().noCameraReset != 0; }},
        {"setnopictureopenmode", [this] { return common().system.nopicflag; }},
        {"setbgmnonstopmode", [] { return KagSound::bgmNonStopMode(); }},
        {"texturemag", [] { return module().textureMag != 0; }},
    };
    // Each step: the "enable" value (null: no attribute) and the state after.
    struct Step {
        const char* enable;
        bool on;
    };
    // The steps build on each other. The first four must leave the switch off, "true" turns it on,
    // the next four must leave it on, and "false" turns it off. Reordering them would lose half of
    // the proof.
    const Step steps[] = {{"TRUE", false}, {"1", false}, {"on", false}, {nullptr, false}, {"true", true},
                          {"FALSE", true}, {"0", true},  {"", true},    {nullptr, true},  {"false", false}};
    for (const Switch& item : switches) {
        ASSERT_FALSE(item.on()) << item.tag << " starts off";
        for (const Step& step : steps) {
            KAGAttributeMap attributes;
            // A null value leaves the attribute out, which is a different case from an empty
            // value; both must change nothing.
            if (step.enable != nullptr) {
                attributes.emplace("enable", step.enable);
            }
            EXPECT_EQ(run(item.tag, std::move(attributes)), 1);
            EXPECT_EQ(item.on(), step.on) << item.tag << " enable=" << (step.enable ? step.enable : "(none)");
        }
    }

    // The wipe-offset mode reads any value other than "true" as off.
    const std::pair<const char*, std::uint8_t> wipes[] = {{"true", 1}, {"yes", 0}, {"true", 1}, {"TRUE", 0}};
    // "true" comes before each other value, so that 0 is a real change and not the starting state.
    for (const auto& [value, mode] : wipes) {
        run("setwipemode", {{"offset", value}});
        EXPECT_EQ(stage().wipeMode, mode) << value;
    }
    run("setwipemode", {{"offset", "true"}});
    run("setwipemode", {{"enable", "false"}});
    EXPECT_EQ(stage().wipeMode, 1) << "no \"offset\": unchanged";

    // The two retired switches take anything and change nothing.
    const auto snapshot = [this] {
        // Gathers every switch tested above as integers, so that one comparison shows whether any
        // of them moved.
        return std::vector<int>{manager()->colorCondition().tagactive_,
                                Kag::drawMode(),
                                stage().noCameraReset,
                                common().system.nopicflag,
                                KagSound::bgmNonStopMode(),
                                module().textureMag,
                                stage().wipeMode};
    };
    const std::vector<int> before = snapshot();
    EXPECT_EQ(run("setignorecinescoautofitmode", {{"enable", "true"}}), 1);
    EXPECT_EQ(run("clickskip", {{"enabled", "false"}, {"enable", "true"}}), 1);
    EXPECT_EQ(snapshot(), before);
}

// A jump's context resets, a stage reset and a new play each turn off what
// they own: the demo and the switches with a context, the gating switch
// back on, the music and magnification switches at initialisation.
TEST_F(ModeTags, ResetsTurnTheModesOff)
{
    const auto running = std::make_shared<krkrz::KagScenario>("modes.ks", krkrz::KagScenario::kNoStartLine,
                                                              krkrz::KagScenario::LoadedCallback{});
    // The demo runs on this scenario and not on the fixture's, because the context resets look up
    // the running one.
    Kag::setRunningScenario(running);
    const auto text = std::make_shared<krkrz::KAGTextLayer>();
    Kag::setTextLayer(text);
    EXPECT_EQ(KagTagRun("demomode", {}).call(*running, 0), 1);
    run("setantiquakemode", {{"enable", "true"}});
    run("setnocameraresetmode", {{"enable", "true"}});
    run("fixedframemode", {{"enable", "true"}});
    run("delay", {{"speed", "30"}});
    // Set directly and not by a tag, so that the reset below has a value to bring back to 0.
    krkrz::Renderer::setRequestedFramebufMode(1);
    ASSERT_TRUE(running->demoMode());
    ASSERT_NE(text->revealStyle().speedOverride, 0);

    krkrz::KAGService& service = krkrz::KAGService::instance();
    using Fixed = krkrz::KAGFixedContext;
    // Each reset must return true, and the checks that follow look at the state that was switched
    // on before.
    for (const Fixed context : {Fixed::dm, Fixed::antq, Fixed::nocm, Fixed::ffmd, Fixed::fbmd, Fixed::txsp}) {
        EXPECT_TRUE(service.resetContext(service.fixedContext(context)));
    }
    EXPECT_FALSE(running->demoMode());
    EXPECT_EQ(text->revealStyle().instantFactor, 0.0f);
    EXPECT_EQ(Kag::drawMode() & Kag::kAntiQuakeBit, 0);
    EXPECT_EQ(stage().noCameraReset, 0);
    EXPECT_FALSE(Kag::fixedStep());
    EXPECT_EQ(krkrz::Renderer::requestedFramebufMode(), 0);
    EXPECT_EQ(text->revealStyle().speedOverride, 0);

    // This switch goes the other way from the rest: it is turned off here so that the stage reset
    // can be seen turning it on.
    run("tvnlv2cond", {{"enable", "false"}});
    Kag::resetStage(true);
    EXPECT_TRUE(manager()->colorCondition().tagactive_);

    run("setbgmnonstopmode", {{"enable", "true"}});
    run("texturemag", {{"enable", "true"}});
    // The two switches set just before are read after initialisation, not after a stage reset,
    // because this is the step that clears them.
    ASSERT_EQ(Kag::initialize(), 1);
    EXPECT_FALSE(KagSound::bgmNonStopMode());
    EXPECT_EQ(module().textureMag, 0);
    Kag::setRunningScenario(nullptr);
}

TEST_F(ModeTags, BgmNonStopSurvivesScenarioChange)
{
    Kag::setRunningScenario(std::make_shared<krkrz::KagScenario>("a.ks", krkrz::KagScenario::kNoStartLine,
                                                                 krkrz::KagScenario::LoadedCallback{}));
    const auto music = std::make_shared<FakeStorySound>();
    const auto voice = std::make_shared<FakeStorySound>();
    // Puts both sounds back under their names. It is called again later because a reset empties
    // the voices in any case.
    const auto play = [&] {
        KagSound::bgmMap()["theme.fcd"].sound = music;
        KagSound::voiceMap()["v001.fcd"].sound = voice;
    };

    play();
    run("setbgmnonstopmode", {{"enable", "true"}});
    Kag::resetStage(true);
    EXPECT_EQ(KagSound::bgmMap().count("theme.fcd"), 1u) << "the music plays on";
    // The fake records the calls it gets, so an empty list shows that the music was neither
    // stopped nor restarted.
    EXPECT_TRUE(music->calls.empty());
    EXPECT_TRUE(KagSound::voiceMap().empty()) << "voices still stop";

    run("setbgmnonstopmode", {{"enable", "on"}});
    Kag::resetStage(true);
    EXPECT_EQ(KagSound::bgmMap().count("theme.fcd"), 1u) << "\"on\" does not switch the mode off";

    // The tag switches the non-stop mode off but leaves the music alone; the music goes with the
    // stage reset after it.
    EXPECT_EQ(run("download"), 1);
    play();
    Kag::resetStage(true);
    EXPECT_TRUE(KagSound::bgmMap().empty()) << "after the download tag the next full reset stops the music";
}

TEST_F(ModeTags, UnlockAchievementLogsAndQueues)
{
    // The log line is written at debug level, so the threshold is lowered for this scope or the
    // sink would not see it.
    const ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    CapturingSink log;
    EXPECT_EQ(run("unlockachievement"), 1);
    EXPECT_TRUE(hiscore::pendingAchievements().empty()) << "nothing without an id";
    EXPECT_FALSE(log.contains("unlockAchievement"));

    EXPECT_EQ(run("unlockachievement", {{"id", "achievement_0007"}}), 1);
    EXPECT_EQ(run("unlockachievement", {{"id", "%s%n"}}), 1);
    // The queue keeps the ids in the order they were unlocked, with the percent signs unchanged.
    EXPECT_EQ(hiscore::pendingAchievements(), (std::vector<std::string>{"achievement_0007", "%s%n"}));
    EXPECT_TRUE(log.contains("unlockAchievement <achievement_0007>"));
    EXPECT_TRUE(log.contains("unlockAchievement <%s%n>")) << "the id is an argument, never a format";
}

TEST_F(ModeTags, FindRemembersTheLayerForNo)
{
    const LayerRef picture = addLayer(krkrz::kPictureLayerKind, "3");
    picture->setStorageName("chara_a01");
    EXPECT_EQ(run("find", {{"storage", "chara_a01"}}), 1);
    EXPECT_EQ(manager()->foundlayer_, "3");

    CapturingSink log;
    // The picture is not on the back page, so the same storage name finds nothing when the page is
    // given.
    EXPECT_EQ(run("find", {{"storage", "chara_a01"}, {"page", "back"}}), 1);
    EXPECT_EQ(manager()->foundlayer_, "3") << "a failed look-up keeps the last name";
    EXPECT_TRUE(log.contains("failed to get layer no by storage=chara_a01"));
    // The storage name goes into the message as text, so its percent signs must come out as they
    // went in.
    EXPECT_EQ(run("find", {{"storage", "%s%s%n"}}), 1);
    EXPECT_TRUE(log.contains("failed to get layer no by storage=%s%s%n"));
}

} // namespace
} // namespace dravel::test::kageffects
