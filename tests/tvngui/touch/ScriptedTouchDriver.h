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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/TouchRecord.h"

namespace dravel::test {

// One finger or the pointer as the touch manager tracks it, handed to one
// collision node as its collision list would: each step moves the record and
// updates its motion figures the way the touch manager's update does, offers
// the record to the node while the point hits it, and runs the node's
// per-frame update.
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
    const tvn::gui::TouchRecord& record() const { return records_[current_]; }
    // Off: the scene's own frame updates the node, once a step.
    void setUpdatesNode(bool on) { updatesNode_ = on; }
    // Each step's hand-over then runs the list's touch pass with this touch,
    // so every registered node under it is told and the list keeps its hit
    // nodes; without a list the driver hands the touch to its node alone.
    void passThrough(tvn::gui::GuiCollisionList* list) { list_ = list; }

    // --- A finger ---------------------------------------------------------------
    void press(std::int32_t flags = 0) { pressAt(centre()[0], centre()[1], flags); }
    void pressAt(std::int32_t x, std::int32_t y, std::int32_t flags = 0)
    {
        nextRecord();
        rec().type = tvn::gui::TouchType::Began;
        rec().startX = rec().x = x;
        rec().startY = rec().y = y;
        rec().flags = flags;
        rec().down = 1;
        rec().xHistory.fill(x);
        rec().yHistory.fill(y);
        live_ = true;
        frame();
    }
    // Held where it is, one update per step until `seconds` have passed.
    void hold(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= step_) {
            step(rec().x, rec().y, tvn::gui::TouchType::Stationary, std::min(step_, left));
        }
    }
    // One update that finds the finger moved by (dx, dy); a finger that was
    // not tracked yet comes from elsewhere, already down.
    void moveBy(std::int32_t dx, std::int32_t dy) { moveTo(rec().x + dx, rec().y + dy); }
    void moveTo(std::int32_t x, std::int32_t y, float dt = 0.0f)
    {
        if (!live_) {
            startElsewhere(x, y, 1);
        }
        step(x, y, tvn::gui::TouchType::Moved, dt > 0.0f ? dt : step_);
    }
    // One update that finds the finger off the area.
    void slideOut() { moveTo(outside()[0], outside()[1]); }
    // Lifted where it is, or at a point, one step after the last update.
    void release() { releaseAt(rec().x, rec().y); }
    void releaseAt(std::int32_t x, std::int32_t y, float dt = 0.0f)
    {
        rec().down = 0;
        step(x, y, tvn::gui::TouchType::Ended, dt > 0.0f ? dt : step_);
        // The touch manager frees an ended record at its next update.
        live_ = false;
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
    // The touch is cancelled: onCancel and onEnd, or onCancel alone.
    void cancel(bool end = true)
    {
        if (end) {
            node_.cancelPress();
        } else {
            node_.handleEvent(tvn::gui::CollisionNode::Event::CancelOnly, node_.getTouch());
        }
        live_ = false;
    }

    // --- The pointer without a button -------------------------------------------
    void hoverIn() { hoverTo(centre()[0], centre()[1]); }
    void hoverBy(std::int32_t dx, std::int32_t dy) { hoverTo(rec().x + dx, rec().y + dy); }
    void hoverOut() { hoverTo(outside()[0], outside()[1]); }
    // The pointer rests: the hover touch stands still for one update.
    void hoverRest() { step(rec().x, rec().y, tvn::gui::TouchType::Stationary, step_); }
    // The pointer-driven touch follows the pointer: its start moves with it.
    void hoverTo(std::int32_t x, std::int32_t y, float dt = 0.0f)
    {
        if (!live_) {
            startElsewhere(x, y, 0);
            rec().pointerDriven = 1;
        }
        rec().startX = x;
        rec().startY = y;
        step(x, y, tvn::gui::TouchType::Moved, dt > 0.0f ? dt : step_);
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
    void startElsewhere(std::int32_t x, std::int32_t y, std::uint8_t down)
    {
        nextRecord();
        rec().startX = rec().x = x;
        rec().startY = rec().y = y;
        rec().xHistory.fill(x);
        rec().yHistory.fill(y);
        rec().frameCount = 1;
        rec().down = down;
        live_ = true;
    }
    // The touch manager's history shift, then the event, then the frame.
    void step(std::int32_t x, std::int32_t y, tvn::gui::TouchType type, float dt)
    {
        rec().shiftHistory();
        rec().x = x;
        rec().y = y;
        rec().type = type;
        frame(dt);
    }
    // The touch's motion figures, then the list's hand-over (only while the
    // point hits the node) and the node's update.
    void frame(float dt = kStep)
    {
        tvn::gui::TouchRecord& r = rec();
        r.updateMotion(dt);
        if (list_ != nullptr) {
            list_->rebuildActive();
            const tvn::gui::TouchRecord* touches[] = {&rec()};
            list_->dispatchTouches(touches, 1, false);
        } else if (node_.isInside(r.x, r.y)) {
            node_.takeTouch(&rec(), 1);
        }
        if (updatesNode_) {
            node_.updateRecursive(dt, true);
        }
    }

    tvn::gui::CollisionNode& node_;
    float step_;
    tvn::gui::GuiCollisionList* list_ = nullptr;
    tvn::gui::TouchRecord& rec() { return records_[current_]; }
    // A new touch takes the other record, as the touch manager hands out a
    // fresh one; the old one keeps what it last held.
    void nextRecord()
    {
        current_ ^= 1;
        records_[current_] = tvn::gui::TouchRecord{};
    }

    std::array<tvn::gui::TouchRecord, 2> records_{};
    std::size_t current_ = 0;
    bool live_ = false;
    bool updatesNode_ = true;
};

// For tests that touch a node directly: one driver a node, made at its first
// touch; a driver whose record the node no longer holds starts afresh.
inline ScriptedTouchDriver& driverOf(tvn::gui::CollisionNode& node, bool updatesNode = true)
{
    static std::map<const tvn::gui::CollisionNode*, std::unique_ptr<ScriptedTouchDriver>> drivers;
    std::unique_ptr<ScriptedTouchDriver>& driver = drivers[&node];
    if (driver == nullptr || node.getTouch() != &driver->record()) {
        driver = std::make_unique<ScriptedTouchDriver>(node);
    }
    driver->setUpdatesNode(updatesNode);
    return *driver;
}
// `updatesNode` false leaves the node's update to the scene's frame.
inline void touchPress(tvn::gui::CollisionNode& node, std::int32_t x, std::int32_t y, std::int32_t flags = 0,
                       bool updatesNode = true)
{
    driverOf(node, updatesNode).pressAt(x, y, flags);
}
inline void touchMove(tvn::gui::CollisionNode& node, std::int32_t x, std::int32_t y, float seconds,
                      bool updatesNode = true)
{
    driverOf(node, updatesNode).moveTo(x, y, seconds);
}
inline void touchRelease(tvn::gui::CollisionNode& node, std::int32_t x, std::int32_t y, float seconds,
                         bool updatesNode = true)
{
    driverOf(node, updatesNode).releaseAt(x, y, seconds);
}
inline void touchHover(tvn::gui::CollisionNode& node, std::int32_t x, std::int32_t y, float seconds,
                       bool updatesNode = true)
{
    driverOf(node, updatesNode).hoverTo(x, y, seconds);
}

// Every event as one line, in the order got; the flick angle apart.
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
    void onFlickAngle(Node* node, float angle) override
    {
        flickAngle = angle;
        add(node, "onFlickAngle");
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
    float flickAngle = 0.0f;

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
