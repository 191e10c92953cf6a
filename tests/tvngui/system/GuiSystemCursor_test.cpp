// The drawn cursor the GUI system shows and hides as the pointer comes, goes
// and is released, the placement the pointer hands to a focus manager, the
// focus cursor position it reports, its opacity, and the hit test over the
// managers' user collision lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GuiSystemTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiCollisionList.h"
#include "tvn/gui/WidgetNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"

namespace tvn::gui::test {
namespace {

using Calls = std::vector<std::string>;

CursorMove pointerAt(float x, float y)
{
    CursorMove move;
    move.x = x;
    move.y = y;
    // As the engine sends it: placed without a travel.
    move.noTravel = move.hostFlagA = move.hostFlagB = 1;
    return move;
}

class GuiSystemCursor : public GuiSystemTest {
protected:
    void SetUp() override
    {
        GuiSystemTest::SetUp();
        system_->setCursor(cursor_);
        // The first manager is not in focus mode: the pointer and the
        // position belong to the second.
        first_ = system_->createGuiManager();
        first_->setFocusCursorFlag(false);
        second_ = system_->createGuiManager();
        // What the set-up asked of the cursor is not under test.
        cursor_->calls.clear();
    }

    std::shared_ptr<FadeRecordingCursor> cursor_ = std::make_shared<FadeRecordingCursor>();
    GuiManager* first_ = nullptr;
    GuiManager* second_ = nullptr;
};

TEST_F(GuiSystemCursor, PointerPlacesTheCursorAndLeavingEndsThePlacement)
{
    system_->moveMouseCursor(pointerAt(12.5f, 30.75f));
    system_->moveMouseCursor(pointerAt(14.0f, 31.0f));
    EXPECT_TRUE(second_->getFocusManager()->isPlacedMode());
    EXPECT_FALSE(first_->getFocusManager()->isPlacedMode());
    system_->update(1.0f / 60.0f);
    std::int32_t x = -1;
    std::int32_t y = -1;
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 31);

    system_->leaveMouseCursor();
    EXPECT_FALSE(second_->getFocusManager()->isPlacedMode());
    const Calls showHide = [&] {
        Calls out;
        for (const std::string& call : cursor_->calls) {
            if (call.rfind("show", 0) == 0 || call.rfind("hide", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }();
    // Each pointer move finds the recording cursor hidden; the frame shows
    // the placed cursor; leaving hides what the pointer brought.
    EXPECT_EQ(showHide, (Calls{"show", "show", "show", "hide"}));
}

TEST_F(GuiSystemCursor, ACursorAlreadyShownStaysWhenThePointerLeaves)
{
    cursor_->visible = true;
    system_->moveMouseCursor(pointerAt(1.0f, 2.0f));
    system_->leaveMouseCursor();
    EXPECT_EQ(std::count(cursor_->calls.begin(), cursor_->calls.end(), "hide"), 0);
}

TEST_F(GuiSystemCursor, ReleaseDeactivatesThePointerAndHidesFocusModeCursors)
{
    system_->releaseMouseCursor(true);
    EXPECT_FALSE(system_->isMouseCursorActive());
    EXPECT_FALSE(second_->isCursorActive());
    // Only the second manager is in focus mode.
    EXPECT_EQ(cursor_->calls, (Calls{"hide skip"}));
    // A manager made later starts with the pointer inactive too.
    EXPECT_FALSE(system_->createGuiManager()->isCursorActive());
}

TEST_F(GuiSystemCursor, PositionComesFromTheFirstManagerShowingTheFocusCursor)
{
    CursorMove jump = pointerAt(100.0f, 200.0f);
    jump.jump = 1;
    second_->getFocusManager()->moveCursor(jump);
    std::int32_t x = -1;
    std::int32_t y = -1;
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, 100) << "the first manager's focus cursor is off";
    EXPECT_EQ(y, 200);

    // A manager suspended by an earlier one does not answer.
    second_->getFocusManager()->syncWithSystem(true, false);
    x = y = -1;
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, -1);

    // Without a cursor nothing is written.
    second_->getFocusManager()->syncWithSystem(false, false);
    system_->setCursor(nullptr);
    EXPECT_FALSE(system_->hasCursor());
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(GuiSystemCursor, OpacityGoesToManagersWithCollisionInput)
{
    first_->setCollisionEnabled(false);
    system_->setFocusCursorValue(0.5f);
    // Only the second manager passed it on; its fade level is 1.
    EXPECT_EQ(std::count(cursor_->calls.begin(), cursor_->calls.end(), "setAlpha 0.5"), 1);
}

TEST_F(GuiSystemCursor, HitTestAnswersTheButtonUnderThePoint)
{
    orlet::OlQID value;
    GuiNode* node = nullptr;
    EXPECT_FALSE(system_->hitTest(10.0f, 10.0f, value, node));

    // A hit area without a button yields nothing; the next manager's button
    // answers with its action value. Both lie in a widget node, registered
    // in the managers' user lists.
    WidgetNode root;
    CollisionNode bare(nullptr, &root);
    bare.setSize(100.0f, 100.0f);
    first_->getUserCollisions()->add(&bare);
    ButtonComponentNode button(nullptr, nullptr);
    button.setActionParam(orlet::OlQID("go_title"));
    CollisionNode area(nullptr, &root);
    area.setSize(100.0f, 100.0f);
    area.setComponent(&button);
    second_->getUserCollisions()->add(&area);
    EXPECT_FALSE(system_->hitTest(150.0f, 10.0f, value, node)) << "outside both";
    EXPECT_TRUE(system_->hitTest(10.0f, 10.0f, value, node));
    EXPECT_EQ(value, orlet::OlQID("go_title"));
    EXPECT_EQ(node, &area);
    EXPECT_EQ(area.getTouch(), nullptr) << "the user list tells no node";
    first_->getUserCollisions()->remove(&bare);
    second_->getUserCollisions()->remove(&area);
}

} // namespace
} // namespace tvn::gui::test
