#pragma once
// The 48-byte vertex every KAG mesh draws from: the shader programs point
// their attributes straight into a vector of these.
#include <array>
#include <cstddef>
#include <cstdint>

namespace mirel::app::krkrz {

struct MeshVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint32_t color = 0xFFFFFFFFu; // bytes red, green, blue, alpha in memory order
    float mu = 0.0f;                   // coordinate of the second texture
    float mv = 0.0f;
    std::array<std::uint32_t, 3> reserved{};
};

static_assert(sizeof(MeshVertex) == 48);
static_assert(offsetof(MeshVertex, x) == 0);
static_assert(offsetof(MeshVertex, u) == 16);
static_assert(offsetof(MeshVertex, color) == 24);
static_assert(offsetof(MeshVertex, mu) == 28);
static_assert(offsetof(MeshVertex, reserved) == 36);

// An opaque white vertex at z 0 with texture coordinates (u, v).
inline MeshVertex texturedVertex(float x, float y, float u, float v)
{
    MeshVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace mirel::app::krkrz
