/*
 * Covers the screen with one untextured strip of four vertices, sized from the queue's screen
 * state, and flushes the queue so the colour does not wait for later drawing.
 */
#include "fw/frame/DrawUtil.h"

#include "orlet/OlDwQueue.h"
#include "orlet/OlDwScreenState.h"

namespace dravel::fw::frame::DrawUtil {

void drawScreenColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    auto& queue = orlet::dw::OlDwQueue::getInstance();
    const orlet::dw::OlDwScreenState screen(queue);
    const float width = screen.width();
    const float height = screen.height();

    orlet::dw::OlDwVertex corners[4];
    // The corners run in a Z: (0,0), (w,0), (0,h), (w,h). The strip's two triangles then share a
    // diagonal and fill the rectangle; going round the edge would not.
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
}

} // namespace dravel::fw::frame::DrawUtil
