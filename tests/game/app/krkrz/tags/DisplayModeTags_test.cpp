// The display-mode tags: "setframebufmode" waiting for the game pass to
// apply its request, the one-value mode tags, and "sys_crossfadein" fading
// the system cross-fade overlay out on the scenario clock and ending it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../KagGlFixture.h"
#include "../KagHostFixture.h"
#include "../KagStageSnapshot.h"
#include "../KagTagRun.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/transition/KagCrossfadeOverlay.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dravel::test::displaymodetags {
namespace {

namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;
using kag::KagStageSnapshot;
using kag::KagTagRun;
using krkrz::KAGAttributeMap;
using krkrz::KagCrossfadeOverlay;
using krkrz::KagScenario;
using krkrz::Renderer;

// The clock reading at which a cross-fade begins; the steps below are offsets added to it.
constexpr std::int32_t kStart = 604800000;

// A real game pass, so that the request is taken over where the drawing
// takes it.
class DisplayModeTags : public KagGlFixture {
protected:
    // Builds a new command for each call, so whatever makes the tag wait must be kept by the
    // renderer and not by the command.
    std::int32_t framebufMode(KAGAttributeMap attributes)
    {
        KagTagRun command("setframebufmode", std::move(attributes));
        return command.call(scenario_, 0);
    }

    KagScenario scenario_{"display.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(DisplayModeTags, FramebufModeWaitsForDraw)
{
    ASSERT_EQ(Renderer::currentFramebufMode(), 0);
    // 258 is mode 2 in 8 bits.
    EXPECT_EQ(framebufMode({{"mode", "258"}}), 0);
    // The request changes with the call, but the current mode only follows in DrawGameLayer(). The
    // tag returns 0 for as long as the two differ.
    EXPECT_EQ(Renderer::requestedFramebufMode(), 2);
    EXPECT_EQ(framebufMode({{"mode", "258"}}), 0) << "no frame drawn yet";
    Kag::DrawGameLayer();
    EXPECT_EQ(Renderer::currentFramebufMode(), 2);
    EXPECT_EQ(framebufMode({{"mode", "258"}}), 1);
    EXPECT_EQ(framebufMode({{"mode", "2"}}), 1) << "the applied mode finishes at once";

    // Without "mode" the request is 0.
    EXPECT_EQ(framebufMode({}), 0);
    // The request 0 differs from the applied mode 2, so one more draw is needed. It also leaves
    // mode 0 behind, the value this test expects to start from.
    Kag::DrawGameLayer();
    EXPECT_EQ(framebufMode({}), 1);
}

class StageModeTags : public ::testing::Test {
protected:
    // The last "fixedframemode" row leaves the fixed step on, and it is a setting of Kag as a
    // whole, so it is switched off for the tests that follow.
    void TearDown() override { Kag::setFixedStep(false); }

    KagStageSnapshot stage_;
    KagScenario scenario_{"display.ks", KagScenario::kNoStartLine, {}};
};

TEST_F(StageModeTags, EachTagSetsItsValue)
{
    using Reader = std::function<std::int32_t()>;
    using Writer = std::function<void(std::int32_t)>;
    // Readers and writers all speak std::int32_t, so one table can serve a bool, an integer and an
    // 8-bit field.
    const Reader fixedStep = [] { return Kag::fixedStep() ? 1 : 0; };
    const Writer setFixedStep = [](std::int32_t on) { Kag::setFixedStep(on != 0); };
    const Reader display = [] { return KagStageSnapshot::manager().storymode_; };
    const Writer setDisplay = [](std::int32_t mode) { KagStageSnapshot::manager().storymode_ = mode; };
    const Reader blend = [] { return std::int32_t{KagStageSnapshot::manager().blendmode_}; };
    const Writer setBlend = [](std::int32_t mode) {
        KagStageSnapshot::manager().blendmode_ = static_cast<std::uint8_t>(mode);
    };
    // The preset and read members refer to the named functions above instead of copying them, so
    // those functions have to outlive the table.
    struct Case {
        const char* tag;
        KAGAttributeMap attributes;
        const Writer& preset;
        const Reader& read;
        std::int32_t before;
        std::int32_t after;
    };
    // Only the exact text "true" switches the fixed step on; "1" and "TRUE" switch it off, and a
    // tag without "enable" ends with it on. The blend mode is kept in 8 bits, so 259 becomes 259 -
    // 256 = 3, and a missing mode gives 0.
    const std::vector<Case> cases = {
        {"fixedframemode", {{"enable", "true"}}, setFixedStep, fixedStep, 0, 1},
        {"fixedframemode", {{"enable", "1"}}, setFixedStep, fixedStep, 1, 0},
        {"fixedframemode", {{"enable", "TRUE"}}, setFixedStep, fixedStep, 1, 0},
        {"fixedframemode", {}, setFixedStep, fixedStep, 1, 1},
        {"setondrelmode", {}, setDisplay, display, 0, 1},
        {"setmirelmode", {}, setDisplay, display, 1, 0},
        {"setblendmode", {{"mode", "3"}}, setBlend, blend, 0, 3},
        {"setblendmode", {{"mode", "259"}}, setBlend, blend, 0, 3},
        {"setblendmode", {}, setBlend, blend, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + (" before " + std::to_string(c.before)));
        // Sets the starting value afresh, so no row depends on what the one before it left.
        c.preset(c.before);
        KagTagRun command(c.tag, c.attributes);
        EXPECT_EQ(command.call(scenario_, 0), 1);
        EXPECT_EQ(c.read(), c.after);
    }
    KagStageSnapshot::manager().blendmode_ = 0;
}

class SystemCrossfade : public ::testing::Test {
protected:
    dravel::test::kag::StoryHostScope storyHost_;

    void SetUp() override
    {
        Kag::setNow(kStart);
        overlay().show();
        // The listener captures this fixture while the overlay is a shared instance, so it must
        // not be called once the test is over.
        overlay().setEndListener([this] { ++ends_; });
    }
    void TearDown() override
    {
        overlay().reset();
        mirel::app::loader::environment::setDeveloperSupport(developer_);
    }

    static KagCrossfadeOverlay& overlay() { return KagCrossfadeOverlay::instance(); }

    // One call of a "sys_crossfadein" command at `time` ms after the start.
    std::int32_t callAt(KagTagRun& command, std::int32_t time)
    {
        // The scenario clock and the elapsed time passed to the tag move together, as they would
        // in a running scenario.
        Kag::setNow(kStart + time);
        return command.call(scenario_, time);
    }

    // The game main frame turns the loader's developer support off when
    // made; the case puts it back.
    bool developer_ = mirel::app::loader::environment::isDeveloperSupport();
    // Must stay declared after developer_: members are built in order, and the old setting has to
    // be read before this constructor changes it.
    mirel::app::frame::MainFrame game_{640, 480};
    KagScenario scenario_{"display.ks", KagScenario::kNoStartLine, {}};
    int ends_ = 0;
};

TEST_F(SystemCrossfade, AlphaFallsOverTimeThenOverlayEnds)
{
    // The second run shows that the end cleared the start.
    for (const std::int32_t begin : {0, 10000}) {
        SCOPED_TRACE(begin);
        overlay().show();
        game_.crossfading_ = true;
        KagTagRun command("sys_crossfadein", {{"time", "500"}});
        // Alpha is 1 - elapsed / 500, so 125 ms gives 0.75. At exactly 500 ms it is 0 but the tag
        // still waits; the end comes only when the time is exceeded, at 501.
        const struct {
            std::int32_t at;
            std::int32_t result;
            float alpha;
        } steps[] = {{0, 0, 1.0f}, {125, 0, 0.75f}, {500, 0, 0.0f}, {501, 1, 0.0f}};
        for (const auto& step : steps) {
            EXPECT_EQ(callAt(command, begin + step.at), step.result) << step.at;
            EXPECT_FLOAT_EQ(overlay().alpha(), step.alpha) << step.at;
            // The overlay and the main frame's flag both drop in the very call that returns 1, not
            // in a later one.
            EXPECT_EQ(overlay().shown(), step.result == 0) << step.at;
            EXPECT_EQ(game_.crossfading_, step.result == 0) << step.at;
        }
    }
    EXPECT_EQ(ends_, 2);
}

TEST_F(SystemCrossfade, EndsAtOnceKeepingAlpha)
{
    const struct {
        const char* label;
        KAGAttributeMap attributes;
        bool skipping;
    } cases[] = {
        {"time 0", {{"time", "0"}}, false},
        {"negative time", {{"time", "-5"}}, false},
        {"no time", {}, false},
        {"skipping", {{"time", "500"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        overlay().show();
        // Neither 1 nor 0, so a tag that wrote the start or the end value of the fade before
        // finishing would be noticed.
        overlay().setAlpha(0.7f);
        game_.crossfading_ = true;
        const int endsBefore = ends_;
        KagTagRun command("sys_crossfadein", c.attributes, c.skipping);
        EXPECT_EQ(callAt(command, 0), 1);
        EXPECT_FALSE(overlay().shown());
        EXPECT_FALSE(game_.crossfading_);
        EXPECT_FLOAT_EQ(overlay().alpha(), 0.7f);
        EXPECT_EQ(ends_, endsBefore + 1);
    }
    // Without a listener the end still hides the overlay.
    overlay().setEndListener({});
    // The loop left the overlay hidden, so it is shown again; otherwise the last check would pass
    // without the tag doing anything.
    overlay().show();
    KagTagRun command("sys_crossfadein", {});
    EXPECT_EQ(callAt(command, 0), 1);
    EXPECT_FALSE(overlay().shown());
}

} // namespace
} // namespace dravel::test::displaymodetags
