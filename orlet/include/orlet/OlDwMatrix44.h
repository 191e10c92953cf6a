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
    // as +y. Stand-in: the engine's drawing helpers plug in here.
    static Matrix44& makeLookAt(Matrix44& out, const std::array<float, 3>& eye, const std::array<float, 3>& target,
                                const std::array<float, 3>& up);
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
