// Clock-wipe sectors: straight triangles from the centre between the axis
// points of the circle, the last one ending at the hand.
#include "GuiDraw.h"

#include <cmath>
#include <numbers>

#include "GuiDrawGeometry.h"
#include "GuiDrawTarget.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "GuiImageResource.h"

namespace tvn::gui::GuiDraw {
namespace {

using orlet::dw::OlDwVertex;

constexpr double kQuarter = std::numbers::pi / 2.0;
// Two full turns at most.
constexpr int kMaxQuarter = 7;

struct LocalPoint {
    float x;
    float y;
};

struct SectorFrame {
    const Matrix4& matrix;
    float diameter;
    float half;
    bool flipX;
    bool flipY;
    float originU, originV, sizeU, sizeV;
    GuiColor color;
};

// Axis point k (mod 4) on the circle, clockwise from twelve o'clock with y
// growing downward.
LocalPoint axisPoint(int k, float radius)
{
    switch (k % 4) {
    case 0:
        return {0.0f, -radius};
    case 1:
        return {radius, 0.0f};
    case 2:
        return {0.0f, radius};
    default:
        return {-radius, 0.0f};
    }
}

// Flips move the position only; the texture is sampled at the unflipped
// point, which is what mirrors the picture.
OlDwVertex vertexAt(const SectorFrame& frame, LocalPoint p)
{
    const float px = (frame.flipX ? -p.x : p.x) + frame.half;
    const float py = (frame.flipY ? -p.y : p.y) + frame.half;
    const Vector4 position = detail::transformPoint(frame.matrix, px, py);
    OlDwVertex vertex;
    vertex.x = position[0];
    vertex.y = position[1];
    vertex.z = position[2];
    vertex.u = (p.x / frame.diameter + 0.5f) * frame.sizeU + frame.originU;
    vertex.v = (p.y / frame.diameter + 0.5f) * frame.sizeV + frame.originV;
    vertex.r = frame.color.r;
    vertex.g = frame.color.g;
    vertex.b = frame.color.b;
    vertex.a = frame.color.a;
    return vertex;
}

} // namespace

void drawTextureSector(Texture* texture, const GuiRectF& region, const GuiRectF& rect, const Matrix4& matrix,
                       const GuiScissor& scissor, float fraction, int flipX, int flipY)
{
    const float diameter = rect.x1 - rect.x0;
    if (!(diameter > 0.0f)) {
        return;
    }
    const float half = diameter / 2.0f;
    float originU = 0.0f, originV = 0.0f, sizeU = 1.0f, sizeV = 1.0f;
    if (!detail::isAllZero(region)) {
        // A texel region means nothing without the texture's size.
        if (!texture) {
            return;
        }
        const auto width = static_cast<float>(texture->getWidth());
        const auto height = static_cast<float>(texture->getHeight());
        originU = region.x0 / width;
        originV = region.y0 / height;
        sizeU = (region.x1 - region.x0) / width;
        sizeV = (region.y1 - region.y0) / height;
    }
    orlet::dw::OlDwQueue& queue = detail::drawQueue();
    detail::applyScissor(queue, scissor);
    const SectorFrame frame{matrix,  diameter, half,  flipX != 0, flipY != 0,
                            originU, originV,  sizeU, sizeV,      detail::drawColor()};

    const double sweep = static_cast<double>(fraction) * 2.0 * std::numbers::pi;
    const LocalPoint end{half * static_cast<float>(std::cos(sweep - kQuarter)),
                         half * static_cast<float>(std::sin(sweep - kQuarter))};
    const LocalPoint centre{0.0f, 0.0f};
    // A later quarter starts only when the hand is strictly past its axis
    // point: a sweep ending exactly on an axis would otherwise add an empty
    // triangle from that axis point to itself.
    for (int k = 0; k <= kMaxQuarter && (k == 0 || sweep > k * kQuarter); ++k) {
        const LocalPoint last = sweep >= (k + 1) * kQuarter ? axisPoint(k + 1, half) : end;
        const OlDwVertex triangle[3] = {vertexAt(frame, centre), vertexAt(frame, axisPoint(k, half)),
                                        vertexAt(frame, last)};
        queue.addTriangleStrip(triangle, 3, texture);
    }
}

void drawImageTextureSector(const GuiImageResource* image, const GuiRectF& region, const GuiRectF& rect,
                            const Matrix4& matrix, const GuiScissor& scissor, float fraction, int flipX, int flipY)
{
    if (!image || !image->texture()) {
        return;
    }
    // Held for the call so that the texture outlives the queuing.
    const orlet::dw::OlRefPtr<Texture> texture = image->texture();
    drawTextureSector(texture.get(), region, rect, matrix, scissor, fraction, flipX, flipY);
}

} // namespace tvn::gui::GuiDraw
