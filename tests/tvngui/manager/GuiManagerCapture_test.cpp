// The captured collision node (the one the system list holds focused) seen
// through the manager: its name, its release, the touch lock it holds off,
// and the system list's hover-tag byte.
#include <gtest/gtest.h>

#include "../component/ComponentSceneSupport.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/TouchRecord.h"
#include "tvn/gui/WidgetNode.h"

namespace {

using tvn::gui::CollisionNode;

// Two registered areas side by side under a tagged widget node.
struct CaptureScene {
    dravel::test::ComponentScene scene;
    tvn::gui::WidgetNode root{scene.widget.get(), nullptr};
    CollisionNode* held = addArea("held", 0.0f);
    CollisionNode* other = addArea("other", 200.0f);

    CaptureScene() { root.setTag(orlet::OlQID("panel")); }

    CollisionNode* addArea(const char* name, float x)
    {
        auto* node = new CollisionNode(scene.widget.get(), &root);
        root.appendChild(node, false);
        node->setName(orlet::OlQID(name));
        node->setPriority(1);
        node->setPosition(x, 0.0f);
        node->setSize(100.0f, 100.0f);
        scene.manager->getSystemCollisions()->add(node);
        return node;
    }

    void tapAt(std::int32_t x, std::int32_t y)
    {
        tvn::gui::TouchRecord touch;
        touch.type = tvn::gui::TouchType::Began;
        touch.x = x;
        touch.y = y;
        touch.down = 1;
        const tvn::gui::TouchRecord* touches[] = {&touch};
        tvn::gui::GuiCollisionList& list = *scene.manager->getSystemCollisions();
        list.rebuildActive();
        list.dispatchTouches(touches, 1, false);
        held->reset();
        other->reset();
    }
};

TEST(GuiManagerCapture, TouchCaptureAndRelease)
{
    CaptureScene s;
    tvn::gui::GuiManager& manager = *s.scene.manager;
    tvn::gui::GuiTouchManager& touches = *manager.getTouchManager();

    // Nothing captured: no name, nothing to release, the lock follows.
    EXPECT_EQ(manager.getCapturedCollisionName(), orlet::OlQID());
    EXPECT_EQ(manager.releaseCapturedCollision(), nullptr);
    manager.setTouchCapture(true);
    EXPECT_TRUE(touches.isTouchLocked());
    manager.setTouchCapture(false);
    EXPECT_FALSE(touches.isTouchLocked());

    // Captured: named, the lock refused, the other area blocked.
    s.held->setFocus(true, false);
    EXPECT_EQ(manager.getCapturedCollisionName(), orlet::OlQID("held"));
    manager.setTouchCapture(true);
    EXPECT_FALSE(touches.isTouchLocked()) << "refused while a node is captured";
    EXPECT_FALSE(s.other->isEnabled());

    // Released: the node comes back unmarked and the others take input again.
    EXPECT_EQ(manager.releaseCapturedCollision(), s.held);
    EXPECT_FALSE(s.held->isFocused());
    EXPECT_EQ(manager.getSystemCollisions()->getFocusedNode(), nullptr);
    EXPECT_EQ(manager.getCapturedCollisionName(), orlet::OlQID());
    EXPECT_TRUE(s.other->isEnabled());
    manager.setTouchCapture(true);
    EXPECT_TRUE(touches.isTouchLocked());
    manager.setTouchCapture(false);
    s.held->setFocus(true, false);
    EXPECT_EQ(manager.getSystemCollisions()->getFocusedNode(), s.held) << "the released node can be captured again";
    EXPECT_EQ(manager.releaseCapturedCollision(), s.held);

    // The collision option makes the touch pass record the hover tag.
    s.tapAt(250, 50);
    EXPECT_EQ(manager.getHoverTag(), orlet::OlQID());
    manager.setCollisionOption(true);
    s.tapAt(250, 50);
    EXPECT_EQ(manager.getHoverTag(), orlet::OlQID("panel"));
    manager.setCollisionOption(false);
}

} // namespace
