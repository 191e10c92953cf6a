#include "game/app/vfx/VfxFrameRead.h"

#include <GL/glew.h>

#include <cstddef>

#include "orlet/OlDwApi.h"
#include "orlet/OlDwQueue.h"

namespace mirel::app::vfx {

bool readFrameInto(int x, int y, int width, int height, std::uint8_t* pixels)
{
    // No draw layer: a run without GL.
    if (width <= 0 || height <= 0 || pixels == nullptr || orlet::dw::OlDwApi::getDrawEnv() == nullptr) {
        return false;
    }
    // What is still queued belongs to the frame.
    orlet::dw::OlDwQueue::getInstance().flushExplicit();
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundFramebuffer);
    if (boundFramebuffer == 0) {
        glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return true;
}

std::vector<std::uint8_t> readFrame(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (!readFrameInto(x, y, width, height, pixels.data())) {
        return {};
    }
    return pixels;
}

void makeCaptureTexture(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& holder, const std::uint8_t* pixels, int width,
                        int height)
{
    orlet::dw::OlTexture::create(holder, orlet::dw::kTextureRgba8888, width, height, pixels, orlet::dw::kFilterLinear,
                                 orlet::dw::kWrapClamp);
}

} // namespace mirel::app::vfx
