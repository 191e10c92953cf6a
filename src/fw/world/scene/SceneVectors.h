/*
 * Supplies the small vector and matrix-column helpers used by the cameras, the actors and the
 * world. The arithmetic works on x, y and z and returns a fourth component of 0, so a computed
 * position has to go through asPoint before it is stored. The column helpers, in contrast, carry
 * all four components unchanged.
 */
#pragma once
// Three-component arithmetic on the world's four-float vectors (the fourth
// component is 0 for directions, 1 for points).
#include <cmath>

#include "dravel/fw/world/scene/SceneObject.h"

namespace dravel::fw::world::scene::vectors {

// Leaves out the fourth component, so the 1 of a point does not distort lengths or angles.
inline float dot(const Vector4& a, const Vector4& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Right-handed order: x cross y gives z, and swapping the arguments flips the sign.
inline Vector4 cross(const Vector4& a, const Vector4& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0f};
}

inline Vector4 scaled(const Vector4& v, float s)
{
    return {v[0] * s, v[1] * s, v[2] * s, 0.0f};
}

// A point plus a direction also comes back with 0 in the fourth place.
inline Vector4 plus(const Vector4& a, const Vector4& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2], 0.0f};
}

inline Vector4 minus(const Vector4& a, const Vector4& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2], 0.0f};
}

inline float length(const Vector4& v)
{
    return std::sqrt(dot(v, v));
}

// A zero vector stays zero instead of turning into NaN.
inline Vector4 normalized(const Vector4& v)
{
    const float size = length(v);
    // (0, 3, 4) has size 5 and becomes (0, 0.6, 0.8).
    return size > 0.0f ? scaled(v, 1.0f / size) : Vector4{};
}

inline Vector4 asPoint(Vector4 v)
{
    v[3] = 1.0f;
    return v;
}

// Columns lie one after another in memory, so index 3 reads m[12] to m[15], the position. Indices
// 0, 1 and 2 are the right, up and forward axes. The index must be 0 to 3.
inline Vector4 column(const orlet::dw::Matrix44& m, int index)
{
    return {m.m[index * 4], m.m[index * 4 + 1], m.m[index * 4 + 2], m.m[index * 4 + 3]};
}

// The fourth component is written too, so axes should come in with 0 and the position with 1.
inline void setColumn(orlet::dw::Matrix44& m, int index, const Vector4& v)
{
    for (int i = 0; i < 4; ++i) {
        m.m[index * 4 + i] = v[i];
    }
}

} // namespace dravel::fw::world::scene::vectors
