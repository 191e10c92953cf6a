// The carousel list without motion: slot positions, loading, the refresh's
// looks, selection and its reports, keys and the faults of bad layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "CarouselSceneSupport.h"
#include "../touch/ScriptedTouchDriver.h"
#include "tvn/gui/GuiLabelTable.h"

namespace dravel::test {
namespace {

using carousel::CarouselScene;
using carousel::kSlotTolerance;
using tvn::gui::AttachmentListComponentNode;

TEST(AttachmentList, SlotPositions)
{
    struct Case {
        const char* fixture;
        std::int32_t last;
        std::int32_t centre;
        // Where item 0 starts; each next item one slot higher, wrapping.
        std::int32_t firstSlot;
    };
    const Case cases[] = {
        {"rotate5.gut", 4, 2, 2},
        {"rotate6.gut", 5, 2, 2},
        {"bounded4.gut", 7, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        CarouselScene scene(c.fixture);
        ASSERT_NE(scene.list, nullptr);
        EXPECT_EQ(scene.list->getLastPosition(), c.last);
        EXPECT_EQ(scene.list->getCenterPosition(), c.centre);
        const std::int32_t slots = c.last + 1;
        for (std::int32_t i = 0; i < scene.list->getItemCount(); ++i) {
            EXPECT_FLOAT_EQ(scene.slot(i), static_cast<float>((c.firstSlot + i) % slots)) << "item " << i;
        }
        EXPECT_EQ(scene.selected(), 0);
        EXPECT_TRUE(scene.item(0).isSelected());
    }

    // A list that stops at its ends refuses to step past them, and the
    // clamped scroll moves nothing.
    CarouselScene scene("bounded4.gut");
    EXPECT_FALSE(scene.list->moveStep(false));
    scene.frames(30);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(scene.slot(i), static_cast<float>(4 + i));
    }
    EXPECT_EQ(scene.selected(), 0);
    scene.list->selectItem(3);
    EXPECT_EQ(scene.selected(), 3);
    EXPECT_FLOAT_EQ(scene.slot(3), 4.0f);
    EXPECT_FALSE(scene.list->moveStep(true));
    scene.frames(30);
    EXPECT_FLOAT_EQ(scene.slot(3), 4.0f);
    EXPECT_FLOAT_EQ(scene.slot(0), 1.0f);
}

TEST(AttachmentList, LoadingKeepsSpellingsAndForcesVerticalMotion)
{
    CarouselScene vertical("vertical.gut");
    ASSERT_NE(vertical.list, nullptr);
    EXPECT_EQ(vertical.list->getDirection(), AttachmentListComponentNode::Direction::Vertical);
    // The layout says 99, -1, 3 and true.
    EXPECT_FLOAT_EQ(vertical.list->getMaxVelocity(), 40.0f);
    EXPECT_FLOAT_EQ(vertical.list->getAcceleration(), -10.0f);
    EXPECT_FLOAT_EQ(vertical.list->getMoveRate(), 1.0f);
    EXPECT_FALSE(vertical.list->isVisibleBack());
    // Items are stacked along y; the template's height sets the threshold.
    EXPECT_FLOAT_EQ(vertical.list->getPitch(), 100.0f);
    EXPECT_FLOAT_EQ(vertical.list->getFlickThreshold(), 120.0f);
    EXPECT_FLOAT_EQ(vertical.item(0).getPosition()[1], 150.0f);
    EXPECT_EQ(vertical.item(1).getRow(), 1);

    // Only the system's own spelling is read; another text keeps the value.
    CarouselScene scene("rotate5.gut", false);
    const std::string xml =
        "<AttachmentListComponentNode><Direction>VERTICAL</Direction>"
        "<IsRotate>true</IsRotate><MaxVelocity>50</MaxVelocity></AttachmentListComponentNode>";
    auto misspelt = scene.make("AttachmentListComponentNode", xml, &tvn::gui::GuiNode::asAttachmentListComponent);
    ASSERT_NE(misspelt, nullptr);
    EXPECT_EQ(misspelt->getDirection(), AttachmentListComponentNode::Direction::Horizontal);
    EXPECT_FLOAT_EQ(misspelt->getMaxVelocity(), 50.0f);
}

TEST(AttachmentList, RefreshScalesFadesAndTintsByDistance)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    // Pitch 120 on a 500 wide list: 4 fit, 6 shown, at most the 5 items.
    EXPECT_FLOAT_EQ(scene.list->getPitch(), 120.0f);
    EXPECT_EQ(scene.list->getShownCount(), 5);
    const auto& visible = scene.list->getVisibleItems();
    ASSERT_EQ(visible.size(), 5u);
    EXPECT_EQ(visible.back(), &scene.item(0)) << "the nearest item is drawn last";

    // Item 0 on the centre slot: selected scale and offset; the fade gives
    // it 1 - UnSelectedAlpha and the tint none.
    const auto& selected = scene.item(0);
    EXPECT_FLOAT_EQ(selected.getPosition()[0], 200.0f);
    EXPECT_FLOAT_EQ(selected.getPosition()[1], 20.0f);
    EXPECT_FLOAT_EQ(selected.getScale()[0], 1.5f);
    EXPECT_FLOAT_EQ(selected.getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(selected.getMulColor()[0], 1.0f);

    // Item 1 one pitch away: plain scale, faded to 0.5 x (240 - 120) / 200
    // and tinted 1 - sin(pi/4) toward black.
    const auto& neighbour = scene.item(1);
    EXPECT_FLOAT_EQ(neighbour.getPosition()[0], 320.0f);
    EXPECT_FLOAT_EQ(neighbour.getPosition()[1], 10.0f);
    EXPECT_FLOAT_EQ(neighbour.getScale()[0], 1.0f);
    EXPECT_NEAR(neighbour.getAlpha(), 0.3f, 1e-6f);
    EXPECT_NEAR(neighbour.getMulColor()[1], 1.0f - std::sin(0.785398f), 1e-5f);

    // Items two slots away are the farthest: no alpha, full tint.
    EXPECT_FLOAT_EQ(scene.item(2).getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(scene.item(3).getMulColor()[2], 0.0f);
}

TEST(AttachmentList, HiddenBackItemWhileItWraps)
{
    CarouselScene scene("rotate6.gut");
    ASSERT_NE(scene.list, nullptr);
    // Item 3 sits on the last slot (5); all six are shown.
    EXPECT_EQ(scene.list->getBackItem(), nullptr);
    scene.list->moveStep(false);
    scene.frames(9);
    ASSERT_EQ(scene.list->getMotion(), AttachmentListComponentNode::Motion::Step);
    // Half way through the step the item crossing to slot 0 is invisible.
    tvn::gui::ListItemComponentNode* back = scene.list->getBackItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getIndex(), 3);
    EXPECT_FLOAT_EQ(back->getAlpha(), 0.0f);
    scene.frames(12);
    EXPECT_EQ(scene.list->getBackItem(), nullptr);
    EXPECT_NEAR(scene.slotOffset(3, 0.0f), 0.0f, kSlotTolerance);
    EXPECT_EQ(scene.selected(), 5);
}

TEST(AttachmentList, SelectionAndDecisionReports)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    const std::vector<std::string> setup{"setup 0", "setup 1",    "setup 2",           "setup 3",
                                         "setup 4", "selected 0", "monitor selected 0"};
    EXPECT_EQ(scene.recorder->events, setup);
    scene.recorder->events.clear();

    scene.list->selectItem(3);
    scene.list->selectItem(-1);
    scene.list->selectItem(5);
    EXPECT_EQ(scene.selected(), 3);
    EXPECT_NEAR(scene.slot(3), 2.0f, kSlotTolerance);
    EXPECT_EQ(scene.recorder->events, (std::vector<std::string>{"selected 3", "monitor selected 3"}));
    EXPECT_FALSE(scene.item(0).isSelected());
    EXPECT_EQ(scene.list->getItem(5), nullptr);
    EXPECT_EQ(scene.list->getItem(-1), nullptr);

    // A click on the selected item decides it; one on another does not.
    scene.recorder->events.clear();
    scene.item(3).getCollisionNode()->click();
    scene.item(1).getCollisionNode()->click();
    EXPECT_EQ(scene.recorder->events,
              (std::vector<std::string>{"monitor pressed 3", "decided 3", "monitor decided 3", "monitor pressed 1"}));

    // Clicks while the list moves are ignored.
    scene.recorder->events.clear();
    ASSERT_TRUE(scene.list->moveStep(true));
    scene.item(3).getCollisionNode()->click();
    EXPECT_EQ(scene.recorder->events, (std::vector<std::string>{"monitor pressed 3"}));
}

TEST(AttachmentList, KeysStepWithoutWrapAndDecide)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    scene.list->enableInput(0);
    tvn::gui::IGuiEventListener& keys = *scene.list->getInputHandler();
    auto send = [&](std::uint32_t trigger, std::uint32_t repeat) {
        bool handled = false;
        keys.handleInput(scene.list.get(), trigger | repeat, trigger, repeat, 0, handled);
        return handled;
    };
    // Horizontal: left (8) is previous, right (2) is next. At item 0 a
    // rotating list still does not wrap backwards.
    EXPECT_FALSE(send(0, 8));
    EXPECT_EQ(scene.list->getMotion(), AttachmentListComponentNode::Motion::None);
    EXPECT_TRUE(send(0, 2));
    scene.frames(6);
    EXPECT_EQ(scene.list->getMotion(), AttachmentListComponentNode::Motion::None) << "a key step takes 0.1 s";
    EXPECT_EQ(scene.selected(), 1);

    scene.recorder->events.clear();
    EXPECT_TRUE(send(scene.manager->getDecideButtonBit(), 0));
    EXPECT_EQ(scene.recorder->events,
              (std::vector<std::string>{"monitor pressed 1", "decided 1", "monitor decided 1"}));

    scene.list->selectItem(4);
    EXPECT_FALSE(send(0, 2)) << "no wrap forwards either";
    scene.list->setSpareFlag2(false);
    EXPECT_FALSE(send(0, 8));
}

TEST(AttachmentList, HitAreasGetTheItemValueAndLoseHoldWithTheSetting)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    scene.list->setItemsCollisionValue(7);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(scene.item(i).getCollisionNode()->getItemValue(), 7) << i;
    }
    scene.surface().setHoldWhenCovered(true);
    scene.list->setupDefaultItems();
    EXPECT_TRUE(scene.surface().isHoldWhenCovered());
    scene.manager->setSliderHold(true);
    scene.list->setupDefaultItems();
    EXPECT_FALSE(scene.surface().isHoldWhenCovered());
}

TEST(AttachmentList, BadCountsAndZeroPitchShowNothing)
{
    CapturingSink log;
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    scene.list->setupItems(2);
    EXPECT_TRUE(log.contains("AttachmentListComponentNode: リスト数は3以上を指定"));
    EXPECT_EQ(scene.list->getItemCount(), 0);
    EXPECT_EQ(scene.list->getSelectedNode(), nullptr);
    EXPECT_FALSE(scene.list->moveStep(true));
    // A count no carousel can hold makes no items.
    scene.list->setupItems(2147483647);
    EXPECT_EQ(scene.list->getItemCount(), 0);

    // A template with no width and no margins: nothing is shown and no
    // motion divides by the pitch.
    const std::string xml =
        "<AttachmentListComponentNode><Name>flat</Name><Size><W>500</W><H>100</H></Size><Children>"
        "<ListItemComponentNode><Name>card</Name><Size><W>0</W><H>80</H></Size></ListItemComponentNode>"
        "<CollisionNode><Name>surface</Name><Size><W>500</W><H>100</H></Size></CollisionNode></Children>"
        "<CollisionName>surface</CollisionName><ItemName>card</ItemName><IsRotate>true</IsRotate>"
        "<DefaultNum>5</DefaultNum></AttachmentListComponentNode>";
    auto flat = scene.make("AttachmentListComponentNode", xml, &tvn::gui::GuiNode::asAttachmentListComponent);
    ASSERT_NE(flat, nullptr);
    flat->relayoutRecursive();
    flat->setupDefaultItems();
    EXPECT_EQ(flat->getItemCount(), 5);
    EXPECT_FLOAT_EQ(flat->getPitch(), 0.0f);
    EXPECT_EQ(flat->getShownCount(), 0);
    EXPECT_TRUE(flat->getVisibleItems().empty());
    EXPECT_EQ(flat->getSelectedNode(), nullptr);
    tvn::gui::CollisionNode* surface = flat->getCollisionArea();
    ASSERT_NE(surface, nullptr);
    dravel::test::touchPress(*surface, 100, 50);
    dravel::test::touchMove(*surface, 160, 50, CarouselScene::kStep);
    dravel::test::touchRelease(*surface, 220, 50, CarouselScene::kStep);
    for (int i = 0; i < 10; ++i) {
        flat->preUpdateRecursive(CarouselScene::kStep, true);
    }
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(std::isfinite(flat->getItemSlot(i))) << i;
    }
}

TEST(AttachmentList, ReferenceReadsOnlyMarginsAndCount)
{
    CarouselScene scene("rotate5.gut");
    ASSERT_NE(scene.list, nullptr);
    std::unique_ptr<tvn::gui::GuiNode> copy(scene.list->clone(nullptr));
    AttachmentListComponentNode* list = copy->asAttachmentListComponent();
    ASSERT_NE(list, nullptr);
    const std::string xml =
        "<AttachmentListComponentNode><RightMargin>50</RightMargin>"
        "<DefaultNum>3</DefaultNum><IsRotate>false</IsRotate></AttachmentListComponentNode>";
    list->reloadLayout(scene.read(xml));
    list->relayoutRecursive();
    list->setupDefaultItems();
    EXPECT_TRUE(list->isRotate());
    EXPECT_EQ(list->getItemCount(), 3);
    // The copy cloned the template; its pitch has the referring margin and
    // none of the source's (which would make it 160).
    EXPECT_FLOAT_EQ(list->getPitch(), 150.0f);
    // One item container, holding the copy's own three items only.
    const orlet::OlQID itemView = list->getLabel(tvn::gui::GuiLabel::ItemView);
    int containers = 0;
    for (tvn::gui::GuiNode* child = list->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        containers += child->getName() == itemView ? 1 : 0;
    }
    EXPECT_EQ(containers, 1);
    int held = 0;
    for (tvn::gui::GuiNode* child = list->getItemContainer()->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        ++held;
    }
    EXPECT_EQ(held, 3);
}

} // namespace
} // namespace dravel::test
