#pragma once
// The cursor the engine draws itself when the mouse drives a pad-like cursor;
// the GUI gets it as its pointer cursor.
//
// Stand-in: the system sub-frames work plugs the real cursor in here (its
// images, animation and drawing from the configuration). Until then a cursor
// counts as loaded when its configuration file can be read; it has no sprite,
// so it draws nothing, and its fades change its opacity at once.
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

    const tvn::gui::GuiCursorSprite* getSprite() const override { return nullptr; }
    const tvn::gui::GuiCursorState* getState() const override { return &state_; }
    bool isVisible() const override { return state_.opacity > 0.0f; }
    void fadeIn(bool skipDelay) override;
    void fadeOut(bool skipDelay) override;
    // Nothing animates: the fades act at once.
    void update(float /*seconds*/) override {}
    void setScreenSize(std::int32_t width, std::int32_t height) override;
    void setLayoutScale(float scale) override { state_.scale = scale; }

private:
    bool loaded_ = false;
    int width_ = 0;
    int height_ = 0;
    tvn::gui::GuiCursorState state_;
};

} // namespace dravel::fw::frame
