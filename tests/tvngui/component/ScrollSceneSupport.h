#pragma once
// Scroll views for tests: the fixture frame (300 x 300 over a 900 x 2000
// view, both bars, a touch surface "hit"), a driver that runs whole frames
// of a fixed step with scripted touches, wheel amounts, input words and pad
// keys, and recorders for the scroll view's listeners and the manager's
// scroll notification.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ComponentSceneSupport.h"
#include "Fixtures.h"
#include "SceneFinger.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiEventListener.h"
#include "tvn/gui/IGuiMonitor.h"
#include "../../../tvngui/src/component/IGuiScrollviewBehavior.h"
#include "../../../tvngui/src/component/ScrollbarComponentNode.h"
#include "../../../tvngui/src/component/ScrollviewComponentNode.h"
#include "../touch/ScriptedTouchDriver.h"

namespace dravel::test::scroll {

inline constexpr float kFrameSize = 300.0f;
inline constexpr float kViewWidth = 900.0f;
inline constexpr float kViewHeight = 2000.0f;

// A fixture layout of gui/scroll ("view_frame", or "view_grown": a view
// designed 300 x 300 grown to 300 x 2000 by its content, without bars) with
// `properties` added after its own (give settings it lacks).
inline std::string frameLayout(const std::string& properties = {}, const std::string& fixture = "view_frame")
{
    std::string xml = readFixture("gui/scroll/" + fixture + ".gut");
    const std::string end = "</ScrollviewComponentNode>";
    xml.insert(xml.rfind(end), properties);
    return xml;
}

// Every listener call as one line: "area 300,300,900,2000",
// "scrolled 0,0.5", "began", "ended", "input 1,2,3", "target a->b".
class ScrollRecorder : public tvn::gui::IGuiScrollviewBehavior {
public:
    using Face = tvn::gui::IGuiScrollviewComponent;

    void onScrollAreaChanged(Face* /*node*/, float fw, float fh, float cw, float ch) override
    {
        lines.push_back("area " + num(fw) + "," + num(fh) + "," + num(cw) + "," + num(ch));
    }
    void onScrolled(Face* /*node*/, float rx, float ry) override
    {
        lines.push_back("scrolled " + num(rx) + "," + num(ry));
        ratios.push_back({rx, ry});
    }
    void onTouchBegan(Face* /*node*/) override { lines.push_back("began"); }
    void onScrollEnded(Face* /*node*/) override { lines.push_back("ended"); }
    void onInput(tvn::gui::GuiNode* /*event*/, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3,
                 std::int32_t& handledCount) override
    {
        lines.push_back("input " + std::to_string(w1) + "," + std::to_string(w2) + "," + std::to_string(w3));
        handledCount += handle;
    }
    void onTargetChanged(tvn::gui::GuiNode* /*event*/, const orlet::OlQID& oldTag, const orlet::OlQID& newTag) override
    {
        lines.push_back("target " + std::string(oldTag.c_str()) + "->" + std::string(newTag.c_str()));
    }

    // How many lines equal `line`.
    int count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : lines) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
    void clear()
    {
        lines.clear();
        ratios.clear();
    }

    std::vector<std::string> lines;
    std::vector<std::array<float, 2>> ratios;
    // Added to the handled counter by onInput.
    std::int32_t handle = 0;

private:
    static std::string num(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

// The manager's scroll notifications: (dx, dy) each.
class ScrollMonitor : public tvn::gui::IGuiMonitor {
public:
    void onAttached(tvn::gui::IGuiManager* /*manager*/) override {}
    void onMenuLoaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onScrollviewScrolled(tvn::gui::IGuiScrollviewComponent* /*scrollview*/, float dx, float dy) override
    {
        moves.push_back({dx, dy});
    }
    std::vector<std::array<float, 2>> moves;
};

// A scroll view made from a layout and laid out once, with its recorder
// registered and the monitor attached to the manager.
struct ScrollScene : ComponentScene {
    // 60 frames a second.
    static constexpr float kStep = 1.0f / 60.0f;

    ScrollRecorder recorder;
    std::shared_ptr<ScrollMonitor> monitor = std::make_shared<ScrollMonitor>();
    std::unique_ptr<tvn::gui::ScrollviewComponentNode> scroll;

    explicit ScrollScene(const std::string& xml = frameLayout())
    {
        manager->addMonitor(monitor);
        scroll = make("ScrollviewComponentNode", xml, &tvn::gui::GuiNode::asScrollviewComponent);
        if (scroll != nullptr) {
            scroll->relayoutRecursive();
            scroll->addBehavior(&recorder);
            if (scroll->getCollisionNode() != nullptr) {
                finger_ = std::make_unique<SceneFinger>(hit());
            }
        }
    }

    tvn::gui::CollisionNode& hit() { return *scroll->getCollisionNode(); }
    tvn::gui::GuiNode& view() { return *scroll->getViewNode(); }
    tvn::gui::GuiTouchManager& touches() { return *manager->getTouchManager(); }
    float viewX() { return view().getPosition()[0]; }
    float viewY() { return view().getPosition()[1]; }

    // --- Frames ---------------------------------------------------------------
    // One frame: the held finger refreshed, the pre-update (motion) and
    // update (the hit area's events, wheel, keys) passes over the scroll
    // view, then the touch manager forgets the frame's input. A stroke moves
    // the view in the motion step of the frame after the one that found it.
    void frame(float dt = kStep)
    {
        if (finger_ != nullptr) {
            finger_->beginFrame(dt);
        }
        scroll->preUpdateRecursive(dt, true);
        scroll->updateRecursive(dt, true);
        touches().endFrame();
    }
    void run(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= kStep) {
            frame(left < kStep ? left : kStep);
        }
    }
    void runFrames(int count)
    {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    // --- A finger on the touch surface, one frame per update -------------------
    void press(std::int32_t x = 150, std::int32_t y = 150)
    {
        x_ = x;
        y_ = y;
        finger_->press(x, y);
        frame();
    }
    // One frame whose refresh finds the finger moved by (dx, dy).
    void moveBy(std::int32_t dx, std::int32_t dy)
    {
        x_ += dx;
        y_ += dy;
        finger_->moveTo(x_, y_);
        frame();
    }
    // `steps` updates of (dx, dy) each.
    void drag(std::int32_t dx, std::int32_t dy, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            moveBy(dx, dy);
        }
    }
    // Lifted where it is one step after the last update (lift), then its
    // frame (release).
    void lift() { finger_->lift(x_, y_); }
    void release()
    {
        lift();
        frame();
    }

    // --- Pointer, wheel and keys ------------------------------------------------
    void hoverIn() { dravel::test::touchHover(hit(), 150, 150, kStep); }
    void hoverOut() { dravel::test::touchHover(hit(), 1000, 1000, kStep); }
    // One frame with this wheel amount.
    void wheel(float amount)
    {
        touches().setWheel(amount);
        frame();
    }
    // The manager's input list hands the scroll view a key event: held,
    // pressed and repeated words all `word`. Returns the handled flag.
    bool key(std::uint32_t word)
    {
        bool handled = false;
        scroll->getInputHandler()->handleInput(scroll.get(), word, word, word, 0, handled);
        return handled;
    }

private:
    std::unique_ptr<SceneFinger> finger_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

} // namespace dravel::test::scroll
