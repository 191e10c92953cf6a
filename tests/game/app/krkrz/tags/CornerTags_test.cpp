// The bonus corner: the offer and its replay entry, the question with its
// stamp, the three entrances, the continue question with and without a
// position, the window layout tags, the talk tags and the closing fade.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StartStoryBot.h"
#include "MenuWindowsProbe.h"
#include "../FlowTagFixture.h"
#include "../KagHostFixture.h"
#include "../KagTagRun.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "RecordingTimeline.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxManager.h"

namespace dravel::test::kag::cornertags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
namespace menu = mirel::app::menu;
using krkrz::GameStatics;
using krkrz::KAGAttributeMap;
using krkrz::KagScenario;
using krkrz::KAGTextLayer;
using krkrz::StoryFrameState;
using mirel::app::input::GameKeyMap;
using mirel::app::vfx::VfxManager;

constexpr const char* kCornerConfig = R"({
  "scenario_kestle": ["main.ks"],
  "scenario_brummel": ["intro.ks", "menu.ks", "unused_a.ks", "unused_b.ks", "stamp_a.ks", "stamp_b.ks",
                       "yunn.ks", "pelora.ks", "other.ks"],
  "scenario_yunn": ["yunn.ks"],
  "scenario_pelora": ["pelora.ks"],
  "brummel_gate": "gate",
  "brummel": {"FUSUMA": "fusuma", "FENNIK": "fennik", "STAMP": "stamp"},
  "rule": {"RULE_RING_IN2OUT": "ring"},
  "textBg": ["black", "black", "black", "black", "black", "black", "black", "black", "black", "white", "black",
             "white", "black", "white", "missing_window"]
})";

// A corner: the offer on line 2, its "return" on line 4.
constexpr const char* kCornerScript = "*start\n@wait time=10\n@approachBrummelCorner\n@wait time=10\n@return\n";

std::string attributeText(const krkrz::ScenarioData& command)
{
    std::string text = command.name;
    for (const auto& [key, value] : command.attributes()) {
        if (key != "__line__") {
            text += " " + key + "=" + value;
        }
    }
    return text;
}

class CornerTags : public FlowTagFixture {
protected:
    CornerTags() { useStoryHost(); }

    void SetUp() override
    {
        krkrz::GlBackend::install(nullptr);
        krkrz::NullGlBackend::instance().reset();
        krkrz::RendererGLSL::loadShaderTable();
        FlowTagFixture::SetUp();
        folder_.write("KAGConfig.json", kCornerConfig);
        for (const char* name : {"yunn.ks", "pelora.ks", "stamp_b.ks", "other.ks", "main.ks"}) {
            folder_.write(name, kCornerScript);
        }
        folder_.write("noreturn.ks", "*start\n@wait time=10\n@approachBrummelCorner\n@wait time=10\n");
        krkrz::KAGConfig::release();
        GameStatics::instance().reset();
        menu::MenuApi::initialize();
        keys_ = GameKeyMap::create(nullptr);
        VfxManager::create();
    }
    void TearDown() override
    {
        VfxManager::destroy();
        GameKeyMap::destroy();
        menu::MenuApi::initialize();
        dravel::test::stopStoryBot();
        GameStatics::instance().reset();
        krkrz::KAGConfig::release();
        FlowTagFixture::TearDown();
        krkrz::RendererGLSL::destroyShaderTable();
        krkrz::NullGlBackend::instance().reset();
    }

    // The commands of a run from the tag's own on, with their attributes.
    static std::vector<std::string> commandTexts(KagTagRun& run)
    {
        std::vector<std::string> texts;
        for (const auto& command : run.schedule().commands()) {
            texts.push_back(attributeText(*command));
        }
        return texts;
    }

    // The offer in the normal play mode, then "_approach" to its open select.
    static void askCorner(KagScenario& scenario, KagTagRun& approach)
    {
        KagTagRun offer("approachBrummelCorner", {});
        offer.only("approachBrummelCorner");
        ASSERT_EQ(offer.call(scenario, 0), 1);
        ASSERT_EQ(scenario.cornerStep(), KagScenario::kCornerAsk);
        ASSERT_EQ(approach.call(scenario, 0), 0);
        ASSERT_NE(scenario.cornerDialog(), 0);
    }

    static std::string openTitle(std::int32_t id)
    {
        const menu::MenuObject* object = menu::MenuApi::findObject(id);
        if (object == nullptr || object->closeRequested()) {
            return "<closed>";
        }
        const krkrz::SelectDescription* select = object->selectDescription();
        return object->viewName() + ":" + (select != nullptr ? select->title : object->messageKey);
    }

    // The first-visit notices queued so far, with their times.
    static std::vector<std::int64_t> firstVisitNotices(const mirel::app::frame::MainFrame& game)
    {
        std::vector<std::int64_t> times;
        for (const auto& message : game.sysMessageManager_->messages()) {
            if (message.name == "string_msg_newfennik") {
                times.push_back(message.remainingMs);
            }
        }
        return times;
    }

    GameKeyMap* keys_ = nullptr;
};

TEST_F(CornerTags, OfferInsertsTheGateBeforeTheQuestion)
{
    const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
    KagTagRun offer("approachBrummelCorner", {{"noinit", "false"}});
    offer.only("approachBrummelCorner");
    EXPECT_EQ(offer.call(*scenario, 0), 1);
    EXPECT_EQ(commandTexts(offer), (std::vector<std::string>{
                                       "approachBrummelCorner noinit=false",
                                       "textoff file=gate method=crossfade time=800",
                                       "fadein file=gate method=crossfade time=800",
                                       "pg",
                                       "_approach noinit=false",
                                   }));
    EXPECT_EQ(scenario->cornerStep(), KagScenario::kCornerAsk);

    // Passed through on the way to a jump target: no question, no stamp.
    KagTagRun passing("_approach", {}, true);
    passing.only("_approach");
    EXPECT_EQ(passing.call(*scenario, 0), 1);
    EXPECT_TRUE(dravel::test::heldWindows().empty());
    EXPECT_EQ(product().system.brummelstamp, 0u);
    EXPECT_EQ(passing.commandNames().size(), 1u);
}

// Modes 5 and 6 and the quick-entry flag go in at once: no question, and
// "_approach" plays the entrance on its first call.
TEST_F(CornerTags, ReplayModesEnterWithoutQuestion)
{
    const struct Case {
        std::int32_t mode;
        std::uint8_t quickEntry;
    } cases[] = {{5, 0}, {6, 0}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " quick " << int{c.quickEntry});
        GameStatics::instance().entryMode = c.mode;
        story().quickEntry = c.quickEntry;
        const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
        KagTagRun offer("approachBrummelCorner", {});
        offer.only("approachBrummelCorner");
        EXPECT_EQ(offer.call(*scenario, 0), 1);
        EXPECT_EQ(commandTexts(offer), (std::vector<std::string>{"approachBrummelCorner", "textoff", "_approach"}));
        EXPECT_EQ(scenario->cornerStep(), KagScenario::kCornerEnter);

        KagTagRun approach("_approach", {});
        approach.only("_approach");
        EXPECT_EQ(approach.call(*scenario, 0), 1);
        EXPECT_TRUE(dravel::test::heldWindows().empty());
        EXPECT_EQ(approach.commandNames().size(), 11u);
    }
}

TEST_F(CornerTags, EntranceByCornerFileAndNoinit)
{
    const struct Case {
        const char* file;
        KAGAttributeMap attributes;
        std::vector<std::string> entrance;
    } cases[] = {
        {"yunn.ks",
         {},
         {"fadein file=fusuma method=crossfade time=800", "waitT canskip=false time=2150", "se file=se438 nowait=true",
          "slideopencomboT accel=2 count=1 nextimage=brummeltitle_yunnn_a time=450 type=0",
          "waitT canskip=false time=2800", "se file=se325 nowait=true", "quakeT hmax=10 time=1200 vmax=40",
          "fadein file=brummeltitle_yunnn_b rule=ring time=200 vague=64", "wait canskip=false time=4050", "stopquake"}},
        {"pelora.ks",
         {},
         {"seloop file=se445 time=2000", "fadein file=brummeltitle_pelora_a method=crossfade time=1000",
          "superpose opacity=255 storage=brummeltitle_pelora_c", "cinescoT", "waitT canskip=false time=2550",
          "waitT canskip=true time=5550", "fadein file=brummeltitle_pelora_b method=crossfade time=1000",
          "superpose_off", "cinesco_offT", "sestop nowait=true time=5000", "wait canskip=false time=7600",
          "stopquake"}},
        // Entry 5 of the corner list stamps, though any list could name it.
        {"stamp_b.ks",
         {},
         {"fadein file=fennik time=800", "se file=se437 nowait=true",
          "move accel=-2 affine=(610,305,0,0.85,255,159,160)(,,,0.95,,,) base=stamp cx=159 cy=160 deg=0 "
          "layer=0 mag=2.0 opacity=128 px=610 py=305 time=400",
          "wm canskip=false", "wait canskip=false time=2800", "stopquake"}},
        {"other.ks", {}, {"fadein file=fennik time=800"}},
        {"yunn.ks", {{"noinit", "true"}}, {}},
        // Only "true" exactly suppresses the entrance.
        {"yunn.ks", {{"noinit", "TRUE"}}, {"fadein file=fusuma method=crossfade time=800"}},
    };
    GameStatics::instance().entryMode = 5;
    constexpr std::int32_t kElapsed = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::shared_ptr<KagScenario> scenario = start(c.file);
        KagTagRun offer("approachBrummelCorner", {});
        offer.only("approachBrummelCorner");
        offer.call(*scenario, 0);
        KagTagRun approach("_approach", c.attributes);
        approach.only("_approach");
        EXPECT_EQ(approach.call(*scenario, kElapsed), 1);
        std::vector<std::string> inserted = commandTexts(approach);
        inserted.erase(inserted.begin());
        if (c.entrance.size() == 1) {
            ASSERT_FALSE(inserted.empty());
            EXPECT_EQ(inserted.front(), c.entrance.front());
        } else {
            EXPECT_EQ(inserted, c.entrance);
        }
    }
}

// The question stamps the corner's bit (index 2 for the seventh list entry)
// and counts the first visit; asked again, nothing more changes. A file
// outside the corner list stamps nothing.
TEST_F(CornerTags, StampBitSetOnce)
{
    const struct Case {
        const char* file;
        std::uint64_t mask;
    } cases[] = {{"yunn.ks", std::uint64_t{1} << 2}, {"main.ks", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        product().system.brummelstamp = 0;
        common().system.readmap.clear();
        for (int visit = 0; visit < 2; ++visit) {
            const std::shared_ptr<KagScenario> scenario = start(c.file);
            KagTagRun approach("_approach", {{"noinit", "true"}});
            approach.only("_approach");
            askCorner(*scenario, approach);
            EXPECT_EQ(openTitle(scenario->cornerDialog()).substr(0, 10), "select_yn:");
            EXPECT_EQ(keys_->inputMode(), GameKeyMap::kMenu);
            EXPECT_EQ(product().system.brummelstamp, c.mask);
            EXPECT_TRUE(common().system.readmap.contains(c.file));

            menu::MenuApi::answer(scenario->cornerDialog(), 0);
            EXPECT_EQ(approach.call(*scenario, 16), 1);
            EXPECT_TRUE(dravel::test::heldWindows().empty());
            EXPECT_EQ(keys_->inputMode(), GameKeyMap::kInGame);
            EXPECT_EQ(scenario->cornerDialog(), 0);
        }
    }
}

// The first visit of a corner (not yet in the read map) brings a 3-second
// notice once the question is answered, unless the blocking byte is set.
TEST_F(CornerTags, FirstVisitNoticeOnce)
{
    const struct Case {
        std::uint8_t block;
        std::vector<std::int64_t> notices;
    } cases[] = {{0, {3000}}, {1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.block});
        common().system.readmap.clear();
        mirel::app::frame::MainFrame game(640, 480);
        game.sysMessageManager_ = std::make_shared<mirel::app::sysmessage::SysMessageManager>(nullptr);
        story().firstVisitMessageBlock = c.block;
        for (int visit = 0; visit < 2; ++visit) {
            const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
            KagTagRun approach("_approach", {{"noinit", "true"}});
            approach.only("_approach");
            askCorner(*scenario, approach);
            EXPECT_TRUE(firstVisitNotices(game).size() <= static_cast<std::size_t>(visit));
            menu::MenuApi::answer(scenario->cornerDialog(), 0);
            EXPECT_EQ(approach.call(*scenario, 16), 1);
            EXPECT_EQ(firstVisitNotices(game), c.notices);
        }
    }
}

// The bot and the recorder answer without the reader: the bot as its corner
// setting says, the recorder always enters.
TEST_F(CornerTags, BotAndRecorderAnswer)
{
    const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
    KagTagRun approach("_approach", {{"noinit", "true"}});
    approach.only("_approach");
    askCorner(*scenario, approach);
    {
        const dravel::test::RecordingTimeline recording;
        EXPECT_EQ(approach.call(*scenario, 16), 1);
    }
    // The bot answers from its corner setting: entering the corner (0, as
    // the recorder does) unless it skips it (1).
    const auto* entering = dravel::test::startStoryBot();
    ASSERT_NE(entering, nullptr);
    KagTagRun second("_approach", {{"noinit", "true"}});
    second.only("_approach");
    askCorner(*scenario, second);
    EXPECT_EQ(second.call(*scenario, 16), 1);
    EXPECT_NE(scenario->cornerStep(), KagScenario::kCornerContinue);

    dravel::test::stopStoryBot();
    const std::shared_ptr<KagScenario> again = start("yunn.ks");
    ASSERT_NE(dravel::test::startStoryBot("story_bot_skipp_brummel: on\n"), nullptr);
    KagTagRun third("_approach", {{"noinit", "true"}});
    third.only("_approach");
    askCorner(*again, third);
    EXPECT_EQ(third.call(*again, 16), 0);
    EXPECT_EQ(again->cornerStep(), KagScenario::kCornerContinue);
}

// Declining asks whether to continue; with no position the missing-data
// message shows until it is answered, then the corner is passed over to its
// "return" (or, without one, to the end of the script).
TEST_F(CornerTags, ContinueWithoutPositionShowsMessage)
{
    const struct Case {
        const char* file;
        std::int32_t returnLine;
    } cases[] = {{"yunn.ks", 4}, {"noreturn.ks", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        story().reset();
        const std::shared_ptr<KagScenario> scenario = start(c.file);
        KagTagRun approach("_approach", {});
        approach.only("_approach");
        askCorner(*scenario, approach);
        menu::MenuApi::answer(scenario->cornerDialog(), 1);
        EXPECT_EQ(approach.call(*scenario, 16), 0);
        EXPECT_EQ(scenario->cornerStep(), KagScenario::kCornerContinue);

        EXPECT_EQ(approach.call(*scenario, 32), 0);
        EXPECT_EQ(story().continueStep, 1);
        const std::int32_t question = scenario->cornerDialog();
        EXPECT_EQ(openTitle(question).substr(0, 10), "select_yn:");
        menu::MenuApi::answer(question, 0);
        EXPECT_EQ(approach.call(*scenario, 48), 0);
        EXPECT_TRUE(menu::MenuApi::findObject(question)->closeRequested());
        EXPECT_EQ(story().continueStep, 3);
        EXPECT_EQ(openTitle(scenario->cornerDialog()),
                  "dialog_ok:遷移先のデータが見つかりませんでした\n"
                  "デバッグ機能を使って選択肢をスキップしている可能性があります");

        // The message stays until it has a result.
        EXPECT_EQ(approach.call(*scenario, 64), 0);
        EXPECT_EQ(story().continueStep, 3);
        menu::MenuApi::answer(scenario->cornerDialog(), 0);
        EXPECT_EQ(approach.call(*scenario, 80), 0);
        EXPECT_TRUE(dravel::test::heldWindows().empty());
        EXPECT_EQ(story().continueStep, 0);
        EXPECT_EQ(scenario->cornerStep(), KagScenario::kCornerAsk);
        EXPECT_EQ(scenario->spanTime(), 0);
        if (c.returnLine < 0) {
            EXPECT_EQ(scenario->currentSpan(), nullptr);
        } else {
            ASSERT_NE(scenario->currentSpan(), nullptr);
            EXPECT_EQ(scenario->currentSpan()->line(), c.returnLine);
        }
    }
}

// A corner the story called (a return point waits) and that has no position
// to jump to goes on without the missing-data message: declined at its
// offer, on to its "return"; at its end ("brummel_end no"), on past the tag,
// in the same file.
TEST_F(CornerTags, ContinueInACalledCornerGoesOnWithoutMessage)
{
    for (const bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "brummel_end" : "_approach");
        story().reset();
        Kag::clearPendingScenarios();
        const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
        Kag::pushReturnPoint({nullptr, "main.ks", 1});
        KagTagRun run(atTheEnd ? "brummel_end" : "_approach",
                      atTheEnd ? KAGAttributeMap{{"no", ""}} : KAGAttributeMap{});
        std::int32_t elapsed = 0;
        if (!atTheEnd) {
            run.only("_approach");
            askCorner(*scenario, run);
            menu::MenuApi::answer(scenario->cornerDialog(), 1);
            elapsed += 16;
            EXPECT_EQ(run.call(*scenario, elapsed), 0);
        }
        EXPECT_EQ(run.call(*scenario, elapsed += 16), 0);
        EXPECT_EQ(story().continueStep, 1);
        const std::int32_t question = scenario->cornerDialog();
        EXPECT_EQ(openTitle(question).substr(0, 10), "select_yn:");
        menu::MenuApi::answer(question, 0);
        EXPECT_EQ(run.call(*scenario, elapsed += 16), atTheEnd ? 1 : 0);
        EXPECT_TRUE(dravel::test::heldWindows().empty()) << "no message";
        EXPECT_EQ(scenario->cornerDialog(), 0);
        EXPECT_EQ(story().continueStep, 0);
        EXPECT_EQ(story().afterContinue, 0);
        EXPECT_EQ(current(), "yunn.ks");
        if (!atTheEnd) {
            ASSERT_NE(scenario->currentSpan(), nullptr);
            EXPECT_EQ(scenario->currentSpan()->line(), 4) << "on the corner's return";
        }
    }
}

// With a position: the overlay fades to 1 first; at its target the story
// switches to the position's file and the after-continue byte is set.
TEST_F(CornerTags, ContinueFadesThenJumps)
{
    StoryFrameState& frame = story();
    frame.continueFile = "main.ks";
    frame.continueLine = 3;
    const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
    KagTagRun end("brummel_end", {{"no", ""}});
    EXPECT_EQ(end.call(*scenario, 0), 0);
    menu::MenuApi::answer(scenario->cornerDialog(), 0);
    EXPECT_EQ(end.call(*scenario, 16), 0);
    const VfxManager::Overlay& overlay = VfxManager::instance()->overlay();
    EXPECT_TRUE(overlay.active);
    EXPECT_EQ(overlay.targetLevel, 1);
    EXPECT_EQ(overlay.mode, 0);
    EXPECT_EQ(frame.continueStep, 2);
    EXPECT_EQ(end.call(*scenario, 32), 0);

    VfxManager::instance()->overlay().currentLevel = 1;
    EXPECT_EQ(end.call(*scenario, 48), 1);
    EXPECT_EQ(frame.continueStep, 0);
    EXPECT_EQ(frame.afterContinue, 1);
    EXPECT_EQ(current(), "main.ks");
}

// "brummel_end" asks only with "no" and outside the replay modes; a "no"
// answer (1) finishes it without a jump.
TEST_F(CornerTags, EndAsksOnlyWhenTold)
{
    const struct Case {
        KAGAttributeMap attributes;
        std::int32_t mode;
        bool asks;
    } cases[] = {{{{"no", ""}}, 0, true}, {{{"no", ""}}, 5, false}, {{{"no", ""}}, 6, false}, {{}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " no " << c.attributes.size());
        GameStatics::instance().entryMode = c.mode;
        const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
        KagTagRun end("brummel_end", c.attributes);
        EXPECT_EQ(end.call(*scenario, 0), c.asks ? 0 : 1);
        EXPECT_EQ(dravel::test::heldWindows().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            menu::MenuApi::answer(scenario->cornerDialog(), 1);
            EXPECT_EQ(end.call(*scenario, 16), 1);
            EXPECT_EQ(current(), "yunn.ks");
            EXPECT_EQ(story().afterContinue, 0);
        }
    }
}

// The corner's window layout: mode 2 with font set 1 and the bonus window,
// back to mode 0 and background 0; nothing without a text layer.
TEST_F(CornerTags, WindowLayoutSwitches)
{
    const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
    EXPECT_EQ(KagTagRun("brummel_start", {}).call(*scenario, 0), 1);
    EXPECT_EQ(KagTagRun("brummel_end", {}).call(*scenario, 0), 1);

    const auto config = krkrz::KAGTextConfig::parse(R"({"jp": {
      "scenario_window": {"top_px": 800, "left_px": 300, "topMargin_px": 20, "leftMargin_px": 30},
      "brummel_window": {"top_px": 700, "left_px": 500, "topMargin_px": 40, "leftMargin_px": 60}}})");
    Kag::setTextConfig(config);
    Kag::setTextWindowImage("", nullptr);
    KAGTextLayer& text = *Kag::textLayer();
    const auto& bonus = config->applyForScreen(KAGTextLayer::kBonusMode);
    const auto& scenarioWindow = config->applyForScreen(KAGTextLayer::kScenarioMode);
    ASSERT_NE(bonus.left, scenarioWindow.left);

    Kag::setTextWindowBackground(9);
    EXPECT_EQ(KagTagRun("brummel_start", {}).call(*scenario, 0), 1);
    EXPECT_EQ(text.textMode(), KAGTextLayer::kBonusMode);
    EXPECT_EQ(text.fontSet(), 1);
    EXPECT_FALSE(text.notBonusMode());
    EXPECT_EQ(text.windowLeft(), bonus.left);
    EXPECT_EQ(text.leftMargin(), bonus.leftMargin);

    EXPECT_EQ(KagTagRun("brummel_end", {}).call(*scenario, 0), 1);
    EXPECT_EQ(text.textMode(), KAGTextLayer::kScenarioMode);
    EXPECT_EQ(text.fontSet(), 0);
    EXPECT_TRUE(text.notBonusMode());
    EXPECT_EQ(text.windowLeft(), scenarioWindow.left);
    EXPECT_EQ(Kag::textWindowBackground(), 0);
}

// Each speaker's window background; a window picture still loading holds
// the tag (uncharged) without selecting the background again.
TEST_F(CornerTags, TalkTagsPickTheSpeakersBackground)
{
    const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
    Kag::setTextWindowImage("", nullptr);
    const struct Case {
        const char* tag;
        std::int32_t background;
    } cases[] = {{"talkHestra", 9},  {"talkTovra", 8}, {"talkDaltu", 13},
                 {"talkPembry", 11}, {"talkYunn", 10}, {"talkSorvik", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Kag::setTextWindowBackground(0);
        EXPECT_EQ(KagTagRun(c.tag, {}).call(*scenario, 0), 1);
        EXPECT_EQ(Kag::textWindowBackground(), c.background);
    }

    // A picture that is not there stays loading; once the window shows a
    // built-in picture the tag ends, keeping that background.
    KagTagRun talk("talkUnknown", {});
    EXPECT_EQ(talk.call(*scenario, 0), 0);
    EXPECT_EQ(Kag::textWindowBackground(), 14);
    EXPECT_TRUE(Kag::windowImageLayer()->isImageLoadPending());
    EXPECT_EQ(talk.call(*scenario, 16), 0);
    Kag::setTextWindowBackground(0);
    EXPECT_EQ(talk.call(*scenario, 32), 1);
    EXPECT_EQ(Kag::textWindowBackground(), 0);
}

// The closing fade: alpha 1 - t / 1000 and done at exactly 1000 ms.
TEST_F(CornerTags, ClosingFadeTakesOneSecond)
{
    const std::shared_ptr<KagScenario> scenario = start("yunn.ks");
    KagTagRun fade("brummelspecial", {});
    VfxManager::Overlay& overlay = VfxManager::instance()->overlay();
    EXPECT_EQ(fade.call(*scenario, 0), 0);
    EXPECT_TRUE(overlay.active);
    EXPECT_TRUE(overlay.closing);
    EXPECT_EQ(overlay.mode, 1);
    EXPECT_EQ(keys_->inputFlags, 1);
    const struct Step {
        std::int32_t elapsed;
        float alpha;
        std::int32_t result;
    } steps[] = {{250, 0.75f, 0}, {999, 0.001f, 0}, {1000, 0.0f, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.elapsed);
        EXPECT_EQ(fade.call(*scenario, step.elapsed), step.result);
        EXPECT_NEAR(overlay.alpha, step.alpha, 1e-6f);
    }
    EXPECT_FALSE(overlay.closing);

    // A second fade starts afresh; with the fade locked the overlay is left
    // alone, but the tag still takes its second.
    KagTagRun again("brummelspecial", {});
    EXPECT_EQ(again.call(*scenario, 0), 0);
    EXPECT_TRUE(overlay.closing);
    EXPECT_EQ(again.call(*scenario, 1000), 1);
    overlay = VfxManager::Overlay();
    mirel::app::frame::MainFrame game(640, 480);
    game.fadeLocked_ = true;
    KagTagRun locked("brummelspecial", {});
    EXPECT_EQ(locked.call(*scenario, 0), 0);
    EXPECT_FALSE(overlay.active);
    EXPECT_EQ(locked.call(*scenario, 500), 0);
    EXPECT_EQ(locked.call(*scenario, 1000), 1);
}

} // namespace
} // namespace dravel::test::kag::cornertags
