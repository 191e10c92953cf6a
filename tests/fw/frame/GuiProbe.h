#pragma once
// The engine's GUI manager made by the real GUI system, with a cursor that
// reports each GUI step: the cursor is stepped inside the manager's update,
// after the touch manager took this step's input and before it forgets it, so
// it sees what the host handed over for that step.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/GuiTouchManager.h"

namespace dravel::test {

class ProbeCursor : public tvn::gui::GuiCursor {
public:
    std::function<void(float seconds)> onUpdate;
    std::vector<std::string> fades;
    bool visible = false;

    const tvn::gui::GuiCursorSprite* getSprite() const override { return nullptr; }
    const tvn::gui::GuiCursorState* getState() const override { return nullptr; }
    bool isVisible() const override { return visible; }
    void fadeIn(bool skipDelay) override { fades.push_back(skipDelay ? "fadeIn skip" : "fadeIn"); }
    void fadeOut(bool skipDelay) override { fades.push_back(skipDelay ? "fadeOut skip" : "fadeOut"); }
    void update(float seconds) override
    {
        if (onUpdate) {
            onUpdate(seconds);
        }
    }
    void setScreenSize(std::int32_t, std::int32_t) override {}
    void setLayoutScale(float) override {}
};

// The GUI system with one manager and a probe cursor. Each GUI step adds a
// line: "update 0.01", then what the step brought: "touch KIND (X,Y)" per
// touch, "wheel V", "keyDown A", "keyUp B", "char C". The step's codes and
// value are consumed, so each line shows only its own step's input.
class GuiProbe {
public:
    explicit GuiProbe(int workers = 1)
        : gui(*tvn::gui::GuiSystem::getInstance(workers)), manager(*gui.createGuiManager())
    {
        cursor->onUpdate = [this](float seconds) { steps.push_back(describeStep(seconds)); };
        gui.setCursor(cursor);
    }
    ~GuiProbe() { tvn::gui::GuiSystem::destroyInstance(); }
    GuiProbe(const GuiProbe&) = delete;
    GuiProbe& operator=(const GuiProbe&) = delete;

    tvn::gui::GuiTouchManager& touches() const { return *manager.getTouchManager(); }

    tvn::gui::GuiSystem& gui;
    tvn::gui::GuiManager& manager;
    std::shared_ptr<ProbeCursor> cursor = std::make_shared<ProbeCursor>();
    std::vector<std::string> steps;

private:
    std::string describeStep(float seconds) const
    {
        char text[64];
        std::snprintf(text, sizeof text, "update %g", static_cast<double>(seconds));
        std::string line = text;
        tvn::gui::GuiTouchManager& in = touches();
        for (int i = 0; i < in.getTouchCount(); ++i) {
            const tvn::gui::GuiTouch& touch = *in.getTouch(i);
            std::snprintf(text, sizeof text, " touch %d (%g,%g)", touch.id, static_cast<double>(touch.x),
                          static_cast<double>(touch.y));
            line += text;
        }
        if (in.getInputValue() != 0.0f) {
            std::snprintf(text, sizeof text, " wheel %g", static_cast<double>(in.getInputValue()));
            line += text;
        }
        if (in.getCodeA() != -1) {
            line += " keyDown " + std::to_string(in.getCodeA());
        }
        if (in.getCodeB() != -1) {
            line += " keyUp " + std::to_string(in.getCodeB());
        }
        if (in.getCodeC() != -1) {
            line += " char " + std::to_string(in.getCodeC());
        }
        in.setInputValue(0.0f);
        in.setCodeA(-1);
        in.setCodeC(-1);
        return line;
    }
};

} // namespace dravel::test
