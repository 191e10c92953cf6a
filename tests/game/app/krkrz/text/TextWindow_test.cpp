// The message window of the Kag module: its two layers made together, shown,
// hidden and faded together with their holds, the glyph levels set from
// outside; pause and auto play; hover and press on button layers.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "../KagStageSnapshot.h"
#include "../TextLayerFixture.h"
#include "../TextWindowModule.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kagtextwindow {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using krkrz::KAGLayer;
using krkrz::KAGTextLayer;
using mirel::app::text::TextGlyphEntry;

constexpr std::int32_t kStart = 604800000;
constexpr std::uint8_t kPreShown = TextGlyphEntry::kPreShown;

TextGlyphEntry entry(std::uint32_t level, std::uint8_t flags = 0)
{
    TextGlyphEntry made;
    made.level = level;
    made.flags = flags;
    return made;
}

std::vector<std::uint32_t> levelsOf(const KAGTextLayer& text)
{
    std::vector<std::uint32_t> levels;
    for (const TextGlyphEntry& each : text.displayedEntries()) {
        levels.push_back(each.level);
    }
    return levels;
}

// The module's window made by its first picture, on an 800 x 600 screen.
class TextWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        kag_text_window_module::openTextWindow(kStart);
        text_ = Kag::textLayer().get();
        window_ = Kag::windowImageLayer().get();
        ASSERT_NE(text_, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override { kag_text_window_module::closeTextWindow(); }

    // One frame of both layers' fades at `now`.
    void frameAt(std::int32_t now)
    {
        Kag::setNow(now);
        text_->updateFrame(false);
        window_->updateFrame(false);
    }

    void showFully()
    {
        text_->setOpacity(255);
        window_->setOpacity(200);
    }

    KAGTextLayer* text_ = nullptr;
    KAGLayer* window_ = nullptr;
};

TEST_F(TextWindow, FirstPictureMakesBothLayersLaterOnesLoadIntoTheWindow)
{
    EXPECT_EQ(window_->kind(), 3);
    EXPECT_EQ(window_->name(), "window");
    EXPECT_FALSE(window_->isBack());
    EXPECT_EQ(window_->z(), 65280.0f);
    EXPECT_EQ(window_->opacity(), 0);
    EXPECT_EQ(text_->z(), 65280.0f);

    // A callback that takes the text layer stops the load; the layers stay.
    KAGTextLayer* offered = nullptr;
    Kag::setTextWindowImage("frame", [&](KAGTextLayer& layer) {
        offered = &layer;
        return true;
    });
    EXPECT_EQ(offered, text_);
    EXPECT_EQ(window_->storage(), "");
    Kag::setTextWindowImage("frame", [](KAGTextLayer&) { return false; });
    EXPECT_EQ(window_->storage(), "frame");
    EXPECT_EQ(Kag::textLayer().get(), text_);
    EXPECT_EQ(Kag::windowImageLayer().get(), window_);
}

TEST_F(TextWindow, FreshFadeInHoldsFirst)
{
    EXPECT_EQ(Kag::showTextWindow(false), 0);
    EXPECT_TRUE(text_->windowShown());
    EXPECT_TRUE(text_->isVisible());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(Kag::isTextWindowFading());

    // Untouched for the first 300 ms, the hold clearing at its end.
    for (const std::int32_t at : {100, 299, 300}) {
        frameAt(kStart + at);
        EXPECT_EQ(text_->opacity(), 0) << at;
        EXPECT_EQ(window_->opacity(), 0) << at;
        EXPECT_EQ(Kag::showTextWindow(false), 0) << at;
    }
    EXPECT_EQ(layerLocal(*text_).fadehold_, 0);
    EXPECT_EQ(layerLocal(*text_).fadeholdlength_, 0);
    // Then over the next 300 ms: the text to 255, the window to its 200.
    frameAt(kStart + 450);
    EXPECT_EQ(text_->opacity(), 127);
    EXPECT_EQ(window_->opacity(), 100);
    frameAt(kStart + 600);
    EXPECT_EQ(text_->opacity(), 255);
    EXPECT_EQ(window_->opacity(), 200);
    EXPECT_FALSE(Kag::isTextWindowFading());
    EXPECT_EQ(Kag::showTextWindow(false), 1);
}

TEST_F(TextWindow, HideResults)
{
    struct Case {
        const char* what;
        bool shown;
        std::int32_t time;
        bool immediate;
        std::int32_t result;
        std::int32_t fadeOutEnd; // after kStart; -1: no fade-out
    };
    const Case cases[] = {
        {"0 ms drops at once", true, 0, false, 1, 0}, {"negative means 300 ms", true, -1, false, 0, 300},
        {"given time", true, 120, false, 0, 120},     {"already transparent", false, -1, false, 1, -1},
        {"immediate", true, -1, true, 1, 0},
    };
    for (const Case& c : cases) {
        layerLocal(*text_).fadeoutstart_ = layerLocal(*text_).fadeoutend_ = 0;
        layerLocal(*window_).fadeoutstart_ = layerLocal(*window_).fadeoutend_ = 0;
        text_->setOpacity(c.shown ? 255 : 0);
        window_->setOpacity(c.shown ? 200 : 0);
        EXPECT_EQ(Kag::hideTextWindow(c.time, c.immediate), c.result) << c.what;
        if (c.fadeOutEnd < 0) {
            EXPECT_EQ(layerLocal(*text_).fadeoutend_, 0) << c.what;
            continue;
        }
        EXPECT_EQ(layerLocal(*text_).fadeoutend_, kStart + c.fadeOutEnd) << c.what;
        EXPECT_EQ(layerLocal(*window_).fadeoutend_, kStart + c.fadeOutEnd) << c.what;
        EXPECT_EQ(layerLocal(*text_).fadeoutopacity_, 255) << c.what;
        EXPECT_EQ(layerLocal(*window_).fadeoutopacity_, 200) << c.what;
    }

    // While a fade runs the hide waits; the immediate form starts after the
    // layer's hold.
    layerLocal(*text_).fadeoutstart_ = layerLocal(*text_).fadeoutend_ = 0;
    layerLocal(*text_).fadeinstart_ = kStart;
    EXPECT_EQ(Kag::hideTextWindow(0, false), 0);
    layerLocal(*text_).fadeholdlength_ = 50;
    EXPECT_EQ(Kag::hideTextWindow(0, true), 1);
    EXPECT_EQ(layerLocal(*text_).fadeoutstart_, kStart + 50);
    EXPECT_EQ(layerLocal(*text_).fadeoutend_, kStart + 50);
}

TEST_F(TextWindow, HideEndsWhileTheWindowLayerIsNotDrawn)
{
    // A layout that takes the window picture out of the stage's draw (the
    // shrine's slips) leaves the window layer's fade standing still: the
    // hide ends once the text has faded, instead of waiting on it for ever.
    showFully();
    Kag::moduleState().stage.drawWindowLayer = 0;
    ASSERT_EQ(Kag::hideTextWindow(-1, false), 0);
    std::int32_t result = 0;
    for (std::int32_t at = 16; at <= 1000 && result == 0; at += 16) {
        Kag::setNow(kStart + at);
        text_->updateFrame(false);
        result = Kag::hideTextWindow(-1, false);
    }
    Kag::moduleState().stage.drawWindowLayer = 1;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(text_->opacity(), 0);
}

TEST_F(TextWindow, ShowEndsWhileTheWindowLayerIsNotDrawn)
{
    // The same layout on the way in: a window picture out of the stage's
    // draw cannot fade in, and a page wait that asked it to would hold the
    // reader for ever. The text shows; the window waits to be drawn again,
    // and then fades in.
    text_->setOpacity(255);
    window_->setOpacity(0);
    Kag::moduleState().stage.drawWindowLayer = 0;
    EXPECT_EQ(Kag::showTextWindow(false), 1);
    EXPECT_EQ(window_->opacity(), 0);
    EXPECT_FALSE(window_->hasFade());

    Kag::moduleState().stage.drawWindowLayer = 1;
    ASSERT_EQ(Kag::showTextWindow(false), 0);
    std::int32_t result = 0;
    for (std::int32_t at = 16; at <= 2000 && result == 0; at += 16) {
        frameAt(kStart + at);
        result = Kag::showTextWindow(false);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(window_->opacity(), 200);
}

TEST_F(TextWindow, ShownAtOnceDuringAFadeOutStaysShown)
{
    showFully();
    ASSERT_EQ(Kag::hideTextWindow(-1, false), 0);
    frameAt(kStart + 100);
    EXPECT_EQ(Kag::showTextWindow(true), 1);
    for (const std::int32_t at : {116, 132, 400, 800}) {
        frameAt(kStart + at);
    }
    EXPECT_EQ(text_->opacity(), 255);
    EXPECT_EQ(window_->opacity(), 200);

    // And the other way round: hidden at once during a fade-in.
    Kag::fadeInTextWindow(0);
    text_->setOpacity(0);
    window_->setOpacity(0);
    Kag::fadeInTextWindow(300); // held until +1100, then up to +1400
    frameAt(kStart + 1100);
    frameAt(kStart + 1250);
    ASSERT_GT(text_->opacity(), 0);
    EXPECT_EQ(Kag::hideTextWindow(0, true), 1);
    for (const std::int32_t at : {1266, 1282, 1500}) {
        frameAt(kStart + at);
    }
    EXPECT_EQ(text_->opacity(), 0);
    EXPECT_EQ(window_->opacity(), 0);
}

TEST_F(TextWindow, RestoreAndInvisibleFrame)
{
    showFully();
    krkrz::StoryFrameState::instance().textShowingLock = true;
    Kag::restoreTextWindow();
    EXPECT_TRUE(text_->isVisible());
    EXPECT_EQ(layerLocal(*text_).fadeoutend_, 0);

    krkrz::StoryFrameState::instance().textShowingLock = false;
    Kag::restoreTextWindow();
    EXPECT_FALSE(text_->isVisible());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(text_->windowShown());
    frameAt(kStart + 16);
    EXPECT_EQ(text_->opacity(), 0);
    EXPECT_EQ(window_->opacity(), 0);

    // The invisible frame drops the picture at once and fade-ins aim at 0.
    window_->setOpacity(200);
    Kag::applyInvisibleFrame();
    EXPECT_EQ(window_->opacity(), 0);
    EXPECT_EQ(Kag::moduleState().stage.windowOpacity, 0);
    text_->setOpacity(0);
    Kag::fadeInTextWindow(0);
    EXPECT_EQ(layerLocal(*window_).fadeinend_, 0);
    EXPECT_NE(layerLocal(*text_).fadeinend_, 0);
}

TEST_F(TextWindow, GlyphLevelsFromOutside)
{
    auto& entries = text_->displayedEntries();
    entries = {entry(255000), entry(254999, 1), entry(10, kPreShown), entry(254999)};
    EXPECT_TRUE(Kag::isTextStillAppearing());
    entries.back().level = 255000;
    EXPECT_FALSE(Kag::isTextStillAppearing());

    entries = {entry(0), entry(7, kPreShown), entry(3, 1)};
    Kag::showAllTextAtOnce();
    EXPECT_EQ(levelsOf(*text_), (std::vector<std::uint32_t>{255000, 7, 255000}));

    // Blinking: pre-shown glyphs follow the level, the working list the page.
    Kag::updateBlinkingGlyphs(0.25f);
    EXPECT_EQ(text_->blinkLevel(), 52500);
    EXPECT_EQ(levelsOf(*text_), (std::vector<std::uint32_t>{255000, 52500, 255000}));
    EXPECT_EQ(text_->workingEntries().size(), 3u);
    text_->setBlinkOn(false);
    Kag::updateBlinkingGlyphs(0.25f);
    EXPECT_EQ(entries[1].level, 255000u);
}

TEST_F(TextWindow, BlinkLevelOverAPhase)
{
    // Beyond 0 to 1 (the phase is a setting) the level is that of the end.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::pair<float, std::int32_t> cases[] = {
        {0.0f, 0},   {0.25f, 52500},   {0.5f, 105000},  {0.75f, 52627},
        {1.0f, 255}, {kInfinity, 255}, {-kInfinity, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [phase, level] : cases) {
        EXPECT_EQ(Kag::blinkLevelAt(phase), level) << phase;
    }
}

TEST_F(TextWindow, OpacityReachesTheRevealedGlyphs)
{
    // Only the entries up to the updated count (0 before any reveal) follow.
    auto& entries = text_->displayedEntries();
    entries = {entry(255000, kPreShown), entry(255000)};
    text_->setOpacity(100);
    Kag::applyTextOpacityToGlyphs();
    EXPECT_EQ(levelsOf(*text_), (std::vector<std::uint32_t>{100000, 255000}));
    text_->setOpacity(255);
    Kag::applyTextOpacityToGlyphs();
    EXPECT_EQ(entries[0].level, 105000u); // the blink level caps pre-shown glyphs

    // A plain glyph follows only while the layer does not fade.
    entries = {entry(5)};
    layerLocal(*text_).fadeoutstart_ = kStart;
    Kag::applyTextOpacityToGlyphs();
    EXPECT_EQ(entries[0].level, 5u);
    layerLocal(*text_).fadeoutstart_ = 0;
    text_->setOpacity(40);
    Kag::applyTextOpacityToGlyphs();
    EXPECT_EQ(entries[0].level, 40000u);
}

// The fade step of a text layer carries the opacity on by itself.
TEST_F(TextWindow, FadeStepAppliesOpacityToGlyphs)
{
    text_->displayedEntries() = {entry(0, kPreShown)};
    text_->setBlinkOn(false);
    layerLocal(*text_).fadeinstart_ = kStart;
    layerLocal(*text_).fadeinend_ = kStart + 100;
    layerLocal(*text_).fadeinopacity_ = 255;
    frameAt(kStart + 100);
    EXPECT_EQ(text_->displayedEntries()[0].level, 255000u);
}

TEST_F(TextWindow, SavedStateAndAppendedText)
{
    text_->layout().charsOnLine = 4;
    text_->layout().penX = 12.0f;
    text_->layout().penY = 34.0f;
    text_->displayedEntries() = {entry(1), entry(2)};
    Kag::saveTextLayerState();
    EXPECT_EQ(text_->savedPen().charsOnLine, 4);
    EXPECT_EQ(text_->savedPen().penX, 12.0f);
    EXPECT_EQ(text_->savedPen().penY, 34.0f);
    EXPECT_EQ(text_->savedPen().entries.size(), 2u);

    // The run reaches the layer's page with the layer's opacity.
    const auto fixed = std::make_shared<kag_text_layer_fixture::FixedTextLayer>();
    Kag::setTextLayer(fixed);
    Kag::appendText("ab", nullptr);
    EXPECT_EQ(fixed->displayedEntries().size(), 2u);
    EXPECT_EQ(fixed->pageText(), (std::vector<char16_t>{u'a', u'b'}));
}

// A scenario running beside a stage of its own.
class ScenarioStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        krkrz::Renderer::setWindowSize(800, 600);
        Kag::moduleState().stage = krkrz::KagStageState();
        Kag::moduleState().paused = 0;
        Kag::moduleState().autoPlay = 0;
        scenario_ = std::make_shared<krkrz::KagScenario>("b.ks", krkrz::KagScenario::kNoStartLine, nullptr);
        Kag::setRunningScenario(scenario_);
    }
    void TearDown() override
    {
        Kag::setRunningScenario(nullptr);
        Kag::setPressedButton(nullptr);
        Kag::moduleState().stage = krkrz::KagStageState();
        Kag::moduleState().paused = 0;
        Kag::moduleState().autoPlay = 0;
    }

    std::shared_ptr<krkrz::KagScenario> scenario_;
};

using PauseAndAutoPlay = ScenarioStage;

TEST_F(PauseAndAutoPlay, SwitchesLogChangesAndHonourTheLock)
{
    ScopedLogThreshold threshold(200);
    CapturingSink sink;
    scenario_->setSkipMode(true);
    scenario_->setSkipNext(true);
    EXPECT_TRUE(Kag::switchPause());
    EXPECT_FALSE(scenario_->skipMode());
    EXPECT_FALSE(scenario_->skipNext());
    EXPECT_FALSE(Kag::switchPause());
    EXPECT_TRUE(sink.contains("switchPause: 0 => 1"));
    EXPECT_TRUE(sink.contains("switchPause: 1 => 0"));

    Kag::switchAutoPlay(1);
    Kag::switchAutoPlay(1);
    EXPECT_TRUE(Kag::autoPlay());
    std::size_t logged = 0;
    for (const std::string& line : sink.texts()) {
        logged += line.find("switchAutoPlay 1") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(logged, 1u);

    sink.clear();
    scenario_->setSwitchLock(true);
    EXPECT_FALSE(Kag::switchPause());
    Kag::switchAutoPlay(0);
    EXPECT_TRUE(Kag::autoPlay());
    EXPECT_TRUE(sink.texts().empty());

    Kag::setRunningScenario(nullptr);
    EXPECT_FALSE(Kag::switchPause());
}

class PointerButtons : public ScenarioStage {
protected:
    // A 90 x 40 sheet of `frames` frames with its left top at (100, 200).
    std::shared_ptr<KAGLayer> button(const char* code, std::int32_t frames)
    {
        auto layer = stage_.add(code, 0);
        layer->setImageTexture(std::make_shared<krkrz::ComponentTexture>("sheet", 90, 40), 0, 0);
        layerLocal(*layer).framecount_ = frames;
        layer->setScreenPosition(100.0f, 200.0f);
        return layer;
    }

    kag::KagStageSnapshot stage_;
};

// x and y of a window pixel as shares of the 800 x 600 screen.
constexpr float atX(float pixel)
{
    return pixel / 800.0f;
}
constexpr float atY(float pixel)
{
    return pixel / 600.0f;
}

TEST_F(PointerButtons, PressNeedsThreeFrames)
{
    struct Case {
        std::int32_t frames;
        std::int32_t hover;
        std::int32_t press;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 1, 2}}) {
        const auto layer = button("button1", c.frames);
        Kag::hoverButtonAt(atX(110), atY(210));
        EXPECT_EQ(layerLocal(*layer).buttonstate_, c.hover) << c.frames;
        Kag::pressButtonAt(atX(110), atY(210));
        EXPECT_EQ(layerLocal(*layer).buttonstate_, c.press) << c.frames;
        // Every press under the pointer is remembered for the release.
        EXPECT_EQ(Kag::pressedButton(), layer) << c.frames;
        // A press elsewhere forgets it and puts the button back.
        Kag::pressButtonAt(atX(10), atY(10));
        EXPECT_EQ(layerLocal(*layer).buttonstate_, 0);
        EXPECT_EQ(Kag::pressedButton(), nullptr);
        Kag::removeLayer(layer);
    }

    const auto layer = button("button1", 3);
    Kag::moduleState().stage.buttonsEnabled = 0;
    Kag::pressButtonAt(atX(110), atY(210));
    EXPECT_EQ(layerLocal(*layer).buttonstate_, 0);
    EXPECT_EQ(Kag::pressedButton(), nullptr);
}

TEST_F(PointerButtons, HitRectangleIsTheFirstFrameEdgesIncluded)
{
    const auto hidden = button("button0", 3);
    hidden->setVisible(false);
    const auto other = stage_.add("buttox", 0);
    const auto layer = button("button1", 3);
    // The first frame is 30 wide: 100 to 130 across, 200 to 240 down.
    const std::pair<float, float> hits[] = {{100, 200}, {130, 240}, {115, 220}};
    for (const auto& [x, y] : hits) {
        EXPECT_EQ(Kag::findButtonLayerAt(atX(x), atY(y)), layer) << x << "," << y;
    }
    const std::pair<float, float> misses[] = {{131, 220}, {99, 220}, {115, 241}, {115, 199}};
    for (const auto& [x, y] : misses) {
        EXPECT_EQ(Kag::findButtonLayerAt(atX(x), atY(y)), nullptr) << x << "," << y;
    }
    EXPECT_EQ(Kag::findButtonLayer("button0", false), hidden);
    EXPECT_EQ(Kag::findButtonLayer("button0", true), nullptr);
    EXPECT_EQ(Kag::findButtonLayer("buttox", false), nullptr);
    EXPECT_NE(other, nullptr);
}

// The least story tags: a text line becomes its runs and inline tags, a run
// reaches the text window, the page end waits.
class StoryTags : public ScenarioStage {
protected:
    void SetUp() override
    {
        ScenarioStage::SetUp();
        Kag::setNow(kStart);
        text_ = std::make_shared<kag_text_layer_fixture::FixedTextLayer>();
        Kag::setTextLayer(text_);
    }
    void TearDown() override
    {
        Kag::setTextLayer(nullptr);
        Kag::setNow(0);
        ScenarioStage::TearDown();
    }

    // Runs `command` as a span's command; the schedule keeps what it inserted.
    std::int32_t run(const char* name, krkrz::KAGAttributeMap attributes, bool skipping)
    {
        span_ = std::make_unique<krkrz::ScenarioSpan>(
            0, std::make_shared<krkrz::ScenarioData>(name, std::move(attributes)), 0);
        schedule_ = std::make_unique<krkrz::SubSchedule>(span_.get(), skipping, 0);
        bool running = true;
        return schedule_->exec(nullptr, *scenario_, nullptr, 0, 16, running);
    }

    std::shared_ptr<kag_text_layer_fixture::FixedTextLayer> text_;
    std::unique_ptr<krkrz::ScenarioSpan> span_;
    std::unique_ptr<krkrz::SubSchedule> schedule_;
};

TEST_F(StoryTags, TextLineBecomesRunsAndTagsInOrder)
{
    // Skipping: every run is shown whole at once and the line completes.
    EXPECT_EQ(run("_parseText", {{"text", "Hi[r]there[nosuchtag a=1]"}}, true), 1);
    struct Expected {
        const char* name;
        krkrz::KAGAttributeMap attributes;
    };
    const Expected expected[] = {
        {"_parseText", {{"text", "Hi[r]there[nosuchtag a=1]"}}},
        {"_text", {{"text", "Hi"}, {"ishead", "1"}}},
        {"r", {{"ishead", "0"}}},
        {"_text", {{"text", "there"}, {"ishead", "0"}}},
        {"undefined", {{"a", "1"}, {"ishead", "0"}, {"__undefined_tag__", "nosuchtag"}}},
    };
    const auto& commands = schedule_->commands();
    ASSERT_EQ(commands.size(), std::size(expected));
    auto command = commands.begin();
    for (const Expected& each : expected) {
        EXPECT_EQ((*command)->name, each.name);
        EXPECT_EQ((*command)->attributes(), each.attributes) << each.name;
        ++command;
    }
    EXPECT_EQ(text_->pageText(), (std::vector<char16_t>{u'H', u'i', u't', u'h', u'e', u'r', u'e'}));
    for (const TextGlyphEntry& glyph : text_->displayedEntries()) {
        EXPECT_EQ(glyph.level, 255000u);
    }
    // Only the line's first run saved the pen and page, before any glyph.
    EXPECT_EQ(text_->savedPen().entries.size(), 0u);
}

TEST_F(StoryTags, RunWaitsForTheWindowAndThePageEndWaits)
{
    EXPECT_EQ(run("_text", {{"text", "Hi"}}, false), 0);
    EXPECT_EQ(text_->displayedEntries().size(), 2u);
    EXPECT_TRUE(Kag::isTextWindowFading());
    EXPECT_EQ(layerLocal(*text_).fadeinend_, kStart + 600);

    text_->pageCursor().setVisible(false);
    EXPECT_EQ(run("p", {}, false), 0);
    EXPECT_TRUE(text_->pageCursor().isVisible());
    EXPECT_EQ(run("p", {}, true), 1);
    EXPECT_EQ(run("_label", {{"label", "page1"}}, false), 1);
}

} // namespace
} // namespace dravel::test::kagtextwindow
