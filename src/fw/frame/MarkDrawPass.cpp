/*
 * Queues the quads of one pass of screen marks and brackets them with the 2-D render state they
 * need. prepare has to run before fillBlack or drawCell: it sets the state and stores the screen
 * size that fillBlack covers. The draw calls only add triangle strips to the shared queue, and the
 * destructor flushes them and turns the scissor off.
 */
#include "fw/frame/MarkDrawPass.h"

#include <cmath>

#include "orlet/OlDwApi.h"
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwQueue.h"

namespace dravel::fw::frame {
namespace {

constexpr int kAlphaBlend = 5;

orlet::dw::OlDwVertex vertex(float x, float y, float u, float v, std::uint8_t grey, std::uint8_t alpha)
{
    orlet::dw::OlDwVertex corner;
    corner.x = x;
    corner.y = y;
    corner.u = u;
    corner.v = v;
    corner.r = corner.g = corner.b = grey;
    corner.a = alpha;
    return corner;
}

} // namespace

MarkDrawPass::~MarkDrawPass()
{
    // A pass in which nothing was prepared leaves the queue and the scissor untouched.
    if (!prepared_) {
        return;
    }
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();
    queue.flushExplicit();
    queue.setScissor(false, 0, 0, 0, 0);
    orlet::dw::OlDwApi::applyScissor(false, 0, 0, 0, 0);
}

void MarkDrawPass::prepare(std::int32_t screenWidth, std::int32_t screenHeight)
{
    // The size alone would not do: it starts at 0 × 0, so a first call with that size would skip
    // the set-up.
    if (prepared_ && screenWidth == width_ && screenHeight == height_) {
        return;
    }
    prepared_ = true;
    width_ = screenWidth;
    height_ = screenHeight;
    orlet::dw::OlDwQueue& queue = orlet::dw::OlDwQueue::getInstance();
    // Flushed before the state changes, so that geometry queued earlier does not pick up the
    // marks' state.
    queue.flushExplicit();
    queue.setColorMatrix(orlet::dw::Matrix44::identity());
    queue.setBlendMode(kAlphaBlend);
    queue.setDepthState(false, false);
    queue.setCullMode(0);
    orlet::dw::OlDwApi::setViewport(0, 0, screenWidth, screenHeight);
    // Bottom is the height and top is 0, which puts (0, 0) at the top left; on a 1280 × 720 screen
    // (1280, 720) is the bottom right.
    queue.setTransform(orlet::dw::Matrix44::makeOrtho(0.0f, static_cast<float>(screenWidth),
                                                      static_cast<float>(screenHeight), 0.0f, 1.0f, -1.0f));
}

void MarkDrawPass::fillBlack(std::uint8_t alpha)
{
    const auto w = static_cast<float>(width_);
    const auto h = static_cast<float>(height_);
    // Strip order: top left, top right, bottom left, bottom right. Swapping the last two would
    // cross the quad over itself.
    const orlet::dw::OlDwVertex corners[4] = {
        vertex(0.0f, 0.0f, 0.0f, 0.0f, 0, alpha), vertex(w, 0.0f, 1.0f, 0.0f, 0, alpha),
        vertex(0.0f, h, 0.0f, 1.0f, 0, alpha), vertex(w, h, 1.0f, 1.0f, 0, alpha)};
    orlet::dw::OlDwQueue::getInstance().addTriangleStrip(corners, 4, nullptr);
}

void MarkDrawPass::drawCell(orlet::dw::OlTexture* texture, const marks::CellUv& uv, float halfWidth, float halfHeight,
                            float angle, float x, float y, std::uint8_t alpha)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const auto place = [&](float px, float py, float u, float v) {
        // Turned about the origin first, then moved to (x, y). With y down a positive angle turns
        // clockwise: at a quarter turn the corner offset (10, 0) becomes (0, 10), below the
        // centre.
        return vertex(px * c - py * s + x, px * s + py * c + y, u, v, 255, alpha);
    };
    const orlet::dw::OlDwVertex corners[4] = {
        place(-halfWidth, -halfHeight, uv.left, uv.top), place(halfWidth, -halfHeight, uv.right, uv.top),
        place(-halfWidth, halfHeight, uv.left, uv.bottom), place(halfWidth, halfHeight, uv.right, uv.bottom)};
    orlet::dw::OlDwQueue::getInstance().addTriangleStrip(corners, 4, texture);
}

} // namespace dravel::fw::frame
