// The three draw operations of ComponentMesh: each composes a model matrix
// from its position or matrix, the Kag module's quake offset and a pivot,
// sets depth and blending and hands the mesh to the effect pass.
#include "game/app/krkrz/Renderer/ComponentMesh.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/Renderer/ColorMath.h"
#include "game/app/krkrz/Renderer/EffectPass.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"

namespace mirel::app::krkrz {
namespace {

using Matrix16 = std::array<float, 16>;

// Column-major, as GL reads it: elements 12 to 14 form the last column, so a point multiplied by
// this matrix moves by (x, y, z).
Matrix16 translation(float x, float y, float z)
{
    Matrix16 m = kIdentityMatrix;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Equals M x S(x, y, 1): the scale acts on the mesh's own coordinates before the rest of M, and
// the translation in elements 12 to 14 stays as it was.
void scaleColumns(Matrix16& m, float x, float y)
{
    for (std::size_t i = 0; i < 4; ++i) {
        m[i] *= x;
        m[4 + i] *= y;
    }
}

// Enlarges the picture with the quake's amplitude, so that its edges stay
// outside the window while it shakes.
void applyQuakeZoom(Matrix16& m, std::int32_t width, std::int32_t height)
{
    // The larger of the two amplitudes serves both axes, sign dropped. With a quake of (-8, 4) and
    // a mesh 800 wide, q is 8 and zoomX is 1.01; a side of 0 keeps its zoom at 1 instead of
    // dividing by zero.
    const float q = static_cast<float>(std::max(std::abs(Kag::quakeX()), std::abs(Kag::quakeY())));
    const float zoomX = width != 0 ? 1.0f + q / static_cast<float>(width) : 1.0f;
    const float zoomY = height != 0 ? 1.0f + 1.775f * q / static_cast<float>(height) : 1.0f;
    scaleColumns(m, zoomX, zoomY);
}

// M x T(p) x R x T(-p), p given in window pixels around the centre.
void rotateAboutPivot(Matrix16& m, float px, float py, const Matrix16& rotation)
{
    // Both axes are divided by the screen width because the vertices use one unit for x and y;
    // dividing ty by the height would move the pivot away from its point on the picture.
    const float tx = 2.0f * px / Renderer::intScreenWidth();
    const float ty = 2.0f * py / Renderer::intScreenWidth();
    const Matrix16 there = translation(tx, ty, 0.0f);
    const Matrix16 back = translation(-tx, -ty, 0.0f);
    Matrix16::value_type result[16];
    // The rightmost factor reaches a point first: it moves the pivot to the origin, the rotation
    // follows, then the pivot goes back. The later products write over their own left operand, so
    // this relies on Matrix4::multiply accepting that.
    Matrix4::multiply(result, m.data(), there.data());
    Matrix4::multiply(result, result, rotation.data());
    Matrix4::multiply(result, result, back.data());
    std::copy(result, result + 16, m.begin());
}

} // namespace

// Touches only the first `count` vertices, so `count` must not exceed the size of the list; the
// callers pass the full size or a clamped one.
void ComponentMesh::recolor(std::size_t count, std::uint32_t color)
{
    // No program draws from the buffer object (each reads the vertex list),
    // so a draw sends it again only when its colour changed a vertex.
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (vertices_[i].color != color) {
            vertices_[i].color = color;
            changed = true;
        }
    }
    if (changed) {
        refreshBuffer();
    }
}

void ComponentMesh::draw(const MeshDrawParams& params)
{
    // Recorded ahead of the empty check, so a mesh without vertices still shows up as a draw
    // although nothing reaches the effect pass.
    Renderer::recordDraw(*this, params);
    if (vertices_.empty()) {
        return;
    }
    const float w = Renderer::intScreenWidth();
    const std::array<float, 3> p = params.hasPosition ? params.position : std::array<float, 3>{};
    // The window spans 2 units across its width: at 800 pixels a position of 100 becomes 0.25. y
    // is divided by the width too, which keeps the picture's proportions.
    float x = 2.0f * (p[0] + offsetX) / w;
    // Layer y grows downwards.
    float y = -2.0f * (p[1] + offsetY) / w;
    const float z = (p[2] + offsetZ) / 65535.0f;
    // Either of the two uniforms or the flag holds the mesh still. The quake goes in without the
    // factor 2 of positions: on an 800-wide screen 8 adds 0.01, where a position of 8 gives 0.02.
    if (!uniforms.noQuake && !uniforms.noQuakeOnce && (params.flags & kDrawNoQuake) == 0) {
        x += static_cast<float>(Kag::quakeX()) / w;
        y += static_cast<float>(Kag::quakeY()) / Renderer::intScreenHeight();
    }
    recolor(vertices_.size(), params.color);

    const float position[3] = {x, y, z};
    Matrix16 m{};
    // Zero angles leave the rotation out: the same matrix without three products.
    const bool rotated = params.rotation[0] != 0.0f || params.rotation[1] != 0.0f || params.rotation[2] != 0.0f;
    Matrix4::makeTransform(m.data(), position, rotated ? params.rotation.data() : nullptr, params.scale.data());
    if ((params.flags & kDrawQuakeZoom) != 0) {
        applyQuakeZoom(m, width(), height());
    }
    if (params.hasPivot && textures_[0]) {
        // The pivot is given on the 800-wide virtual screen.
        const float k = w / 800.0f;
        const float ps = params.originScale;
        const auto halfW = static_cast<float>(width()) / 2.0f;
        const auto fh = static_cast<float>(height());
        // Turns a pivot measured from the top left corner into an offset from the mesh centre with
        // y upwards. For a screen 1600 wide (k = 2), a 400 x 200 mesh, pivot (150, 20) and ps = 1,
        // this gives px = 100 and py = 60. The factor ps is needed because the mesh is scaled
        // before it turns, which moves the pivot point along with it.
        const float px = (k * params.pivot[0] - halfW) * ps;
        const float py = (fh - k * params.pivot[1] - fh / 2.0f) * ps;
        Matrix16 rotation = kIdentityMatrix;
        Matrix4::rotateZ(rotation.data(), rotation.data(), params.angle);
        rotateAboutPivot(m, px, py, rotation);
        // Comes after the rotation in code and so acts before it on the vertices, about the mesh's
        // origin.
        scaleColumns(m, ps, ps);
    }
    drawMeshEffects(*this, m.data(), params.flags);
}

void ComponentMesh::drawWithMatrix(std::int32_t blend, const float* matrix, std::uint32_t color, const float* pivot,
                                   float angle, float pivotScale, std::uint32_t flags)
{
    RendererGL::setBlendMode(blend);
    // Stays off when this method returns from its own steps; nothing here turns the depth test on
    // again.
    GlBackend::current().disable(GL_DEPTH_TEST);
    // Reaches at most the first four vertices, and the clamp keeps a shorter list within bounds.
    recolor(std::min<std::size_t>(vertices_.size(), 4), color);
    Matrix16 m = kIdentityMatrix;
    if ((flags & kDrawNoQuake) == 0) {
        m = translation(static_cast<float>(Kag::quakeX()) / Renderer::intScreenWidth(),
                        static_cast<float>(Kag::quakeY()) / Renderer::intScreenHeight(), 0.0f);
    }
    if ((flags & kDrawQuakeZoom) != 0) {
        applyQuakeZoom(m, width(), height());
    }
    if (matrix != nullptr) {
        // The quake and zoom stand to the left of the caller's matrix, so they act on the picture
        // already placed: the shake is in screen directions and the zoom grows from the window's
        // centre.
        Matrix4::multiply(m.data(), m.data(), matrix);
    }
    if (pivot != nullptr) {
        const float k = Renderer::intScreenWidth() / 800.0f;
        const auto fh = static_cast<float>(height());
        const float px = k * pivot[0] - static_cast<float>(width()) / 2.0f;
        const float py = fh - k * pivot[1] - fh / 2.0f;
        Matrix16 rotation = kIdentityMatrix;
        Matrix4::rotateZ(rotation.data(), rotation.data(), angle);
        // Here the scale sits between the two pivot translations, so the pivot stays fixed while
        // the picture grows around it. That is why px and py carry no scale factor, unlike in
        // draw.
        scaleColumns(rotation, pivotScale, pivotScale);
        rotateAboutPivot(m, px, py, rotation);
    }
    drawEffects(*this, m.data(), flags);
}

void ComponentMesh::drawRect(const float* matrix, float x, float y, float w, float h, std::uint32_t color,
                             std::int32_t blend, std::uint32_t flags)
{
    RendererGL::setBlendMode(blend);
    const ComponentTexture* t = textures_[0].get();
    // The storage width is a divisor below. Without a usable texture no new quad is uploaded, but
    // the draw at the end still takes place.
    if (t != nullptr && t->storageWidth() != 0) {
        // Moves the origin from the window's top left corner to its centre and turns y upwards. On
        // an 800 x 600 screen, x = 100 and y = 50 give left = -300 and top = 250, which become
        // -0.75 and 0.625 in the vertex.
        const float left = x - Renderer::intScreenWidth() / 2.0f;
        const float top = Renderer::intScreenHeight() / 2.0f - y;
        const float xs[4] = {left, left, left + w, left + w};
        const float ys[4] = {top, top - h, top, top - h};
        float u0 = 0.0f;
        // The picture fills only part of the storage: 300 pixels in 512 end at u = 0.586. Going up
        // to 1 would show the padding.
        float u1 = static_cast<float>(t->width()) / static_cast<float>(t->storageWidth());
        float v0 = 0.0f;
        float v1 = static_cast<float>(t->height()) / static_cast<float>(t->storageHeight());
        if ((flipMask & kFlipLeftRight) != 0) {
            // Swapping the ends mirrors within the picture's part of the storage, so a flip brings
            // in no padding either.
            std::swap(u0, u1);
        }
        if ((flipMask & kFlipTopBottom) != 0) {
            std::swap(v0, v1);
        }
        // Same corner order as xs and ys: top left, bottom left, top right, bottom right. The four
        // arrays have to change together.
        const float us[4] = {u0, u0, u1, u1};
        const float vs[4] = {v0, v1, v0, v1};
        std::array<MeshVertex, 4> quad{};
        for (std::size_t i = 0; i < 4; ++i) {
            quad[i].x = xs[i] * 2.0f / Renderer::intScreenWidth();
            quad[i].y = ys[i] * 2.0f / Renderer::intScreenWidth();
            quad[i].u = us[i];
            quad[i].v = vs[i];
            quad[i].color = color;
        }
        uploadQuad(quad);
    }
    Matrix16 m = translation(static_cast<float>(Kag::quakeX()) / Renderer::intScreenWidth(),
                             static_cast<float>(Kag::quakeY()) / Renderer::intScreenHeight(), 0.0f);
    if (matrix != nullptr) {
        Matrix4::multiply(m.data(), m.data(), matrix);
    }
    if ((flags & kDrawQuakeZoom) != 0) {
        // Applied to the right of the caller's matrix, so the enlargement happens in the quad's
        // own coordinates before that matrix acts; drawWithMatrix has it the other way round.
        applyQuakeZoom(m, width(), height());
    }
    drawEffects(*this, m.data(), flags);
}

// Converts and forwards to the float version. The four coordinates should share one type, since a
// mix of int and float fits neither overload better.
void ComponentMesh::drawRect(const float* matrix, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                             std::uint32_t color, std::int32_t blend, std::uint32_t flags)
{
    drawRect(matrix, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), color,
             blend, flags);
}

} // namespace mirel::app::krkrz
