// Mode numbers onto GL state, without a context.
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlGlStateTable.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace orlet::dw {
namespace {

// Checks the pure lookup and arithmetic code that turns numbers into GL state, using only GL
// constants, so no context is needed. Table-driven cases run through blendStateForMode and
// scissorBoxInViewport, cullStateForMode is probed mode by mode, and the Matrix44 tests evaluate
// products by hand. The tests share no state, so their order does not matter.
TEST(BlendTable, ModesGiveTheirFactors)
{
    struct Case {
        int mode;
        OlBlendState expected;
    };
    // Mode 0 is listed but disabled, yet it still carries a full set of factors, and those are
    // compared too.
    const Case cases[] = {
        {0, {false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false}},
        {2, {true, GL_DST_COLOR, GL_ZERO, GL_DST_COLOR, GL_ZERO, false}},
        {3, {true, GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE, false}},
        {6, {true, GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE, false}},
        {5, {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false}},
        {9, {true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, false}},
        {10, {true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, false}},
        {11, {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE, true}},
        {12, {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE, true}},
        {13, {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE, true}},
        {14, {true, GL_ONE, GL_ONE, GL_ONE, GL_ONE, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::optional<OlBlendState> state = blendStateForMode(c.mode);
        // An ASSERT, because the lines below dereference the optional; an EXPECT would carry on
        // into an empty one.
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->enabled, c.expected.enabled);
        EXPECT_EQ(state->sourceColor, c.expected.sourceColor);
        EXPECT_EQ(state->destinationColor, c.expected.destinationColor);
        EXPECT_EQ(state->sourceAlpha, c.expected.sourceAlpha);
        EXPECT_EQ(state->destinationAlpha, c.expected.destinationAlpha);
        EXPECT_EQ(state->separateAlpha, c.expected.separateAlpha);
    }
    // Gaps inside the range (1, 4, 7, 8) count as unknown just like numbers off either end, so a
    // lookup cannot simply clamp or index by mode.
    for (int unlisted : {-1, 1, 4, 7, 8, 15}) {
        EXPECT_FALSE(blendStateForMode(unlisted).has_value()) << unlisted;
    }
}

TEST(CullTable, ModesCullBackFacesWithEitherWinding)
{
    EXPECT_FALSE(cullStateForMode(0)->enabled);
    EXPECT_TRUE(cullStateForMode(1)->enabled);
    // The cast keeps the comparison unsigned on both sides, as the GL constant is a plain int
    // literal.
    EXPECT_EQ(cullStateForMode(1)->frontFace, static_cast<unsigned>(GL_CCW));
    EXPECT_TRUE(cullStateForMode(2)->enabled);
    EXPECT_EQ(cullStateForMode(2)->frontFace, static_cast<unsigned>(GL_CW));
    EXPECT_FALSE(cullStateForMode(3).has_value());
    EXPECT_FALSE(cullStateForMode(-1).has_value());
}

TEST(ScissorTable, BoxIsFlippedAgainstTheViewport)
{
    struct Case {
        OlGlBox viewport;
        OlGlBox fromTop;
        OlGlBox expected;
    };
    // The y value counted from the top becomes viewport.y + viewport.height - (top + height). In
    // the first row that is 0 + 720 - (20 + 50) = 650, in the third 40 + 360 - (300 + 60) = 40.
    // The x value only moves by the viewport's own x, as in 100 + 5 = 105.
    const Case cases[] = {
        {{0, 0, 1280, 720}, {10, 20, 100, 50}, {10, 650, 100, 50}},
        {{100, 40, 640, 360}, {0, 0, 640, 360}, {100, 40, 640, 360}},
        {{100, 40, 640, 360}, {5, 300, 10, 60}, {105, 40, 10, 60}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scissorBoxInViewport(c.viewport, c.fromTop), c.expected);
    }
}

TEST(Matrix44, OrthoMapsTheBoxCornersOntoClipSpace)
{
    const Matrix44 ortho = Matrix44::makeOrtho(0, 1280, 720, 0, -1, 1);
    // Multiplies one matrix row with the column vector (x, y, z, 1), so column 3 is the
    // translation.
    auto apply = [&](float x, float y, float z, int row) {
        return ortho.at(row, 0) * x + ortho.at(row, 1) * y + ortho.at(row, 2) * z + ortho.at(row, 3);
    };
    EXPECT_FLOAT_EQ(apply(0, 0, 0, 0), -1.0f);
    EXPECT_FLOAT_EQ(apply(0, 0, 0, 1), 1.0f) << "top of the screen is +1 with bottom 720, top 0";
    EXPECT_FLOAT_EQ(apply(1280, 720, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(apply(1280, 720, 0, 1), -1.0f);
    EXPECT_FLOAT_EQ(apply(0, 0, 1, 2), -1.0f) << "z is scaled by -2 / (far - near)";
    EXPECT_FLOAT_EQ(ortho.m[12], -1.0f) << "translation lives in elements 12 to 14";
    EXPECT_FLOAT_EQ(ortho.m[15], 1.0f);
}

TEST(Matrix44, ProductAppliesTheRightOperandFirst)
{
    // Only x is followed: scale doubles it and move adds 3, two steps whose order shows in the
    // result.
    Matrix44 scale = Matrix44::identity();
    scale.at(0, 0) = 2.0f;
    Matrix44 move = Matrix44::identity();
    move.at(0, 3) = 3.0f;
    // x = 1: scale then move gives 5; move then scale gives 8.
    EXPECT_FLOAT_EQ((move * scale).at(0, 0) * 1 + (move * scale).at(0, 3), 5.0f);
    EXPECT_FLOAT_EQ((scale * move).at(0, 0) * 1 + (scale * move).at(0, 3), 8.0f);
    EXPECT_TRUE((Matrix44::identity() * move) == move);
}

} // namespace
} // namespace orlet::dw
