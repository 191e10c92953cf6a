// The pointer cursor the GUI system fades in and out as the pointer comes,
// goes and is released, the focus cursor position it reports, and the hit
// test over the managers' user collision lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiSystemTestSupport.h"
#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/GuiCollisionList.h"
#include "tvn/gui/WidgetNode.h"
#include "tvn/gui/GuiFocusManager.h"

namespace tvn::gui::test {
namespace {

using Calls = std::vector<std::string>;

CursorMove pointerAt(float x, float y)
{
    CursorMove move;
    move.x = x;
    move.y = y;
    move.flags[0] = move.flags[1] = move.flags[2] = 1;
    return move;
}

class GuiSystemCursor : public GuiSystemTest {
protected:
    void SetUp() override
    {
        GuiSystemTest::SetUp();
        system_->setCursor(cursor_);
        // The first manager is not in focus mode and its focus cursor is
        // suppressed: the pointer and the position belong to the second.
        first_ = system_->createGuiManager();
        first_->setFocusCursorFlag(false);
        first_->getFocusManager()->setCursorSuppressed(true);
        second_ = system_->createGuiManager();
        second_->getFocusManager()->setCursorRect({100.0f, 200.0f, 8.0f, 8.0f});
        // What the set-up asked of the cursor is not under test.
        cursor_->calls.clear();
    }

    std::shared_ptr<FadeRecordingCursor> cursor_ = std::make_shared<FadeRecordingCursor>();
    GuiManager* first_ = nullptr;
    GuiManager* second_ = nullptr;
};

TEST_F(GuiSystemCursor, PointerBringsTheCursorAndTakesItAwayAgain)
{
    system_->moveMouseCursor(pointerAt(12.5f, 30.75f));
    system_->moveMouseCursor(pointerAt(14.0f, 31.0f));
    std::int32_t x = -1;
    std::int32_t y = -1;
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 31);

    system_->leaveMouseCursor();
    EXPECT_EQ(cursor_->calls, (Calls{"fadeIn", "fadeIn", "fadeOut"}));
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
}

TEST_F(GuiSystemCursor, ACursorAlreadyShownStaysWhenThePointerLeaves)
{
    cursor_->visible = true;
    system_->moveMouseCursor(pointerAt(1.0f, 2.0f));
    system_->leaveMouseCursor();
    EXPECT_TRUE(cursor_->calls.empty());
}

TEST_F(GuiSystemCursor, ReleaseDeactivatesThePointerAndFadesOutFocusModeCursors)
{
    system_->releaseMouseCursor(true);
    EXPECT_FALSE(system_->isMouseCursorActive());
    EXPECT_FALSE(second_->isCursorActive());
    // Only the second manager is in focus mode.
    EXPECT_EQ(cursor_->calls, (Calls{"fadeOut skip"}));
    // A manager made later starts with the pointer inactive too.
    EXPECT_FALSE(system_->createGuiManager()->isCursorActive());
}

TEST_F(GuiSystemCursor, PositionComesFromTheFirstUnsuppressedFocusCursor)
{
    first_->getFocusManager()->setCursorSuppressed(false);
    first_->getFocusManager()->setCursorRect({5.9f, 6.2f, 0.0f, 0.0f});
    std::int32_t x = -1;
    std::int32_t y = -1;
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    first_->getFocusManager()->setCursorSuppressed(true);
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, 100);

    // Without a cursor nothing is written.
    system_->setCursor(nullptr);
    EXPECT_FALSE(system_->hasCursor());
    x = y = -1;
    system_->getCursorPosition(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(GuiSystemCursor, FocusCursorValueGoesToFocusModeManagers)
{
    const GuiCursorRect rect = system_->setFocusCursorValue(0.5f);
    EXPECT_EQ(rect.x, 100.0f);
    EXPECT_EQ(rect.width, 8.0f);
    EXPECT_EQ(second_->getFocusManager()->getCursorValue(), 0.5f);
    EXPECT_EQ(first_->getFocusManager()->getCursorValue(), 0.0f);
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
