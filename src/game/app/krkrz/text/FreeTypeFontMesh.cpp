/*
 * Turns a picture rectangle of a texture into triangles centred on the origin and passes them to
 * the mesh's vertex buffer. Both builders compute positions from the screen size and texture
 * coordinates from the picture, then end in setTriangles. The three-slice builder also reads the
 * mesh's own glyph size and repeat count, so these must be set before it runs.
 */
#include "game/app/krkrz/text/FreeTypeFontMesh.h"

#include <array>

#include "game/app/krkrz/Renderer/MeshVertex.h"

namespace mirel::app::krkrz {
namespace {

// Triangles, not the strip or line kinds.
constexpr std::int32_t kGlyphTriangles = 2;

// Two triangles in the glyph order: left-top, left-bottom, right-top,
// left-bottom, right-top, right-bottom.
void putGlyphQuad(MeshVertex* out, float left, float top, float right, float bottom, float u0, float v0, float u1,
                  float v1)
{
    out[0] = texturedVertex(left, top, u0, v0);
    out[1] = texturedVertex(left, bottom, u0, v1);
    out[2] = texturedVertex(right, top, u1, v0);
    out[3] = out[1];
    out[4] = out[2];
    out[5] = texturedVertex(right, bottom, u1, v1);
}

// Picture rectangles are in full-size pixels while the storage may be smaller, hence the second
// division: x = 128 in a 512-pixel storage at scale 2 gives 128 / 512 / 2 = 0.125.
float glyphU(const GlyphPicture& picture, float x)
{
    return x / picture.storageWidth / picture.scale;
}

float glyphV(const GlyphPicture& picture, float y)
{
    return y / picture.storageHeight / picture.scale;
}

} // namespace

GlyphComponentMesh::GlyphComponentMesh(std::int32_t screenWidth, std::int32_t screenHeight)
    : ComponentMesh(0), screenw_(screenWidth), screenh_(screenHeight)
{
    uniforms.primitive = kGlyphTriangles;
}

GlyphComponentMesh::~GlyphComponentMesh() = default;

void GlyphComponentMesh::setTriangles(const MeshVertex* vertices, std::size_t count)
{
    mutableVertices().assign(vertices, vertices + count);
    const auto bytes = static_cast<std::int64_t>(count * sizeof(MeshVertex));
    if (vbo() != 0) {
        uploadVertices(bytes, vertices);
    } else {
        resetVertexBuffer(bytes, vertices);
    }
}

void GlyphComponentMesh::buildPlainQuad(const GlyphPicture& picture)
{
    // Clip space is 2 units wide, so the half extent is width / screen width: 64 pixels on a
    // 1280-pixel screen give 0.05, and the quad from -0.05 to 0.05 covers 64 pixels.
    const float a = picture.width / static_cast<float>(screenw_);
    const float b = picture.height / static_cast<float>(screenh_);
    std::array<MeshVertex, 6> quad;
    putGlyphQuad(quad.data(), -a, b, a, -b, glyphU(picture, picture.x), glyphV(picture, picture.y),
                 glyphU(picture, picture.x + picture.width), glyphV(picture, picture.y + picture.height));
    setTriangles(quad.data(), quad.size());
}

void GlyphComponentMesh::buildThreeSliceQuad(const GlyphPicture& picture)
{
    const auto sw = static_cast<float>(screenw_);
    const auto sh = static_cast<float>(screenh_);
    const float halfWidth = static_cast<float>(width()) / sw;
    const float halfHeight = static_cast<float>(height()) / sh;
    // A third of one natural glyph width in clip units. With a glyph width of 30, a repeat of 4
    // and a 1200-pixel screen, the mesh is 120 pixels wide: the ends take 10 pixels each and the
    // middle third of the picture is stretched over the other 100.
    const float strip = 2.0f * static_cast<float>(glyphw_) / sw / 3.0f;
    const std::array<float, 4> xs{-halfWidth, -halfWidth + strip, halfWidth - strip, halfWidth};
    const float third = picture.width / 3.0f;
    const std::array<float, 4> us{glyphU(picture, picture.x), glyphU(picture, picture.x + third),
                                  glyphU(picture, picture.x + 2.0f * third),
                                  glyphU(picture, picture.x + picture.width)};
    const float v0 = glyphV(picture, picture.y);
    const float v1 = glyphV(picture, picture.y + picture.height);
    std::array<MeshVertex, 18> slices;
    for (std::size_t i = 0; i < 3; ++i) {
        putGlyphQuad(slices.data() + i * 6, xs[i], halfHeight, xs[i + 1], -halfHeight, us[i], v0, us[i + 1], v1);
    }
    setTriangles(slices.data(), slices.size());
}

} // namespace mirel::app::krkrz
