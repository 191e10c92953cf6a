// Movers: the timed paths, the throw, the affine keys, the endless loops,
// their clones and descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "../KagScriptedScenario.h"
#include "game/app/gamedata/GameDataJson.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/stage/AffineMover.h"
#include "game/app/krkrz/stage/GravityMover.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/LinearMovers.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/stage/RestiveMovers.h"

namespace dravel::test::kagmover {
namespace {

using namespace mirel::app::krkrz;

// Drives movers by hand: a test sets the shared Kag clock, builds a mover, applies it to a layer
// at chosen times and reads back position, depth, opacity, zoom or turn. A mover notes its start
// time when built, so the clock has to be right before construction as well as before an apply.
// The answer of an apply tells whether the mover still runs. The expected numbers can be worked
// out by hand from the path points, the segment time and the easing power.
constexpr float kPi = std::numbers::pi_v<float>;

// The layer is shared by the steps of a test, so values written by one mover are still there when
// the next is built.
class Mover : public ::testing::Test {
protected:
    // Attach offsets scale by the screen width: the 800-wide default,
    // whatever an earlier stage set.
    void SetUp() override
    {
        Renderer::setWindowSize(800, 600);
        // A mover starts at the module's time when it is made.
        Kag::setNow(0);
    }
    void TearDown() override { Kag::setNow(0); }

    // Applies the mover at `now`; true while it runs.
    static bool at(IMover& mover, KAGLayer& layer, std::int32_t now)
    {
        // The mover takes no time argument and reads the clock itself, so this must come before
        // the apply.
        Kag::setNow(now);
        return mover.apply(layer);
    }

    KAGLayer layer_{1, "0"};
};

// Three points make two segments. The third number is depth for the plain movers, while the
// magnifying mover reads it as zoom.
const std::vector<MovePoint> kThreeOnALine{{0, 0, 0}, {100, 0, 10}, {200, 0, 20}};

TEST_F(Mover, LinearSegmentsAndEasing)
{
    // With power 0 the path is linear: at 250 ms of a 500 ms segment x is halfway from 0 to 100,
    // so 50. The power bends the share of the whole duration, not of one segment: 500 of 1000 ms
    // becomes 250 ms with power 2.
    const struct {
        float power;
        std::int32_t segment;
        std::int32_t now;
        float x;
        bool running;
    } cases[] = {
        {0, 500, 250, 50, true},   {0, 500, 500, 100, true}, {0, 500, 1000, 200, false},
        {0, 0, 50, 50, true},      {0, 0, 200, 200, false}, // segment below 1: 100 ms
        {2, 500, 500, 50, true},                            // (1/2)² x 1000 = 250 ms: starts slowly
        {-2, 500, 500, 150, true},                          // 1 - (1/2)² = 750 ms: ends slowly
    };
    for (const auto& c : cases) {
        // The case before left the clock at its own time; without the reset this mover would start
        // there and be too early on its path.
        Kag::setNow(0);
        LinearMover mover(nullptr, kThreeOnALine, {0xFF000000u, 0x80000000u, 0x00000000u}, c.power, c.segment, 0);
        EXPECT_EQ(at(mover, layer_, c.now), c.running) << c.power << " " << c.segment << " " << c.now;
        EXPECT_FLOAT_EQ(layer_.x(), c.x) << c.power << " " << c.segment << " " << c.now;
    }
    Kag::setNow(0);
    LinearMover mover(nullptr, kThreeOnALine, {0xFF000000u, 0x01000000u, 0x00000000u}, 0, 500, 0);
    // Two segments of 500 ms.
    EXPECT_EQ(mover.duration(), 1000);
    at(mover, layer_, 250);
    EXPECT_EQ(layer_.z(), 5);
    EXPECT_EQ(layer_.opacity(), 128); // 255 + (1 - 255) / 2, truncated
    // The mover kinds leave different modes behind: 2 here, 1 for the magnifying one and 3 for the
    // affine one.
    EXPECT_EQ(layerLocal(layer_).posmode_, 2);
    // A time far past the end is held at the last point, which is still written: depth 20 and the
    // alpha byte of the last colour, 0.
    at(mover, layer_, 5000);
    EXPECT_EQ(layer_.z(), 20);
    EXPECT_EQ(layer_.opacity(), 0);

    // One point: put there, and done.
    LinearMover single(nullptr, {{30, 40, 0}}, {0xFF000000u}, 0, 500, 0);
    // With no segment to multiply, the duration is 100 and the segment time of 500 plays no part.
    EXPECT_EQ(single.duration(), 100);
    EXPECT_FALSE(at(single, layer_, 0));
    EXPECT_EQ(layer_.x(), 30);
    EXPECT_EQ(layer_.y(), 40);
}

TEST_F(Mover, JumpOffsetStartsAdvanced)
{
    const dravel::test::kag::HostedContext fastForward(500, false);
    // The 500 ms of the context count as already elapsed, so at clock 0 the mover has finished its
    // first 500 ms segment and stands at x 100.
    LinearMover mover(fastForward.get(), kThreeOnALine, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0, 500, 0);
    EXPECT_TRUE(at(mover, layer_, 0));
    EXPECT_EQ(layer_.x(), 100);
}

TEST_F(Mover, MagnifyTakesZoomFromPoints)
{
    // Halfway, zoom is 1 + (3 - 1) / 2 = 2. The end values are written in the same apply that
    // answers false.
    LinearMoverWithMagnify mover(nullptr, {{0, 0, 1}, {100, 0, 3}}, {0xFFFFFFFFu, 0xFFFFFFFFu}, 0, 1000, 0);
    EXPECT_TRUE(at(mover, layer_, 500));
    EXPECT_EQ(layer_.zoom(), 2);
    EXPECT_EQ(layer_.x(), 50);
    EXPECT_EQ(layerLocal(layer_).posmode_, 1);
    EXPECT_FALSE(at(mover, layer_, 1000));
    EXPECT_EQ(layer_.zoom(), 3);
}

TEST_F(Mover, GravityAtFiftyMs)
{
    // The throw starts from the position and opacity the layer has at construction, so both are
    // set first.
    layer_.setScreenPosition(10, 20);
    layer_.setOpacity(55);
    GravityMover mover(nullptr, 0, 1000, layer_, 0.1f, 0, 0.001f);
    EXPECT_TRUE(at(mover, layer_, 50));
    // Start plus speed times time: 10 + 0.1 x 50 = 15. Downwards half the acceleration times time
    // squared is added: 20 + 0.0005 x 2500 = 21.25.
    EXPECT_FLOAT_EQ(layer_.x(), 15);
    EXPECT_FLOAT_EQ(layer_.y(), 21.25f);
    // Halfway through the 100 ms rise from 55 to 255.
    EXPECT_EQ(layer_.opacity(), 155); // rising over the first tenth
    at(mover, layer_, 500);
    EXPECT_EQ(layer_.opacity(), 255);
    at(mover, layer_, 950);
    EXPECT_EQ(layer_.opacity(), 127); // falling over the last tenth
    const float lastX = layer_.x();
    EXPECT_FALSE(at(mover, layer_, 1000));
    EXPECT_EQ(layer_.x(), lastX) << "no final write";

    // Power 2 eases twice: at half time the motion time is 1/16.
    Kag::setNow(0);
    layer_.setScreenPosition(0, layer_.screenY());
    GravityMover eased(nullptr, 2, 1000, layer_, 1, 0, 0);
    at(eased, layer_, 500);
    // 1000 / 16 is 62.5, cut to 62 whole milliseconds, at a speed of 1 per ms.
    EXPECT_FLOAT_EQ(layer_.x(), 62);

    // Long throws: f² past 65,535 ms does not wrap.
    Kag::setNow(0);
    layer_.setScreenPosition(layer_.screenX(), 0);
    GravityMover slow(nullptr, 0, 100000, layer_, 0, 0, 0.000001f);
    at(slow, layer_, 70000);
    // 0.5 x 0.000001 x 70000² = 2450. The square, 4,900,000,000, is more than 32 bits hold.
    EXPECT_NEAR(layer_.y(), 2450, 0.5);
}

TEST_F(Mover, AffineTurnsAboutPivot)
{
    std::vector<AffineKey> keys(2);
    // The order is x, y, angle in degrees, scale, opacity and pivot. Halfway to the second key
    // this gives 45 degrees, scale 2, opacity 155 and pivot 20; x stays a plain 50, not shifted by
    // the pivot.
    keys[0] = {0, 0, 0, 1, 255, 10, 10};
    keys[1] = {100, 0, 90, 3, 55, 30, 30};
    LinearMoverWithAffine mover(nullptr, keys, 0, 1000, 0);
    EXPECT_TRUE(at(mover, layer_, 500));
    EXPECT_TRUE(layer_.isAffine());
    EXPECT_FLOAT_EQ(layer_.affineOrigin().angle, kPi / 4);
    EXPECT_EQ(layer_.affineOrigin().scale, 2);
    EXPECT_EQ(layer_.affineOrigin().x, 20);
    EXPECT_EQ(layer_.x(), 50);
    EXPECT_EQ(layer_.opacity(), 155);
    EXPECT_EQ(layerLocal(layer_).posmode_, 3);
    EXPECT_FALSE(at(mover, layer_, 1000));
    EXPECT_FLOAT_EQ(layer_.affineOrigin().angle, kPi / 2);
    EXPECT_EQ(layer_.x(), 100);
}

TEST_F(Mover, RestiveLoopsForeverAndDescribes)
{
    // The last two entries are not valid UTF-8, one in its key and one in its value, and the
    // description below leaves both out.
    RestiveMover::Attributes attributes{{"layer", "0"}, {"time", "500"}, {"bad\xff", "x"}, {"text", "\xc3("}};
    RestiveMover mover(kThreeOnALine, {0xFF000000u, 0x00000000u, 0xFF000000u}, 0, 2000, 0, false, attributes);
    EXPECT_TRUE(mover.isEndless());
    // The path has depths of its own (0, 10, 20), so a 7 that survives shows they do not stick.
    layer_.setZ(7);
    const struct {
        std::int32_t now;
        float x;
        std::int32_t opacity;
    } cases[] = {{1000, 100, 0}, {2000, 0, 255}, {2500, 50, 127}, {41000, 100, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(at(mover, layer_, c.now));
        EXPECT_FLOAT_EQ(layer_.x(), c.x) << c.now;
        EXPECT_EQ(layer_.opacity(), c.opacity) << c.now;
        EXPECT_EQ(layer_.z(), 7) << "depth put back";
    }

    json_t* object = json_object();
    mover.describe(object);
    EXPECT_EQ(mirel::app::gamedata::dumpJson(object, JSON_SORT_KEYS | JSON_COMPACT),
              R"({"name":"RestiveMover","params":{"layer":"0","time":"500"}})");
    json_decref(object);

    // Timed movers describe nothing; a period below 1 is 1 ms.
    json_t* empty = json_object();
    LinearMover(nullptr, kThreeOnALine, {}, 0, 500, 0).describe(empty);
    EXPECT_EQ(json_object_size(empty), 0u);
    json_decref(empty);
    RestiveMover fast(kThreeOnALine, {}, 0, 0, 0, false, {});
    // Any whole time modulo 1 is 0, so the mover stays on its first point.
    EXPECT_TRUE(at(fast, layer_, 12345));
    EXPECT_EQ(layer_.x(), 0);
}

TEST_F(Mover, AttachKeysScaleTurnAndFollowTarget)
{
    // The keys come from the path text. Text between brackets is skipped and the unclosed last
    // group makes no key, which leaves two.
    AttachRestiveMover2 mover({}, {0xFF000000u, 0xFF000000u}, 0, 1000, 0, false,
                              {{"path", "(10,20,255,0,90,2,5,5)junk(30,40,55,0,0,1.9)(1,2"}, {"target", "7"}});
    ASSERT_EQ(mover.keys().size(), 2u);
    EXPECT_FLOAT_EQ(mover.keys()[0].angle, kPi / 2);
    EXPECT_EQ(mover.keys()[1].scale, 1) << "read as an integer";
    EXPECT_EQ(mover.keys()[1].pivotx, 0) << "missing values are 0";

    // No target layer yet: no attach offset.
    EXPECT_TRUE(at(mover, layer_, 0));
    // The pivot times the scale is taken off the key's position, here 10 - 10 = 0.
    EXPECT_EQ(layer_.x(), 10 - 2 * 5);
    EXPECT_EQ(layer_.y(), 20 - 2 * 5);
    EXPECT_TRUE(layer_.isAffine());
    EXPECT_EQ(layer_.affineOrigin().scale, 2);
    EXPECT_FLOAT_EQ(layer_.affineOrigin().angle, kPi / 2);
    EXPECT_EQ(layer_.opacity(), 255);

    auto target = std::make_shared<KAGLayer>(1, "7");
    target->setScreenPosition(300, 150);
    const auto stage = KAGService::instance().stateManager();
    // The target is looked up by name during the apply, so it joins the stage just for that call
    // and is taken out before the checks.
    stage->layerSet()->addLayer(target);
    EXPECT_TRUE(at(mover, layer_, 500)); // halfway between the keys
    stage->layerSet()->removeLayer(target);
    // Halfway, x is 20, scale 1.5 and pivot 2.5; the target's 300 is added on top, giving 316.25.
    EXPECT_EQ(layer_.x(), 20 - 1.5f * 2.5f + 300);
    EXPECT_EQ(layer_.y(), 30 - 1.5f * 2.5f + 150);
    EXPECT_EQ(layer_.opacity(), 155);

    AttachRestiveMover2 empty({}, {}, 0, 1000, 0, false, {});
    // Without keys there is nothing to loop over, so even this endless kind reports that it is
    // done.
    EXPECT_FALSE(at(empty, layer_, 0));
}

TEST_F(Mover, AttachKeyOpacityKeepsTheIntegerRange)
{
    // Both ends of the int range must come through exactly; a float on the way would turn
    // 2147483647 into 2147483648.
    AttachRestiveMover2 mover({}, {}, 0, 1000, 0, false, {{"path", "(0,0,2147483647)(0,0,-2147483648)"}});
    ASSERT_EQ(mover.keys().size(), 2u);
    EXPECT_EQ(mover.keys()[0].opacity, 2147483647);
    EXPECT_EQ(mover.keys()[1].opacity, -2147483647 - 1);
}

TEST_F(Mover, CloneSplineSamePositions)
{
    const std::vector<MovePoint> points{{0, 0, 0}, {100, 80, 0}, {250, 0, 0}, {300, 200, 0}};
    SplineMover mover(nullptr, points, {0xFFFFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu}, 1, 250, 0);
    at(mover, layer_, 300);
    // The copy is taken in mid-path, so it must carry over the start time and not begin again at
    // 300.
    const std::shared_ptr<IMover> copy = mover.clone();
    KAGLayer other(1, "1");
    for (std::int32_t now = 300; now <= 800; now += 50) {
        const bool running = at(mover, layer_, now);
        // The copy sees the time that at() has just set, so both are compared at the same moment.
        EXPECT_EQ(copy->apply(other), running) << now;
        EXPECT_EQ(other.x(), layer_.x()) << now;
        EXPECT_EQ(other.y(), layer_.y()) << now;
        EXPECT_EQ(other.opacity(), layer_.opacity()) << now;
    }
    // It starts on the first point.
    at(mover, layer_, 0);
    EXPECT_EQ(layer_.x(), 0);
    EXPECT_EQ(layer_.y(), 0);
}

} // namespace
} // namespace dravel::test::kagmover
