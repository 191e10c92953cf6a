#pragma once
// The cursor a host hands to every GUI manager (shared). The GUI reads its
// first image and state to draw it, shows and hides it as the pointer comes
// and goes, and the focus manager places, moves and fades it over the focus.
// The operations stand in the order of the host cursor's table; the engine's
// is dravel::fw::frame::DrawCursor.
#include <cstdint>
#include <string_view>

namespace orlet::dw {
class OlTexture;
}

namespace tvn::gui {

// The cursor's image sheet as the GUI draws it.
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
    float angle = 0.0f; // radians; the GUI draws the cursor upright
};

// Four floats the cursor hands back as its picture's hotspot.
struct GuiCursorOffset {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

class GuiCursor {
public:
    // Reads the cursor's configuration for a width × height screen.
    virtual void load(std::string_view configDirectory, std::string_view configName, std::int32_t width,
                      std::int32_t height) = 0;
    // Anything to draw at all.
    virtual bool hasVisual() const = 0;
    // Anything of the cursor is drawn with non-zero alpha.
    virtual bool isVisible() const = 0;
    // Hidden → visible; `immediate` skips the cursor's delay.
    virtual void show(bool immediate) = 0;
    // Visible → hidden; `immediate` skips the cursor's delay.
    virtual void hide(bool immediate) = 0;
    virtual void onResolution(std::int32_t width, std::int32_t height) = 0;
    // The per-frame step of the cursor's own animation; the manager's update
    // gives it while the focus cursor is not suspended.
    virtual void update(float seconds) = 0;
    // The focus cursor's place: the translation row (x, y, z, w) of the
    // focus manager's current cursor matrix.
    virtual void setPosition(float x, float y, float z, float w) = 0;
    // The cursor starts travelling to a new place.
    virtual void setNormalMode() = 0;
    // The cursor has arrived and waits there.
    virtual void setWaitMode() = 0;
    virtual float getAlpha() const = 0;
    // Opacity from 0 to 1.
    virtual void setAlpha(float alpha) = 0;
    virtual GuiCursorOffset getHotspot() const = 0;
    virtual void setScale(float scale) = 0;
    // The first image, or null when the cursor has none.
    virtual const GuiCursorSprite* firstImage() const = 0;
    virtual const GuiCursorState* state() const = 0;
    virtual ~GuiCursor() = default;
};

// from + (to − from) × curve(x): the easing the host cursor's moves use. The
// curves are numbered one lower than the layouts' interpolation types, so
// there is no "None": 0 and any unknown number are linear.
float easeValue(std::int32_t type, float from, float to, float x);

} // namespace tvn::gui
