/*
 * Switches a queue to flat drawing in viewport pixels, with alpha blending and without depth,
 * culling or scissor, starting from the state the queue had before.
 */
#include "orlet/OlDwScreenState.h"

#include "orlet/OlDwApi.h"

namespace orlet::dw {
namespace {

// The blend mode that mixes by the source's alpha.
constexpr int kAlphaBlend = 5;

} // namespace

OlDwScreenState::OlDwScreenState(OlDwQueue& queue) : queue_(queue), saved_(queue.getState())
{
    const OlGlBox viewport = OlDwApi::getViewport();
    width_ = static_cast<float>(viewport.width);
    height_ = static_cast<float>(viewport.height);
    OlDwRenderState screen = saved_;
    // Height comes before 0 in the y pair, in glOrtho's argument order, which puts y = 0 at the
    // top edge and makes one unit one pixel.
    screen.transform = Matrix44::makeOrtho(0.0f, width_, height_, 0.0f, -1.0f, 1.0f);
    screen.colorMatrix = Matrix44::identity();
    screen.blendMode = kAlphaBlend;
    screen.depthTest = false;
    screen.depthWrite = false;
    screen.cullMode = 0;
    screen.scissorEnabled = false;
    queue_.setState(screen);
}

} // namespace orlet::dw
