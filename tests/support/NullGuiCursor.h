#pragma once
// A GUI cursor whose every operation does nothing: the base of the tests'
// cursors, which override only what they record.
#include <cstdint>
#include <string_view>

#include "tvn/gui/GuiCursor.h"

namespace dravel::test {

class NullGuiCursor : public tvn::gui::GuiCursor {
public:
    void load(std::string_view, std::string_view, std::int32_t, std::int32_t) override {}
    bool hasVisual() const override { return true; }
    bool isVisible() const override { return false; }
    void show(bool) override {}
    void hide(bool) override {}
    void onResolution(std::int32_t, std::int32_t) override {}
    void update(float) override {}
    void setPosition(float, float, float, float) override {}
    void setNormalMode() override {}
    void setWaitMode() override {}
    float getAlpha() const override { return 1.0f; }
    void setAlpha(float) override {}
    tvn::gui::GuiCursorOffset getHotspot() const override { return {}; }
    void setScale(float) override {}
    const tvn::gui::GuiCursorSprite* firstImage() const override { return nullptr; }
    const tvn::gui::GuiCursorState* state() const override { return nullptr; }
};

} // namespace dravel::test
