// The text-window and page transition tags on the null GL backend: the rule
// choice, the text window step of "trans", the values each method starts,
// the waits of "transex" and "wt", the window tags' times, the white and
// black fade-ins, the held-layer release and the hexadecimal reader.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../KagHostFixture.h"
#include "../KagScriptedScenario.h"
#include "../KagTagRun.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test::transitiontags {
namespace {

namespace cmn = mirel::app::gamedata::cmn;
namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using krkrz::ComponentTexture;
using krkrz::KAGAttributeMap;
using krkrz::KagExecContext;
using krkrz::KAGLayer;
using LayerRef = std::shared_ptr<KAGLayer>;

// With this text loaded, the rule name "rule_xfade" asks for a plain crossfade; a rule of another
// name, such as "rule_lr", keeps its dissolve.
constexpr const char* kConfigWithCrossfadeRule = R"({"rule": {"RULE_CROSSFADE": "rule_xfade"}})";

// A transition command in a span of its own whose schedule has `budget` ms.
class TransitionCall {
public:
    // Each member is built from the one before it: the span from the command, the schedule from
    // the span, the context from the schedule. The object stands for one command across its
    // frames, so calling a tag twice on the same TransitionCall is a first call and then a resumed
    // one.
    TransitionCall(const char* name, KAGAttributeMap attributes, bool skipping = false, std::int64_t budget = 0)
        : command_(std::make_shared<krkrz::ScenarioData>(name, std::move(attributes))),
          span_(kag::spanOf(command_)),
          host_(span_.get(), skipping, budget),
          context_(nullptr, &host_, nullptr, 0)
    {
    }
    KagExecContext& context() { return context_; }
    krkrz::ScenarioData& command() { return *command_; }
    krkrz::SubSchedule& host() { return host_; }

private:
    // The declaration order is the construction order in C++, whatever the initialiser list says.
    // Moving context_ or host_ up would hand them the address of a member that does not exist yet.
    std::shared_ptr<krkrz::ScenarioData> command_;
    std::unique_ptr<krkrz::ScenarioSpan> span_;
    krkrz::SubSchedule host_;
    KagExecContext context_;
};

// Keeps the scenario, the two base pictures and the clock that the tag methods work on. Results
// are read from the module's stage state, where a start time of 0 means that the transition is not
// running.
class TransitionTags : public kag::KagStageFixture {
protected:
    void SetUp() override
    {
        KagStageFixture::SetUp();
        // A fatal failure in the base class's SetUp returns from that function alone, so it has to
        // be asked for here before the stage is used.
        ASSERT_FALSE(HasFatalFailure());
        // The clock has to leave 0 before a tag runs. The tests expect a start time to equal
        // Kag::now() and also to differ from 0, and both cannot hold at time 0.
        Kag::advanceClock(0.1f, false);
        // The running scenario keeps the held layers of the transitions.
        scenario_ = std::make_shared<kag::ScriptedScenario>();
        Kag::setRunningScenario(scenario_);
        // Red in front and blue behind: a fore base that shows "bg_blue" afterwards proves that
        // the pages were exchanged.
        setBases(picture("bg_red"), picture("bg_blue"));
    }
    void TearDown() override
    {
        // The configuration is global, so the crossfade rule loaded by one test would otherwise
        // still apply in the next one.
        krkrz::KAGConfig::release();
        KagStageFixture::TearDown();
    }

    // A reference to the live state, not a copy: some tests write start times through it to
    // imitate a running transition.
    static krkrz::KagStageState& stage() { return Kag::moduleState().stage; }
    static auto manager() { return krkrz::KAGService::instance().stateManager(); }
    static std::shared_ptr<ComponentTexture> picture(const char* name)
    {
        return std::make_shared<ComponentTexture>(name, 64, 32);
    }
    static void setBases(const std::shared_ptr<ComponentTexture>& front, const std::shared_ptr<ComponentTexture>& back)
    {
        manager()->foreBase()->setImageTexture(front, 0, 0);
        manager()->backBase()->setImageTexture(back, 0, 0);
    }
    // A new message window, fully shown, as a scene leaves it.
    static krkrz::KAGTextLayer& showWindow()
    {
        // Both layers are dropped first so that opacity, text mode and fade times of an earlier
        // case cannot leak into this one. A reference returned by an earlier call must not be used
        // after this point.
        Kag::moduleState().textLayer.reset();
        Kag::moduleState().windowLayer.reset();
        Kag::setTextWindowImage("", nullptr);
        krkrz::KAGTextLayer& text = *Kag::textLayer();
        text.setOpacity(255);
        Kag::windowImageLayer()->setOpacity(255);
        return text;
    }
    // Frames of 100 ms until the window's fade is over.
    static void finishWindowFade()
    {
        // The limit of 20 frames, two seconds of story time, keeps a fade that never ends from
        // hanging the test; the assertion below then reports it.
        for (std::int32_t frame = 0; frame < 20 && Kag::isTextWindowFading(); ++frame) {
            Kag::setNow(Kag::now() + 100);
            // The text and its window picture are separate layers with a fade each, so both need
            // their frame.
            Kag::textLayer()->updateFrame(false);
            Kag::windowImageLayer()->updateFrame(false);
        }
        ASSERT_FALSE(Kag::isTextWindowFading());
    }
    // kFirstCall still being set means that the command has not yet taken its time from the span.
    // A tag that waits for the window must leave it set, so that the later call can still start
    // the transition.
    static bool uncharged(const KagExecContext& context) { return (context.flags & KagExecContext::kFirstCall) != 0; }
    // The stage back to no running transition, as the timed ends leave it.
    static void endAllTransitions()
    {
        Kag::endRuleTransition();
        Kag::endCrossfade();
        Kag::endWave();
        Kag::endBaseTransition();
    }

    // `elapsed` is handed over as it is and does not move the clock; a test that needs later story
    // time advances Kag::now() itself. A result of 0 means call again, 1 means done.
    std::int32_t trans(TransitionCall& call, std::int32_t elapsed)
    {
        return scenario_->tag_trans(&call.context(), &call.command(), elapsed);
    }

    // Shared with the module, which has it as the running scenario, so layers held by a tag are
    // found again through this pointer.
    std::shared_ptr<kag::ScriptedScenario> scenario_;
};

TEST_F(TransitionTags, CrossfadeRuleBecomesCrossfade)
{
    krkrz::KAGConfig::loadText(kConfigWithCrossfadeRule, "KAGConfig.json");
    struct Case {
        const char* what;
        KAGAttributeMap attributes;
        std::string rule;
        std::optional<std::string> method;
    };
    const Case cases[] = {
        {"the crossfade rule overrides the method", {{"rule", "rule_xfade"}, {"method", "wave"}}, "", "crossfade"},
        {"another rule stays", {{"rule", "rule_lr"}, {"method", "wave"}}, "rule_lr", "wave"},
        {"no rule changes nothing", {{"method", "scroll"}}, "", "scroll"},
        {"no rule, no method", {}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // getTransitionRule rewrites the map it is given, here turning "wave" into "crossfade", so
        // it works on a copy of the constant case.
        KAGAttributeMap attributes = c.attributes;
        EXPECT_EQ(krkrz::getTransitionRule(attributes), c.rule);
        const char* method = krkrz::findAttribute(attributes, "method");
        // A missing method is kept apart from an empty one: without rule and method the call must
        // not add a "method" of its own.
        EXPECT_EQ(method != nullptr ? std::optional<std::string>(method) : std::nullopt, c.method);
    }

    // Played: the crossfade rule as a wave still crossfades over "time".
    TransitionCall call("trans", {{"rule", "rule_xfade"}, {"method", "wave"}, {"time", "400"}});
    EXPECT_EQ(trans(call, 0), 1);
    EXPECT_NE(stage().fadeStart, 0);
    EXPECT_EQ(stage().fadeDuration, 400);
    // Neither the wave named by the method nor a dissolve by the rule picture may start beside the
    // crossfade.
    EXPECT_EQ(stage().waveStart, 0);
    EXPECT_EQ(stage().ruleStart, 0);
}

TEST_F(TransitionTags, CrossfadeWithoutTimeLastsOneMillisecondAndChargesTheSpan)
{
    const LayerRef back = Kag::createLayer("0");
    back->setImageTexture(picture("chr_green"), 0, 0);
    // The command has no "time", and its span has 300 ms to spend. The crossfade gets the minimum
    // of 1 ms, yet the whole 300 ms are charged, which leaves 0 below.
    TransitionCall call("trans", {}, false, 300);
    EXPECT_EQ(trans(call, 0), 1);
    EXPECT_EQ(stage().fadeDuration, 1);
    EXPECT_EQ(Kag::crossfadeStart(), Kag::now());
    EXPECT_EQ(manager()->foreBase()->getTexture(0)->name(), "bg_blue");
    const LayerRef front = Kag::getLayer("0", krkrz::kForePage);
    ASSERT_NE(front, nullptr) << "the back page is committed";
    // The fore layer shows the same texture object as the back layer, not a second one of equal
    // content.
    EXPECT_EQ(front->getTexture(0), back->getTexture(0));
    EXPECT_EQ(call.host().remaining(), 0) << "the span's duration is charged";
    EXPECT_NE(call.context().flags & KagExecContext::kTimeConsumed, 0);
    // A resumed call finds the transition started and has nothing to do.
    endAllTransitions();
    // The context no longer counts as a first call, so this one returns 1 without starting
    // anything. A second start would set fadeStart again, which the next check would catch.
    EXPECT_EQ(trans(call, 50), 1);
    EXPECT_EQ(stage().fadeStart, 0);
}

TEST_F(TransitionTags, WindowStepHidesTheWindowFirst)
{
    struct Case {
        const char* what;
        KAGAttributeMap attributes;
        bool skipping;
        // Whether the first call must return 0 and leave the crossfade unstarted until the window
        // has faded out.
        bool waits;
    };
    const Case cases[] = {
        {"window shown: faded out first", {{"time", "100"}}, false, true},
        {"on the way to a jump target", {{"time", "100"}}, true, false},
        {"ignoretextoff", {{"ignoretextoff", "1"}}, false, false},
        {"textoff 0", {{"textoff", "0"}}, false, false},
        {"textoff 1 is the default", {{"textoff", "1"}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left the window hidden or fading; each case needs one that is
        // fully shown, or there would be nothing to wait for.
        krkrz::KAGTextLayer& text = showWindow();
        TransitionCall call("trans", c.attributes, c.skipping);
        EXPECT_EQ(trans(call, 0), c.waits ? 0 : 1);
        // A waiting call stays uncharged; a call that starts the crossfade at once has used up its
        // first call.
        EXPECT_EQ(uncharged(call.context()), c.waits);
        EXPECT_EQ(Kag::isTextWindowFading(), c.waits);
        EXPECT_EQ(stage().fadeStart != 0, !c.waits) << "the crossfade starts only past the window";
        if (c.waits) {
            // Once the window is hidden the transition starts.
            EXPECT_EQ(trans(call, 100), 0) << "still fading";
            // This moves the clock and the layers on without calling the tag, so the next call is
            // the first to find the window gone.
            finishWindowFade();
            EXPECT_EQ(text.opacity(), 0);
            EXPECT_EQ(trans(call, 700), 1);
            EXPECT_NE(stage().fadeStart, 0);
        }
        // The cases share one stage: a crossfade left running would make the fadeStart check of
        // the next case meaningless.
        endAllTransitions();
    }
}

TEST_F(TransitionTags, JumpRemovesTheWaitingRuleLayer)
{
    showWindow();
    // Counted before the tag runs, so that the test depends on the difference of one layer and not
    // on what the fixture puts on the page.
    const std::size_t before = Kag::getLayersOfPage(krkrz::kForePage, 0).size();
    TransitionCall call("trans", {{"time", "100"}}, false);
    EXPECT_EQ(trans(call, 0), 0) << "waits for the window";
    EXPECT_EQ(Kag::getLayersOfPage(krkrz::kForePage, 0).size(), before + 1) << "the hidden rule layer";
    // The jump has an empty cursor, as its target does not matter here. Applying it while the tag
    // still waits must take the rule layer away, since the command that would have used it is not
    // resumed.
    scenario_->applyJumpInfo(std::make_shared<krkrz::JumpInfo>(krkrz::JumpInfo::Cursor(nullptr, nullptr)), nullptr);
    EXPECT_EQ(Kag::getLayersOfPage(krkrz::kForePage, 0).size(), before);
    // The window fade begun by the waiting call is played to its end, so that the test does not
    // finish in the middle of it.
    finishWindowFade();
    endAllTransitions();
}

TEST_F(TransitionTags, BonusModeKeepsWindow)
{
    for (const bool exptextoff : {false, true}) {
        SCOPED_TRACE(exptextoff ? "exptextoff" : "plain");
        krkrz::KAGTextLayer& text = showWindow();
        // In this mode the window step is left out unless the tag asks for it with "exptextoff";
        // the plain case therefore starts its crossfade on the first call.
        text.setTextMode(krkrz::KAGTextLayer::kBonusMode);
        KAGAttributeMap attributes{{"time", "200"}};
        if (exptextoff) {
            attributes.insert_or_assign("exptextoff", "true");
        }
        TransitionCall call("trans", attributes);
        EXPECT_EQ(trans(call, 0), exptextoff ? 0 : 1);
        EXPECT_EQ(Kag::isTextWindowFading(), exptextoff);
        // Full opacity holds in both cases: with "exptextoff" the fade has been started, but no
        // frame has been played yet.
        EXPECT_EQ(text.opacity(), 255);
        EXPECT_EQ(stage().fadeStart != 0, !exptextoff);
        endAllTransitions();
    }
}

TEST_F(TransitionTags, RuleDissolveValues)
{
    const std::size_t layersBefore = manager()->layerSet()->layers().size();
    // A built-in picture arrives at once.
    TransitionCall call("trans",
                        {{"rule", "white"}, {"time", "0"}, {"vague", "255"}, {"ignoretop", "1"}, {"offsetx", "12"}});
    EXPECT_EQ(trans(call, 0), 1);
    EXPECT_NE(stage().ruleStart, 0);
    // A "time" of 0 is raised to 1 ms, the same minimum as for a crossfade.
    EXPECT_EQ(stage().ruleDuration, 1);
    // "vague" is given on a scale up to 255 and stored as a fraction, so 255 becomes 1.0.
    EXPECT_FLOAT_EQ(stage().ruleVague, 1.0f);
    EXPECT_EQ(stage().ruleWipeout, 1);
    EXPECT_FLOAT_EQ(stage().ruleShift, 12.0f);
    EXPECT_EQ(stage().ruleCrystal, 0);
    ASSERT_NE(stage().ruleTexture, nullptr);
    EXPECT_EQ(stage().fadeStart, 0) << "a rule ignores the method";
    EXPECT_EQ(manager()->foreBase()->getTexture(0)->name(), "bg_blue");
    // The rule layer has gone: only the new base and the retired one remain.
    for (const LayerRef& layer : manager()->layerSet()->layers()) {
        EXPECT_NE(layer->storage(), "white");
    }
    // At most one layer more than before, which leaves room for the retired base. A rule layer
    // that stayed behind as well would exceed it.
    EXPECT_LE(manager()->layerSet()->layers().size(), layersBefore + 1);
}

TEST_F(TransitionTags, WaveValuesAndDurationFromElapsed)
{
    struct Case {
        const char* what;
        KAGAttributeMap attributes;
        // Without "time" the wave lasts as long as the `elapsed` of the call that starts it: the
        // first call passes 0 and waits, the second passes 120, so 120 is expected.
        std::int32_t duration;
        std::int32_t type;
        float height;
        float omega;
        std::int32_t colour1;
        std::int32_t colour2;
    };
    // The colours are read as decimal text: "65280" is 0xFF00 and "255" is 0xFF. The given values
    // differ from the defaults, so an attribute that is not read shows up.
    const Case cases[] = {
        {"defaults, duration from elapsed", {{"method", "wave"}}, 120, 0, 50.0f, 0.2f, 0, 0},
        {"given",
         {{"method", "wave"},
          {"time", "700"},
          {"wavetype", "2"},
          {"maxh", "12.5"},
          {"maxomega", "0.75"},
          {"bgcolor1", "255"},
          {"bgcolor2", "65280"}},
         700,
         2,
         12.5f,
         0.75f,
         255,
         65280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        krkrz::KAGTextLayer& text = showWindow();
        TransitionCall call("trans", c.attributes);
        // The first call waits for the window, so the wave starts on a
        // resumed call.
        EXPECT_EQ(trans(call, 0), 0);
        finishWindowFade();
        EXPECT_EQ(text.opacity(), 0);
        EXPECT_EQ(trans(call, 120), 1);
        // The wave counts from the call that started it and not from the first call, since the
        // window fade has moved the clock in between.
        EXPECT_EQ(stage().waveStart, Kag::now());
        EXPECT_EQ(stage().waveDuration, c.duration);
        EXPECT_EQ(stage().waveType, c.type);
        EXPECT_FLOAT_EQ(stage().waveMaxHeight, c.height);
        EXPECT_FLOAT_EQ(stage().waveMaxOmega, c.omega);
        EXPECT_EQ(stage().waveColor1, c.colour1);
        EXPECT_EQ(stage().waveColor2, c.colour2);
        EXPECT_EQ(stage().fadeStart, 0);
        endAllTransitions();
    }
}

TEST_F(TransitionTags, ScrollWords)
{
    struct Case {
        const char* from;
        // The expected scrollType, or -1 where no scroll may start. "up" is no accepted word, and
        // a missing "from" has no default direction.
        std::int32_t type;
    };
    for (const Case c :
         {Case{"right", 0}, Case{"top", 1}, Case{"left", 2}, Case{"bottom", 3}, Case{"up", -1}, Case{nullptr, -1}}) {
        SCOPED_TRACE(c.from != nullptr ? c.from : "(absent)");
        // The transition of the round before has exchanged the bases, so both are set anew.
        setBases(picture("bg_red"), picture("bg_blue"));
        const LayerRef back = Kag::createLayer("1");
        back->setImageTexture(picture("chr_green"), 0, 0);
        KAGAttributeMap attributes{{"method", "scroll"}, {"time", "500"}};
        if (c.from != nullptr) {
            attributes.insert_or_assign("from", c.from);
        }
        TransitionCall call("trans", attributes);
        EXPECT_EQ(trans(call, 0), 1);
        // An unknown word leaves scrollStart at 0, but the tag still returns 1, so the script goes
        // on with the new page shown at once.
        EXPECT_EQ(stage().scrollStart != 0, c.type >= 0);
        if (c.type >= 0) {
            EXPECT_EQ(stage().scrollType, c.type);
            EXPECT_EQ(stage().scrollDuration, 500);
        }
        EXPECT_EQ(stage().fadeStart, 0) << "a scroll is no crossfade";
        EXPECT_NE(Kag::getLayer("1", krkrz::kForePage), nullptr) << "the pages are exchanged whatever the word";
        endAllTransitions();
        // Each round creates its own back layer "1", so this one is taken off the stage before the
        // next.
        Kag::removeLayer(back);
    }
}

TEST_F(TransitionTags, TransexWaitsForEveryTransitionAndClearsAfterHaze)
{
    for (const bool hazeMark : {false, true}) {
        SCOPED_TRACE(hazeMark ? "haze mark" : "no mark");
        // Set by hand in place of a haze effect. The tag reads the mark when its wait is over and
        // then clears it.
        manager()->pendingclear_ = hazeMark;
        kag::KagTagRun run("transex", {{"time", "300"}});
        run.only("transex");
        EXPECT_EQ(run.call(*scenario_, 0), 0) << "the crossfade runs";
        Kag::endCrossfade();
        // The crossfade has ended and the wave is started directly in the state, so the wave is
        // the one thing left that can hold the tag. This proves that it looks beyond the
        // transition it began itself.
        stage().waveStart = Kag::now();
        EXPECT_EQ(run.call(*scenario_, 100), 0) << "a wave alone still holds it";
        stage().waveStart = 0;
        EXPECT_EQ(run.call(*scenario_, 200), 1);
        // With the mark set, "cl_notrans" is put behind the tag in its span once the wait is over;
        // without it the span stays as it was.
        const std::vector<std::string> expected =
            hazeMark ? std::vector<std::string>{"transex", "cl_notrans"} : std::vector<std::string>{"transex"};
        EXPECT_EQ(run.commandNames(), expected);
        EXPECT_FALSE(manager()->pendingclear_);
    }
}

TEST_F(TransitionTags, WtWaitsForAnyStartTime)
{
    TransitionCall call("wt", {});
    EXPECT_EQ(scenario_->tag_wt(&call.context(), &call.command(), 0), 1);
    // Pointers to the four start times let one loop set each of them alone, so a field that "wt"
    // forgets to test cannot hide behind another.
    for (std::int32_t krkrz::KagStageState::*start :
         {&krkrz::KagStageState::ruleStart, &krkrz::KagStageState::fadeStart, &krkrz::KagStageState::waveStart,
          &krkrz::KagStageState::scrollStart}) {
        stage().*start = Kag::now();
        EXPECT_EQ(scenario_->tag_wt(&call.context(), &call.command(), 16), 0);
        // Back to 0 before the next round, or the field just tested would keep the tag waiting in
        // its place.
        stage().*start = 0;
    }
}

TEST_F(TransitionTags, TextOnAndOffTimes)
{
    struct Case {
        const char* what;
        const char* tag;
        KAGAttributeMap attributes;
        bool skipping;
        std::int32_t result;
        // Length of the fade in milliseconds; 0 means that the window changes at once, in which
        // case start and end time are equal.
        std::int32_t fade;
    };
    const Case cases[] = {
        {"textoff without time fades 300 ms", "textoff", {}, false, 0, 300},
        {"textoff time 0 hides at once", "textoff", {{"time", "0"}}, false, 1, 0},
        {"textoff while skipping", "textoff", {{"time", "500"}}, true, 1, 0},
        {"texton fades in 300 ms", "texton", {}, false, 0, 300},
        {"texton while skipping", "texton", {}, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        krkrz::KAGTextLayer& text = showWindow();
        const bool on = std::string(c.tag) == "texton";
        // showWindow leaves the window fully shown, so "texton" gets both layers hidden first;
        // otherwise it would have nothing to fade in.
        if (on) {
            text.setOpacity(0);
            Kag::windowImageLayer()->setOpacity(0);
        }
        TransitionCall call(c.tag, c.attributes, c.skipping);
        const std::int32_t result = on ? scenario_->tag_texton(&call.context(), &call.command(), 0)
                                       : scenario_->tag_textoff(&call.context(), &call.command(), 0);
        EXPECT_EQ(result, c.result);
        // The two directions have their own pair of times on the layer, so the pair belonging to
        // the tag is measured. While skipping, the given 500 ms are ignored and the difference is
        // 0.
        const std::int32_t length = on ? layerLocal(text).fadeinend_ - layerLocal(text).fadeinstart_
                                       : layerLocal(text).fadeoutend_ - layerLocal(text).fadeoutstart_;
        EXPECT_EQ(length, c.fade);
        Kag::moduleState().textLayer.reset();
        Kag::moduleState().windowLayer.reset();
    }
}

TEST_F(TransitionTags, FlushoverAndBlackoutFadeInTheirPicture)
{
    struct Case {
        const char* tag;
        const char* file;
    };
    for (const Case c : {Case{"flushover", "white"}, Case{"blackout", "black"}}) {
        SCOPED_TRACE(c.tag);
        // "file" is given on purpose with another picture: the tag must overwrite it with its own
        // "white" or "black".
        kag::KagTagRun run(c.tag, {{"file", "bg_red"}, {"time", "300"}});
        run.only(c.tag);
        EXPECT_EQ(run.call(*scenario_, 0), 1);
        EXPECT_STREQ(krkrz::findAttribute(run.command().attributes(), "file"), c.file);
        // The tag returns 1 at once because it does not wait itself: it places three commands
        // behind its own, and "transex_w" comes last.
        EXPECT_EQ(run.commandNames(), (std::vector<std::string>{c.tag, "cl_notrans", "imageex", "transex_w"}));
    }
}

TEST_F(TransitionTags, ReleaseHeldLayers)
{
    const LayerRef held = Kag::createLayer("0");
    const LayerRef retired = Kag::createLayer("1");
    // Nonzero hold words on the mesh mark a layer as held; two zeros mean that nothing holds it
    // any more.
    held->meshes().front()->holdWords = {1, 1};
    retired->meshes().front()->holdWords = {0, 0};
    scenario_->addPendingCommand(held);
    scenario_->addPendingCommand(retired);
    scenario_->releaseHeldLayers();
    // Releasing clears the words but leaves the held layer on the stage, while the other layer is
    // dropped. The local references keep both objects alive for these checks.
    EXPECT_EQ(held->meshes().front()->holdWords, (std::array<std::uint32_t, 2>{0, 0}));
    EXPECT_FALSE(held->isDropped());
    EXPECT_TRUE(retired->isDropped()) << "a layer not held is finished";
    EXPECT_TRUE(scenario_->heldLayers().empty());
}

TEST_F(TransitionTags, HexNumbersKeepTheLow32Bits)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Reading stops at the first character that is no hex digit: "ff00zz" gives 0xff00 = 65280.
    // Higher digits are shifted out: "100000000ff" keeps 000000ff = 255, and "fffffffff0" keeps
    // fffffff0, which is -16 as a signed number. Text without a leading digit gives -1, unlike
    // "0".
    for (const Case c :
         {Case{"ff00zz", 65280}, Case{"g1", -1}, Case{"", -1}, Case{"100000000ff", 255}, Case{"fffffffff0", -16},
          Case{"123456789abcdef0x", static_cast<std::int32_t>(0x9abcdef0u)}, Case{"0", 0}, Case{"zz", -1}}) {
        EXPECT_EQ(krkrz::parseHexNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace dravel::test::transitiontags
