// Pad moves between collision nodes through the focus manager's frame: the
// direction search over button hit areas, wrapping only on a fresh press,
// leave and enter without a press, and covered nodes left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "../manager/ManagerTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/WidgetNode.h"

namespace focus_move_test {

using tvn::gui::ButtonComponentNode;
using tvn::gui::CollisionNode;
using tvn::gui::GuiFocusManager;

constexpr std::uint32_t kRight = 0x2;

// What the synthetic events reach, as "enter middle", "leave left", ….
class EventLog : public tvn::gui::IGuiCollisionBehavior {
public:
    std::vector<std::string> lines;
    std::vector<std::pair<CollisionNode*, std::string>> names;

    void onIn(CollisionNode* node, std::int32_t, std::int32_t) override { lines.push_back("enter " + nameOf(node)); }
    void onLeave(CollisionNode* node, std::int32_t, std::int32_t) override { lines.push_back("leave " + nameOf(node)); }
    void onDown(CollisionNode* node, std::int32_t, std::int32_t) override { lines.push_back("down " + nameOf(node)); }
    void onPress(CollisionNode* node, std::int32_t, std::int32_t) override { lines.push_back("press " + nameOf(node)); }

private:
    std::string nameOf(CollisionNode* node) const
    {
        for (const auto& [known, name] : names) {
            if (known == node) {
                return name;
            }
        }
        return "?";
    }
};

// Buttons 100 x 50 under one widget node, on a manager with a cursor and pad
// navigation on.
struct MoveScene {
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    std::shared_ptr<dravel::test::RecordingCursor> cursor = std::make_shared<dravel::test::RecordingCursor>();
    std::unique_ptr<tvn::gui::GuiWidget> widget = std::make_unique<tvn::gui::GuiWidget>(orlet::OlQID("layer"), "layer");
    std::unique_ptr<tvn::gui::WidgetNode> root;
    EventLog log;

    MoveScene()
    {
        widget->setManager(manager.get());
        widget->setShown(true);
        manager->setCursor(cursor);
        manager->setPadFocusNavigation(true);
        root = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
    }

    GuiFocusManager& focus() { return *manager->getFocusManager(); }

    CollisionNode* addButton(const std::string& name, float x, float y, float w = 100.0f, float h = 50.0f)
    {
        ButtonComponentNode* button = root->addButtonChild(false, x, y, w, h);
        CollisionNode* hit = button->getCollisionNode();
        hit->addListener(&log);
        log.names.emplace_back(hit, name);
        root->updateRecursive(0.0f, true);
        focus().addSystemCollision(hit);
        return hit;
    }

    void frame(std::uint32_t trigger, std::uint32_t repeat)
    {
        tvn::gui::GuiTouchManager* touch = manager->getTouchManager();
        touch->setTriggerMask(*manager, trigger);
        touch->setRepeatMask(*manager, repeat);
        focus().syncWithSystem(false, false);
        focus().update(1.0f / 60.0f);
        focus().updateCursor(1.0f / 60.0f);
    }
};

TEST(FocusMove, RowWrapsOnFreshPress)
{
    MoveScene scene;
    CollisionNode* left = scene.addButton("left", 0.0f, 0.0f);
    CollisionNode* middle = scene.addButton("middle", 150.0f, 0.0f);
    CollisionNode* right = scene.addButton("right", 300.0f, 0.0f);
    scene.focus().setFocus({left, 0});
    scene.frame(0, 0);
    scene.frame(0, 0);
    ASSERT_EQ(scene.focus().getFocusedElement(), left);
    scene.log.lines.clear();

    struct Step {
        std::uint32_t trigger;
        std::uint32_t repeat;
        CollisionNode* expected;
        std::vector<std::string> events;
    };
    const Step steps[] = {
        {kRight, kRight, middle, {"leave left", "enter middle"}},
        {kRight, kRight, right, {"leave middle", "enter right"}},
        // Held: the repeat alone stops at the row's end.
        {0, kRight, right, {}},
        // Pressed again: wraps to the far side.
        {kRight, kRight, left, {"leave right", "enter left"}},
    };
    for (const Step& step : steps) {
        scene.frame(step.trigger, step.repeat);
        EXPECT_EQ(scene.focus().getFocusedElement(), step.expected);
        EXPECT_EQ(scene.log.lines, step.events);
        scene.log.lines.clear();
    }
    EXPECT_TRUE(scene.focus().getFocusStack().empty()) << "moves leave the stack alone";
}

TEST(FocusMove, CoveredNodesAreSkipped)
{
    MoveScene scene;
    CollisionNode* left = scene.addButton("left", 0.0f, 0.0f);
    CollisionNode* hidden = scene.addButton("hidden", 150.0f, 0.0f);
    // Added later, so its key is higher: it hides the one it contains. Its
    // centre lies higher, so uncovered the hidden node would score nearer.
    CollisionNode* cover = scene.addButton("cover", 140.0f, -100.0f, 130.0f, 160.0f);
    scene.manager->getSystemCollisions()->add(cover);
    scene.manager->getSystemCollisions()->add(hidden);
    scene.focus().setFocus({left, 0});
    scene.frame(0, 0);
    scene.frame(kRight, kRight);
    EXPECT_EQ(scene.focus().getFocusedElement(), cover);
}

} // namespace focus_move_test
