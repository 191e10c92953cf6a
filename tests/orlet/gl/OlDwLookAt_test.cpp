// The look-at view: the eye goes to the origin, the target onto -z and the
// up vector onto +y, as gluLookAt builds it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "orlet/OlDwMatrix44.h"

namespace {

using orlet::dw::Matrix44;

std::array<float, 4> transform(const Matrix44& m, std::array<float, 4> v)
{
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            out[row] += m.at(row, k) * v[k];
        }
    }
    return out;
}

void expectNear(const std::array<float, 4>& actual, const std::array<float, 4>& expected)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
    }
}

TEST(Matrix44, LookAtPlacesEyeTargetAndUp)
{
    Matrix44 view;
    // The GUI's camera: behind the screen plane, looking along +z, y down.
    EXPECT_EQ(&Matrix44::lookAt(view, {10, 20, -5}, {10, 20, 0}, {0, -1, 0}), &view);
    expectNear(transform(view, {10, 20, -5, 1}), {0, 0, 0, 1});
    expectNear(transform(view, {10, 20, 0, 1}), {0, 0, -5, 1});
    // Up (0, -1, 0) becomes +y; right-handed, so x stays x.
    expectNear(transform(view, {10, 17, -5, 1}), {0, 3, 0, 1});
    expectNear(transform(view, {12, 20, -5, 1}), {2, 0, 0, 1});

    // Off-axis: only the direction to the target matters, not its distance.
    Matrix44::lookAt(view, {0, 0, 0}, {3, 0, 0}, {0, 0, 1});
    expectNear(transform(view, {7, 0, 0, 1}), {0, 0, -7, 1});
    expectNear(transform(view, {0, 0, 2, 1}), {0, 2, 0, 1});
}

TEST(Matrix44, LookAtWithTheEyeOnTheTargetHasNoNaN)
{
    Matrix44 view;
    Matrix44::lookAt(view, {1, 2, 3}, {1, 2, 3}, {0, 1, 0});
    for (float value : view.m) {
        EXPECT_FALSE(std::isnan(value));
    }
}

} // namespace
