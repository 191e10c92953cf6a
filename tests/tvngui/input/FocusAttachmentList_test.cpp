// An attachment list under the pad focus: decide on its surface hands the
// directional buttons to the list, left (or the stick to the right) stepping
// to the next entry and right to the one before, and decide presses the
// current entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../component/CarouselSceneSupport.h"
#include "../manager/ManagerTestSupport.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/input/GuiFocusManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/WidgetNode.h"

namespace focus_attachment_list_test {

using tvn::gui::CollisionNode;
using tvn::gui::GuiFocusManager;
using tvn::gui::GuiFocusState;

constexpr std::uint32_t kRight = 0x2;
constexpr std::uint32_t kLeft = 0x8;

// What reaches the cards' hit areas, as "down 3", "click 3".
class CardLog : public tvn::gui::IGuiCollisionBehavior {
public:
    std::vector<std::string> lines;
    std::vector<CollisionNode*> cards;

    void onDown(CollisionNode* node, std::int32_t, std::int32_t) override { note("down", node); }
    void onClicked(CollisionNode* node, std::int32_t, std::int32_t) override { note("click", node); }

private:
    void note(const char* what, CollisionNode* node)
    {
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (cards[i] == node) {
                lines.push_back(std::string(what) + " " + std::to_string(i));
            }
        }
    }
};

// The five-card carousel under a widget node, its surface the only focus
// candidate and focused, the cursor resting on it.
struct FocusCarouselScene : dravel::test::carousel::CarouselScene {
    std::shared_ptr<dravel::test::RecordingCursor> cursor = std::make_shared<dravel::test::RecordingCursor>();
    std::unique_ptr<tvn::gui::WidgetNode> root;
    CardLog log;

    FocusCarouselScene() : CarouselScene("rotate5.gut")
    {
        root = std::make_unique<tvn::gui::WidgetNode>(widget.get(), nullptr);
        root->appendChild(list.get(), true);
        widget->setShown(true);
        manager->setCursor(cursor);
        manager->setPadFocusNavigation(true);
        for (std::int32_t i = 0; i < list->getItemCount(); ++i) {
            tvn::gui::GuiNode* child = item(i).getFirstChild();
            CollisionNode* hit = child != nullptr ? child->asCollisionNode() : nullptr;
            if (hit == nullptr) {
                ADD_FAILURE() << "card " << i << " has no hit area first";
                continue;
            }
            hit->addListener(&log);
            log.cards.push_back(hit);
        }
        frames(1);
        focus().addUserCollision(&surface());
        focus().setFocus({&surface(), 0});
        for (int i = 0; i < 30; ++i) {
            step();
        }
    }
    ~FocusCarouselScene()
    {
        // The widget node owns the list once it is its child.
        list.release();
        root.reset();
    }

    GuiFocusManager& focus() { return *manager->getFocusManager(); }

    // One focus frame with the masks, then the carousel's own frame.
    void step(std::uint32_t trigger = 0, std::uint32_t repeat = 0, std::int32_t stickX = 0)
    {
        tvn::gui::GuiTouchManager* touch = manager->getTouchManager();
        touch->setTriggerMask(*manager, trigger);
        touch->setRepeatMask(*manager, repeat);
        touch->setScroll(stickX, 0);
        focus().syncWithSystem(false, false);
        focus().update(kStep);
        focus().updateCursor(kStep);
        frame();
    }
    // A step, then the carousel's motion to its end.
    void stepAndSettle(std::uint32_t trigger, std::uint32_t repeat, std::int32_t stickX = 0)
    {
        step(trigger, repeat, stickX);
        frames(60);
    }
};

TEST(FocusAttachmentList, StepsByButtonAndStickAndDecidePressesTheCurrentEntry)
{
    FocusCarouselScene scene;
    ASSERT_NE(scene.list, nullptr);
    ASSERT_EQ(scene.focus().getFocusRecord().mode, 5);
    ASSERT_EQ(scene.selected(), 0);
    scene.stepAndSettle(scene.manager->getDecideButtonBit(), 0);
    ASSERT_EQ(scene.focus().getState(), GuiFocusState::AttachmentList);
    EXPECT_TRUE(scene.log.lines.empty()) << "entering the list presses nothing";

    scene.stepAndSettle(0, kLeft);
    EXPECT_EQ(scene.selected(), 1);
    scene.stepAndSettle(0, kRight);
    scene.stepAndSettle(0, kRight);
    EXPECT_EQ(scene.selected(), 4) << "the rotating list wraps below its first entry";
    EXPECT_EQ(scene.focus().getFocusedElement(), &scene.surface()) << "steps leave the focus alone";
    scene.stepAndSettle(0, 0, -40);
    EXPECT_EQ(scene.selected(), 3) << "the stick to the left steps back";
    scene.stepAndSettle(0, 0, 40);
    scene.stepAndSettle(0, 0, 40);
    EXPECT_EQ(scene.selected(), 0) << "the stick to the right steps forward";

    scene.stepAndSettle(scene.manager->getDecideButtonBit(), 0);
    EXPECT_EQ(scene.log.lines, (std::vector<std::string>{"down 0", "click 0"}));
    EXPECT_EQ(scene.focus().getState(), GuiFocusState::Normal);
}

} // namespace focus_attachment_list_test
