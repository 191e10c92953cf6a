// The drawn focus cursor: the glide of 128 units a frame, the eased fade-in,
// the host's placements and their restore, following the focused node, and
// when the cursor is shown at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../manager/GuiManagerTestSeam.h"
#include "RecordingGuiCursor.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiWidget.h"

namespace focus_cursor_test {

using dravel::test::makeInitializedManager;
using dravel::test::ManagerPtr;
using dravel::test::RecordingGuiCursor;
using dravel::test::WidgetRef;
using tvn::gui::CollisionNode;
using tvn::gui::CursorMove;
using tvn::gui::GuiFocusManager;
using tvn::gui::GuiFocusState;

constexpr float kFrame = 1.0f / 60.0f;

// A manager on a 1280 x 960 screen (cursor scale 1) with a recording cursor.
struct CursorScene {
    ManagerPtr manager = makeInitializedManager();
    WidgetRef widget{new tvn::gui::GuiWidget(orlet::OlQID("layer"), "layer")};
    std::shared_ptr<RecordingGuiCursor> cursor = std::make_shared<RecordingGuiCursor>();
    GuiFocusManager& focus = *manager->getFocusManager();

    CursorScene()
    {
        manager->setScreenSize(1280, 960, 0, 0);
        widget->setManager(manager.get());
        manager->setCursor(cursor);
    }

    // One frame as the GUI system and the manager's update run it.
    void frame(float dt = kFrame)
    {
        focus.syncWithSystem(false, false);
        focus.update(dt);
        focus.updateCursor(dt);
    }

    void place(float x, float y, float time, bool jump = false, bool noTravel = false)
    {
        CursorMove move;
        move.x = x;
        move.y = y;
        move.time = time;
        move.jump = jump ? 1 : 0;
        move.noTravel = noTravel ? 1 : 0;
        focus.moveCursor(move);
    }

    // Placed at rest at (x, y), the cursor's log emptied.
    void restAt(float x, float y)
    {
        place(x, y, 0.0f, true);
        frame();
        cursor->clear();
    }

    float x() const { return cursor->positions.back().x; }
    float y() const { return cursor->positions.back().y; }
};

TEST(FocusCursor, PlacedMoveGlides128UnitsAFrame)
{
    CursorScene scene;
    ASSERT_FLOAT_EQ(scene.manager->getLayoutScale(1280, 960), 1.0f);
    scene.restAt(0.0f, 0.0f);

    scene.place(500.0f, 0.0f, 0.0f);
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        scene.frame();
        xs.push_back(scene.x());
    }
    EXPECT_EQ(xs, (std::vector<float>{128.0f, 256.0f, 384.0f, 500.0f, 500.0f, 500.0f}));
    EXPECT_EQ(scene.cursor->count("setWaitMode"), 1) << "arrival settles once";
    EXPECT_EQ(scene.cursor->calls.front(), "setNormalMode");
    EXPECT_FLOAT_EQ(scene.cursor->alpha, 1.0f);

    // Across the diagonal the step keeps its length.
    scene.place(500.0f + 300.0f, 400.0f, 0.0f);
    scene.frame();
    EXPECT_FLOAT_EQ(scene.x(), 500.0f + 76.8f);
    EXPECT_FLOAT_EQ(scene.y(), 102.4f);
}

TEST(FocusCursor, FadeEasedCurve)
{
    CursorScene scene;
    scene.restAt(0.0f, 0.0f);
    scene.focus.setCursorOpacity(0.5f);

    scene.place(300.0f, 0.0f, 0.3f);
    EXPECT_EQ(scene.cursor->alpha, 0.0f) << "transparent at once";

    // a = sin(sin(t pi/2) pi/2), b = 1 - cos((1 - cos(t pi/2)) pi/2) at t = 1/3
    // and 2/3; the position eases by a, the alpha is b x opacity.
    const struct {
        float x;
        float alpha;
    } steps[] = {{300.0f * 0.7071068f, 0.5f * 0.0220623f}, {300.0f * 0.9779377f, 0.5f * 0.2928933f}};
    for (const auto& step : steps) {
        scene.frame(0.1f);
        EXPECT_NEAR(scene.x(), step.x, 1e-3);
        EXPECT_NEAR(scene.cursor->alpha, step.alpha, 1e-5);
        EXPECT_EQ(scene.cursor->count("setWaitMode"), 0);
    }
    scene.frame(0.1f);
    EXPECT_EQ(scene.x(), 300.0f) << "arrives when the fade ends";
    EXPECT_EQ(scene.cursor->alpha, 0.5f);
    EXPECT_EQ(scene.cursor->count("setWaitMode"), 1);

    // A negative time travels with the fade kept, without going transparent.
    scene.cursor->clear();
    scene.place(0.0f, 0.0f, -1.0f);
    EXPECT_EQ(scene.cursor->count("setAlpha"), 0);
    scene.frame(0.1f);
    EXPECT_NEAR(scene.x(), 300.0f - 300.0f * 0.7071068f, 1e-3);
}

TEST(FocusCursor, PlacementModes)
{
    const struct {
        const char* what;
        bool jump;
        bool noTravel;
        std::size_t positionsBeforeFrame;
        float xAfterFrame;
    } cases[] = {
        {"jump puts it there at once", true, false, 1, 200.0f},
        {"noTravel places it on the next frame", false, true, 0, 200.0f},
        {"a plain move travels", false, false, 0, 128.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CursorScene scene;
        scene.restAt(0.0f, 0.0f);
        scene.place(200.0f, 0.0f, 0.0f, c.jump, c.noTravel);
        EXPECT_EQ(scene.cursor->positions.size(), c.positionsBeforeFrame);
        scene.frame();
        EXPECT_EQ(scene.x(), c.xAfterFrame);
    }
}

TEST(FocusCursor, RestoreReturnsToTheFlagsBeforeThePlacement)
{
    CursorScene scene;
    scene.focus.setStickScrollEnabled(false);
    scene.place(10.0f, 20.0f, 0.0f);
    scene.focus.setStickScrollEnabled(true);
    EXPECT_TRUE(scene.focus.isPlacedMode());

    scene.focus.restoreCursorMode();
    EXPECT_FALSE(scene.focus.isPlacedMode());
    EXPECT_EQ(scene.focus.getFlags().stickScrollDisabled, 1) << "the block saved on entering placed mode";
    EXPECT_EQ(scene.focus.getFlags().inputWasEnabled, 0);

    // Without a placement there is nothing saved to return to: a switch set
    // since construction stays.
    scene.focus.setCursorEnabled(false);
    scene.focus.restoreCursorMode();
    EXPECT_FALSE(scene.focus.isCursorEnabled());
}

TEST(FocusCursor, OpacityGoesToTheCursorOnlyWhenItChanges)
{
    CursorScene scene;
    scene.focus.setCursorOpacity(1.0f);
    EXPECT_EQ(scene.cursor->count("setAlpha"), 0);
    scene.focus.setCursorOpacity(0.25f);
    EXPECT_EQ(scene.cursor->count("setAlpha"), 1);
    EXPECT_EQ(scene.cursor->alpha, 0.25f);
}

TEST(FocusCursor, ShownOnlyWithSomethingToShow)
{
    CursorScene scene;
    scene.frame();
    EXPECT_EQ(scene.cursor->calls.back(), "hide 0") << "no focus target, not placed";
    EXPECT_TRUE(scene.cursor->positions.empty());

    scene.place(40.0f, 50.0f, 0.0f, true);
    scene.frame();
    EXPECT_EQ(scene.cursor->calls.back(), "show 0");

    // Another manager owns the cursor: no call at all.
    scene.cursor->clear();
    scene.focus.syncWithSystem(true, false);
    scene.focus.update(kFrame);
    scene.focus.updateCursor(kFrame);
    EXPECT_TRUE(scene.cursor->calls.empty());
}

// A parentless visible node of the widget, focused through the user list.
struct FocusedNodeScene : CursorScene {
    std::unique_ptr<CollisionNode> node = std::make_unique<CollisionNode>(widget.get(), nullptr);

    FocusedNodeScene()
    {
        cursor->offset = {-6.0f, 2.0f, 0.0f, 1.0f};
        moveNode(100.0f, 200.0f);
        node->setSize(50.0f, 40.0f);
        node->updateRecursive(0.0f, true);
        focus.addUserCollision(node->getNodeInterface());
        focus.setFocus({node->getNodeInterface(), 0});
    }

    void moveNode(float x, float y)
    {
        node->setPosition(x, y);
        node->updateRecursive(0.0f, true);
    }
};

TEST(FocusCursor, StandsAtTheFocusedNodesLeftEdgeAndFollowsIt)
{
    FocusedNodeScene scene;
    scene.frame();
    scene.frame();
    // Left edge plus the offset, vertical centre plus the offset.
    EXPECT_EQ(scene.x(), 100.0f - 6.0f);
    EXPECT_EQ(scene.y(), 200.0f + 20.0f + 2.0f);
    EXPECT_EQ(scene.cursor->calls.back(), "show 0");

    // The node moves while the cursor rests: it snaps along every frame.
    scene.cursor->clear();
    scene.moveNode(700.0f, 200.0f);
    scene.frame();
    EXPECT_EQ(scene.x(), 700.0f - 6.0f);
    scene.moveNode(710.0f, 200.0f);
    scene.frame();
    EXPECT_EQ(scene.x(), 710.0f - 6.0f);
    EXPECT_EQ(scene.cursor->count("setWaitMode"), 2);
}

TEST(FocusCursor, HiddenWhileDeciding)
{
    FocusedNodeScene scene;
    scene.frame();
    scene.focus.addDecideElement(scene.node->getNodeInterface());
    ASSERT_EQ(scene.focus.getState(), GuiFocusState::Decide);
    scene.frame();
    EXPECT_EQ(scene.cursor->calls.back(), "hide 0");
}

} // namespace focus_cursor_test
