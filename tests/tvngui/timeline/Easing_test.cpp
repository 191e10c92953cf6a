#include <gtest/gtest.h>

#include <cmath>

#include "../../../tvngui/src/timeline/Easing.h"

namespace {

using tvn::gui::easeProgress;
using tvn::gui::easeValue;

TEST(Easing, CurvesAtSamplePoints)
{
    const struct {
        int type;
        float x;
        float expected;
    } cases[] = {
        {0, 0.7f, 0.0f},                             // None holds
        {1, 0.3f, 0.3f},                             // Linear
        {17, 0.3f, 0.3f},                            // beyond the table: linear
        {-1, 0.3f, 0.3f},                            //
        {2, 0.5f, 0.70710677f},                      // FastInSlowOut sin(π/4)
        {3, 0.5f, 0.29289323f},                      // SlowInFastOut
        {4, 0.25f, 0.14644662f},                     // SlowInSlowOut
        {5, 0.5f, 0.125f},                           // EasingIn
        {6, 0.5f, 0.875f},                           // EasingOut
        {7, 0.25f, 0.0625f},                         // EasingInOut, first half
        {7, 0.75f, 0.9375f},                         // second half
        {8, 0.5f, 0.234375f},                        // BounceIn = 1 − B(0.5)
        {9, 0.2f, 0.3025f},                          // BounceOut, first arc
        {9, 0.5f, 0.765625f},                        // second arc
        {9, 0.8f, 0.94f},                            // third arc
        {9, 0.95f, 0.98453125f},                     // fourth arc
        {10, 0.25f, 0.1171875f},                     // BounceInOut, first half
        {10, 0.75f, 0.8828125f},                     // second half
        {11, 0.6f, 0.2f},                            // CircleIn
        {12, 0.5f, 0.8660254f},                      // CircleOut
        {13, 0.25f, 0.0669873f},                     // CircleInOut
        {13, 0.75f, 0.9330127f},                     //
        {14, 1.0f, 1.0f},                            // ExponentialIn
        {14, 0.0f, 0.0009765625f}, {15, 0.1f, 0.5f}, // ExponentialOut
        {16, 0.25f, 0.015625f},                      // ExponentialInOut
        {16, 0.75f, 0.984375f},                      //
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(easeProgress(c.type, c.x), c.expected, 2e-6f) << "type " << c.type << " x " << c.x;
    }
}

TEST(Easing, EveryCurveRunsFromNearZeroToOne)
{
    for (int type = 1; type <= 16; ++type) {
        // The exponential curves stop 2^-10 short of their ends.
        EXPECT_NEAR(easeProgress(type, 1.0f), 1.0f, 1e-3f) << type;
        EXPECT_NEAR(easeProgress(type, 0.0f), 0.0f, 1e-3f) << type;
    }
}

// easeValue numbers the curves one lower and has no "None".
TEST(Easing, ValueUsesCurvesNumberedOneLower)
{
    for (int type = 0; type <= 15; ++type) {
        EXPECT_FLOAT_EQ(easeValue(type, 2.0f, 4.0f, 0.3f), 2.0f + 2.0f * easeProgress(type + 1, 0.3f)) << type;
    }
    EXPECT_FLOAT_EQ(easeValue(4, 0.0f, 1.0f, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(easeValue(16, 10.0f, 20.0f, 0.4f), 14.0f);
    EXPECT_FLOAT_EQ(easeValue(-3, 10.0f, 20.0f, 0.4f), 14.0f);
}

} // namespace
