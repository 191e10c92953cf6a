/*
 * Checks that a component first shrinks to the rectangle of its mask unit and then grows back to
 * its full rectangle along a sine curve. Each test builds a scene from a fixture or inline layout,
 * calls setupMask, then startMask with a duration, and advances time by hand before comparing
 * geometry. Between set-up and start the component counts as unfinished, provided it has a mask
 * unit. Expected values come from fixed rectangles, so a changed fixture means changed numbers
 * here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"

namespace custom_mask {

using tvn::gui::CustomComponentNode;
using tvn::gui::GuiNode;
using Mode = CustomComponentNode::MaskMode;
using Pair = tvn::gui::IGuiNode::Pair;

// Every fixture: a 200 x 100 component at (20, 10) with a "mask_unit" and a
// 200 x 100 "content" at (0, 0).
constexpr Pair kFullPosition{20.0f, 10.0f};
constexpr Pair kFullSize{200.0f, 100.0f};
// The share of the growth reached at half time: progress 0.5 becomes sin(0.5 * pi / 2), about
// 0.7071, where linear growth would give 0.5.
const float kQuarterPi = std::sin(3.14159265f / 4.0f);

// The panel is a member of the derived struct, so it is destroyed before the ComponentScene base
// that helped to make it.
struct MaskScene : dravel::test::ComponentScene {
    std::unique_ptr<CustomComponentNode> panel;

    explicit MaskScene(const std::string& layout)
    {
        panel = make("ComponentNode", layout, &GuiNode::asCustomComponent);
    }
    static MaskScene fromFixture(const char* name)
    {
        return MaskScene(dravel::test::readFixture(std::string("gui/focus/") + name));
    }
    // The name must exist in the layout, because the lookup result is dereferenced at once.
    GuiNode& child(const char* name) { return *panel->findChildByKey(orlet::OlQID(name)); }
    // Advances the whole time in one update, so a test chooses exactly which moments of the reveal
    // it sees.
    void run(float seconds) { panel->updateRecursive(seconds, true); }
};

// The tolerance absorbs float rounding from the sine; the label tells apart failures that share
// these two lines.
void expectPair(const Pair& actual, const Pair& expected, const std::string& what)
{
    EXPECT_NEAR(actual[0], expected[0], 1e-3f) << what;
    EXPECT_NEAR(actual[1], expected[1], 1e-3f) << what;
}

// Needs a layout with a "content" child and the fixtures' full rectangle, so the inline layouts
// further down check their end state themselves.
void expectRestored(MaskScene& scene, const std::string& what)
{
    EXPECT_TRUE(scene.panel->isMaskFinished()) << what;
    EXPECT_FALSE(scene.panel->hasChildMask()) << what;
    expectPair(scene.panel->getPosition(), kFullPosition, what + ": position");
    expectPair(scene.panel->getSize(), kFullSize, what + ": size");
    expectPair(scene.child("content").getPosition(), {0.0f, 0.0f}, what + ": content");
}

TEST(MaskReveal, QuarterPiAtHalfTime)
{
    MaskScene scene = MaskScene::fromFixture("mask_width.gut");
    scene.panel->setupMask();
    EXPECT_TRUE(scene.panel->hasChildMask());
    expectPair(scene.panel->getSize(), {50.0f, 100.0f}, "shrunk to the mask unit");
    EXPECT_FALSE(scene.panel->isMaskFinished()) << "set up, not started";

    scene.panel->startMask(1.0f);
    EXPECT_FALSE(scene.panel->isMaskFinished());
    scene.run(0.5f);
    // 50 + 150 * 0.7071 is about 156.07, where 150 is the full width of 200 less the unit's 50.
    EXPECT_NEAR(scene.panel->getSize()[0], 50.0f + 150.0f * kQuarterPi, 1e-3f);
    EXPECT_TRUE(scene.panel->hasChildMask());
    scene.run(0.5f);
    expectRestored(scene, "after 1.0 s");
}

// The component's rectangle and its content's position, set up and half-way.
TEST(MaskReveal, EachModeGrowsFromItsEdge)
{
    // The shrunk values hold after setupMask and before any time passes; the half values hold
    // after half the duration. The end state is the same for every mode, so it has no fields.
    struct Case {
        const char* fixture;
        Mode mode;
        Pair shrunkPosition;
        Pair shrunkSize;
        Pair shrunkContent;
        Pair halfPosition;
        Pair halfSize;
        Pair halfContent;
    };
    // The distances left to grow are 200 - 50 = 150 in width and 100 - 30 = 70 in height, which
    // gives about 106.07 and 49.50 at half time. Leftward, the panel is then at x = 63.93 and its
    // content at -43.93, which still add up to 20.
    const float grownWidth = 150.0f * kQuarterPi;
    const float grownHeight = 70.0f * kQuarterPi;
    const Case cases[] = {
        {"mask_width.gut", Mode::Width, {20, 10}, {50, 100}, {0, 0}, {20, 10}, {50 + grownWidth, 100}, {0, 0}},
        // The right edge stays; the content keeps its place on the screen.
        {"mask_leftward.gut",
         Mode::WidthLeftward,
         {170, 10},
         {50, 100},
         {-150, 0},
         {170 - grownWidth, 10},
         {50 + grownWidth, 100},
         {-150 + grownWidth, 0}},
        {"mask_height.gut", Mode::Height, {20, 10}, {200, 30}, {0, 0}, {20, 10}, {200, 30 + grownHeight}, {0, 0}},
        {"mask_upward.gut",
         Mode::HeightUpward,
         {20, 80},
         {200, 30},
         {0, -70},
         {20, 80 - grownHeight},
         {200, 30 + grownHeight},
         {0, -70 + grownHeight}},
    };
    for (const Case& c : cases) {
        MaskScene scene = MaskScene::fromFixture(c.fixture);
        const std::string what = c.fixture;
        scene.panel->setupMask();
        EXPECT_EQ(scene.panel->getMaskMode(), c.mode) << what;
        expectPair(scene.panel->getPosition(), c.shrunkPosition, what + " set up: position");
        expectPair(scene.panel->getSize(), c.shrunkSize, what + " set up: size");
        expectPair(scene.child("content").getPosition(), c.shrunkContent, what + " set up: content");

        // A duration of 0 is half a second.
        scene.panel->startMask(0.0f);
        scene.run(0.25f);
        expectPair(scene.panel->getPosition(), c.halfPosition, what + " half-way: position");
        expectPair(scene.panel->getSize(), c.halfSize, what + " half-way: size");
        expectPair(scene.child("content").getPosition(), c.halfContent, what + " half-way: content");
        scene.run(0.25f);
        expectRestored(scene, what);
    }
}

TEST(MaskReveal, WithoutAModeOrAMaskUnit)
{
    // A mask unit as large as the component: no mode, but still clipped to
    // it until the reveal ends.
    MaskScene same(
        "<ComponentNode><Name>panel</Name><Size><W>200</W><H>100</H></Size><Children><ImageNode><Name>mask_unit</Name>"
        "<Size><W>200</W><H>100</H></Size></ImageNode></Children></ComponentNode>");
    same.panel->setupMask();
    EXPECT_EQ(same.panel->getMaskMode(), Mode::None);
    EXPECT_TRUE(same.panel->hasChildMask());
    same.panel->startMask(0.1f);
    same.run(0.05f);
    EXPECT_FALSE(same.panel->isMaskFinished());
    // Doubling 0.05f gives exactly 0.1f, so the second step lands on the end of the duration with
    // no rounding gap.
    same.run(0.05f);
    EXPECT_TRUE(same.panel->isMaskFinished());
    EXPECT_FALSE(same.panel->hasChildMask());

    // A unit offset on both axes matches no mode either.
    MaskScene offset(
        "<ComponentNode><Name>panel</Name><Size><W>200</W><H>100</H></Size><Children><ImageNode><Name>mask_unit</Name>"
        "<Position><X>10</X><Y>10</Y></Position><Size><W>50</W><H>50</H></Size></ImageNode>"
        "</Children></ComponentNode>");
    offset.panel->setupMask();
    EXPECT_EQ(offset.panel->getMaskMode(), Mode::None);
    expectPair(offset.panel->getSize(), {50.0f, 50.0f}, "takes the unit's size");

    // No "mask_unit": nothing to set up or start, always finished.
    MaskScene none(
        "<ComponentNode><Name>panel</Name><Size><W>200</W><H>100</H></Size><Children><ImageNode><Name>unit</Name>"
        "<Size><W>50</W><H>100</H></Size></ImageNode></Children></ComponentNode>");
    none.panel->setupMask();
    none.panel->startMask(1.0f);
    // Stops halfway through the requested second, when a reveal that had really started would
    // still be unfinished.
    none.run(0.5f);
    EXPECT_TRUE(none.panel->isMaskFinished());
    EXPECT_FALSE(none.panel->hasChildMask());
    expectPair(none.panel->getSize(), kFullSize, "untouched");
}

// A second set-up before the reveal ended starts from the full rectangle,
// not from the shrunk one, so the reveal still ends where it began.
TEST(MaskReveal, SetupAgainBeforeTheEnd)
{
    // Leftward moves the position, the size and the content together, so a wrong starting
    // rectangle shows in all three. Applying the unit's offset of 150 to the half-way x of 63.93
    // would give 213.93 instead of 170.
    MaskScene scene = MaskScene::fromFixture("mask_leftward.gut");
    scene.panel->setupMask();
    scene.panel->startMask(1.0f);
    scene.run(0.5f);
    // The first call interrupts a running reveal; the second meets a panel that is already shrunk
    // and idle. Both must give the same result.
    scene.panel->setupMask();
    scene.panel->setupMask();
    EXPECT_EQ(scene.panel->getMaskMode(), Mode::WidthLeftward);
    expectPair(scene.panel->getPosition(), {170.0f, 10.0f}, "set up again");
    expectPair(scene.child("content").getPosition(), {-150.0f, 0.0f}, "content set up again");
    EXPECT_FALSE(scene.panel->isMaskFinished()) << "idle again";
    scene.panel->startMask(1.0f);
    scene.run(1.0f);
    expectRestored(scene, "after the second reveal");
}

} // namespace custom_mask
