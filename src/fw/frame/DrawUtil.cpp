#include "dravel/fw/frame/DrawUtil.h"

#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"

namespace dravel::fw::frame::DrawUtil {
namespace {

// The blend mode that mixes by the source's alpha.
constexpr int kAlphaBlend = 5;

void applyState(orlet::dw::OlDwQueue& queue, const orlet::dw::OlDwRenderState& state)
{
    queue.setTransform(state.transform);
    queue.setColorMatrix(state.colorMatrix);
    queue.setBlendMode(state.blendMode);
    queue.setDepthState(state.depthTest, state.depthWrite);
    queue.setCullMode(state.cullMode);
    queue.setScissor(state.scissorEnabled, state.scissorX, state.scissorY, state.scissorWidth,
                     state.scissorHeight);
}

} // namespace

void drawScreenColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    auto& queue = orlet::dw::OlDwQueue::getInstance();
    const orlet::dw::OlDwRenderState saved = queue.getState();
    const orlet::dw::OlGlBox viewport = orlet::dw::OlDwApi::getViewport();
    const auto width = static_cast<float>(viewport.width);
    const auto height = static_cast<float>(viewport.height);
    orlet::dw::OlDwRenderState fill = saved;
    fill.transform = orlet::dw::Matrix44::makeOrtho(0.0f, width, height, 0.0f, -1.0f, 1.0f);
    fill.colorMatrix = orlet::dw::Matrix44::identity();
    fill.blendMode = kAlphaBlend;
    fill.depthTest = false;
    fill.depthWrite = false;
    fill.cullMode = 0;
    fill.scissorEnabled = false;
    applyState(queue, fill);

    orlet::dw::OlDwVertex corners[4];
    const float xs[] = {0.0f, width, 0.0f, width};
    const float ys[] = {0.0f, 0.0f, height, height};
    for (int i = 0; i < 4; ++i) {
        corners[i].x = xs[i];
        corners[i].y = ys[i];
        corners[i].r = red;
        corners[i].g = green;
        corners[i].b = blue;
        corners[i].a = alpha;
    }
    queue.addTriangleStrip(corners, 4, nullptr);
    queue.flushExplicit();
    applyState(queue, saved);
}

} // namespace dravel::fw::frame::DrawUtil
