#pragma once
// Touch input for one hit area as the input layer will hand it over: a
// finger pressed, held for a while in updates of a fixed step, moved, slid
// off, released inside or outside, the pointer hovering in, over and out,
// a cancel, and a held decide key timed by the update pass. Beside it a
// listener that writes every event it gets as one line ("onDown 10,10",
// "onFlick 3", "onEnd"), so a test compares whole sequences.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/IGuiCollisionBehavior.h"

namespace dravel::test {

class ScriptedTouchDriver {
public:
    // 60 updates a second, as a frame would.
    static constexpr float kStep = 1.0f / 60.0f;

    explicit ScriptedTouchDriver(tvn::gui::CollisionNode& node, float step = kStep) : node_(node), step_(step) {}

    // The centre of the hit rectangle, and a point 10 pixels right of it.
    std::array<std::int32_t, 2> centre() const { return node_.getHitCenter(); }
    std::array<std::int32_t, 2> outside() const
    {
        const tvn::gui::IGuiNode::Rect rect = node_.getHitRect();
        return {static_cast<std::int32_t>(rect[2]) + 10, centre()[1]};
    }

    // --- A finger ---------------------------------------------------------------
    void press(std::uint32_t deviceBits = 0) { pressAt(centre()[0], centre()[1], deviceBits); }
    void pressAt(std::int32_t x, std::int32_t y, std::uint32_t deviceBits = 0)
    {
        x_ = x;
        y_ = y;
        node_.press(x, y, deviceBits);
    }
    // Held where it is, one update per step until `seconds` have passed.
    void hold(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= step_) {
            node_.move(x_, y_, std::min(step_, left));
        }
    }
    // One update that finds the finger moved by (dx, dy).
    void moveBy(std::int32_t dx, std::int32_t dy) { moveTo(x_ + dx, y_ + dy); }
    void moveTo(std::int32_t x, std::int32_t y)
    {
        x_ = x;
        y_ = y;
        node_.move(x, y, step_);
    }
    // One update that finds the finger off the area.
    void slideOut() { moveTo(outside()[0], outside()[1]); }
    // Lifted where it is, or at a point, one step after the last update.
    void release() { node_.release(x_, y_, step_); }
    void releaseAt(std::int32_t x, std::int32_t y)
    {
        x_ = x;
        y_ = y;
        node_.release(x, y, step_);
    }
    void releaseOutside() { releaseAt(outside()[0], outside()[1]); }
    // Press, one held update, release, all at the centre.
    void tap()
    {
        press();
        hold(step_);
        release();
    }
    // Pressed at the centre, moved by (dx, dy) over two updates, lifted in
    // the third: a stroke of a twentieth of a second.
    void flick(std::int32_t dx, std::int32_t dy)
    {
        press();
        moveBy(dx / 2, dy / 2);
        moveBy(dx - dx / 2, dy - dy / 2);
        release();
    }
    // A finger pressed elsewhere comes over the area at its centre.
    void slideIn() { moveTo(centre()[0], centre()[1]); }
    void cancel(bool end = true) { node_.cancelTouch(end); }

    // --- The pointer without a button -------------------------------------------
    void hoverIn() { hoverTo(centre()[0], centre()[1]); }
    void hoverBy(std::int32_t dx, std::int32_t dy) { hoverTo(x_ + dx, y_ + dy); }
    void hoverOut() { hoverTo(outside()[0], outside()[1]); }
    void hoverTo(std::int32_t x, std::int32_t y)
    {
        x_ = x;
        y_ = y;
        node_.hover(x, y, step_);
    }

    // --- A decide key -----------------------------------------------------------
    // The update pass runs over the area for `seconds` (the held key's
    // hold time grows with it).
    void holdKey(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= step_) {
            node_.updateRecursive(std::min(step_, left), true);
        }
    }

private:
    tvn::gui::CollisionNode& node_;
    float step_;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// Every event as one line, in the order got; the flick speed apart, since it
// depends on the steps.
class CollisionEventRecorder : public tvn::gui::IGuiCollisionBehavior {
public:
    using Node = tvn::gui::CollisionNode;

    void onDown(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onDown", x, y); }
    void onUp(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onUp", x, y); }
    void onClicked(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onClicked", x, y); }
    void onLongPressed(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onLongPressed", x, y); }
    void onPress(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onPress", x, y); }
    void onMove(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onMove", x, y); }
    void onOut(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onOut", x, y); }
    void onIn(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onIn", x, y); }
    void onOver(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onOver", x, y); }
    void onLeave(Node* node, std::int32_t x, std::int32_t y) override { add(node, "onLeave", x, y); }
    void onCancel(Node* node) override { add(node, "onCancel"); }
    void onFlick(Node* node, std::int32_t direction) override { add(node, "onFlick " + std::to_string(direction)); }
    void onFlickSpeed(Node* node, float speed) override
    {
        flickSpeed = speed;
        add(node, "onFlickSpeed");
    }
    void onEnd(Node* node) override { add(node, "onEnd"); }

    // Lines without their points, for sequences whose points do not matter.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            const bool hasPoint = line.find(',') != std::string::npos;
            out.push_back(hasPoint ? line.substr(0, line.find(' ')) : line);
        }
        return out;
    }
    void clear()
    {
        lines.clear();
        nodes.clear();
    }

    std::vector<std::string> lines;
    // The reporting node of each line.
    std::vector<const Node*> nodes;
    float flickSpeed = 0.0f;

private:
    void add(const Node* node, const std::string& line)
    {
        lines.push_back(line);
        nodes.push_back(node);
    }
    void add(const Node* node, const char* name, std::int32_t x, std::int32_t y)
    {
        add(node, std::string(name) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

} // namespace dravel::test
