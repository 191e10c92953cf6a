#pragma once
// An off-screen RGBA colour surface (no depth or stencil) with the mesh that
// draws its picture. Mode 1 adds a 60-pixel margin on every side. Binds and
// unbinds nest through the renderer's bound stack, each restoring the
// viewport it found. Every live instance is counted, so that the renderer's
// termination can report leaks.
#include <cstdint>
#include <memory>

#include "game/app/krkrz/Renderer/ComponentMesh.h"

namespace mirel::app::krkrz {

class FramebufferObject {
public:
    static constexpr std::int32_t kMarginSum = 120;

    FramebufferObject();
    // Made and created at once.
    FramebufferObject(std::int32_t width, std::int32_t height, std::uint8_t mode = 0);
    ~FramebufferObject();
    FramebufferObject(const FramebufferObject&) = delete;
    FramebufferObject& operator=(const FramebufferObject&) = delete;

    // Makes the colour texture, the mesh and the GL framebuffer. Without
    // GLEW or framebuffer support the buffer stays uncreated (fbID 0).
    void create(std::int32_t width, std::int32_t height, std::uint8_t mode);
    // False and nothing done when uncreated.
    bool bind();
    void unbind();
    // The repair for an unbind with nothing bound: logged, framebuffer 0 bound.
    static void unbindEmptyStack();

    // Draws this buffer's picture into `target`.
    void copyTo(FramebufferObject& target);
    // Draws the published superpose buffer (when asked and one exists), else
    // the current screen buffer, into this one.
    void captureScreen(bool useSuperpose);
    // A new buffer holding this picture drawn through "defocus"; this
    // buffer's mesh keeps the defocus settings.
    std::unique_ptr<FramebufferObject> makeDefocusedCopy(float offset) const;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t bufferWidth() const { return bufferWidth_; }
    std::int32_t bufferHeight() const { return bufferHeight_; }
    std::int32_t textureWidth() const { return textureWidth_; }
    std::int32_t textureHeight() const { return textureHeight_; }
    std::uint32_t fbID() const { return fbID_; }
    std::uint8_t mode() const { return mode_; }
    std::uint8_t format() const { return mode_; }
    ComponentMesh& mesh() { return *mesh_; }
    const std::shared_ptr<ComponentTexture>& texture() const { return texture_; }
    // The viewport bind saved (zeros while unbound).
    const std::int32_t* oldViewport() const { return oldViewport_; }

    // How many copies this buffer received and screens it captured, and
    // whether the last capture took the superpose buffer.
    std::int32_t receivedCopies() const { return receivedCopies_; }
    std::int32_t screenCaptures() const { return screenCaptures_; }
    bool lastCaptureUsedSaved() const { return lastCaptureUsedSaved_; }

private:
    // Binds this buffer and draws `source`'s mesh into it as a capture does.
    void drawFrom(ComponentMesh& source);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t bufferWidth_ = 0;
    std::int32_t bufferHeight_ = 0;
    std::int32_t textureWidth_ = 0;
    std::int32_t textureHeight_ = 0;
    std::uint32_t fbID_ = 0;
    std::unique_ptr<ComponentMesh> mesh_;
    std::shared_ptr<ComponentTexture> texture_;
    std::int32_t oldViewport_[4] = {0, 0, 0, 0};
    std::uint8_t mode_ = 0;
    std::int32_t receivedCopies_ = 0;
    std::int32_t screenCaptures_ = 0;
    bool lastCaptureUsedSaved_ = false;
};

} // namespace mirel::app::krkrz
