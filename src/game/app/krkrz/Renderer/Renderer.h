#pragma once
// The KAG renderer: the module-wide screen values (the 800 x 600 virtual
// screen and the 16:9 content box mapped to the window), the four screen
// sized framebuffers with the ping-pong pair and its captures, the stack of
// bound framebuffers and a trace of mesh draws for headless checks.
// Everything runs on the GL thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"

namespace mirel::app::krkrz {

// The renderer's values, as Init sets them from the window size w x h.
struct RendererValues {
    float screenWidth = 800.0f; // W: w x renderScale
    float screenHeight = 600.0f;
    float renderScale = 1.0f;
    float contentOffsetX = 0.0f;
    float contentPerVirtualX = 1.0f;
    float contentPerVirtualY = 1.0f;
    float virtualPerContentX = 1.0f;
    float virtualPerContentY = 1.0f;
    float screenPerVirtualX = 1.0f;
    float screenPerVirtualY = 1.0f;
    float virtualPerScreenX = 1.0f;
    float virtualPerScreenY = 1.0f;
    float hdPerScreenX = 2.4f;
    float hdPerScreenY = 1.8f;
};

// The same values in the whole pixels the layer placement works with.
struct RendererScreen {
    std::int32_t targetWidth = 800;  // (int)W
    std::int32_t targetHeight = 600; // (int)H
    std::int32_t contentWidth = 800;
    std::int32_t contentOffsetX = 0;
    float contentScaleX = 1.0f; // contentPerVirtualX
    float scaleY = 1.0f;        // contentPerVirtualY
    float windowScaleX = 1.0f;  // screenPerVirtualX
    float inverseContentScaleX = 1.0f;
    float inverseScaleY = 1.0f;
};

// One mesh draw as the effect pass received it: the mesh, the framebuffer
// it went into and the values handed to the shader.
struct DrawRecord {
    const ComponentMesh* mesh = nullptr;
    const FramebufferObject* target = nullptr;
    std::string shader;
    MeshDrawParams params;
    std::array<float, 16> colorMatrix{};
    std::array<float, 4> colorVector{};
    MeshUniforms uniforms;
    MeshHazeValues haze;
    std::int32_t hazeWaveCount = 0;
    std::int32_t hazeLWaveCount = 0;
    HazeWaveList hazeWaves{};
    HazeWaveList hazeLWaves{};
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    IRenderer() = default;
    IRenderer(const IRenderer&) = delete;
    IRenderer& operator=(const IRenderer&) = delete;

    virtual void Init(std::uint16_t width, std::uint16_t height) = 0;
    virtual void Term() = 0;
    virtual void SwapScreenBuffers() = 0;
};

class Renderer final : public IRenderer {
public:
    // Sizes the renderer for a w x h window, resets the quake offset, sets
    // the GL state and makes the four screen buffers.
    void Init(std::uint16_t width, std::uint16_t height) override;
    // Releases the built-in textures and the four buffers; reports leaked
    // framebuffers.
    void Term() override;
    void SwapScreenBuffers() override;

    // The values of Init's sizing alone, without GL or buffers (layout
    // without a renderer: tools and headless checks).
    static void setWindowSize(std::int32_t width, std::int32_t height);
    static const RendererValues& values();
    static const RendererScreen& screen();
    static std::int32_t framebufferWidth() { return screen().targetWidth; }
    static std::int32_t framebufferHeight() { return screen().targetHeight; }
    // (int)W and (int)H as floats, the divisors of the clip-space arithmetic.
    static float intScreenWidth() { return static_cast<float>(screen().targetWidth); }
    static float intScreenHeight() { return static_cast<float>(screen().targetHeight); }
    // Releases the built-in textures and the buffers Init made (the body of Term).
    static void terminate();

    // 0 screen buffer, 1 text target, 2 game target.
    static std::int32_t renderTarget();
    static void setRenderTarget(std::int32_t target);
    static void unbindTargetBuffer();
    // Clears colour (r, g, b from 0-255, alpha 0) and depth of what is bound.
    static void clearBuffer(std::int32_t red, std::int32_t green, std::int32_t blue);

    static std::int32_t currentScreenIndex();
    // The screen buffer being drawn this frame; made on demand when Init has not run.
    static FramebufferObject& currentScreenBuffer();
    static FramebufferObject* screenBuffer(std::int32_t index);
    static FramebufferObject* lastScreenBuffer();
    static FramebufferObject* textTargetBuffer();
    static FramebufferObject* gameTargetBuffer();
    // New buffers (the caller owns them) holding a copy of the other or the
    // current screen buffer.
    static std::unique_ptr<FramebufferObject> captureOtherBuffer();
    static std::unique_ptr<FramebufferObject> captureCurrentBuffer();

    // Framebuffer mode asked for by the game and the one the screen pair has.
    static std::uint8_t requestedFramebufMode();
    static void setRequestedFramebufMode(std::uint8_t mode);
    static std::uint8_t currentFramebufMode();
    // Rebuilds each screen buffer whose mode differs from the requested one.
    static void applyFramebufMode();

    // The superpose buffer that the game-layer pass publishes while it draws
    // superposed layers; null when none.
    static FramebufferObject* superposeBuffer();
    static void setSuperposeBuffer(FramebufferObject* buffer);
    // Kept for callers that only say whether one is published: true
    // publishes the current screen buffer.
    static bool hasSavedCapture() { return superposeBuffer() != nullptr; }
    static void setSavedCapture(bool present);

    // The bind stack of FramebufferObject::bind / unbind.
    static std::vector<FramebufferObject*>& boundFramebufferStack();
    static std::atomic<std::int32_t>& liveFramebufferCount();
    // Binds and unbinds `framebuffer` (FramebufferObject::bind / unbind).
    static void bindFramebuffer(FramebufferObject& framebuffer);
    static void unbindFramebuffer();
    // The buffer on top of the stack, else the current screen buffer.
    static FramebufferObject& boundFramebuffer();

    // The trace of mesh draws (see DrawRecord), kept while the null GL
    // backend is installed and the trace is on (the default); cleared by the caller.
    static void setDrawTrace(bool on);
    static void recordDraw(const ComponentMesh& mesh, const MeshDrawParams& params);
    static const std::vector<DrawRecord>& drawLog();
    static void clearDrawLog();
};

} // namespace mirel::app::krkrz
