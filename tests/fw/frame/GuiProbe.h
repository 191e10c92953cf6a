#pragma once
// The engine's GUI manager made by the real GUI system, with a cursor that
// reports each GUI step: the cursor is stepped inside the manager's update,
// after the touch manager took this step's input and before it forgets it, so
// it sees what the host handed over for that step.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NullGuiCursor.h"
#include "tvn/gui/GuiCursor.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/GuiTouchManager.h"

namespace dravel::test {

class ProbeCursor : public dravel::test::NullGuiCursor {
public:
    std::function<void(float seconds)> onUpdate;
    std::vector<std::string> fades;
    bool visible = false;
    bool isVisible() const override { return visible; }
    void show(bool skipDelay) override { fades.push_back(skipDelay ? "show skip" : "show"); }
    void hide(bool skipDelay) override { fades.push_back(skipDelay ? "hide skip" : "hide"); }
    void update(float seconds) override
    {
        if (onUpdate) {
            onUpdate(seconds);
        }
    }
};

// The GUI system with one manager and a probe cursor. Each GUI step adds a
// line: "update 0.01", then what the step brought: "touch TYPE (X,Y)" per
// tracked touch that is not standing still (the manager's own hover touch
// follows the pointer, so a pointer event shows as it), "wheel V",
// "key KEY" for a key held and "keyUp B" for a key released. The touch
// manager forgets its frame's keys and amounts after the step, so each line
// shows only its own step's input.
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
    // The last step's masks (held, trigger, release, repeat, fifth) and
    // amounts (scroll x, y, aux x, y), which the step's end forgets.
    std::array<std::uint32_t, 5> lastMasks{};
    std::array<std::int32_t, 4> lastAmounts{};

private:
    std::string describeStep(float seconds)
    {
        char text[64];
        std::snprintf(text, sizeof text, "update %g", static_cast<double>(seconds));
        std::string line = text;
        const tvn::gui::GuiTouchManager& in = touches();
        lastMasks = {in.getHeldMask(), in.getTriggerMask(), in.getReleaseMask(), in.getRepeatMask(), in.getFifthMask()};
        lastAmounts = {in.getScrollX(), in.getScrollY(), in.getAuxX(), in.getAuxY()};
        for (int i = 0; i < in.getTouchCount(); ++i) {
            const tvn::gui::TouchRecord& touch = *in.getTouch(i);
            if (touch.type == tvn::gui::TouchType::Stationary) {
                continue;
            }
            std::snprintf(text, sizeof text, " touch %d (%d,%d)", static_cast<int>(touch.type), touch.x, touch.y);
            line += text;
        }
        if (in.getWheel() != 0.0f) {
            std::snprintf(text, sizeof text, " wheel %g", static_cast<double>(in.getWheel()));
            line += text;
        }
        if (in.getHeldKey() != -1) {
            line += " key " + std::to_string(in.getHeldKey());
        }
        if (in.getKeyUp() != -1) {
            line += " keyUp " + std::to_string(in.getKeyUp());
        }
        return line;
    }
};

} // namespace dravel::test
