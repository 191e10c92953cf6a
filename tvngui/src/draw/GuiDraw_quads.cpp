// Textured, gradient and filled quads, and the corner builder.
#include "GuiDraw.h"

#include <array>
#include <utility>

#include "GuiDrawGeometry.h"
#include "GuiDrawTarget.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "GuiDefaults.h"
#include "GuiImageResource.h"

namespace tvn::gui::GuiDraw {
namespace {

using orlet::dw::OlDwVertex;

// Set by setGradientColors and read by drawTexturedQuadPlain at the time of each draw. Until the
// first set both are all zero, which includes alpha.
GuiColor gradientColor1;
GuiColor gradientColor2;

OlDwVertex vertexAt(const Vector4& position, float u, float v, GuiColor color)
{
    OlDwVertex vertex;
    vertex.x = position[0];
    vertex.y = position[1];
    vertex.z = position[2];
    vertex.u = u;
    vertex.v = v;
    vertex.r = color.r;
    vertex.g = color.g;
    vertex.b = color.b;
    vertex.a = color.a;
    return vertex;
}

// Colours of P0, P1, P2, P3.
using CornerColors = std::array<GuiColor, 4>;

// Common end of the quad functions that queue something: they differ only in the UVs, shear and
// corner colours they pass. The scissor must be applied before the strip is added, and it is not
// put back afterwards, so it stays on the queue until something sets it again.
void queueQuad(Texture* texture, const GuiUvRect& uv, const GuiRectF& rect, const Matrix4& matrix,
               const GuiScissor& scissor, bool exact, float shear, const CornerColors& colors)
{
    const detail::Corners corners = detail::transformCorners(rect, matrix, shear, !exact);
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    detail::applyScissor(queue, scissor);
    // Strip order: the triangles are P0, P1, P2 and P1, P2, P3, sharing the P1-P2 diagonal.
    // Position, UV and colour of a corner must keep the same index.
    const OlDwVertex vertices[4] = {
        vertexAt(corners[0], uv.u0, uv.va, colors[0]),
        vertexAt(corners[1], uv.u0, uv.vb, colors[1]),
        vertexAt(corners[2], uv.u1, uv.va, colors[2]),
        vertexAt(corners[3], uv.u1, uv.vb, colors[3]),
    };
    queue.addTriangleStrip(vertices, 4, texture);
}

CornerColors uniform(GuiColor color)
{
    return {color, color, color, color};
}

// Whole texture for a region of all NaN, else a texel region.
GuiUvRect regionOrWhole(const Texture& texture, const GuiRectF& region)
{
    // Only all four NaN mean the whole texture here. A region of all zeros is divided like any
    // other and collapses to a single texture point, unlike in drawImageTexture, where zeros are
    // the marker.
    return detail::isAllNaN(region) ? GuiDefaults::fullUvRect() : detail::pixelRegionUv(texture, region);
}

// Held for the call so that the image's texture outlives the queuing.
orlet::dw::OlRefPtr<Texture> imageTexture(const GuiImageResource* image)
{
    // A null image gives an empty reference, so callers need just one test for both a missing
    // image and a missing texture.
    return image ? image->texture() : orlet::dw::OlRefPtr<Texture>();
}

} // namespace

void drawTexturedQuad(Texture* texture, const GuiUvRect& uv, const GuiRectF& rect, const Matrix4& matrix,
                      const GuiScissor& scissor, bool exact, float shear)
{
    // The environment's colour is read now and copied into the vertices, so a setDrawColor must
    // come before this call to affect the quad.
    queueQuad(texture, uv, rect, matrix, scissor, exact, shear, uniform(detail::drawColor()));
}

void drawTextureRegion(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                       const GuiScissor& scissor, bool exact, bool regionIsUv)
{
    if (regionIsUv) {
        // The fields are taken by position, so y0 serves as va, the v of the y1 edge: (0, 1, 1, 0)
        // is the same as fullUvRect. A null texture is passed on here, while the pixel path
        // returns early.
        drawTexturedQuad(texture, {region.x0, region.y0, region.x1, region.y1}, rect, matrix, scissor, exact, 0.0f);
        return;
    }
    drawTexturePixels(texture, region, rect, matrix, scissor, exact);
}

void drawTexturePixels(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                       const GuiScissor& scissor, bool exact)
{
    // A texel region means nothing without the texture's size.
    if (!texture) {
        return;
    }
    drawTexturedQuad(texture, regionOrWhole(*texture, region), rect, matrix, scissor, exact, 0.0f);
}

void drawTextureById(std::uint32_t textureName, const GuiUvRect& uv, const GuiRectF& rect, const Matrix4& matrix,
                     const GuiScissor& scissor, bool exact)
{
    orlet::dw::OlRefPtr<Texture> wrapped;
    // The size is given as 0 x 0, which works because the caller's UVs go through unchanged; a
    // texel region could not be divided by it.
    Texture::wrapGlTexture(wrapped, textureName, 0, 0);
    drawTexturedQuad(wrapped.get(), uv, rect, matrix, scissor, exact, 0.0f);
}

void drawImageTexture(const GuiImageResource* image, const GuiRectF& region, const GuiRectF& rect,
                      const Matrix4& matrix, float shear, const GuiScissor& scissor, bool exact)
{
    const orlet::dw::OlRefPtr<Texture> texture = imageTexture(image);
    if (!texture) {
        return;
    }
    // All zeros mark the whole texture here, not NaN as in regionOrWhole, so the two kinds of
    // caller can't swap their markers.
    const GuiUvRect uv =
        detail::isAllZero(region) ? GuiDefaults::fullUvRect() : detail::pixelRegionUv(*texture, region);
    drawTexturedQuad(texture.get(), uv, rect, matrix, scissor, exact, shear);
}

void drawImageTextureFlipped(const GuiImageResource* image, const GuiRectF& region, const GuiRectF& rect,
                             const Matrix4& matrix, float shear, const GuiScissor& scissor, bool exact)
{
    const orlet::dw::OlRefPtr<Texture> texture = imageTexture(image);
    if (!texture) {
        return;
    }
    // fullUvRect with va and vb exchanged, which turns the whole image upside down.
    GuiUvRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (!detail::isAllZero(region)) {
        uv = detail::pixelRegionUv(*texture, region);
        // Mirrors about the middle of the texture, not of the region: v values of 0.75 and 0.5
        // become 0.25 and 0.5.
        uv.va = 1.0f - uv.va;
        uv.vb = 1.0f - uv.vb;
    }
    drawTexturedQuad(texture.get(), uv, rect, matrix, scissor, exact, shear);
}

void drawTexturedQuadPlain(Texture* texture, const GuiUvRect& uv, const GuiRectF& rect, const Matrix4& matrix,
                           const GuiScissor& scissor, bool exact, bool horizontal)
{
    const GuiColor c1 = gradientColor1;
    const GuiColor c2 = gradientColor2;
    // Corner order P0 (x0, y1), P1 (x0, y0), P2 (x1, y1), P3 (x1, y0).
    const CornerColors colors = horizontal ? CornerColors{c1, c1, c2, c2} : CornerColors{c2, c1, c2, c1};
    // The gradient colours take the place of the environment's colour, which is not consulted on
    // this path.
    queueQuad(texture, uv, rect, matrix, scissor, exact, 0.0f, colors);
}

void drawTextureGradient(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                         const GuiScissor& scissor, bool horizontal, bool exact)
{
    if (!texture) {
        return;
    }
    drawTexturedQuadPlain(texture, regionOrWhole(*texture, region), rect, matrix, scissor, exact, horizontal);
}

void fillRect(const GuiRectF& rect, const Matrix4& matrix, GuiColor color, const GuiScissor& scissor, bool exact)
{
    // With no texture the UVs carry no information and stay zero; the colour comes from the
    // argument, not from the draw environment.
    queueQuad(nullptr, GuiUvRect{}, rect, matrix, scissor, exact, 0.0f, uniform(color));
}

void buildQuadVertices(const GuiRectF& rect, const Matrix4& matrix, void* context, QuadCallback callback)
{
    // Rounding is fixed on, so there is no `exact` choice here, and neither the draw queue nor the
    // scissor is touched.
    const detail::Corners corners = detail::transformCorners(rect, matrix, 0.0f, true);
    const std::array<std::pair<float, float>, 4> uvs = {{{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}};
    GuiQuadVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corners[i][0], corners[i][1], corners[i][2], uvs[i].first, uvs[i].second};
    }
    // The array lives on this stack frame, so the callback must copy any vertices it wants to
    // keep. `context` is handed through unread.
    callback(context, vertices, 4);
}

// Both colours stay in force for later gradient quads until the next call. Quads already queued
// keep theirs, since queueQuad writes the colours into the vertices.
void setGradientColors(GuiColor color1, GuiColor color2)
{
    gradientColor1 = color1;
    gradientColor2 = color2;
}

} // namespace tvn::gui::GuiDraw
