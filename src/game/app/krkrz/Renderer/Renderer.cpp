#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

RendererScreen& rendererScreenValues()
{
    static RendererScreen values;
    return values;
}

} // namespace

void Renderer::setWindowSize(std::int32_t width, std::int32_t height, float renderScale)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    RendererScreen& s = rendererScreenValues();
    const float scale = renderScale < 1.0f && renderScale > 0.0f ? renderScale : 1.0f;
    s.targetWidth = static_cast<std::int32_t>(static_cast<float>(width) * scale);
    s.targetHeight = static_cast<std::int32_t>(static_cast<float>(height) * scale);
    const bool wide = width * 9 == height * 16;
    s.contentWidth = wide ? width * 5 / 6 : width;
    s.contentOffsetX = wide ? width / 12 : 0;
    s.contentScaleX = static_cast<float>(s.contentWidth) / 800.0f;
    s.scaleY = static_cast<float>(height) / 600.0f;
    s.windowScaleX = static_cast<float>(width) / 800.0f;
    s.inverseContentScaleX = 800.0f / static_cast<float>(s.contentWidth);
    s.inverseScaleY = 600.0f / static_cast<float>(height);
}

const RendererScreen& Renderer::screen()
{
    return rendererScreenValues();
}

std::unique_ptr<FramebufferObject> Renderer::captureCurrentBuffer()
{
    return std::make_unique<FramebufferObject>(screen().targetWidth, screen().targetHeight);
}

std::unique_ptr<FramebufferObject> Renderer::captureOtherBuffer()
{
    return std::make_unique<FramebufferObject>(screen().targetWidth, screen().targetHeight);
}

} // namespace mirel::app::krkrz
