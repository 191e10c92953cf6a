#pragma once
// An RGBA8 render target with its own full-screen mesh.
//
// Stand-in: the renderer's framebuffer plugs in here; it holds no pixels and
// counts what was drawn into it, so that tests see copies and captures.
#include <cstdint>
#include <memory>

#include "game/app/krkrz/Renderer/ComponentMesh.h"

namespace mirel::app::krkrz {

class FramebufferObject {
public:
    FramebufferObject(std::int32_t width, std::int32_t height, std::int32_t format = 0);
    FramebufferObject(const FramebufferObject&) = delete;
    FramebufferObject& operator=(const FramebufferObject&) = delete;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t format() const { return format_; }
    ComponentMesh& mesh() { return mesh_; }

    // Draws this framebuffer into `target`.
    void copyTo(FramebufferObject& target) const;
    // Draws the current screen buffer into this one, or the saved capture
    // buffer when asked and one exists.
    void captureScreen(bool useSaved);
    // A new framebuffer holding this one blurred by `amount` (its mesh's
    // `uniforms.defocus`).
    std::unique_ptr<FramebufferObject> makeDefocusedCopy(float amount) const;

    std::int32_t receivedCopies() const { return receivedCopies_; }
    std::int32_t screenCaptures() const { return screenCaptures_; }
    bool lastCaptureUsedSaved() const { return lastCaptureUsedSaved_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t format_;
    ComponentMesh mesh_{0};
    std::int32_t receivedCopies_ = 0;
    std::int32_t screenCaptures_ = 0;
    bool lastCaptureUsedSaved_ = false;
};

} // namespace mirel::app::krkrz
