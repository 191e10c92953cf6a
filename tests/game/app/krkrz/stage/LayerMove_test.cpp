// Layer moves: path texts into points and colours, the option in force, the
// choice of mover, and malformed groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../KagScriptedScenario.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/LinearMovers.h"
#include "game/app/krkrz/motion/MovePath.h"

namespace dravel::test::kagmove {
namespace {

using namespace mirel::app::krkrz;

// A magnify value alone has no effect on which option wins; the caller must also pass
// kMagnifyGiven in the flags.
MagnifyOption optionWith(std::uint8_t flags, float magnify = 1.0f)
{
    MagnifyOption option;
    option.flags = flags;
    option.magnify = magnify;
    return option;
}

class LayerMove : public ::testing::Test {
protected:
    // The colour has three different low bytes, so a test can see that a path replaces only the
    // top byte, the opacity, and keeps the layer's red, green and blue.
    void SetUp() override
    {
        layer_.placeAt(0, 0, 0, 2);
        layer_.setColor(0xFF123456u);
    }
    // The clock is global rather than part of the layer, so it is put back to 0 after each test.
    void TearDown() override { Kag::setNow(0); }

    KAGLayer layer_{1, "0"};
    // Filled by the build calls as a pair, one colour for each point. Tests that build twice clear
    // both in between.
    std::vector<MovePoint> points_;
    std::vector<std::uint32_t> colours_;
};

TEST_F(LayerMove, PathContinuesFromLayer)
{
    // Two groups give three points, because a continuing path starts with the layer's own place
    // and colour. The third value becomes the top byte: 128 turns 0xFF123456 into 0x80123456.
    // Building the path does not move the layer.
    layer_.buildMovePath(optionWith(0), points_, colours_, "(100,200,255)(300,200,128)");
    ASSERT_EQ(points_.size(), 3u);
    EXPECT_EQ(points_[0].x, 0);
    EXPECT_EQ(points_[1].y, 200);
    EXPECT_EQ(points_[2].x, 300);
    EXPECT_EQ(colours_, (std::vector<std::uint32_t>{0xFF123456u, 0xFF123456u, 0x80123456u}));
    EXPECT_EQ(layer_.x(), 0);
    EXPECT_EQ(layer_.y(), 0);

    // Not continuing: the path's own first point, jumped to at once.
    points_.clear();
    colours_.clear();
    // The layer's own point is left out, so the two groups give two points. The jump to (100,200)
    // happens while the path is built, before any mover exists, and also clears the position code.
    layer_.buildMovePath(optionWith(MagnifyOption::kNotContinuous), points_, colours_, "(100,200,255)(300,200,128)");
    ASSERT_EQ(points_.size(), 2u);
    EXPECT_EQ(layer_.x(), 100);
    EXPECT_EQ(layer_.y(), 200);
    EXPECT_EQ(layer_.positionCode(), 0);
    EXPECT_EQ(layerLocal(layer_).posmode_, 2);
}

TEST_F(LayerMove, FourthValueIsDepthOrZoom)
{
    layer_.setZ(5);
    // Index 0 is the layer's own point, so the groups begin at index 1. Opacity is limited to
    // 0..255: 300 gives 255 and -4 gives 0.
    layer_.buildMovePath(optionWith(0), points_, colours_, "(1,2,255,9)(3,4,300)(5,6,-4)");
    ASSERT_EQ(points_.size(), 4u);
    EXPECT_EQ(points_[0].third, 5);
    EXPECT_EQ(points_[1].third, 9);
    EXPECT_EQ(points_[2].third, 5) << "three values: the layer's depth";
    EXPECT_EQ(colours_[2] >> 24, 255u) << "opacity above 255 counts as 255";
    EXPECT_EQ(colours_[3] >> 24, 0u);

    points_.clear();
    colours_.clear();
    // Same text form, but the fourth value is now a zoom. The start point and the group without a
    // fourth value take the move's 2.0, not the layer's depth of 5.
    layer_.buildMagnifyPath(2.0f, optionWith(0), {}, points_, colours_, "(1,2,255,9)(3,4,255)");
    ASSERT_EQ(points_.size(), 3u);
    EXPECT_EQ(points_[0].third, 2);
    EXPECT_EQ(points_[1].third, 9);
    EXPECT_EQ(points_[2].third, 2) << "three values: the move's zoom";
}

TEST_F(LayerMove, MalformedGroupsGiveDefaults)
{
    // Almost 10000 characters in one group, to show that length does not cut a group short. The
    // opacity 12 is still read after 4990 spaces and gives 0x0C.
    const std::string longGroup = "(7," + std::string(5000, '9') + "," + std::string(4990, ' ') + "12)";
    // The colour and first point describe the first group only; count covers both output lists. A
    // missing opacity means 255, but one that is not a number means 0, so "(5,6)" is opaque and
    // "(a,b,c,d)" transparent. A fifth value is ignored.
    const struct {
        std::string path;
        std::size_t count;
        MovePoint first;
        std::uint32_t colour;
    } cases[] = {
        {"()", 1, {0, 0, 0}, 0xFFFFFFFFu},
        {"(5)", 1, {5, 0, 0}, 0xFFFFFFFFu},
        {"(5,6)", 1, {5, 6, 0}, 0xFFFFFFFFu}, // no fourth value read past the group
        {"(5,6,7,8,9)", 1, {5, 6, 8}, 0x07FFFFFFu},
        {"(1,2,3", 0, {}, 0},                       // unclosed: not read
        {")(1,2,3)(", 1, {1, 2, 0}, 0x03FFFFFFu},   // order of brackets
        {"(a,b,c,d)", 1, {0, 0, 0}, 0x00FFFFFFu},   // not numbers
        {"(1,2,99999)", 1, {1, 2, 0}, 0xFFFFFFFFu}, // at most 255
        {"(nan,inf,1)", 1, {0, 0, 0}, 0x01FFFFFFu},
        {longGroup, 1, {7, 0, 0}, 0x0CFFFFFFu},
        {"x(1,1,1)y(2,2,2)z", 2, {1, 1, 0}, 0x01FFFFFFu},
    };
    for (const auto& c : cases) {
        std::vector<MovePoint> points;
        std::vector<std::uint32_t> colours;
        // Called without a layer, so the points start with the first group, and the colour part is
        // white instead of a layer's own.
        parseMovePath(points, colours, c.path);
        ASSERT_EQ(points.size(), c.count) << c.path.substr(0, 20);
        ASSERT_EQ(colours.size(), c.count);
        // An unclosed group leaves both lists empty, and points[0] below would read past the end.
        if (c.count == 0) {
            continue;
        }
        EXPECT_EQ(points[0].x, c.first.x) << c.path.substr(0, 20);
        // The y of the long group is 5000 nines, too large for any coordinate, so no fixed value
        // is expected for it.
        if (c.path != longGroup) {
            EXPECT_EQ(points[0].y, c.first.y) << c.path;
        }
        EXPECT_EQ(points[0].third, c.first.third) << c.path.substr(0, 20);
        EXPECT_EQ(colours[0], c.colour) << c.path.substr(0, 20);
    }
}

TEST_F(LayerMove, StartChoosesMoverAndMergesOption)
{
    layer_.startLinearMove(nullptr, {}, optionWith(0), "(100,0,255)", 0, 500);
    EXPECT_NE(dynamic_cast<LinearMover*>(layer_.mover().get()), nullptr);
    // dynamic_cast also accepts derived types, so the second cast is what rules out the other
    // mover.
    EXPECT_EQ(dynamic_cast<SplineMover*>(layer_.mover().get()), nullptr);
    layer_.startSplineMove(nullptr, {}, optionWith(0), "(100,0,255)(50,50,255)", 0, 500);
    EXPECT_NE(dynamic_cast<SplineMover*>(layer_.mover().get()), nullptr);

    // A zoom other than 1 makes a spline move a magnifying straight one.
    layer_.startSplineMove(nullptr, {}, optionWith(MagnifyOption::kMagnifyGiven, 2.0f), "(100,0,255)", 0, 500);
    EXPECT_NE(dynamic_cast<LinearMoverWithMagnify*>(layer_.mover().get()), nullptr);
    EXPECT_EQ(layer_.zoom(), 2);

    // The layer's own option holds unless the tag gives a magnify value;
    // only bit 3 always comes from the tag.
    layerLocal(layer_).magnify_ = optionWith(MagnifyOption::kMagnifyGiven | MagnifyOption::kSpreadGiven, 1.5f);
    // Spread is switched off first, so finding it on afterwards shows that the layer's stored
    // option was used.
    layer_.setSpread(false);
    layer_.startLinearMove(nullptr, {}, optionWith(MagnifyOption::kSpreadGiven | MagnifyOption::kNotContinuous),
                           "(30,40,255)", 0, 500);
    EXPECT_EQ(layer_.zoom(), 1.5f);
    EXPECT_TRUE(layer_.isSpread());
    EXPECT_EQ(layer_.x(), 30) << "bit 3 from the tag";
    // The tag's bit 3 served this one move and is not written into the stored option.
    EXPECT_EQ(layerLocal(layer_).magnify_.flags, MagnifyOption::kMagnifyGiven | MagnifyOption::kSpreadGiven);

    // The tag now gives a magnify value, so its whole option replaces the stored 1.5 and spread. A
    // zoom of exactly 1 leads back to the plain straight mover.
    layer_.startLinearMove(
        nullptr, {},
        optionWith(MagnifyOption::kMagnifyGiven | MagnifyOption::kSpreadGiven | MagnifyOption::kSpreadZero, 1.0f),
        "(0,0,255)", 0, 500);
    EXPECT_EQ(layer_.zoom(), 1);
    EXPECT_FALSE(layer_.isSpread());
    EXPECT_NE(dynamic_cast<LinearMover*>(layer_.mover().get()), nullptr);
    EXPECT_EQ(dynamic_cast<LinearMoverWithMagnify*>(layer_.mover().get()), nullptr);
}

TEST_F(LayerMove, ScheduleFlagAppliesOnceAndEmptyPathAttachesNothing)
{
    // A fast-forwarding schedule (500 ms ahead) that applies movers at once.
    const dravel::test::kag::HostedContext skipping(500, true);
    // The path runs from x 0 to 200 in 1000 ms, and 500 ms ahead is halfway, which gives 100.
    layer_.startLinearMove(skipping.get(), {}, optionWith(0), "(200,0,255)", 0, 1000);
    EXPECT_EQ(layer_.x(), 100);
    const dravel::test::kag::HostedContext targetSpan(500, false);
    // The continuing path begins at the layer's current x of 100. Had the mover been applied,
    // halfway to 400 would give 250.
    layer_.startLinearMove(targetSpan.get(), {}, optionWith(0), "(400,0,255)", 0, 1000);
    EXPECT_EQ(layer_.x(), 100) << "placed on the first point only";

    const auto previous = layer_.mover();
    // The not-continuous flag matters here: without it the layer's own place would be the first
    // point and the list would not be empty. With no points, the earlier mover stays attached and
    // the layer does not move.
    layer_.startLinearMove(nullptr, {}, optionWith(MagnifyOption::kNotContinuous), "no groups", 0, 1000);
    EXPECT_EQ(layer_.mover(), previous);
    EXPECT_EQ(layer_.x(), 100);
}

} // namespace
} // namespace dravel::test::kagmove
