// A scenario at run time: the skip offer and the save offer before a scene
// skip, the jump to the end, seeks that replay or revert the story flags,
// the wait-skipping rules, the texts of the script and the saved call stack.
#include <jansson.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MenuWindowsProbe.h"
#include "CapturingSink.h"
#include "Fixtures.h"
#include "../KagResourceFolder.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "FakeStorySound.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kagplay {

namespace cmn = mirel::app::gamedata::cmn;
namespace zym = mirel::app::gamedata::zym;
namespace menu = mirel::app::menu;
namespace Kag = mirel::app::krkrz::Kag;
namespace KAGConfig = mirel::app::krkrz::KAGConfig;
using Scenario = mirel::app::krkrz::KagScenario;
using mirel::app::krkrz::KagReturnPoint;
using mirel::app::krkrz::KAGTextLayer;
using mirel::app::krkrz::ScenarioSpan;
using mirel::app::krkrz::StoryFrameState;
using mirel::app::krkrz::ToLineRequest;

// A page of one glyph, shown completely or still appearing.
void showOneGlyph(KAGTextLayer& text, std::uint32_t level)
{
    mirel::app::text::TextGlyphEntry entry;
    entry.level = level;
    text.displayedEntries().assign(1, entry);
}

class KagScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        common_.system.loadJson(readFixture("kag/flow/readmap.json"));
        common_.config.alreadyskip = true;
        product_.autosave.daylinesave = true;
        cmn::GameDataRoot::setInstance(&common_);
        zym::GameDataRoot::setInstance(&product_);
        KAGConfig::loadText(readFixture("kag/flow/KAGConfig.json"), "KAGConfig.json");
        StoryFrameState::instance().reset();
        menu::MenuApi::initialize();
        Kag::resetPlayState();
        Kag::createFlowTracker();
        mirel::app::fw::backlog::BacklogManager::create();
        // A scene that is neither the prologue nor the first scene of the
        // first day: the save offer may be made.
        Kag::flowTracker()->setScenario("ケストルルート二日目-01.ks");
        Kag::setNow(1000);
        for (const char* name : {"dated.ks", "plain.ks", "flags.ks"}) {
            folder_.write(name, readFixture(std::string("kag/flow/") + name));
        }
    }
    void TearDown() override
    {
        Kag::setRunningScenario(nullptr);
        mirel::app::fw::backlog::BacklogManager::destroy();
        Kag::releaseFlowTracker();
        Kag::resetPlayState();
        Kag::clearPendingScenarios();
        menu::MenuApi::initialize();
        KAGConfig::release();
        zym::GameDataRoot::setInstance(nullptr);
        cmn::GameDataRoot::setInstance(nullptr);
    }

    std::shared_ptr<Scenario> start(const char* name)
    {
        auto scenario = std::make_shared<Scenario>(name, Scenario::kNoStartLine, nullptr);
        scenario->load(nullptr, Scenario::kNoStartLine);
        EXPECT_NE(scenario->track(), nullptr) << name;
        Kag::setRunningScenario(scenario);
        return scenario;
    }

    std::int32_t lastDialog() const
    {
        return dravel::test::heldWindows().empty() ? 0 : dravel::test::heldWindows().back()->id();
    }

    kag::KagResourceFolder folder_;
    cmn::GameDataRoot common_;
    zym::GameDataRoot product_;
};

TEST_F(KagScenario, SkipOfferSavePromptThenJumpToEnd)
{
    CapturingSink log;
    StoryFrameState& frame = StoryFrameState::instance();
    const auto scenario = start("dated.ks");

    EXPECT_EQ(scenario->update(nullptr), 0);
    ASSERT_EQ(dravel::test::heldWindows().size(), 1u);
    EXPECT_EQ(dravel::test::heldWindows()[0]->viewName(), "select_yn");
    EXPECT_NE(frame.warnFlags & StoryFrameState::kSkipWarningShown, 0u);
    EXPECT_EQ(frame.keyMode, StoryFrameState::KeyMode::menu);
    EXPECT_EQ(scenario->update(nullptr), 0); // no answer yet: still waiting

    // Yes: the date title comes before the first page, so the save offer
    // comes first.
    menu::MenuApi::answer(lastDialog(), 0);
    EXPECT_EQ(scenario->update(nullptr), 0);
    EXPECT_EQ(scenario->warnState(), 0);
    EXPECT_TRUE(frame.skipInProgress);
    ASSERT_EQ(dravel::test::heldWindows().size(), 1u);
    EXPECT_EQ(dravel::test::heldWindows()[0]->viewName(), "select_yn");
    EXPECT_EQ(Kag::jumpRequest(), nullptr);

    // Yes to saving: the save menu opens and the skip waits for it.
    menu::MenuApi::answer(lastDialog(), 0);
    EXPECT_EQ(scenario->update(nullptr), 0);
    EXPECT_EQ(scenario->warnState(), 1);
    EXPECT_TRUE(frame.openSaveMenu);
    EXPECT_TRUE(frame.saveFromSkip);
    EXPECT_TRUE(dravel::test::heldWindows().empty());
    EXPECT_EQ(scenario->update(nullptr), 0);
    EXPECT_EQ(scenario->warnState(), 1);

    frame.openSaveMenu = false; // the save menu closed
    EXPECT_EQ(scenario->update(nullptr), 0);
    EXPECT_EQ(scenario->warnState(), 2);
    EXPECT_FALSE(frame.saveFromSkip);
    EXPECT_EQ(Kag::jumpRequest(), nullptr);

    EXPECT_EQ(scenario->update(nullptr), 0);
    EXPECT_EQ(scenario->warnState(), -1);
    EXPECT_FALSE(frame.skipInProgress);
    const auto request = std::dynamic_pointer_cast<ToLineRequest>(Kag::jumpRequest());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->line(), static_cast<const ScenarioSpan*>(scenario->track()->tail())->line());
    EXPECT_TRUE(log.contains("Backlog(0) log clear."));

    // The next frame carries the jump out to the last page, which waits for
    // the reader; the request has finished and leaves the pending slot on
    // the next step. The reader's advance then ends the script.
    EXPECT_EQ(scenario->update(nullptr), 0);
    ASSERT_NE(Kag::jumpRequest(), nullptr);
    EXPECT_NE(Kag::jumpRequest()->flags & mirel::app::krkrz::JumpRequest::kFinished, 0);
    EXPECT_EQ(scenario->jumpInfo(), nullptr);
    EXPECT_TRUE(log.contains("先頭位置から未来へのジャンプ"));
    // The jump's stage reset made the text window, which this fixture never
    // draws (so never fades in): it plays on without one, as it started,
    // once the page's text has had its display time.
    ASSERT_NE(Kag::textLayer(), nullptr);
    Kag::setTextLayer(nullptr);
    Kag::moduleState().windowLayer.reset();
    Kag::setFrameStep(16);
    std::int32_t frames = 0;
    std::int32_t result = 0;
    while (result == 0 && frames < 100) {
        Kag::setNow(Kag::now() + 16);
        scenario->setSkipNext(true);
        result = scenario->update(nullptr);
        ++frames;
    }
    Kag::setFrameStep(0);
    EXPECT_EQ(result, 1);
    EXPECT_GT(frames, 1) << "the page's text takes its time";
}

TEST_F(KagScenario, SkipOfferAnswersAndConditions)
{
    // Without a date title before the first page "yes" jumps at once.
    const auto plain = start("plain.ks");
    EXPECT_EQ(plain->update(nullptr), 0);
    menu::MenuApi::answer(lastDialog(), 0);
    EXPECT_EQ(plain->update(nullptr), 0);
    EXPECT_EQ(plain->warnState(), -1);
    EXPECT_NE(Kag::jumpRequest(), nullptr);
    Kag::clearJumpRequest();

    // "No" plays on and asks no more; the date title takes a frame a step.
    const auto declined = start("dated.ks");
    EXPECT_EQ(declined->update(nullptr), 0);
    menu::MenuApi::answer(lastDialog(), 1);
    std::int32_t ended = 0;
    for (std::int32_t frame = 0; frame < 10 && ended == 0; ++frame) {
        // The reader advances every frame past the page waits.
        Kag::setNow(Kag::now() + 16);
        declined->setSkipNext(true);
        ended = declined->update(nullptr);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(declined->skipCheck());
    EXPECT_TRUE(dravel::test::heldWindows().empty());
    EXPECT_EQ(Kag::jumpRequest(), nullptr);

    // In the prologue no save offer is made: the skip goes on next frame.
    Kag::flowTracker()->setScenario("プロローグ1日目-01.ks");
    const auto prologue = start("dated.ks");
    EXPECT_EQ(prologue->update(nullptr), 0);
    menu::MenuApi::answer(lastDialog(), 0);
    EXPECT_EQ(prologue->update(nullptr), 0);
    EXPECT_EQ(prologue->warnState(), 2);
    EXPECT_TRUE(dravel::test::heldWindows().empty());
    EXPECT_EQ(prologue->update(nullptr), 0);
    EXPECT_NE(Kag::jumpRequest(), nullptr);
    {
        CapturingSink log;
        EXPECT_FALSE(Kag::setJumpRequest(std::make_shared<ToLineRequest>(0)));
        EXPECT_TRUE(log.contains("setJumpRequest: まだ処理されてないリクエストがあるので設定できない"));
    }
    Kag::clearJumpRequest();

    struct Case {
        const char* name;
        bool alreadyskip;
        bool offered;
    };
    const std::string text = readFixture("kag/flow/plain.ks");
    for (const Case& c :
         {Case{"plain.ks", true, true}, Case{"fresh.ks", true, false}, Case{"dated-sub.ks", true, false},
          Case{"banned.ks", true, false}, Case{"plain.ks", false, false}}) {
        menu::MenuApi::initialize();
        common_.config.alreadyskip = c.alreadyskip;
        auto scenario = std::make_shared<Scenario>(c.name, Scenario::kNoStartLine, nullptr);
        scenario->onLoaded(text.c_str());
        Kag::setRunningScenario(scenario);
        scenario->update(nullptr);
        EXPECT_EQ(!dravel::test::heldWindows().empty(), c.offered) << c.name << c.alreadyskip;
    }
}

// The index of the first log text containing `needle`; -1 when none.
std::ptrdiff_t firstIndexOf(const std::vector<std::string>& texts, const std::string& needle)
{
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&](const std::string& text) { return text.find(needle) != std::string::npos; });
    return found == texts.end() ? -1 : found - texts.begin();
}

TEST_F(KagScenario, BackwardSeekRevertsFlagsInReverse)
{
    ScopedLogThreshold threshold(200);
    const auto scenario = start("flags.ks");
    auto* head = static_cast<ScenarioSpan*>(scenario->track()->head());
    scenario->seekLine(5);
    ASSERT_EQ(scenario->currentSpan()->data()->name, "p");

    CapturingSink log;
    std::int32_t elapsed = -1;
    scenario->seekToSpan(head, &elapsed, nullptr, nullptr);
    const std::vector<std::string> texts = log.texts();
    const std::ptrdiff_t weapon = firstIndexOf(texts, "@useWeapon");
    const std::ptrdiff_t patron = firstIndexOf(texts, "@knowPatronName");
    const std::ptrdiff_t skill = firstIndexOf(texts, "@useSkill");
    ASSERT_GE(weapon, 0);
    ASSERT_GE(patron, 0);
    EXPECT_LT(weapon, patron);
    EXPECT_LT(patron, skill);
    EXPECT_EQ(elapsed, 0);
    EXPECT_NE(scenario->jumpInfo(), nullptr);
    EXPECT_TRUE(log.contains("[KagScenario] 先頭位置から未来へのジャンプ（ステート更新"));

    // Forward again: the flags are set in script order.
    log.clear();
    scenario->seekLine(0);
    scenario->seekToSpan(static_cast<ScenarioSpan*>(scenario->track()->tail()), nullptr, nullptr, nullptr);
    const std::vector<std::string> forward = log.texts();
    EXPECT_LT(firstIndexOf(forward, "@useSkill"), firstIndexOf(forward, "@knowPatronName"));
    EXPECT_LT(firstIndexOf(forward, "@knowPatronName"), firstIndexOf(forward, "@useWeapon"));
    EXPECT_GE(firstIndexOf(forward, "@useSkill"), 0);
}

TEST_F(KagScenario, WaitSkippingRules)
{
    const auto scenario = start("plain.ks");
    const auto text = std::make_shared<KAGTextLayer>();
    Kag::setTextLayer(text);
    showOneGlyph(*text, 1000);

    // Auto mode's click rule considers waits of 400 ms and more; the glyph
    // of level 1000 is still appearing.
    Kag::setAutoPlay(true);
    EXPECT_FALSE(scenario->isSkipping(399, true));
    EXPECT_TRUE(scenario->isSkipping(400, true));
    EXPECT_FALSE(scenario->isSkipping(400, false));
    scenario->setSkipNext(true);
    EXPECT_TRUE(scenario->isSkipping(10, false));
    EXPECT_FALSE(scenario->skipNext());

    // Once the text has appeared, the auto wait runs from the first ask.
    showOneGlyph(*text, KAGTextLayer::kFullLevel);
    EXPECT_FALSE(scenario->isSkipping(500, false));
    Kag::setNow(1400);
    EXPECT_FALSE(scenario->isSkipping(500, false));
    Kag::setNow(1401);
    EXPECT_TRUE(scenario->isSkipping(500, false));
    Kag::setAutoPlay(false);

    // Skip mode waits for the page's last glyph.
    showOneGlyph(*text, 1000);
    scenario->setSkipMode(true);
    EXPECT_FALSE(scenario->isSkipping(500, false));
    showOneGlyph(*text, KAGTextLayer::kFullLevel);
    EXPECT_TRUE(scenario->isSkipping(1, false));
    scenario->setSkipMode(false);

    // Demo mode: the page mark ends a wait 3000 ms later.
    scenario->setDemoMode(true);
    scenario->setDemoMark(1, 2000);
    Kag::setNow(5000);
    EXPECT_FALSE(scenario->isSkipping(500, false));
    Kag::setNow(5001);
    EXPECT_TRUE(scenario->isSkipping(500, false));
}

TEST_F(KagScenario, TextsOfTheScript)
{
    auto scenario = std::make_shared<Scenario>("t.ks", Scenario::kNoStartLine, nullptr);
    scenario->onLoaded("a\nb\n@p\nc\nd\ne\nf\n");
    std::vector<std::string> texts;
    scenario->collectLastTexts(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"f", "e", "d"}));
    std::string current;
    scenario->findCurrentText(current);
    EXPECT_EQ(current, "a");

    // A page span ends the walk once a text was found; it ends the search
    // for the current text without a result.
    auto paged = std::make_shared<Scenario>("u.ks", Scenario::kNoStartLine, nullptr);
    paged->onLoaded("@r\nx\ny\n@p\nz\n");
    texts.clear();
    paged->collectLastTexts(texts);
    EXPECT_EQ(texts, std::vector<std::string>{"z"});
    paged->seekLine(3);
    current = "kept";
    paged->findCurrentText(current);
    EXPECT_EQ(current, "kept");
}

TEST_F(KagScenario, LastPageReplayRunsTheTextFlowOnce)
{
    ScopedLogThreshold threshold(200);
    const auto text = std::make_shared<KAGTextLayer>();
    Kag::setTextLayer(text);
    showOneGlyph(*text, KAGTextLayer::kFullLevel);
    text->workingEntries() = text->displayedEntries();
    text->layout().baseCount = 1;
    auto scenario = std::make_shared<Scenario>("r.ks", Scenario::kNoStartLine, nullptr);
    scenario->onLoaded("@r\n@p\n@lr\n@return\n@l\n");
    CapturingSink log;
    scenario->replayLastPage();
    // The page's glyphs were dropped for the replay, which is over.
    EXPECT_TRUE(text->displayedEntries().empty());
    EXPECT_TRUE(text->workingEntries().empty());
    EXPECT_EQ(text->layout().baseCount, 0);
    EXPECT_FALSE(text->replaying());
    EXPECT_EQ(scenario->playState(), 0);
    EXPECT_TRUE(log.contains("@lr"));
    EXPECT_FALSE(log.contains("@return"));
    EXPECT_FALSE(log.contains("@l "));
    EXPECT_FALSE(log.contains("@r "));
}

TEST_F(KagScenario, JumpResetKeepsThePageUpToTheSpanBeforeTheTarget)
{
    auto scenario = std::make_shared<Scenario>("j.ks", Scenario::kNoStartLine, nullptr);
    scenario->onLoaded("a\nb\nc\nd\n");
    std::vector<const ScenarioSpan*> spans;
    for (auto* span = static_cast<const ScenarioSpan*>(scenario->track()->head()); span != nullptr;
         span = span->nextSpan()) {
        spans.push_back(span);
    }
    ASSERT_GE(spans.size(), 4u);
    KAGTextLayer text;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        text.layout().penX = static_cast<float>(i);
        text.recordSpanState(KAGTextLayer::spanId(spans[i]));
    }
    text.rewindToSpan(spans[2]);
    ASSERT_EQ(text.spanStates().size(), 3u);
    EXPECT_FLOAT_EQ(text.layout().penX, 2.0f);
    text.rewindToSpan(nullptr);
    EXPECT_TRUE(text.spanStates().empty());
}

TEST_F(KagScenario, CallStackSavesBottomFirstAndRestoresUsableEntries)
{
    Kag::pushReturnPoint({nullptr, "a.ks", 3});
    Kag::pushReturnPoint({nullptr, "b\xff.ks", 7});
    json_t* saved = Scenario::saveCallStack();
    EXPECT_EQ(mirel::app::gamedata::dumpJson(saved, JSON_COMPACT | JSON_SORT_KEYS),
              R"([{"file":"a.ks","line":3},{"line":7}])");
    json_decref(saved);

    Kag::clearPendingScenarios();
    json_error_t error;
    json_t* stack = json_loads(
        R"([{"file":"x-01.ks","line":2}, 5, {"line":3}, {"file":7}, {"file":"y.ks","line":"9"}])", 0, &error);
    Scenario::restoreCallStack(stack);
    Scenario::restoreCallStack(json_object_get(stack, "none"));
    json_decref(stack);
    const std::vector<KagReturnPoint>& restored = Kag::pendingScenarios();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].fileName, "x-01.ks");
    EXPECT_EQ(restored[0].mode, 2);
    EXPECT_EQ(restored[1].fileName, "y.ks");
    EXPECT_EQ(restored[1].mode, 0);
    for (const auto& entry : restored) {
        EXPECT_EQ(entry.scenario->track(), nullptr);
        EXPECT_FALSE(entry.scenario->skipCheck());
    }
}

TEST_F(KagScenario, JumpCursorMovesFromAPageToItsTextRun)
{
    auto scenario = std::make_shared<Scenario>("j.ks", Scenario::kNoStartLine, nullptr);
    scenario->onLoaded("a\n@l\n@p\n@r\n@pg\n");
    const auto spanAt = [&](std::int32_t line) {
        scenario->seekLine(line);
        return scenario->currentSpan();
    };
    EXPECT_EQ(scenario->makeJumpCursor(spanAt(2)).span(), spanAt(0));
    // Another page span before any text run: the cursor stays.
    EXPECT_EQ(scenario->makeJumpCursor(spanAt(4)).span(), spanAt(4));
    EXPECT_EQ(scenario->makeJumpCursor(spanAt(1)).span(), spanAt(1));
}

TEST_F(KagScenario, SweepDropsFinishedAndExpiredSounds)
{
    namespace KagSound = mirel::app::krkrz::KagSound;
    using dravel::test::fakeSound;
    using dravel::test::namedSound;
    KagSound::clearAll();
    const auto sound = [](bool active, bool ready, bool playing) {
        auto made = fakeSound();
        made->active = active;
        made->ready = ready;
        made->playing = playing;
        return made;
    };
    const auto faded = fakeSound();
    KagSound::bgmMap()["over"] = namedSound("over", faded, true, 100, 50);
    KagSound::bgmMap()["at edge"] = namedSound("at edge", fakeSound(), true, 100, 100);
    KagSound::bgmMap()["endless"] = namedSound("endless");
    KagSound::loopSeList() = {namedSound("loop over", fakeSound(), true, 0, 10), namedSound("loop on")};
    KagSound::seList() = {namedSound("done", sound(false, true, false)),
                          namedSound("ready idle", sound(true, true, false)),
                          namedSound("loading", sound(true, false, false)),
                          namedSound("cut", fakeSound(), true, 0, 150),
                          namedSound("no sound", nullptr),
                          namedSound("playing")};
    KagSound::sweep(200);
    std::vector<std::string> left;
    for (const auto& item : KagSound::bgmMap()) {
        left.push_back(item.first);
    }
    for (const auto* list : {&KagSound::loopSeList(), &KagSound::seList()}) {
        for (const KagSound::NamedSoundEntry& entry : *list) {
            left.push_back(entry.name);
        }
    }
    EXPECT_EQ(left, (std::vector<std::string>{"at edge", "endless", "loop on", "loading", "playing"}));
    EXPECT_EQ(faded->calls, std::vector<std::string>{"stop 0"}) << "an expired music fade stops";

    // The step sweeps every frame, also at the end of the file.
    KagSound::clearAll();
    KagSound::bgmMap()["over"] = namedSound("over", fakeSound(), true, 100, 50);
    Kag::setNow(200);
    auto ended = std::make_shared<Scenario>("e.ks", Scenario::kNoStartLine, nullptr);
    ended->onLoaded("");
    ended->update(nullptr);
    EXPECT_TRUE(KagSound::bgmMap().empty());
    KagSound::clearAll();
}

} // namespace dravel::test::kagplay
