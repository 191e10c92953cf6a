#pragma once
// The pointer cursor a host hands to every GUI manager (shared). The GUI
// reads its sprite and state to draw it and fades it in and out as the
// pointer comes and goes.
//
// Stand-in: the engine's cursor (its sprites, marks and easing) plugs in
// here. The records hold only the fields the GUI reads; the engine's
// DrawCursor returns fixed records until then.
#include <cstdint>

namespace orlet::dw {
class OlTexture;
}

namespace tvn::gui {

// The cursor's image sheet.
struct GuiCursorSprite {
    orlet::dw::OlTexture* texture = nullptr; // may be null
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t chipWidth = 0; // pixels
    std::int32_t chipHeight = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    float opacityA = 1.0f;
    float opacityB = 1.0f;
};

// Where and how the cursor is drawn now.
struct GuiCursorState {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float opacity = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::int32_t chipIndex = 0;
};

class GuiCursor {
public:
    virtual ~GuiCursor() = default;

    // The first sprite, or null when the cursor has none.
    virtual const GuiCursorSprite* getSprite() const = 0;
    virtual const GuiCursorState* getState() const = 0;
    // Anything of the cursor is drawn with non-zero alpha.
    virtual bool isVisible() const = 0;
    // Hidden → visible (after the cursor's delay unless skipped).
    virtual void fadeIn(bool skipDelay) = 0;
    // Visible → hidden (after the cursor's delay unless skipped).
    virtual void fadeOut(bool skipDelay) = 0;
    // The per-frame step of the cursor's own animation; the manager's update
    // gives it while the focus cursor is not suspended.
    virtual void update(float seconds) = 0;
    virtual void setScreenSize(std::int32_t width, std::int32_t height) = 0;
    virtual void setLayoutScale(float scale) = 0;
};

} // namespace tvn::gui
