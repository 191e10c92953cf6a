// The collision node's shapes and hit tests, its resolved shortcut, the
// long press seen by listeners and monitors, the enlarged focus frame, and
// what the lists still know of a node once it is destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../component/ComponentSceneSupport.h"
#include "Fixtures.h"
#include "ScriptedTouchDriver.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiMonitor.h"

namespace collision_node_test {

using dravel::test::CollisionEventRecorder;
using dravel::test::ComponentScene;
using dravel::test::ScriptedTouchDriver;
using tvn::gui::CollisionNode;
using Shape = tvn::gui::CollisionNode::Shape;

// A node under a plain root, placed as the node update places it.
struct PlacedNode {
    tvn::gui::GuiNode root;
    // Declared after root because members are built in declaration order and this initializer
    // needs root to exist.
    CollisionNode* node = new CollisionNode(nullptr, &root);

    // Shape, position, size and turn are all set before the one update pass at the end, so a hit
    // test on the finished object sees the complete placement.
    PlacedNode(Shape shape, float x, float y, float w, float h, float rotation = 0.0f)
    {
        root.appendChild(node, false);
        node->setShape(shape);
        node->setPosition(x, y);
        node->setSize(w, h);
        // The pivot is half the size, relative to the node's own corner: a 100 x 20 node at (100,
        // 100) turns about (150, 110). By 90 degrees it then covers x 140 to 160 and y 60 to 160,
        // which takes in (150, 70) and leaves out (110, 110). The casts drop fractions, so an odd
        // size would put the pivot half a pixel off the middle.
        if (rotation != 0.0f) {
            node->setCenter(static_cast<std::int16_t>(w / 2), static_cast<std::int16_t>(h / 2));
            node->setRotation(rotation, 0.0f);
        }
        // A zero time step applies the placement without advancing any time.
        root.updateRecursive(0.0f, true);
    }
};

// One row of the hit table: x, y, w, h and rotation (in degrees) place the node, while px and py
// are the tested point in the root's coordinates, not relative to the node.
struct HitCase {
    const char* what;
    Shape shape;
    float x, y, w, h, rotation;
    std::int32_t px, py;
    bool inside;
};

TEST(CollisionNode, ShapesDecideTheHits)
{
    // For the ellipse rows, add the squares of each distance from the centre divided by the half
    // axis; a sum below 1 is inside. The corner point (5, 5) gives 0.95 squared plus 0.9 squared,
    // about 1.71, so it misses although it lies in the box. In the turned ellipse 45 pixels fit
    // along the half axis of 50, but not along the one of 10.
    const std::vector<HitCase> cases = {
        // Rectangles are half open: the left and top edges are in.
        {"rectangle left edge", Shape::Rectangle, 0, 0, 100, 40, 0, 0, 10, true},
        {"rectangle right edge", Shape::Rectangle, 0, 0, 100, 40, 0, 100, 10, false},
        {"rectangle bottom edge", Shape::Rectangle, 0, 0, 100, 40, 0, 50, 40, false},
        {"rectangle last pixel", Shape::Rectangle, 0, 0, 100, 40, 0, 99, 39, true},
        {"moved rectangle", Shape::Rectangle, 30, 50, 100, 40, 0, 29, 60, false},
        // A 200 x 100 ellipse: its half width reaches 99 right of the centre.
        {"ellipse, centre", Shape::Circle, 0, 0, 200, 100, 0, 100, 50, true},
        {"ellipse, 99 right", Shape::Circle, 0, 0, 200, 100, 0, 199, 50, true},
        {"ellipse, 51 down", Shape::Circle, 0, 0, 200, 100, 0, 100, 101, false},
        {"ellipse, box corner", Shape::Circle, 0, 0, 200, 100, 0, 5, 5, false},
        {"moved ellipse", Shape::Circle, 300, 200, 200, 100, 0, 499, 250, true},
        {"triangle, top left", Shape::Triangle, 0, 0, 100, 100, 0, 0, 0, false},
        {"triangle, top right", Shape::Triangle, 0, 0, 100, 100, 0, 99, 0, false},
        {"triangle, centre", Shape::Triangle, 0, 0, 100, 100, 0, 50, 50, true},
        {"triangle, bottom left", Shape::Triangle, 0, 0, 100, 100, 0, 2, 98, true},
        {"hexagon, corner", Shape::Hexagon, 0, 0, 100, 100, 0, 0, 0, false},
        {"hexagon, right corner cut", Shape::Hexagon, 0, 0, 100, 100, 0, 99, 10, false},
        {"hexagon, left point", Shape::Hexagon, 0, 0, 100, 100, 0, 2, 50, true},
        // Turned by 90 degrees about its centre (150, 110): 20 wide, 100 tall.
        {"turned rectangle, inside the old box only", Shape::Rectangle, 100, 100, 100, 20, 90, 110, 110, false},
        {"turned rectangle, inside the turned one", Shape::Rectangle, 100, 100, 100, 20, 90, 150, 70, true},
        {"turned ellipse, along the turned width", Shape::Circle, 100, 100, 100, 20, 90, 150, 65, true},
        {"turned ellipse, along the old width", Shape::Circle, 100, 100, 100, 20, 90, 195, 110, false},
    };
    for (const HitCase& c : cases) {
        // All rows fail at the same source line, so the trace tells which one it was.
        SCOPED_TRACE(c.what);
        PlacedNode placed(c.shape, c.x, c.y, c.w, c.h, c.rotation);
        // The third argument asks for exclusive mode, the fourth for the enabled check; here the
        // node is enabled and not exclusive, which leaves the decision to the shape.
        EXPECT_EQ(placed.node->hitTest(c.px, c.py, false, true), c.inside);
    }
}

// Each gate is closed on a point that the shape itself accepts, then opened again before the next
// one, so a miss can be traced to a single gate. Keep that order when adding a gate.
TEST(CollisionNode, HitGatesComeBeforeTheShape)
{
    PlacedNode placed(Shape::Rectangle, 0, 0, 100, 100);
    CollisionNode& node = *placed.node;
    EXPECT_TRUE(node.hitTest(50, 50, false, true));
    EXPECT_FALSE(node.hitTest(50, 50, true, true)) << "exclusive mode wants the exclusive marker";
    node.setExclusiveMarker(true);
    EXPECT_TRUE(node.hitTest(50, 50, true, true));
    node.setExclusiveMarker(false);

    node.setEnabled(false);
    EXPECT_FALSE(node.hitTestVisible(50, 50, false));
    EXPECT_TRUE(node.hitTest(50, 50, false, false)) << "enabled only checked when asked";
    EXPECT_FALSE(node.isTouchable(false));
    node.setEnabled(true);

    node.setClipRect({0, 0, 40, 40});
    EXPECT_TRUE(node.hitTest(39, 39, false, true));
    EXPECT_FALSE(node.hitTest(40, 10, false, true)) << "the clip is half open too";
    // The centre (50, 50) is still inside the node but beyond the 40 pixel clip.
    EXPECT_FALSE(node.isCenterInside());
    node.setClipRect({0, 0, 0, 0});
    EXPECT_TRUE(node.isCenterInside()) << "an all-zero clip is no clip";
    // Comes last, with the node enabled and the clip lifted, so only culling can explain the two
    // misses.
    node.setCulled(true);
    EXPECT_FALSE(node.hitTest(50, 50, false, true));
    EXPECT_FALSE(node.isTouchable(false));
}

TEST(CollisionNode, CollisionInputOffHitsNothing)
{
    // The scene is declared before the node, so it is destroyed after it and the widget outlives
    // the node that was built on it.
    ComponentScene scene;
    CollisionNode node(scene.widget.get(), nullptr);
    node.setSize(100.0f, 100.0f);
    // The control for the check below: the same query hits until the manager's switch is turned
    // off.
    EXPECT_TRUE(node.hitTest(50, 50, false, false));
    scene.manager->setCollisionEnabled(false);
    EXPECT_FALSE(node.hitTest(50, 50, false, false));
}

// The stored mask mixes plain bits with placeholders that are resolved when asked: 0x40000000
// gives the decide bit, 0x80000000 the cancel bit, 0x10 the third and 0x80 the fourth button bit.
// Plain bits such as 0x1 pass through unchanged.
TEST(CollisionNode, ShortcutFollowsTheButtonAssignment)
{
    ComponentScene scene;
    CollisionNode node(scene.widget.get(), nullptr);
    tvn::gui::GuiManager& manager = *scene.manager;
    EXPECT_EQ(node.getResolvedInputMask(), 0u) << "no shortcut";
    node.setInputMask(0x40000000u | 0x1u);
    EXPECT_EQ(node.getResolvedInputMask(), manager.getDecideButtonBit() | 0x1u);
    manager.setDecideCancelSwap(true);
    // The node's mask was not set again after the swap, so a result cached by setInputMask would
    // fail here.
    EXPECT_EQ(node.getResolvedInputMask(), manager.getDecideButtonBit() | 0x1u);
    EXPECT_EQ(manager.getDecideButtonBit(), 32u) << "swapped: the decide bit follows";
    node.setInputMask(0x80000000u | 0x10u | 0x80u);
    EXPECT_EQ(node.getResolvedInputMask(),
              manager.getCancelButtonBit() | manager.getThirdButtonBit() | manager.getFourthButtonBit());
    // The mask from above is still set; this flag overrides it.
    node.setNoInputMask(true);
    EXPECT_EQ(node.getResolvedInputMask(), 0u);
}

// Writes the monitor events it gets, one line each.
class RecordingMonitor : public tvn::gui::IGuiMonitor {
public:
    // These three write nothing, so the log holds collision events alone and can be compared as a
    // whole.
    void onAttached(tvn::gui::IGuiManager* /*manager*/) override {}
    void onMenuLoaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onCollisionDown(tvn::gui::IGuiCollisionNode* /*node*/, std::int32_t x, std::int32_t y) override
    {
        lines.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    }
    void onCollisionClicked(tvn::gui::IGuiCollisionNode* /*node*/, std::int32_t x, std::int32_t y) override
    {
        lines.push_back("clicked " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> lines;
};

TEST(CollisionNode, LongPressOnceThenClick)
{
    ComponentScene scene;
    CollisionNode node(scene.widget.get(), nullptr);
    node.setSize(200.0f, 200.0f);
    CollisionEventRecorder events;
    node.addListener(&events);
    auto monitor = std::make_shared<RecordingMonitor>();
    scene.manager->addMonitor(monitor);

    ScriptedTouchDriver finger(node);
    // The listener and the monitor are both in place by now; a press sent earlier would lose its
    // down event.
    finger.pressAt(100, 100);
    finger.hold(2.1f);
    finger.release();

    const std::vector<std::string> names = events.names();
    // Stops the test on a short list, because front() and end() - 2 below would otherwise read
    // outside the vector.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.front(), "onDown");
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"onClicked", "onEnd"}));
    // The hold runs a tenth of a second past the two second limit, so a long press repeated in
    // each later frame would be counted here.
    EXPECT_EQ(std::count(names.begin(), names.end(), "onLongPressed"), 1);
    const auto longPress = std::find(names.begin(), names.end(), "onLongPressed");
    // With no long press at all the search yields end() and this count is trivially 0; the check
    // above rules that out.
    EXPECT_EQ(std::count(longPress, names.end(), "onPress"), 0) << "no press after the long press";
    // One onMove a held frame (2.1 s at 60 a second), each followed by
    // onPress until the two seconds are reached.
    const auto moves = std::count(names.begin(), names.end(), "onMove");
    // 2.1 seconds make 126 steps of a sixtieth. The driver subtracts a rounded step each time,
    // which may leave a tiny remainder and one more short frame, hence the range.
    EXPECT_GE(moves, 126);
    EXPECT_LE(moves, 127);
    const auto presses = std::count(names.begin(), longPress, "onPress");
    // Two seconds are 120 steps; the range allows for the step that first reaches the limit and
    // reports the long press instead.
    EXPECT_GE(presses, 119);
    EXPECT_LE(presses, 120);
    EXPECT_EQ(monitor->lines, (std::vector<std::string>{"down 100,100", "clicked 100,100"}));
}

// A 100 x 40 node at (200, 100), so its centre is (250, 120). The scene must stay the first
// member, since the node is built from its widget.
struct FocusScene {
    ComponentScene scene;
    CollisionNode node{scene.widget.get(), nullptr};

    FocusScene()
    {
        node.setPosition(200.0f, 100.0f);
        node.setSize(100.0f, 40.0f);
    }
    std::array<float, 2> centre() const
    {
        return {node.getPosition()[0] + node.getSize()[0] / 2, node.getPosition()[1] + node.getSize()[1] / 2};
    }
};

TEST(CollisionNode, TouchModeFocusFrameTenfold)
{
    FocusScene s;
    s.scene.manager->setTouchMode(true);
    // Taken before focusing, as the frame must grow around this point: at 1000 x 400 the position
    // has to become (-250, -80). These values are exact in a float, so plain equality works.
    const std::array<float, 2> centre = s.centre();
    s.node.setFocus(true, true);
    EXPECT_TRUE(s.node.isFocused());
    EXPECT_EQ(s.node.getSize(), (tvn::gui::IGuiNode::Pair{1000.0f, 400.0f}));
    EXPECT_EQ(s.centre(), centre);
    EXPECT_FALSE(s.node.isFit());
    // Scaling the current size a second time would give 10000 here.
    s.node.setFocus(true, true);
    EXPECT_EQ(s.node.getSize()[0], 1000.0f) << "focusing again changes nothing";

    s.node.setFocus(false, true);
    EXPECT_FALSE(s.node.isFocused());
    EXPECT_EQ(s.node.getSize(), (tvn::gui::IGuiNode::Pair{100.0f, 40.0f}));
    EXPECT_EQ(s.node.getPosition(), (tvn::gui::IGuiNode::Pair{200.0f, 100.0f}));
}

TEST(CollisionNode, FocusFrameGrowsThirtyfoldOutsideTouchMode)
{
    FocusScene s;
    const std::array<float, 2> centre = s.centre();
    // Touch mode is left as the scene sets it up. Thirty times the size keeps the centre only if
    // the position moves to (-1250, -480).
    s.node.setFocusRemembered(true, true);
    EXPECT_EQ(s.node.getSize(), (tvn::gui::IGuiNode::Pair{3000.0f, 1200.0f}));
    EXPECT_EQ(s.centre(), centre);
    EXPECT_TRUE(s.scene.manager->getTouchManager()->isFocusShown());
    // The second argument governs the frame alone: the focus is dropped and no longer shown, yet
    // the size is not restored.
    s.node.setFocusRemembered(false, false);
    EXPECT_EQ(s.node.getSize()[0], 3000.0f) << "without enlarge the frame stays";
    EXPECT_FALSE(s.scene.manager->getTouchManager()->isFocusShown());
}

TEST(CollisionNode, ADestroyedNodeIsForgottenByTheList)
{
    ComponentScene scene;
    tvn::gui::GuiCollisionList& list = *scene.manager->getSystemCollisions();
    CollisionNode survivor(scene.widget.get(), nullptr);
    // Made on the heap so the test can choose the moment of destruction while the survivor and the
    // list live on.
    auto* node = new CollisionNode(scene.widget.get(), nullptr);
    node->setExclusive();
    node->setFocus(true, false);
    // Both entries must name the node first, or finding them null after the delete would prove
    // nothing.
    ASSERT_EQ(list.getExclusiveNode(), node);
    ASSERT_EQ(list.getFocusedNode(), node);
    delete node;
    EXPECT_EQ(list.getExclusiveNode(), nullptr);
    EXPECT_EQ(list.getFocusedNode(), nullptr);
    // Moving the marker no longer writes into the destroyed node.
    survivor.setExclusive();
    EXPECT_EQ(list.getExclusiveNode(), &survivor);
    EXPECT_TRUE(survivor.hasExclusiveMarker());
}

// The hit probe's one line for its points; log lines go elsewhere.
std::string probe(const std::string& arguments)
{
    const dravel::test::ToolOutput run =
        dravel::test::runToolOutput("dvtool", "collision hit " + arguments, "2>/dev/null");
    // A function that returns a value cannot use the ASSERT macros, so a failed run is recorded
    // and its output is still returned.
    EXPECT_EQ(run.exitCode, 0) << arguments;
    return run.output;
}

TEST(CollisionNode, HitProbePrintsInOrOutPerPoint)
{
    // The words come in the order of the points given, and the points repeat rows of the hit
    // table, so the tool and the node must agree.
    EXPECT_EQ(probe("--shape CIRCLE --size 200x100 199,50 100,101 100,50"), "in out in\n");
    EXPECT_EQ(probe("--shape TRIANGLE --size 100x100 0,0 99,0 50,50"), "out out in\n");
    // Without a shape argument the results are those of a rectangle: x = 100 is just past the
    // right edge, x = 0 is on the left one.
    EXPECT_EQ(probe("--size 100x40 100,10 0,10"), "out in\n");
}

} // namespace collision_node_test
