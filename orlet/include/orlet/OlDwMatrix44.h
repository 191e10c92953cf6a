#pragma once
// 4x4 float matrix in OpenGL's column-major order (translation in elements
// 12 to 14), the layout handed to glUniformMatrix4fv.
#include <array>

namespace orlet::dw {

struct Matrix44 {
    std::array<float, 16> m{};

    static Matrix44 identity();
    // The OpenGL orthographic projection (as glOrtho builds it).
    static Matrix44 makeOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
    // Rotations by an angle in radians, counter-clockwise looking down the
    // axis towards the origin; each fills every element of out.
    static void rotationX(Matrix44& out, float radians);
    static void rotationY(Matrix44& out, float radians);
    static Matrix44& makeRotationZ(Matrix44& out, float radians);
    // The gluLookAt view: the eye at the origin looking down -z with `up`
    // as +y.
    static Matrix44& lookAt(Matrix44& out, const std::array<float, 3>& eye, const std::array<float, 3>& target,
                            const std::array<float, 3>& up);
    // diag(x, y, z, 1).
    static Matrix44 makeScale(const std::array<float, 3>& scale);
    // The rotation that turns unit vector `from` into unit vector `to`, by
    // the unit quaternion (from × to / h, h / 2) with h = sqrt(2 (1 + from·to)).
    // Opposite vectors have no single answer; callers keep them apart.
    static Matrix44 rotationBetween(const std::array<float, 3>& from, const std::array<float, 3>& to);
    // The first three columns of transform × rotation, with the position
    // column of `transform`: turns an object in place.
    static Matrix44 rotateBasis(const Matrix44& transform, const Matrix44& rotation);
    // out = left × right (right acts first); out may be either operand.
    static Matrix44& multiply(Matrix44& out, const Matrix44& left, const Matrix44& right);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    bool isIdentity() const { return *this == identity(); }
    bool operator==(const Matrix44& other) const = default;
};

// Column-vector product: (a * b) applied to v is a(b(v)).
Matrix44 operator*(const Matrix44& a, const Matrix44& b);

} // namespace orlet::dw
