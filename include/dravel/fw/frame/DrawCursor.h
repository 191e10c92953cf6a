#pragma once
// The cursor the engine draws itself: the pointer cursor when the mouse drives
// a pad-like cursor, and the focus cursor the GUI's focus manager places over
// the focused node.
//
// Stand-in: the system sub-frames' drawn cursor plugs in here (its images,
// animation, fades and base offset read from the configuration). Until then a
// cursor counts as loaded when its configuration file can be read; it has no
// sprite, so it draws nothing, its show and hide change its opacity at once,
// and its base offset is the origin.
#include <string>
#include <string_view>

#include "tvn/gui/GuiCursor.h"

namespace dravel::fw::frame {

class DrawCursor final : public tvn::gui::GuiCursor {
public:
    // Reads `workDir` + "/" + `configPath` (local file or pack entry).
    DrawCursor(std::string_view workDir, std::string_view configPath, int width, int height);

    bool isLoaded() const { return loaded_; }
    float scale() const { return state_.scale; }
    int width() const { return width_; }
    int height() const { return height_; }
    // What the focus manager last told it.
    const tvn::gui::GuiCursorOffset& position() const { return position_; }
    bool isMoving() const { return moving_; }
    float alpha() const { return alpha_; }

    const tvn::gui::GuiCursorSprite* getSprite() const override { return nullptr; }
    const tvn::gui::GuiCursorState* getState() const override { return &state_; }
    bool isVisible() const override { return state_.opacity > 0.0f; }
    void show(std::int32_t skipDelay) override;
    void hide(std::int32_t skipDelay) override;
    // Nothing animates: show and hide act at once.
    void update(float /*seconds*/) override {}
    void setPosition(float x, float y, float z, float w) override { position_ = {x, y, z, w}; }
    void setMoving() override { moving_ = true; }
    void setSettled() override { moving_ = false; }
    void setAlpha(float alpha) override { alpha_ = alpha; }
    tvn::gui::GuiCursorOffset getOffset() const override { return {}; }
    void setScreenSize(std::int32_t width, std::int32_t height) override;
    void setLayoutScale(float scale) override { state_.scale = scale; }

private:
    bool loaded_ = false;
    bool moving_ = false;
    int width_ = 0;
    int height_ = 0;
    float alpha_ = 1.0f;
    tvn::gui::GuiCursorOffset position_;
    tvn::gui::GuiCursorState state_;
};

} // namespace dravel::fw::frame
