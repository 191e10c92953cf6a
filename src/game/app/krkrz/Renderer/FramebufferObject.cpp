#include "game/app/krkrz/Renderer/FramebufferObject.h"

#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {

FramebufferObject::FramebufferObject(std::int32_t width, std::int32_t height, std::int32_t format)
    : width_(width), height_(height), format_(format)
{
}

void FramebufferObject::copyTo(FramebufferObject& target) const
{
    ++target.receivedCopies_;
}

void FramebufferObject::captureScreen(bool useSaved)
{
    ++screenCaptures_;
    lastCaptureUsedSaved_ = useSaved && Renderer::hasSavedCapture();
}

std::unique_ptr<FramebufferObject> FramebufferObject::makeDefocusedCopy(float amount) const
{
    auto copy = std::make_unique<FramebufferObject>(width_, height_, format_);
    copy->mesh_.uniforms.defocus = amount;
    return copy;
}

} // namespace mirel::app::krkrz
