#pragma once
// The GUI's drawing: textured and coloured quads, outlines, collision shapes
// and clock-wipe sectors, all handed to the shared draw queue.
//
// Every corner (x, y, 0, 1) is transformed with the matrix; unless `exact` is
// set the transformed x, y and z are rounded to whole pixels. Textured quads
// take the draw environment's colour; `scissor` is applied before queuing.
#include <cstdint>
#include <functional>

#include "GuiDrawTypes.h"
#include "tvn/gui/Matrix4.h"

namespace orlet::dw {
class OlTexture;
}

namespace tvn::gui {

class GuiImageResource;

// A corner as buildQuadVertices hands it out.
struct GuiQuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

namespace GuiDraw {

using Texture = orlet::dw::OlTexture;
using QuadCallback = std::function<void(void* context, const GuiQuadVertex* vertices, int count)>;

// `shear` is added to the x of P1 and P3 (the y0 edge) before the transform.
void drawTexturedQuad(Texture* texture, const GuiUvRect& uv, const GuiRectF& rect, const Matrix4& matrix,
                      const GuiScissor& scissor, bool exact, float shear);
// `region` is used as the UV rectangle when `regionIsUv`; else all four NaN
// means the whole texture and anything else is a pixel region.
void drawTextureRegion(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                       const GuiScissor& scissor, bool exact, bool regionIsUv);
void drawTexturePixels(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                       const GuiScissor& scissor, bool exact);
// A GL texture name of someone else's, wrapped for the call.
void drawTextureById(std::uint32_t textureName, const GuiUvRect& uv, const GuiRectF& rect, const Matrix4& matrix,
                     const GuiScissor& scissor, bool exact);
// A region of all four 0 is the whole texture; a missing image draws nothing.
void drawImageTexture(const GuiImageResource* image, const GuiRectF& region, const GuiRectF& rect,
                      const Matrix4& matrix, float shear, const GuiScissor& scissor, bool exact);
// As drawImageTexture with v mirrored.
void drawImageTextureFlipped(const GuiImageResource* image, const GuiRectF& region, const GuiRectF& rect,
                             const Matrix4& matrix, float shear, const GuiScissor& scissor, bool exact);
// Vertex colours from the gradient colours: colour 1 on the y0 edge and
// colour 2 on the y1 edge, or with `horizontal` on the x0 and x1 edges.
void drawTexturedQuadPlain(Texture* texture, const GuiUvRect& uv, const GuiRectF& rect, const Matrix4& matrix,
                           const GuiScissor& scissor, bool exact, bool horizontal);
void drawTextureGradient(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                         const GuiScissor& scissor, bool horizontal, bool exact);
void fillRect(const GuiRectF& rect, const Matrix4& matrix, GuiColor color, const GuiScissor& scissor, bool exact);

// Debug outlines; their corners are always rounded.
void drawCollisionTriangle(const GuiRectF& rect, const Matrix4& matrix, GuiColor color);
void drawCollisionHexagon(const GuiRectF& rect, const Matrix4& matrix, GuiColor color);
// The ellipse inscribed in the rectangle (its width sets the radius).
void drawCollisionCircle(const GuiRectF& rect, const Matrix4& matrix, GuiColor color);

// Clock wipe of a square image: the part swept clockwise from twelve o'clock
// by fraction × 2π, as triangles between the four axis points. Only the
// rectangle's width is used; its position comes from the matrix. A flip
// mirrors the positions, so the texture shows mirrored.
void drawTextureSector(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                       const GuiScissor& scissor, float fraction, int flipX, int flipY);
void drawImageTextureSector(const GuiImageResource* image, const GuiRectF& region, const GuiRectF& rect,
                            const Matrix4& matrix, const GuiScissor& scissor, float fraction, int flipX, int flipY);

// Calls `callback` once with the corners P0, P1, P2, P3, transformed and
// rounded, with UVs (0, 1), (0, 0), (1, 1), (1, 0). The callback must not be
// empty.
void buildQuadVertices(const GuiRectF& rect, const Matrix4& matrix, void* context, QuadCallback callback);

void setGradientColors(GuiColor color1, GuiColor color2);

} // namespace GuiDraw

namespace GuiRect {

// The rectangle's outline P0, P1, P3, P2, P0.
void drawColored(const GuiRectF& rect, const Matrix4& matrix, GuiColor color, bool exact);

} // namespace GuiRect

} // namespace tvn::gui
