// Scroll bars: the knob sized to the visible share and placed at the scroll
// ratio, the bar hidden while everything shows, knob drags along the bar's
// axis only, page requests from the track, and fading in and out with the
// touches and the pointer on the scroll view.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../touch/ScriptedTouchDriver.h"
#include "ScrollSceneSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/component/IGuiScrollbarListener.h"
#include "../../../tvngui/src/component/ScrollbarComponentNode.h"

namespace dravel::test::scroll {
namespace {

using tvn::gui::ScrollbarComponentNode;

constexpr float kStep = ScrollScene::kStep;

// The ratios of the knob moves, and the page requests as "page start" or
// "page end".
class BarRecorder : public tvn::gui::IGuiScrollbarListener {
public:
    void onScrollbarMoved(ScrollbarComponentNode* /*bar*/, float ratio) override { ratios.push_back(ratio); }
    void onScrollbarPage(ScrollbarComponentNode* /*bar*/, bool towardStart) override
    {
        pages.push_back(towardStart ? "page start" : "page end");
    }
    std::vector<float> ratios;
    std::vector<std::string> pages;
};

// The bar fixture on its own (10 x 300, knob 10 x 20 at the top) with
// `properties` added after its own, laid out once.
struct BarScene : ComponentScene {
    std::unique_ptr<ScrollbarComponentNode> bar;
    BarRecorder recorder;

    explicit BarScene(const std::string& properties = {}, bool showBars = false, bool initialShow = false)
    {
        manager->setComponentFlag(showBars);
        manager->setComponentFlagB(initialShow);
        std::string xml = readFixture("gui/scroll/bar_vertical.gut");
        const std::string end = "</ScrollbarComponentNode>";
        xml.insert(xml.rfind(end), properties);
        bar = make("ScrollbarComponentNode", xml, &tvn::gui::GuiNode::asScrollbarComponent);
        bar->relayoutRecursive();
        bar->addListener(&recorder);
    }
    tvn::gui::ButtonComponentNode& knob() { return *bar->getKnob(); }
    // The update pass places the hit areas where their nodes now are.
    void place() { bar->updateRecursive(0.0f, true); }
    // Pre-update frames of the fixed step, as the bar's scroll view runs them.
    void fade(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            bar->preUpdateRecursive(kStep, true);
        }
    }
};

int framesOf(float seconds)
{
    return static_cast<int>(seconds / kStep + 0.5f);
}

TEST(Scrollbar, KnobSizeAndFade)
{
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    ScrollbarComponentNode& hbar = *scene.scroll->getHorizontalBar();
    ScrollbarComponentNode& vbar = *scene.scroll->getVerticalBar();

    // Frame 300 over content 900 wide: the knob is a third of the bar; over
    // 2000 high, 45 (300 × 0.15) beats the knob's own 20.
    EXPECT_FLOAT_EQ(hbar.getKnob()->getSize()[0], 100.0f);
    EXPECT_FLOAT_EQ(hbar.getKnob()->getSize()[1], 10.0f);
    EXPECT_FLOAT_EQ(vbar.getKnob()->getSize()[1], 45.0f);
    EXPECT_FLOAT_EQ(vbar.getKnob()->getSize()[0], 10.0f);

    // Halfway on both axes: each knob at half of its free length.
    scene.scroll->setScrollPosition(-300.0f, -850.0f);
    EXPECT_FLOAT_EQ(hbar.getKnob()->getPosition()[0], 100.0f);
    EXPECT_FLOAT_EQ(hbar.getKnob()->getPosition()[1], 0.0f);
    EXPECT_FLOAT_EQ(vbar.getKnob()->getPosition()[1], 127.5f);

    // Not always visible: out at binding, in 0.3 s after a touch begins.
    // The hit area reports the press in its frame's update pass, so the
    // fade runs from the next frame's pre-update.
    EXPECT_EQ(vbar.getAlpha(), 0.0f);
    scene.press();
    EXPECT_EQ(vbar.getAlpha(), 0.0f);
    scene.runFrames(framesOf(0.3f) - 1);
    EXPECT_LT(vbar.getAlpha(), 0.99f) << "not before 0.3 s";
    scene.frame();
    EXPECT_NEAR(vbar.getAlpha(), 1.0f, 1e-6f);
    EXPECT_NEAR(hbar.getAlpha(), 1.0f, 1e-6f);
    // A tap ends the scroll at its release; 0.3 s later the bars are out.
    scene.release();
    EXPECT_NEAR(vbar.getAlpha(), 1.0f, 1e-6f);
    scene.run(0.3f);
    EXPECT_NEAR(vbar.getAlpha(), 0.0f, 1e-6f);
    EXPECT_NEAR(hbar.getAlpha(), 0.0f, 1e-6f);

    // The initial-show flag holds the bars in for 2.4 s, then fades them.
    ComponentScene holder;
    holder.manager->setComponentFlagB(true);
    auto held = holder.make("ScrollviewComponentNode", frameLayout(), &tvn::gui::GuiNode::asScrollviewComponent);
    held->relayoutRecursive();
    ScrollbarComponentNode& heldBar = *held->getVerticalBar();
    EXPECT_FALSE(heldBar.isAlwaysVisible());
    for (int i = 0; i < framesOf(2.4f) - 1; ++i) {
        held->preUpdateRecursive(kStep, true);
        ASSERT_EQ(heldBar.getAlpha(), 1.0f) << "frame " << i;
    }
    for (int i = 0; i < 3; ++i) {
        held->preUpdateRecursive(kStep, true);
    }
    EXPECT_LT(heldBar.getAlpha(), 1.0f);
    EXPECT_GT(heldBar.getAlpha(), 0.0f);
    for (int i = 0; i < framesOf(0.3f); ++i) {
        held->preUpdateRecursive(kStep, true);
    }
    EXPECT_NEAR(heldBar.getAlpha(), 0.0f, 1e-6f);
}

TEST(Scrollbar, KnobFollowsTheVisibleShareAndTheBarHidesWhenAllShows)
{
    struct Case {
        const char* name;
        float content;
        bool shown;
        float length; // when shown
    };
    // Bar 300, knob 20 at binding, frame 300.
    const Case cases[] = {
        {"a third shows", 900.0f, true, 100.0f}, {"the knob's own length is the least", 6000.0f, true, 20.0f},
        {"all shows", 300.0f, false, 0.0f},      {"more than all shows", 250.0f, false, 0.0f},
        {"no content", 0.0f, false, 0.0f},       {"shown again after it was hidden", 600.0f, true, 150.0f},
    };
    BarScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.bar->onScrollAreaChanged(nullptr, 300.0f, 300.0f, 10.0f, c.content);
        ASSERT_EQ(scene.bar->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_FLOAT_EQ(scene.knob().getSize()[1], c.length);
            EXPECT_FLOAT_EQ(scene.knob().getSize()[0], 10.0f) << "the other side stays";
            // The knob's fitted children follow it at the next update.
            scene.place();
            EXPECT_FLOAT_EQ(scene.knob().findChildByKey(orlet::OlQID("grip"))->getSize()[1], c.length);
            EXPECT_FLOAT_EQ(scene.knob().getCollisionNode()->getSize()[1], c.length);
        }
    }

    // A horizontal bar reads the widths.
    scene.bar->setVertical(false);
    scene.bar->setSize(300.0f, 10.0f);
    scene.bar->onScrollAreaChanged(nullptr, 300.0f, 10.0f, 1200.0f, 5.0f);
    EXPECT_TRUE(scene.bar->isVisible());
    EXPECT_FLOAT_EQ(scene.knob().getSize()[0], 75.0f);
}

// The knob's length at its first binding stays its minimum: a later relayout
// finds the knob at the length the bar gave it, which is no design.
TEST(Scrollbar, KnobMinimumIsTheLengthAtTheFirstBinding)
{
    BarScene scene;
    scene.bar->onScrollAreaChanged(nullptr, 300.0f, 300.0f, 10.0f, 900.0f);
    ASSERT_FLOAT_EQ(scene.knob().getSize()[1], 100.0f);
    scene.bar->relayoutRecursive();
    scene.bar->onScrollAreaChanged(nullptr, 300.0f, 300.0f, 10.0f, 6000.0f);
    EXPECT_FLOAT_EQ(scene.knob().getSize()[1], 20.0f);

    std::unique_ptr<tvn::gui::GuiNode> copy(scene.bar->clone(nullptr));
    ScrollbarComponentNode* copied = copy->asScrollbarComponent();
    ASSERT_NE(copied->getKnob(), nullptr);
    ASSERT_NE(copied->getTrack(), nullptr);
    EXPECT_NE(copied->getKnob(), scene.bar->getKnob()) << "the copy's own knob";
    copied->onScrollAreaChanged(nullptr, 300.0f, 300.0f, 10.0f, 900.0f);
    copied->relayoutRecursive();
    copied->onScrollAreaChanged(nullptr, 300.0f, 300.0f, 10.0f, 6000.0f);
    EXPECT_FLOAT_EQ(copied->getKnob()->getSize()[1], 20.0f);
}

TEST(Scrollbar, KnobDragsAlongItsAxisOnly)
{
    // Touches on the knob's hit area reach the bar through the knob: each
    // touch step is acted on by the hit area in the update pass that
    // follows it.
    {
        BarScene scene;
        scene.place();
        ScriptedTouchDriver driver(*scene.knob().getCollisionNode());
        driver.setUpdatesNode(false);
        driver.press();
        scene.place();
        EXPECT_TRUE(scene.bar->isDragging());
        driver.moveBy(3, 6);
        scene.place();
        EXPECT_FLOAT_EQ(scene.knob().getPosition()[0], 0.0f);
        EXPECT_FLOAT_EQ(scene.knob().getPosition()[1], 6.0f);
        driver.moveBy(1, 6);
        scene.place();
        EXPECT_FLOAT_EQ(scene.knob().getPosition()[1], 12.0f);
        driver.release();
        scene.place();
        EXPECT_FALSE(scene.bar->isDragging());
        ASSERT_EQ(scene.recorder.ratios.size(), 2u);
        EXPECT_FLOAT_EQ(scene.recorder.ratios[1], 12.0f / 280.0f);
    }

    struct Case {
        const char* name;
        bool vertical;
        std::int32_t dx, dy;
        float scale;
        std::array<float, 2> knob;
        float ratio;
        bool knobFillsBar = false;
    };
    const Case cases[] = {
        {"down", true, 30, 40, 1.0f, {0.0f, 40.0f}, 40.0f / 280.0f},
        {"past the end", true, 0, 1000, 1.0f, {0.0f, 280.0f}, 1.0f},
        {"back past the start", true, 0, -1000, 1.0f, {0.0f, 0.0f}, 0.0f},
        {"right", false, 40, 30, 1.0f, {40.0f, 0.0f}, 40.0f / 280.0f},
        {"down, bar drawn twice as large", true, 0, 40, 2.0f, {0.0f, 20.0f}, 20.0f / 280.0f},
        // Nowhere to go: the start, not a ratio that is no number.
        {"knob as long as the bar", true, 0, 40, 1.0f, {0.0f, 0.0f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarScene scene;
        if (c.knobFillsBar) {
            scene.knob().setSize(10.0f, 300.0f);
        }
        if (!c.vertical) {
            scene.bar->setVertical(false);
            scene.bar->setSize(300.0f, 10.0f);
            scene.knob().setSize(20.0f, 10.0f);
        }
        scene.bar->setScale(c.scale, c.scale);
        scene.place();
        auto* face = static_cast<tvn::gui::IGuiButtonComponent*>(&scene.knob());
        scene.bar->onButtonDown(face, {}, 100, 100);
        scene.bar->onButtonMove(face, 100 + c.dx, 100 + c.dy);
        scene.bar->onButtonEnd(face);
        EXPECT_FLOAT_EQ(scene.knob().getPosition()[0], c.knob[0]);
        EXPECT_FLOAT_EQ(scene.knob().getPosition()[1], c.knob[1]);
        ASSERT_EQ(scene.recorder.ratios.size(), 1u);
        EXPECT_FLOAT_EQ(scene.recorder.ratios[0], c.ratio);
    }
}

TEST(Scrollbar, TrackClicksPageOnlyWhenAlwaysVisibleAndBarsNotForcedOn)
{
    const std::string always = "<IsAlwaysVisible>true</IsAlwaysVisible>";
    struct Case {
        const char* name;
        std::string properties;
        bool showBars;
        std::int32_t y;
        std::vector<std::string> expected;
    };
    // The knob stands at 100 to 120.
    const Case cases[] = {
        {"before the knob", always, false, 50, {"page start"}},
        {"after the knob", always, false, 250, {"page end"}},
        {"on the knob", always, false, 110, {}},
        {"fading bar", "", false, 50, {}},
        {"show-bars setting", always, true, 50, {}},
        {"show-bars setting makes it always visible", "", true, 250, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarScene scene(c.properties, c.showBars);
        EXPECT_EQ(scene.bar->isAlwaysVisible(), !c.properties.empty() || c.showBars);
        scene.knob().setPosition(0.0f, 100.0f);
        scene.place();
        ScriptedTouchDriver driver(*scene.bar->getTrack());
        driver.pressAt(5, c.y);
        driver.release();
        EXPECT_EQ(scene.recorder.pages, c.expected);
    }
}

TEST(Scrollbar, FadeOutGoesBackFromWhereItIs)
{
    // Begun 0.1 s into the fade-in: no jump, out 0.1 s later.
    {
        BarScene scene;
        scene.bar->onTouchBegan(nullptr);
        scene.fade(6);
        const float reached = scene.bar->getAlpha();
        EXPECT_NEAR(reached, 1.0f - std::sqrt(3.0f) / 2.0f, 1e-4f);
        scene.bar->onScrollEnded(nullptr);
        scene.fade(1);
        EXPECT_FLOAT_EQ(scene.bar->getAlpha(), reached);
        scene.fade(6);
        EXPECT_NEAR(scene.bar->getAlpha(), 0.0f, 1e-6f);
        scene.fade(1);
        EXPECT_EQ(scene.bar->getFadeState(), ScrollbarComponentNode::kFadeIdle);
    }
    // Ended during the initial hold: down from full over 0.3 s, never
    // above full nor below out on the way.
    {
        BarScene scene({}, false, true);
        scene.fade(framesOf(0.4f));
        ASSERT_EQ(scene.bar->getFadeState(), ScrollbarComponentNode::kFadeHolding);
        scene.bar->onScrollEnded(nullptr);
        float last = 1.0f;
        for (int i = 0; i < framesOf(0.3f) + 1; ++i) {
            scene.fade(1);
            const float alpha = scene.bar->getAlpha();
            ASSERT_LE(alpha, last) << "frame " << i;
            ASSERT_GE(alpha, 0.0f) << "frame " << i;
            last = alpha;
        }
        EXPECT_NEAR(last, 0.0f, 1e-6f);
    }
}

TEST(Scrollbar, PointerOverKeepsTheBarsIn)
{
    ScrollScene scene;
    ASSERT_NE(scene.scroll, nullptr);
    ScrollbarComponentNode& bar = *scene.scroll->getVerticalBar();
    const auto state = [&bar] { return bar.getFadeState(); };

    scene.hoverOut();
    EXPECT_EQ(state(), ScrollbarComponentNode::kFadeIdle) << "leaving an idle bar asks nothing";
    scene.hoverIn();
    EXPECT_TRUE(bar.isPointerOver());
    EXPECT_EQ(state(), ScrollbarComponentNode::kFadeShowRequested);
    scene.frame();
    ASSERT_EQ(state(), ScrollbarComponentNode::kFadeShown);
    // Touches under the pointer ask nothing: the bar stays in.
    scene.press();
    scene.release();
    scene.run(0.5f);
    EXPECT_EQ(state(), ScrollbarComponentNode::kFadeShown);
    EXPECT_NEAR(bar.getAlpha(), 1.0f, 1e-6f);
    // The release ended the hit area's hover; the pointer comes back over
    // (the bar, shown, stays so) and then leaves.
    scene.hoverIn();
    EXPECT_EQ(state(), ScrollbarComponentNode::kFadeShown);
    scene.hoverOut();
    EXPECT_FALSE(bar.isPointerOver());
    EXPECT_EQ(state(), ScrollbarComponentNode::kFadeHideRequested);

    // An always visible bar ignores the pointer.
    BarScene fixed("<IsAlwaysVisible>true</IsAlwaysVisible>");
    fixed.bar->setPointerOver(true);
    EXPECT_FALSE(fixed.bar->isPointerOver());
    EXPECT_EQ(fixed.bar->getFadeState(), ScrollbarComponentNode::kFadeIdle);
    fixed.bar->onTouchBegan(nullptr);
    fixed.fade(30);
    EXPECT_EQ(fixed.bar->getAlpha(), 1.0f) << "never faded";
}

} // namespace
} // namespace dravel::test::scroll
