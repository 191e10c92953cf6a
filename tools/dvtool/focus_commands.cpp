// dvtool focus: drives a GUI manager's pad focus and its drawn cursor.
//
// replay TRACE.jsonl: three 100 x 50 buttons in a row, "left", "middle" and
// "right", 50 apart, the focus resting on "left". A trace is JSON Lines, one
// frame a line: {"trigger": N, "third": N, "repeat": N, "dt": S} with masks
// of 32 bits and S seconds from 0 to 1 (each may be left out: 0, and dt
// 1/60). Each frame prints what reached the buttons
// ("leave left", "enter middle", "down …", "press …", "click …") and then
// "OLD>NEW" when the focus moved, else "-".
//
// cursor --move X: the cursor, placed at rest on (0, 0) at scale 1, is sent
// to (X, 0) without a fade; prints its x for every frame until it arrives
// and then "settled N", the times it was told it had arrived.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "GuiManagerScope.h"
#include "NumberArgs.h"
#include "TraceFile.h"
#include "orlet/OlDwResource.h"
#include "../../tvngui/src/component/ButtonComponentNode.h"
#include "../../tvngui/src/collision/CollisionNode.h"
#include "NullGuiCursor.h"
#include "tvn/gui/GuiCursor.h"
#include "../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/WidgetNode.h"

namespace dvtool {
namespace {

using nlohmann::json;
using tvn::gui::CollisionNode;

int runFocus(const Arguments& args);

const Command kFocus{"focus", "replay TRACE.jsonl | cursor --move X",
                     "replay: moves the pad focus over three buttons in a row by a trace (one JSON frame a line: "
                     "trigger, third, repeat, dt) and prints each frame's events and \"OLD>NEW\" or \"-\"; "
                     "cursor: glides the drawn cursor from 0 to X and prints its x per frame and \"settled N\"",
                     runFocus};
const RegisterCommand kRegisterFocus(kFocus);

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Frames for the cursor to come to rest on the first focus.
constexpr int kSettleFrames = 30;
// Far enough for any screen; keeps the glide to a few thousand frames.
constexpr long kMaxCursorX = 100000;

// A drawn cursor that keeps only what the focus manager last told it.
class TallyCursor final : public dravel::test::NullGuiCursor {
public:
    float x = 0.0f;
    bool moving = false;
    int settledCount = 0;
    bool isVisible() const override { return true; }
    void setPosition(float px, float, float, float) override { x = px; }
    void setNormalMode() override { moving = true; }
    void setWaitMode() override
    {
        moving = false;
        ++settledCount;
    }
};

// What the focus's synthetic events reach, as "enter middle", ….
class ButtonLog : public tvn::gui::IGuiCollisionBehavior {
public:
    std::vector<std::pair<const CollisionNode*, std::string>> names;

    const std::string& nameOf(const CollisionNode* node) const
    {
        static const std::string unknown = "?";
        for (const auto& [known, name] : names) {
            if (known == node) {
                return name;
            }
        }
        return unknown;
    }

    void onIn(CollisionNode* node, std::int32_t, std::int32_t) override { print("enter", node); }
    void onLeave(CollisionNode* node, std::int32_t, std::int32_t) override { print("leave", node); }
    void onDown(CollisionNode* node, std::int32_t, std::int32_t) override { print("down", node); }
    void onPress(CollisionNode* node, std::int32_t, std::int32_t) override { print("press", node); }
    void onClicked(CollisionNode* node, std::int32_t, std::int32_t) override { print("click", node); }

private:
    void print(const char* what, const CollisionNode* node) const
    {
        std::printf("%s %s\n", what, nameOf(node).c_str());
    }
};

// A manager on a 1280 x 960 screen (cursor scale 1) with the tally cursor,
// pad navigation on and a shown widget.
struct FocusScene {
    GuiNodeFactoryScope factory;
    GuiManagerPtr manager{new tvn::gui::GuiManager()};
    std::shared_ptr<TallyCursor> cursor = std::make_shared<TallyCursor>();
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget{new tvn::gui::GuiWidget(orlet::OlQID("focus"), "focus")};
    std::unique_ptr<tvn::gui::WidgetNode> root;
    ButtonLog log;

    FocusScene()
    {
        manager->initialize(0);
        manager->setScreenSize(1280, 960, 0, 0);
        manager->setCursor(cursor);
        manager->setPadFocusNavigation(true);
        widget->setManager(manager.get());
        widget->setShown(true);
        root = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
    }

    tvn::gui::GuiFocusManager& focus() { return *manager->getFocusManager(); }

    CollisionNode* addButton(const char* name, float x)
    {
        CollisionNode* hit = root->addButtonChild(false, x, 0.0f, 100.0f, 50.0f)->getCollisionNode();
        hit->addListener(&log);
        log.names.emplace_back(hit, name);
        root->updateRecursive(0.0f, true);
        focus().addSystemCollision(hit);
        return hit;
    }

    // One frame as the GUI system and the manager's update run the focus.
    void frame(std::uint32_t trigger, std::uint32_t third, std::uint32_t repeat, float dt)
    {
        tvn::gui::GuiTouchManager& touch = *manager->getTouchManager();
        touch.setTriggerMask(*manager, trigger);
        touch.setReleaseMask(*manager, third);
        touch.setRepeatMask(*manager, repeat);
        focus().syncWithSystem(false, false);
        focus().update(dt);
        focus().updateCursor(dt);
    }
};

// A mask of the frame: absent is 0, anything but a whole number that fits
// 32 bits is wrong.
bool readMask(const json& frame, const char* key, std::uint32_t& mask)
{
    mask = 0;
    if (!frame.contains(key)) {
        return true;
    }
    const json& value = frame.at(key);
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > UINT32_MAX) {
        return false;
    }
    mask = value.get<std::uint32_t>();
    return true;
}

bool readDt(const json& frame, float& dt)
{
    dt = kFrameSeconds;
    if (!frame.contains("dt")) {
        return true;
    }
    const json& value = frame.at("dt");
    if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 1.0) {
        return false;
    }
    dt = value.get<float>();
    return true;
}

int replay(const std::string& path)
{
    FocusScene scene;
    CollisionNode* left = scene.addButton("left", 0.0f);
    scene.addButton("middle", 150.0f);
    scene.addButton("right", 300.0f);
    scene.focus().setFocus({left, 0});
    for (int i = 0; i < kSettleFrames; ++i) {
        scene.frame(0, 0, 0, kFrameSeconds);
    }
    return replayTraceFile(path, [&scene](const json& frame) {
        std::uint32_t trigger = 0;
        std::uint32_t third = 0;
        std::uint32_t repeat = 0;
        float dt = 0.0f;
        if (!readMask(frame, "trigger", trigger) || !readMask(frame, "third", third) ||
            !readMask(frame, "repeat", repeat) || !readDt(frame, dt)) {
            return false;
        }
        tvn::gui::IGuiNode* before = scene.focus().getFocusedElement();
        scene.frame(trigger, third, repeat, dt);
        tvn::gui::IGuiNode* after = scene.focus().getFocusedElement();
        if (after == before) {
            std::printf("-\n");
        } else {
            const auto nameOf = [&scene](tvn::gui::IGuiNode* element) -> std::string {
                tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
                return node != nullptr ? scene.log.nameOf(node->asCollisionNode()) : "none";
            };
            std::printf("%s>%s\n", nameOf(before).c_str(), nameOf(after).c_str());
        }
        return true;
    });
}

int glideCursor(std::int32_t targetX)
{
    FocusScene scene;
    tvn::gui::CursorMove move;
    move.jump = 1;
    scene.focus().moveCursor(move);
    scene.frame(0, 0, 0, kFrameSeconds);

    scene.cursor->settledCount = 0;
    move = {};
    move.x = static_cast<float>(targetX);
    scene.focus().moveCursor(move);
    // Each frame glides at least 128 units, so this bound is never reached
    // by a cursor that works.
    const long maxFrames = kMaxCursorX / 128 + 2;
    std::string xs;
    for (long i = 0; i < maxFrames && scene.cursor->moving; ++i) {
        scene.frame(0, 0, 0, kFrameSeconds);
        char text[32];
        std::snprintf(text, sizeof text, "%s%g", xs.empty() ? "" : " ", static_cast<double>(scene.cursor->x));
        xs += text;
    }
    std::printf("%s\nsettled %d\n", xs.c_str(), scene.cursor->settledCount);
    return scene.cursor->moving ? failure("the cursor did not arrive") : kExitOk;
}

int runFocus(const Arguments& args)
{
    if (args.size() == 2 && args[0] == "replay") {
        attachStderrSink();
        try {
            return replay(args[1]);
        } catch (const json::exception& error) {
            return failure(args[1] + ": " + error.what());
        }
    }
    std::int32_t x = 0;
    if (args.size() == 3 && args[0] == "cursor" && args[1] == "--move" &&
        parseInt32(args[2], -kMaxCursorX, kMaxCursorX, x)) {
        attachStderrSink();
        return glideCursor(x);
    }
    return usageError(kFocus);
}

} // namespace
} // namespace dvtool
