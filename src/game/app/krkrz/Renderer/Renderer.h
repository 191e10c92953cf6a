#pragma once
// The renderer's screen values (set when it is sized for a window) and its
// screen captures.
//
// Stand-in: the scenario renderer plugs in here; captures hold no pixels.
#include <cstdint>
#include <memory>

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

class Renderer {
public:
    // The values for a window of w x h pixels at a render scale (1 keeps the size).
    static void setWindowSize(std::int32_t width, std::int32_t height, float renderScale = 1.0f);
    static const RendererScreen& screen();

    static std::unique_ptr<FramebufferObject> captureCurrentBuffer();
    static std::unique_ptr<FramebufferObject> captureOtherBuffer();
};

} // namespace mirel::app::krkrz
