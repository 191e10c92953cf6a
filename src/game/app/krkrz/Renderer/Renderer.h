#pragma once
// The renderer's screen values (set when it is sized for a window), its
// screen buffers and captures, the stack of bound framebuffers and the draw
// record.
//
// Stand-in: the scenario renderer plugs in here; captures hold no pixels and
// every mesh draw is kept as a `DrawRecord` (the values a shader would get)
// until the record is cleared.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"

namespace mirel::app::krkrz {

struct RendererScreen {
    std::int32_t targetWidth = 800;
    std::int32_t targetHeight = 600;
    std::int32_t contentWidth = 800; // w x 5/6 for a 16:9 window, else w
    std::int32_t contentOffsetX = 0; // w / 12 for a 16:9 window, else 0
    float contentScaleX = 1.0f;      // cw / 800
    float scaleY = 1.0f;             // h / 600
    float windowScaleX = 1.0f;       // w / 800
    float inverseContentScaleX = 1.0f;
    float inverseScaleY = 1.0f;
};

// One mesh draw: the mesh, the framebuffer it went into and every value the
// shader was handed.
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

class Renderer {
public:
    // The values for a window of w x h pixels at a render scale (1 keeps the size).
    static void setWindowSize(std::int32_t width, std::int32_t height, float renderScale = 1.0f);
    static const RendererScreen& screen();
    // Ends the renderer: releases the built-in textures (the next request
    // makes them at the screen size of that time).
    static void Term();
    static std::int32_t framebufferWidth() { return screen().targetWidth; }
    static std::int32_t framebufferHeight() { return screen().targetHeight; }

    static std::unique_ptr<FramebufferObject> captureCurrentBuffer();
    static std::unique_ptr<FramebufferObject> captureOtherBuffer();
    // The current buffer of the screen's ping-pong pair.
    static FramebufferObject& currentScreenBuffer();
    // Whether a saved capture buffer exists (`FramebufferObject::captureScreen`).
    static bool hasSavedCapture();
    static void setSavedCapture(bool present);

    // Draws go into the framebuffer on top of the stack; with an empty stack
    // into the current screen buffer.
    static void bindFramebuffer(FramebufferObject& framebuffer);
    static void unbindFramebuffer();
    static FramebufferObject& boundFramebuffer();

    static void recordDraw(const ComponentMesh& mesh, const MeshDrawParams& params);
    static const std::vector<DrawRecord>& drawLog();
    // Empties the record; its storage is kept for the next frame.
    static void clearDrawLog();
};

} // namespace mirel::app::krkrz
