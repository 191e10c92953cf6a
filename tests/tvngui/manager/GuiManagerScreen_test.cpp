// The manager's screen geometry: the layout scale within the aspect limits,
// the screen size and its forms, the lock rules, the viewport, design points
// on the screen, and the fit and inside queries.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "../manager/GuiManagerTestSeam.h"
#include "tvn/gui/GuiTouchManager.h"

namespace {

using dravel::test::makeInitializedManager;
using dravel::test::ManagerPtr;
using tvn::gui::GuiManager;
using tvn::gui::GuiManagerTestSeam;
using tvn::gui::GuiViewportRect;

// One row holds the inputs first and then the expected fit. The limits are a single pair because
// the test passes the same pair for both orientations.
struct ScaleCase {
    const char* name;
    std::int32_t limits[2];
    std::int32_t design[2];
    std::int32_t screen[2];
    // 0 forces nothing, 1 forces portrait and 2 landscape. These numbers differ from
    // getOrientation, where portrait is 0 and landscape 1.
    std::int32_t forced;
    std::int32_t rotation;
    float scale;
    std::int32_t width;
    std::int32_t height;
    // The screen's width before side bars are taken off: 2560 in the "wider" row, where the canvas
    // itself is 1920 wide.
    std::int32_t fullWidth;
    bool clamped;
    // The design height left after the limits: 720 of 960 in the row whose tall limit is 720, the
    // full height in the others.
    float usedHeight;
};

TEST(GuiScreen, LayoutScaleWithinTheAspectLimits)
{
    // Worked rows: 1920x1080 gives 1920 / 1280 = 1.5 and shows 1080 / 1.5 = 720 design units, just
    // the lower limit, so nothing is clamped. 2560x1080 would show fewer than 720, so the scale
    // becomes 1080 / 720 = 1.5 and 1280 * 1.5 = 1920 pixels are used. 1000x1000 gives 1000 / 1280
    // = 0.78125 and 960 * 0.78125 = 750 rows. With limits of 0 the larger of the two side ratios
    // wins: forced landscape on 1080x1920 takes 1920 / 960 = 2.0 over 1080 / 1280.
    const ScaleCase cases[] = {
        {"16:9 shows the band", {720, 960}, {1280, 960}, {1920, 1080}, 0, 0, 1.5f, 1920, 1080, 1920, false, 960},
        {"wider: side bars", {720, 960}, {1280, 960}, {2560, 1080}, 0, 0, 1.5f, 1920, 1080, 2560, true, 960},
        {"design size", {720, 960}, {1280, 960}, {1280, 960}, 0, 0, 1.0f, 1280, 960, 1280, false, 960},
        {"square: bars above and below",
         {720, 960},
         {1280, 960},
         {1000, 1000},
         0,
         0,
         0.78125f,
         1000,
         750,
         1000,
         true,
         960},
        {"tall limit cuts the design", {720, 720}, {1280, 960}, {1280, 960}, 0, 0, 1.0f, 1280, 720, 1280, true, 720},
        {"odd sides become even",
         {0, 0},
         {1280, 960},
         {1921, 1081},
         0,
         0,
         1922.0f / 1280.0f,
         1922,
         1082,
         1922,
         false,
         960},
        {"portrait design", {720, 960}, {960, 1280}, {1080, 1920}, 0, 0, 1.5f, 1080, 1920, 1080, false, 1280},
        {"portrait design, taller", {720, 960}, {960, 1280}, {1080, 2560}, 0, 0, 1.5f, 1080, 1920, 1080, true, 1280},
        {"forced landscape on a tall screen",
         {0, 0},
         {1280, 960},
         {1080, 1920},
         2,
         0,
         2.0f,
         1080,
         1920,
         1080,
         false,
         960},
        {"rotation 1 on a tall screen", {0, 0}, {1280, 960}, {1080, 1920}, 0, 1, 2.0f, 1080, 1920, 1080, false, 960},
        {"landscape design on a tall screen",
         {0, 0},
         {1280, 960},
         {1080, 1920},
         0,
         0,
         1.5f,
         1920,
         1080,
         1920,
         false,
         960},
        {"forced portrait on a wide screen",
         {0, 0},
         {960, 1280},
         {1920, 1080},
         1,
         0,
         2.0f,
         1920,
         1080,
         1920,
         false,
         1280},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each row keeps a forced orientation or a mode from leaking into the
        // next one.
        GuiManager manager;
        manager.setAspectLimits(c.limits[0], c.limits[1], c.limits[0], c.limits[1]);
        manager.setForcedOrientation(c.forced);
        manager.setOrientationMode(c.rotation);
        manager.setScreenSize(c.screen[0], c.screen[1], 0, 0);
        GuiManager::LayoutFit fit;
        // This call fills the fit as well as returning the scale, so it has to come before the
        // field checks. An unforced landscape design on 1080x1920 is measured with the sides
        // swapped, which is why that row expects 1920x1080.
        EXPECT_FLOAT_EQ(manager.computeLayoutScale(c.design[0], c.design[1], &fit), c.scale);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
        EXPECT_EQ(fit.fullWidth, c.fullWidth);
        EXPECT_EQ(fit.clamped, c.clamped);
        EXPECT_FLOAT_EQ(fit.designHeight, c.usedHeight);
        // The short form without a fit must agree with the full computation.
        EXPECT_FLOAT_EQ(manager.getLayoutScale(c.design[0], c.design[1]), c.scale);
    }
}

TEST(GuiScreen, ScreenSizeIsRecordedAndLeftPending)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);

    // A size of zero is dropped: no change is left pending and the orientation keeps its starting
    // value, landscape.
    manager->setScreenSize(0, 0, 5, 5);
    EXPECT_FALSE(seam.pendingScreenChange());
    EXPECT_EQ(manager->getOrientation(), 1);

    // The offset reaches the touch manager with its sign turned, 30 becoming -30. The size counts
    // for isInsideScreen at once, although the change itself still waits for an update.
    manager->setScreenSize(1080, 1080, 30, 40);
    EXPECT_TRUE(seam.pendingScreenChange());
    EXPECT_EQ(manager->getOrientation(), 0) << "a square screen is portrait";
    EXPECT_EQ(manager->getTouchManager()->getOffsetX(), -30);
    EXPECT_EQ(manager->getTouchManager()->getOffsetY(), -40);
    EXPECT_TRUE(manager->isInsideScreen(1080, 1080));

    manager->setScreenSize(1000, 500, 0, 0);
    EXPECT_EQ(manager->getOrientation(), 1);
    const tvn::gui::WidgetScreenValues values = manager->getWidgetScreenValues();
    // Both forms are derived from the same size, whichever way the screen is turned: the long side
    // first for landscape, the short side first for portrait.
    EXPECT_EQ(values.landscapeForm, (std::array<std::int32_t, 2>{1000, 500}));
    EXPECT_EQ(values.portraitForm, (std::array<std::int32_t, 2>{500, 1000}));
    EXPECT_EQ(manager->getEffectiveOrientation(), 1);
    manager->setForcedOrientation(2);
    // The screen itself is portrait now; the effective orientation stays 1 because of the forced
    // value 2.
    manager->setScreenSize(500, 1000, 0, 0);
    EXPECT_EQ(manager->getEffectiveOrientation(), 1) << "forced landscape";
}

TEST(GuiScreen, AspectLimitsLockAndBaseAspect)
{
    struct LockCase {
        const char* name;
        // Two pairs, portrait first and landscape second. A pair with both sides negative rules
        // its orientation out; one negative side is not enough.
        std::int32_t limits[4];
        bool fixedSetup;
        // 0 is no lock, 1 locks to landscape, 2 to portrait.
        std::int32_t lock;
        std::int32_t t;
        std::int32_t u;
    };
    const LockCase cases[] = {
        {"landscape only", {-1, -1, 960, 960}, false, 1, 960, 960},
        {"portrait only", {720, 960, -1, -1}, false, 2, 720, 960},
        {"both", {720, 960, 720, 960}, false, 0, 720, 960},
        {"fixed set-up keeps the lock", {-1, -1, 960, 960}, true, 0, 960, 960},
        {"one negative side is no lock", {-1, 960, 720, 960}, false, 0, -1, 960},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuiManager manager;
        // The mode has to be set before the limits, because setAspectLimits looks at it when it
        // decides about the lock. The lock then keeps its starting 0, while the limits are still
        // recorded.
        GuiManagerTestSeam(manager).fixedSetupMode() = c.fixedSetup;
        manager.setAspectLimits(c.limits[0], c.limits[1], c.limits[2], c.limits[3]);
        EXPECT_EQ(manager.getOrientationLock(), c.lock);
        const tvn::gui::WidgetScreenValues values = manager.getWidgetScreenValues();
        // In these rows the recorded pair is the first one unless both its sides are negative;
        // {-1, -1, 960, 960} therefore records 960 and 960, and {-1, 960, 720, 960} keeps its -1.
        EXPECT_EQ(values.aspectLimitWide, c.t);
        EXPECT_EQ(values.aspectLimitTall, c.u);
    }

    // The calls below build on each other: the middle one proves that the aspect is left alone
    // only because the one before it has set a value.
    GuiManager manager;
    manager.setAspectLimits(590, 960, 590, 960);
    // Comparing the bits allows no tolerance, so a calculation that rounds differently in the last
    // place fails.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(manager.getBaseAspect()[0]), 0x400AD0E5u);
    EXPECT_EQ(manager.getBaseAspect()[1], 1.0f);
    manager.setAspectLimits(960, 960, 960, 960);
    EXPECT_EQ(manager.getBaseAspect()[1], 1.0f) << "other limits leave the aspect";
    manager.setAspectLimits(720, 960, 720, 960);
    EXPECT_EQ(manager.getBaseAspect(), (std::array<float, 2>{16.0f, 9.0f}));
}

TEST(GuiScreen, ViewportIsTheCanvasOnlyWhenClamped)
{
    struct ViewportCase {
        const char* name;
        std::int32_t limits[4];
        std::int32_t screen[2];
        // Edges, not sizes: {320, 0, 2240, 1080} is a canvas 1920 pixels wide.
        GuiViewportRect rect;
    };
    // The bars come from centring the canvas: (2560 - 1920) / 2 = 320 at each side, and (1000 -
    // 750) / 2 = 125 above and below. With the portrait lock the same square screen fits the
    // height instead, 1000 / 1280 = 0.78125, so the width is 960 * 0.78125 = 750 and the 125 moves
    // to the sides.
    const ViewportCase cases[] = {
        {"unclamped: the whole screen", {720, 960, 720, 960}, {1920, 1080}, {0, 0, 1920, 1080}},
        {"pillarbox, top and bottom cut to the screen", {720, 960, 720, 960}, {2560, 1080}, {320, 0, 2240, 1080}},
        {"letterbox", {720, 960, 720, 960}, {1000, 1000}, {0, 125, 1000, 875}},
        {"portrait lock uses the portrait design", {720, 960, -1, -1}, {1000, 1000}, {125, 0, 875, 1000}},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuiManager manager;
        manager.setAspectLimits(c.limits[0], c.limits[1], c.limits[2], c.limits[3]);
        manager.setScreenSize(c.screen[0], c.screen[1], 0, 0);
        const GuiViewportRect rect = manager.getViewportRect();
        // Checking edge by edge lets a failure name the one that is off.
        EXPECT_EQ(rect.left, c.rect.left);
        EXPECT_EQ(rect.top, c.rect.top);
        EXPECT_EQ(rect.right, c.rect.right);
        EXPECT_EQ(rect.bottom, c.rect.bottom);
    }
}

TEST(GuiScreen, DesignPointsMoveOutOfTheBandOnTallScreens)
{
    GuiManager manager;
    manager.setAspectLimits(720, 960, 720, 960);
    // 4:3 at scale 1.5: 120 design units spare above and below the 16:9 band,
    // whose outer quarter-bands are 60 units high.
    manager.setScreenSize(1920, 1440, 0, 0);
    struct PointCase {
        const char* name;
        float y;
        float height;
        std::int32_t anchor;
        float screenY;
    };
    // Traced at scale 1.5: y 200 moves up by the spare 120 to 80, which is 120 on the screen; y
    // 700 moves down to 820, which is 1230. The points that stay are just scaled, 30 to 45 and 850
    // to 1275. For a bottom anchor the lower edge decides: 850 + 100 reaches past 960 - 60 = 900,
    // 700 + 100 does not.
    const PointCase cases[] = {
        {"top anchor inside the band moves up", 200, 10, 0, 120},
        {"top anchor in the outer band stays", 30, 10, 2, 45},
        {"bottom anchor inside the band moves down", 700, 100, 7, 1230},
        {"bottom anchor reaching the outer band stays", 850, 100, 8, 1275},
        {"centre anchor never moves", 200, 10, 4, 300},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tvn::gui::Vector4 point = manager.designToScreen(100, c.y, c.height, 1280, 960, c.anchor);
        // The horizontal position is plain scaling, 100 * 1.5, whatever the anchor; the shift is
        // vertical only.
        EXPECT_FLOAT_EQ(point[0], 150.0f);
        EXPECT_FLOAT_EQ(point[1], c.screenY);
        EXPECT_EQ(point[3], 1.0f);
    }

    // On 16:9 the canvas overhangs above and below; its centre stays the
    // screen's centre.
    manager.setScreenSize(1920, 1080, 0, 0);
    // The canvas is 960 * 1.5 = 1440 pixels high on a screen of 1080, so 180 hang over at the top:
    // 480 * 1.5 - 180 = 540.
    const tvn::gui::Vector4 centre = manager.designToScreen(640, 480, 0, 1280, 960, 4);
    EXPECT_FLOAT_EQ(centre[0], 960.0f);
    EXPECT_FLOAT_EQ(centre[1], 540.0f);
}

TEST(GuiScreen, FitActiveFollowsBarsLockAndAspect)
{
    struct FitCase {
        const char* name;
        bool bars;
        std::int32_t limits[4];
        std::int32_t screen[2];
        bool fit;
    };
    // The first two rows differ in the switch alone. With a lock, the screen has to have the
    // locked orientation and, for landscape, be wide enough: 1280x1024 would need 1024 design
    // units of height, more than the tall limit of 960, while 1920x1080 needs 720.
    const FitCase cases[] = {
        {"bars off", false, {720, 960, 720, 960}, {1920, 1080}, false},
        {"landscape, no lock", true, {720, 960, 720, 960}, {1920, 1080}, true},
        {"landscape, portrait lock", true, {720, 960, -1, -1}, {1920, 1080}, false},
        {"landscape lock, wide enough", true, {-1, -1, 720, 960}, {1920, 1080}, true},
        {"landscape lock, narrower than the tall limit", true, {-1, -1, 720, 960}, {1280, 1024}, false},
        {"portrait, landscape lock", true, {-1, -1, 720, 960}, {1080, 1920}, false},
        {"portrait, portrait lock", true, {720, 960, -1, -1}, {1080, 1920}, true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuiManager manager;
        manager.setAspectBars(c.bars);
        manager.setAspectLimits(c.limits[0], c.limits[1], c.limits[2], c.limits[3]);
        manager.setScreenSize(c.screen[0], c.screen[1], 0, 0);
        EXPECT_EQ(manager.isFitActive(), c.fit);
    }
}

TEST(GuiScreen, InsideScreenIncludesTheFarEdges)
{
    GuiManager manager;
    manager.setScreenSize(100, 50, 0, 0);
    EXPECT_TRUE(manager.isInsideScreen(0, 0));
    // The far corner counts as inside although the last pixel of a 100x50 screen is 99,49; 101 and
    // 51 are the first values outside.
    EXPECT_TRUE(manager.isInsideScreen(100, 50));
    EXPECT_FALSE(manager.isInsideScreen(-1, 0));
    EXPECT_FALSE(manager.isInsideScreen(101, 0));
    EXPECT_FALSE(manager.isInsideScreen(0, 51));
}

} // namespace
