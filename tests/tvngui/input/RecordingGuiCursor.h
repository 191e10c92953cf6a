#pragma once
// A GuiCursor that keeps what the focus manager tells it: every call as a
// line, the positions it was given and its last alpha, with a base offset a
// test may set.
#include <cstdint>
#include <string>
#include <vector>

#include "NullGuiCursor.h"
#include "tvn/gui/GuiCursor.h"

namespace dravel::test {

class RecordingGuiCursor final : public dravel::test::NullGuiCursor {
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
    bool isVisible() const override { return shown; }
    void show(bool skipDelay) override
    {
        shown = true;
        calls.push_back("show " + std::to_string(skipDelay));
    }
    void hide(bool skipDelay) override
    {
        shown = false;
        calls.push_back("hide " + std::to_string(skipDelay));
    }
    void setPosition(float x, float y, float z, float w) override
    {
        positions.push_back({x, y, z, w});
        calls.emplace_back("setPosition");
    }
    void setNormalMode() override { calls.emplace_back("setNormalMode"); }
    void setWaitMode() override { calls.emplace_back("setWaitMode"); }
    void setAlpha(float value) override
    {
        alpha = value;
        calls.emplace_back("setAlpha");
    }
    tvn::gui::GuiCursorOffset getHotspot() const override { return offset; }
};

} // namespace dravel::test
