#pragma once
// The cursor a host hands to every GUI manager (shared). The GUI reads its
// sprite and state to draw it, shows and hides it as the pointer comes and
// goes, and the focus manager places, moves and fades it over the focus.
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

// Four floats the cursor hands back as its picture's base offset.
struct GuiCursorOffset {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

class GuiCursor {
public:
    virtual ~GuiCursor() = default;

    // The first sprite, or null when the cursor has none.
    virtual const GuiCursorSprite* getSprite() const = 0;
    virtual const GuiCursorState* getState() const = 0;
    // Anything of the cursor is drawn with non-zero alpha.
    virtual bool isVisible() const = 0;
    // Hidden → visible; a non-zero argument skips the cursor's delay.
    virtual void show(std::int32_t skipDelay) = 0;
    // Visible → hidden; a non-zero argument skips the cursor's delay.
    virtual void hide(std::int32_t skipDelay) = 0;
    // The per-frame step of the cursor's own animation; the manager's update
    // gives it while the focus cursor is not suspended.
    virtual void update(float seconds) = 0;
    // The focus cursor's place: the translation row (x, y, z, w) of the
    // focus manager's current cursor matrix.
    virtual void setPosition(float x, float y, float z, float w) = 0;
    // The cursor starts travelling to a new place.
    virtual void setMoving() = 0;
    // The cursor has arrived.
    virtual void setSettled() = 0;
    // Opacity from 0 to 1.
    virtual void setAlpha(float alpha) = 0;
    virtual GuiCursorOffset getOffset() const = 0;
    virtual void setScreenSize(std::int32_t width, std::int32_t height) = 0;
    virtual void setLayoutScale(float scale) = 0;
};

} // namespace tvn::gui
