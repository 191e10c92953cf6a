// A widget's screen fit, its own transform about the anchor, its 3-D view
// values and its shadow matrices.
#include "tvn/gui/WidgetTransform.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "Matrix44Points.h"

namespace tvn::gui {
namespace {

using dravel::test::transformed;
using orlet::dw::Matrix44;
using Vec = dravel::test::Vec4;
using Pair = std::array<std::int32_t, 2>;
using Rect = std::array<std::int32_t, 4>;

// A NaN is unequal to everything, itself included, so it shows how the setters and thresholds
// decide when a comparison cannot hold.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The manager's values for a window of w × h, as its screen-size setter
// derives the two forms.
WidgetScreenValues screenOf(std::int32_t w, std::int32_t h, std::int32_t t = 0, std::int32_t u = 0)
{
    WidgetScreenValues s;
    s.screenSize = {w, h};
    // The landscape form has the longer side first and the portrait form the shorter one,
    // whichever way the window stands. For a square both are the same.
    s.landscapeForm = w > h ? Pair{w, h} : Pair{h, w};
    s.portraitForm = w > h ? Pair{h, w} : Pair{w, h};
    s.aspectLimitWide = t;
    s.aspectLimitTall = u;
    return s;
}

// The design size has to be set before the fit, which divides the screen by it. The aspect of 16:9
// only feeds the short sides.
WidgetTransform fitted(float designW, float designH, std::int32_t orientation, const WidgetScreenValues& screen)
{
    WidgetTransform transform;
    transform.setDesignSize(designW, designH, {16.0f, 9.0f});
    transform.fitToScreen(orientation, screen);
    return transform;
}

// The fourth component of the input decides what is tested: with 1 it is a point and takes the
// translation, with 0 a direction that only turns and scales. The resulting w is not checked.
void expectPoint(const Matrix44& m, const Vec& in, float x, float y, float z, const std::string& what)
{
    const Vec out = transformed(m, in);
    EXPECT_NEAR(out[0], x, 1e-3f) << what;
    EXPECT_NEAR(out[1], y, 1e-3f) << what;
    EXPECT_NEAR(out[2], z, 1e-3f) << what;
}

// The fit results in one line, so that a case reads as what it expects.
std::string summary(const WidgetTransform& t)
{
    const Pair& screen = t.getScreenSize();
    const Pair& used = t.getUsedSize();
    const std::array<float, 2>& crop = t.getCropOffset();
    const Rect& clip = t.getClipRect();
    char text[160];
    // + 0 shows a crop of -0 (nothing cut away) as 0.
    std::snprintf(text, sizeof text, "screen %dx%d used %dx%d scale %g crop %g,%g letterboxed %d ", screen[0],
                  screen[1], used[0], used[1], t.getFitScale(), crop[0] + 0.0f, crop[1] + 0.0f,
                  t.isLetterboxed() ? 1 : 0);
    std::string result = text;
    if (t.isClipped()) {
        std::snprintf(text, sizeof text, "clip %d %d %d %d", clip[0], clip[1], clip[2], clip[3]);
        return result + text;
    }
    // With the clip off the rectangle must be all zero as well. One left over from an earlier fit
    // gets its own text and so fails the comparison.
    return result + (clip == Rect{} ? "clip off" : "clip off with a rectangle");
}

TEST(WidgetFit, ScreenAndLimitsGiveTheUsedAreaScaleAndClip)
{
    struct Case {
        const char* name;
        std::int32_t orientation;
        WidgetScreenValues screen;
        float designWidth;
        float designHeight;
        const char* expected;
    };
    // Same screen and limits as the case before it in the table, so the missing clip can only come
    // from fitActive.
    WidgetScreenValues fitActive = screenOf(1024, 768, 720, 720);
    fitActive.fitActive = true;
    WidgetScreenValues rotated = screenOf(768, 1024);
    rotated.rotationMode = 1;
    WidgetScreenValues forcedLandscape = screenOf(768, 1024);
    forcedLandscape.forcedOrientation = 2;
    // The scale is the larger of the two ratios: 1920 / 1280 = 1.5 beats 1080 / 960 = 1.125, and
    // the height overflows. A limit first cuts the used area: 1024 / (1280 / 720) = 576 rows leave
    // (768 - 576) / 2 = 96 above, so the clip is 96 to 672. Clip edges are truncated toward zero:
    // for 2343 of 2400 columns, 28.5 becomes 28 and 2371.5 becomes 2371, and the overflowing top
    // at -118.97 becomes -118.
    const Case cases[] = {
        {"no limits: the larger ratio, one axis overflows", 1, screenOf(1920, 1080), 1280, 960,
         "screen 1920x1080 used 1920x1080 scale 1.5 crop 0,0 letterboxed 0 clip off"},
        {"u 720 crops a 960-high design to its middle 720 rows", 1, screenOf(1920, 1080, 720, 720), 1280, 960,
         "screen 1920x1080 used 1920x1080 scale 1.5 crop 0,-120 letterboxed 0 clip off"},
        {"narrower than 1280 / u: bars above and below", 1, screenOf(1024, 768, 720, 720), 1280, 720,
         "screen 1024x768 used 1024x576 scale 0.8 crop 0,0 letterboxed 1 clip 0 96 1024 672"},
        {"the manager's fit cancels the clip, not the letterbox", 1, fitActive, 1280, 720,
         "screen 1024x768 used 1024x576 scale 0.8 crop 0,0 letterboxed 1 clip off"},
        {"wider than 1280 / t: bars left and right", 1, screenOf(2400, 1080, 590, 0), 1280, 720,
         "screen 2400x1080 used 2343x1080 scale 1.83047 crop 0,0 letterboxed 1 clip 28 -118 2371 1198"},
        // 1280 / 700 x 1080 = 1974.86 is rounded to the nearest pixel.
        {"the clamped width is rounded", 1, screenOf(2560, 1080, 700, 0), 1280, 720,
         "screen 2560x1080 used 1975x1080 scale 1.54297 crop 0,0 letterboxed 1 clip 292 -15 2267 1095"},
        // 1000 / (1280 / 720) = 562.5 is rounded up; the left edge at -0.44
        // is truncated toward zero.
        {"the clamped height is rounded", 1, screenOf(1000, 800, 720, 720), 1280, 720,
         "screen 1000x800 used 1000x563 scale 0.781944 crop 0,0 letterboxed 1 clip 0 118 1000 681"},
        {"odd sides are rounded up to even", 1, screenOf(1920, 1081), 1280, 720,
         "screen 1920x1082 used 1920x1082 scale 1.50278 crop 0,0 letterboxed 0 clip off"},
        {"portrait mirrors landscape", 0, screenOf(768, 1024, 720, 720), 720, 1280,
         "screen 768x1024 used 576x1024 scale 0.8 crop 0,0 letterboxed 1 clip 96 0 672 1024"},
        {"the portrait u crop takes columns", 0, screenOf(1080, 1920, 720, 720), 960, 1280,
         "screen 1080x1920 used 1080x1920 scale 1.5 crop -120,0 letterboxed 0 clip off"},
        {"rotation mode 1 lays a landscape design across a tall screen", 1, rotated, 1280, 720,
         "screen 768x1024 used 768x1024 scale 1.42222 crop 0,0 letterboxed 0 clip off"},
        {"forced landscape does the same", 1, forcedLandscape, 1280, 720,
         "screen 768x1024 used 768x1024 scale 1.42222 crop 0,0 letterboxed 0 clip off"},
        {"a wide screen without rotation keeps its form", 1, screenOf(1024, 768), 1280, 720,
         "screen 1024x768 used 1024x768 scale 1.06667 crop 0,0 letterboxed 0 clip off"},
    };
    for (const Case& c : cases) {
        WidgetTransform t;
        t.setDesignSize(c.designWidth, c.designHeight, {16.0f, 9.0f});
        EXPECT_TRUE(t.fitToScreen(c.orientation, c.screen)) << c.name;
        EXPECT_EQ(summary(t), c.expected) << c.name;
    }
}

TEST(WidgetFit, BaseMatrixCentresTheScaledDesignOnTheWholeScreen)
{
    const WidgetTransform t = fitted(1280, 720, 1, screenOf(2400, 1080, 590, 0));
    // The used width over the design width, about 1.8305. The design is then some 1318 pixels high
    // on a screen of 1080, so its top lies near -119.
    const float f = 2343.0f / 1280.0f;
    // The matrix keeps the half pixel, (2400 - 2343) / 2 = 28.5, while the clip rectangle of the
    // same fit is cut to 28.
    expectPoint(t.getBaseMatrix(), {0, 0, 0, 1}, 28.5f, (1080 - f * 720) / 2, 0, "design origin");
    expectPoint(t.getBaseMatrix(), {1280, 720, 0, 1}, 2371.5f, (1080 + f * 720) / 2, 0, "far corner");
    const std::array<float, 4>& rect = t.getDesignRect();
    EXPECT_NEAR(rect[0], 28.5f, 1e-3f);
    EXPECT_NEAR(rect[2], 2371.5f, 1e-3f);
    EXPECT_NEAR(rect[1], (1080 - f * 720) / 2, 1e-3f);
    EXPECT_NEAR(rect[3], (1080 + f * 720) / 2, 1e-3f);
    // A fit replaces the widget matrix by the base matrix alone and leaves the transform marked.
    // Position, rotation and scale come back only with update().
    EXPECT_EQ(t.getWidgetMatrix(), t.getBaseMatrix()) << "the own transform waits for the next update";
    EXPECT_TRUE(t.isTransformDirty());
}

TEST(WidgetFit, ShortSidesFollowTheBaseAspect)
{
    // Each short side is the matching long side divided by the base aspect: 2400 / 2.169 for the
    // screen, 2343 / 2.169 for the used area and 1280 / 2.169 for the design. None of them is the
    // real height.
    WidgetScreenValues wide = screenOf(2400, 1080, 590, 0);
    wide.baseAspect = {2.169f, 1.0f};
    WidgetTransform t;
    t.setDesignSize(1280, 720, wide.baseAspect);
    t.fitToScreen(1, wide);
    EXPECT_FLOAT_EQ(t.getScreenShortSide(), 2400 / 2.169f);
    EXPECT_FLOAT_EQ(t.getUsedShortSide(), 2343 / 2.169f);
    EXPECT_FLOAT_EQ(t.getReferenceShortSide(), 1280 / 2.169f);

    // In portrait the long side is the height, so 1024 / 16 * 9 = 576. The limit narrows the width
    // here, which leaves the used short side equal to the screen's.
    const WidgetTransform portrait = fitted(720, 1280, 0, screenOf(768, 1024, 720, 720));
    EXPECT_FLOAT_EQ(portrait.getScreenShortSide(), 1024.0f / 16 * 9);
    EXPECT_FLOAT_EQ(portrait.getUsedShortSide(), 1024.0f / 16 * 9) << "the long side was not cut";
    EXPECT_FLOAT_EQ(portrait.getReferenceShortSide(), 720.0f);
}

TEST(WidgetFit, AnOtherOrientationKeepsTheStoredScreenAndIgnoresTheLimits)
{
    WidgetTransform t = fitted(1280, 720, 1, screenOf(1024, 768, 720, 720));
    ASSERT_TRUE(t.isClipped());
    const float shortSide = t.getUsedShortSide();
    // Orientation 2 is neither portrait (0) nor landscape (1). The fit still succeeds, but it
    // works on the size stored by the first call, and the new screen and limits have no effect.
    ASSERT_TRUE(t.fitToScreen(2, screenOf(1920, 1080, 590, 590)));
    EXPECT_EQ(t.getScreenSize(), (Pair{1024, 768}));
    EXPECT_EQ(t.getUsedSize(), (Pair{1024, 768}));
    EXPECT_FALSE(t.isClipped());
    EXPECT_FALSE(t.isLetterboxed());
    // The whole stored screen is used again, so the larger ratio is 768 / 720 and no longer 1024 /
    // 1280 = 0.8.
    EXPECT_FLOAT_EQ(t.getFitScale(), 768.0f / 720.0f);
    // Not worked out anew for this orientation: the value of the first fit stays.
    EXPECT_FLOAT_EQ(t.getUsedShortSide(), shortSide);
}

TEST(WidgetFit, ADesignWithoutAreaIsRefusedWithOneLogLine)
{
    struct Case {
        const char* name;
        float width;
        float height;
        WidgetScreenValues screen;
    };
    // The third case has a valid design size, but its limit keeps 1 x 1000 / 1280 = 0.78 rows,
    // which truncates to 0 and leaves nothing to divide by.
    const Case cases[] = {
        {"no size at all", 0, 0, screenOf(1024, 768, 720, 720)},
        {"no height", 1280, 0, screenOf(1920, 1080)},
        // u x W / 1280 truncates to 0 kept rows.
        {"a limit that keeps no rows", 1000, 720, screenOf(1024, 768, 0, 1)},
        {"not a number", kNaN, 720, screenOf(1920, 1080)},
    };
    for (const Case& c : cases) {
        // A new sink for each case, so the count of one line below belongs to this refusal alone.
        dravel::test::CapturingSink sink;
        WidgetTransform t;
        t.setDesignSize(c.width, c.height, {16.0f, 9.0f});
        t.setPosition(10, 20);
        EXPECT_FALSE(t.fitToScreen(1, c.screen)) << c.name;
        ASSERT_EQ(sink.texts().size(), 1u) << c.name;
        EXPECT_TRUE(sink.contains("[tvngui] widget fit refused")) << c.name;
        // A refused fit leaves neutral values: no scale, clip, letterbox or crop.
        EXPECT_TRUE(t.getBaseMatrix().isIdentity()) << c.name;
        EXPECT_FALSE(t.isClipped()) << c.name;
        EXPECT_FALSE(t.isLetterboxed()) << c.name;
        EXPECT_EQ(t.getClipRect(), Rect{}) << c.name;
        EXPECT_EQ(t.getCropOffset(), (std::array<float, 2>{0, 0})) << c.name;
        // The widget stays usable after the refusal. Its own position still applies on top of the
        // identity base, so the origin lands on (10, 20) unscaled.
        t.update();
        expectPoint(t.getWidgetMatrix(), {0, 0, 0, 1}, 10, 20, 0, c.name);
    }
}

// A 1280 × 960 design on a 640 × 360 screen with u = 720: base scale 0.5 and
// a crop of 120 rows, so every design point is (x, y - 120) / 2 before the
// widget's own transform.
WidgetTransform croppedHalfScale()
{
    // Both ratios agree once the crop is made: 640 / 1280 = 0.5 and 360 / 720 = 0.5. The crop is
    // half of the rows left out, (960 - 720) / 2 = 120.
    return fitted(1280, 960, 1, screenOf(640, 360, 720, 720));
}

TEST(WidgetUpdate, TransformTurnsAndScalesAboutTheAnchorAfterTheFit)
{
    WidgetTransform t = croppedHalfScale();
    ASSERT_EQ(t.getCropOffset(), (std::array<float, 2>{0, -120}));
    t.setAnchor(4); // (640, 480)
    // Position and offset add up to (14, 26). They are in design units and so are halved by the
    // fit: the anchor lands on (327, 193).
    t.setPosition(10, 20);
    t.setOffset(4, 6);
    // The first argument is the turn about z, the last the one about x.
    t.setRotation3(90, 0, 0);
    t.setScale(2, 1);
    t.update();
    const Matrix44& m = t.getWidgetMatrix();
    // The anchor stays where the translation puts it.
    expectPoint(m, {640, 480, 0, 1}, (640 + 14) / 2.0f, (480 + 26 - 120) / 2.0f, 0, "anchor");
    // 100 units right of the anchor: scaled to 200 first, then turned onto +y.
    expectPoint(m, {740, 480, 0, 1}, (640 + 14) / 2.0f, (480 + 200 + 26 - 120) / 2.0f, 0, "scaled, then turned");
}

TEST(WidgetUpdate, RotationsActInTheOrderXThenYThenZ)
{
    struct Case {
        std::array<float, 3> zyx;
        // The fourth component is 0, so the translation to the anchor and back drops out and only
        // the turn shows.
        Vec axis;
        Vec expected;
    };
    const Case cases[] = {
        {{90, 90, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}}, // y first takes x to -z, which z keeps
        {{0, 90, 90}, {0, 1, 0, 0}, {1, 0, 0, 0}},  // x first takes y to z, y takes z to x
        {{90, 0, 90}, {0, 1, 0, 0}, {0, 0, 1, 0}},  // x first takes y to z, which z keeps
    };
    for (const Case& c : cases) {
        // Design and screen have the same size, so the fit scale is 1 and the rotated axis can be
        // compared directly.
        WidgetTransform t = fitted(1280, 720, 1, screenOf(1280, 720));
        t.setRotation3(c.zyx[0], c.zyx[1], c.zyx[2]);
        t.update();
        expectPoint(t.getWidgetMatrix(), c.axis, c.expected[0], c.expected[1], c.expected[2],
                    std::to_string(c.zyx[0]) + " " + std::to_string(c.zyx[1]) + " " + std::to_string(c.zyx[2]));
    }
}

TEST(WidgetUpdate, ChangesUnderAThousandthBuildNoMatrixYetMarkTheTransform)
{
    struct Case {
        const char* name;
        std::array<float, 3> rotation;
        std::array<float, 2> scale;
        bool builds;
    };
    // Rotation counts by its size, whichever the sign. Scale counts only above 1: an excess of
    // 0.0009 is passed over, but 0.9999 builds a matrix although it is nearer to 1. A NaN builds
    // one too.
    const Case cases[] = {
        {"scale 1.0004", {0, 0, 0}, {1.0004f, 1}, false},
        {"scale y 1.0009", {0, 0, 0}, {1, 1.0009f}, false},
        {"rotation 0.0004 degrees", {0.0004f, 0, 0}, {1, 1}, false},
        {"rotation -0.0009 about x", {0, 0, -0.0009f}, {1, 1}, false},
        {"scale 1.001", {0, 0, 0}, {1.001f, 1}, true},
        {"scale 0.9999", {0, 0, 0}, {0.9999f, 1}, true},
        {"rotation 0.002 about y", {0, 0.002f, 0}, {1, 1}, true},
        {"scale NaN", {0, 0, 0}, {kNaN, 1}, true},
    };
    for (const Case& c : cases) {
        WidgetTransform t = croppedHalfScale();
        t.update();
        const Matrix44 plain = t.getWidgetMatrix();
        // Clears the marks of the set-up, so the check after the setters sees only this case's
        // change.
        t.clearDirty();
        t.setRotation3(c.rotation[0], c.rotation[1], c.rotation[2]);
        t.setScale(c.scale[0], c.scale[1]);
        // The setters mark every change, however small. Whether it is large enough to matter is
        // decided later, in update().
        EXPECT_TRUE(t.isTransformDirty()) << c.name;
        t.update();
        // A matrix holding a NaN is unequal to the plain one as well, so the NaN case counts as
        // built.
        EXPECT_EQ(t.getWidgetMatrix() != plain, c.builds) << c.name;
    }
}

TEST(WidgetTransformSetters, MarkDirtyOnlyOnChange)
{
    struct Case {
        const char* name;
        // Sets the value a new transform already has: zero position, offset and rotation, scale 1,
        // opacity 1 and anchor code 9, which picks no cell.
        void (*same)(WidgetTransform&);
        void (*changed)(WidgetTransform&);
        bool transform;
        bool color;
        bool view;
    };
    const Case cases[] = {
        {"position", [](WidgetTransform& t) { t.setPosition(0, 0); }, [](WidgetTransform& t) { t.setPosition(0, 1); },
         true, false, false},
        {"offset", [](WidgetTransform& t) { t.setOffset(0, 0); }, [](WidgetTransform& t) { t.setOffset(2, 0); }, true,
         false, false},
        {"scale", [](WidgetTransform& t) { t.setScale(1, 1); }, [](WidgetTransform& t) { t.setScale(1, 2); }, true,
         false, false},
        {"rotation", [](WidgetTransform& t) { t.setRotation3(0, 0, 0); },
         [](WidgetTransform& t) { t.setRotation3(0, 0, 5); }, true, false, true},
        {"anchor", [](WidgetTransform& t) { t.setAnchor(9); }, [](WidgetTransform& t) { t.setAnchor(8); }, true, false,
         false},
        {"opacity", [](WidgetTransform& t) { t.setOpacity(1); }, [](WidgetTransform& t) { t.setOpacity(0.5f); }, false,
         true, false},
        {"a NaN position", [](WidgetTransform& t) { t.setPosition(0, 0); },
         [](WidgetTransform& t) { t.setPosition(kNaN, 0); }, true, false, false},
    };
    for (const Case& c : cases) {
        WidgetTransform t;
        t.setDesignSize(1280, 720, {16.0f, 9.0f});
        // Starts from no marks, so what is read later comes from the two setters alone.
        t.clearDirty();
        c.same(t);
        EXPECT_FALSE(t.isTransformDirty() || t.isColorDirty() || t.isViewChanged()) << c.name;
        c.changed(t);
        // Rotation is the one change that marks two things: the matrix must be rebuilt, and the
        // view may turn from flat to perspective. Opacity touches the colour only.
        EXPECT_EQ(t.isTransformDirty(), c.transform) << c.name;
        EXPECT_EQ(t.isColorDirty(), c.color) << c.name;
        EXPECT_EQ(t.isViewChanged(), c.view) << c.name;
    }
}

TEST(WidgetTransformSetters, ANaNDiffersEvenFromANaN)
{
    WidgetTransform t;
    // The first round stores the NaNs and the second sets the same again. A stored NaN never
    // equals the new one, so a widget given NaN values is marked on every call.
    t.setScale(kNaN, 1);
    t.setOpacity(kNaN);
    t.setRotation3(kNaN, 0, 0);
    t.clearDirty();
    t.setScale(kNaN, 1);
    EXPECT_TRUE(t.isTransformDirty());
    EXPECT_TRUE(std::isnan(t.setOpacity(kNaN))) << "returns the previous opacity";
    EXPECT_TRUE(t.isColorDirty());
    t.clearDirty();
    t.setRotation3(kNaN, 0, 0);
    EXPECT_TRUE(t.isTransformDirty());
}

TEST(WidgetTransformSetters, AnchorCodesPickTheCellOfTheDesign)
{
    // The code counts cells row by row: the column is code % 3, the row code / 3, each a step of
    // half the design. Code 5 is column 2, row 1, so (1280, 480).
    const std::array<float, 2> expected[] = {{0, 0},      {640, 0}, {1280, 0},  {0, 480},   {640, 480},
                                             {1280, 480}, {0, 960}, {640, 960}, {1280, 960}};
    WidgetTransform t;
    t.setDesignSize(1280, 960, {16.0f, 9.0f});
    for (int code = 0; code < 9; ++code) {
        t.setAnchor(code);
        EXPECT_EQ(t.getAnchorPoint(), expected[code]) << code;
    }
    for (int code : {9, -1, 100}) {
        // Moves the anchor off the origin first, so that (0, 0) afterwards must come from the code
        // outside 0 to 8.
        t.setAnchor(4);
        t.setAnchor(code);
        EXPECT_EQ(t.getAnchorPoint(), (std::array<float, 2>{0, 0})) << code;
    }
}

TEST(WidgetTransformSetters, ResetBringsBackOpacityAndOffsetOnly)
{
    WidgetTransform t;
    t.setPosition(5, 5);
    EXPECT_FLOAT_EQ(t.setOpacity(0.25f), 1.0f);
    t.setOffset(3, 4);
    t.clearDirty();
    // Only opacity and offset go back to their starting values. The position stays, as do the
    // marks for both kinds of change until they are cleared.
    t.resetTransform();
    EXPECT_FLOAT_EQ(t.getOpacity(), 1.0f);
    EXPECT_EQ(t.getOffset(), (std::array<float, 2>{0, 0}));
    EXPECT_EQ(t.getPosition(), (std::array<float, 2>{5, 5}));
    EXPECT_TRUE(t.isColorDirty());
    EXPECT_TRUE(t.isTransformDirty());

    t.clearDirty();
    // The values are already the defaults, so a repeated reset marks nothing and causes no
    // rebuild.
    t.resetTransform();
    EXPECT_FALSE(t.isColorDirty() || t.isTransformDirty()) << "nothing left to reset";
}

TEST(WidgetView, PerspectiveUnlessSeenFlatFromTheCentre)
{
    WidgetTransform t;
    // Turned about y and back again: the answer depends on the present values, not on the fact
    // that there once was a turn.
    t.setRotation3(0, 30, 0);
    t.setRotation3(0, 0, 0);
    // Mode 4 is the middle cell of the view grid, with the eye at (0, 0). Each step below breaks
    // one condition of the flat view and then restores it.
    t.setViewMode(4);
    EXPECT_FALSE(t.hasPerspective()) << "a flat view from the centre";
    t.setViewTarget(0, 0, 1);
    EXPECT_TRUE(t.hasPerspective());
    t.setViewTarget(0, 0, 0);
    EXPECT_FALSE(t.hasPerspective());
    t.setRotation3(45, 0, 0);
    EXPECT_FALSE(t.hasPerspective()) << "a turn about z alone stays flat";
    t.setRotation3(45, 0, kNaN);
    EXPECT_TRUE(t.hasPerspective()) << "a NaN counts as non-zero";
    t.setRotation3(0, 0, 0);
    // Mode 3 puts the eye at the left edge, so the view is no longer from the centre even without
    // a turn or target.
    t.setViewMode(3);
    EXPECT_TRUE(t.hasPerspective());
    t.setViewMode(4);
    t.setViewPoint(0, 1);
    EXPECT_TRUE(t.hasPerspective());
}

TEST(WidgetView, EyeComesFromTheViewPointOrTheModesGridCell)
{
    struct Case {
        std::int32_t mode;
        float eyeX;
        float eyeY;
    };
    // The column is mode % 3 and the row mode / 3, each less 1 and times half the size given. Mode
    // 5 on 800 × 600 is column 2, row 1, so (400, 0). Modes 9 and -1 lie outside the grid.
    const Case cases[] = {{0, -400, -300}, {1, 0, -300}, {2, 400, -300}, {3, -400, 0}, {4, 0, 0}, {5, 400, 0},
                          {6, -400, 300},  {7, 0, 300},  {8, 400, 300},  {9, 7, 8},    {-1, 7, 8}};
    for (const Case& c : cases) {
        WidgetTransform t;
        t.setViewTarget(1, 2, 3);
        t.setViewMode(c.mode);
        // Preset values no grid cell gives. For a mode outside the grid getViewEye() leaves the
        // eye untouched, so callers must fill it beforehand; the target is written in every case.
        float eye[2] = {7, 8};
        float target[3] = {};
        t.getViewEye(&eye[0], &eye[1], &target[0], &target[1], &target[2], 800, 600);
        EXPECT_FLOAT_EQ(eye[0], c.eyeX) << c.mode;
        EXPECT_FLOAT_EQ(eye[1], c.eyeY) << c.mode;
        EXPECT_EQ((std::array<float, 3>{target[0], target[1], target[2]}), (std::array<float, 3>{1, 2, 3}));
    }

    WidgetTransform t;
    t.setViewMode(0);
    // Without the point, mode 0 would give (-400, -300). The later setter decides: setting mode 8
    // afterwards discards the point again.
    t.setViewPoint(11, 12);
    float eye[2] = {};
    float target[3] = {};
    t.getViewEye(&eye[0], &eye[1], &target[0], &target[1], &target[2], 800, 600);
    EXPECT_EQ((std::array<float, 2>{eye[0], eye[1]}), (std::array<float, 2>{11, 12})) << "the point wins";
    t.setViewMode(8);
    t.getViewEye(&eye[0], &eye[1], &target[0], &target[1], &target[2], 800, 600);
    EXPECT_EQ((std::array<float, 2>{eye[0], eye[1]}), (std::array<float, 2>{400, 300})) << "a mode drops the point";
}

TEST(WidgetShadow, APositiveAlphaSetsTheMatricesAndZeroKeepsThem)
{
    WidgetTransform t;
    t.setShadow(3, 4, 0.5f, 0.25f, 0.125f, 0.75f, true);
    EXPECT_TRUE(t.hasShadow());
    // The offset moves the point by (3, 4), from (1, 1) to (4, 5).
    expectPoint(t.getShadowOffsetMatrix(), {1, 1, 0, 1}, 4, 5, 0, "offset");
    // Sending white at full alpha through the matrix gives back the factors themselves, one in
    // each channel.
    const Vec tinted = transformed(t.getShadowColorMatrix(), {1, 1, 1, 1});
    EXPECT_EQ(tinted, (Vec{0.5f, 0.25f, 0.125f, 0.75f}));

    const Matrix44 offset = t.getShadowOffsetMatrix();
    const Matrix44 color = t.getShadowColorMatrix();
    // Alpha 0 switches the shadow off and ignores the other arguments, so the matrices of the last
    // visible shadow stay. Callers must ask hasShadow() and not judge by the matrices.
    t.setShadow(9, 9, 1, 1, 1, 0, true);
    EXPECT_FALSE(t.hasShadow());
    EXPECT_EQ(t.getShadowOffsetMatrix(), offset);
    EXPECT_EQ(t.getShadowColorMatrix(), color);

    t.setShadow(9, 9, 1, 1, 1, 1, false);
    EXPECT_TRUE(t.hasShadow());
    // The offset still comes from the very first call, as both later ones left it alone. With all
    // four colour factors at 1 the colour matrix becomes the identity.
    EXPECT_EQ(t.getShadowOffsetMatrix(), offset) << "without the offset flag only the colours change";
    EXPECT_TRUE(t.getShadowColorMatrix().isIdentity());
}

} // namespace
} // namespace tvn::gui
