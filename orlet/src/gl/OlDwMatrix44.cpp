/*
 * Builds and multiplies 4x4 float matrices for model, view and projection use. Elements are
 * addressed as at(row, column) and translation sits in column 3, so vectors are columns and in a *
 * b the right operand acts first. Most builders start from identity() and overwrite the cells they
 * need. Angles are in radians.
 */
#include "orlet/OlDwMatrix44.h"

#include <cmath>

namespace orlet::dw {

Matrix44 Matrix44::identity()
{
    // Only the diagonal is written here, so the default constructor has to leave the other cells
    // zero; makeOrtho() relies on this too.
    Matrix44 result;
    for (int i = 0; i < 4; ++i) {
        result.at(i, i) = 1.0f;
    }
    return result;
}

// Maps each range to -1..1, so the two ends of a pair must differ. With left 0 and right 800, x is
// scaled by 0.0025 and moved by -1: 800 lands on 1. Passing bottom 600 and top 0 flips y, so 0
// lands on 1 and 600 on -1.
Matrix44 Matrix44::makeOrtho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    Matrix44 result;
    result.at(0, 0) = 2.0f / (right - left);
    result.at(1, 1) = 2.0f / (top - bottom);
    result.at(2, 2) = -2.0f / (farZ - nearZ);
    result.at(0, 3) = -(right + left) / (right - left);
    result.at(1, 3) = -(top + bottom) / (top - bottom);
    result.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    result.at(3, 3) = 1.0f;
    return result;
}

// A positive quarter turn takes the y axis to z.
void Matrix44::rotationX(Matrix44& out, float radians)
{
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    out = identity();
    out.at(1, 1) = cs;
    out.at(2, 1) = sn;
    out.at(1, 2) = -sn;
    out.at(2, 2) = cs;
}

void Matrix44::rotationY(Matrix44& out, float radians)
{
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    out = identity();
    out.at(0, 0) = cs;
    // The minus sign sits below the diagonal here, unlike in the X and Z rotations: a positive
    // quarter turn takes z to x and x to -z.
    out.at(2, 0) = -sn;
    out.at(0, 2) = sn;
    out.at(2, 2) = cs;
}

// A positive quarter turn takes x to y.
Matrix44& Matrix44::makeRotationZ(Matrix44& out, float radians)
{
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    out = identity();
    out.at(0, 0) = cs;
    out.at(1, 0) = sn;
    out.at(0, 1) = -sn;
    out.at(1, 1) = cs;
    return out;
}

namespace {

using LookAtVector = std::array<float, 3>;

// The order of operands sets the sign: x cross y gives z, y cross x gives -z.
LookAtVector lookAtCross(const LookAtVector& a, const LookAtVector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float lookAtDot(const LookAtVector& a, const LookAtVector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector (eye on the target, or up along the view) stays zero
// instead of turning the whole view into NaN.
LookAtVector lookAtNormalized(const LookAtVector& v)
{
    const float length = std::sqrt(lookAtDot(v, v));
    if (length == 0.0f) {
        return v;
    }
    return {v[0] / length, v[1] / length, v[2] / length};
}

} // namespace

Matrix44& Matrix44::lookAt(Matrix44& out, const std::array<float, 3>& eye, const std::array<float, 3>& target,
                           const std::array<float, 3>& up)
{
    const LookAtVector forward = lookAtNormalized({target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]});
    const LookAtVector side = lookAtNormalized(lookAtCross(forward, up));
    // Needs no normalizing, since side and forward are unit vectors at right angles. If side is
    // zero, this is zero too.
    const LookAtVector trueUp = lookAtCross(side, forward);
    out = identity();
    for (int column = 0; column < 3; ++column) {
        out.at(0, column) = side[column];
        out.at(1, column) = trueUp[column];
        // The view looks down its negative z axis, hence the sign.
        out.at(2, column) = -forward[column];
    }
    // Moves the eye to the origin. With eye (0, 0, 5), target (0, 0, 0) and up (0, 1, 0), forward
    // is (0, 0, -1) and this column becomes (0, 0, -5), so the target lies 5 in front of the eye.
    out.at(0, 3) = -lookAtDot(side, eye);
    out.at(1, 3) = -lookAtDot(trueUp, eye);
    out.at(2, 3) = lookAtDot(forward, eye);
    return out;
}

Matrix44 Matrix44::makeScale(const std::array<float, 3>& scale)
{
    Matrix44 result = identity();
    for (int i = 0; i < 3; ++i) {
        result.at(i, i) = scale[i];
    }
    return result;
}

Matrix44 Matrix44::rotationBetween(const std::array<float, 3>& from, const std::array<float, 3>& to)
{
    // Both vectors must have unit length and must not be opposite, as h would then be 0. h is
    // twice the cosine of half the angle, which makes (x, y, z, w) a unit quaternion. From x to y:
    // h = 1.414, z = w = 0.707, so at(1, 0) becomes 1 and at(0, 0) becomes 0.
    const float h = std::sqrt(2.0f * (1.0f + lookAtDot(from, to)));
    const LookAtVector axis = lookAtCross(from, to);
    const float x = axis[0] / h;
    const float y = axis[1] / h;
    const float z = axis[2] / h;
    const float w = h / 2.0f;
    Matrix44 result = identity();
    result.at(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    result.at(0, 1) = 2.0f * (x * y - z * w);
    result.at(0, 2) = 2.0f * (x * z + y * w);
    result.at(1, 0) = 2.0f * (x * y + z * w);
    result.at(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    result.at(1, 2) = 2.0f * (y * z - x * w);
    result.at(2, 0) = 2.0f * (x * z - y * w);
    result.at(2, 1) = 2.0f * (y * z + x * w);
    result.at(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return result;
}

Matrix44 Matrix44::rotateBasis(const Matrix44& transform, const Matrix44& rotation)
{
    Matrix44 result = transform * rotation;
    for (int row = 0; row < 4; ++row) {
        // Puts back the original position, so a translation in rotation cannot move the object;
        // only its axes turn.
        result.at(row, 3) = transform.at(row, 3);
    }
    return result;
}

Matrix44& Matrix44::multiply(Matrix44& out, const Matrix44& left, const Matrix44& right)
{
    // The product goes through a temporary so out may alias an operand.
    out = left * right;
    return out;
}

// Row times column: the result applies b first, then a, so swapping the operands changes the
// outcome.
Matrix44 operator*(const Matrix44& a, const Matrix44& b)
{
    Matrix44 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.at(row, k) * b.at(k, column);
            }
            result.at(row, column) = sum;
        }
    }
    return result;
}

} // namespace orlet::dw
