#pragma once
// The arithmetic the world-matrix steps of the base node and of the widget
// node's 3-D perspective share: the thousandths rules for turns and factors
// and the inverse of an affine matrix.
#include <cmath>

#include "orlet/OlDwMatrix44.h"

namespace tvn::gui::node_transform {

inline constexpr float kRadiansPerDegree = 0.017453292f;

// A turn whose thousandths truncate to 0 is no turn (0 radians); the test is
// written on the magnitude so that no out-of-range value is converted.
inline float effectiveAngle(float degrees)
{
    return std::fabs(degrees * 1000.0f) >= 1.0f ? degrees * kRadiansPerDegree : 0.0f;
}

// A factor whose thousandths truncate to 1000.
inline bool isUnitFactor(float factor)
{
    const float thousandths = factor * 1000.0f;
    return thousandths >= 1000.0f && thousandths < 1001.0f;
}

// A length whose thousandths truncate to 0.
inline bool isZeroLength(float value)
{
    return std::fabs(value * 1000.0f) < 1.0f;
}

// The inverse of a matrix whose last row is (0, 0, 0, 1); false, `out`
// untouched, for any other matrix or a singular one.
inline bool invertAffine(const orlet::dw::Matrix44& m, orlet::dw::Matrix44& out)
{
    if (m.at(3, 0) != 0.0f || m.at(3, 1) != 0.0f || m.at(3, 2) != 0.0f || m.at(3, 3) != 1.0f) {
        return false;
    }
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), k = m.at(2, 2);
    const float c00 = e * k - f * h, c01 = f * g - d * k, c02 = d * h - e * g;
    const float det = a * c00 + b * c01 + c * c02;
    if (!(std::fabs(det) > 1e-12f)) {
        return false;
    }
    const float s = 1.0f / det;
    orlet::dw::Matrix44 r = orlet::dw::Matrix44::identity();
    r.at(0, 0) = c00 * s;
    r.at(0, 1) = (c * h - b * k) * s;
    r.at(0, 2) = (b * f - c * e) * s;
    r.at(1, 0) = c01 * s;
    r.at(1, 1) = (a * k - c * g) * s;
    r.at(1, 2) = (c * d - a * f) * s;
    r.at(2, 0) = c02 * s;
    r.at(2, 1) = (b * g - a * h) * s;
    r.at(2, 2) = (a * e - b * d) * s;
    for (int row = 0; row < 3; ++row) {
        r.at(row, 3) = -(r.at(row, 0) * m.at(0, 3) + r.at(row, 1) * m.at(1, 3) + r.at(row, 2) * m.at(2, 3));
    }
    out = r;
    return true;
}

} // namespace tvn::gui::node_transform
