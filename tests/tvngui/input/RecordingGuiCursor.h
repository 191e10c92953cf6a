#pragma once
// A GuiCursor that keeps what the focus manager tells it: every call as a
// line, the positions it was given and its last alpha, with a base offset a
// test may set.
#include <cstdint>
#include <string>
#include <vector>

#include "tvn/gui/GuiCursor.h"

namespace dravel::test {

class RecordingGuiCursor final : public tvn::gui::GuiCursor {
public:
    std::vector<std::string> calls;
    std::vector<tvn::gui::GuiCursorOffset> positions;
    tvn::gui::GuiCursorOffset offset;
    float alpha = -1.0f;
    bool shown = false;

    std::int32_t count(const std::string& call) const
    {
        std::int32_t n = 0;
        for (const std::string& line : calls) {
            n += line == call ? 1 : 0;
        }
        return n;
    }
    void clear()
    {
        calls.clear();
        positions.clear();
    }

    const tvn::gui::GuiCursorSprite* getSprite() const override { return nullptr; }
    const tvn::gui::GuiCursorState* getState() const override { return nullptr; }
    bool isVisible() const override { return shown; }
    void show(std::int32_t skipDelay) override
    {
        shown = true;
        calls.push_back("show " + std::to_string(skipDelay));
    }
    void hide(std::int32_t skipDelay) override
    {
        shown = false;
        calls.push_back("hide " + std::to_string(skipDelay));
    }
    void update(float) override {}
    void setPosition(float x, float y, float z, float w) override
    {
        positions.push_back({x, y, z, w});
        calls.emplace_back("setPosition");
    }
    void setMoving() override { calls.emplace_back("setMoving"); }
    void setSettled() override { calls.emplace_back("setSettled"); }
    void setAlpha(float value) override
    {
        alpha = value;
        calls.emplace_back("setAlpha");
    }
    tvn::gui::GuiCursorOffset getOffset() const override { return offset; }
    void setScreenSize(std::int32_t, std::int32_t) override {}
    void setLayoutScale(float) override {}
};

} // namespace dravel::test
