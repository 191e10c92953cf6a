// The interlude tags on the null GL backend: the text window's interlude
// layout switched in and out, the intertitles over the black cover with the
// black-outs and the "_interlude_in" they insert, the page-jump shortcut, a
// busy title card, the route words and exit titles; and the wave tags'
// backlay and wave transition.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RecordingStoryOverlay.h"
#include "CapturingSink.h"
#include "../KagHostFixture.h"
#include "../KagTagRun.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/transition/KAGInterludeTitle.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::test::interludetags {
namespace {

namespace cmn = mirel::app::gamedata::cmn;
namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KagScenario;
using krkrz::KAGTextLayer;
using krkrz::StoryFrameState;
using mirel::app::frame::story::DateTitleController;
using mirel::app::frame::story::StoryPlayController;

// Windows of the 16:9 Japanese block that no built-in value matches.
constexpr const char* kTextConfig = R"({"jp": {
    "scenario_window": {"top_px": 610, "left_px": 20, "leftMargin_px": 30},
    "interlude_window": {"top_px": 140, "left_px": 200, "leftMargin_px": 60}}})";
// These repeat the two top_px values of the text configuration above and must change with them.
constexpr std::int32_t kScenarioTop = 610;
constexpr std::int32_t kInterludeTop = 140;

// The scene becomes the text of the title card, and the route word stands for route 1, which the
// card reports as its day.
const KAGAttributeMap kEntry{{"scene", "interlude01"}, {"route", "ユンルート"}};

// The attributes of command `index` of the run's span.
const KAGAttributeMap& attributesAt(KagTagRun& run, std::size_t index)
{
    const auto& commands = run.schedule().commands();
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. It does not
    // stop the call, so the index must be in range: callers first assert the whole list of command
    // names.
    EXPECT_LT(index, commands.size());
    return (*std::next(commands.begin(), static_cast<std::ptrdiff_t>(index)))->attributes();
}

class InterludeTags : public kag::KagStageFixture {
protected:
    // gtest runs the constructor before SetUp, so the story host is chosen by the time the base
    // fixture sets up the stage.
    InterludeTags() { useStoryHost(); }

    void SetUp() override
    {
        KagStageFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. This check stops the
        // steps below from working on a stage that is not there.
        ASSERT_FALSE(HasFatalFailure());
        krkrz::Renderer::setWindowSize(1280, 720);
        // The window size and the configuration come before the new message window, because the
        // tests expect its layout to follow these numbers.
        Kag::setTextConfig(krkrz::KAGTextConfig::parse(kTextConfig));
        // A new message window over the configuration.
        Kag::moduleState().textLayer.reset();
        Kag::moduleState().windowLayer.reset();
        Kag::setTextWindowImage("", nullptr);
        StoryPlayController::createInstance();
        // The controller is given the address of a fixture member. TearDown destroys the
        // controller while that member is still alive.
        StoryPlayController::instance()->setMenuStory(&storyMenu_);
        Kag::createFlowTracker();
    }
    void TearDown() override
    {
        // What SetUp built on top of the stage goes before the stage itself. The configuration,
        // window size and story state outlast a single test, so they are set back last.
        Kag::releaseFlowTracker();
        StoryPlayController::destroyInstance();
        KagStageFixture::TearDown();
        Kag::setTextConfig(nullptr);
        krkrz::Renderer::setWindowSize(800, 600);
        StoryFrameState::instance().reset();
    }

    static DateTitleController& card() { return StoryPlayController::instance()->dateTitle(); }
    // A waiting card past its start wait and fade in: fully shown.
    static void bringCardToHold()
    {
        card().update(0.6f);
        card().update(1.0f);
    }
    static void endCard()
    {
        // The request alone is not enough: the card acts on it in its next update, and a step of 0
        // seconds gives it that update without moving its clock.
        card().requestSkip();
        card().update(0.0f);
    }
    // Tests compare this count before and after a call, so one more layer means the black cover is
    // up.
    static std::size_t layerCount()
    {
        return krkrz::KAGService::instance().stateManager()->layerSet()->layers().size();
    }
    dravel::test::RecordingStoryOverlay storyMenu_;
    KagScenario scenario_{"interlude.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(InterludeTags, StartTwiceRelayoutsOnce)
{
    KAGTextLayer& layer = *Kag::textLayer();
    // A made-up count stands in for text on the window; 0 afterwards shows that the start tag
    // cleared it.
    layer.layout().baseCount = 4;
    KagTagRun start("interlude_start", {});
    EXPECT_EQ(start.call(scenario_, 0), 1);
    EXPECT_TRUE(scenario_.inInterlude());
    EXPECT_EQ(layer.textMode(), KAGTextLayer::kInterludeMode);
    EXPECT_EQ(layer.fontSet(), 2);
    EXPECT_EQ(layer.windowTop(), kInterludeTop);
    EXPECT_EQ(layer.leftMargin(), 60);
    EXPECT_TRUE(layer.notBonusMode());
    EXPECT_EQ(layer.layout().baseCount, 0) << "the text is cleared";

    // Already in interlude mode: the text is cleared again, the pen that
    // a relayout would put back at the window's top stays where it is.
    layer.layout().baseCount = 3;
    // A pen position that no layout would give: if it is still 333 after the second start, there
    // was no new layout.
    layer.layout().penY = 333.0f;
    KagTagRun again("interlude_start", {});
    EXPECT_EQ(again.call(scenario_, 0), 1);
    EXPECT_EQ(layer.layout().baseCount, 0);
    EXPECT_FLOAT_EQ(layer.layout().penY, 333.0f);

    // The end brings the scenario layout back and keeps the text.
    layer.layout().baseCount = 5;
    KagTagRun end("interlude_end", {});
    EXPECT_EQ(end.call(scenario_, 0), 1);
    EXPECT_FALSE(scenario_.inInterlude());
    EXPECT_EQ(layer.textMode(), KAGTextLayer::kScenarioMode);
    EXPECT_EQ(layer.fontSet(), 0);
    EXPECT_EQ(layer.windowTop(), kScenarioTop);
    EXPECT_EQ(layer.leftMargin(), 30);
    EXPECT_EQ(layer.layout().baseCount, 5);
}

// Without a text layer both tags still finish in one call and switch the interlude flag, so the
// flag does not depend on the window.
TEST_F(InterludeTags, StartWithoutTextLayerOnlySetsTheFlag)
{
    Kag::moduleState().textLayer.reset();
    KagTagRun start("interlude_start", {});
    EXPECT_EQ(start.call(scenario_, 0), 1);
    EXPECT_TRUE(scenario_.inInterlude());
    KagTagRun end("interlude_end", {});
    EXPECT_EQ(end.call(scenario_, 0), 1);
    EXPECT_FALSE(scenario_.inInterlude());
}

TEST_F(InterludeTags, PageJumpOnlySetsBackground)
{
    // During a page jump both tags finish on their first call: no card, no cover, no inserted
    // commands, and the step stays 0.
    story().pageJump = true;
    const std::size_t layers = layerCount();
    KagTagRun entry("interlude_in", kEntry);
    EXPECT_EQ(entry.call(scenario_, 0), 1);
    EXPECT_EQ(Kag::textWindowBackground(), 1);
    KagTagRun exit("interlude_out", {{"title", "x"}});
    EXPECT_EQ(exit.call(scenario_, 0), 1);
    // Without a page jump the exit title sets the background to 0, so the 1 left by the entry
    // shows that the tag did nothing.
    EXPECT_EQ(Kag::textWindowBackground(), 1) << "the exit title does nothing, not even the background";
    EXPECT_EQ(scenario_.interludeStep(), 0);
    EXPECT_FALSE(card().isShowing());
    EXPECT_FALSE(story().titleShown);
    EXPECT_EQ(layerCount(), layers);
    EXPECT_EQ(entry.commandNames(), std::vector<std::string>{"interlude_in"});
}

TEST_F(InterludeTags, EntryTitleBlacksOutThenWaitsForItsEnd)
{
    const std::size_t layers = layerCount();
    KagTagRun entry("interlude_in", kEntry);
    // The inserted "blackout" and "_interlude_in" stay unrun, so the list can be checked and the
    // second tag run by hand below.
    entry.only("interlude_in");
    // The first frame brings up the card and the cover and goes to step 1; the second takes the
    // cover away and goes to step 2, where the tag waits until the card is fully shown.
    EXPECT_EQ(entry.call(scenario_, 0), 0);
    EXPECT_EQ(scenario_.interludeStep(), 1);
    EXPECT_EQ(Kag::textWindowBackground(), 1);
    EXPECT_EQ(layerCount(), layers + 1) << "the black cover";
    ASSERT_TRUE(card().isShowing());
    EXPECT_EQ(card().kind(), DateTitleController::kInterlude);
    EXPECT_EQ(card().day(), 1) << "the yunn route";
    EXPECT_EQ(card().text(), "interlude01");
    EXPECT_TRUE(story().titleShown);

    EXPECT_EQ(entry.call(scenario_, 16), 0);
    EXPECT_EQ(scenario_.interludeStep(), 2);
    EXPECT_EQ(layerCount(), layers) << "the cover leaves the slot";
    EXPECT_EQ(entry.call(scenario_, 32), 0) << "the title is still coming in";
    bringCardToHold();
    EXPECT_EQ(entry.call(scenario_, 48), 1);
    ASSERT_EQ(entry.commandNames(), (std::vector<std::string>{"interlude_in", "blackout", "_interlude_in"}));
    EXPECT_EQ(attributesAt(entry, 1), (KAGAttributeMap{{"time", "0"}}));
    EXPECT_EQ(attributesAt(entry, 2), entry.command().attributes());
    // The entry tag finishes but leaves the step at 2 and does not clear it. "_interlude_in" goes
    // on from there, through 4 and 5, and sets it back to 0.
    EXPECT_EQ(scenario_.interludeStep(), 2);

    KagTagRun wait("_interlude_in", kEntry);
    wait.only("_interlude_in");
    EXPECT_EQ(wait.call(scenario_, 0), 0);
    EXPECT_EQ(scenario_.interludeStep(), 4);
    // At step 4 the tag waits for the card to end. One frame then moves it to step 5, and the next
    // finishes it and inserts the closing black-out.
    EXPECT_EQ(wait.call(scenario_, 16), 0) << "the title still shows";
    endCard();
    EXPECT_EQ(wait.call(scenario_, 32), 0);
    EXPECT_EQ(scenario_.interludeStep(), 5);
    EXPECT_EQ(wait.call(scenario_, 48), 1);
    EXPECT_EQ(scenario_.interludeStep(), 0);
    ASSERT_EQ(wait.commandNames(), (std::vector<std::string>{"_interlude_in", "blackout"}));
    EXPECT_EQ(attributesAt(wait, 1), (KAGAttributeMap{{"time", "0"}}));
}

TEST_F(InterludeTags, JumpTargetShowsAtOnceAndSkipsTheTitle)
{
    CapturingSink log;
    // A card is already up, which makes an ordinary title fail with a log line, as the exit title
    // test shows. The log must stay without that line here.
    card().show(DateTitleController::kInterlude, 0, "earlier");
    // The third argument puts the run on the way to a jump target. The tag then goes through step
    // 3 to the end without help from the card, asks it to skip, and inserts nothing.
    KagTagRun entry("interlude_in", kEntry, true);
    entry.only("interlude_in");
    EXPECT_EQ(entry.call(scenario_, 0), 0);
    EXPECT_FALSE(log.contains("cannot show intertitle")) << "on the way to a jump target the card decides";
    EXPECT_EQ(entry.call(scenario_, 16), 0);
    EXPECT_EQ(entry.call(scenario_, 32), 0);
    EXPECT_EQ(scenario_.interludeStep(), 3);
    EXPECT_EQ(entry.call(scenario_, 48), 1);
    EXPECT_EQ(scenario_.interludeStep(), 0);
    EXPECT_TRUE(card().skipRequested());
    EXPECT_EQ(entry.commandNames(), std::vector<std::string>{"interlude_in"}) << "no black-out";
}

TEST_F(InterludeTags, ExitTitleFromFileNameAndBusyCard)
{
    // With no title given, the text comes from the scenario name: day 三 and part 12 make
    // "3-12-out", and the route word at its start gives 0.
    Kag::flowTracker()->setScenario("ケストルルート三日目-12.ks");
    const std::size_t layers = layerCount();
    KagTagRun exit("interlude_out", {});
    exit.only("interlude_out");
    EXPECT_EQ(exit.call(scenario_, 0), 0);
    EXPECT_EQ(Kag::textWindowBackground(), 0);
    EXPECT_EQ(layerCount(), layers + 1);
    ASSERT_TRUE(card().isShowing());
    EXPECT_EQ(card().text(), "3-12-out");
    EXPECT_EQ(card().day(), 0);
    EXPECT_EQ(exit.call(scenario_, 16), 0);
    EXPECT_EQ(layerCount(), layers);
    // The card went before it was fully shown: step 3 finishes early.
    endCard();
    EXPECT_EQ(exit.call(scenario_, 32), 0);
    EXPECT_EQ(scenario_.interludeStep(), 3);
    EXPECT_EQ(exit.call(scenario_, 48), 1);
    EXPECT_EQ(scenario_.interludeStep(), 0);

    // An opening title comes without the cover; a busy card refuses it.
    CapturingSink log;
    // The card is taken by a date title, so the opening title is refused: the log says so and the
    // card keeps its text "0401".
    card().show(DateTitleController::kDateTitle, -1, "0401");
    KagTagRun opening("interlude_out", {{"title", "mirel"}});
    opening.only("interlude_out");
    EXPECT_EQ(opening.call(scenario_, 0), 0);
    EXPECT_TRUE(log.contains("cannot show intertitle"));
    EXPECT_EQ(card().text(), "0401");
    EXPECT_EQ(layerCount(), layers) << "no cover for the opening";
}

TEST(InterludeTitle, RouteWordsAndExitTitles)
{
    EXPECT_EQ(mirel::app::gamedata::GameNames::routeOfWord("ケストルルート"), 0);
    EXPECT_EQ(mirel::app::gamedata::GameNames::routeOfWord("ユンルート"), 1);
    EXPECT_EQ(mirel::app::gamedata::GameNames::routeOfWord("ペローラルート"), 2);
    // The whole word has to match: a shortened word, a trailing space, an empty word and Latin
    // letters all give -1, and so does a null pointer below.
    for (const char* word : {"ユン", "ユンルート ", "", "kestle"}) {
        EXPECT_EQ(mirel::app::gamedata::GameNames::routeOfWord(word), -1) << word;
    }
    EXPECT_EQ(mirel::app::gamedata::GameNames::routeOfWord(nullptr), -1);

    struct Case {
        const char* title;
        const char* scenario;
        std::int32_t route;
        const char* text;
    };
    // The day is read from Japanese numerals, 十 giving 10, and the part loses its leading zero, so
    // "03" becomes 3. A given title is used as it stands and has route 0 even under a name of
    // route 2. A name that does not fit gives -1 for both numbers, which puts the separator next
    // to a minus sign in "-1--1-out".
    const Case cases[] = {
        {"", "ケストルルート三日目-12.ks", 0, "3-12-out"},
        {"", "ペローラルート十日目-03.ks", 2, "10-3-out"},
        {"given", "ペローラルート十日目-03.ks", 0, "given"},
        {"", "unknown.ks", -1, "-1--1-out"},
    };
    for (const Case& c : cases) {
        const krkrz::InterludeTitle title = krkrz::interludeExitTitle(c.title, c.scenario);
        EXPECT_EQ(title.route, c.route) << c.scenario;
        EXPECT_EQ(title.text, c.text) << c.scenario;
    }
}

TEST(WaveTags, InsertBacklayAndWaveTransition)
{
    KagScenario scenario("wave.ks", KagScenario::kNoStartLine, {});
    struct Case {
        const char* tag;
        KAGAttributeMap attributes;
        const char* backlaymode;
    };
    const Case cases[] = {
        {"wave", {{"time", "500"}, {"backlaymode", "2"}, {"method", "crossfade"}}, "2"},
        {"waveT", {{"time", "700"}}, ""},
    };
    for (const Case& c : cases) {
        KagTagRun run(c.tag, c.attributes);
        run.only(c.tag);
        EXPECT_EQ(run.call(scenario, 0), 1);
        ASSERT_EQ(run.commandNames(), (std::vector<std::string>{c.tag, "backlay", "transex_w"}));
        // The backlay command gets this one attribute and nothing else from the tag. It is present
        // even for "waveT", which was given none.
        EXPECT_EQ(attributesAt(run, 1), (KAGAttributeMap{{"backlaymode", c.backlaymode}}));
        KAGAttributeMap transition = c.attributes;
        // The transition takes over all of the tag's attributes, but the method is forced:
        // "crossfade" is replaced in the first case, and in the second the missing method is
        // added.
        transition.insert_or_assign("method", "wave");
        EXPECT_EQ(attributesAt(run, 2), transition) << c.tag;
    }
}

} // namespace
} // namespace dravel::test::interludetags
